#include "io/decoder/decoded_bitmap.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kMagic[4] = {'T', 'I', 'D', 'R'};
constexpr uint8_t kRequestMagic[4] = {'T', 'I', 'D', 'Q'};
constexpr uint32_t kVersion = 1;
// Magic, version, status, the thirteen numeric fields, the palette, the message length.
constexpr size_t kFixedBytes = 4 + 4 + 4 + 13 * 4 + DecodedBitmap::kPaletteSize * 4 + 4;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(v >> shift));
}

uint32_t getU32(const uint8_t*& p) {
    const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                       uint32_t(p[3]) << 24;
    p += 4;
    return v;
}

// Every field of the bitmap that travels as a number, in record order.
template <typename Bitmap, typename Visit>
void visitNumbers(Bitmap& b, Visit visit) {
    visit(b.width);
    visit(b.height);
    visit(b.bitsPerPixel);
    visit(b.pitch);
    visit(b.imageType);
    visit(b.redMask);
    visit(b.greenMask);
    visit(b.blueMask);
    visit(b.alphaMask);
    visit(b.paletteCount);
}

}  // namespace

bool DecodedBitmap::isConvertible() const {
    if (imageType != kPlainBitmap || width == 0 || height == 0) return false;
    switch (bitsPerPixel) {
        case 1:
        case 4:
        case 8:
            if (paletteCount == 0 || paletteCount > uint32_t(kPaletteSize)) return false;
            break;
        case 16:
            if ((redMask | greenMask | blueMask) == 0 || ((redMask | greenMask | blueMask |
                                                           alphaMask) & 0xffff0000u) != 0) {
                return false;
            }
            break;
        case 24:
        case 32:
            break;
        default:
            return false;
    }
    return uint64_t(pitch) * 8 >= uint64_t(width) * bitsPerPixel;
}

std::vector<uint8_t> DecodeRequest::encode() const {
    std::vector<uint8_t> out(kRequestMagic, kRequestMagic + 4);
    putU32(out, uint32_t(format));
    putU32(out, uint32_t(uint64_t(memoryLimit)));
    putU32(out, uint32_t(uint64_t(memoryLimit) >> 32));
    putU32(out, uint32_t(seconds));
    return out;
}

bool DecodeRequest::parse(const uint8_t* bytes, size_t size, DecodeRequest* request) {
    if (size != kBytes || std::memcmp(bytes, kRequestMagic, 4) != 0) return false;
    const uint8_t* p = bytes + 4;
    const uint32_t format = getU32(p);
    const uint64_t low = getU32(p);
    const uint64_t memory = low | uint64_t(getU32(p)) << 32;
    const uint32_t seconds = getU32(p);
    if (format > 1000 || memory > (uint64_t(1) << 50) || seconds > 100000) return false;
    request->format = int(format);
    request->memoryLimit = int64_t(memory);
    request->seconds = int(seconds);
    return true;
}

std::vector<uint8_t> WorkerEnd::encode() const {
    std::vector<uint8_t> out;
    putU32(out, uint32_t(status));
    putU32(out, reason);
    return out;
}

bool WorkerEnd::parse(const uint8_t* bytes, size_t size, WorkerEnd* end) {
    if (size != kBytes) return false;
    const uint8_t* p = bytes;
    end->status = int32_t(getU32(p));
    const uint32_t reason = getU32(p);
    if (reason > kTookTooMuchMemory) return false;
    end->reason = Reason(reason);
    return true;
}

int64_t residentLimitOf(int64_t memoryLimit) {
    if (memoryLimit <= 0) return 0;
    return kAddressSanitizerBuild ? memoryLimit + memoryLimit / 4 + (int64_t(64) << 20)
                                  : memoryLimit;
}

size_t maxDecodeReportBytes() {
    return kFixedBytes + DecodeReport::kMaxMessage;
}

std::vector<uint8_t> encodeDecodeReport(const DecodeReport& report) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    putU32(out, kVersion);
    putU32(out, report.status);
    const DecodedBitmap& b = report.bitmap;
    visitNumbers(b, [&out](uint32_t v) { putU32(out, v); });
    putU32(out, b.paletteHasAlpha ? 1 : 0);
    putU32(out, 0);  // reserved
    putU32(out, 0);  // reserved
    out.insert(out.end(), &b.palette[0][0], &b.palette[0][0] + sizeof b.palette);
    const size_t length = std::min(report.message.size(), DecodeReport::kMaxMessage);
    putU32(out, uint32_t(length));
    out.insert(out.end(), report.message.begin(), report.message.begin() + long(length));
    return out;
}

bool parseDecodeReport(const uint8_t* bytes, size_t size, DecodeReport* report) {
    if (size < kFixedBytes || size > maxDecodeReportBytes()) return false;
    if (std::memcmp(bytes, kMagic, 4) != 0) return false;
    const uint8_t* p = bytes + 4;
    if (getU32(p) != kVersion) return false;
    DecodeReport r;
    const uint32_t status = getU32(p);
    if (status > DecodeReport::kUnsupported) return false;
    r.status = DecodeReport::Status(status);
    visitNumbers(r.bitmap, [&p](uint32_t& v) { v = getU32(p); });
    const uint32_t hasAlpha = getU32(p);
    if (hasAlpha > 1) return false;
    r.bitmap.paletteHasAlpha = hasAlpha == 1;
    p += 8;  // reserved
    std::memcpy(r.bitmap.palette, p, sizeof r.bitmap.palette);
    p += sizeof r.bitmap.palette;
    const uint32_t length = getU32(p);
    if (length > DecodeReport::kMaxMessage || size != kFixedBytes + length) return false;
    r.message.assign(reinterpret_cast<const char*>(p), length);
    if (r.status == DecodeReport::kDecoded && !r.bitmap.isConvertible()) return false;
    *report = std::move(r);
    return true;
}
