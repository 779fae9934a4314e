#include "io/import_mesh_records.h"
#include "io/imported_mesh_object.h"

#include <cstdio>

#include "core/a_path.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/scene.h"
#include "geometry/mesh_copy.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"

namespace {

// The part given to faces that name a vertex the record lacks, so that no object takes them.
constexpr int kInvalidFacePart = -2;

// Faces naming vertices outside the mesh are set aside; texture coordinates are dropped when the
// file gave none and padded with zeros when it gave fewer than the vertices, so that every face's
// texture indices (its vertex indices) name one.
void prepareRecordMesh(ObjDB& mesh) {
    const int vertexCount = mesh.vertices.count();
    const bool hasTexCoords = mesh.texCoords.count() > 0;
    while (hasTexCoords && mesh.texCoords.count() < vertexCount)
        mesh.texCoords.append(Vector3{0, 0, 0});
    for (ObjDB::Element& element : mesh.elements) {
        if (!hasTexCoords) element.texCount = 0;
        for (int c = 0; c < element.vertexCount; ++c) {
            const int v = mesh.cornerIndices[element.first + c];
            if (v < 0 || v >= vertexCount) element.part = kInvalidFacePart;
        }
        for (int c = 0; c < element.texCount; ++c) {
            const int t = mesh.cornerIndices[element.first + element.vertexCount + c];
            if (t < 0 || t >= mesh.texCoords.count()) element.part = kInvalidFacePart;
        }
    }
}

bool hasPart(const ObjDB& mesh, int part) {
    for (const ObjDB::Element& element : mesh.elements)
        if (element.part == part && element.kind == kElementFace) return true;
    return false;
}

ObjectP* newObject(const ImportMeshRecord& record, DAGNode& parent,
                   const ImportedObjectSettings& settings) {
    Scene& scene = *parent.getScene();
    std::string name = record.name;
    if (name.empty()) {
        char generated[32];
        std::snprintf(generated, sizeof generated, "Object %d",
                      settings.nameCounter ? *settings.nameCounter : 1);
        name = generated;
    }
    if (settings.nameCounter) ++*settings.nameCounter;
    auto* object = new ObjectP(&scene, takeSceneName(scene, name).c_str());
    object->setOrigName(name.c_str());
    object->setParentByName(parent.getName());
    object->setFilename(APath(settings.path));
    object->setFileTypeCode(settings.fileTypeCode);
    return object;
}

// The object's mesh: the record's faces of the part, convex faces kept, others split; smooth
// normals within the crease angle.
bool buildObjectMesh(ObjectP& object, const ImportMeshRecord& record, int part) {
    PackedObjDB* geometry = object.getDynamicGeometry(kQualityRender, nullptr);
    if (!geometry) return false;
    geometry->clear();
    ObjDB partFaces;
    copyPartFaces(*record.mesh, partFaces, part);
    copyMeshTessellated(partFaces, *geometry);
    if (geometry->getFaceCount() == 0 || geometry->getVertexCount() == 0) return false;
    geometry->computeVertexNormals(record.creaseAngle >= 0 ? record.creaseAngle
                                                           : getDefaultHardShadingAngle());
    geometry->flags = (record.mesh->texCoords.count() > 0 ? PackedObjDB::kHasTexCoords : 0) |
                      PackedObjDB::kHasNormals;
    geometry->endBuild();
    return true;
}

}  // namespace

void makeImportedObjects(std::vector<ImportMeshRecord>& records,
                         const std::vector<std::string>& materialNames, DAGNode& parent,
                         const ImportedObjectSettings& settings, PtrArray<Object*>& created) {
    Scene* scene = parent.getScene();
    if (!scene) return;
    const int materialCount = materialNames.empty() ? 1 : int(materialNames.size());
    for (ImportMeshRecord& record : records) {
        prepareRecordMesh(*record.mesh);
        for (int m = 0; m < materialCount; ++m) {
            if (!hasPart(*record.mesh, m)) continue;
            ObjectP* object = newObject(record, parent, settings);
            if (!buildObjectMesh(*object, record, m)) {
                delete object;
                continue;
            }
            object->storeDynamicGeometry();
            if (size_t(m) < materialNames.size() && !materialNames[size_t(m)].empty() &&
                scene->findMember(kMemberTypeMaterial, materialNames[size_t(m)].c_str())) {
                object->setPartMaterial(0, materialNames[size_t(m)].c_str(), Object::kFront);
            }
            object->updatePortSettings();
            centreImportedPivot(*object);
            created.append(object);
        }
    }
}
