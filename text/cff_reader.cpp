#include "text/cff_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/busy_cursor.h"
#include "text/font_data.h"
#include "text/font_trace.h"
#include "text/true_type_font_parser.h"

namespace tolbrent {

namespace {

// Type 2 limits: argument stack depth and subroutine nesting. The work budget bounds the bytes
// one glyph may interpret, subroutine calls included, so that a charstring whose subroutines
// call each other many times over cannot keep the reader busy for long.
constexpr int kMaxStack = 48;
constexpr int kMaxSubrDepth = 10;
constexpr long kMaxGlyphWork = 1 << 20;
constexpr int kMaxGlyphPoints = 1 << 20;
constexpr int kMaxDictOperands = 48;

}  // namespace

struct CffReader::PathState {
    GlyphRecord* record = nullptr;
    int32_t x = 0, y = 0;
    int32_t startX = 0, startY = 0;
    bool open = false;
    int32_t stack[kMaxStack];
    int count = 0;
    long work = 0;
    int points = 0;
};

CffReader::CffReader(TrueTypeFontParser& parser, const uint8_t* table, size_t length)
    : parser_(parser), font_(parser.getFont()), table_(table), tableLength_(length) {}

CffReader::~CffReader() = default;

bool CffReader::fail(const char* message) {
    font_->setError(message);
    return false;
}

int CffReader::biasFor(int count) {
    return count < 1240 ? 107 : (count < 33900 ? 1131 : 32768);
}

bool CffReader::Index::item(int i, size_t& start, size_t& length) const {
    if (i < 0 || i >= count) return false;
    start = dataStart + offsets[i] - 1;
    length = offsets[i + 1] - offsets[i];
    return true;
}

bool CffReader::readIndex(size_t at, Index& out, size_t* end) {
    out = Index();
    ByteCursor in(table_, tableLength_);
    if (!in.seek(at)) return fail("Invalid CFF font (INDEX outside the table).");
    out.count = in.u16();
    if (in.failed()) return fail("Invalid CFF font (truncated INDEX).");
    if (out.count == 0) {
        if (end) *end = in.tell();
        return true;
    }
    int offSize = in.u8();
    if (offSize < 1 || offSize > 4) return fail("Invalid CFF font (bad INDEX offset size).");
    if (!in.has(size_t(out.count + 1) * size_t(offSize))) {
        return fail("Invalid CFF font (truncated INDEX).");
    }
    out.offsets.setCapacity(out.count + 1);
    uint32_t previous = 1;
    for (int i = 0; i <= out.count; ++i) {
        uint32_t offset = in.uN(offSize);
        if (offset < previous || (i == 0 && offset != 1)) {
            return fail("Invalid CFF font (bad INDEX offsets).");
        }
        out.offsets.append(offset);
        previous = offset;
    }
    out.dataStart = in.tell();
    if (size_t(previous - 1) > tableLength_ - out.dataStart) {
        return fail("Invalid CFF font (INDEX data outside the table).");
    }
    if (end) *end = out.dataStart + previous - 1;
    return true;
}

// ---- Dictionaries ----

bool CffReader::readDict(size_t start, size_t length, bool isTop, TopDict* top, PrivateDict* priv) {
    if (start > tableLength_ || length > tableLength_ - start) {
        return fail("Invalid CFF font (dictionary outside the table).");
    }
    const uint8_t* p = table_ + start;
    const uint8_t* end = p + length;
    Operand operands[kMaxDictOperands];
    int count = 0;
    bool firstOperator = true;
    auto integer = [&](int i) -> long {
        double v = operands[i].value;
        if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
        return long(v);  // truncated
    };
    while (p < end) {
        int b0 = *p++;
        if (b0 <= 21) {
            int op = b0;
            if (b0 == 12) {
                if (p >= end) break;
                op = 1200 + *p++;
            }
            if (isTop) {
                switch (op) {
                    case 17:
                        if (count >= 1) top->charStrings = uint32_t(integer(count - 1));
                        break;
                    case 18:
                        if (count >= 2) {
                            top->privateSize = uint32_t(integer(count - 2));
                            top->privateOffset = uint32_t(integer(count - 1));
                        }
                        break;
                    case 1203:
                        if (count >= 1) top->underlinePosition = operands[count - 1].value;
                        break;
                    case 1204:
                        if (count >= 1) top->underlineThickness = operands[count - 1].value;
                        break;
                    case 1206:
                        if (count >= 1) top->charstringType = int(integer(count - 1));
                        break;
                    case 1207:
                        if (count >= 6) {
                            for (int i = 0; i < 6; ++i)
                                top->fontMatrix[i] = operands[i].value;
                            top->hasFontMatrix = true;
                        }
                        break;
                    case 1230:
                        if (firstOperator) top->isCid = true;
                        break;
                    case 1236:
                        if (count >= 1) top->fdArray = uint32_t(integer(count - 1));
                        break;
                    case 1237:
                        if (count >= 1) top->fdSelect = uint32_t(integer(count - 1));
                        break;
                    default:
                        break;
                }
            } else if (priv) {
                switch (op) {
                    case 19:
                        if (count >= 1) priv->subrs = uint32_t(integer(count - 1));
                        break;
                    case 20:
                        if (count >= 1) priv->defaultWidthX = operands[count - 1].value;
                        break;
                    case 21:
                        if (count >= 1) priv->nominalWidthX = operands[count - 1].value;
                        break;
                    default:
                        break;
                }
            }
            firstOperator = false;
            count = 0;
            continue;
        }
        // An operand; the invalid bytes end the dictionary.
        Operand operand;
        if (b0 >= 32 && b0 <= 246) {
            operand.value = b0 - 139;
        } else if (b0 >= 247 && b0 <= 254) {
            if (p >= end) break;
            int b1 = *p++;
            operand.value = b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108;
        } else if (b0 == 28) {
            if (end - p < 2) break;
            operand.value = peekS16(p);
            p += 2;
        } else if (b0 == 29) {
            if (end - p < 4) break;
            operand.value = int32_t(peekU32(p));
            p += 4;
        } else if (b0 == 30) {
            char text[64];
            int n = 0;
            bool done = false;
            while (!done && p < end) {
                int byte = *p++;
                for (int nibble : {byte >> 4, byte & 15}) {
                    if (done) break;
                    const char* piece = nullptr;
                    if (nibble <= 9) {
                        if (n < 60) text[n++] = char('0' + nibble);
                        continue;
                    }
                    switch (nibble) {
                        case 0xA:
                            piece = ".";
                            break;
                        case 0xB:
                            piece = "E";
                            break;
                        case 0xC:
                            piece = "E-";
                            break;
                        case 0xE:
                            piece = "-";
                            break;
                        case 0xF:
                            done = true;
                            break;
                        default:
                            piece = "";
                            break;
                    }
                    for (; piece && *piece; ++piece) {
                        if (n < 60) text[n++] = *piece;
                    }
                }
            }
            text[n] = 0;
            double value = 0;
            std::from_chars(text, text + n, value);
            operand.isReal = true;
            operand.value = value;
        } else {
            break;
        }
        if (count < kMaxDictOperands) operands[count++] = operand;
    }
    return true;
}

bool CffReader::readPrivate(uint32_t size, uint32_t offset, Index& subrs, int& bias,
                            bool& present) {
    PrivateDict dict;
    if (!readDict(offset, size, false, nullptr, &dict)) return false;
    present = false;
    bias = 0;
    if (dict.subrs != 0) {
        if (dict.subrs > tableLength_ - offset) {
            return fail("Invalid CFF font (local subroutines outside the table).");
        }
        if (!readIndex(size_t(offset) + dict.subrs, subrs)) return false;
        bias = biasFor(subrs.count);
        present = true;
    }
    if (&subrs == &localSubrs) privateDict = dict;
    return true;
}

// ---- The table ----

bool CffReader::readCffTable() {
    ByteCursor in(table_, tableLength_);
    int major = in.u8(), minor = in.u8(), headerSize = in.u8();
    (void)minor;
    if (in.failed() || major != 1 || headerSize < 4) {
        return fail("Invalid CFF font (bad header).");
    }
    size_t next = headerSize;

    // Name INDEX: the font of that name, or the only one.
    Index names;
    if (!readIndex(next, names, &next)) return false;
    if (names.count < 1) return fail("Invalid CFF font (no font in the table).");
    int selected = 0;
    if (names.count > 1) {
        selected = -1;
        for (int i = 0; i < names.count && selected < 0; ++i) {
            size_t start, length;
            names.item(i, start, length);
            if (length == size_t(font_->fontName.length()) &&
                std::memcmp(table_ + start, font_->fontName.c_str(), length) == 0) {
                selected = i;
            }
        }
        if (selected < 0) return fail("Invalid CFF font (no font of that name).");
    }

    Index topDicts;
    if (!readIndex(next, topDicts, &next)) return false;
    size_t start, length;
    if (!topDicts.item(selected, start, length)) return fail("Invalid CFF font (no top DICT).");
    if (!readDict(start, length, true, &topDict, nullptr)) return false;

    if (!readIndex(next, stringIndex, &next)) return false;
    if (!readIndex(next, globalSubrs, &next)) return false;
    globalSubrBias = biasFor(globalSubrs.count);

    if (topDict.charstringType != 2) return fail("Invalid CFF font (charstring type not 2).");
    if (topDict.charStrings == 0) return fail("Invalid CFF font (no CharStrings).");
    if (!readIndex(topDict.charStrings, charStrings)) return false;
    if (charStrings.count < 1) return fail("Invalid CFF font (no CharStrings).");

    hasFontMatrix = topDict.hasFontMatrix;
    for (int i = 0; i < 4; ++i)
        glyphMatrix[i] = topDict.fontMatrix[i] * 1000.0;
    // A matrix that scales by exactly one em per 1000 units changes nothing; truncating its
    // products could only lose a unit to rounding.
    if (hasFontMatrix && std::fabs(glyphMatrix[0] - 1) < 1e-9 && std::fabs(glyphMatrix[1]) < 1e-9 &&
        std::fabs(glyphMatrix[2]) < 1e-9 && std::fabs(glyphMatrix[3] - 1) < 1e-9) {
        hasFontMatrix = false;
    }

    if (topDict.privateSize != 0 && topDict.privateOffset != 0) {
        if (!readPrivate(topDict.privateSize, topDict.privateOffset, localSubrs, localSubrBias,
                         hasLocalSubrs)) {
            return false;
        }
    }

    if (topDict.isCid && topDict.fdArray != 0 && topDict.fdSelect != 0) {
        Index fdArray;
        if (!readIndex(topDict.fdArray, fdArray)) return false;
        fdSubrs.setCapacity(fdArray.count);
        for (int i = 0; i < fdArray.count; ++i) {
            TopDict fd;
            fdArray.item(i, start, length);
            if (!readDict(start, length, true, &fd, nullptr)) return false;
            if (fd.privateSize == 0 || fd.privateOffset == 0) {
                return fail("Invalid CFF font (font dictionary without private dictionary).");
            }
            FdSubrs entry;
            if (!readPrivate(fd.privateSize, fd.privateOffset, entry.subrs, entry.bias,
                             entry.present)) {
                return false;
            }
            fdSubrs.append(std::move(entry));
        }
        if (!readFdSelect()) return false;
    }
    return true;
}

bool CffReader::readFdSelect() {
    ByteCursor in(table_, tableLength_);
    in.seek(topDict.fdSelect);
    int format = in.u8();
    const int glyphs = charStrings.count;
    fdRanges.removeAll();
    if (format == 0) {
        if (!in.has(size_t(glyphs))) return fail("Invalid CFF font (truncated FDSelect).");
        fdRanges.setCapacity(glyphs + 1);
        for (int g = 0; g < glyphs; ++g)
            fdRanges.append({g, in.u8()});
        fdRanges.append({glyphs, -1});
    } else if (format == 3) {
        int ranges = in.u16();
        if (in.failed() || !in.has(size_t(ranges) * 3 + 2)) {
            return fail("Invalid CFF font (truncated FDSelect).");
        }
        fdRanges.setCapacity(ranges + 1);
        int previous = -1;
        for (int r = 0; r < ranges; ++r) {
            int first = in.u16();
            int fd = in.u8();
            if (first <= previous) return fail("Invalid CFF font (bad FDSelect ranges).");
            previous = first;
            fdRanges.append({first, fd});
        }
        fdRanges.append({int(in.u16()), -1});
    } else if (in.failed()) {
        return fail("Invalid CFF font (truncated FDSelect).");
    } else {
        return fail("Invalid CFF font (unknown FDSelect format).");
    }
    for (const auto& range : fdRanges) {
        if (range.second >= fdSubrs.count()) {
            return fail("Invalid CFF font (FDSelect names a missing font dictionary).");
        }
    }
    return true;
}

int CffReader::fdForGlyph(int glyph) const {
    for (int i = 0; i + 1 < fdRanges.count(); ++i) {
        if (fdRanges[i].first <= glyph && fdRanges[i + 1].first > glyph) return fdRanges[i].second;
    }
    return -1;
}

// ---- Glyphs ----

bool CffReader::readCffGlyphs() {
    BusyCursor cursor(true, true);
    const int slots = parser_.slotCount();
    font_->glyphs.setCapacity(font_->glyphs.count() + slots);
    for (int slot = 0; slot < slots; ++slot) {
        if (slot % TrueTypeFontParser::kGlyphsPerCursorStep ==
            TrueTypeFontParser::kGlyphsPerCursorStep - 1) {
            cursor.advance();
        }
        int glyph = parser_.slotGlyph(slot);
        if (glyph < 0 || glyph >= charStrings.count) glyph = 0;
        parser_.setSlotGlyph(slot, glyph);
        GlyphRecord& record = font_->glyphs[font_->glyphs.append(GlyphRecord())];
        record.charCode = parser_.slotCode(slot);
        if (!interpretGlyph(glyph, record)) return false;
    }
    return true;
}

namespace {

void addPoint(GlyphRecord& record, int32_t x, int32_t y, bool onCurve) {
    record.contours.fromEnd(0)->append(GlyphPoint{x, y, uint8_t(onCurve)});
}

// Closes the open contour with a straight segment back to its start. A contour that holds only
// its first point (a move that drew nothing) is no contour and is removed.
void closeOpenContour(GlyphRecord& record, bool& open, int32_t x, int32_t y, int32_t startX,
                      int32_t startY) {
    if (!open) return;
    open = false;
    GlyphContour& contour = *record.contours.fromEnd(0);
    if (contour.count() < 2) {
        record.contours.remove(record.contours.count() - 1);
    } else if (x != startX || y != startY) {
        contour.append(GlyphPoint{x, y, 0});
        contour.append(GlyphPoint{startX, startY, 0});
        contour.append(GlyphPoint{startX, startY, 1});
    }
}

}  // namespace

bool CffReader::interpretGlyph(int glyph, GlyphRecord& record) {
    size_t start = 0, length = 0;
    if (!charStrings.item(glyph, start, length)) return fail("Invalid CFF font (no such glyph).");
    currentGlyph = glyph;
    randomState_ = 1;  // "random" repeats from glyph to glyph and from run to run
    PathState state;
    state.record = &record;
    widthPending = true;
    firstHintMask = true;
    hintCount = 0;
    if (!run(state, table_ + start, length, 0)) return false;

    closeOpenContour(record, state.open, state.x, state.y, state.startX, state.startY);
    return true;
}

bool CffReader::run(PathState& s, const uint8_t* code, size_t length, int depth) {
    const uint8_t* p = code;
    const uint8_t* end = code + length;
    GlyphRecord& record = *s.record;

    auto mapDelta = [&](int32_t& dx, int32_t& dy) {
        if (!hasFontMatrix) return;
        double x = dx, y = dy;
        dx = truncToInt32(glyphMatrix[0] * x + glyphMatrix[2] * y);
        dy = truncToInt32(glyphMatrix[1] * x + glyphMatrix[3] * y);
    };
    auto closeContour = [&]() { closeOpenContour(record, s.open, s.x, s.y, s.startX, s.startY); };
    auto beginContour = [&]() {
        record.contours.append(GlyphContour());
        addPoint(record, s.x, s.y, true);
        s.startX = s.x;
        s.startY = s.y;
        s.open = true;
    };
    auto moveBy = [&](int32_t dx, int32_t dy) {
        closeContour();
        mapDelta(dx, dy);
        s.x = addClamped(s.x, dx);
        s.y = addClamped(s.y, dy);
        beginContour();
    };
    auto lineBy = [&](int32_t dx, int32_t dy) {
        if (!s.open) beginContour();
        mapDelta(dx, dy);
        addPoint(record, s.x, s.y, false);
        s.x = addClamped(s.x, dx);
        s.y = addClamped(s.y, dy);
        addPoint(record, s.x, s.y, false);
        addPoint(record, s.x, s.y, true);
        s.points += 3;
    };
    auto curveBy = [&](int32_t dxa, int32_t dya, int32_t dxb, int32_t dyb, int32_t dxc,
                       int32_t dyc) {
        if (!s.open) beginContour();
        mapDelta(dxa, dya);
        mapDelta(dxb, dyb);
        mapDelta(dxc, dyc);
        s.x = addClamped(s.x, dxa);
        s.y = addClamped(s.y, dya);
        addPoint(record, s.x, s.y, false);
        s.x = addClamped(s.x, dxb);
        s.y = addClamped(s.y, dyb);
        addPoint(record, s.x, s.y, false);
        s.x = addClamped(s.x, dxc);
        s.y = addClamped(s.y, dyc);
        addPoint(record, s.x, s.y, true);
        s.points += 3;
    };
    // Removes the first n operands (those an operator took from the bottom).
    auto dropBottom = [&](int n) {
        if (n <= 0) return;
        if (n > s.count) n = s.count;
        std::memmove(s.stack, s.stack + n, sizeof(int32_t) * size_t(s.count - n));
        s.count -= n;
    };
    auto takeWidth = [&](bool present) {
        if (!widthPending) return;
        widthPending = false;
        if (present) dropBottom(1);
    };
    auto push = [&](int32_t value) -> bool {
        if (s.count >= kMaxStack) return fail("Invalid CFF font (charstring stack overflow).");
        s.stack[s.count++] = value;
        return true;
    };
    auto underflow = [&]() { return fail("Invalid CFF font (charstring stack underflow)."); };
    auto skipMask = [&]() -> bool {
        size_t bytes = size_t(hintCount + 7) / 8;
        if (size_t(end - p) < bytes) return fail("Invalid CFF font (truncated charstring).");
        p += bytes;
        return true;
    };

    while (p < end) {
        if (++s.work > kMaxGlyphWork) return fail("Invalid CFF font (charstring runs too long).");
        if (s.points > kMaxGlyphPoints) return fail("Invalid CFF font (too many points).");
        const int b0 = *p++;

        // Operands.
        if (b0 >= 32 || b0 == 28) {
            int32_t value;
            if (b0 == 28) {
                if (end - p < 2) return fail("Invalid CFF font (truncated charstring).");
                value = peekS16(p);
                p += 2;
            } else if (b0 <= 246) {
                value = b0 - 139;
            } else if (b0 <= 254) {
                if (p >= end) return fail("Invalid CFF font (truncated charstring).");
                int b1 = *p++;
                value = b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108;
            } else {
                if (end - p < 4) return fail("Invalid CFF font (truncated charstring).");
                value = int32_t(peekU32(p)) / 65536;  // 16.16, integer part toward zero
                p += 4;
            }
            if (!push(value)) return false;
            continue;
        }

        const int32_t* a = s.stack;
        const int n = s.count;
        switch (b0) {
            case 1:   // hstem
            case 3:   // vstem
            case 18:  // hstemhm
            case 23:  // vstemhm
                takeWidth(n % 2 == 1);
                hintCount += s.count / 2;
                s.count = 0;
                break;
            case 4:  // vmoveto
                takeWidth(n == 2);
                if (s.count < 1) return underflow();
                moveBy(0, s.stack[s.count - 1]);
                s.count -= 1;
                break;
            case 21:  // rmoveto
                takeWidth(n == 3);
                if (s.count < 2) return underflow();
                moveBy(s.stack[s.count - 2], s.stack[s.count - 1]);
                s.count -= 2;
                break;
            case 22:  // hmoveto
                takeWidth(n == 2);
                if (s.count < 1) return underflow();
                moveBy(s.stack[s.count - 1], 0);
                s.count -= 1;
                break;
            case 5: {  // rlineto
                int i = 0;
                for (; n - i >= 2; i += 2)
                    lineBy(a[i], a[i + 1]);
                dropBottom(i);
                break;
            }
            case 6:    // hlineto
            case 7: {  // vlineto
                bool horizontal = b0 == 6;
                for (int i = 0; i < n; ++i, horizontal = !horizontal) {
                    if (horizontal) {
                        lineBy(a[i], 0);
                    } else {
                        lineBy(0, a[i]);
                    }
                }
                s.count = 0;
                break;
            }
            case 8: {  // rrcurveto
                int i = 0;
                for (; n - i >= 6; i += 6)
                    curveBy(a[i], a[i + 1], a[i + 2], a[i + 3], a[i + 4], a[i + 5]);
                dropBottom(i);
                break;
            }
            case 24: {  // rcurveline
                int i = 0;
                for (; n - i >= 8; i += 6)
                    curveBy(a[i], a[i + 1], a[i + 2], a[i + 3], a[i + 4], a[i + 5]);
                if (n - i >= 2) {
                    lineBy(a[i], a[i + 1]);
                    i += 2;
                }
                dropBottom(i);
                break;
            }
            case 25: {  // rlinecurve
                int i = 0;
                for (; n - i >= 8; i += 2)
                    lineBy(a[i], a[i + 1]);
                if (n - i >= 6) {
                    curveBy(a[i], a[i + 1], a[i + 2], a[i + 3], a[i + 4], a[i + 5]);
                    i += 6;
                }
                dropBottom(i);
                break;
            }
            case 26: {  // vvcurveto
                int i = 0;
                int32_t dx1 = 0;
                if (n % 2 == 1) dx1 = a[i++];
                for (; n - i >= 4; i += 4) {
                    curveBy(dx1, a[i], a[i + 1], a[i + 2], 0, a[i + 3]);
                    dx1 = 0;
                }
                dropBottom(i);
                break;
            }
            case 27: {  // hhcurveto
                int i = 0;
                int32_t dy1 = 0;
                if (n % 2 == 1) dy1 = a[i++];
                for (; n - i >= 4; i += 4) {
                    curveBy(a[i], dy1, a[i + 1], a[i + 2], a[i + 3], 0);
                    dy1 = 0;
                }
                dropBottom(i);
                break;
            }
            case 30:    // vhcurveto
            case 31: {  // hvcurveto
                bool horizontal = b0 == 31;
                int i = 0;
                while (n - i >= 4) {
                    const bool last = n - i == 5;
                    const int32_t extra = last ? a[i + 4] : 0;
                    if (horizontal) {
                        curveBy(a[i], 0, a[i + 1], a[i + 2], extra, a[i + 3]);
                    } else {
                        curveBy(0, a[i], a[i + 1], a[i + 2], a[i + 3], extra);
                    }
                    i += last ? 5 : 4;
                    horizontal = !horizontal;
                }
                dropBottom(i);
                break;
            }
            case 10:    // callsubr
            case 29: {  // callgsubr
                if (s.count < 1) return underflow();
                int32_t number = s.stack[--s.count];
                const Index* subrs = nullptr;
                int bias = 0;
                if (b0 == 29) {
                    subrs = &globalSubrs;
                    bias = globalSubrBias;
                } else if (hasLocalSubrs) {
                    subrs = &localSubrs;
                    bias = localSubrBias;
                } else {
                    int fd = fdForGlyph(currentGlyph);
                    if (fd >= 0 && fdSubrs[fd].present) {
                        subrs = &fdSubrs[fd].subrs;
                        bias = fdSubrs[fd].bias;
                    }
                }
                size_t start, size;
                if (!subrs || !subrs->item(int(int64_t(number) + bias), start, size)) {
                    return fail("Invalid CFF font (call of a missing subroutine).");
                }
                if (depth >= kMaxSubrDepth) {
                    return fail("Invalid CFF font (subroutines nested too deeply).");
                }
                if (!run(s, table_ + start, size, depth + 1)) return false;
                break;
            }
            case 14:  // endchar
                if (widthPending) {
                    widthPending = false;
                    if (s.count > 0) --s.count;
                }
                break;
            case 19:  // hintmask
            case 20:  // cntrmask
                // Operands before a mask are vertical stems whose vstemhm was left out; the
                // format allows that before either mask operator.
                if (firstHintMask || n > 0) {
                    firstHintMask = false;
                    takeWidth(n % 2 == 1);
                    hintCount += s.count / 2;
                    s.count = 0;
                }
                if (!skipMask()) return false;
                break;
            case 12: {
                if (p >= end) return fail("Invalid CFF font (truncated charstring).");
                const int op = *p++;
                auto need = [&](int k) { return s.count >= k; };
                // The top of the stack; with the stack empty, its bottom (need() fails first).
                int32_t* top = s.stack + std::max(s.count - 1, 0);
                switch (op) {
                    case 3:     // and
                    case 4:     // or
                    case 15: {  // eq
                        if (!need(2)) return underflow();
                        int32_t x = top[-1], y = top[0];
                        int32_t r = op == 3 ? (x && y) : op == 4 ? (x || y) : (x == y);
                        --s.count;
                        s.stack[s.count - 1] = r;
                        break;
                    }
                    case 5:  // not
                        if (!need(1)) return underflow();
                        top[0] = top[0] == 0;
                        break;
                    case 9:  // abs
                        if (!need(1)) return underflow();
                        if (top[0] < 0 && top[0] != INT32_MIN) top[0] = -top[0];
                        break;
                    case 14:  // neg
                        if (!need(1)) return underflow();
                        if (top[0] != INT32_MIN) top[0] = -top[0];
                        break;
                    case 10:    // add
                    case 11:    // sub
                    case 24:    // mul
                    case 12: {  // div
                        if (!need(2)) return underflow();
                        int64_t x = top[-1], y = top[0], r;
                        if (op == 10) {
                            r = x + y;
                        } else if (op == 11) {
                            r = x - y;
                        } else if (op == 24) {
                            r = x * y;
                        } else {
                            r = y == 0 ? 0 : x / y;
                        }
                        --s.count;
                        s.stack[s.count - 1] = clampToInt32(r);
                        break;
                    }
                    case 18:  // drop
                        if (!need(1)) return underflow();
                        --s.count;
                        break;
                    case 20: {  // put
                        if (!need(2)) return underflow();
                        int32_t i = top[0], value = top[-1];
                        s.count -= 2;
                        if (i >= 0 && i < 32) transientArray[i] = value;
                        break;
                    }
                    case 21: {  // get
                        if (!need(1)) return underflow();
                        int32_t i = top[0];
                        top[0] = i >= 0 && i < 32 ? transientArray[i] : 0;
                        break;
                    }
                    case 22: {  // ifelse
                        if (!need(4)) return underflow();
                        int32_t b = top[0], av = top[-1], s2 = top[-2], s1 = top[-3];
                        s.count -= 3;
                        s.stack[s.count - 1] = av <= b ? s1 : s2;
                        break;
                    }
                    case 23: {  // random: a draw of our own generator, 0 to 32767
                        randomState_ = randomState_ * 1103515245u + 12345u;
                        int32_t r = int32_t((randomState_ >> 16) & 0x7FFF);
                        if (!push((r % 32767 + 1) / 32767)) return false;
                        break;
                    }
                    case 26:  // sqrt
                        if (!need(1)) return underflow();
                        top[0] = top[0] > 0 ? int32_t(std::sqrt(double(top[0]))) : 0;
                        break;
                    case 27:  // dup
                        if (!need(1)) return underflow();
                        if (!push(top[0])) return false;
                        break;
                    case 28:  // exch
                        if (!need(2)) return underflow();
                        std::swap(top[0], top[-1]);
                        break;
                    case 29: {  // index
                        if (!need(1)) return underflow();
                        int32_t i = top[0];
                        if (i < 0) i = 0;
                        if (i > s.count - 2) return underflow();
                        top[0] = top[-1 - i];
                        break;
                    }
                    case 30: {  // roll
                        if (!need(2)) return underflow();
                        int32_t count = top[-1], shift = top[0];
                        s.count -= 2;
                        if (count < 0 || count > s.count) return underflow();
                        if (count > 0) {
                            int32_t* base = s.stack + s.count - count;
                            int k = int(((int64_t(shift) % count) + count) % count);
                            std::rotate(base, base + (count - k) % count, base + count);
                        }
                        break;
                    }
                    case 34: {  // hflex
                        if (!need(7)) return underflow();
                        curveBy(a[0], 0, a[1], a[2], a[3], 0);
                        curveBy(a[4], 0, a[5], clampToInt32(-int64_t(a[2])), a[6], 0);
                        dropBottom(7);
                        break;
                    }
                    case 35: {  // flex (depth operand ignored)
                        if (!need(13)) return underflow();
                        curveBy(a[0], a[1], a[2], a[3], a[4], a[5]);
                        curveBy(a[6], a[7], a[8], a[9], a[10], a[11]);
                        dropBottom(13);
                        break;
                    }
                    case 36: {  // hflex1
                        if (!need(9)) return underflow();
                        curveBy(a[0], a[1], a[2], a[3], a[4], 0);
                        curveBy(a[5], 0, a[6], a[7], a[8],
                                clampToInt32(-(int64_t(a[1]) + a[3] + a[7])));
                        dropBottom(9);
                        break;
                    }
                    case 37: {  // flex1
                        if (!need(11)) return underflow();
                        int64_t dx = 0, dy = 0;
                        for (int i = 0; i < 10; i += 2) {
                            dx += a[i];
                            dy += a[i + 1];
                        }
                        int32_t lastX, lastY;
                        if ((dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy)) {
                            lastX = a[10];
                            lastY = clampToInt32(-dy);
                        } else {
                            lastX = clampToInt32(-dx);
                            lastY = a[10];
                        }
                        curveBy(a[0], a[1], a[2], a[3], a[4], a[5]);
                        curveBy(a[6], a[7], a[8], a[9], lastX, lastY);
                        dropBottom(11);
                        break;
                    }
                    default:
                        break;
                }
                break;
            }
            default:  // return, the reserved operators
                break;
        }
    }
    return true;
}

}  // namespace tolbrent
