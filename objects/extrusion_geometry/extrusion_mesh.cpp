#include "objects/extrusion_geometry/extrusion_mesh.h"

#include "core/diagnostics.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/contour_offset.h"
#include "profiles/profile.h"
#include "profiles/profile_geometry.h"

namespace {

SideProfileInput sideOf(ObjectXStyle& style, Profile* profile, const ProfileGeometry* flattened,
                        bool hole) {
    SideProfileInput side;
    side.flattened = flattened;
    side.outline = profile ? profile->getOutline() : nullptr;
    auto find = [&style, hole](int contour) {
        return hole ? style.findHoleProperty(contour) : style.findPerimProperty(contour);
    };
    side.property = find;
    // The bevel editor keeps the interval it is merging as the part's first highlight value.
    side.mergeIndex = [find](int contour) {
        const ProfilePropertyPart* part = find(contour);
        return part ? int(part->highlight[0]) : -1;
    };
    return side;
}

// The sides of a style that names no bevel profile: straight through the depth.
const ProfileGeometry& flatSides() {
    static const ProfileGeometry flat = [] {
        ProfileGeometry g;
        const Vector2 points[2] = {{0.0, 0.0}, {0.0, 100.0}};
        const Vector2 normals[2] = {{-1.0, 0.0}, {-1.0, 0.0}};
        g.addContourWithPoints(kContourOpen, 1, 2, points, normals, normals);
        return g;
    }();
    return flat;
}

}  // namespace

ContourOffsetter sideWallOffsetter(const ObjectX::GeometrySettings& settings) {
    const int mode = settings.foldRepairMode;
    return [mode](const Vector2Array& loop, double distance, Vector2Array& out) {
        offsetContour(loop, distance, out, mode);
    };
}

ExtrusionSideInputs makeExtrusionSideInputs(ObjectX& object, const ObjectXGeometryInputs& inputs,
                                            ContourOffsetter offset) {
    ExtrusionSideInputs side;
    side.offset = std::move(offset);
    side.imageSize = [&object](int part, int& w, int& h) {
        return object.getPartImageSize(part, w, h, false);
    };
    ObjectXStyle* style = object.getStyle();
    if (!style) return side;
    side.kind = style->getExtrusionStyle();
    Profile* perimeter = style->getPerimProfile();
    Profile* hole = style->getHoleProfile();
    side.perimeter = sideOf(*style, perimeter, perimeter ? inputs.perimeter : &flatSides(), false);
    side.hole = sideOf(*style, hole, hole ? inputs.hole : &flatSides(), true);
    return side;
}

void addOutlineBoundsVertices(const Bounds2D& box, PackedObjDB& mesh) {
    if (box.minX > box.maxX || box.minY > box.maxY) return;
    const double grow = box.minX == box.maxX || box.minY == box.maxY ? 2.0 : 0.0;
    mesh.addPackedVertex(float(box.minX - grow), float(box.minY - grow), 0.0f, 0.0f, 0.0f, 0.0f,
                         0.0f, 0.0f);
    mesh.addPackedVertex(float(box.maxX + grow), float(box.maxY + grow), 0.0f, 0.0f, 0.0f, 0.0f,
                         0.0f, 0.0f);
}

void noteNarrowedBevel(ObjectX& object, const BevelKept& kept) {
    if (!kept.narrowed()) {
        object.setBevelNarrowingNoted(false);
        return;
    }
    if (object.isBevelNarrowingNoted()) return;
    object.setBevelNarrowingNoted(true);
    const char* name = object.getName();
    diagnostic("%s: the bevel is narrowed where it does not fit (%.0f%% of its width kept at the "
               "narrowest, %.0f%% along the outline).\n",
               name && *name ? name : "extruded object", 100.0 * kept.narrowest,
               100.0 * kept.kept);
}

bool buildObjectXGeometry(ObjectX& object, const ObjectX::GeometrySettings& settings,
                          const ObjectXGeometryInputs& inputs, const ContourOffsetter& offset,
                          PackedObjDB& out) {
    out.clear();
    if (!inputs.face || !inputs.caps) return false;
    out = *inputs.caps;
    const BevelKept kept = buildExtrusionSides(
        settings, makeExtrusionSideInputs(object, inputs, offset), *inputs.face, out);
    noteNarrowedBevel(object, kept);
    out.flags = PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
    if (settings.addOutlineBounds) {
        if (Profile* outline = object.getOutlineProfile()) {
            double box[4];
            outline->getOutlineBounds(box, true);
            addOutlineBoundsVertices(Bounds2D(box[0], box[1], box[2], box[3]), out);
        }
    }
    return true;
}
