#include "app/panels/tweak_warning.h"

#include "app/ui_strings.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "toolkit/dialogs/vq_message.h"

bool showTweakWarningOnce(OrvikSceneManager& scenes, const OrvikTrackManager* tracks) {
    if (!tracks || !scenes.preferences().doIAlertAboutTweaks || scenes.tweakWarningShown)
        return false;
    scenes.tweakWarningShown = true;
    if (const char* text = GetUIString(kTweakWarningString)) vqMessage(text, nullptr);
    return true;
}
