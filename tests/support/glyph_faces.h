#pragma once
// Glyph outlines of installed fonts as extruded faces, for the polygon set's tests and benchmark:
// the fonts to read (looked for at test time) and a glyph's closed contours, at 72 units to the
// em and flattened within a chord tolerance, as an oriented PolyShape2.

#include <filesystem>
#include <memory>

#include "geometry/poly_shape2.h"
#include "geometry/shape2d_db.h"
#include "text/font.h"

namespace glyphfaces {

struct FontFile {
    const char* path;
    int kind;
};

// A TrueType, an OpenType (CFF) and a Type 1 font of the usual Debian font packages.
constexpr FontFile kFonts[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", tolbrent::kFontFileTrueType},
    {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
     tolbrent::kFontFileTrueType},
    {"/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf", tolbrent::kFontFileOpenType},
    {"/usr/share/fonts/type1/urw-base35/URWGothic-Book.t1", tolbrent::kFontFileType1},
};

// The finest flattening the profile ports ask for.
constexpr double kFineTolerance = 0.1;

inline PolyShape2 glyphFace(const InputProfile2& glyph, double tolerance = kFineTolerance) {
    InputProfile2 outline = glyph;
    outline.scale(72.0, 72.0);
    Shape2DB flat;
    outline.flattenWithTolerance(false, false, tolerance, 30.0, flat);
    PolyShape2 face;
    for (int i = 0; i < flat.getContourCount(); ++i) {
        int kind = 0, tag = 0;
        IntArray points, normals, thirds;
        flat.getContour(i, kind, tag, points, normals, thirds);
        if (kind != 0 || points.count() < 3) continue;
        Vector2Array loop;
        for (int p : points)
            loop.append(*flat.getPoint(p));
        face.addContour(loop);
    }
    face.orientLoops();
    return face;
}

// The printable ASCII characters, 33 to 126, as a code list for the readers.
inline tolbrent::CharCodeArray printableCodes() {
    tolbrent::CharCodeArray codes;
    for (int code = 33; code < 127; ++code)
        codes.append(uint16_t(code));
    return codes;
}

// The font read for its printable characters (Type 1 fonts take no code list); null when the
// file is not installed. The caller checks parseFailed.
inline std::unique_ptr<tolbrent::Font> printableFont(const FontFile& file, const char* name) {
    if (!std::filesystem::exists(file.path)) return nullptr;
    const tolbrent::CharCodeArray codes = printableCodes();
    return std::make_unique<tolbrent::Font>(
        false, file.kind, name, file.path,
        file.kind == tolbrent::kFontFileType1 ? nullptr : &codes);
}

}  // namespace glyphfaces
