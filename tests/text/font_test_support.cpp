#include "font_test_support.h"

#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fonttest {

namespace {

std::vector<std::string> filesIn(const std::vector<std::string>& folders,
                                 const std::vector<std::string>& extensions) {
    std::vector<std::string> found;
    for (const std::string& folder : folders) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::string extension = entry.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
            if (entry.is_regular_file() &&
                std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
                found.push_back(entry.path().string());
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool hasTable(const std::string& path, const char* tag) {
    std::vector<uint8_t> bytes = testfonts::readFile(path);
    if (bytes.size() < 12) return false;
    int tables = (bytes[4] << 8) | bytes[5];
    for (int i = 0; i < tables && 12 + 16 * size_t(i) + 16 <= bytes.size(); ++i) {
        if (std::equal(tag, tag + 4, bytes.begin() + 12 + 16 * i)) return true;
    }
    return false;
}

void addSegment(CubicContour& contour, int32_t& x, int32_t& y, Segment segment) {
    bool degenerate = segment.c1x == x && segment.c1y == y && segment.c2x == x &&
                      segment.c2y == y && segment.x == x && segment.y == y;
    if (!degenerate) contour.segments.push_back(segment);
    x = segment.x;
    y = segment.y;
}

// Adds a segment from the contour's current point unless it goes nowhere.
void addEmSegment(EmContour& contour, double& x, double& y, const EmSegment& s) {
    const double e = 1e-12;
    auto at = [&](double px, double py) {
        return std::fabs(px - x) <= e && std::fabs(py - y) <= e;
    };
    if (!(at(s.c1x, s.c1y) && at(s.c2x, s.c2y) && at(s.x, s.y))) contour.segments.push_back(s);
    x = s.x;
    y = s.y;
}

void closeEmContour(std::vector<EmContour>& out, EmContour& contour, double x, double y) {
    addEmSegment(contour, x, y,
                 {x, y, contour.startX, contour.startY, contour.startX, contour.startY});
    if (!contour.segments.empty()) out.push_back(contour);
}

// Collects FreeType's decomposition of an outline.
struct EmDecomposer {
    std::vector<EmContour> out;
    EmContour current;
    bool open = false;
    double x = 0, y = 0;
    double scale = 1;
    int shiftX = 0;

    double px(const FT_Vector* v) const { return double(v->x + shiftX) * scale; }
    double py(const FT_Vector* v) const { return double(v->y) * scale; }
    void finish() {
        if (open) closeEmContour(out, current, x, y);
        open = false;
    }

    static int moveTo(const FT_Vector* to, void* user) {
        auto* d = static_cast<EmDecomposer*>(user);
        d->finish();
        d->current = EmContour();
        d->current.startX = d->x = d->px(to);
        d->current.startY = d->y = d->py(to);
        d->open = true;
        return 0;
    }
    static int lineTo(const FT_Vector* to, void* user) {
        auto* d = static_cast<EmDecomposer*>(user);
        const double tx = d->px(to), ty = d->py(to);
        addEmSegment(d->current, d->x, d->y, {d->x, d->y, tx, ty, tx, ty});
        return 0;
    }
    static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        auto* d = static_cast<EmDecomposer*>(user);
        const double qx = d->px(control), qy = d->py(control), tx = d->px(to), ty = d->py(to);
        addEmSegment(d->current, d->x, d->y,
                     {d->x + 2.0 / 3.0 * (qx - d->x), d->y + 2.0 / 3.0 * (qy - d->y),
                      tx + 2.0 / 3.0 * (qx - tx), ty + 2.0 / 3.0 * (qy - ty), tx, ty});
        return 0;
    }
    static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        auto* d = static_cast<EmDecomposer*>(user);
        addEmSegment(d->current, d->x, d->y,
                     {d->px(c1), d->py(c1), d->px(c2), d->py(c2), d->px(to), d->py(to)});
        return 0;
    }
};

void closeContour(std::vector<CubicContour>& out, CubicContour& contour, int32_t x, int32_t y) {
    if (x != contour.startX || y != contour.startY) {
        contour.segments.push_back(
            {x, y, contour.startX, contour.startY, contour.startX, contour.startY});
    }
    if (!contour.segments.empty()) out.push_back(contour);
}

}  // namespace

std::vector<std::string> installedTrueTypeFonts() {
    std::vector<std::string> fonts;
    for (const std::string& path :
         filesIn({"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation2",
                  "/usr/share/fonts/truetype/liberation"},
                 {".ttf"})) {
        if (hasTable(path, "glyf")) fonts.push_back(path);
    }
    return fonts;
}

std::vector<std::string> installedCffFonts() {
    std::vector<std::string> fonts;
    for (const std::string& path : filesIn({"/usr/share/fonts/opentype/urw-base35"}, {".otf"})) {
        if (hasTable(path, "CFF ")) fonts.push_back(path);
    }
    return fonts;
}

std::vector<std::string> installedType1Fonts() {
    return filesIn({"/usr/share/fonts/type1/urw-base35", "/usr/share/fonts/X11/Type1"},
                   {".pfb", ".pfa", ".t1"});
}

bool fullFontSweep() {
    const char* sweep = std::getenv("TOLBRENT_FONT_SWEEP");
    return sweep != nullptr && std::string(sweep) == "1";
}

std::vector<std::string> sampledFonts(const std::vector<std::string>& fonts, size_t most) {
    if (fullFontSweep() || fonts.size() <= most || most < 2) return fonts;
    std::vector<std::string> sample;
    for (size_t i = 0; i < most; ++i)
        sample.push_back(fonts[i * (fonts.size() - 1) / (most - 1)]);
    return sample;
}

tolbrent::CharCodeArray codes(std::initializer_list<int> list) {
    tolbrent::CharCodeArray out;
    for (int c : list)
        out.append(uint16_t(c));
    return out;
}

int trueTypeOriginShift(const std::vector<uint8_t>& sfnt, int glyph) {
    auto u16 = [&](size_t at) { return int((sfnt.at(at) << 8) | sfnt.at(at + 1)); };
    auto s16 = [&](size_t at) { return int(int16_t(u16(at))); };
    auto u32 = [&](size_t at) { return (size_t(u16(at)) << 16) | size_t(u16(at + 2)); };
    auto table = [&](const char* tag) -> size_t {
        for (int i = 0; i < u16(4); ++i) {
            if (std::equal(tag, tag + 4, sfnt.begin() + 12 + 16 * i)) return u32(12 + 16 * i + 8);
        }
        return 0;
    };
    const size_t head = table("head"), loca = table("loca"), glyf = table("glyf");
    const size_t hhea = table("hhea"), hmtx = table("hmtx");
    const bool longLoca = s16(head + 50) != 0;
    size_t offset = longLoca ? u32(loca + 4 * glyph) : size_t(u16(loca + 2 * glyph)) * 2;
    size_t next = longLoca ? u32(loca + 4 * glyph + 4) : size_t(u16(loca + 2 * glyph + 2)) * 2;
    if (next == offset) return 0;
    if (s16(glyf + offset) < 0) return kCompositeShift;
    const int xMin = s16(glyf + offset + 2);
    const int longMetrics = u16(hhea + 34);
    const int lsb = glyph < longMetrics ? s16(hmtx + 4 * glyph + 2)
                                        : s16(hmtx + 4 * longMetrics + 2 * (glyph - longMetrics));
    return xMin - lsb;
}

std::vector<CubicContour> cubicContours(const tolbrent::GlyphRecord& record) {
    std::vector<CubicContour> out;
    for (const tolbrent::GlyphContour& points : record.contours) {
        if (points.count() == 0) continue;
        CubicContour contour;
        contour.startX = points[0].x;
        contour.startY = points[0].y;
        int32_t x = contour.startX, y = contour.startY;
        for (int i = 1; i + 2 < points.count(); i += 3) {
            addSegment(contour, x, y,
                       {points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                        points[i + 2].y});
        }
        closeContour(out, contour, x, y);
    }
    return out;
}

std::vector<RawContour> rawContours(const tolbrent::GlyphRecord& record) {
    std::vector<RawContour> out;
    for (const tolbrent::GlyphContour& points : record.contours) {
        RawContour contour;
        for (int i = 0; i + 1 < points.count(); ++i) {
            contour.push_back({points[i].x, points[i].y, points[i].onCurve != 0});
        }
        out.push_back(contour);
    }
    return out;
}

std::string describe(const std::vector<CubicContour>& contours) {
    std::ostringstream out;
    for (const CubicContour& contour : contours) {
        out << "{(" << contour.startX << "," << contour.startY << ")";
        for (const Segment& s : contour.segments) {
            out << " [" << s.c1x << "," << s.c1y << " " << s.c2x << "," << s.c2y << " " << s.x
                << "," << s.y << "]";
        }
        out << "}\n";
    }
    return out.str();
}

std::vector<EmContour> emContours(const InputProfile2& outline) {
    std::vector<EmContour> out;
    for (const CompositeCurve2& composite : outline.composites()) {
        EmContour contour;
        double x = 0, y = 0;
        bool started = false;
        for (const Curve2& curve : composite.curves()) {
            const int n = curve.getPointCount();
            if (n == 0) continue;
            const Vector2 first = curve.getPoint(0);
            if (!started) {
                contour.startX = x = first[0];
                contour.startY = y = first[1];
                started = true;
            } else if (first[0] != x || first[1] != y) {
                ++contour.gaps;
                x = first[0];
                y = first[1];
            }
            if (curve.isLinear()) {
                for (int i = 1; i < n; ++i) {
                    const Vector2 p = curve.getPoint(i);
                    addEmSegment(contour, x, y, {x, y, p[0], p[1], p[0], p[1]});
                }
            } else {
                // The cubic layout: anchor, handle, handle, anchor, ...
                if ((n - 1) % 3 != 0) ++contour.gaps;
                for (int i = 1; i + 2 < n; i += 3) {
                    const Vector2 a = curve.getPoint(i), b = curve.getPoint(i + 1),
                                  p = curve.getPoint(i + 2);
                    addEmSegment(contour, x, y, {a[0], a[1], b[0], b[1], p[0], p[1]});
                }
            }
        }
        if (started) closeEmContour(out, contour, x, y);
    }
    return out;
}

bool sameEmContours(const std::vector<EmContour>& a, const std::vector<EmContour>& b,
                    double tolerance, std::string* why) {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (a.size() != b.size()) {
        return fail("contour counts " + std::to_string(a.size()) + " and " +
                    std::to_string(b.size()));
    }
    auto near = [&](double p, double q) { return std::fabs(p - q) <= tolerance; };
    auto same = [&](const EmSegment& s, const EmSegment& t) {
        return near(s.c1x, t.c1x) && near(s.c1y, t.c1y) && near(s.c2x, t.c2x) &&
               near(s.c2y, t.c2y) && near(s.x, t.x) && near(s.y, t.y);
    };
    for (size_t c = 0; c < a.size(); ++c) {
        const auto& s = a[c].segments;
        const auto& t = b[c].segments;
        const std::string which = "contour " + std::to_string(c);
        if (a[c].gaps || b[c].gaps) return fail(which + " has gaps");
        if (s.size() != t.size()) {
            return fail(which + ": segment counts " + std::to_string(s.size()) + " and " +
                        std::to_string(t.size()));
        }
        bool matched = false;
        for (size_t r = 0; r < s.size() && !matched; ++r) {
            matched = true;
            for (size_t i = 0; i < s.size() && matched; ++i)
                matched = same(s[(i + r) % s.size()], t[i]);
        }
        if (!matched) return fail(which + ": no rotation of the segments matches");
    }
    return true;
}

std::string describe(const std::vector<EmContour>& contours) {
    std::ostringstream out;
    out.precision(9);
    for (const EmContour& contour : contours) {
        out << "{(" << contour.startX << "," << contour.startY << ")";
        for (const EmSegment& s : contour.segments) {
            out << " [" << s.c1x << "," << s.c1y << " " << s.c2x << "," << s.c2y << " " << s.x
                << "," << s.y << "]";
        }
        out << "}\n";
    }
    return out.str();
}

std::string describe(const std::vector<RawContour>& contours) {
    std::ostringstream out;
    for (const RawContour& contour : contours) {
        out << "{";
        for (const RawPoint& p : contour)
            out << " " << p.x << "," << p.y << (p.on ? "" : "'");
        out << " }\n";
    }
    return out.str();
}

ReferenceFace::ReferenceFace(const std::string& path, int faceIndex) {
    if (FT_Init_FreeType(&library_) != 0) return;
    if (FT_New_Face(library_, path.c_str(), faceIndex, &face_) != 0) face_ = nullptr;
}

ReferenceFace::~ReferenceFace() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

bool ReferenceFace::load(int glyph) {
    return FT_Load_Glyph(face_, FT_UInt(glyph), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0;
}

std::vector<CubicContour> ReferenceFace::cubicContours() const {
    std::vector<CubicContour> out;
    const FT_Outline& outline = face_->glyph->outline;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        int last = outline.contours[c];
        CubicContour contour;
        contour.startX = int32_t(outline.points[first].x);
        contour.startY = int32_t(outline.points[first].y);
        int32_t x = contour.startX, y = contour.startY;
        for (int i = first + 1; i <= last;) {
            const FT_Vector* p = outline.points;
            if (FT_CURVE_TAG(outline.tags[i]) == FT_CURVE_TAG_ON) {
                addSegment(
                    contour, x, y,
                    {x, y, int32_t(p[i].x), int32_t(p[i].y), int32_t(p[i].x), int32_t(p[i].y)});
                i += 1;
            } else {
                int end = i + 2 <= last ? i + 2 : first;
                addSegment(contour, x, y,
                           {int32_t(p[i].x), int32_t(p[i].y), int32_t(p[i + 1].x),
                            int32_t(p[i + 1].y), int32_t(p[end].x), int32_t(p[end].y)});
                i += 3;
            }
        }
        closeContour(out, contour, x, y);
        first = last + 1;
    }
    return out;
}

std::vector<RawContour> ReferenceFace::rawContours() const {
    std::vector<RawContour> out;
    const FT_Outline& outline = face_->glyph->outline;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        RawContour contour;
        for (int i = first; i <= outline.contours[c]; ++i) {
            contour.push_back({int32_t(outline.points[i].x), int32_t(outline.points[i].y),
                               FT_CURVE_TAG(outline.tags[i]) == FT_CURVE_TAG_ON});
        }
        out.push_back(contour);
        first = outline.contours[c] + 1;
    }
    return out;
}

std::vector<EmContour> ReferenceFace::emContours(double scale, int shiftX) const {
    EmDecomposer decomposer;
    decomposer.scale = scale;
    decomposer.shiftX = shiftX;
    const FT_Outline_Funcs funcs = {&EmDecomposer::moveTo,
                                    &EmDecomposer::lineTo,
                                    &EmDecomposer::conicTo,
                                    &EmDecomposer::cubicTo,
                                    0,
                                    0};
    FT_Outline_Decompose(&face_->glyph->outline, &funcs, &decomposer);
    decomposer.finish();
    return decomposer.out;
}

long ReferenceFace::advance(int glyph) const {
    FT_Fixed value = 0;
    FT_Get_Advance(face_, FT_UInt(glyph), FT_LOAD_NO_SCALE, &value);
    return long(value);
}

int ReferenceFace::glyphOfName(const char* name) const {
    return int(FT_Get_Name_Index(face_, name));
}

int ReferenceFace::glyphOfCharacter(uint32_t character) const {
    if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) return 0;
    return int(FT_Get_Char_Index(face_, FT_ULong(character)));
}

std::vector<std::pair<int, uint32_t>> windows1252Characters(int first) {
    std::vector<std::pair<int, uint32_t>> out;
    iconv_t converter = iconv_open("UTF-32LE", "CP1252");
    if (converter == iconv_t(-1)) return out;
    for (int code = first; code <= 255; ++code) {
        char in = char(code);
        unsigned char bytes[4] = {};
        char* from = &in;
        char* to = reinterpret_cast<char*>(bytes);
        size_t fromLeft = 1, toLeft = sizeof bytes;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &from, &fromLeft, &to, &toLeft) == size_t(-1) || toLeft != 0) continue;
        uint32_t character = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
        out.emplace_back(code, character);
    }
    iconv_close(converter);
    return out;
}

}  // namespace fonttest
