#pragma once
// InstalledFont: one installed TrueType or OpenType font style as the font catalogue lists it.
//
// Records are plain values, copied whole into the text manager's list. The three names hold at
// most 255 bytes (limitName cuts longer ones, never inside a UTF-8 character).

#include <cstdint>

#include "core/a_path.h"
#include "core/a_string.h"
#include "core/ptr_array.h"

struct InstalledFont {
    static constexpr int kMaxNameLength = 255;

    // Font file kind (tolbrent::FontFileKind): 1 TrueType, 2 OpenType; 0 in the separator and
    // "<unknown>" entries of the text manager's list.
    int32_t fileKind = 0;
    APath filePath;
    // The face name for screen fonts: the matched screen face, or the full name when none matched.
    AString faceName;
    // Screen-font weight, 400 unless the style words say otherwise.
    int32_t weight = 400;
    uint8_t italic = 0;
    // The list name without its kind marker; the name under which text attributes refer to the
    // font.
    AString fullName;
    // The display and grouping name: "[Unknown]" when empty, "|" in the separator entry, the
    // favourite's name in a favourite entry, "<unknown>" for a favourite whose font is gone.
    AString familyName;
    // In the text manager's list: how many records follow this one in its family group.
    int32_t familyMemberCount = 0;
    // The font menu's item value: position in the text manager's list plus 1.
    int32_t menuCommandId = 0;

    // The text cut to kMaxNameLength bytes.
    static AString limitName(const char* text);
};

// The catalogue's global list: owned records.
using InstalledFontList = PtrArray<InstalledFont*>;
// The text manager's list: copies.
using InstalledFontArray = PtrArray<InstalledFont>;
