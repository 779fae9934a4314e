#include "document/node_pivots.h"

#include "animation/anim_scene_lookup.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "geometry/vector_helpers.h"
#include "document/object_set_names.h"
#include "objects/base/object.h"

namespace {

// The world matrix a node's local matrix is followed by: its parent's, or none under the root
// (DAGNode::getWorldMatrix).
Matrix4 parentWorldMatrix(const DAGNode& node) {
    DAGNode* parent = node.getParent();
    return parent && !parent->isRoot() ? parent->getWorldMatrix() : Matrix4();
}

// The pivot carried by the local matrix of a transform, in the parent's frame.
Vector3 pivotInParent(const Transform& transform) {
    return transformPoint(transform.getMatrix(), transform.getOrigin());
}

// How the pivot in the parent's frame follows the translate: the pivot is an affine function of
// the translate, and row i of the answer is what a unit step of the translate along axis i moves
// it by. The identity for every order that translates last ("trs", "tsr"); the others scale and
// turn the translate by what acts after it.
Matrix4 translateResponse(const Transform& transform) {
    const Vector3 base = pivotInParent(transform);
    const Vector3 t = transform.getTranslate();
    Matrix4 response;
    for (int axis = 0; axis < 3; ++axis) {
        Transform probe = transform;
        Vector3 stepped = t;
        stepped[size_t(axis)] += 1.0;
        probe.setTranslate(stepped);
        const Vector3 moved = subtractVectors3(pivotInParent(probe), base);
        for (int k = 0; k < 3; ++k)
            response.m[axis * 4 + k] = moved[size_t(k)];
    }
    return response;
}

// The change of translate that moves the world pivot by the world difference d: d brought into
// the parent's frame, then through the translate's response. Where either cannot be undone the
// difference itself, which is right for a parent that only translates.
Vector3 translateChangeFor(DAGNode& node, const Vector3& target) {
    Transform& transform = node.getTransform();
    int singularParent = 0, singularResponse = 0;
    const Matrix4 toParent = invertMatrix(parentWorldMatrix(node), &singularParent);
    const Matrix4 toTranslate = invertMatrix(translateResponse(transform), &singularResponse);
    if (singularParent != 0 || singularResponse != 0)
        return subtractVectors3(target, getNodeWorldPivot(node));
    const Vector3 inParent =
        subtractVectors3(transformPoint(toParent, target), pivotInParent(transform));
    return transformVector(toTranslate, inParent);
}

// The given nodes that move: each once, and none below another that moves.
PtrArray<DAGNode*> nodesToMove(const PtrArray<DAGNode*>& nodes) {
    PtrArray<DAGNode*> out;
    for (DAGNode* node : nodes) {
        if (!node || out.indexOf(node) >= 0) continue;
        bool below = false;
        for (DAGNode* other : nodes)
            below = below || (other && other != node && node->isDescendantOf(other));
        if (!below) out.append(node);
    }
    return out;
}

// The nodes and, after each, its live descendants, parents before children.
PtrArray<DAGNode*> nodesWithDescendants(const PtrArray<DAGNode*>& nodes) {
    PtrArray<DAGNode*> out;
    for (DAGNode* node : nodes) {
        out.append(node);
        NameRefArray descendants;
        collectDescendantNodes(node, descendants);
        for (const NameRef& ref : descendants) {
            if (DAGNode* d = DAGNode::fromMember(static_cast<SceneMember*>(ref.getValue())))
                out.append(d);
        }
    }
    return out;
}

}  // namespace

Vector3 getNodeWorldPivot(DAGNode& node) {
    return transformPoint(node.getWorldMatrix(), node.getTransform().getOrigin());
}

int32_t moveNodePivotTo(DAGNode& node, double x, double y, double z) {
    const Vector3 target{x, y, z};
    if (getNodeWorldPivot(node) == target) return 0;
    Transform& transform = node.getTransform();
    transform.setTranslate(addVectors3(transform.getTranslate(), translateChangeFor(node, target)));
    return 0;
}

int32_t centreNodesAtOrigin(const PtrArray<DAGNode*>& nodes, bool keepZ) {
    const PtrArray<DAGNode*> moving = nodesToMove(nodes);
    if (moving.count() == 0) return 0;
    // The world boxes are computed as they are asked for: nothing to bring up to date first.
    Vector3 centre = animlookup::objectsCenter(nodesWithDescendants(moving));
    if (keepZ) centre[2] = 0.0;
    const Matrix4 shift = makeTranslationMatrix(-centre[0], -centre[1], -centre[2]);
    for (DAGNode* node : moving) {
        const Matrix4 world = multiplyMatrices(node->getWorldMatrix(), shift);
        const Matrix4 toParent = invertMatrix(parentWorldMatrix(*node));
        node->getTransform().setMatrix(multiplyMatrices(world, toParent));
    }
    return 0;
}

int32_t centreObjectSetPivot(SceneX* scene, int32_t setIndex) {
    if (!scene || !isObjectSetIndex(setIndex)) return -1;
    const std::string name = getObjectSetName(setIndex);
    Object* object = Object::fromMember(scene->findMember(kMemberTypeObject, name.c_str()));
    if (!object) return -1;
    Vector3 centre{};
    object->centerOrigin(centre, nullptr);
    return 0;
}
