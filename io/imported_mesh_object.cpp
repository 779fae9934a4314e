#include "io/imported_mesh_object.h"

#include <cstdio>

#include "core/a_path.h"
#include "core/matrix_ops.h"
#include "core/scene.h"
#include "geometry/mesh_copy.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr double kKeptNormalSquaredLength = 0.001;

bool hasUsableNormal(const PackedObjDB& mesh) {
    for (const PackedVertex& v : mesh.vertices) {
        if (double(v.nx) * v.nx + double(v.ny) * v.ny + double(v.nz) * v.nz >
            kKeptNormalSquaredLength) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string takeSceneName(Scene& scene, const std::string& name) {
    char buffer[Scene::kNameBufferSize];
    std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
    if (scene.isNameHeld(buffer)) scene.makeUniqueName(buffer);
    return buffer;
}

// ----------------------------------------------------------------------------- objects

ObjectP* newImportedObject(DAGNode& parent, const std::string& name, const std::string& origName,
                           const char* path, int fileTypeCode) {
    auto* object = new ObjectP(parent.getScene(), name.c_str());
    object->setOrigName(origName.c_str());
    object->setParentByName(parent.getName());
    object->setFilename(APath(path));
    object->setFileTypeCode(fileTypeCode);
    return object;
}

bool fillImportedMesh(ObjectP& object, const GeometryInterface& source, ImportedMeshCopy how) {
    PackedObjDB* geometry = object.getDynamicGeometry(kQualityRender, nullptr);
    if (!geometry) return false;
    geometry->clear();
    if (how == ImportedMeshCopy::kUnifiedVertices) {
        copyWithUnifiedVertices(source, *geometry);
    } else {
        copyPartFaces(source, *geometry, 0);
    }
    if (geometry->getFaceCount() == 0 || geometry->getVertexCount() == 0) {
        geometry->clear();
        geometry->endBuild();
        return false;
    }
    if (hasUsableNormal(*geometry)) {
        object.setHardShadingAngle(-1.0, false);
    } else {
        geometry->computeVertexNormals(getDefaultHardShadingAngle());
    }
    if (source.getTexCoordCount() > 0) geometry->flags |= PackedObjDB::kHasTexCoords;
    if (source.getNormalCount() > 0) geometry->flags |= PackedObjDB::kHasNormals;
    geometry->endBuild();
    object.storeDynamicGeometry();
    // The settings take the mesh's own texture coordinates now, before a mapping can write
    // over them.
    object.updatePortSettings();
    return true;
}

void centreImportedPivot(ObjectP& object) {
    Bounds3D box;
    object.getWorldBoundsAt(box, kQualityRender);
    if (box.isEmpty()) return;
    const Vector3 centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2,
                         (box.minZ + box.maxZ) / 2};
    const Vector3 local = transformPoint(invertMatrix(object.getWorldMatrix()), centre);
    Transform& transform = object.getTransform();
    const Matrix4 placement = transform.getMatrix();
    transform.setOrigin(local);
    transform.setMatrix(placement);
}

void dropImportedObject(PtrArray<Object*>& created, ObjectP* object) {
    created.removeElement(object);
    delete object;
}
