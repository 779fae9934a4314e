#pragma once
// The model after undo and redo: the object manager lays out again the text blocks the restore
// gave another text and rebuilds their text objects (transforms kept); the track manager prepares
// the restored tracks again and evaluates them at the current frame; the object manager cuts
// again the objects whose fragments were cut from another shape.
// Nothing without them.

#include "app/services/app_managers.h"
#include "document/undo_services.h"

class AppUndoServices : public UndoServices {
  public:
    explicit AppUndoServices(const AppManagers& managers) : managers_(managers) {}

    void layOutTextBlocks(const std::vector<NameRef>& blocks) override;
    void evaluateTracksAtCurrentFrame() override;
    void rebuildFragments(const std::vector<NameRef>& objects) override;

  private:
    const AppManagers& managers_;
};
