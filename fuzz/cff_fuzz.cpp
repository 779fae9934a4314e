// libFuzzer target for the CFF reader on its own: the input is a "CFF " table, which the target
// places in an OpenType font of fixed tables (units per em, metrics, a character map) and reads
// glyph by glyph, every glyph the table might hold, then builds the outlines. See
// font_fuzz_checks.h for what must hold; fuzz/font_seeds.py makes seeds from installed fonts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "font_fuzz_checks.h"
#include "text/true_type_font_parser.h"

namespace {

constexpr int kGlyphs = 300;

using Bytes = std::vector<uint8_t>;

void put16(Bytes& out, uint32_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void put32(Bytes& out, uint32_t value) {
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

// The sfnt tables around the CFF table, in tag order.
std::vector<std::pair<std::string, Bytes>> fixedTables() {
    Bytes cmap, head(54, 0), hhea(36, 0), hmtx, maxp;
    // A format 0 map giving code c glyph c.
    put16(cmap, 0);
    put16(cmap, 1);
    put16(cmap, 3);
    put16(cmap, 1);
    put32(cmap, 12);
    put16(cmap, 0);
    put16(cmap, 262);
    put16(cmap, 0);
    for (int code = 0; code < 256; ++code)
        cmap.push_back(uint8_t(code));
    head[18] = 1000 >> 8;  // units per em
    head[19] = 1000 & 0xFF;
    hhea[35] = 1;  // one long metric
    put16(hmtx, 500);
    put16(hmtx, 0);
    put32(maxp, 0x00005000);
    put16(maxp, kGlyphs);
    return {{"cmap", cmap}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"maxp", maxp}};
}

Bytes openTypeFont(const uint8_t* cff, size_t size) {
    static const auto tables = fixedTables();
    std::vector<std::pair<std::string, const Bytes*>> all;
    const Bytes table(cff, cff + size);
    all.push_back({"CFF ", &table});
    for (const auto& [tag, data] : tables)
        all.push_back({tag, &data});
    Bytes out;
    put32(out, 0x4F54544F);  // "OTTO"
    put16(out, uint32_t(all.size()));
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    uint32_t offset = uint32_t(12 + 16 * all.size());
    for (const auto& [tag, data] : all) {
        out.insert(out.end(), tag.begin(), tag.end());
        put32(out, 0);
        put32(out, offset);
        put32(out, uint32_t(data->size()));
        offset += uint32_t((data->size() + 3) & ~size_t(3));
    }
    for (const auto& [tag, data] : all) {
        out.insert(out.end(), data->begin(), data->end());
        while (out.size() % 4)
            out.push_back(0);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes file = openTypeFont(data, size);
    // One slot per glyph, read by glyph index as the font benchmark does.
    tolbrent::Font font;
    font.fileKind = tolbrent::kFontFileOpenType;
    font.hasCharCodes = true;
    font.charCodes.removeAll();
    IntArray glyphs;
    for (int g = 0; g < kGlyphs; ++g) {
        font.charCodes.append(uint16_t(256 + g));
        glyphs.append(g);
    }
    font.outlines.setCount(kGlyphs);
    font.advanceWidths.setCount(kGlyphs);
    for (int g = 0; g < kGlyphs; ++g) {
        font.outlines[g].clear();
        font.advanceWidths[g] = 0;
    }
    tolbrent::TrueTypeFontParser parser(&font);
    parser.setGlyphOverride(&glyphs);
    parser.parseData(file.data(), file.size());
    checkFontRead(font);
    return 0;
}
