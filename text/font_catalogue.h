#pragma once
// The installed-font catalogue: the global list of the installed TrueType and OpenType font
// styles the program can turn into 3D text.
//
// Each record comes from one value of the installed-fonts list (InstalledFontSource): the value's
// name without its "(TrueType)" / "(OpenType)" marker is the record's full name, a collection's
// " & "-joined names give one record per face, and the data names the file. The record's screen
// face, weight and slant come from matching its full name against the screen font faces and
// reading the style words left over. Text attributes find their font here by full name.
//
// Building the list (sorting, family grouping and the text manager's copy) is the text manager's
// buildFontList; the list itself is reached everywhere through getFontList.

#include "core/a_string.h"
#include "core/ptr_array.h"
#include "text/installed_font.h"
#include "text/installed_font_source.h"

// A screen font face, gathered while the catalogue is enumerated.
struct GdiFace {
    AString fullName;  // at most 255 bytes
    int length = 0;
    int shortLength = 0;  // the length without a trailing " Regular"
    bool hasRegularSuffix = false;
};
using GdiFaceArray = PtrArray<GdiFace>;

// The screen faces with TrueType or OpenType outlines, each full name once, skipping names that
// begin with "@" (vertical-writing faces).
void collectGdiFaces(InstalledFontSource& source, GdiFaceArray& out);

// Sets the record's faceName, weight and italic flag from the screen face its full name begins
// with (the longest such face; else the first " Regular" face whose name without that word it
// begins with) and the style words that follow the face's name ("Bold", "Light", "Italic", ...).
// Without a match the face name is the full name, weight 400, upright.
void matchFaceAndStyle(InstalledFont& record, const GdiFaceArray& faces);

// The weight a style word sets: 100 to 900, 0 for a word that leaves the weight unchanged
// ("Plain", "Standard", "Roman"), -1 for a word that is no weight word. Case-sensitive.
int styleWordWeight(const char* word);

// Empties the list and fills it with one record per installed TrueType or OpenType font style,
// in the order of the installed-fonts list. An unreadable list leaves it empty.
void enumerateInstalledFonts(InstalledFontSource& source, InstalledFontList& list);

// The global list (owned records; freed when it is rebuilt and at exit).
InstalledFontList& getFontList();

// The position in the global list of the first record whose full name is `name` (exact bytes);
// `found` tells whether there is one (0 and false when not).
int findInstalledFont(const char* name, bool& found);
// The same, -1 when absent.
int findInstalledFontIndex(const AString& name);

// The source the catalogue is built from (Service<InstalledFontSource>): the system's unless a
// test put in its own.
InstalledFontSource& installedFontSource();
