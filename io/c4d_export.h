#pragma once
// Writing C4D model files: a binary chunk format, every number big-endian.
//
// The file is a 16-byte header ("MC50", the count of bytes after the header, "DOK5", the
// version 5190) and a list of chunks, each an 8-byte head (a word whose low 24 bits are the
// chunk's identifier and whose top 8 bits its level, always 0 here, and the count of bytes that
// follow the head) and its content; a list ends with 8 zero bytes. The body holds one material
// chunk per distinct first material of the extruded objects' parts (numbered from 1 in file
// order; "defaultMtl" is never written), one object chunk per section the model export frame
// hands over (polygons cut into pieces of at most four corners), and a fixed camera and a fixed
// settings chunk.
//
// An object chunk carries the section's placement as seven vectors (position, the three axes of
// the world matrix, the pivot, scale and rotation; the first section of an object gets the
// object's world matrix, later ones the identity), its name, its quadrangles and triangles
// (16-bit indices below 65,536 vertices, 32-bit from there on), one texture coordinate and one
// position per vertex (relative to the pivot), the crease angle and its material number. The
// file's frame is the program's with z negated. The writer has no bake option: the placement
// lives in the vectors.

#include "core/ptr_array.h"

class MaterialX;
class BinaryOutput;
class Object;

// Writes the objects (the list is the writer's own) at the quality (1 Render, 0 Preview) with
// the crease angle in degrees. 0; -1 when an object-frame has no polygon ("write_c4d: no
// geometry to export!\r\n"), when the file cannot be created ("Cannot open '%s'.\n") or written
// ("Cannot write '%s'.\n"); the destination then keeps what it held.
int exportC4DFile(const char* path, PtrArray<Object*> objects, double hardShadingAngle,
                  int quality);

// One material chunk; its byte count, head included.
int64_t writeC4DMaterial(BinaryOutput& out, const MaterialX& material);
