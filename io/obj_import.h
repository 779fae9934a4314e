#pragma once
// Reading Wavefront OBJ text.
//
// importOBJFile is the scene import of a ".obj" file: the whole file is read into one packed mesh,
// cut by group ("g" lines), and each group becomes an imported-mesh object (ObjectP) under the
// parent. readOBJMesh reads a file straight into any mesh (the imported-mesh object's own mesh,
// an ObjDB for the profile members' outlines).
//
// Both read the file line by line through a fixed buffer (ObjTextLines), so a file of any size is
// never held in memory as text. A statement is the first word of a line, compared exactly;
// statements neither reader uses ("s", "usemtl", "mtllib", "o" and the rest) are passed over, so
// a material library the file names is never opened and its absence changes nothing.
//
// Corner indices: a written index n is n - 1 when n > 0 and n + count when n <= 0 (-1 is the
// last item read so far), count being the number of items of that list read so far from this
// file. A corner whose vertex index falls outside is left out of its element with a note; an
// element keeps its texture-coordinate (normal) list only when every corner it keeps gave a valid
// one, so that the lists stay corner for corner. A texture index beyond the texture coordinates
// but below the number of normals, on a corner without a normal field, is the normal index (files
// that write "v/n"). An element line whose last word begins or ends with a backslash continues on
// the next line, all of whose words are corners.
//
// Numbers: a coordinate that is not a finite number a float can hold (NaN, an infinity, 1e300)
// reads as 0 with a note naming the line, so the item still counts and later indices stay right.
// Notes go to the diagnostics channel; "OBJ import done.\n" ends a scene import.

#include "core/ptr_array.h"

class DAGNode;
class GeometryInterface;
class Matrix4;
class Object;

// Reads the file at the path into new objects, children of the parent and members of its scene,
// appended to `created` (a group without faces makes none). Object names are the group names
// ("OBJ default" when the file names none), made unique in the scene when taken; each object
// keeps the group name as its origName, the path as its file name, and its pivot at the centre of
// its box. 0, or -1 when the file cannot be opened (or without a parent): nothing is created.
int importOBJFile(const char* path, DAGNode* parent, PtrArray<Object*>& created);

// Appends the file's positions (times the matrix when one is given), texture coordinates, unit
// normals (never transformed) and elements ("f", "l", "p", part -1) to the target, the corners
// offset by what the target held before. 0, or -1 when the file cannot be opened.
int readOBJMesh(GeometryInterface& target, const char* path, const Matrix4* matrix);
