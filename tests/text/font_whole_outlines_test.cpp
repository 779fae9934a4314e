// Every glyph of three installed fonts (a TrueType, an OpenType CFF and a Type 1 font), read and
// built into outlines, pinned by a digest of every bit: the glyph records (codes, names, widths,
// each point with its on-curve flag, contour order) and the outlines in ems (composites, each
// curve's type and flags, each point's position, type and attributes) with the advance widths.
// The digests were taken from the readers and outline builder as they stood before their
// speed-ups; a faster reader must give the same bits. Each font file is identified by a digest
// of its bytes: another version of the package skips the font with a message rather than
// failing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../support/bit_digest.h"
#include "tests/support/font_file_bytes.h"
#include "text/font.h"
#include "text/true_type_font_parser.h"

namespace {

struct PinnedFont {
    const char* path;
    int kind;
    uint64_t fileDigest;      // of the bytes the digests below were taken from
    uint64_t recordsDigest;   // glyph records, as read
    uint64_t outlinesDigest;  // outlines and widths, every slot built
};

uint64_t bytesDigest(const std::vector<uint8_t>& bytes) {
    BitDigest digest;
    digest.add(bytes.data(), bytes.size());
    return digest.value();
}

uint64_t recordsDigest(const tolbrent::Font& font) {
    BitDigest digest;
    digest.add(font.glyphs.count());
    digest.add(font.unitsPerEm);
    for (const tolbrent::GlyphRecord& record : font.glyphs) {
        digest.add(record.charCode);
        digest.add(record.glyphName.c_str(), size_t(record.glyphName.length()));
        digest.add(record.advanceWidth);
        digest.add(record.contours.count());
        for (const tolbrent::GlyphContour& contour : record.contours) {
            digest.add(contour.count());
            for (const tolbrent::GlyphPoint& point : contour) {
                digest.add(point.x);
                digest.add(point.y);
                digest.add(int(point.onCurve));
            }
        }
    }
    return digest.value();
}

uint64_t outlinesDigest(const tolbrent::Font& font) {
    BitDigest digest;
    digest.add(font.outlines.count());
    for (const InputProfile2& outline : font.outlines) {
        digest.add(outline.getCompositeCount());
        for (const CompositeCurve2& composite : outline.composites()) {
            digest.add(int(composite.isClosed()));
            digest.add(composite.getCurveCount());
            for (const Curve2& curve : composite.curves()) {
                digest.add(int(curve.getType()));
                digest.add(int(curve.getFlags()));
                digest.add(curve.getPointCount());
                for (const Curve2Point& point : curve.points()) {
                    digest.add(point.x);
                    digest.add(point.y);
                    digest.add(int(point.pType));
                    digest.add(int(point.selected));
                    digest.add(int(point.pCornerType));
                    digest.add(point.pCornerRadius);
                    digest.add(point.pPointTightness);
                }
            }
        }
    }
    for (float width : font.advanceWidths)
        digest.add(width);
    return digest.value();
}

// Reads the font as the font benchmark does: every glyph of an sfnt font by index, one slot
// each; a Type 1 font through its own encoding.
std::unique_ptr<tolbrent::Font> readWholeFont(const std::vector<uint8_t>& bytes, int kind) {
    if (kind == tolbrent::kFontFileType1) {
        return std::make_unique<tolbrent::Font>(true, kind, "", bytes.data(), bytes.size(),
                                                nullptr);
    }
    // The glyph count from "maxp", read by a first pass of the reader itself.
    tolbrent::Font probe;
    tolbrent::TrueTypeFontParser counter(&probe);
    counter.parseData(bytes.data(), bytes.size());
    IntArray glyphs;
    for (int g = 0; g < counter.numGlyphs && g < 65000; ++g)
        glyphs.append(g);
    auto font = std::make_unique<tolbrent::Font>();
    font->fileKind = kind;
    font->hasCharCodes = true;
    for (int i = 0; i < glyphs.count(); ++i)
        font->charCodes.append(uint16_t(256 + i));
    font->outlines.setCount(glyphs.count());
    font->advanceWidths.setCount(glyphs.count());
    tolbrent::TrueTypeFontParser parser(font.get());
    parser.setGlyphOverride(&glyphs);
    parser.parseData(bytes.data(), bytes.size());
    return font;
}

TEST(WholeFontOutlines, EveryGlyphKeepsItsBits) {
    const PinnedFont fonts[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", tolbrent::kFontFileTrueType,
         0xadadfef763426946ull, 0xe7f3fc8450e7516dull, 0xffc543da929ad65full},
        {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", tolbrent::kFontFileOpenType,
         0xd5dc54494d8aea57ull, 0x0a1f2f3faff17f29ull, 0x096ad3c0150fbfb1ull},
        {"/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1", tolbrent::kFontFileType1,
         0x981d818c3487480aull, 0x74e361749e76e0faull, 0x993b218531d22cb6ull},
    };
    int compared = 0;
    for (const PinnedFont& pinned : fonts) {
        SCOPED_TRACE(pinned.path);
        const std::vector<uint8_t> bytes = testfonts::readFile(pinned.path);
        if (bytes.empty()) continue;
        const uint64_t fileDigest = bytesDigest(bytes);
        if (fileDigest != pinned.fileDigest) {
            std::printf("%s: another version of the font (digest %016llx), not compared\n",
                        pinned.path, static_cast<unsigned long long>(fileDigest));
            continue;
        }
        std::unique_ptr<tolbrent::Font> font = readWholeFont(bytes, pinned.kind);
        ASSERT_FALSE(font->parseFailed) << font->getErrorMessage();
        const uint64_t records = recordsDigest(*font);
        EXPECT_EQ(records, pinned.recordsDigest);
        ASSERT_EQ(font->buildOutlines(), 0);
        EXPECT_EQ(outlinesDigest(*font), pinned.outlinesDigest);
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "none of the pinned fonts is installed in the pinned version";
}

}  // namespace
