// Boxes of extruded objects that show a character: they follow the text layout (the character's
// advance and baseline) rather than the glyph's ink; and moving an object's pivot without moving
// the object.

#include "core/bounds3d.h"
#include "core/transform.h"
#include "objects/extrusion/object_x.h"
#include "text/profile_t.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

// The character a text object shows; null for other objects.
const TextChar* layoutCharacter(ObjectX& object) {
    if (!isTextObject(&object)) return nullptr;
    auto* face = ProfileT::fromMember(object.getFace());
    TextBlock* block = face ? face->getTextBlock() : nullptr;
    return block ? block->getChar(face->getCharIndex()) : nullptr;
}

}  // namespace

Bounds3D ObjectX::geometryBoxKeepingTransform() {
    // Computing the bounds may bring the node's placement up to date: it is put back as it was.
    const Transform saved = getTransform();
    Bounds3D box;
    computeBounds(box, kQualityPreview);
    getTransform() = saved;
    return box;
}

void ObjectX::getPreviewBounds(Bounds3D& out) {
    out = geometryBoxKeepingTransform();
    if (const TextChar* c = layoutCharacter(*this)) {
        out.minX = 0.0;
        out.maxX = c->CharWidth;
    }
}

void ObjectX::getHierarchyBounds(Bounds3D& out, Vector3& outCentre, bool skipChildren) {
    const TextChar* c = skipChildren ? nullptr : layoutCharacter(*this);
    if (!c) {
        Object::getHierarchyBounds(out, outCentre, skipChildren);
        return;
    }
    const Bounds3D g = geometryBoxKeepingTransform();
    const double w = g.maxX - g.minX, d = g.maxZ - g.minZ;
    outCentre = {(g.minX + g.maxX) / 2, (g.minY + g.maxY) / 2, (g.minZ + g.maxZ) / 2};
    if (c->CharWidth == 0.0) {
        out = Bounds3D(Vector3{-0.5, 0.0, -0.5}, Vector3{0.5, 0.5, 0.5});
        return;
    }
    out.minX = -w / 2;
    out.maxX = -w / 2 + c->CharWidth;
    if (g.minY == 0.0 && g.maxY == 0.0) {
        out.minY = 0.0;
        out.maxY = c->CharBaseShift;
    } else {
        out.minY = g.minY - c->CharBaseY;
        out.maxY = g.maxY - c->CharBaseY + c->CharBaseShift;
    }
    out.minZ = -d / 2;
    out.maxZ = d / 2;
    outCentre = {0.0, c->CharBaseShift + (g.maxY - g.minY) / 2, 0.0};
}

void ObjectX::centreOriginOnBox(const Bounds3D* box) {
    Profile* face = getFace();
    if (!face) return;
    Transform& t = getTransform();
    const Matrix4 saved = t.getMatrix();
    // A character's pivot belongs to the text layout and is not moved.
    if (face->getProfileKind() != Profile::kKindText) {
        if (!box) return;
        t.setOrigin({(box->minX + box->maxX) / 2, (box->minY + box->maxY) / 2,
                     (box->minZ + box->maxZ) / 2});
    }
    t.setTransformOrder("trs");
    t.setMatrix(saved);
}
