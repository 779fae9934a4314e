#include <cmath>

#include "core/matrix_ops.h"
#include "core/name_ref.h"
#include "core/scene.h"
#include "core/transform.h"
#include "objects/base/object.h"

namespace {

// The box of a box's eight corners carried by the matrix (row vectors, w = 1); none: the corners
// themselves.
Bounds3D cornerBox(const Bounds3D& box, const Matrix4* m) {
    Bounds3D out;
    for (const Vector3& corner : getBoxCorners(box))
        out.extend(m ? transformPoint(*m, corner) : corner);
    return out;
}

void extendBy(Bounds3D& out, const Bounds3D& box) {
    if (box.isEmpty()) return;
    out.extend({box.minX, box.minY, box.minZ});
    out.extend({box.maxX, box.maxY, box.maxZ});
}

Object* objectOf(DAGNode* node) {
    return Object::fromNode(node);
}

// The fragment test of the subtree box: an object of a fragmented hierarchy counts where it is
// the one shown.
bool passesFragmentTest(Object& o) {
    if (!o.hasStateFlag(Object::kStateHasFragments)) return true;
    if (!o.hasStateFlag(Object::kStateIsFragment))
        return !o.hasStateFlag(Object::kStateAnimateFragments);
    Object* parent = objectOf(o.getParent());
    return parent && parent->hasStateFlag(Object::kStateAnimateFragments);
}

// Restores a node's transform when it goes out of scope.
class TransformSwap {
  public:
    TransformSwap(DAGNode& node, const Transform& replacement)
        : node_(node), saved_(node.getTransform()) {
        node_.getTransform() = replacement;
    }
    ~TransformSwap() { node_.getTransform() = saved_; }
    TransformSwap(const TransformSwap&) = delete;
    TransformSwap& operator=(const TransformSwap&) = delete;

  private:
    DAGNode& node_;
    Transform saved_;
};

}  // namespace

Bounds3D Object::getBounds(int quality) {
    Bounds3D own;
    computeBounds(own, resolveQuality(quality));
    return cornerBox(own, nullptr);
}

void Object::getParentSpaceBounds(Bounds3D& out, int quality) {
    Bounds3D own;
    computeBounds(own, resolveQuality(quality));
    out = cornerBox(own, &getTransform().getMatrix());
}

void Object::getWorldBounds(Bounds3D& out, int quality) {
    Bounds3D own;
    computeGeometryBounds(own, resolveQuality(quality));
    const Matrix4 world = getWorldMatrix();
    out = cornerBox(own, &world);
}

void Object::getWorldBoundsAt(Bounds3D& out, int quality) {
    Bounds3D own;
    computeBounds(own, resolveQuality(quality));
    Matrix4 world = getWorldMatrix();
    if (isNullPrimitive()) {
        const Vector3 origin = getTransform().getOrigin();
        for (int i = 0; i < 3; ++i)
            world.at(3, i) += origin[i];
    }
    out = cornerBox(own, &world);
}

void Object::computeLocalSubtreeBounds(Bounds3D& out, int quality, bool childrenOnly,
                                       const Matrix4* matrix) {
    out = Bounds3D();
    if (!isVisible(true)) return;
    const Transform replacement =
        matrix ? Transform(*matrix, Vector3{0, 0, 0}, "trs", "xyz") : Transform("trs", "xyz");
    TransformSwap swap(*this, replacement);
    for (int i = 0; i < countChildren(false); ++i) {
        Object* child = objectOf(getChild(i));
        if (!child || !child->isVisible(true)) continue;
        Bounds3D box;
        if (!child->isNullPrimitive()) {
            child->getWorldBounds(box, quality);
            extendBy(out, box);
        }
        if (!childrenOnly && child->countChildren(false) > 0) {
            child->computeLocalSubtreeBounds(box, quality, false, nullptr);
            extendBy(out, box);
        }
    }
    if (!isNullPrimitive()) {
        Bounds3D box;
        getWorldBounds(box, quality);
        extendBy(out, box);
    }
}

void Object::computeSubtreeBounds(Bounds3D& out, int quality, bool childrenOnly) {
    out = Bounds3D();
    if (!isVisible(true)) return;
    for (int i = 0; i < countChildren(false); ++i) {
        Object* child = objectOf(getChild(i));
        if (!child || !child->isVisible(true)) continue;
        Bounds3D box;
        if (!child->isNullPrimitive() && passesFragmentTest(*child)) {
            child->getWorldBounds(box, quality);
            extendBy(out, box);
        }
        if (!childrenOnly && child->countChildren(false) > 0) {
            child->computeSubtreeBounds(box, quality, false);
            extendBy(out, box);
        }
    }
    if (!isNullPrimitive() && passesFragmentTest(*this)) {
        Bounds3D box;
        getWorldBounds(box, quality);
        extendBy(out, box);
    }
}

void Object::getHierarchyBounds(Bounds3D& out, Vector3& outCentre, bool /*skipChildren*/) {
    if (countChildren(false) == 0 && isNullPrimitive()) {
        const Vector3 t = getTransform().getTranslate();
        const Vector3 o = getTransform().getOrigin();
        out = Bounds3D();
        out.extend({t[0] + o[0], t[1] + o[1], t[2] + o[2]});
        return;
    }
    Bounds3D b;
    computeLocalSubtreeBounds(b, kQualityPreview, false, nullptr);
    const double sx = b.maxX - b.minX, sy = b.maxY - b.minY, sz = b.maxZ - b.minZ;
    out = Bounds3D(Vector3{-sx / 2, 0.0, -sz / 2}, Vector3{sx / 2, sy, sz / 2});
    outCentre = {0.0, sy / 2, 0.0};
}

void Object::centerOrigin(Vector3& outCentre, const NameRefArray* nodes) {
    NameRefArray descendants;
    if (!nodes) collectDescendantNodes(this, descendants);
    const NameRefArray& list = nodes ? *nodes : descendants;
    Bounds3D box;
    if (list.count() == 0) {
        getWorldBoundsAt(box, kQualityPreview);
    } else {
        for (const NameRef& ref : list) {
            Object* o = Object::fromMember(static_cast<SceneMember*>(ref.getValue()));
            if (!o || o->isNullPrimitive()) continue;
            Bounds3D b;
            o->getWorldBoundsAt(b, kQualityPreview);
            extendBy(box, b);
        }
    }
    const Vector3 centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2,
                         (box.minZ + box.maxZ) / 2};
    outCentre = transformPoint(invertMatrix(getWorldMatrix()), centre);
    getTransform().setOrigin(outCentre);
    if (nodes) {
        for (const NameRef& ref : *nodes) {
            auto* node = dynamic_cast<DAGNode*>(static_cast<SceneMember*>(ref.getValue()));
            if (node && node != this) node->setParentByName(getName());
        }
    }
}

bool Object::isTopElement(Object* object, bool ignoreFragments) {
    if (!object || object->getObjectKind() == kKindCluster || object->isTextBlockNull())
        return false;
    if (ignoreFragments ? object->hasStateFlag(kStateIsFragment) : !object->isShownGivenFragments())
        return false;
    int depth = 1;
    DAGNode* parent = object->getParent();
    DAGNode* grandparent = parent ? parent->getParent() : nullptr;
    if (!ignoreFragments) {
        Object* looked = object->hasStateFlag(kStateIsFragment) ? objectOf(parent) : object;
        if (looked && looked->hasStateFlag(kStateHasFragments) &&
            looked->hasStateFlag(kStateAnimateFragments)) {
            depth = 2;
            if (grandparent && grandparent->isTextBlockNull()) depth = 3;
            Object* g = objectOf(grandparent);
            if (g && g->getObjectKind() == kKindCluster) ++depth;
        }
    }
    if (parent && parent->isTextBlockNull()) ++depth;
    // The object is the first level; the node at level depth must stand right under the root.
    DAGNode* node = object;
    for (int i = 1; i < depth; ++i) {
        node = node->getParent();
        if (!node) return false;
    }
    DAGNode* above = node->getParent();
    return above && above->isRoot();
}
