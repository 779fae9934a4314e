#pragma once
// Family names and family groups of the installed-font catalogue.
//
// The catalogue's records are sorted by a display name (the full name less a trailing "Regular",
// "Plain", "Standard" or "Roman") and grouped into families by a family key: the name less its
// trailing style words ("Bold", "Italic", "Condensed", "MT", ...). A group is a head record whose
// familyMemberCount tells how many records after it belong to it; the font menu shows a group as
// a sub-menu of its members' style names.

#include "core/a_string.h"
#include "text/installed_font.h"

class BusyCursor;

// The display name of a full name: the full name cut where a trailing "Plain", "Regular",
// "Standard" or "Roman" begins (the first of these it ends with; a blank or hyphen before the
// word stays). Empty for an empty result.
AString familyNameOf(const AString& fullName);

// Sets every record's familyName (familyNameOf; "[Unknown]" for both names when empty) and clears
// its familyMemberCount.
void setFamilyNames(InstalledFontList& list);

// Sorts by familyName in byte order. The sort runs in the program's common critical section.
// Records of equal names keep their order.
void sortByFamilyName(InstalledFontList& list);

// The family key of a name: the name less its trailing style words (for kinds other than
// TrueType and OpenType, first cut before its last hyphen). A style word matching only the end of
// the last word is cut off too, but such a cut is undone when no whole word is removed after it.
// A 15-character "Copperplate" name with two digits and two letters is cut to "Copperplate".
AString familyKey(const char* name, int fileKind);

// Groups the sorted records into families (see the text manager), advancing the busy cursor every
// 25 records when one is given.
void groupFamilies(InstalledFontList& list, BusyCursor* cursor);

// The style name of a member of the group with this key: "Plain" when its familyName is as long as
// the key, else the rest of the familyName after the key without a leading blank or hyphen.
AString memberStyleName(const AString& familyName, const AString& key);
