#include "io/import_mesh_records.h"
#include "io/import_left_out.h"
#include "io/imported_mesh_object.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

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

// The loops of a face that names a vertex twice: the corners are walked in order, and each
// return to a vertex already on the way closes the loop since it. Loops of three corners or more
// are the face's polygons; the rest, which enclose nothing, go. A face that names no vertex twice
// is its own one loop. positions: the corners' places in the face, loop after loop.
class FaceLoops {
  public:
    explicit FaceLoops(int vertexCount) : onPath_(size_t(vertexCount), -1) {}

    // False, with nothing found, when the face names no vertex twice.
    bool split(const int* vertices, int count) {
        loops_.clear();
        path_.clear();
        bool repeated = false;
        for (int c = 0; c < count; ++c) {
            const int v = vertices[c];
            if (onPath_[size_t(v)] >= 0) {
                repeated = true;
                const size_t from = size_t(onPath_[size_t(v)]);
                closeLoop(vertices, from);
            }
            onPath_[size_t(v)] = int(path_.size());
            path_.push_back(c);
        }
        closeLoop(vertices, 0);
        if (!repeated) loops_.clear();
        return repeated;
    }
    const std::vector<std::vector<int>>& loops() const { return loops_; }

  private:
    // Takes the corners of the path from `from` on as a loop, off the path.
    void closeLoop(const int* vertices, size_t from) {
        if (path_.size() - from >= 3) loops_.emplace_back(path_.begin() + long(from), path_.end());
        for (size_t i = from; i < path_.size(); ++i)
            onPath_[size_t(vertices[path_[i]])] = -1;
        path_.resize(from);
    }

    std::vector<int> onPath_;  // each vertex's place on the path, -1 when it is not on it
    std::vector<int> path_;    // the corners walked since the last loop closed
    std::vector<std::vector<int>> loops_;
};

// Faces naming a vertex twice are cut into their loops (FaceLoops): no file holds such a face as
// it is, and what the program would write of it reads back as other faces.
void splitFacesAtRepeatedVertices(ObjDB& mesh) {
    FaceLoops loops(mesh.vertices.count());
    bool anySplit = false;
    for (const ObjDB::Element& e : mesh.elements) {
        if (e.kind == kElementFace && e.part != kInvalidFacePart &&
            loops.split(&mesh.cornerIndices[e.first], e.vertexCount)) {
            anySplit = true;
            break;
        }
    }
    if (!anySplit) return;
    PtrArray<ObjDB::Element> elements;
    IntArray corners;
    for (const ObjDB::Element& e : mesh.elements) {
        const int* list = &mesh.cornerIndices[e.first];
        std::vector<std::vector<int>> pieces;
        if (e.kind == kElementFace && e.part != kInvalidFacePart &&
            loops.split(list, e.vertexCount)) {
            pieces = loops.loops();
        } else {
            pieces.emplace_back();
            for (int c = 0; c < e.vertexCount; ++c)
                pieces.back().push_back(c);
        }
        // Texture and normal lists run beside the vertices, corner for corner, or are empty.
        const bool texAlong = e.texCount == e.vertexCount,
                   normalsAlong = e.normalCount == e.vertexCount;
        for (const std::vector<int>& piece : pieces) {
            ObjDB::Element kept = e;
            kept.first = corners.count();
            kept.vertexCount = int(piece.size());
            kept.texCount = texAlong ? kept.vertexCount : 0;
            kept.normalCount = normalsAlong ? kept.vertexCount : 0;
            for (int c : piece)
                corners.append(list[c]);
            for (int c : piece)
                if (texAlong) corners.append(list[e.vertexCount + c]);
            for (int c : piece)
                if (normalsAlong) corners.append(list[e.vertexCount + e.texCount + c]);
            elements.append(kept);
        }
    }
    mesh.elements = std::move(elements);
    mesh.cornerIndices = std::move(corners);
}

// Faces naming vertices outside the mesh are set aside; texture coordinates are dropped when the
// file gave none and padded with zeros when it gave fewer than the vertices, so that every face's
// texture indices (its vertex indices) name one; faces naming a vertex twice are cut into loops.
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
    splitFacesAtRepeatedVertices(mesh);
}

// The faces of each part a record's objects are made of, found in one pass over the faces: for
// each part 0 .. partCount - 1 that has faces, in part order, their element indices in order.
std::map<int, std::vector<int>> facesByPart(const ObjDB& mesh, int partCount) {
    std::map<int, std::vector<int>> buckets;
    for (int e = 0; e < mesh.elements.count(); ++e) {
        const ObjDB::Element& element = mesh.elements[e];
        if (element.kind == kElementFace && element.part >= 0 && element.part < partCount)
            buckets[element.part].push_back(e);
    }
    return buckets;
}

// Renumbers the items of one list (vertices, texture coordinates or normals) for the faces of
// one part: an item keeps the number it got first within the same part, so each part's copy
// costs what its own faces name, however many parts the record has.
class ItemRenumbering {
  public:
    explicit ItemRenumbering(int itemCount)
        : stamp_(size_t(itemCount), -1), number_(size_t(itemCount), 0) {}

    void beginPart(int part) {
        part_ = part;
        next_ = 0;
    }
    // The item's number in the part's copy; isNew tells whether the copy must add the item.
    int number(int item, bool& isNew) {
        isNew = stamp_[size_t(item)] != part_;
        if (isNew) {
            stamp_[size_t(item)] = part_;
            number_[size_t(item)] = next_++;
        }
        return number_[size_t(item)];
    }

  private:
    std::vector<int> stamp_;   // the part whose copy numbered the item last
    std::vector<int> number_;  // the number it got there
    int part_ = -1;
    int next_ = 0;
};

// The listed faces of the mesh, with the items they name, into `out` as faces of part 0: the
// object made of them takes the part's material on its part 0.
void copyFacesAsPartZero(const ObjDB& mesh, const std::vector<int>& faces, int part,
                         ItemRenumbering lists[3], ObjDB& out) {
    for (ItemRenumbering* list = lists; list != lists + 3; ++list)
        list->beginPart(part);
    std::vector<int> corners[3];
    for (int e : faces) {
        const ObjDB::Element& element = mesh.elements[e];
        const int counts[3] = {element.vertexCount, element.texCount, element.normalCount};
        int at = element.first;
        for (int l = 0; l < 3; ++l) {
            corners[l].clear();
            for (int c = 0; c < counts[l]; ++c) {
                const int item = mesh.cornerIndices[at++];
                bool isNew = false;
                corners[l].push_back(lists[l].number(item, isNew));
                if (!isNew) continue;
                if (l == 0) out.addVertex(mesh.vertices[item]);
                if (l == 1) out.addTexCoord(mesh.texCoords[item]);
                if (l == 2) out.addNormal(mesh.normals[item]);
            }
        }
        out.addFace(element.kind, 0, counts[0], corners[0].data(), counts[1], corners[1].data(),
                    counts[2], corners[2].data(), element.extra);
    }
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

// The object's mesh: the part's faces, convex faces kept, others split; smooth normals within
// the crease angle.
bool buildObjectMesh(ObjectP& object, const ImportMeshRecord& record, const ObjDB& partFaces) {
    PackedObjDB* geometry = object.getDynamicGeometry(kQualityRender, nullptr);
    if (!geometry) return false;
    geometry->clear();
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

std::vector<bool> partsWithFaces(std::vector<ImportMeshRecord>& records, int partCount) {
    std::vector<bool> used(size_t(std::max(partCount, 0)), false);
    int objects = 0;
    for (ImportMeshRecord& record : records) {
        prepareRecordMesh(*record.mesh);
        for (const auto& [part, faces] : facesByPart(*record.mesh, partCount)) {
            if (++objects > kMaxImportedObjects) return used;
            used[size_t(part)] = true;
        }
    }
    return used;
}

void makeImportedObjects(std::vector<ImportMeshRecord>& records,
                         const std::vector<std::string>& materialNames, DAGNode& parent,
                         const ImportedObjectSettings& settings, PtrArray<Object*>& created) {
    Scene* scene = parent.getScene();
    if (!scene) return;
    const int materialCount = materialNames.empty() ? 1 : int(materialNames.size());
    for (ImportMeshRecord& record : records) {
        const ObjDB& mesh = *record.mesh;
        prepareRecordMesh(*record.mesh);
        ItemRenumbering lists[3] = {ItemRenumbering(mesh.vertices.count()),
                                    ItemRenumbering(mesh.texCoords.count()),
                                    ItemRenumbering(mesh.normals.count())};
        for (const auto& [m, faces] : facesByPart(mesh, materialCount)) {
            if (created.count() >= kMaxImportedObjects) {
                if (settings.leftOut) settings.leftOut->add(kObjectsPastLimit);
                continue;
            }
            ObjDB partFaces;
            copyFacesAsPartZero(mesh, faces, m, lists, partFaces);
            ObjectP* object = newObject(record, parent, settings);
            if (!buildObjectMesh(*object, record, partFaces)) {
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
