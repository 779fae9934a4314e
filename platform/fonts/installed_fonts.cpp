#include "platform/fonts/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "platform/folders.h"

namespace platform::fonts {

namespace {

// Names longer than this do not fit the installed-fonts list; collections are spread over more
// values instead.
constexpr size_t kMaxValueName = 255;

std::mutex listMutex;
std::optional<std::vector<InstalledFace>> keptFaces;

struct Named {
    std::string text;
    std::string lang;
};

// The values of a string property with the matching language values (empty when none).
std::vector<Named> namedValues(FcPattern* pattern, const char* object, const char* langObject) {
    std::vector<Named> out;
    FcChar8* text = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &text) == FcResultMatch; ++i) {
        Named named{reinterpret_cast<const char*>(text), ""};
        FcChar8* lang = nullptr;
        if (langObject && FcPatternGetString(pattern, langObject, i, &lang) == FcResultMatch) {
            named.lang = reinterpret_cast<const char*>(lang);
        }
        out.push_back(std::move(named));
    }
    return out;
}

std::string stringValue(FcPattern* pattern, const char* object) {
    FcChar8* text = nullptr;
    if (FcPatternGetString(pattern, object, 0, &text) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(text);
}

bool isEnglish(const std::string& lang) {
    return lang.empty() || lang == "en" || lang.rfind("en-", 0) == 0;
}

// The style-linked family: fontconfig lists a face's typographic family before the family its
// four styles share, so the last English one is the latter ("DejaVu Sans Condensed" for the
// condensed faces, "DejaVu Sans Light" for the extra-light one).
std::string styleLinkedFamily(const std::vector<Named>& familyNames) {
    std::string chosen;
    for (const Named& name : familyNames) {
        if (isEnglish(name.lang)) chosen = name.text;
    }
    if (chosen.empty() && !familyNames.empty()) chosen = familyNames.front().text;
    return chosen;
}

bool isRegularStyle(const std::string& style) {
    return style.empty() || style == "Regular" || style == "Book" || style == "Roman" ||
           style == "Normal" || style == "Plain" || style == "Standard";
}

// The full name a person reads: fontconfig may give several (a font's Windows and Macintosh names
// can differ, as "C059-BdIta" and "C059 Bold Italic"); the first English one made of a family name
// and style words is taken, else the first English one, else one made of family and style.
std::string readableFullName(const std::vector<Named>& fullNames,
                             const std::vector<Named>& familyNames, const std::string& family,
                             const std::string& style) {
    for (const Named& full : fullNames) {
        if (!isEnglish(full.lang)) continue;
        for (const Named& fam : familyNames) {
            const std::string& f = fam.text;
            if (full.text == f ||
                (full.text.size() > f.size() && full.text.compare(0, f.size(), f) == 0 &&
                 full.text[f.size()] == ' ')) {
                return full.text;
            }
        }
    }
    for (const Named& full : fullNames) {
        if (isEnglish(full.lang)) return full.text;
    }
    if (!fullNames.empty()) return fullNames.front().text;
    return isRegularStyle(style) ? family : family + " " + style;
}

// A CFF face counts only inside an sfnt file: a bare CFF file is no OpenType font.
bool hasSfntSignature(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char head[4] = {0, 0, 0, 0};
    const size_t got = std::fread(head, 1, 4, file);
    std::fclose(file);
    if (got != 4) return false;
    const uint32_t tag = (uint32_t(head[0]) << 24) | (uint32_t(head[1]) << 16) |
                         (uint32_t(head[2]) << 8) | uint32_t(head[3]);
    return tag == 0x00010000u || tag == 0x4F54544Fu /* OTTO */ || tag == 0x74727565u /* true */ ||
           tag == 0x74746366u /* ttcf */;
}

std::optional<InstalledFace> faceOf(FcPattern* pattern) {
    InstalledFace face;
    const std::string format = stringValue(pattern, FC_FONTFORMAT);
    if (format == "TrueType") {
        face.format = FaceFormat::TrueType;
    } else if (format == "CFF") {
        face.format = FaceFormat::Cff;
    } else if (format == "Type 1") {
        face.format = FaceFormat::Type1;
    } else {
        return std::nullopt;  // bitmap fonts, CID-keyed Type 1 and the like
    }
    face.file = stringValue(pattern, FC_FILE);
    if (face.file.empty() || face.file[0] != '/') return std::nullopt;
    int index = 0;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch) {
        // Named instances of variable fonts carry their instance number in the high bits; the
        // font readers see only the default outlines.
        if ((index >> 16) != 0) return std::nullopt;
        face.faceIndex = index;
    }
    if (face.format == FaceFormat::Cff && !hasSfntSignature(face.file)) return std::nullopt;

    const std::vector<Named> familyNames = namedValues(pattern, FC_FAMILY, FC_FAMILYLANG);
    for (const Named& name : familyNames)
        face.families.push_back(name.text);
    face.family = styleLinkedFamily(familyNames);
    const std::vector<Named> styles = namedValues(pattern, FC_STYLE, FC_STYLELANG);
    for (const Named& style : styles) {
        if (isEnglish(style.lang)) {
            face.style = style.text;
            break;
        }
    }
    face.fullName = readableFullName(namedValues(pattern, FC_FULLNAME, FC_FULLNAMELANG),
                                     familyNames, face.family, face.style);
    if (face.fullName.empty()) return std::nullopt;
    face.postscriptName = stringValue(pattern, FC_POSTSCRIPT_NAME);

    double weight = 0;
    if (FcPatternGetDouble(pattern, FC_WEIGHT, 0, &weight) == FcResultMatch) {
        face.weight = std::clamp(int(std::lround(FcWeightToOpenTypeDouble(weight))), 1, 1000);
    }
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(pattern, FC_SLANT, 0, &slant) == FcResultMatch) {
        face.italic = slant != FC_SLANT_ROMAN;
    }
    int revision = 0;
    if (FcPatternGetInteger(pattern, FC_FONTVERSION, 0, &revision) == FcResultMatch) {
        face.revision = revision;
    }
    return face;
}

// True when a is the better form of one face than b.
bool betterForm(const InstalledFace& a, const InstalledFace& b) {
    if (a.isSfnt() != b.isSfnt()) return a.isSfnt();
    if (a.revision != b.revision) return a.revision > b.revision;
    return std::tie(a.file, a.faceIndex) < std::tie(b.file, b.faceIndex);
}

std::string identityOf(const InstalledFace& face) {
    if (!face.postscriptName.empty()) return face.postscriptName;
    return face.fullName + '\x1f' + face.style;
}

std::vector<InstalledFace> readFaces() {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME,
                         FC_FULLNAMELANG, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, FC_FONTFORMAT,
                         FC_WEIGHT, FC_SLANT, FC_FONTVERSION, nullptr);
    FcFontSet* set = (pattern && objects) ? FcFontList(nullptr, pattern, objects) : nullptr;
    std::map<std::string, InstalledFace> byIdentity;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            std::optional<InstalledFace> face = faceOf(set->fonts[i]);
            if (!face) continue;
            auto [it, added] = byIdentity.try_emplace(identityOf(*face), *face);
            if (!added && betterForm(*face, it->second)) it->second = std::move(*face);
        }
        FcFontSetDestroy(set);
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);

    std::vector<InstalledFace> out;
    out.reserve(byIdentity.size());
    for (auto& entry : byIdentity)
        out.push_back(std::move(entry.second));
    std::sort(out.begin(), out.end(), [](const InstalledFace& a, const InstalledFace& b) {
        return std::tie(a.file, a.faceIndex) < std::tie(b.file, b.faceIndex);
    });
    return out;
}

const char* markerOf(FaceFormat format) {
    switch (format) {
        case FaceFormat::TrueType:
            return " (TrueType)";
        case FaceFormat::Cff:
            return " (OpenType)";
        case FaceFormat::Type1:
            break;
    }
    return "";
}

// Is a the more regular face of a family than b: outlines the program reads, upright, weight
// nearest 400 (the lighter of two as near).
bool moreRegular(const InstalledFace& a, const InstalledFace& b) {
    if (a.isSfnt() != b.isSfnt()) return a.isSfnt();
    if (a.italic != b.italic) return !a.italic;
    const int da = std::abs(a.weight - 400), db = std::abs(b.weight - 400);
    if (da != db) return da < db;
    return a.weight < b.weight;
}

}  // namespace

std::vector<InstalledFace> faces() {
    std::lock_guard<std::mutex> lock(listMutex);
    if (!keptFaces) keptFaces = readFaces();
    return *keptFaces;
}

std::vector<InstalledFontValue> installed() {
    const std::vector<InstalledFace> all = faces();
    std::vector<InstalledFontValue> out;
    for (size_t i = 0; i < all.size();) {
        size_t end = i;
        while (end < all.size() && all[end].file == all[i].file)
            ++end;
        const std::string marker = markerOf(all[i].format);
        std::string name;
        for (size_t k = i; k < end; ++k) {
            const std::string& part = all[k].fullName;
            if (!name.empty() && name.size() + 3 + part.size() + marker.size() > kMaxValueName) {
                out.push_back({name + marker, all[i].file});
                name.clear();
            }
            if (!name.empty()) name += " & ";
            name += part;
        }
        out.push_back({name + marker, all[i].file});
        i = end;
    }
    return out;
}

std::vector<FontFamily> families() {
    const std::vector<InstalledFace> all = faces();
    std::map<std::string, const InstalledFace*> regular;
    std::map<std::string, bool> anySfnt;
    for (const InstalledFace& face : all) {
        const InstalledFace*& chosen = regular[face.family];
        if (!chosen || moreRegular(face, *chosen)) chosen = &face;
        anySfnt[face.family] = anySfnt[face.family] || face.isSfnt();
    }
    std::vector<FontFamily> out;
    out.reserve(regular.size());
    for (const auto& [family, face] : regular)
        out.push_back({family, face->fullName, anySfnt[family]});
    return out;
}

std::string fontsFolder() {
    std::string folder;
    if (FcStrList* dirs = FcConfigGetFontDirs(nullptr)) {
        if (FcChar8* first = FcStrListNext(dirs)) folder = reinterpret_cast<const char*>(first);
        FcStrListDone(dirs);
    }
    if (folder.empty()) folder = "/usr/share/fonts";
    return withoutTrailingSlashes(folder);
}

void reload() {
    std::lock_guard<std::mutex> lock(listMutex);
    FcInitReinitialize();
    keptFaces.reset();
}

}  // namespace platform::fonts
