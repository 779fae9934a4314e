#pragma once
// What the binary model readers share: the meshes they read, one record per mesh of the file
// (a 3DS triangle mesh, an LWO layer), and the making of imported-mesh objects from them, one
// object for each pair of record and material index that has faces.
//
// A record's mesh keeps the file's lists as read: faces carry the index of their material (their
// part) and name vertices by their file index, texture coordinates by the same index. Making the
// objects cuts each record by part, splits faces that are not strictly convex into triangles,
// computes smooth vertex normals with the record's crease angle (or the program's default hard
// shading angle) and puts each object's pivot at the centre of its box. A face naming a vertex
// the record does not hold is left out, and one that names a vertex twice is cut at the repeat
// into the loops between (a loop of fewer than three corners encloses nothing and goes): no file
// holds such a face as it is, and a writer's copy of it would read back as other faces.

#include <memory>
#include <string>
#include <vector>

#include "core/ptr_array.h"
#include "core/vectors.h"
#include "geometry/obj_db.h"

class DAGNode;
class ImportLeftOut;
class Object;
class ObjectP;
class Scene;

struct ImportMeshRecord {
    std::unique_ptr<ObjDB> mesh = std::make_unique<ObjDB>();
    std::string name;            // empty: "Object %d" is generated
    Vector3 pivot{0, 0, 0};      // the layer pivot as read (not used for the objects)
    bool fromLayer = false;      // made by an LWO layer chunk
    float creaseAngle = -1.0f;   // degrees; negative when the file gave none
};

// How one import makes its objects.
struct ImportedObjectSettings {
    const char* path = "";
    int fileTypeCode = 0;           // ObjectP::FileType
    int* nameCounter = nullptr;     // the "Object %d" counter, counting every object made
    ImportLeftOut* leftOut = nullptr;  // counts the objects past kMaxImportedObjects
};

// Which of the parts 0 .. partCount - 1 the objects that makeImportedObjects will make have faces
// in (a face naming a vertex its record lacks is no face; objects past kMaxImportedObjects are
// not made): the materials worth making.
std::vector<bool> partsWithFaces(std::vector<ImportMeshRecord>& records, int partCount);

// Makes the objects of every record, under the parent and in its scene, appended to `created`:
// for each record in order and each material index m (0 .. materialNames.size() - 1, just 0
// when empty) that some valid face of the record names, one object of those faces, moved to its
// part 0, which takes the material named materialNames[m] when the scene has it. The faces are
// sorted by part in one pass, and each object costs what its own faces name.
void makeImportedObjects(std::vector<ImportMeshRecord>& records,
                         const std::vector<std::string>& materialNames, DAGNode& parent,
                         const ImportedObjectSettings& settings, PtrArray<Object*>& created);
