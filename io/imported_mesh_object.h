#pragma once
// What the model readers share when they turn a file's mesh into scene content: names taken in
// the scene, the new imported-mesh object and the finishing of its mesh.

#include <string>
#include <string_view>

#include "core/ptr_array.h"

class DAGNode;
class GeometryInterface;
class Object;
class ObjectP;
class PackedObjDB;
class Scene;

// The name as a member would hold it: up to its first zero byte, control bytes as '_'
// (SceneMember::cleanName), at most maxLength bytes, and defaultName when nothing is left. A
// file's name is cleaned before it is cut and compared, so that two names that a member would
// hold alike are one name to the reader too.
std::string cleanImportedName(std::string_view name, size_t maxLength,
                              std::string_view defaultName);

// The name a new member takes: the name cleaned as a member cleans it, kept while the scene holds
// no member of it; otherwise made unique by the scene (which numbers a name ending in a digit
// after a ".": "Box2" becomes "Box2.1", never "Box3"). Taken after the name is cleaned and cut,
// so the member holds exactly the name returned.
std::string takeSceneName(Scene& scene, const std::string& name);

// A new imported-mesh object named name (already taken in the scene) with origName, parented
// under the parent, with the file path and the format's file type code.
ObjectP* newImportedObject(DAGNode& parent, const std::string& name, const std::string& origName,
                           const char* path, int fileTypeCode);

// How a reader's mesh reaches the object's: its elements with the items they use
// (copyPartFaces of part 0, where the readers put every face), or one vertex per distinct
// corner (copyWithUnifiedVertices).
enum class ImportedMeshCopy { kPartFaces, kUnifiedVertices };

// Fills the object's render mesh from the reader's mesh. False, with the mesh left empty, when
// the copy has no face or no vertex. Otherwise the object keeps the normals when
// some has a squared length above 0.001, else they are made with the default crease; the flag
// word tells whether the source had texture coordinates and normals, and the mesh is stored as
// the object's.
bool fillImportedMesh(ObjectP& object, const GeometryInterface& source, ImportedMeshCopy how);
// The same for a mesh the reader built packed already (its vertices, corners, elements, bounds
// and flag word taken over, not copied).
bool fillImportedMesh(ObjectP& object, PackedObjDB&& built);

// The most objects, and the most materials, one import makes. Each costs some fifty kilobytes
// whatever it holds, and a file can describe an object with a face, or a material a face uses, in
// a hundred bytes or less: those past these many are left out (and the user told), so that a file
// of tiny members cannot take gigabytes.
inline constexpr int kMaxImportedObjects = 4000;
inline constexpr int kMaxImportedMaterials = 4000;
inline constexpr const char* kObjectsPastLimit = "%lld objects past the 4000 one import makes";

// Moves the object's pivot to the centre of its world box, leaving it where it is.
void centreImportedPivot(ObjectP& object);

// Removes the object from the list and deletes it (a reader's object that came out empty).
void dropImportedObject(PtrArray<Object*>& created, ObjectP* object);
