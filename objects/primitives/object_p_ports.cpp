#include "objects/primitives/object_p_ports.h"

// ------------------------------------------------------------------------------ settings

bool ObjectP::PrimitiveSettings::differs(const Settings& other) const {
    const auto* o = dynamic_cast<const PrimitiveSettings*>(&other);
    if (!o) return true;
    if (forceRebuild || o->forceRebuild) return true;
    const PrimitiveShape& a = shape;
    const PrimitiveShape& b = o->shape;
    return a.kind != b.kind || !(a.p1 == b.p1) || !(a.p2 == b.p2) || !(a.p3 == b.p3) ||
           a.segments != b.segments || a.gridColumns != b.gridColumns ||
           a.gridRows != b.gridRows || a.flagPart != b.flagPart || a.meshType != b.meshType ||
           a.faceOn != b.faceOn || !(hardShadingAngle == o->hardShadingAngle);
}

bool ObjectP::CustomGeometrySettings::differs(const Settings& other) const {
    const auto* o = dynamic_cast<const CustomGeometrySettings*>(&other);
    if (!o) return true;
    if (forceRebuild || o->forceRebuild) return true;
    return !(hardShadingAngle == o->hardShadingAngle);
}

// ------------------------------------------------------------------------------ ports

void ObjectPPortBase::finishMesh(PackedObjDB& mesh, double hardShadingAngle) {
    ObjectP* object = owner();
    object->finishObjectGeometry(mesh);
    if (hardShadingAngle >= 0.0) mesh.computeVertexNormals(hardShadingAngle);
    if (AttachedSimulation* simulation = object->getSpringSystem()) {
        if (mesh.getVertexCount() > 0) simulation->computeBounds(mesh);
    }
    object->clearUpdateFlag(Object::kUpdateRebuild);
}

bool ObjectP::PrimitivePort::compute(const Settings* settings) {
    countComputation();
    const auto* s = dynamic_cast<const PrimitiveSettings*>(settings);
    if (!s) {
        mesh_.clear();
        return false;
    }
    ObjectP* object = owner();
    buildPrimitiveMesh(s->shape, mesh_, [object](int part, double& aspect) {
        return object->partImageAspect(part, aspect);
    });
    finishMesh(mesh_, s->hardShadingAngle);
    // The held copy forgets the request, so equal settings given later build nothing again.
    const_cast<PrimitiveSettings*>(s)->forceRebuild = 0;
    return true;
}

bool ObjectP::CustomGeometryPort::compute(const Settings* settings) {
    countComputation();
    const auto* s = dynamic_cast<const CustomGeometrySettings*>(settings);
    const double angle = s ? s->hardShadingAngle : -1.0;
    ObjectP* object = owner();
    mesh_.flags = PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
    const auto& saved = object->savedTexCoords_;
    if (!saved.empty() && saved.size() == size_t(mesh_.getVertexCount())) {
        for (int i = 0; i < mesh_.getVertexCount(); ++i)
            mesh_.setTexCoord(i, saved[size_t(i)][0], saved[size_t(i)][1]);
    }
    // A mesh read from a damaged file (or cut short) may name vertices it lacks.
    mesh_.removeInvalidElements();
    finishMesh(mesh_, angle);
    if (s) const_cast<CustomGeometrySettings*>(s)->forceRebuild = 0;
    return true;
}

void ObjectP::CustomGeometryPort::restamp() {
    if (!isDirty()) markComputed();
}
