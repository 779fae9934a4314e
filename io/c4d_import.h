#pragma once
// Reading C4D model files (the layout io/c4d_export.h describes).
//
// The header must carry "MC50" and "DOK5" and a version of at least 5000. Of the top-level
// chunks, each material chunk (at most 20,000) is kept and made into a material (its name,
// colour, transparency and specular) when an object with faces first takes it, and each object
// chunk that holds polygons makes an imported-mesh object with the chunk's name (origName) and
// placement; the user is told how many materials no object took. Every other chunk is skipped by
// its size, whatever its level byte. An object's faces take texture coordinates only when its
// texture-coordinate chunk came before them (the program's own writer puts it after). Its material
// number k names the k-th material chunk read.
//
// The reader never trusts a count or size the file states beyond the bytes the file holds: every
// loop ends at the end of its chunk or of the file, faces naming a vertex the object does not
// have are left out, a material number beyond those read is ignored, a coordinate that is not a
// finite float reads as 0, and names are cleaned as a member's and cut to 31 bytes before they
// are made unique ("C4D Object" and "C4D Material" for empty ones).

#include "core/ptr_array.h"

class DAGNode;
class Object;

// Reads the file into materials and objects under the parent, the objects appended to `created`.
// 0, or -1 when the file cannot be opened, or its magics or version are not a C4D file's
// (nothing is made then).
int importC4DFile(const char* path, DAGNode* parent, PtrArray<Object*>& created);
