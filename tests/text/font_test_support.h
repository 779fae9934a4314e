#pragma once
// Shared by the font reader tests: the installed fonts to read, the file bytes, outlines in a
// form that FreeType's can be compared with, and a FreeType face used as the reference reader.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "profiles/input_profile2.h"
#include "tests/support/font_file_bytes.h"
#include "text/font.h"

namespace fonttest {

// Installed fonts of one kind, found in the usual folders (sorted; empty when none).
std::vector<std::string> installedTrueTypeFonts();  // ".ttf" with "glyf" outlines
std::vector<std::string> installedCffFonts();       // ".otf" with "CFF " outlines
std::vector<std::string> installedType1Fonts();     // ".pfb", ".pfa" and ".t1"

// The tests that read installed fonts read a sample of them, and of their glyphs, that still
// reaches every family and kind of glyph and keeps the sanitizer run to seconds; with the
// environment variable TOLBRENT_FONT_SWEEP=1 they read every font and every glyph (minutes).
bool fullFontSweep();
// All the fonts in a full sweep, else at most `most` of them spread over the sorted list, the
// first and the last included.
std::vector<std::string> sampledFonts(const std::vector<std::string>& fonts, size_t most);

// The codes of Windows-1252 from `first` to 255 that stand for a character, with its Unicode
// value, as the C library's converter gives them.
std::vector<std::pair<int, uint32_t>> windows1252Characters(int first);

// A code list for the readers, written as a list of numbers.
tolbrent::CharCodeArray codes(std::initializer_list<int> list);

// A TrueType glyph's box minimum x less its "hmtx" left side bearing: FreeType moves the glyph
// by this much so that the two agree; the readers keep the points as stored.
// For a composite glyph FreeType takes the shift from the component whose metrics the glyph uses;
// kCompositeShift stands for that.
constexpr int kCompositeShift = -1000000;
int trueTypeOriginShift(const std::vector<uint8_t>& sfnt, int glyph);

// One segment of a cubic outline: a straight line is the cubic whose controls lie on its ends.
struct Segment {
    int32_t c1x, c1y, c2x, c2y, x, y;
    bool operator==(const Segment&) const = default;
};
struct CubicContour {
    int32_t startX = 0, startY = 0;
    std::vector<Segment> segments;
    bool operator==(const CubicContour&) const = default;
};
// A contour of on- and off-curve points as stored (TrueType).
struct RawPoint {
    int32_t x, y;
    bool on;
    bool operator==(const RawPoint&) const = default;
};
using RawContour = std::vector<RawPoint>;

// A record's contours: cubic ones closed back to the start, zero-length segments and contours
// without segments left out; quadratic ones without the repeated closing point.
std::vector<CubicContour> cubicContours(const tolbrent::GlyphRecord& record);
std::vector<RawContour> rawContours(const tolbrent::GlyphRecord& record);

std::string describe(const std::vector<CubicContour>& contours);
std::string describe(const std::vector<RawContour>& contours);

// An outline in ems as closed contours of cubic segments (a straight line is the cubic whose
// controls lie on its ends, a quadratic is raised to the cubic), zero-length segments and
// contours without segments left out. `gaps` counts pieces that do not start where the previous
// one ended.
struct EmSegment {
    double c1x, c1y, c2x, c2y, x, y;
};
struct EmContour {
    double startX = 0, startY = 0;
    std::vector<EmSegment> segments;
    int gaps = 0;
};
std::vector<EmContour> emContours(const InputProfile2& outline);
// Whether the two outlines have the same contours in the same order, each the same closed
// sequence of segments (from any starting segment) with every coordinate within the tolerance;
// when not, why.
bool sameEmContours(const std::vector<EmContour>& a, const std::vector<EmContour>& b,
                    double tolerance, std::string* why);
std::string describe(const std::vector<EmContour>& contours);

// A FreeType face loading unscaled, unhinted outlines.
class ReferenceFace {
  public:
    explicit ReferenceFace(const std::string& path, int faceIndex = 0);
    ~ReferenceFace();
    bool ok() const { return face_ != nullptr; }
    FT_Face face() const { return face_; }
    int glyphCount() const { return face_ ? int(face_->num_glyphs) : 0; }
    bool load(int glyph);
    std::vector<CubicContour> cubicContours() const;
    std::vector<RawContour> rawContours() const;
    // The loaded glyph as FreeType's outline decomposition gives it, moved by shiftX font units
    // and then scaled.
    std::vector<EmContour> emContours(double scale, int shiftX = 0) const;
    long advance(int glyph) const;
    int glyphOfName(const char* name) const;
    // The glyph of a Unicode character through the face's Unicode character map; 0 for none.
    int glyphOfCharacter(uint32_t character) const;

  private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace fonttest
