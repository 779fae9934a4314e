#pragma once
// Brings an editing panel forward when the document's editing state asks for it
// (EditingState::askToShow: a material dropped for the Material Editor to take, say). The
// managers ask there instead of driving the frame manager; this listener answers for the
// program.

#include <array>

#include "core/change_notices.h"
#include "document/editing_state.h"

class OrvikFrameManager;
class OrvikSceneManager;

class EditingPanelsShown : public ChangeListener {
  public:
    // Counts the asks from now on.
    EditingPanelsShown(OrvikSceneManager& manager, OrvikFrameManager& frames);
    EditingPanelsShown(const EditingPanelsShown&) = delete;
    EditingPanelsShown& operator=(const EditingPanelsShown&) = delete;

    // Each panel asked for since the last delivery is shown once.
    void onChanges(const ChangeSet& changes) override;

  private:
    EditingState& editing_;
    OrvikFrameManager& frames_;
    std::array<int, kEditingPanelCount> answered_{};
    ScopedChangeSubscription subscription_;
};
