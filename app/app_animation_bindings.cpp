// The track manager bound to the layers below it: a flag cluster records its motion by moving
// the scene through its frames with the manager, the materials read the manager's scene time,
// and the renderers move the scene to a time through goToSceneTime.

#include "app/app_animation_bindings.h"

#include "animation/anim_globals.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "app/app_services.h"
#include "app/startup.h"
#include "core/dag_node.h"
#include "core/scene_x.h"

namespace {

// The manager when it works on the scene; null otherwise (a cluster of another scene, an undo
// snapshot, is not moved through the document's timeline).
OrvikTrackManager* managerOf(const Scene* scene) {
    OrvikTrackManager* manager = startedTrackManager();
    return manager && scene && OrvikTrackManager::getScene() == scene ? manager : nullptr;
}

const AnimGlobals* globalsOf(Scene* scene) {
    return getAnimGlobals(dynamic_cast<SceneX*>(scene));
}

}  // namespace

OrvikTrackManager* startedTrackManager() {
    AppAnimationServices* services = startedAnimationServices();
    return services ? &services->trackManager() : nullptr;
}

void setAnimationScene(SceneX* scene) {
    if (AppAnimationServices* services = startedAnimationServices()) services->setCurrentScene(scene);
}

int goToSceneTime(double time, bool force) {
    OrvikTrackManager* manager = startedTrackManager();
    return manager ? manager->goToTime(time, force, false, true) : -1;
}

// ------------------------------------------------------------------------ object services

// The row of the timeline that animates the node; without a timeline, whose rows are the scene's
// tracks in order, the index of the node's track.
int AppObjectServices::findTrackRowForNode(SceneMember* node) {
    OrvikTrackManager* manager = managerOf(node ? node->getScene() : nullptr);
    const DAGNode* asNode = DAGNode::fromMember(node);
    if (!manager || !asNode) return -1;
    if (!manager->getTimeline()) return manager->findTrackIndexOfNode(asNode);
    int row = -1;
    manager->findTrackControlForNode(asNode, &row);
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
    if (OrvikTrackManager* manager = managerOf(scene)) manager->evaluateForSimulation(frame, row);
}

void AppObjectServices::goToFrame(Scene* scene, int frame) {
    if (OrvikTrackManager* manager = managerOf(scene)) manager->goToTime(frame, false, false, true);
}

bool AppObjectServices::isSimulationOn() {
    OrvikTrackManager* manager = startedTrackManager();
    return !manager || manager->isSimulationOn();
}

// ------------------------------------------------------------------------ material services

double AppMaterialServices::sceneTimeSeconds() {
    OrvikTrackManager* manager = startedTrackManager();
    return manager ? manager->getSceneTimeSeconds() : 0.0;
}
