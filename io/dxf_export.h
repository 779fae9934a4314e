#pragma once
// Writing DXF text: every polygon of three or four corners as a 3DFACE entity.
//
// The file opens with two comments and an ENTITIES section and closes it at the end. Each section
// the model export frame hands over (polygons cut into pieces of at most four corners, part
// sections named with "-Sec %d") is a layer named after the section, with blanks and the
// characters ! . \ / ( ) , made "_", and the palette colour nearest to the section's colour
// (io/dxf_colors.h). A face writes its layer, its colour number and four corners (a triangle's
// fourth repeats its third), each coordinate with six decimals. A point (x, y, z) of the program
// is the DXF point (x, -z, y).

#include <string>

#include "core/ptr_array.h"

class Object;

// Writes the objects (the list is the writer's own) at the quality (1 Render, 0 Preview), with
// bake in world space, each line ended by lineEnd. 0; -1 when an object-frame has no polygon
// ("write_c4d: no geometry to export!" and the line end), when the file cannot be created
// ("Cannot open '%s'.\n") or written ("Cannot write '%s'.\n"); the destination then keeps what
// it held.
int exportDXFFile(const char* path, PtrArray<Object*> objects, bool bake, int quality,
                  const char* lineEnd);

// The layer name a section name gives: blanks and ! . \ / ( ) , become "_".
void sanitizeDXFLayerName(std::string& name);
