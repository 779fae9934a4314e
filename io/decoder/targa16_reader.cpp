#include "io/decoder/targa16_reader.h"

#include <algorithm>

#include "io/decoder/descriptor_reads.h"

namespace {

constexpr int kHeaderBytes = 18;

DecodeReport refusedTarga(const char* why) {
    DecodeReport report;
    report.status = DecodeReport::kRefused;
    report.message = why;
    return report;
}

}  // namespace

bool isSixteenBitTarga(const uint8_t* header, int length) {
    if (length < kHeaderBytes) return false;
    const int imageType = header[2];
    const int depth = header[16];
    return (imageType == 2 || imageType == 10) && (depth == 15 || depth == 16);
}

DecodeReport readSixteenBitTarga(int fd, std::vector<uint8_t>& pixels) {
    uint8_t h[kHeaderBytes];
    if (readAt(fd, 0, h, sizeof h) != sizeof h) return refusedTarga("the file is cut short");
    if (!isSixteenBitTarga(h, kHeaderBytes)) return refusedTarga("not a 16-bit Targa file");
    const uint32_t width = littleEndian16(h + 12);
    const uint32_t height = littleEndian16(h + 14);
    if (width == 0 || height == 0) return refusedTarga("the file's header is damaged");
    const int colorMapBytes = h[1] ? int(littleEndian16(h + 5)) * ((h[7] + 7) / 8) : 0;
    const int64_t dataStart = kHeaderBytes + h[0] + colorMapBytes;
    const bool runLength = h[2] == 10;
    const bool topDown = (h[17] & 0x20) != 0;
    const bool rightToLeft = (h[17] & 0x10) != 0;

    // The pixel data: at most one count byte and one pixel per pixel, whatever the packets.
    const uint64_t count = uint64_t(width) * height;
    std::vector<uint8_t> data(size_t(count * (runLength ? 3 : 2)));
    data.resize(readAt(fd, dataStart, data.data(), data.size()));

    DecodeReport report;
    DecodedBitmap& b = report.bitmap;
    b.width = width;
    b.height = height;
    b.bitsPerPixel = 16;
    b.pitch = (width * 2 + 3) & ~3u;
    b.redMask = 0x7c00;
    b.greenMask = 0x03e0;
    b.blueMask = 0x001f;
    b.alphaMask = (h[16] == 16 && (h[17] & 0x0f) != 0) ? 0x8000 : 0;
    pixels.assign(size_t(b.pixelBytes()), 0);

    // Pixel i of the file, in file order, goes to its place in bottom-up, left-to-right rows.
    auto place = [&](uint64_t i, const uint8_t* value) {
        const uint32_t fileRow = uint32_t(i / width);
        const uint32_t fileColumn = uint32_t(i % width);
        const uint32_t row = topDown ? height - 1 - fileRow : fileRow;
        const uint32_t column = rightToLeft ? width - 1 - fileColumn : fileColumn;
        uint8_t* out = pixels.data() + size_t(row) * b.pitch + size_t(column) * 2;
        out[0] = value[0];
        out[1] = value[1];
    };
    size_t at = 0;
    uint64_t i = 0;
    while (i < count) {
        if (!runLength) {
            if (at + 2 > data.size()) return refusedTarga("the file is cut short");
            place(i++, &data[at]);
            at += 2;
            continue;
        }
        if (at >= data.size()) return refusedTarga("the file is cut short");
        const uint8_t packet = data[at++];
        const uint64_t run = std::min<uint64_t>((packet & 0x7f) + 1, count - i);
        if (packet & 0x80) {
            if (at + 2 > data.size()) return refusedTarga("the file is cut short");
            for (uint64_t k = 0; k < run; ++k)
                place(i++, &data[at]);
            at += 2;
        } else {
            if (at + run * 2 > data.size()) return refusedTarga("the file is cut short");
            for (uint64_t k = 0; k < run; ++k, at += 2)
                place(i++, &data[at]);
        }
    }
    report.status = DecodeReport::kDecoded;
    return report;
}
