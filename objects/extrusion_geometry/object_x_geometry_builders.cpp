#include "objects/extrusion_geometry/object_x_geometry_builders.h"

#include <algorithm>

#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/cap_builder.h"
#include "objects/extrusion_geometry/extrusion_mesh.h"
#include "objects/extrusion_geometry/face_shape.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "text/profile_t.h"

namespace {

// The largest length (depth, offsets, pull-back), scale (percent) and angle (degrees) a build
// takes. A style holds whatever its file carried (-1e308 among them); past these the grids over a
// face and the sweeps along a wall would count cells and steps beyond what an int holds, and no
// title comes near them.
constexpr double kLargestLength = 1e5;
constexpr double kLargestScale = 1e4;
constexpr double kLargestAngle = 36000.0;

// Within ±limit; a value that is not a number stays so (the builders pass such a value over).
void bound(double& value, double limit) {
    value = std::clamp(value, -limit, limit);
}

ObjectX::FaceSettings boundedFace(ObjectX::FaceSettings s) {
    bound(s.spikeAngle, kLargestAngle);
    bound(s.pullBackDistance, kLargestLength);
    bound(s.frontFaceOffset, kLargestLength);
    return s;
}

ObjectX::FrontBackGeometrySettings boundedCaps(ObjectX::FrontBackGeometrySettings s) {
    for (double* length : {&s.depth, &s.headCapOffset, &s.tailCapOffset})
        bound(*length, kLargestLength);
    bound(s.buildAngleStart, kLargestAngle);
    bound(s.buildAngleEnd, kLargestAngle);
    return s;
}

ObjectX::GeometrySettings boundedGeometry(ObjectX::GeometrySettings s) {
    for (double* length : {&s.depth, &s.headCapOffset, &s.tailCapOffset})
        bound(*length, kLargestLength);
    for (double* scale : {&s.perimXScale, &s.holeXScale, &s.headCapScale, &s.tailCapScale})
        bound(*scale, kLargestScale);
    bound(s.buildAngleStart, kLargestAngle);
    bound(s.buildAngleEnd, kLargestAngle);
    return s;
}

int extrusionKindOf(const ObjectX& object) {
    const ObjectXStyle* style = object.getStyle();
    return style ? style->getExtrusionStyle() : ObjectXStyle::kVectorExtrusion;
}

}  // namespace

bool ObjectXGeometryBuilderSet::buildFace(ObjectX& object, const ObjectX::FaceSettings& given,
                                          const ProfileGeometry& flattenedFace,
                                          PolyShape2Array& out) {
    const ObjectX::FaceSettings settings = boundedFace(given);
    FaceShapeOptions options;
    options.hardShadingAngle = settings.hardShadingAngle;
    options.spikeAngle = settings.spikeAngle;
    options.pullBackDistance = settings.pullBackDistance;
    options.frontFaceOffset = settings.frontFaceOffset;
    options.foldRepairMode = settings.foldRepairMode;
    options.noodle = extrusionKindOf(object) == ObjectXStyle::kNoodle;
    // Glyphs are filled by their contours' winding, as the fonts draw them.
    if (ProfileT::fromMember(object.getFace())) options.fillRule = FaceFillRule::kNonZero;
    // The array keeps its elements' storage: the one face starts empty.
    out.setCount(1);
    out[0].clear();
    buildFaceMesh(options, flattenedFace, out[0]);
    return true;
}

bool ObjectXGeometryBuilderSet::buildCaps(ObjectX& object,
                                          const ObjectX::FrontBackGeometrySettings& given,
                                          const PolyShape2Array& face, PackedObjDB& out) {
    const ObjectX::FrontBackGeometrySettings settings = boundedCaps(given);
    CapObjectInfo info;
    info.extrusionKind = extrusionKindOf(object);
    info.hasNoodleSections = settings.noodleSections && settings.noodleSections->count() > 0;
    if (info.extrusionKind == ObjectXStyle::kLathe) {
        const ObjectXStyle* style = object.getStyle();
        Profile* perimeter = style ? style->getPerimProfile() : nullptr;
        const InputProfile2* outline = perimeter ? perimeter->getOutline() : nullptr;
        if (outline) outline->collectOpenEnds(info.latheHeads, info.latheTails);
    }
    info.partImageSize = [&object](int part, int& width, int& height) {
        return object.getPartImageSize(part, width, height, false);
    };
    return buildCapMesh(settings, info, face, out);
}

bool ObjectXGeometryBuilderSet::buildGeometry(ObjectX& object,
                                              const ObjectX::GeometrySettings& given,
                                              const ObjectXGeometryInputs& inputs,
                                              PackedObjDB& out) {
    const ObjectX::GeometrySettings settings = boundedGeometry(given);
    return buildObjectXGeometry(object, settings, inputs, sideWallOffsetter(settings), out);
}
