#include "text/cmap_subtable.h"

#include "text/font_data.h"

namespace tolbrent {

namespace {

// Format 4 header: format, length, language, segCountX2, searchRange, entrySelector,
// rangeShift; the end codes follow, then a pad word and the other three segment arrays.
constexpr size_t kFormat4Header = 14;
// Format 12 header: format, reserved, 32-bit length, language and group count.
constexpr size_t kFormat12Header = 16;
constexpr size_t kFormat12Group = 12;

}  // namespace

bool CmapSubtable::open(const uint8_t* data, size_t size) {
    format_ = -1;
    data_ = data;
    size_ = size;
    count_ = firstCode_ = 0;
    if (!data || size < 6) return false;
    const int format = peekU16(data);
    switch (format) {
        case 0:
            if (size < 6 + 256) return false;
            break;
        case 4:
            if (size < kFormat4Header) return false;
            count_ = peekU16(data + 6) / 2u;
            if (count_ == 0 || size - kFormat4Header < size_t(count_) * 8 + 2) return false;
            break;
        case 6:
            if (size < 10) return false;
            firstCode_ = peekU16(data + 6);
            count_ = peekU16(data + 8);
            if (size - 10 < size_t(count_) * 2) return false;
            break;
        case 12:
            if (size < kFormat12Header) return false;
            count_ = peekU32(data + 12);
            if (count_ > (size - kFormat12Header) / kFormat12Group) return false;
            break;
        default:
            return false;
    }
    format_ = format;
    return true;
}

int CmapSubtable::glyphFor(uint32_t code) const {
    switch (format_) {
        case 0:
            return code < 256 ? data_[6 + code] : 0;
        case 4:
            return glyphFormat4(code);
        case 6:
            if (code < firstCode_ || code - firstCode_ >= count_) return 0;
            return peekU16(data_ + 10 + 2 * size_t(code - firstCode_));
        case 12:
            return glyphFormat12(code);
        default:
            return 0;
    }
}

int CmapSubtable::glyphFormat4(uint32_t code) const {
    if (code >= 0xFFFF) return 0;
    const uint8_t* endCodes = data_ + kFormat4Header;
    const uint8_t* startCodes = endCodes + 2 * size_t(count_) + 2;
    const uint8_t* deltas = startCodes + 2 * size_t(count_);
    const uint8_t* rangeOffsets = deltas + 2 * size_t(count_);
    // The first segment whose end code reaches the code (the end codes rise).
    uint32_t low = 0, high = count_;
    while (low < high) {
        uint32_t middle = low + (high - low) / 2;
        if (peekU16(endCodes + 2 * size_t(middle)) < code) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low >= count_) return 0;
    const size_t segment = low;
    const uint32_t start = peekU16(startCodes + 2 * segment);
    if (start > code || peekU16(endCodes + 2 * segment) < code) return 0;
    const uint32_t delta = peekU16(deltas + 2 * segment);
    const uint32_t rangeOffset = peekU16(rangeOffsets + 2 * segment);
    if (rangeOffset == 0) return int((code + delta) & 0xFFFF);
    if (rangeOffset == 0xFFFF) return 0;  // a damaged table's mark for "no glyph"
    // The offset counts from the segment's own idRangeOffset word.
    const size_t at =
        size_t(rangeOffsets - data_) + 2 * segment + rangeOffset + 2 * size_t(code - start);
    if (at > size_ || size_ - at < 2) return 0;
    const uint32_t entry = peekU16(data_ + at);
    return entry == 0 ? 0 : int((entry + delta) & 0xFFFF);
}

int CmapSubtable::glyphFormat12(uint32_t code) const {
    // Groups are sorted by their start code and do not overlap.
    const uint8_t* groups = data_ + kFormat12Header;
    uint32_t low = 0, high = count_;
    while (low < high) {
        uint32_t middle = low + (high - low) / 2;
        const uint8_t* group = groups + size_t(middle) * kFormat12Group;
        if (peekU32(group + 4) < code) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low >= count_) return 0;
    const uint8_t* group = groups + size_t(low) * kFormat12Group;
    const uint32_t start = peekU32(group);
    if (start > code) return 0;
    const uint64_t glyph = uint64_t(peekU32(group + 8)) + (code - start);
    return glyph <= 0xFFFF ? int(glyph) : 0;
}

}  // namespace tolbrent
