#include "platform/movie/compression_settings.h"

#include <array>

namespace platform::movie {

namespace {

// The stored block: a tag, a version and the length of the fields that follow, the fields, and a
// CRC-32 of everything before it. A later version appends fields and keeps these first ones, so
// an older reader still takes what it knows.
constexpr std::array<uint8_t, 4> BlockTag = {'T', 'B', 'm', 'c'};
constexpr uint16_t BlockVersion = 1;
constexpr size_t HeaderSize = 8;
constexpr size_t FieldsSize = 20;
constexpr size_t ChecksumSize = 4;

constexpr std::array<MovieCodec, 4> Codecs = {{
    {fourCC('r', 'l', 'e', ' '), "Animation", "qtrle", true, true},
    {fourCC('p', 'n', 'g', ' '), "PNG", "png", true, true},
    {fourCC('j', 'p', 'e', 'g'), "Photo - JPEG", "mjpeg", false, false},
    {fourCC('a', 'p', 'c', 'n'), "Apple ProRes 422", "prores_ks", false, false},
}};

uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

uint16_t getU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

double CompressionSettings::framesPerSecond() const { return frameRate / 65536.0; }

int32_t CompressionSettings::timeScale() const {
    if (frameRate <= 0) return 0;
    return int32_t((framesPerSecond() + 0.001) * 100.0);
}

bool CompressionSettings::isValid() const {
    return findMovieCodec(codec) != nullptr && (depth == 24 || depth == 32) && quality >= 0 &&
           quality <= 1023 && timeScale() > 0 && keyFrameRate >= 0;
}

std::vector<uint8_t> CompressionSettings::toBytes() const {
    std::vector<uint8_t> out(BlockTag.begin(), BlockTag.end());
    putU16(out, BlockVersion);
    putU16(out, uint16_t(FieldsSize));
    putU32(out, codec);
    putU32(out, uint32_t(depth));
    putU32(out, uint32_t(quality));
    putU32(out, uint32_t(frameRate));
    putU32(out, uint32_t(keyFrameRate));
    putU32(out, crc32(out.data(), out.size()));
    return out;
}

std::optional<CompressionSettings> CompressionSettings::fromBytes(const uint8_t* data, size_t size) {
    if (data == nullptr || size < HeaderSize + FieldsSize + ChecksumSize) return std::nullopt;
    if (!std::equal(BlockTag.begin(), BlockTag.end(), data)) return std::nullopt;
    const uint16_t version = getU16(data + 4);
    const size_t fieldsSize = getU16(data + 6);
    if (version < 1 || fieldsSize < FieldsSize || HeaderSize + fieldsSize + ChecksumSize != size)
        return std::nullopt;
    const size_t checked = HeaderSize + fieldsSize;
    if (getU32(data + checked) != crc32(data, checked)) return std::nullopt;

    const uint8_t* fields = data + HeaderSize;
    CompressionSettings settings;
    settings.codec = getU32(fields);
    settings.depth = int32_t(getU32(fields + 4));
    settings.quality = int32_t(getU32(fields + 8));
    settings.frameRate = int32_t(getU32(fields + 12));
    settings.keyFrameRate = int32_t(getU32(fields + 16));
    if (!settings.isValid()) return std::nullopt;
    return settings;
}

std::span<const MovieCodec> movieCodecs() { return Codecs; }

const MovieCodec* findMovieCodec(uint32_t code) {
    for (const MovieCodec& codec : Codecs)
        if (codec.code == code) return &codec;
    return nullptr;
}

}  // namespace platform::movie
