#include "platform/dib.h"

#include <limits>

namespace platform {

namespace {

uint16_t readU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t readI32(const uint8_t* p) {
    return static_cast<int32_t>(readU32(p));
}

void writeU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void writeU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool supportedBitCount(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

}  // namespace

int dibStride(int width, int bitCount) {
    if (width <= 0 || bitCount <= 0) return 0;
    const int64_t bits = static_cast<int64_t>(width) * bitCount;
    const int64_t stride = ((bits + 31) / 32) * 4;
    // No real picture has rows this long; 0 marks the layout as unusable.
    return stride > std::numeric_limits<int>::max() ? 0 : static_cast<int>(stride);
}

void DibHeader::write(uint8_t* out) const {
    writeU32(out + 0, Size);
    writeU32(out + 4, static_cast<uint32_t>(width));
    writeU32(out + 8, static_cast<uint32_t>(height));
    writeU16(out + 12, planes);
    writeU16(out + 14, bitCount);
    writeU32(out + 16, compression);
    writeU32(out + 20, sizeImage);
    writeU32(out + 24, static_cast<uint32_t>(xPelsPerMeter));
    writeU32(out + 28, static_cast<uint32_t>(yPelsPerMeter));
    writeU32(out + 32, clrUsed);
    writeU32(out + 36, clrImportant);
}

DibHeader DibHeader::read(const uint8_t* in) {
    DibHeader h;
    h.width = readI32(in + 4);
    h.height = readI32(in + 8);
    h.planes = readU16(in + 12);
    h.bitCount = readU16(in + 14);
    h.compression = readU32(in + 16);
    h.sizeImage = readU32(in + 20);
    h.xPelsPerMeter = readI32(in + 24);
    h.yPelsPerMeter = readI32(in + 28);
    h.clrUsed = readU32(in + 32);
    h.clrImportant = readU32(in + 36);
    return h;
}

bool DibView::hasDrawableFormat() const {
    if (width < 0 || !supportedBitCount(bitCount)) return false;
    if (height == std::numeric_limits<int>::min()) return false;
    if (bitCount <= 8 && (colors == nullptr || colorCount <= 0)) return false;
    if (width > 0 && stride() == 0) return false;
    return colorEntrySize == 3 || colorEntrySize == 4;
}

bool DibView::isValid() const {
    if (!hasDrawableFormat()) return false;
    if (width == 0 || height == 0) return true;
    if (bits == nullptr) return false;
    return static_cast<uint64_t>(stride()) * static_cast<uint64_t>(rows()) <= bitsSize;
}

uint32_t DibView::pixelRgb(int x, int storedRow) const {
    const uint8_t* row = bits + static_cast<size_t>(stride()) * static_cast<size_t>(storedRow);
    int index = 0;
    switch (bitCount) {
        case 24:
        case 32: {
            const uint8_t* p = row + static_cast<size_t>(x) * (bitCount / 8);
            return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        }
        case 8:
            index = row[x];
            break;
        case 4:
            index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
            break;
        case 1:
            index = (row[x / 8] >> (7 - (x & 7))) & 1;
            break;
        default:
            return 0;
    }
    // An index past the table reads as black, as the platform's blits did.
    if (index >= colorCount) return 0;
    const uint8_t* c = colors + static_cast<size_t>(index) * colorEntrySize;
    return (static_cast<uint32_t>(c[2]) << 16) | (static_cast<uint32_t>(c[1]) << 8) | c[0];
}

int readPackedDib(std::span<const uint8_t> data, DibView& out) {
    out = DibView{};
    if (data.size() < 12) return -1;
    const uint32_t headerSize = readU32(data.data());
    DibView v;
    size_t offset = 0;
    uint32_t clrUsed = 0;
    if (headerSize == 12) {
        // The core header of old files: 16-bit sizes, three-byte colour entries.
        v.width = readU16(data.data() + 4);
        v.height = readU16(data.data() + 6);
        if (readU16(data.data() + 8) != 1) return -1;
        v.bitCount = readU16(data.data() + 10);
        v.colorEntrySize = 3;
        offset = 12;
    } else {
        if (headerSize < DibHeader::Size || headerSize > data.size()) return -1;
        const DibHeader h = DibHeader::read(data.data());
        if (h.planes != 1 || h.compression != 0) return -1;
        if (h.width < 0 || h.height == std::numeric_limits<int32_t>::min()) return -1;
        v.width = h.width;
        v.height = h.height;
        v.bitCount = h.bitCount;
        clrUsed = h.clrUsed;
        offset = headerSize;
    }
    if (!supportedBitCount(v.bitCount)) return -1;
    if (v.bitCount <= 8) {
        const uint32_t full = 1u << v.bitCount;
        const uint32_t count = (clrUsed != 0 && clrUsed < full) ? clrUsed : full;
        const uint64_t tableBytes = static_cast<uint64_t>(count) * v.colorEntrySize;
        if (offset + tableBytes > data.size()) return -1;
        v.colors = data.data() + offset;
        v.colorCount = static_cast<int>(count);
        offset += tableBytes;
    } else if (clrUsed != 0) {
        // A table that only suggests a palette may follow deeper headers; the rows come after it.
        const uint64_t tableBytes = static_cast<uint64_t>(clrUsed) * v.colorEntrySize;
        if (offset + tableBytes > data.size()) return -1;
        offset += tableBytes;
    }
    v.bits = data.data() + offset;
    v.bitsSize = data.size() - offset;
    if (!v.isValid()) return -1;
    out = v;
    return 0;
}

}  // namespace platform
