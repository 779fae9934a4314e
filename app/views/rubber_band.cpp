// The rubber band of the selection tools (see view_release.h).

#include <algorithm>

#include "app/views/view_release.h"
#include "app/views/view_tool_state.h"
#include "core/scene_x.h"
#include "animation/orvik_track_manager.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "render/view_render_params.h"

namespace {

struct BandFractions {
    double uA, uB, vA, vB;
};

// The band's edges as fractions of the picture, widened to the camera's picture when the camera
// is wider than the frame the views show.
BandFractions bandFractions(const ViewToolState& state, Camera& camera) {
    const ViewportRect& view = state.getViewport();
    std::array<double, 2> from = state.getPressPoint();
    std::array<double, 2> to = state.getCurrentPoint();
    for (size_t axis = 0; axis < 2; ++axis) {
        if (to[axis] == from[axis]) to[axis] += 1.0;
    }
    const double width = double(view.right - view.left);
    const double height = double(view.top - view.bottom);
    BandFractions f{(std::min(from[0], to[0]) - view.left) / width,
                    (std::max(from[0], to[0]) - view.left) / width,
                    (std::min(from[1], to[1]) - view.bottom) / height,
                    (std::max(from[1], to[1]) - view.bottom) / height};
    if (const ViewRenderParams* params = state.getRenderParams()) {
        const double frameHeight = double(int(params->frameHeight));
        const double frameAspect =
            frameHeight > 0 ? params->pixelAspect * double(int(params->frameWidth)) / frameHeight
                            : 0.0;
        if (frameAspect > 0 && camera.getAspect() > frameAspect) {
            const double widen = camera.getAspect() / frameAspect;
            for (double* value : {&f.uA, &f.uB, &f.vA, &f.vB}) *value = 0.5 - (0.5 - *value) * widen;
        }
    }
    return f;
}

std::array<Vector3, 8> bandVolume(Camera& camera, const BandFractions& f) {
    const Camera::Ray rays[4] = {camera.getWorldRay(f.uA, f.vA), camera.getWorldRay(f.uB, f.vA),
                                 camera.getWorldRay(f.uA, f.vB), camera.getWorldRay(f.uB, f.vB)};
    std::array<Vector3, 8> corners;
    for (size_t i = 0; i < 4; ++i) {
        corners[i] = rays[i].nearPoint;
        corners[i + 4] = rays[i].farPoint;
    }
    return corners;
}

std::vector<SceneMember*> bandCandidates(const ViewToolState& state, Scene& scene) {
    if (state.isPickFilterOn()) return state.getPickFilter(scene);
    std::vector<SceneMember*> all;
    const int count = scene.getMemberCount(kMemberTypeObject);
    all.reserve(size_t(count));
    for (int i = 0; i < count; ++i) all.push_back(scene.getMember(kMemberTypeObject, i));
    return all;
}

bool selectableInBand(Object& object, const std::array<Vector3, 8>& corners,
                      OrvikTrackManager* tracks) {
    return object.isVisibleInTree() && !object.isLocked(true) &&
           object.intersectsVolume(corners.data(), false) && (!tracks || tracks->isNodeShown(&object));
}

}  // namespace

void selectInBand(ViewToolState& state, bool selectTrackRow) {
    Camera* camera = state.getCamera();
    auto* scene = camera ? dynamic_cast<SceneX*>(camera->getScene()) : nullptr;
    if (!scene || state.getViewport().isEmpty()) return;
    const auto& from = state.getPressPoint();
    const auto& to = state.getCurrentPoint();
    // A band without width or height in a flat view is a single pick.
    const bool singlePick = state.getRenderParams() && state.getRenderParams()->draw2D != 0 &&
                            (from[0] == to[0] || from[1] == to[1]);
    const std::array<Vector3, 8> corners = bandVolume(*camera, bandFractions(state, *camera));
    if (!state.isShiftDown()) scene->clearSelection(true);
    OrvikTrackManager* tracks = state.getTrackManager();
    for (SceneMember* member : bandCandidates(state, *scene)) {
        Object* object = Object::fromMember(member);
        if (!object || !selectableInBand(*object, corners, tracks)) continue;
        scene->addToSelection(object, 1, true, false);
        if (singlePick && !state.isShiftDown()) break;
    }
    scene->extendSelectionToLinked();
    if (selectTrackRow) {
        if (OrvikObjectManager* objects = state.getObjectManager())
            objects->extendSelectionToWholeTexts(false);
    }
    scene->announce(ChangeKind::selection);
}
