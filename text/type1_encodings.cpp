#include "text/type1_encodings.h"

namespace tolbrent {

const Type1EncodingEntry kType1StandardTable[] = {
    {32, "space"}, {33, "exclam"}, {34, "quotedbl"}, {35, "numbersign"}, {36, "dollar"},
    {37, "percent"}, {38, "ampersand"}, {39, "quoteright"}, {39, "quotesingle"},
    {40, "parenleft"}, {41, "parenright"}, {42, "asterisk"}, {43, "plus"}, {44, "comma"},
    {45, "hyphen"}, {46, "period"}, {47, "slash"}, {48, "zero"}, {49, "one"}, {50, "two"},
    {51, "three"}, {52, "four"}, {53, "five"}, {54, "six"}, {55, "seven"}, {56, "eight"},
    {57, "nine"}, {58, "colon"}, {59, "semicolon"}, {60, "less"}, {61, "equal"}, {62, "greater"},
    {63, "question"}, {64, "at"}, {65, "A"}, {66, "B"}, {67, "C"}, {68, "D"}, {69, "E"},
    {70, "F"}, {71, "G"}, {72, "H"}, {73, "I"}, {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"},
    {78, "N"}, {79, "O"}, {80, "P"}, {81, "Q"}, {82, "R"}, {83, "S"}, {84, "T"}, {85, "U"},
    {86, "V"}, {87, "W"}, {88, "X"}, {89, "Y"}, {90, "Z"}, {91, "bracketleft"}, {92, "backslash"},
    {93, "bracketright"}, {94, "asciicircum"}, {95, "underscore"}, {96, "quoteleft"},
    {96, "grave"}, {97, "a"}, {98, "b"}, {99, "c"}, {100, "d"}, {101, "e"}, {102, "f"},
    {103, "g"}, {104, "h"}, {105, "i"}, {106, "j"}, {107, "k"}, {108, "l"}, {109, "m"},
    {110, "n"}, {111, "o"}, {112, "p"}, {113, "q"}, {114, "r"}, {115, "s"}, {116, "t"},
    {117, "u"}, {118, "v"}, {119, "w"}, {120, "x"}, {121, "y"}, {122, "z"}, {123, "braceleft"},
    {124, "bar"}, {125, "braceright"}, {126, "asciitilde"}, {130, "quotesinglbase"},
    {131, "florin"}, {132, "quotedblbase"}, {133, "ellipsis"}, {134, "dagger"},
    {135, "daggerdbl"}, {136, "circumflex"}, {137, "perthousand"}, {138, "Scaron"},
    {139, "guilsinglleft"}, {140, "OE"}, {145, "quoteleft"}, {146, "quoteright"},
    {147, "quotedblleft"}, {148, "quotedblright"}, {149, "bullet"}, {150, "endash"},
    {151, "emdash"}, {152, "tilde"}, {153, "trademark"}, {154, "scaron"}, {155, "guilsinglright"},
    {156, "oe"}, {159, "Ydieresis"}, {160, "nbspace"}, {161, "exclamdown"}, {162, "cent"},
    {163, "sterling"}, {164, "currency"}, {165, "yen"}, {166, "brokenbar"}, {167, "section"},
    {168, "dieresis"}, {169, "copyright"}, {170, "ordfeminine"}, {171, "guillemotleft"},
    {172, "logicalnot"}, {173, "sfthyphen"}, {174, "registered"}, {175, "macron"},
    {176, "degree"}, {177, "plusminus"}, {178, "twosuperior"}, {179, "threesuperior"},
    {180, "acute"}, {181, "mu"}, {182, "paragraph"}, {183, "periodcentered"}, {184, "cedilla"},
    {185, "onesuperior"}, {186, "ordmasculine"}, {187, "guillemotright"}, {188, "onequarter"},
    {189, "onehalf"}, {190, "threequarters"}, {191, "questiondown"}, {192, "Agrave"},
    {193, "Aacute"}, {194, "Acircumflex"}, {195, "Atilde"}, {196, "Adieresis"}, {197, "Aring"},
    {198, "AE"}, {199, "Ccedilla"}, {200, "Egrave"}, {201, "Eacute"}, {202, "Ecircumflex"},
    {203, "Edieresis"}, {204, "Igrave"}, {205, "Iacute"}, {206, "Icircumflex"},
    {207, "Idieresis"}, {208, "Eth"}, {209, "Ntilde"}, {210, "Ograve"}, {211, "Oacute"},
    {212, "Ocircumflex"}, {213, "Otilde"}, {214, "Odieresis"}, {215, "multiply"}, {216, "Oslash"},
    {217, "Ugrave"}, {218, "Uacute"}, {219, "Ucircumflex"}, {220, "Udieresis"}, {221, "Yacute"},
    {222, "Thorn"}, {223, "germandbls"}, {224, "agrave"}, {225, "aacute"}, {226, "acircumflex"},
    {227, "atilde"}, {228, "adieresis"}, {229, "aring"}, {230, "ae"}, {231, "ccedilla"},
    {232, "egrave"}, {233, "eacute"}, {234, "ecircumflex"}, {235, "edieresis"}, {236, "igrave"},
    {237, "iacute"}, {238, "icircumflex"}, {239, "idieresis"}, {240, "eth"}, {241, "ntilde"},
    {242, "ograve"}, {243, "oacute"}, {244, "ocircumflex"}, {245, "otilde"}, {246, "odieresis"},
    {247, "divide"}, {248, "oslash"}, {249, "ugrave"}, {250, "uacute"}, {251, "ucircumflex"},
    {252, "udieresis"}, {253, "yacute"}, {254, "thorn"}, {255, "ydieresis"}, {-1, nullptr},
};

const Type1EncodingEntry kType1IsoLatin1Table[] = {
    {32, "space"}, {33, "exclam"}, {34, "quotedbl"}, {35, "numbersign"}, {36, "dollar"},
    {37, "percent"}, {38, "ampersand"}, {39, "quoteright"}, {40, "parenleft"}, {41, "parenright"},
    {42, "asterisk"}, {43, "plus"}, {44, "comma"}, {45, "hyphen"}, {46, "period"}, {47, "slash"},
    {48, "zero"}, {49, "one"}, {50, "two"}, {51, "three"}, {52, "four"}, {53, "five"},
    {54, "six"}, {55, "seven"}, {56, "eight"}, {57, "nine"}, {58, "colon"}, {59, "semicolon"},
    {60, "less"}, {61, "equal"}, {62, "greater"}, {63, "question"}, {64, "at"}, {65, "A"},
    {66, "B"}, {67, "C"}, {68, "D"}, {69, "E"}, {70, "F"}, {71, "G"}, {72, "H"}, {73, "I"},
    {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"}, {78, "N"}, {79, "O"}, {80, "P"}, {81, "Q"},
    {82, "R"}, {83, "S"}, {84, "T"}, {85, "U"}, {86, "V"}, {87, "W"}, {88, "X"}, {89, "Y"},
    {90, "Z"}, {91, "bracketleft"}, {92, "backslash"}, {93, "bracketright"}, {94, "asciicircum"},
    {95, "underscore"}, {96, "quoteleft"}, {97, "a"}, {98, "b"}, {99, "c"}, {100, "d"},
    {101, "e"}, {102, "f"}, {103, "g"}, {104, "h"}, {105, "i"}, {106, "j"}, {107, "k"},
    {108, "l"}, {109, "m"}, {110, "n"}, {111, "o"}, {112, "p"}, {113, "q"}, {114, "r"},
    {115, "s"}, {116, "t"}, {117, "u"}, {118, "v"}, {119, "w"}, {120, "x"}, {121, "y"},
    {122, "z"}, {123, "braceleft"}, {124, "bar"}, {125, "braceright"}, {126, "asciitilde"}, {-1, nullptr},
};

namespace {
const char* const kAdobeStandardEncoding[256] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, "space", "exclam", "quotedbl", "numbersign", "dollar", "percent",
    "ampersand", "quoteright", "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen",
    "period", "slash", "zero", "one", "two", "three", "four", "five", "six", "seven", "eight",
    "nine", "colon", "semicolon", "less", "equal", "greater", "question", "at", "A", "B", "C",
    "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "quoteleft", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
    "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright",
    "asciitilde", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, "exclamdown", "cent", "sterling", "fraction",
    "yen", "florin", "section", "currency", "quotesingle", "quotedblleft", "guillemotleft",
    "guilsinglleft", "guilsinglright", "fi", "fl", nullptr, "endash", "dagger", "daggerdbl",
    "periodcentered", nullptr, "paragraph", "bullet", "quotesinglbase", "quotedblbase",
    "quotedblright", "guillemotright", "ellipsis", "perthousand", nullptr, "questiondown",
    nullptr, "grave", "acute", "circumflex", "tilde", "macron", "breve", "dotaccent", "dieresis",
    nullptr, "ring", "cedilla", nullptr, "hungarumlaut", "ogonek", "caron", "emdash", nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, "AE", nullptr, "ordfeminine", nullptr, nullptr,
    nullptr, nullptr, "Lslash", "Oslash", "OE", "ordmasculine", nullptr, nullptr, nullptr,
    nullptr, nullptr, "ae", nullptr, nullptr, nullptr, "dotlessi", nullptr, nullptr, "lslash",
    "oslash", "oe", "germandbls", nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

const char* adobeStandardEncodingName(int code) {
    return code >= 0 && code < 256 ? kAdobeStandardEncoding[code] : nullptr;
}

}  // namespace tolbrent
