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

constexpr int kMaxDictOperands = 48;

}  // namespace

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

namespace {

// An integer operand: truncated, and 0 when it is beyond the 32-bit range.
long dictInteger(double v) {
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return long(v);
}

// A real operand's nibbles after its first byte, up to its end nibble or the DICT's end, as the
// number's text: digits, ".", "E", "E-" and "-"; the reserved nibble adds nothing, and text past
// what a number can hold is dropped.
double readDictReal(const uint8_t*& p, const uint8_t* end) {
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
    return value;
}

}  // namespace

bool CffReader::readDictOperand(int b0, const uint8_t*& p, const uint8_t* end, Operand& out) {
    if (b0 >= 32 && b0 <= 246) {
        out.value = b0 - 139;
    } else if (b0 >= 247 && b0 <= 254) {
        if (p >= end) return false;
        int b1 = *p++;
        out.value = b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108;
    } else if (b0 == 28) {
        if (end - p < 2) return false;
        out.value = peekS16(p);
        p += 2;
    } else if (b0 == 29) {
        if (end - p < 4) return false;
        out.value = int32_t(peekU32(p));
        p += 4;
    } else if (b0 == 30) {
        out.isReal = true;
        out.value = readDictReal(p, end);
    } else {
        return false;
    }
    return true;
}

void CffReader::applyTopOperator(int op, const Operand* operands, int count, bool firstOperator,
                                 TopDict& top) {
    switch (op) {
        case 17:
            if (count >= 1) top.charStrings = uint32_t(dictInteger(operands[count - 1].value));
            break;
        case 18:
            if (count >= 2) {
                top.privateSize = uint32_t(dictInteger(operands[count - 2].value));
                top.privateOffset = uint32_t(dictInteger(operands[count - 1].value));
            }
            break;
        case 1203:
            if (count >= 1) top.underlinePosition = operands[count - 1].value;
            break;
        case 1204:
            if (count >= 1) top.underlineThickness = operands[count - 1].value;
            break;
        case 1206:
            if (count >= 1) top.charstringType = int(dictInteger(operands[count - 1].value));
            break;
        case 1207:
            // The matrix is the first six operands.
            if (count >= 6) {
                for (int i = 0; i < 6; ++i)
                    top.fontMatrix[i] = operands[i].value;
                top.hasFontMatrix = true;
            }
            break;
        case 1230:
            // A CID-keyed font says so with its first operator.
            if (firstOperator) top.isCid = true;
            break;
        case 1236:
            if (count >= 1) top.fdArray = uint32_t(dictInteger(operands[count - 1].value));
            break;
        case 1237:
            if (count >= 1) top.fdSelect = uint32_t(dictInteger(operands[count - 1].value));
            break;
        default:
            break;
    }
}

void CffReader::applyPrivateOperator(int op, const Operand* operands, int count,
                                     PrivateDict& priv) {
    switch (op) {
        case 19:
            if (count >= 1) priv.subrs = uint32_t(dictInteger(operands[count - 1].value));
            break;
        case 20:
            if (count >= 1) priv.defaultWidthX = operands[count - 1].value;
            break;
        case 21:
            if (count >= 1) priv.nominalWidthX = operands[count - 1].value;
            break;
        default:
            break;
    }
}

// Operands gather until their operator takes them; beyond what a DICT keeps, more are dropped.
bool CffReader::readDict(size_t start, size_t length, bool isTop, TopDict* top, PrivateDict* priv) {
    if (start > tableLength_ || length > tableLength_ - start) {
        return fail("Invalid CFF font (dictionary outside the table).");
    }
    const uint8_t* p = table_ + start;
    const uint8_t* end = p + length;
    Operand operands[kMaxDictOperands];
    int count = 0;
    bool firstOperator = true;
    while (p < end) {
        const int b0 = *p++;
        if (b0 > 21) {
            Operand operand;
            if (!readDictOperand(b0, p, end, operand)) break;
            if (count < kMaxDictOperands) operands[count++] = operand;
            continue;
        }
        int op = b0;
        if (b0 == 12) {
            if (p >= end) break;
            op = 1200 + *p++;
        }
        if (isTop) {
            applyTopOperator(op, operands, count, firstOperator, *top);
        } else if (priv) {
            applyPrivateOperator(op, operands, count, *priv);
        }
        firstOperator = false;
        count = 0;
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
    // A matrix that scales by exactly one em per 1000 units changes nothing and is left out.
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
    // The ranges before the sentinel rise strictly: the glyph's range is the last one starting
    // at or before it, if the glyph lies before the next range's start (or the sentinel).
    const int ranges = fdRanges.count() - 1;
    if (ranges <= 0) return -1;
    const auto* begin = fdRanges.begin();
    const auto* found = std::upper_bound(begin, begin + ranges, glyph,
                                         [](int g, const auto& range) { return g < range.first; });
    if (found == begin) return -1;
    const int at = int(found - begin) - 1;
    return glyph < fdRanges[at + 1].first ? fdRanges[at].second : -1;
}

CffSubrs CffReader::localSubrsFor(int glyph) const {
    if (hasLocalSubrs) return CffSubrs{&localSubrs, localSubrBias};
    const int fd = fdForGlyph(glyph);
    if (fd >= 0 && fdSubrs[fd].present) return CffSubrs{&fdSubrs[fd].subrs, fdSubrs[fd].bias};
    return CffSubrs{};
}

// ---- Glyphs ----

bool CffReader::readCffGlyphs() {
    BusyCursor cursor(true, true);
    const int slots = parser_.slotCount();
    FontReadBudget budget(slots);
    const CffSubrs globals{&globalSubrs, globalSubrBias};
    CffCharstringInterpreter interpreter(table_, globals, hasFontMatrix ? glyphMatrix : nullptr,
                                         budget);
    GlyphFailures failures;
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
        size_t start = 0, length = 0;
        charStrings.item(glyph, start, length);
        const char* error =
            interpreter.interpret(table_ + start, length, localSubrsFor(glyph), record);
        if (budget.spent()) return fail("Invalid CFF font (charstrings run too long).");
        failures.settle(record, error);
    }
    failures.report(*font_);
    return !font_->parseFailed;
}

}  // namespace tolbrent
