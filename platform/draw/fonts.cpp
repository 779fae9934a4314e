#include "platform/draw/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <set>

namespace platform {

namespace {

struct Face {
    int index = 0;
    std::string fullName;
    std::vector<std::string> families;  // typographic family first, then the older names
    std::string format;
};

std::string stringOf(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

// Every face fontconfig knows, grouped by file. Named instances of variable fonts are left
// out: the catalogue works with the files' own faces.
std::map<std::string, std::vector<Face>> facesByFile() {
    std::map<std::string, std::vector<Face>> files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return files;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FULLNAME, FC_FAMILY, FC_STYLE,
                                            FC_FONTFORMAT, FC_OUTLINE, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FcBool outline = FcFalse;
        if (FcPatternGetBool(p, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) continue;
        int index = 0;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        if ((index >> 16) != 0) continue;
        const std::string path = stringOf(p, FC_FILE);
        if (path.empty() || path[0] != '/') continue;
        Face face;
        face.index = index;
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(p, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
            face.families.emplace_back(reinterpret_cast<const char*>(family));
        }
        face.fullName = stringOf(p, FC_FULLNAME);
        if (face.fullName.empty() && !face.families.empty()) {
            const std::string style = stringOf(p, FC_STYLE);
            face.fullName = face.families.front();
            if (!style.empty() && style != "Regular") face.fullName += " " + style;
        }
        face.format = stringOf(p, FC_FONTFORMAT);
        if (face.fullName.empty()) continue;
        files[path].push_back(std::move(face));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    for (auto& [path, faces] : files) {
        std::sort(faces.begin(), faces.end(),
                  [](const Face& a, const Face& b) { return a.index < b.index; });
    }
    return files;
}

const char* markerOf(const std::string& format) {
    if (format == "TrueType") return " (TrueType)";
    if (format == "CFF") return " (OpenType)";
    return "";
}

}  // namespace

std::vector<InstalledFontEntry> Fonts::installed() {
    std::vector<InstalledFontEntry> out;
    for (const auto& [path, faces] : facesByFile()) {
        InstalledFontEntry entry;
        entry.path = path;
        for (size_t i = 0; i < faces.size(); ++i) {
            if (i > 0) entry.name += " & ";
            entry.name += faces[i].fullName;
        }
        entry.name += markerOf(faces.front().format);
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<std::string> Fonts::families() {
    std::set<std::string> names;
    for (const auto& [path, faces] : facesByFile()) {
        for (const Face& f : faces) {
            // Every name a family goes by: a condensed or light face is asked for by its own
            // family name as well as by the typographic family.
            if (*markerOf(f.format) != '\0') names.insert(f.families.begin(), f.families.end());
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace platform
