#include "objects/extrusion/object_x_ports.h"

#include <cmath>

#include "objects/base/object_services.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion/object_x_style_ports.h"

namespace {

// The installed builders; null while none are, so that the ports leave their inputs unasked.
ObjectXGeometryBuilders* installedBuilders() {
    return Service<ObjectXGeometryBuilders>::isInstalled() ? &Service<ObjectXGeometryBuilders>::get()
                                                           : nullptr;
}

bool tileDiffers(double a, double b) {
    return !(std::fabs(a - b) < 1e-6);
}

}  // namespace

// ------------------------------------------------------------------------------ settings

bool ObjectX::FaceSettings::differs(const Settings& other) const {
    const auto* o = dynamic_cast<const FaceSettings*>(&other);
    if (!o) return true;
    return !(hardShadingAngle == o->hardShadingAngle) || !(chordTolerance == o->chordTolerance) ||
           !(spikeAngle == o->spikeAngle) || !(pullBackDistance == o->pullBackDistance) ||
           !(frontFaceOffset == o->frontFaceOffset) || foldRepairMode != o->foldRepairMode ||
           isNoodle != o->isNoodle || segmentsPerCurve != o->segmentsPerCurve ||
           reverseSections != o->reverseSections;
}

bool ObjectX::FrontBackGeometrySettings::differs(const Settings& other) const {
    const auto* o = dynamic_cast<const FrontBackGeometrySettings*>(&other);
    if (!o) return true;
    if (reverseSections != o->reverseSections) return true;
    const int32_t both = kFrontCap | kBackCap;
    if ((capParts & both) != (o->capParts & both)) return true;
    if (capParts & both) {
        if (meshingOn != o->meshingOn || tileDiffers(tileResolutionX, o->tileResolutionX) ||
            tileDiffers(tileResolutionY, o->tileResolutionY))
            return true;
    }
    if ((capParts & kFrontCap) &&
        (frontMtlidx != o->frontMtlidx || !(headCapOffset == o->headCapOffset)))
        return true;
    if ((capParts & kBackCap) && (backMtlidx != o->backMtlidx || hasDepth != o->hasDepth ||
                                  !(depth == o->depth) || !(tailCapOffset == o->tailCapOffset)))
        return true;
    if (!(buildAngleStart == o->buildAngleStart) || !(buildAngleEnd == o->buildAngleEnd))
        return true;
    return buildAxis != o->buildAxis;
}

bool ObjectX::GeometrySettings::differs(const Settings& other) const {
    const auto* o = dynamic_cast<const GeometrySettings*>(&other);
    if (!o) return true;
    if (forceRebuild || o->forceRebuild) return true;
    if (tileDiffers(tileResolutionX, o->tileResolutionX) ||
        tileDiffers(tileResolutionY, o->tileResolutionY))
        return true;
    if (!(edgeMeshing == o->edgeMeshing) || meshingOn != o->meshingOn ||
        foldRepairMode != o->foldRepairMode || !(hardShadingAngle == o->hardShadingAngle) ||
        partFlags != o->partFlags || addOutlineBounds != o->addOutlineBounds ||
        buildCaps != o->buildCaps || !(depth == o->depth) || !(perimXScale == o->perimXScale) ||
        !(holeXScale == o->holeXScale) || mitreMethod != o->mitreMethod ||
        !(flattenTolerance == o->flattenTolerance) || headCapType != o->headCapType ||
        !(headCapScale == o->headCapScale) || !(headCapOffset == o->headCapOffset) ||
        tailCapType != o->tailCapType || !(tailCapScale == o->tailCapScale) ||
        !(tailCapOffset == o->tailCapOffset) || reverseSections != o->reverseSections ||
        faceClosed != o->faceClosed || buildAxis != o->buildAxis ||
        !(buildAngleStart == o->buildAngleStart) || !(buildAngleEnd == o->buildAngleEnd) ||
        frontMtlidx != o->frontMtlidx || backMtlidx != o->backMtlidx)
        return true;
    if ((noodleSections == nullptr) != (o->noodleSections == nullptr)) return true;
    return noodleSections && noodleSections->count() != o->noodleSections->count();
}

// ------------------------------------------------------------------------------ ports

bool ObjectX::FacePort::compute(const Settings* settings) {
    countComputation();
    faces_.setCount(0);
    const auto* s = dynamic_cast<const FaceSettings*>(settings);
    ObjectXGeometryBuilders* builders = installedBuilders();
    // The face may be read after the object, or made later under its name: link again.
    if (!profileInput_.getSourcePort()) owner()->connectPorts();
    const auto* flattened = profileInput_.fetchAs<ProfileGeometry>();
    if (!s || !builders || !flattened) return false;
    return builders->buildFace(*owner(), *s, *flattened, faces_);
}

bool ObjectX::FrontBackGeometryPort::compute(const Settings* settings) {
    countComputation();
    mesh_.clear();
    const auto* s = dynamic_cast<const FrontBackGeometrySettings*>(settings);
    ObjectXGeometryBuilders* builders = installedBuilders();
    const auto* face = faceInput_.fetchAs<PolyShape2Array>();
    if (!s || !builders || !face) return false;
    return builders->buildCaps(*owner(), *s, *face, mesh_);
}

bool ObjectX::GeometryPort::compute(const Settings* settings) {
    countComputation();
    mesh_.clear();
    const auto* s = dynamic_cast<const GeometrySettings*>(settings);
    ObjectXGeometryBuilders* builders = installedBuilders();
    if (!s || !builders) return false;
    ObjectXGeometryInputs inputs;
    inputs.face = faceInput_.fetchAs<PolyShape2Array>();
    if (!inputs.face) return false;
    inputs.caps = capsInput_.fetchAs<PackedObjDB>();
    // The side walls ask for the bevels flattened with the mesh's tolerance and crease angle.
    const bool sides = (s->partFlags & (ObjectXStyle::kPerimPart | ObjectXStyle::kHolePart)) != 0;
    const ObjectXStyle::FlattenedProfileSettings bevel(s->flattenTolerance, s->hardShadingAngle,
                                                       sides ? 1 : 0, 0, 1);
    perimeterInput_.setSettings(&bevel);
    holeInput_.setSettings(&bevel);
    inputs.perimeter = perimeterInput_.fetchAs<ProfileGeometry>();
    inputs.hole = holeInput_.fetchAs<ProfileGeometry>();
    if (!builders->buildGeometry(*owner(), *s, inputs, mesh_)) return false;
    owner()->finishObjectGeometry(mesh_);
    // A cage simulation fits its box to the rebuilt mesh.
    AttachedSimulation* springs = owner()->getSpringSystem();
    if (springs && mesh_.vertices.count() > 0) springs->computeBounds(mesh_);
    owner()->clearUpdateFlag(kUpdateRebuild);
    return true;
}
