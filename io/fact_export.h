#pragma once
// Writing FACT model files (the chunk layout io/fact_import.h describes).
//
// The file is one "FORM" "3DFL" holding a "FORM" "FHDR" with its version chunk and then one
// "FORM" "GRUP" per section the model export frame hands over (the object's own mesh, no working
// copy). A group's header form holds "GINF" (counts, box, name cut to 31 bytes, the world and
// local matrices with their inverse transposes, the count of sections after the first), "GLNK",
// "GSTR" (pivot, rotation angles in the order y, x, z, scale) and, for a section with a material,
// "GATR" (its colour, specular and transparency); then "CORD", "NVRT" and "TVRT" list one
// position, normal and texture coordinate per distinct corner (vertex, texture coordinate and
// normal indices together, merged by one sort), and "ELEM" the polygons, split into quadrangles
// and a last triangle, each corner an index as wide as the vertex count needs. The file's frame
// is the program's mirrored in z. Every length is patched once its content is written.

#include <cstdint>

#include "core/ptr_array.h"

class BinaryOutput;
class Object;

// Writes the objects (the list is the writer's own) at the quality (1 Render, 0 Preview). 0; -1
// when an object-frame has no polygon in any part ("write_fact: no geometry to export!\n"), or
// when the file cannot be created ("Cannot open '%s'.\n") or written ("Cannot write '%s'.\n");
// the destination then keeps what it held.
int writeFactFile(const char* path, PtrArray<Object*> objects, int quality);

// Writes (end of file - offset - 4) as the big-endian length field at the offset: the length of
// the chunk whose field it is, once its content is complete.
void patchChunkSize(BinaryOutput& out, int64_t offset);
