#include "document/view_point_picking.h"

#include <cmath>

#include "animation/orvik_track_manager.h"
#include "core/scene.h"
#include "document/scene_manager.h"
#include "objects/base/object.h"
#include "objects/groups/object_c.h"
#include "render/view_render_params.h"

namespace {

// Whether a candidate takes part at all: it still bears its name, it is shown with its
// ancestors and not hidden by solo, its track renders it now, and its fragments let it show.
bool countsAsCandidate(Object& object) {
    if (!object.ownsName() || !object.isDisplayed()) return false;
    OrvikTrackManager* tracks = sceneManagerServices().trackManager();
    if (tracks && !tracks->isNodeRendered(&object)) return false;
    return object.isShownGivenFragments();
}

struct PickState {
    const ViewRenderParams& params;
    const Camera::Ray& ray;
    Object*& object;
    int& element;
    double best = 1.0;

    // Tests one object, which becomes the answer when it is hit nearer than the answer so far.
    void test(Object& tested) {
        if (!tested.getDisplayGeometry(kQualityPreview, nullptr) || !tested.isVisible(true))
            return;
        int face = -1;
        double t = best;
        tested.hitTestRayDetailed(ray.nearPoint, ray.farPoint, face, t, nullptr, nullptr, nullptr,
                                  params.identityPlacement != 0, params.draw2D != 0);
        if (face < 0 || !(t < best)) return;
        best = t;
        object = &tested;
        element = face;
    }

    // A candidate: a cluster through its members in their order, any other object itself.
    void testCandidate(Object* candidate) {
        if (!candidate || !countsAsCandidate(*candidate)) return;
        if (candidate->getObjectKind() != Object::kKindCluster) {
            test(*candidate);
            return;
        }
        const ObjectC* cluster = ObjectC::fromMember(candidate);
        if (!cluster) return;
        for (const NameRef& ref : cluster->getMembers()) {
            if (Object* member = Object::fromMember(static_cast<SceneMember*>(ref.getValue())))
                test(*member);
        }
    }
};

// The view point as an image coordinate of the camera, 0 to 1 across the view.
double normalisedCoordinate(double at, int32_t size) {
    return size > 1 ? at / double(size - 1) : 0.5;
}

}  // namespace

bool pickNearestObject(const ViewRenderParams& params, Scene& scene, const Camera::Ray& ray,
                       Object*& outObject, int& outElement, const NameRefArray* objects) {
    outObject = nullptr;
    outElement = -1;
    PickState state{params, ray, outObject, outElement};
    if (!objects && params.objectListMode) objects = &params.objectList;
    if (objects) {
        for (const NameRef& ref : *objects)
            state.testCandidate(Object::fromMember(static_cast<SceneMember*>(ref.getValue())));
    } else {
        for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i)
            state.testCandidate(Object::fromMember(scene.getMember(kMemberTypeObject, i)));
    }
    return outObject != nullptr;
}

bool pickObjectAtPoint(const ViewRenderParams& params, Camera& camera, int32_t width,
                       int32_t height, double x, double y, Object*& outObject, int& outElement,
                       bool fit, const NameRefArray* objects) {
    outObject = nullptr;
    outElement = -1;
    Scene* scene = camera.getScene();
    if (!scene) return false;
    double u = normalisedCoordinate(x, width);
    double v = normalisedCoordinate(y, height);

    // The output frame's shape; a frame without size leaves the camera's image as it is.
    const double frameWidth = std::trunc(params.outputWidth);
    const double frameHeight = std::trunc(params.outputHeight);
    const bool framed = frameWidth > 0 && frameHeight > 0;
    double pixelAspect = params.pixelAspect;
    const double cameraAspect = camera.getAspect();
    fit = fit && framed;
    if (fit) {
        camera.setAspect(frameWidth / frameHeight);
        pixelAspect = 1.0;
    }
    // A camera image wider than the frame shows the frame inside it: the point is taken about the
    // centre at the frame's scale.
    const double frameAspect = pixelAspect * frameWidth / frameHeight;
    if (!params.identityPlacement && framed && frameAspect > 0 && std::isfinite(frameAspect) &&
        camera.getAspect() > frameAspect) {
        const double k = camera.getAspect() / frameAspect;
        u = 0.5 - (0.5 - u) * k;
        v = 0.5 - (0.5 - v) * k;
    }
    const Camera::Ray ray = camera.getWorldRay(u, v);
    if (fit) camera.setAspect(cameraAspect);
    return pickNearestObject(params, *scene, ray, outObject, outElement, objects);
}

Object* pickObjectAt(const ViewRenderParams& params, Camera& camera, int32_t width, int32_t height,
                     double x, double y, bool fit, const NameRefArray* objects) {
    Object* object = nullptr;
    int element = -1;
    pickObjectAtPoint(params, camera, width, height, x, y, object, element, fit, objects);
    return object;
}

int32_t pickPartOfObjectAt(const ViewRenderParams& params, Camera& camera, int32_t width,
                           int32_t height, double x, double y, Object*& outObject,
                           const NameRefArray* objects) {
    int element = -1;
    if (!pickObjectAtPoint(params, camera, width, height, x, y, outObject, element, false,
                           objects))
        return -1;
    return outObject->getElementPartIndex(element, true, kQualityPreview);
}
