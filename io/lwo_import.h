#pragma once
// Reading LightWave object files, in the current form (FORM type "LWO2") and the older one
// ("LWOB"): IFF chunks of a 4-byte identifier, a big-endian 32-bit length of the data and the
// data. Strings (S0) end with a zero byte and are padded to an even count; point indices (VX)
// take 2 bytes, or 4 when the first byte is 0xFF.
//
// Each layer ("LAYR"; in the older form each "PNTS") starts a mesh record: its points ("PNTS",
// z negated), texture coordinates (the first "TXUV" vertex map), polygons ("POLS") and their
// surface tags ("PTAG" of type "SURF"). "TAGS" (or the older "SRFS") lists the surface names;
// each "SURF" makes one material (colour times diffuse, reflectivity, transparency, specular
// brightness and sharpness) and its smoothing angle becomes the current layer's crease angle.
// Every other chunk is skipped by its length. A material is made after the chunks are read, and
// only for a surface that some polygon's tag names (the first surface of the name); a layer that
// is left empty holds nothing; the user is told how many surfaces were left out. Names are
// cleaned as a member's, cut to 31 bytes and only then compared or made unique; an empty surface
// or tag name is "LWO surface".
//
// The file is read through a fixed buffer; every chunk is held within the file and its parent,
// and the reader moves on from each chunk's end, so a chunk that says less or more than it holds
// misplaces nothing after it. Vertex-map entries and polygon tags naming points or polygons the
// layer lacks are ignored; polygons naming missing points are left out.

#include "core/ptr_array.h"

class BinaryInput;
class DAGNode;
class Object;

// Reads the file into new objects under the parent: one for each pair of layer and surface tag
// that has polygons (see io/import_mesh_records.h), named after the layer ("Object %d" when it
// has no name). A file without tags makes none. 0 whatever the file held, or -1 when it cannot
// be opened.
int importLwoFile(const char* path, DAGNode* parent, PtrArray<Object*>& created);

// The same from an open input (the path only names the objects' file).
int importLwoInput(BinaryInput& input, const char* path, DAGNode* parent,
                   PtrArray<Object*>& created);
