#pragma once
// Writing Wavefront OBJ text.
//
// exportOBJFile writes the objects the export command gathered through the model export frame
// (io/model_export_frame.h): per object and frame a comment header with its counts, every
// position, texture coordinate and normal of its mesh (world space with the bake flag), then one
// group per section with the section's elements of every kind, their corners numbered across the
// whole file. Group names are the object's name with "-Frm<n>" for a framed object and
// "-Section <part + 1>" for a part section; when only polygons without a part exist one group
// holds every element, named with "-Frame <n>" for a framed object; blanks become "_". The file
// names no material.
//
// writeOBJMesh writes one mesh compactly: only the items its elements use, numbered in the order
// they are first met.
//
// Both write beside the destination and put the finished file in its place, so a failed write
// (a full disk) leaves whatever the destination held and is reported as a failure.

#include "core/ptr_array.h"

class GeometryInterface;
class Object;

// Writes the objects (the list is the writer's own) at the quality (1 Render, 0 Preview), with
// bake in world space, each line ended by lineEnd ("\r\n" from the export command). 0, or -1 when
// the file cannot be created ("Cannot open '%s'.\n") or written ("Cannot write '%s'.\n").
int exportOBJFile(const char* path, PtrArray<Object*> objects, int quality, bool bake,
                  const char* lineEnd);

// Writes the mesh with "\n" line ends. 0, or -1 when the file cannot be created or written.
int writeOBJMesh(const GeometryInterface& mesh, const char* path);
