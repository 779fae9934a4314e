// The track manager bound to the layers below it: a flag cluster records its motion by moving
// the scene through its frames with the manager, the materials read the manager's scene time,
// and the renderers move the scene to a time through goToSceneTime.

#include "app/app_animation_bindings.h"

#include "animation/anim_globals.h"
#include "animation/orvik_track_manager.h"
#include "app/app_services.h"
#include "app/startup.h"
#include "app/tolbrent_app.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "managers/timeline_model.h"

namespace {

// The manager when it works on the scene; null otherwise (a cluster of another scene, an undo
// snapshot, is not moved through the document's timeline).
OrvikTrackManager* managerOf(OrvikTrackManager* manager, const Scene* scene) {
    return manager && scene && OrvikTrackManager::getScene() == scene ? manager : nullptr;
}

const AnimGlobals* globalsOf(Scene* scene) {
    return getAnimGlobals(dynamic_cast<SceneX*>(scene));
}

}  // namespace

OrvikTrackManager* applicationTrackManager() {
    TolbrentApp* app = getApp();
    return app ? app->trackManager() : nullptr;
}

void setAnimationScene(SceneX* scene) {
    if (AppAnimationServices* services = startedAnimationServices())
        services->setCurrentScene(scene);
    TolbrentApp* app = getApp();
    if (TimelineModel* timeline = app ? app->timelineModel() : nullptr) {
        // The poses the model places itself are settled by the application's manager.
        timeline->setTrackManager(app->trackManager());
        timeline->bindScene(scene);
    }
}

int goToSceneTime(double time, bool force) {
    OrvikTrackManager* manager = applicationTrackManager();
    return manager ? manager->goToTime(time, force, false, true) : -1;
}

// ------------------------------------------------------------------------ object services

// The row of the timeline that animates the node; without a timeline, whose rows are the scene's
// tracks in order, the index of the node's track.
int AppObjectServices::findTrackRowForNode(SceneMember* node) {
    OrvikTrackManager* manager =
        managerOf(managers_.trackManager, node ? node->getScene() : nullptr);
    const DAGNode* asNode = DAGNode::fromMember(node);
    if (!manager || !asNode) return -1;
    if (!manager->showsRows()) return manager->findTrackIndexOfNode(asNode);
    int row = -1;
    manager->findRowTrackOfNode(asNode, &row);
    return row;
}

int AppObjectServices::sceneCurrentFrame(Scene* scene) {
    const AnimGlobals* globals = globalsOf(scene);
    return globals ? truncateToInt32(globals->getCurrFrame()) : 0;
}

int AppObjectServices::sceneFrameStart(Scene* scene) {
    const AnimGlobals* globals = globalsOf(scene);
    return globals ? globals->getFrameStart() : 0;
}

int AppObjectServices::sceneFrameEnd(Scene* scene) {
    const AnimGlobals* globals = globalsOf(scene);
    return globals ? globals->getFrameEnd() : 0;
}

void AppObjectServices::evaluateForSimulation(Scene* scene, int frame, int row) {
    if (OrvikTrackManager* manager = managerOf(managers_.trackManager, scene))
        manager->evaluateForSimulation(frame, row);
}

void AppObjectServices::goToFrame(Scene* scene, int frame) {
    if (OrvikTrackManager* manager = managerOf(managers_.trackManager, scene))
        manager->goToTime(frame, false, false, true);
}

bool AppObjectServices::isSimulationOn() {
    OrvikTrackManager* manager = managers_.trackManager;
    return !manager || manager->isSimulationOn();
}

// ------------------------------------------------------------------------ render services

bool AppRenderServices::hasTrackManager() {
    return managers_.trackManager != nullptr;
}

bool AppRenderServices::anyTrackSoloed(bool& anyGhost) {
    anyGhost = false;
    OrvikTrackManager* manager = managers_.trackManager;
    return manager && manager->anyTrackSoloed(&anyGhost);
}

bool AppRenderServices::isNodeShown(DAGNode& node) {
    OrvikTrackManager* manager = managers_.trackManager;
    return !manager || manager->isNodeShown(&node);
}

// The views ghost what answers 1 (a track that is not soloed while another is): the node's own
// track state, 1 for a node without a track.
int AppRenderServices::nodeSoloState(DAGNode& node) {
    OrvikTrackManager* manager = managers_.trackManager;
    return manager ? manager->getNodeSoloState(&node) : 0;
}

double AppRenderServices::sceneCurrentFrame() {
    const AnimGlobals* globals = getAnimGlobals(OrvikTrackManager::getScene());
    return globals ? globals->getCurrFrame() : 0.0;
}

double AppRenderServices::sceneFramesPerSecond() {
    const AnimGlobals* globals = getAnimGlobals(OrvikTrackManager::getScene());
    return globals ? globals->getFramesPerSecond() : AnimGlobals::kDefaultFramesPerSecond;
}

// A sub-frame of motion blur or an interlaced field: evaluated even when it is the current frame.
void AppRenderServices::goToSceneFrame(double frame) {
    if (OrvikTrackManager* manager = managers_.trackManager)
        manager->goToTime(frame, true, false, true);
}

void AppRenderServices::setSceneCurrentFrame(double frame) {
    if (AnimGlobals* globals = getAnimGlobals(OrvikTrackManager::getScene()))
        globals->setCurrFrame(frame);
}

// A sampling pass of the document's scene sees it as its tracks place it at the current frame; a
// scene the manager does not move (a preview's, a test's) is rendered as it stands.
void AppRenderServices::reevaluateSceneAtCurrentFrame(SceneX& scene) {
    if (OrvikTrackManager* manager = managerOf(managers_.trackManager, &scene))
        manager->goToTime(-1, true, false, true);
}

// ------------------------------------------------------------------------ material services

double AppMaterialServices::sceneTimeSeconds() {
    OrvikTrackManager* manager = managers_.trackManager;
    return manager ? manager->getSceneTimeSeconds() : 0.0;
}
