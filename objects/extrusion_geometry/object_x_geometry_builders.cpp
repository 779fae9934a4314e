#include "objects/extrusion_geometry/object_x_geometry_builders.h"

#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/cap_builder.h"
#include "objects/extrusion_geometry/extrusion_mesh.h"
#include "objects/extrusion_geometry/face_shape.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "text/profile_t.h"

namespace {

int extrusionKindOf(const ObjectX& object) {
    const ObjectXStyle* style = object.getStyle();
    return style ? style->getExtrusionStyle() : ObjectXStyle::kVectorExtrusion;
}

}  // namespace

bool ObjectXGeometryBuilderSet::buildFace(ObjectX& object, const ObjectX::FaceSettings& settings,
                                          const ProfileGeometry& flattenedFace,
                                          PolyShape2Array& out) {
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
                                          const ObjectX::FrontBackGeometrySettings& settings,
                                          const PolyShape2Array& face, PackedObjDB& out) {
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
                                              const ObjectX::GeometrySettings& settings,
                                              const ObjectXGeometryInputs& inputs,
                                              PackedObjDB& out) {
    return buildObjectXGeometry(object, settings, inputs, sideWallOffsetter(settings), out);
}
