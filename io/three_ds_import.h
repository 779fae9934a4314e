#pragma once
// Reading 3DS model files (binary chunks, little-endian: a 16-bit identifier, a 32-bit length
// counting the whole chunk with its 6 header bytes, then the data and any child chunks).
//
// The reader enters the main (0x4D4D) and editor (0x3D3D) chunks, keeps each material block
// (0xAFFF: name, diffuse colour, shininess, transparency; at most 20,000) and one mesh record for
// each triangle mesh (0x4100) of a named object (0x4000) that has faces: its points, faces, the
// faces' material groups and texture coordinates. A material is made once the faces are read,
// and only when some face uses it; the user is told how many were left out. Names are cleaned as
// a member's, cut to 31 bytes and only then compared or made unique; an empty material name is
// "unknown". Every other chunk (keyframer, smoothing groups,
// lights, cameras) is skipped by its length. Positions turn from the file's z-up frame into the
// program's y-up one: (x, y, z) becomes (x, z, -y).
//
// The file is read through a fixed buffer; the chunk nesting is followed only so deep, a chunk
// length that runs past its parent or the file is held to it, and a child too short to make
// progress ends its parent's children. Counts are 16-bit, so no chunk makes the reader hold more
// than the file's own size in records.

#include "core/ptr_array.h"

class BinaryInput;
class DAGNode;
class Object;
struct ImportMeshRecord;

// Reads the file into new objects under the parent: one for each pair of mesh and material that
// has faces (see io/import_mesh_records.h), named after the object ("Object %d" when it has no
// name), made unique in the scene. 0 whatever the file held, or -1 when it cannot be opened.
int import3DSFile(const char* path, DAGNode* parent, PtrArray<Object*>& created);

// The same from an open input (the path only names the objects' file).
int import3DSInput(BinaryInput& input, const char* path, DAGNode* parent,
                   PtrArray<Object*>& created);
