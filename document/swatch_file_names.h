#pragma once
// The file a swatch is kept in. A swatch's file is named after the swatch, so that its library
// folder reads as its bin does and a file renamed by hand names the swatch it holds. A name that
// cannot stand as a file name in that folder takes a stand-in: a name holding '/' or a byte below
// 32 (a line break would split the index line), "." and "..", and a name too long for the file
// system beside its extension. A name beginning with '.' stays its own file name, as it always
// was: the index lists it, though the folder scan passes such files over.
//
// The stand-in is the name with those bytes made '_', cut to fit on a character boundary, then
// '~' and sixteen hex digits of a hash of the whole name: two names whose stand-ins would read
// alike still get two files. A plain name that has the form of a stand-in takes a stand-in of its
// own, so that it cannot meet another name's.
//
// The file holds the swatch's name; loading takes that name when the file is the one its name is
// kept in, and the file's name otherwise (a file renamed by hand, or written before stand-ins).

#include <cstddef>
#include <string>

// The longest file name the folders take, in bytes, extension included.
inline constexpr size_t kMaxSwatchFileName = 255;

// The file name, less its extension of extensionLength bytes, that keeps a swatch of the name:
// the name itself when it is plain, else its stand-in. Empty for an empty or null name, which
// names no swatch file.
std::string swatchFileStem(const char* name, size_t extensionLength);

// Whether the name is its own file name (no stand-in).
bool isPlainSwatchFileName(const char* name, size_t extensionLength);
