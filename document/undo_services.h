#pragma once
// What undo and redo ask of the managers above the document (the services pattern is in
// core/services.h): model work a restored state implies beyond the members written back. What
// the views and panels show of a restore they learn from its announcements
// (document/undo_snapshots.h), not from here. The defaults are those of a program without the
// managers: nothing is done.

#include <vector>

#include "core/name_ref.h"
#include "core/services.h"

class UndoServices {
  public:
    virtual ~UndoServices() = default;
    // The blocks, which the restore gave another text, laid out again and their text objects
    // rebuilt, transforms kept (the object manager's). Nothing.
    virtual void layOutTextBlocks(const std::vector<NameRef>& /*blocks*/) {}
    // The document's tracks evaluated again at the current frame, so that the nodes stand where
    // the restored tracks put them (the track manager's). Nothing.
    virtual void evaluateTracksAtCurrentFrame() {}
    // The objects, whose fragments the restore left cut from another shape, cut again with their
    // tracks' settings (the object manager's). Nothing.
    virtual void rebuildFragments(const std::vector<NameRef>& /*objects*/) {}
};

inline UndoServices& undoServices() {
    return Service<UndoServices>::get();
}
