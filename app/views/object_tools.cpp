#include "app/views/object_tools.h"

#include <algorithm>
#include <cmath>

#include "app/views/tool_vectors.h"
#include "core/bounds3d.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/transform.h"
#include "objects/cameras/camera.h"

using namespace toolvec;

namespace {

// A drag across the whole view turns the members by 3 radians: 200 units of 0.015.
constexpr double kUnitsPerView = 200.0;
constexpr double kRadiansPerUnit = 0.015;
constexpr double kScalePerUnit = 0.01;
// Dolly moves a selection nearer than this as if it were this far away.
constexpr double kMinDollyDepth = 50.0;

DAGNode* nodeAt(const std::vector<SceneMember*>& members, size_t i) {
    return DAGNode::fromMember(members[i]);
}

DAGNode* firstNode(const std::vector<SceneMember*>& members) {
    for (size_t i = 0; i < members.size(); ++i) {
        if (DAGNode* node = nodeAt(members, i)) return node;
    }
    return nullptr;
}

Matrix4 parentWorld(DAGNode& node) {
    DAGNode* parent = node.getParent();
    return parent ? parent->getWorldMatrix() : makeIdentityMatrix();
}

Vector3 worldOrigin(DAGNode& node) {
    return transformPoint(node.getWorldMatrix(), node.getTransform().getOrigin());
}

// The box a Track press measures the selection's depth by: a member's children stand for it.
Bounds3D selectionBox(const std::vector<SceneMember*>& members, bool throughChildren) {
    Bounds3D box;
    for (size_t i = 0; i < members.size(); ++i) {
        DAGNode* node = nodeAt(members, i);
        if (!node) continue;
        const int children = throughChildren ? node->countChildren(false) : 0;
        for (int c = 0; c < children; ++c) {
            Bounds3D bounds;
            if (DAGNode* child = node->getChild(c)) {
                child->getWorldBounds(bounds);
                extendBox(box, bounds);
            }
        }
        if (children == 0) {
            Bounds3D bounds;
            node->getWorldBounds(bounds);
            extendBox(box, bounds);
        }
    }
    return box;
}

void recordPlacements(const std::vector<SceneMember*>& members, ObjectPress& press) {
    press.translates.assign(members.size(), Vector3{});
    press.origins.assign(members.size(), Vector3{});
    for (size_t i = 0; i < members.size(); ++i) {
        if (DAGNode* node = nodeAt(members, i)) {
            press.translates[i] = node->getTransform().getTranslate();
            press.origins[i] = node->getTransform().getOrigin();
        }
    }
}

void recordWorld(const std::vector<SceneMember*>& members, ObjectPress& press) {
    press.world.assign(members.size(), makeIdentityMatrix());
    for (size_t i = 0; i < members.size(); ++i) {
        if (DAGNode* node = nodeAt(members, i)) press.world[i] = node->getWorldMatrix();
    }
}

// The half width of the picture at the depth of the box's centre.
double halfWidthAtDepth(Camera& camera, const Bounds3D& box, bool absolute, double atLeast) {
    const Matrix4& view = camera.getWorldMatrix();
    const Vector3 direction = normalizeVector3(times(view.getAxis(2), -1.0));
    double depth = dotVector3(direction, minus(boxCenter(box), view.getTranslation()));
    if (absolute) depth = std::max(std::abs(depth), atLeast);
    return depth * 0.5 * camera.getAperture() / camera.getLens();
}

void pressTrack(const std::vector<SceneMember*>& members, Camera& camera, bool local,
                ObjectPress& press) {
    recordPlacements(members, press);
    DAGNode* first = firstNode(members);
    if (!first) return;
    Vector3 x, y;
    if (local) {
        const Matrix4& own = first->getTransform().getMatrix();
        x = own.getAxis(0);
        y = own.getAxis(1);
    } else {
        // The camera's axes seen from the first member's parent.
        const Matrix4 toCamera = transposeMatrix(
            multiplyMatrices(parentWorld(*first), invertMatrix(camera.getWorldMatrix())));
        x = toCamera.getAxis(0);
        y = toCamera.getAxis(1);
    }
    const double halfWidth = camera.getProjection() == Camera::PERSPECTIVE
                                 ? halfWidthAtDepth(camera, selectionBox(members, true), false, 0)
                                 : camera.getOrthoWidth() * 0.5;
    const double halfHeight = halfWidth / camera.getAspect();
    press.axisU.assign(members.size(), times(normalizeVector3(x), halfWidth));
    press.axisV.assign(members.size(), times(normalizeVector3(y), halfHeight));
}

void pressDolly(const std::vector<SceneMember*>& members, Camera& camera, bool local,
                ObjectPress& press) {
    recordPlacements(members, press);
    DAGNode* first = firstNode(members);
    if (!first) return;
    const Vector3 z = local ? first->getTransform().getMatrix().getAxis(2)
                            : transposeMatrix(invertMatrix(camera.getWorldMatrix())).getAxis(2);
    const double reach =
        halfWidthAtDepth(camera, selectionBox(members, false), true, kMinDollyDepth);
    press.axisU.assign(members.size(), Vector3{});
    press.axisV.assign(members.size(), times(normalizeVector3(times(z, -1.0)), reach));
}

void pressTurn(const std::vector<SceneMember*>& members, ObjectPress& press) {
    recordWorld(members, press);
    DAGNode* first = firstNode(members);
    if (first) {
        // Recorded always, so that Alt pressed during the drag has axes to turn about; a single
        // member keeps its scale in its axes (it turns faster by it), several are normalised.
        const Matrix4& own = first->getTransform().getMatrix();
        const bool several = members.size() > 1;
        press.localX = several ? normalizeVector3(own.getAxis(0)) : own.getAxis(0);
        press.localY = several ? normalizeVector3(own.getAxis(1)) : own.getAxis(1);
        press.localZ = first->getWorldMatrix().getAxis(2);
    }
    press.pivot = computePivot(members);
}

// Each member's world matrix at the press followed by the change, carried back into its parent.
void applyWorldChange(const std::vector<SceneMember*>& members, const ObjectPress& press,
                      const Matrix4& change, bool alignedToEach) {
    for (size_t i = 0; i < members.size() && i < press.world.size(); ++i) {
        DAGNode* node = nodeAt(members, i);
        if (!node) continue;
        Matrix4 around = change;
        if (alignedToEach) {
            // The scale runs along the member's own axes: turned into them and back out.
            const Vector3 angles =
                Transform::fromMatrix(press.world[i], {0, 0, 0}, "trs", "xyz").getRotate();
            around = multiplyMatrices(
                multiplyMatrices(makeEulerRotationMatrix(-angles[0], -angles[1], -angles[2], "zyx"),
                                 change),
                makeEulerRotationMatrix(angles[0], angles[1], angles[2], "xyz"));
        }
        const Matrix4 aboutPivot = multiplyMatrices(
            multiplyMatrices(makeTranslationMatrix(-press.pivot[0], -press.pivot[1],
                                                   -press.pivot[2]),
                             around),
            makeTranslationMatrix(press.pivot[0], press.pivot[1], press.pivot[2]));
        const Matrix4 world = multiplyMatrices(press.world[i], aboutPivot);
        node->getTransform().setMatrix(multiplyMatrices(world, invertMatrix(parentWorld(*node))));
    }
}

double viewUnits(double pixels, double span) {
    return kUnitsPerView * pixels / span;
}

void dragMove(const std::vector<SceneMember*>& members, const ObjectPress& press,
              const ObjectDragStep& step) {
    const PointerMotion& m = step.motion;
    for (size_t i = 0; i < members.size() && i < press.axisU.size(); ++i) {
        DAGNode* node = nodeAt(members, i);
        if (!node) continue;
        const Vector3 offset =
            m.inUnits ? combine(normalizeVector3(press.axisU[i]), m.dx,
                                normalizeVector3(press.axisV[i]), m.dy)
                      : combine(press.axisU[i], 2.0 * m.dx / m.w, press.axisV[i], 2.0 * m.dy / m.h);
        if (step.moveOrigin)
            node->getTransform().setOrigin(plus(press.origins[i], offset));
        else
            node->getTransform().setTranslate(plus(press.translates[i], offset));
    }
}

void dragTumble(const std::vector<SceneMember*>& members, const ObjectPress& press,
                const std::array<Vector3, 3>& cameraAxes, const ObjectDragStep& step) {
    const PointerMotion& m = step.motion;
    const Vector3 p = step.local ? press.localX : cameraAxes[0];
    const Vector3 q = step.local ? press.localY : Vector3{0, 1, 0};
    Vector3 pitch, yaw;
    if (m.inUnits) {
        pitch = times(normalizeVector3(p), -m.dy);
        yaw = times(normalizeVector3(q), m.dx);
    } else {
        pitch = times(p, -viewUnits(m.dy, m.h) * kRadiansPerUnit);
        yaw = times(q, viewUnits(m.dx, m.w) * kRadiansPerUnit);
    }
    const Matrix4 turn = multiplyMatrices(makeAxisAngleRotationMatrix(yaw),
                                          makeAxisAngleRotationMatrix(pitch));
    applyWorldChange(members, press, turn, false);
}

void dragRoll(const std::vector<SceneMember*>& members, const ObjectPress& press,
              const std::array<Vector3, 3>& cameraAxes, const ObjectDragStep& step) {
    const PointerMotion& m = step.motion;
    const Vector3 z = step.local ? press.localZ : cameraAxes[2];
    const Vector3 turn = m.inUnits ? times(normalizeVector3(z), -m.dx)
                                   : times(z, -viewUnits(m.dx, m.w) * kRadiansPerUnit);
    applyWorldChange(members, press, makeAxisAngleRotationMatrix(turn), false);
}

Vector3 scaleFactors(int axes, const PointerMotion& m) {
    const double a = m.inUnits ? m.dx : std::exp(kScalePerUnit * viewUnits(m.dx, m.w));
    const double b = m.inUnits ? m.dy : std::exp(kScalePerUnit * viewUnits(m.dy, m.h));
    const double along = m.inUnits ? 1.0 + a : a;
    const double up = m.inUnits ? 1.0 + b : b;
    switch (axes) {
        case 1:
            return {1.0, 1.0, up};
        case 2:
            return {along, along, along};
        default:
            return {along, up, 1.0};
    }
}

}  // namespace

Vector3 computePivot(const std::vector<SceneMember*>& members) {
    Vector3 sum{0, 0, 0};
    int count = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        if (DAGNode* node = nodeAt(members, i)) {
            sum = plus(sum, worldOrigin(*node));
            ++count;
        }
    }
    return count > 0 ? times(sum, 1.0 / count) : sum;
}

ObjectPress pressObjectTool(ObjectTool tool, const std::vector<SceneMember*>& members,
                            Camera& camera, const ObjectPressKeys& keys) {
    ObjectPress press;
    switch (tool) {
        case ObjectTool::track:
            pressTrack(members, camera, keys.local, press);
            break;
        case ObjectTool::dolly:
            pressDolly(members, camera, keys.local, press);
            break;
        case ObjectTool::tumble:
        case ObjectTool::roll:
            pressTurn(members, press);
            break;
        case ObjectTool::scale:
            press.scaleAxes = keys.ctrl ? (keys.shift ? 2 : 1) : 0;
            recordWorld(members, press);
            press.pivot = computePivot(members);
            break;
    }
    return press;
}

void dragObjectTool(ObjectTool tool, const std::vector<SceneMember*>& members,
                    const ObjectPress& press, const std::array<Vector3, 3>& cameraAxes,
                    const ObjectDragStep& step) {
    if (step.motion.w == 0 || step.motion.h == 0) return;
    switch (tool) {
        case ObjectTool::track:
        case ObjectTool::dolly:
            dragMove(members, press, step);
            break;
        case ObjectTool::tumble:
            dragTumble(members, press, cameraAxes, step);
            break;
        case ObjectTool::roll:
            dragRoll(members, press, cameraAxes, step);
            break;
        case ObjectTool::scale: {
            const Vector3 f = scaleFactors(press.scaleAxes, step.motion);
            applyWorldChange(members, press, makeScaleMatrix(f[0], f[1], f[2]), true);
            break;
        }
    }
}
