#pragma once
// Reading DXF text: the 3DFACE entities of the ENTITIES section.
//
// The file is read as pairs of lines, a group code and its value (AFile::readLine: CR, LF or
// both end a line, empty lines are passed over; at most 100 characters a line). Within the
// ENTITIES section each 3DFACE takes its layer (group 8), its colour number (62) and the twelve
// coordinates of its four corners (10-13, 20-23, 30-33; the DXF point (x, y, z) is the program's
// (x, z, -y)). Each layer becomes one imported-mesh object named after it, with its pivot at the
// centre of its box; each colour number met makes a material "DXF color <number>" (one already
// made for the number, or for a number its name begins with, is shared), the layer's material.
// Comments (999) are passed over; the value of any other group runs up to the next carriage
// return (line feeds dropped), so a file of line feeds alone runs such a value on.
//
// Names are cleaned as a member's and cut to 31 bytes before they are compared or made unique
// (a layer name that cleans to nothing is "0"), at most 20,000 layers are told apart (faces of
// later ones go to the layer before), and a coordinate that is not a finite float reads as 0. A
// material that no layer keeps any more, since its layer took another colour after it, is taken
// back; the user is told of those and of faces put on the layer before. Layers and the material
// search are hash look-ups.

#include "core/ptr_array.h"

class DAGNode;
class Object;

// Reads the file into objects under the parent, appended to `created`. 0; -1 when the file
// cannot be opened, when a 3DFACE starts before the one before it has all twelve coordinates,
// when the last face lacks some at the end, or when the ENTITIES section is not closed: no
// object is made then (the materials made stay in the scene).
int importDXFFile(const char* path, DAGNode* parent, PtrArray<Object*>& created);
