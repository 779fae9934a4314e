#include "app/views/view_tools.h"

#include <cmath>

#include "app/views/drag_readout.h"
#include "app/views/view_release.h"
#include "core/dag_node.h"
#include "core/scene.h"
#include "objects/cameras/camera.h"
#include "render/view_render_params.h"

namespace {

PointerMotion motionOf(const ViewToolState& state, bool inUnits) {
    const ViewportRect& view = state.getViewport();
    const auto& press = state.getPressPoint();
    const auto& at = state.getCurrentPoint();
    double width = view.right - view.left, height = view.top - view.bottom;  // height < 0
    const double aspect = state.getPictureAspect();
    if (aspect > 0 && std::isfinite(aspect) && width > 0 && height != 0) {
        if (width > std::fabs(height) * aspect)
            width = std::fabs(height) * aspect;
        else
            height = std::copysign(width / aspect, height);
    }
    return {at[0] - press[0], at[1] - press[1], width, height, inUnits};
}

// Local axes are in force when exactly one of the view's setting and Alt is on.
bool localMode(const ViewToolState& state) {
    return (state.getLocalAxes() != 0) != state.isAltDown();
}

void announceMoved(const std::vector<SceneMember*>& members) {
    for (SceneMember* member : members) {
        if (DAGNode::fromMember(member)) member->announceChange(ChangeKind::transform);
    }
}

}  // namespace

Bounds3D sceneObjectBounds(Scene* scene) {
    Bounds3D box;
    const int count = scene ? scene->getMemberCount(kMemberTypeObject) : 0;
    for (int i = 0; i < count; ++i) {
        if (DAGNode* node = DAGNode::fromMember(scene->getMember(kMemberTypeObject, i))) {
            Bounds3D bounds;
            node->getWorldBounds(bounds);
            extendBox(box, bounds);
        }
    }
    return box;
}

void ViewTools::cameraPress(ViewToolState& state, Tool tool) {
    Camera* camera = state.getCamera();
    if (!camera) return;
    const bool needsBounds =
        camera->getMode() == Camera::HANDHELD || camera->getMode() == Camera::LOOKAT;
    cameraPress_ = pressCameraTool(
        tool, *camera, needsBounds ? sceneObjectBounds(camera->getScene()) : Bounds3D{});
}

void ViewTools::cameraDrag(ViewToolState& state, Tool tool, bool inUnits) {
    Camera* camera = state.getCamera();
    if (!camera) return;
    dragCameraTool(tool, *camera, cameraPress_, motionOf(state, inUnits),
                   {state.getMinDistance(), state.getMinOrthoWidth()});
    camera->announceChange(ChangeKind::transform);
}

void ViewTools::objectPress(ViewToolState& state, Tool tool) {
    Camera* camera = state.getCamera();
    if (!camera) return;
    objectPress_ = pressObjectTool(tool, state.getWorkList(), *camera,
                                   {localMode(state), state.isShiftDown(), state.isCtrlDown()});
    state.pivot = objectPress_.pivot;
}

void ViewTools::objectDrag(ViewToolState& state, Tool tool, bool moveOrigin, bool inUnits) {
    dragObjectTool(tool, state.getWorkList(), objectPress_, state.getCameraAxes(),
                   {motionOf(state, inUnits), localMode(state), moveOrigin});
    // The view shows where the drag has taken the first node while it lasts.
    DAGNode* first = state.getWorkList().empty() ? nullptr
                                                 : dynamic_cast<DAGNode*>(state.getWorkList()[0]);
    if (ViewRenderParams* params = state.getRenderParams(); params && first)
        params->hudText = dragReadout(tool, *first);
    announceMoved(state.getWorkList());
}

void ViewTools::release(ViewToolState& state, bool selectTrackRow) {
    if (ViewRenderParams* params = state.getRenderParams()) params->hudText = AString();
    releasePress(state, selectTrackRow);
}
