#pragma once
// Which image format a file holds, told from its bytes by our own table of signatures.
//
// The image library can tell formats apart itself, but its tests run format readers (the camera
// raw reader among them) over the file, and nothing from outside is decoded by the library in
// this process. The table follows the library's own tests, format by format in the library's
// order, so a file is taken for the format the library would take it for.

#include "io/file_bytes.h"
#include "io/image_file_headers.h"

// The library's format number for the file's signature; -1 when none matches (formats known
// only by their file name, such as camera raw files, give -1 here).
int imageFormatFromSignature(const FileBytes& file);

// The header reader for one of the library's formats.
ImageKind imageKindOfFormat(int format);
