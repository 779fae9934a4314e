// Moving a camera so that chosen nodes fill its view with a margin.

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/scene.h"
#include "core/vector_ops.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"

namespace {

// How the visible-objects framing treats an object: left out, taken along (its box joins the
// framed box), or taken along and counted (a scene whose taken objects do not count is framed
// only when forced). Nulls only place their children: a top-level null, and a text block's null
// anywhere, add nothing of their own.
enum class FramingRole { kLeftOut, kTaken, kCounted };

FramingRole framingRole(const Object& object) {
    const bool nested = object.getParent() != nullptr && !object.getParent()->isRoot();
    const bool primitive = object.getObjectKind() == Object::kKindPrimitive;
    if (primitive && object.isNullObject()) {
        if (!nested || object.isTextBlockNull()) return FramingRole::kLeftOut;
        return FramingRole::kCounted;
    }
    if (primitive || nested) return FramingRole::kCounted;
    return FramingRole::kTaken;
}

}  // namespace

void Camera::frameVisibleObjects(double margin, bool useIdentity, bool use2DBounds, bool force) {
    Scene* scene = getScene();
    if (!scene) return;
    PtrArray<DAGNode*> taken;
    bool anyCounts = false;
    const int count = scene->getMemberCount(kMemberTypeObject);
    for (int i = 0; i < count; ++i) {
        Object* object = Object::fromMember(scene->getMember(kMemberTypeObject, i));
        if (!object || !object->isVisibleInTree()) continue;
        const FramingRole role = framingRole(*object);
        if (role == FramingRole::kLeftOut) continue;
        taken.append(object);
        anyCounts = anyCounts || role == FramingRole::kCounted;
    }
    if (force || anyCounts) frameNodes(taken, margin, useIdentity, use2DBounds);
}

void Camera::frameSelected(double margin, bool useIdentity, bool use2DBounds) {
    PtrArray<DAGNode*> nodes;
    Scene* scene = getScene();
    if (scene) {
        DAGNode* node = DAGNode::fromMember(scene->getFirstSelected());
        if (node) nodes.append(node);
    }
    frameNodes(nodes, margin, useIdentity, use2DBounds);
}

void Camera::frameSelectedHierarchy(double margin, bool useIdentity, bool use2DBounds) {
    PtrArray<DAGNode*> nodes;
    Scene* scene = getScene();
    const int selected = scene ? scene->getSelectionCount() : 0;
    for (int i = 0; i < selected; ++i) {
        DAGNode* node = DAGNode::fromMember(scene->getSelected(i));
        if (!node) continue;
        const int children = node->countChildren(false);
        if (children == 0) {
            nodes.append(node);
            continue;
        }
        for (int c = 0; c < children; ++c)
            if (DAGNode* child = node->getChild(c)) nodes.append(child);
    }
    frameNodes(nodes, margin, useIdentity, use2DBounds);
}

void Camera::frameNodes(const PtrArray<DAGNode*>& nodes, double margin, bool useIdentity,
                        bool use2DBounds, const Vector3Array* extraPoints) {
    if (nodes.count() == 0) return;
    Bounds3D box;
    Vector3Array points;
    if (extraPoints)
        for (int i = 0; i < extraPoints->count(); ++i)
            box.extend((*extraPoints)[i]);
    for (int i = nodes.count() - 1; i >= 0; --i) {
        DAGNode* node = nodes[i];
        Bounds3D local;
        if (use2DBounds)
            local = node->getBounds(kQualityPreview2D);
        else
            node->computeBounds(local, kQualityPreview);
        const Matrix4 world = useIdentity ? Matrix4() : node->getWorldMatrix();
        for (const Vector3& corner : getBoxCorners(local)) {
            const Vector3 p = useIdentity ? corner : transformPoint(world, corner);
            box.extend(p);
            points.append(p);
        }
    }
    frameBounds(box, points, margin, false);
}

void Camera::frameBounds(const Bounds3D& box, const Vector3Array& points, double margin,
                         bool divideByAspect) {
    // A box with extent on no axis (nothing, or one point) gives nothing to frame; a box without
    // the points it was made of gives no way to measure the view it needs.
    if (!(box.maxX > box.minX) && !(box.maxY > box.minY) && !(box.maxZ > box.minZ)) return;
    if (points.count() == 0) return;

    // Take the centre into view.
    const Vector3 centre = boxCenter(box);
    const Matrix4 before = getWorldMatrix();
    const Vector3 viewAxis = before.getAxis(2);
    switch (mode_) {
        case ORBIT:
            setTarget(centre);
            break;
        case HANDHELD: {
            const Vector3 eye = before.getTranslation();
            const Vector3 a = normalizeVector3(before.getAxis(0));
            const Vector3 b = normalizeVector3(before.getAxis(1));
            const Vector3 d = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
            const double along = dotVector3(a, d);
            const double up = dotVector3(b, d);
            setEye({eye_[0] + along * a[0] + up * b[0], eye_[1] + along * a[1] + up * b[1],
                    eye_[2] + along * a[2] + up * b[2]});
            break;
        }
        case LOOKAT:
            setTarget(centre);
            setEye({centre[0] + viewAxis[0], centre[1] + viewAxis[1], centre[2] + viewAxis[2]});
            break;
        default:
            break;
    }

    // The points in camera space, and how far the camera must back off for each.
    const Matrix4 toCamera = invertMatrix(getWorldMatrix());
    Bounds3D inCamera;
    const double k = 2.0 * lens_ / aperture_;
    double backOff = -1e20;
    for (int i = 0; i < points.count(); ++i) {
        const Vector3 q = transformPoint(toCamera, points[i]);
        inCamera.extend(q);
        const double extent = scaleVertically_
                                  ? std::max(std::fabs(q[0]) / aspect_, std::fabs(q[1]))
                                  : std::max(std::fabs(q[1]) * aspect_, std::fabs(q[0]));
        backOff = std::max(backOff, extent * (1.0 + margin) * k + q[2]);
    }

    switch (mode_) {
        case ORBIT:
            distance_ += backOff;
            break;
        case HANDHELD:
        case LOOKAT:
            setEye({eye_[0] + backOff * viewAxis[0], eye_[1] + backOff * viewAxis[1],
                    eye_[2] + backOff * viewAxis[2]});
            break;
        default:
            break;
    }

    double width =
        2.0 * (1.0 + margin) *
        std::max({std::fabs(inCamera.maxX), std::fabs(inCamera.minX),
                  std::fabs(inCamera.maxY) * aspect_, std::fabs(inCamera.minY) * aspect_});
    if (divideByAspect) width /= aspect_;
    setOrthoWidth(width);
}
