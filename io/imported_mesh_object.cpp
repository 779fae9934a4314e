#include "io/imported_mesh_object.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/a_path.h"
#include "core/matrix_ops.h"
#include "core/scene.h"
#include "core/scene_member.h"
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

std::string cleanImportedName(std::string_view name, size_t maxLength,
                              std::string_view defaultName) {
    char buffer[SceneMember::kNameBufferSize];
    const size_t kept = std::min({name.size(), maxLength, sizeof buffer - 1});
    std::memcpy(buffer, name.data(), kept);
    buffer[kept] = '\0';
    SceneMember::cleanName(buffer);
    return buffer[0] != '\0' ? std::string(buffer) : std::string(defaultName);
}

std::string takeSceneName(Scene& scene, const std::string& name) {
    char buffer[Scene::kNameBufferSize];
    std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
    SceneMember::cleanName(buffer);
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

namespace {

// What every reader's mesh gets once it is in the object: normals kept or made, the flag word,
// the build lists released and the mesh stored as the object's. False, with the mesh left empty,
// when it has no face or no vertex.
bool finishImportedMesh(ObjectP& object, PackedObjDB& geometry, int sourceFlags) {
    if (geometry.getFaceCount() == 0 || geometry.getVertexCount() == 0) {
        geometry.clear();
        geometry.endBuild();
        return false;
    }
    if (hasUsableNormal(geometry)) {
        object.setHardShadingAngle(-1.0, false);
    } else {
        geometry.computeVertexNormals(getDefaultHardShadingAngle());
    }
    geometry.flags |= sourceFlags;
    geometry.endBuild();
    object.storeDynamicGeometry();
    // The settings take the mesh's own texture coordinates now, before a mapping can write
    // over them.
    object.updatePortSettings();
    return true;
}

}  // namespace

bool fillImportedMesh(ObjectP& object, const GeometryInterface& source, ImportedMeshCopy how) {
    PackedObjDB* geometry = object.getDynamicGeometry(kQualityRender, nullptr);
    if (!geometry) return false;
    geometry->clear();
    if (how == ImportedMeshCopy::kUnifiedVertices) {
        copyWithUnifiedVertices(source, *geometry);
    } else {
        copyPartFaces(source, *geometry, 0);
    }
    const int flags = (source.getTexCoordCount() > 0 ? PackedObjDB::kHasTexCoords : 0) |
                      (source.getNormalCount() > 0 ? PackedObjDB::kHasNormals : 0);
    return finishImportedMesh(object, *geometry, flags);
}

bool fillImportedMesh(ObjectP& object, PackedObjDB&& built) {
    PackedObjDB* geometry = object.getDynamicGeometry(kQualityRender, nullptr);
    if (!geometry) return false;
    geometry->clear();
    geometry->vertices = std::move(built.vertices);
    geometry->corners = std::move(built.corners);
    geometry->elements = std::move(built.elements);
    geometry->bounds = built.bounds;
    return finishImportedMesh(object, *geometry, built.flags);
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
