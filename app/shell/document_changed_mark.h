#pragma once
// The workspace window's changed mark follows the document: shown while the document differs
// from its file (document/undo_snapshots.h: an edit, or undo and redo away from the save), gone
// again once it stands as saved (a save, or undo and redo back to it). It listens for what changes
// that state (documentState, a replaced scene) and asks the document at each delivery.

#include "core/change_notices.h"

class OrvikSceneManager;
class RenderWindowRegistry;

class DocumentChangedMark : public ChangeListener {
  public:
    DocumentChangedMark(OrvikSceneManager& manager, RenderWindowRegistry& windows);
    DocumentChangedMark(const DocumentChangedMark&) = delete;
    DocumentChangedMark& operator=(const DocumentChangedMark&) = delete;

    void onChanges(const ChangeSet& changes) override;
    // Shows the mark as the document stands now.
    void update();

  private:
    OrvikSceneManager& manager_;
    RenderWindowRegistry& windows_;
    ScopedChangeSubscription subscription_;
};
