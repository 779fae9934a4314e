#include "app/shell/document_changed_mark.h"

#include "app/shell/render_window_registry.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"

DocumentChangedMark::DocumentChangedMark(OrvikSceneManager& manager, RenderWindowRegistry& windows)
    : manager_(manager), windows_(windows), subscription_(manager.changes(), *this) {}

void DocumentChangedMark::onChanges(const ChangeSet& changes) {
    if (changes.hasAny({ChangeKind::documentState, ChangeKind::sceneReplaced})) update();
}

void DocumentChangedMark::update() {
    const SceneX* document = manager_.getDocumentScene();
    windows_.showChangedMark(document && sceneDiffersFromSave(*document));
}
