// Bounded mutation tests: each reader is fed thousands of damaged copies of real and made-up
// font files (truncations, byte flips, corrupted offsets and lengths), with fixed seeds so that
// every run reads the same files. A damaged file must give either a named error and empty
// outlines, or glyph records that build into closed outlines; never a crash, a hang or a read
// outside the buffer (the sanitizer build checks). The slow readers (Type 1's decryption, the
// installed fonts' size) run a third of their rounds unless TOLBRENT_FONT_SWEEP=1 asks for all.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "font_builder.h"
#include "font_test_support.h"
#include "text/font.h"

namespace {

using namespace fonttest;
using tolbrent::CharCodeArray;
using tolbrent::Font;

Bytes mutate(const Bytes& seed, std::mt19937& random) {
    Bytes out = seed;
    std::uniform_int_distribution<size_t> position(0, seed.size() - 1);
    switch (random() % 4) {
        case 0:  // truncation
            out.resize(position(random));
            break;
        case 1:  // a few flipped bytes
            for (int i = 0, n = 1 + int(random() % 8); i < n; ++i)
                out[position(random)] ^= uint8_t(1 + random() % 255);
            break;
        case 2: {  // a corrupted 16- or 32-bit field near the start, where offsets and counts live
            size_t at = std::min(out.size() - 1, size_t(random() % 512));
            uint32_t value = random() % 3 == 0 ? 0xFFFFFFFFu : uint32_t(random());
            for (int i = 0; i < 4 && at + i < out.size(); ++i)
                out[at + i] = uint8_t(value >> (8 * i));
            break;
        }
        default: {  // a run of bytes set to an extreme value
            size_t at = position(random);
            uint8_t value = random() % 2 ? 0xFF : 0x00;
            for (size_t i = at; i < out.size() && i < at + 1 + random() % 16; ++i)
                out[i] = value;
            break;
        }
    }
    return out;
}

void fuzz(const Bytes& seed, int kind, const CharCodeArray* codes, unsigned seedValue, int rounds) {
    ASSERT_FALSE(seed.empty());
    {
        Font clean(false, kind, "Test", seed.data(), seed.size(), codes);
        ASSERT_FALSE(clean.parseFailed) << clean.getErrorMessage();
        int contours = 0;
        for (const InputProfile2& outline : clean.outlines)
            contours += outline.getCompositeCount();
        ASSERT_GT(contours, 0);
    }
    std::mt19937 random(seedValue);
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        Bytes damaged = mutate(seed, random);
        Font font(true, kind, "Test", damaged.data(), damaged.size(), codes);
        for (const tolbrent::GlyphRecord& record : font.glyphs) {
            for (const tolbrent::GlyphContour& contour : record.contours) {
                ASSERT_GT(contour.count(), 0);
            }
        }
        const int built = font.buildOutlines();
        if (font.parseFailed) {
            ++failed;
            ASSERT_EQ(built, -1);
            EXPECT_EQ(font.getAdvanceWidth('A'), 0.0f);
            for (const InputProfile2& outline : font.outlines)
                ASSERT_EQ(outline.getCompositeCount(), 0);
            continue;
        }
        ASSERT_EQ(built, 0);
        ASSERT_EQ(font.glyphs.count(), 0);
        for (const InputProfile2& outline : font.outlines) {
            for (const CompositeCurve2& composite : outline.composites()) {
                ASSERT_TRUE(composite.isClosed());
                ASSERT_GT(composite.getCurveCount(), 0);
                for (const Curve2& curve : composite.curves()) {
                    ASSERT_GT(curve.getPointCount(), 0);
                    for (const Curve2Point& p : curve.points())
                        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                }
            }
        }
    }
    // The mutations must reach the error paths, not only glyph data.
    EXPECT_GT(failed, rounds / 20);
}

// The rounds of a slow reader's fuzzing in this run: all of them in a full sweep.
int slowRounds(int all) { return fullFontSweep() ? all : all / 3; }

CharCodeArray someCodes() {
    CharCodeArray codes;
    for (int c : {int('A'), int('g'), int('Q'), int('e'), 0xE9, 0xC5, int('&'), int('1'), 13, 32,
                  0x2019, 0x20AC})
        codes.append(uint16_t(c));
    return codes;
}

TEST(FontFuzz, TrueTypeMadeUp) {
    Bytes square = simpleGlyph({{{0, 0}, {0, 100}, {100, 100, false}, {100, 0}}});
    Bytes composite =
        compositeGlyph({{1, 0x0002 | 0x0008, 10, 20, {0x2000}}, {1, 0x0002, 5, 5, {}}});
    Bytes file = trueTypeFont({Bytes(), square, composite}, {100, 200, 300},
                              cmapTable({cmapFormat4({{'A', 1}, {'g', 2}}), cmapFormat0({{'Q', 2}}),
                                         cmapFormat6(0x8E, {1, 2})}));
    CharCodeArray codes = someCodes();
    fuzz(file, tolbrent::kFontFileTrueType, &codes, 1, 1500);
    fuzz(file, tolbrent::kFontFileTrueType, nullptr, 2, 500);
}

TEST(FontFuzz, CffMadeUp) {
    CffSpec spec;
    spec.cid = true;
    spec.subrs = {Bytes{139 + 10, 139 + 10, 21, 11}};
    spec.subrs2 = {Bytes{139 + 20, 139 + 20, 21, 11}};
    spec.globalSubrs = {Bytes{139 + 5, 139, 5, 11}};
    Bytes body = {139 - 107, 10,      139 - 107, 29,      139 + 5, 139 + 5,
                  139 + 5,   139 + 5, 139 + 5,   139 + 5, 8,       14};
    spec.charStrings = {Bytes{14}, body, body};
    Bytes file = cffFont(spec, {100, 100, 100}, cmapTable({cmapFormat4({{'A', 1}, {'g', 2}})}));
    CharCodeArray codes = someCodes();
    fuzz(file, tolbrent::kFontFileOpenType, &codes, 3, 1500);
}

TEST(FontFuzz, Type1MadeUp) {
    Type1Spec spec;
    spec.subrs = {"3 0 callothersubr pop pop setcurrentpoint return", "0 1 callothersubr return",
                  "0 2 callothersubr return", "return", "3 callsubr return"};
    spec.charStrings = {
        {"A", "10 600 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto closepath endchar"},
        {"acute", "50 300 hsbw 0 500 rmoveto 20 0 rlineto 4 callsubr closepath endchar"},
        {"Aacute", "10 600 hsbw 50 30 40 65 194 seac"}};
    fuzz(type1Font(spec, false), tolbrent::kFontFileType1, nullptr, 4, slowRounds(800));
    fuzz(type1Font(spec, true), tolbrent::kFontFileType1, nullptr, 5, slowRounds(800));
}

TEST(FontFuzz, InstalledFonts) {
    struct Seed {
        std::vector<std::string> fonts;
        int kind;
        unsigned seed;
    } seeds[] = {{installedTrueTypeFonts(), tolbrent::kFontFileTrueType, 6},
                 {installedCffFonts(), tolbrent::kFontFileOpenType, 7},
                 {installedType1Fonts(), tolbrent::kFontFileType1, 8}};
    CharCodeArray codes = someCodes();
    int used = 0;
    for (const Seed& seed : seeds) {
        if (seed.fonts.empty()) continue;
        // The smallest font of the kind keeps the rounds quick.
        std::string smallest;
        size_t size = SIZE_MAX;
        for (const std::string& path : seed.fonts) {
            size_t n = testfonts::readFile(path).size();
            if (n < size) size = n, smallest = path;
        }
        SCOPED_TRACE(smallest);
        Bytes file = testfonts::readFile(smallest);
        fuzz(file, seed.kind, seed.kind == tolbrent::kFontFileType1 ? nullptr : &codes, seed.seed,
             slowRounds(300));
        ++used;
    }
    if (used == 0) GTEST_SKIP() << "no installed fonts to start from";
}

}  // namespace
