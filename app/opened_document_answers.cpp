#include "app/opened_document_answers.h"

#include "animation/orvik_track_manager.h"
#include "app/services/app_managers.h"
#include "app/shell/frame_manager.h"
#include "app/shell/render_window_registry.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_object_manager.h"

namespace {

// The view shown when a new document opens: the first raised three-quarter view.
constexpr int kNewDocumentStandardView = 5;

}  // namespace

OpenedDocumentAnswers::OpenedDocumentAnswers(OrvikSceneManager& manager,
                                             const AppManagers& managers)
    : manager_(manager), managers_(managers), subscription_(manager.openings(), *this) {}

void OpenedDocumentAnswers::onChanges(const ChangeSet& changes) {
    SceneX* document = manager_.getDocumentScene();
    // Only the document standing now: a notice about a scene replaced since names nothing to
    // bring up to date.
    bool opened = false;
    for (const ChangeNotice& notice : changes)
        opened = opened || (notice.kind == ChangeKind::documentOpened && document &&
                            notice.scene == document);
    if (!opened) return;
    const OrvikSceneManager::DocumentOpening& how = manager_.lastOpening();
    OrvikTrackManager* tracks = managers_.trackManager;
    // The animation data in today's form before anything reads it: groups become nulls, every
    // track has its node; once the text blocks hang under their nulls, the placements the
    // segments kept for those nulls start afresh.
    if (tracks) {
        tracks->convertGroupsToNulls();
        tracks->addMissingTrackNodes();
    }
    if (managers_.objectManager) managers_.objectManager->linkTextBlocks();
    if (tracks) tracks->resetTextBlockNullCaches();
    if (managers_.cameraManager) managers_.cameraManager->documentLoaded(how.refreshViews);
    // The opened scene's tracks take their nodes and the objects their order, as the timeline shows
    // them.
    if (tracks && tracks->showsRows()) tracks->rebuildTimeline();
    if (managers_.cameraManager && how.newDocument)
        managers_.cameraManager->setStandardView(kNewDocumentStandardView, false);
    if (managers_.renderWindows)
        managers_.renderWindows->renameProjectInTitles("", document->getSceneName());
    if (managers_.frameManager) managers_.frameManager->documentOpened(how.newDocument);
}
