#include "app/preference_switches.h"

#include "document/preferences.h"
#include "document/scene_manager.h"
#include "toolkit/window/vq_window.h"

PreferenceSwitches::PreferenceSwitches(OrvikSceneManager& manager) : manager_(manager) {
    manager_.changes().subscribe(*this);
    apply();
}

PreferenceSwitches::~PreferenceSwitches() {
    manager_.changes().unsubscribe(*this);
}

void PreferenceSwitches::onChanges(const ChangeSet& changes) {
    if (changes.has(ChangeKind::preferences)) apply();
}

void PreferenceSwitches::apply() {
    vqSetShowToolTips(manager_.preferences().showToolTips);
}
