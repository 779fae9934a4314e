#pragma once
// Writing LightWave object files (FORM type "LWO2", big-endian): a tag list ("TAGS") of the
// material names the objects' parts 0 to 5 use first, one layer per object, frame and section of
// the model export frame (io/model_export_frame.h), then one surface ("SURF") per tag.
//
// A layer is the section's faces with each distinct (position, normal, texture coordinate) corner
// made one point: "LAYR" (number, the pivot in world space as (x, y, -z), the section's name),
// "PNTS" (positions with z negated, world space with the bake flag), "BBOX", "POLS" (corners in
// reverse order, as the format winds them), "PTAG" (each polygon's tag) and "VMAP" ("TXUV", one
// entry per point when the mesh has texture coordinates). A surface gives the material's colour,
// transparency, reflectivity, specular brightness and sharpness, and the hard-shading angle as
// its smoothing angle.
//
// The file is written beside the destination and takes its place when complete; an export with
// an object whose faces lie in no exported part writes nothing there and fails.

#include <string>

#include "core/ptr_array.h"

class Object;
class BinaryOutput;

// Writes the objects at the quality (1 Render, 0 Preview), in world space with bake. 0, or -1
// when the file cannot be created or written ("Cannot write '<path>'.") or an object has no
// exported geometry ("write_fact: no geometry to export!").
int writeLwoFile(const char* path, PtrArray<Object*> objects, double hardShadingAngle, bool bake,
                 int quality);

// S0: the text and one zero byte when its length is odd, two when even.
void writeLwoString(BinaryOutput& out, const std::string& text);
// VX: 2 bytes below 0xFF00, else 4 bytes with 0xFF in the top byte.
void writeLwoIndex(BinaryOutput& out, int index);
