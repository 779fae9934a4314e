#pragma once
// The outline fonts installed on this machine, from fontconfig.
//
// The font catalogue was designed against a system list of installed fonts: one value per font
// file, named after the full names of the faces it holds with a "(TrueType)" or "(OpenType)"
// marker, whose data is the file. installed() gives that list; families() gives the font families
// with the full name of each family's regular face, as the catalogue matches screen faces against
// them. faces() is the underlying list of faces.
//
// Only scalable outline faces are listed (TrueType, CFF OpenType, Type 1); bitmap fonts and the
// named instances of variable fonts are left out. A face installed in several files (the same
// PostScript name as .otf and .t1, or copies in several folders) is listed once, in the form the
// program reads best: TrueType or OpenType before Type 1, then the newer font revision, then the
// first path in byte order.
//
// fontconfig reads its configuration once, from FONTCONFIG_FILE when that is set; tests point it
// at a configuration of their own before the first call here.

#include <string>
#include <vector>

namespace platform::fonts {

enum class FaceFormat {
    TrueType,  // sfnt with "glyf" outlines
    Cff,       // sfnt with "CFF " outlines (OpenType)
    Type1,
};

struct InstalledFace {
    std::string family;                 // the face's style-linked family (at most four styles)
    std::vector<std::string> families;  // every family name fontconfig gives the face
    std::string style;
    std::string fullName;
    std::string postscriptName;
    std::string file;   // absolute path
    int faceIndex = 0;  // position of the face in a collection file
    FaceFormat format = FaceFormat::TrueType;
    int weight = 400;     // 100 (thin) to 900 (black), 400 regular, 700 bold
    bool italic = false;  // italic or oblique
    int revision = 0;     // the font's revision as fontconfig reports it

    bool isSfnt() const { return format != FaceFormat::Type1; }
};

// Every installed outline face once, sorted by file path and face index. The list is read once
// and kept until reload().
std::vector<InstalledFace> faces();

// One value of the installed-fonts list.
struct InstalledFontValue {
    std::string name;  // "Full Name (TrueType)", "A & B (TrueType)" for a collection
    std::string data;  // absolute path of the font file
};

// One value per font file, in path order. The faces of a collection are joined by " & " in face
// order (a collection whose names would pass 255 characters is spread over several values of the
// same file). TrueType outlines are marked " (TrueType)", CFF outlines " (OpenType)"; Type 1
// files get no marker, as the system list never marked them.
std::vector<InstalledFontValue> installed();

// One installed family as a screen-font family list reports it.
struct FontFamily {
    std::string family;     // the face name for screen fonts
    std::string fullName;   // the full name of its most regular face (upright, weight nearest 400)
    bool trueType = false;  // TrueType or OpenType outlines (false: Type 1 only)
};

// Every family once, sorted by family name.
std::vector<FontFamily> families();

// Where font files named without a folder are looked for: the first font folder of the
// configuration, "/usr/share/fonts" without one.
std::string fontsFolder();

// Reads the configuration again (FONTCONFIG_FILE included) and rescans the font folders, so that
// fonts added or removed since are seen; the kept face list is dropped.
void reload();

}  // namespace platform::fonts
