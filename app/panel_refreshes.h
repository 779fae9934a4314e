#pragma once
// The application's panels refreshed from the document's announcements: each delivery refreshes
// once every panel that shows something a notice concerns, and the panel decides what to redraw.
// This is what the managers used to ask panel by panel after their edits. A new document (the
// scene replaced) first has every panel take it.

#include <span>

#include "core/change_notices.h"
#include "managers/manager_services.h"

class OrvikFrameManager;

class PanelRefreshes : public ChangeListener {
  public:
    explicit PanelRefreshes(OrvikFrameManager& frames) : frames_(frames) {}

    void onChanges(const ChangeSet& changes) override;

    // The panels that show changes of the kind (none for kinds no panel shows).
    static std::span<const PanelId> panelsShowing(ChangeKind kind);

  private:
    OrvikFrameManager& frames_;
};
