#pragma once
// Reading FACT model files: one "FORM" of type "3DFL" of big-endian chunks (a 4-byte identifier,
// a 32-bit length of the data after it, the data; a "FORM"'s data begins with its form type).
//
// Each "FORM" "GRUP" is one model group and becomes one imported-mesh object ("FACT group<n>"
// until its "GINF" names it). The chunks of the groups are read as one flat sequence in file
// order, each going to the group last begun: "GINF" (name, counts, world matrix), "GATR" (a
// material "<name> Material" with the group's colour), "GSTR" (pivot and rotation angles),
// "CORD"/"DCOR" (positions as floats or doubles), "NVRT" (normals) and "ELEM" (polygons of up to
// four 1-based corners, 0 for none, each index as wide as the group's vertex count needs). The
// file's frame is the program's mirrored in z. Other chunks and forms ("FHDR", "TVRT", "XCOR"
// positions) are passed over by their lengths. Each group's object is placed under the parent;
// the child counts of "GINF" are followed but the objects are not nested, each keeps its world
// placement.
//
// A group is complete when the next one begins: only then is its object made, and only when it
// has polygons (the user is told how many groups were left out).
//
// Nothing in the file is trusted beyond the bytes it holds: lengths and counts end at the end of
// the file, a corner naming a vertex its group does not have leaves its polygon out, a polygon
// of fewer than three corners is left out, names are cleaned as a member's and cut to 31 bytes
// before they are made unique, and numbers that are not finite read as 0. Chunks before the first
// group have no object and are passed over.

#include "core/ptr_array.h"

class DAGNode;
class Object;

// Reads the file into objects under the parent, appended to `created`. 0 for any file that
// opens, or -1 when it cannot be opened.
int importFactFile(const char* path, DAGNode* parent, PtrArray<Object*>& created);
