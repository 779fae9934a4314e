#include "platform/fonts/screen_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/fonts/installed_fonts.h"
#include "platform/utf8.h"

namespace platform::fonts {

struct ScreenFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool symbolMap = false;  // the font maps its characters at U+F020..U+F0FF

    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

constexpr int kDefaultCellHeight = 16;
constexpr int kMaxPixelsPerEm = 16000;  // FreeType's limit lies a little above

bool sameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// How far a face is from the weight and slant asked for: a slant mismatch outweighs any weight.
int distance(const InstalledFace& face, int weight, bool italic) {
    return (face.italic != italic ? 10000 : 0) + std::abs(face.weight - weight) * 2 +
           // of two faces equally far, the heavier one for bold requests, else the lighter
           ((face.weight > weight) == (weight <= 500) ? 1 : 0);
}

const InstalledFace* closest(const std::vector<const InstalledFace*>& candidates, int weight,
                             bool italic) {
    const InstalledFace* best = nullptr;
    for (const InstalledFace* face : candidates) {
        if (!best || distance(*face, weight, italic) < distance(*best, weight, italic)) best = face;
    }
    return best;
}

// The face fontconfig substitutes for a name that no installed face carries.
const InstalledFace* substitute(const std::vector<InstalledFace>& all, const std::string& name,
                                int weight, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    const InstalledFace* found = nullptr;
    for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
        for (const InstalledFace& face : all) {
            if (face.isSfnt() && face.faceIndex == index &&
                face.file == reinterpret_cast<const char*>(file)) {
                found = &face;
                break;
            }
        }
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return found;
}

// The face a screen font of that name uses: the face of that family nearest the weight and slant
// (the style-linked family first); else the face of that full name; else fontconfig's substitute;
// else the most regular installed face. Families come first because a family's regular face
// usually has the family's name as its full name.
const InstalledFace* chooseFace(const std::vector<InstalledFace>& all, const std::string& name,
                                int weight, bool italic) {
    std::vector<const InstalledFace*> linked, typographic, sfnt;
    const InstalledFace* named = nullptr;
    for (const InstalledFace& face : all) {
        if (!face.isSfnt()) continue;
        if (!named && sameName(face.fullName, name)) named = &face;
        sfnt.push_back(&face);
        if (sameName(face.family, name)) {
            linked.push_back(&face);
        } else if (std::any_of(face.families.begin(), face.families.end(),
                               [&](const std::string& f) { return sameName(f, name); })) {
            typographic.push_back(&face);
        }
    }
    if (!linked.empty()) return closest(linked, weight, italic);
    if (!typographic.empty()) return closest(typographic, weight, italic);
    if (named) {
        // A full name stands for its face as the regular style of a family of its own: italic
        // and bold asked of it pick the family's italic or bolder face when there is one.
        const int wanted = (weight >= 600 && named->weight < 600) ? weight : named->weight;
        const bool slanted = italic || named->italic;
        std::vector<const InstalledFace*> relatives;
        for (const InstalledFace* face : sfnt) {
            if (face->family == named->family && face->italic == slanted &&
                face->weight == wanted) {
                relatives.push_back(face);
            }
        }
        return relatives.empty() ? named : relatives.front();
    }
    if (const InstalledFace* face = substitute(all, name, weight, italic)) return face;
    return closest(sfnt, 400, false);
}

int scaled(double units, double scale) {
    return int(std::lround(units * scale));
}

}  // namespace

int unicodeOfWindows1252(int code) {
    if (code >= 128 && code < 160) return int(fromWindows1252(static_cast<unsigned char>(code)));
    return code;
}

std::unique_ptr<ScreenFont> ScreenFont::create(const std::string& faceName, int height, int weight,
                                               bool italic) {
    if (weight <= 0) weight = 400;
    weight = std::min(weight, 1000);
    const std::vector<InstalledFace> all = faces();
    const InstalledFace* chosen = chooseFace(all, faceName, weight, italic);
    if (!chosen) return nullptr;

    std::unique_ptr<ScreenFont> font(new ScreenFont());
    font->face_ = std::make_unique<Face>();
    Face& f = *font->face_;
    if (FT_Init_FreeType(&f.library) != 0) return nullptr;
    if (FT_New_Face(f.library, chosen->file.c_str(), chosen->faceIndex, &f.face) != 0) {
        return nullptr;
    }
    if (!f.face->charmap || f.face->charmap->encoding != FT_ENCODING_UNICODE) {
        f.symbolMap = FT_Select_Charmap(f.face, FT_ENCODING_MS_SYMBOL) == 0;
    }
    font->file_ = chosen->file;
    font->faceIndex_ = chosen->faceIndex;
    font->fullName_ = chosen->fullName;
    font->emboldened_ = weight >= 600 && chosen->weight < 600;

    // The font's vertical numbers in font units.
    const FT_Face face = f.face;
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    double hheaAscent = hhea ? hhea->Ascender : face->ascender;
    double hheaDescent = hhea ? -hhea->Descender : -face->descender;
    const double lineGap = hhea ? hhea->Line_Gap : 0;
    double cellAscent = 0, cellDescent = 0;
    if (os2 && os2->version != 0xFFFF) {
        cellAscent = os2->usWinAscent;
        cellDescent = os2->usWinDescent;
    }
    if (cellAscent + cellDescent <= 0) {
        cellAscent = hheaAscent;
        cellDescent = hheaDescent;
    }
    if (cellAscent + cellDescent <= 0) {
        cellAscent = 0.8 * unitsPerEm;
        cellDescent = 0.2 * unitsPerEm;
        hheaAscent = cellAscent;
        hheaDescent = cellDescent;
    }
    const double cell = cellAscent + cellDescent;

    // Pixel size: a negative height is the em itself, a positive one the whole cell.
    if (height == 0) height = kDefaultCellHeight;
    height = std::clamp(height, -kMaxPixelsPerEm, kMaxPixelsPerEm);
    ScreenFontMetrics& m = font->metrics_;
    double scale = 0;
    if (height < 0) {
        font->pixelsPerEm_ = -height;
        scale = font->pixelsPerEm_ / unitsPerEm;
        m.ascent = scaled(cellAscent, scale);
        m.descent = scaled(cellDescent, scale);
    } else {
        scale = height / cell;
        font->pixelsPerEm_ = std::clamp(scaled(unitsPerEm, scale), 1, kMaxPixelsPerEm);
        m.ascent = scaled(cellAscent, scale);
        m.descent = height - m.ascent;
    }
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - font->pixelsPerEm_);
    m.externalLeading = std::max(0, scaled(lineGap - (cell - (hheaAscent + hheaDescent)), scale));
    m.maxCharWidth = scaled(double(face->bbox.xMax) - face->bbox.xMin, scale);
    m.weight = font->emboldened_ ? std::max(weight, 700) : chosen->weight;
    m.italic = italic || chosen->italic;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(font->pixelsPerEm_)) != 0) return nullptr;
    m.averageCharWidth = (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0)
                             ? scaled(os2->xAvgCharWidth, scale) + (font->emboldened_ ? 1 : 0)
                             : font->charWidth('x');
    if (font->emboldened_) {
        m.overhang = 1;
        m.maxCharWidth += 1;
    }
    return font;
}

ScreenFont::~ScreenFont() = default;

int ScreenFont::charWidth(int code) const {
    if (code < 0 || !face_ || !face_->face) return 0;
    const FT_Face face = face_->face;
    FT_UInt glyph = 0;
    if (face_->symbolMap && code <= 0xFF) {
        // Symbol fonts keep their characters in the private area; single-byte codes reach them
        // there.
        glyph = FT_Get_Char_Index(face, FT_ULong(0xF000 + code));
    }
    if (glyph == 0) glyph = FT_Get_Char_Index(face, FT_ULong(unicodeOfWindows1252(code)));
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return 0;
    const int width = int((face->glyph->advance.x + 32) >> 6);
    return width + (emboldened_ ? 1 : 0);
}

void ScreenFont::charWidths(int first, int last, int* out) const {
    for (int code = first; code <= last; ++code)
        out[code - first] = charWidth(code);
}

}  // namespace platform::fonts
