#include "app/shell/editing_panels_shown.h"

#include "app/shell/frame_manager.h"
#include "document/scene_manager.h"
#include "managers/manager_services.h"

namespace {

// The frame manager's id of each editing panel.
constexpr PanelId kPanelOf[kEditingPanelCount] = {PanelId::materialEditor, PanelId::materialDocks,
                                                  PanelId::materialSplits};

}  // namespace

EditingPanelsShown::EditingPanelsShown(OrvikSceneManager& manager, OrvikFrameManager& frames)
    : editing_(manager.editingState()), frames_(frames), subscription_(manager.changes(), *this) {
    for (int i = 0; i < kEditingPanelCount; ++i)
        answered_[size_t(i)] = editing_.showRequests(EditingPanel(i));
}

void EditingPanelsShown::onChanges(const ChangeSet& changes) {
    if (!changes.has(ChangeKind::editingState)) return;
    for (int i = 0; i < kEditingPanelCount; ++i) {
        const int asked = editing_.showRequests(EditingPanel(i));
        if (asked == answered_[size_t(i)]) continue;
        answered_[size_t(i)] = asked;
        frames_.showPanel(int(kPanelOf[i]));
    }
}
