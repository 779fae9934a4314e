#pragma once
// The installed fonts, from fontconfig, in the shapes the font catalogue was written against:
// a list of named values like the system's installed-font list (the name of each font file's
// faces with a "(TrueType)" or "(OpenType)" marker, and the file), and the list of families
// that screen text can be asked for by name.

#include <string>
#include <vector>

namespace platform {

struct InstalledFontEntry {
    // The full names of the file's faces joined by " & " (one name for most files, several
    // for a collection), then " (TrueType)" for TrueType outlines or " (OpenType)" for
    // PostScript (CFF) outlines; files of other kinds carry no marker.
    std::string name;
    std::string path;  // absolute
};

class Fonts {
  public:
    // One entry per font file, ordered by path.
    static std::vector<InstalledFontEntry> installed();
    // The family names of the TrueType and OpenType fonts, each once, sorted: typographic
    // families and the older per-width or per-weight family names some faces also carry.
    static std::vector<std::string> families();
};

}  // namespace platform
