#include "platform/draw/font.h"

#include <hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <tuple>

#include "platform/draw/font_detail.h"
#include "platform/draw/text_layout.h"
#include "platform/utf8.h"

namespace platform {

namespace detail {

namespace {

// Numbers from a font file's tables, in font units.
struct FaceNumbers {
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;
    int hheaAscent = 0;
    int hheaDescent = 0;  // negative below the baseline
    int hheaLineGap = 0;
    int xMin = 0;
    int xMax = 0;
    int averageWidth = 0;
};

int16_t readBE16(const char* p) {
    return static_cast<int16_t>((static_cast<uint8_t>(p[0]) << 8) | static_cast<uint8_t>(p[1]));
}

uint16_t readBEU16(const char* p) {
    return static_cast<uint16_t>(readBE16(p));
}

// Calls read(data, length) with the bytes of one table of the face when it has one.
template <class Read>
void withTable(hb_face_t* face, const char (&tag)[5], Read&& read) {
    hb_blob_t* blob = hb_face_reference_table(face, HB_TAG(tag[0], tag[1], tag[2], tag[3]));
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    if (data && length > 0) read(data, length);
    hb_blob_destroy(blob);
}

FaceNumbers readFaceNumbers(PangoFont* font) {
    FaceNumbers n;
    hb_font_t* hbFont = pango_font_get_hb_font(font);
    if (!hbFont) return n;
    hb_face_t* face = hb_font_get_face(hbFont);
    n.unitsPerEm = static_cast<int>(hb_face_get_upem(face));
    withTable(face, "OS/2", [&](const char* d, unsigned int length) {
        if (length >= 4) n.averageWidth = readBE16(d + 2);
        if (length >= 78) {
            n.winAscent = readBEU16(d + 74);
            n.winDescent = readBEU16(d + 76);
        }
    });
    withTable(face, "hhea", [&](const char* d, unsigned int length) {
        if (length >= 10) {
            n.hheaAscent = readBE16(d + 4);
            n.hheaDescent = readBE16(d + 6);
            n.hheaLineGap = readBE16(d + 8);
        }
    });
    withTable(face, "head", [&](const char* d, unsigned int length) {
        if (length >= 44) {
            n.xMin = readBE16(d + 36);
            n.xMax = readBE16(d + 40);
        }
    });
    return n;
}

PangoFontMap* fontMap() {
    static PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    return map;
}

PangoContext* makeContext(bool smooth) {
    PangoContext* context = pango_font_map_create_context(fontMap());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    // Whole-pixel text keeps hinted, whole-pixel advances; smooth text keeps the outlines'
    // own fractional advances.
    cairo_font_options_set_hint_style(options,
                                      smooth ? CAIRO_HINT_STYLE_NONE : CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options,
                                        smooth ? CAIRO_HINT_METRICS_OFF : CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, smooth ? FALSE : TRUE);
    pango_context_set_language(context, pango_language_from_string("en"));
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
    return context;
}

using FontKey = std::tuple<std::string, int, bool, int, bool, bool>;

FontKey keyOf(const Font& f) {
    return {f.face, f.px, f.heightIsCell, f.weight, f.italic, f.smooth};
}

std::shared_ptr<ResolvedFont> makeResolved(const Font& font) {
    auto r = std::make_shared<ResolvedFont>();
    PangoFontDescription* d = pango_font_description_new();
    r->description = d;
    pango_font_description_set_family(d, font.face.empty() ? "Sans" : font.face.c_str());
    pango_font_description_set_weight(d,
                                      static_cast<PangoWeight>(std::clamp(font.weight, 100, 1000)));
    pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    const int px = std::max(font.px, 1);
    pango_font_description_set_absolute_size(d, static_cast<double>(px) * PANGO_SCALE);

    PangoContext* context = pangoContext(font.smooth);
    PangoFont* loaded = pango_context_load_font(context, d);
    FaceNumbers n;
    if (loaded) n = readFaceNumbers(loaded);
    int cellAscent = n.winAscent;
    int cellDescent = n.winDescent;
    if (cellAscent + cellDescent <= 0) {
        cellAscent = n.hheaAscent;
        cellDescent = -n.hheaDescent;
    }
    TextMetrics& m = r->metrics;
    if (n.unitsPerEm <= 0 || cellAscent + cellDescent <= 0) {
        // A font without the usual tables: Pango's own measures at the requested size.
        double ascent = px * 0.8;
        double descent = px * 0.2;
        if (loaded) {
            PangoFontMetrics* pm = pango_font_get_metrics(loaded, nullptr);
            ascent = static_cast<double>(pango_font_metrics_get_ascent(pm)) / PANGO_SCALE;
            descent = static_cast<double>(pango_font_metrics_get_descent(pm)) / PANGO_SCALE;
            m.averageWidth = static_cast<int>(
                std::lround(static_cast<double>(pango_font_metrics_get_approximate_char_width(pm)) /
                            PANGO_SCALE));
            pango_font_metrics_unref(pm);
        }
        m.em = px;
        m.ascent = static_cast<int>(std::lround(ascent));
        m.descent = static_cast<int>(std::lround(descent));
        m.height = m.ascent + m.descent;
        m.maxWidth = std::max(m.averageWidth * 2, px);
        r->ascent = font.smooth ? ascent : m.ascent;
        r->lineHeight = font.smooth ? ascent + descent : m.height;
    } else {
        // A cell height asks for the em that makes the font's cell (the OS/2 table's win ascent
        // plus descent) that tall; a character height is the em itself.
        const double cell = cellAscent + cellDescent;
        double em = font.heightIsCell ? px * n.unitsPerEm / cell : px;
        if (!font.smooth) em = std::max(1.0, std::round(em));
        const double scale = em / n.unitsPerEm;
        auto scaled = [&](double units) { return static_cast<int>(std::lround(units * scale)); };
        m.em = em;
        m.ascent = scaled(cellAscent);
        m.descent = scaled(cellDescent);
        m.height = m.ascent + m.descent;
        m.internalLeading = std::max(0, scaled(cell - n.unitsPerEm));
        const int hheaHeight = n.hheaAscent - n.hheaDescent;
        m.externalLeading = std::max(0, scaled(n.hheaLineGap - (cell - hheaHeight)));
        m.averageWidth = scaled(n.averageWidth);
        m.maxWidth = scaled(n.xMax - n.xMin);
        pango_font_description_set_absolute_size(d, em * PANGO_SCALE);
        if (font.smooth) {
            r->ascent = cellAscent * scale;
            r->lineHeight = (hheaHeight > 0 ? hheaHeight + n.hheaLineGap : cell) * scale;
        } else {
            r->ascent = m.ascent;
            r->lineHeight = m.height;
        }
    }
    if (loaded) g_object_unref(loaded);
    r->padding = font.smooth ? m.em / 6.0 : 0.0;
    return r;
}

}  // namespace

ResolvedFont::~ResolvedFont() {
    if (description) pango_font_description_free(description);
}

PangoContext* pangoContext(bool smooth) {
    static PangoContext* pixelContext = makeContext(false);
    static PangoContext* smoothContext = makeContext(true);
    return smooth ? smoothContext : pixelContext;
}

std::string layoutText(std::string_view text) {
    return toValidUtf8(text.substr(0, text.find('\0')));
}

PangoLayout* makeLayout(const ResolvedFont& font, bool smooth, const std::string& text) {
    PangoLayout* layout = pango_layout_new(pangoContext(smooth));
    pango_layout_set_font_description(layout, font.description);
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return layout;
}

std::shared_ptr<const ResolvedFont> resolveFont(const Font& font) {
    // Interface text uses a handful of fonts; sizes chosen by the user (text layout in
    // arbitrary sizes) could grow the cache without end, so it starts over when large.
    constexpr size_t kCacheLimit = 256;
    static std::map<FontKey, std::shared_ptr<ResolvedFont>> cache;
    FontKey key = keyOf(font);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() >= kCacheLimit) cache.clear();
    auto resolved = makeResolved(font);
    cache.emplace(std::move(key), resolved);
    return resolved;
}

}  // namespace detail

TextMetrics fontMetrics(const Font& font) {
    return detail::resolveFont(font)->metrics;
}

Size textExtent(const Font& font, std::string_view text) {
    auto resolved = detail::resolveFont(font);
    const int height = resolved->metrics.height;
    const std::string valid = detail::layoutText(text);
    if (valid.empty()) return {0, height};
    PangoLayout* layout = detail::makeLayout(*resolved, font.smooth, valid);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    return {static_cast<int>(std::lround(width)), height};
}

int charAdvance(const Font& font, char32_t character) {
    std::string text;
    utf8Append(text, character);
    return textExtent(font, text).width;
}

Size measureText(const Font& font, std::string_view text, int maxWidth, unsigned format) {
    const int wide = maxWidth > 0 ? maxWidth : 0;
    if (maxWidth <= 0) format &= ~static_cast<unsigned>(TextFormat::WordBreak);
    // Measuring places the lines from the top: vertical placement has no box to work in.
    format &= ~static_cast<unsigned>(TextFormat::VCenter | TextFormat::Bottom);
    detail::TextLayout layout(font, text, Rect{0, 0, wide, 0}, format);
    return layout.measuredSize();
}

}  // namespace platform
