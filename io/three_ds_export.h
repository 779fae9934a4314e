#pragma once
// Writing 3DS model files: one editor chunk (0x3D3D, not wrapped in a main chunk) holding a
// material block for every material the objects' parts 0 to 5 use first, then one named
// triangle mesh per object and frame, through the model export frame (io/model_export_frame.h)
// with its polygons split into fans of triangles.
//
// A mesh gives its points ((x, y, z) written as (x, -z, y), the reader's inverse; world space
// with the bake flag), its texture coordinates when it has any, its triangles (16-bit corner
// indices; any other element is written as 0, 0, 0) with one material group per part that has
// faces and a material, every face in smoothing group 1, and the identity mesh matrix. Names are
// cut to the format's short names: the name with its frame suffix (".<frame + 1>" for a framed
// object) fits in 10 characters.
//
// The format counts vertices and faces in 16 bits. An export of which some object would need
// 65,535 or more vertices or triangles is refused with a message to the user and writes nothing.
// The file is written beside the destination and takes its place when complete.

#include <string>

#include "core/ptr_array.h"

class Object;

inline constexpr int k3DSMaxItems = 65535;

inline constexpr const char* k3DSTooMuchDataMessage =
    "\rWarning: This export contains more data per object than the file format supports. Use "
    "settings that create fewer polygons or export to a different file format.";

// Writes the objects at the quality (1 Render, 0 Preview), in world space with bake. 0 when the
// file was written or the export was refused as too large for the format; -1 when the file
// cannot be created or written ("Cannot write '<path>'.").
int export3DSFile(const char* path, PtrArray<Object*> objects, int quality, bool bake);

// The name as the format keeps it: cut so that it and the suffix of the frame (".<frame + 1>",
// counted as ".<frameCount>") fit in 10 characters; frame -1 has no suffix and counts as ".1".
std::string threeDSObjectName(const std::string& name, int frame, int frameCount);
