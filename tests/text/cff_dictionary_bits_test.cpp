// The CFF reader's dictionaries over a seeded sweep of fonts whose top and private DICTs carry
// extra entries before and after their own: operands in every encoding (real numbers among them,
// some without their end), font matrices of fewer, six and more operands, the charstring type,
// the underline and width entries, overriding offsets, unknown and escaped operators, more
// operands than a DICT keeps, bytes that are no entry, and entries cut off by the DICT's end. The
// outcome (the error or every glyph's points) is digested bit for bit: a rewrite of the
// dictionary reading must read every font the same.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "font_builder.h"
#include "tests/support/bit_digest.h"
#include "text/font.h"

namespace {

constexpr int kDictionaryFonts = 400;
constexpr int kDictCharOp = 1 << 20;

using DictBytes = fonttest::Bytes;

// A real operand: the number's text in nibbles, with or without its end nibble.
void putDictReal(DictBytes& out, const std::string& text, bool ended) {
    std::vector<int> nibbles;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            nibbles.push_back(c - '0');
        } else if (c == '.') {
            nibbles.push_back(0xA);
        } else if (c == 'e' || c == 'E') {
            const bool negative = i + 1 < text.size() && text[i + 1] == '-';
            nibbles.push_back(negative ? 0xC : 0xB);
            if (i + 1 < text.size() && (text[i + 1] == '-' || text[i + 1] == '+')) ++i;
        } else if (c == '-') {
            nibbles.push_back(0xE);
        } else {
            nibbles.push_back(0xD);  // the reserved nibble
        }
    }
    if (ended) nibbles.push_back(0xF);
    if (nibbles.size() % 2) nibbles.push_back(ended ? 0xF : 0x1);
    out.push_back(30);
    for (size_t i = 0; i < nibbles.size(); i += 2)
        out.push_back(uint8_t(nibbles[i] << 4 | nibbles[i + 1]));
}

std::string dictNumberText(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// One operand in a random encoding.
void putRandomDictOperand(DictBytes& out, BitSweepRandom& rnd) {
    switch (rnd.below(6)) {
        case 0:
            out.push_back(uint8_t(32 + rnd.below(215)));
            break;
        case 1:
            out.push_back(uint8_t(247 + rnd.below(8)));
            out.push_back(uint8_t(rnd.below(256)));
            break;
        case 2:
            out.push_back(28);
            out.push_back(uint8_t(rnd.below(256)));
            out.push_back(uint8_t(rnd.below(256)));
            break;
        case 3:
            out.push_back(29);
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(rnd.below(256)));
            break;
        case 4: {
            // The digits before the value, as the recorded digest drew them (a call's arguments
            // may be evaluated in any order).
            const int digits = 1 + rnd.below(12);
            putDictReal(out, dictNumberText(rnd.range(-3000, 3000), digits), true);
            break;
        }
        default: {
            // Digits past what a number can hold, an exponent, a reserved nibble.
            std::string text = rnd.chance(0.5) ? "-" : "";
            const int length = rnd.below(70);
            for (int i = 0; i < length; ++i)
                text += "0123456789.eE-?"[rnd.below(rnd.chance(0.8) ? 10 : 15)];
            putDictReal(out, text, true);
            break;
        }
    }
}

void putDictOperator(DictBytes& out, int op) {
    if (op >= 1200) out.push_back(12);
    out.push_back(uint8_t(op >= 1200 ? op - 1200 : op));
}

// A font matrix near the usual one em per 1000 units, sometimes exactly it, with fewer or more
// operands than six now and then.
void putDictFontMatrix(DictBytes& out, BitSweepRandom& rnd) {
    const int count = rnd.chance(0.8) ? 6 : 4 + rnd.below(6);
    const bool usual = rnd.chance(0.2);
    for (int i = 0; i < count; ++i) {
        double value = (i == 0 || i == 3) ? 0.001 : 0.0;
        if (!usual) value += rnd.range(-0.0008, 0.0008);
        putDictReal(out, dictNumberText(value, 2 + rnd.below(8)), true);
    }
    putDictOperator(out, 1207);
}

// Entries of a DICT: each an operator with operands, or a stray piece.
DictBytes randomDictEntries(BitSweepRandom& rnd, bool top, bool after) {
    static const int kTopOperators[] = {17, 18, 1203, 1204, 1206, 1230, 1236, 1237, 0, 1, 2, 15};
    static const int kPrivateOperators[] = {19, 20, 21, 6, 7, 10, 11, 1209, 1210, 1217, 1218};
    DictBytes out;
    const int entries = rnd.below(5);
    for (int k = 0; k < entries; ++k) {
        switch (rnd.below(top ? 10 : 8)) {
            case 0: {
                // More operands than a DICT keeps.
                const int count = 40 + rnd.below(20);
                for (int i = 0; i < count; ++i)
                    putRandomDictOperand(out, rnd);
                putDictOperator(out, top ? 1207 : 20);
                break;
            }
            case 1:
                out.push_back(12);
                out.push_back(uint8_t(rnd.below(256)));
                break;
            case 2:
                if (rnd.chance(0.3))
                    out.push_back(uint8_t("\x16\x17\x18\x19\x1a\x1b\x1f\xff"[rnd.below(8)]));
                break;
            case 8:
                putDictFontMatrix(out, rnd);
                break;
            case 9:
                out.push_back(uint8_t(139 + (rnd.chance(0.9) ? 2 : rnd.below(5))));
                putDictOperator(out, 1206);
                break;
            default: {
                const int count = rnd.below(4);
                for (int i = 0; i < count; ++i)
                    putRandomDictOperand(out, rnd);
                // Offsets that override the font's own come only now and then.
                int op = top ? kTopOperators[rnd.below(int(std::size(kTopOperators)))]
                             : kPrivateOperators[rnd.below(int(std::size(kPrivateOperators)))];
                if ((op == 17 || op == 18 || op == 19) && rnd.chance(0.7)) op = top ? 1203 : 21;
                putDictOperator(out, op);
                break;
            }
        }
    }
    if (after && rnd.chance(0.3)) {
        // An entry the DICT's end cuts off.
        static const DictBytes kCutOff[] = {{12}, {247}, {28, 1}, {29, 1, 2, 3}, {30, 0x12}, {139}};
        const DictBytes& cut = kCutOff[rnd.below(int(std::size(kCutOff)))];
        out.insert(out.end(), cut.begin(), cut.end());
    }
    return out;
}

DictBytes dictCharString(std::initializer_list<int> numbersThenOps) {
    // Values from kDictCharOp on stand for operators (kDictCharOp + op).
    DictBytes out;
    for (int v : numbersThenOps) {
        if (v >= kDictCharOp) {
            out.push_back(uint8_t(v - kDictCharOp));
        } else {
            fonttest::t2Number(out, v);
        }
    }
    return out;
}

fonttest::CffSpec randomDictionaryFont(BitSweepRandom& rnd) {
    constexpr int kMove = kDictCharOp + 21, kLine = kDictCharOp + 5, kEnd = kDictCharOp + 14,
                  kCallLocal = kDictCharOp + 10, kReturn = kDictCharOp + 11;
    fonttest::CffSpec spec;
    spec.charStrings = {
        dictCharString({kEnd}),
        // Long lines, so that a font matrix shows in every point.
        dictCharString(
            {0, 0, kMove, 30000, 0, kLine, -1234, 20000, kLine, -12345, 777, kLine, kEnd}),
        // Through the local subroutines.
        dictCharString({-107, kCallLocal, kEnd}),
    };
    spec.subrs = {dictCharString({100, 200, kMove, 3000, -50, kLine, -30, 900, kLine, kReturn})};
    spec.cid = rnd.chance(0.25);
    spec.subrs2 = {dictCharString({-500, 20, kMove, 700, 7000, kLine, kReturn})};
    spec.secondFdFrom = 2;
    spec.topDictBefore = randomDictEntries(rnd, true, false);
    spec.topDictAfter = randomDictEntries(rnd, true, true);
    spec.privateDictBefore = randomDictEntries(rnd, false, false);
    spec.privateDictAfter = randomDictEntries(rnd, false, true);
    return spec;
}

}  // namespace

// The digest was taken of the fonts as they were read before the dictionary reading was split
// into its steps.
TEST(CffDictionaryBitsTest, SweepReadsTheRecordedFonts) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digest was recorded on x86-64 (SSE, no fused multiply-add)";
#endif
    BitSweepRandom rnd(0xCFFD1C7u);
    BitDigest all;
    const fonttest::Bytes cmap = fonttest::cmapTable({fonttest::cmapFormat4({{'A', 1}, {'B', 2}})});
    tolbrent::CharCodeArray list;
    for (int code : {'A', 'B'})
        list.append(uint16_t(code));
    int read = 0, scaled = 0;
    for (int i = 0; i < kDictionaryFonts; ++i) {
        const fonttest::Bytes file =
            fonttest::cffFont(randomDictionaryFont(rnd), {100, 200, 300}, cmap);
        tolbrent::Font font(true, tolbrent::kFontFileOpenType, "Test", file.data(), file.size(),
                            &list);
        all.add(int(font.parseFailed));
        if (font.parseFailed) {
            const std::string error = font.getErrorMessage();
            all.add(error.data(), error.size());
            continue;
        }
        ++read;
        all.add(font.glyphs.count());
        for (const tolbrent::GlyphRecord& glyph : font.glyphs) {
            all.add(glyph.contours.count());
            for (const tolbrent::GlyphContour& contour : glyph.contours) {
                for (const tolbrent::GlyphPoint& p : contour) {
                    all.add(int(p.x));
                    all.add(int(p.y));
                    all.add(int(p.onCurve));
                }
            }
        }
        // The long line of 'A' ends at x 30000 unless a font matrix scales it.
        const tolbrent::GlyphRecord& a = font.glyphs[0];
        scaled +=
            a.contours.count() > 0 && a.contours[0].count() > 3 && a.contours[0][3].x != 30000;
    }
    // The sweep reaches both outcomes, and matrices that change the points.
    EXPECT_GT(read, kDictionaryFonts / 3);
    EXPECT_LT(read, kDictionaryFonts);
    EXPECT_GT(scaled, kDictionaryFonts / 20);
    EXPECT_EQ(all.value(), 0x27bf484eb520880dull)
        << "0x" << std::hex << all.value() << std::dec << " read " << read << " scaled " << scaled;
}
