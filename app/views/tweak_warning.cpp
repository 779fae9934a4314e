#include "app/views/tweak_warning.h"

#include "app/ui_strings.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "toolkit/dialogs/vq_message.h"

bool tweakWarningDue(const OrvikSceneManager& scenes, const OrvikTrackManager* tracks) {
    return tracks && scenes.preferences().doIAlertAboutTweaks && !scenes.tweakWarningShown;
}

void showTweakWarning(OrvikSceneManager& scenes) {
    scenes.tweakWarningShown = true;
    if (const char* text = GetUIString(kTweakWarningString)) vqMessage(text, nullptr);
}

bool showTweakWarningOnce(OrvikSceneManager& scenes, const OrvikTrackManager* tracks) {
    if (!tweakWarningDue(scenes, tracks)) return false;
    showTweakWarning(scenes);
    return true;
}
