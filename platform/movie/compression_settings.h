#pragma once
// The compression settings of a movie, as the render queue stores them with a movie item: the
// codec, colour depth, quality, frame rate and key-frame rate, kept as a small versioned block of
// bytes of our own. Settings blocks written by other programs are not ours to read: fromBytes()
// refuses them, and the caller falls back to its defaults.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::movie {

// A four-character code in the usual order: the first character in the highest byte.
constexpr uint32_t fourCC(char a, char b, char c, char d) {
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) |
           (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}

// Four-character codec codes as stored in settings: 'rle ' (run-length "Animation", FFmpeg qtrle,
// keeps alpha at depth 32), 'png ' (PNG), 'jpeg' (Photo-JPEG, mjpeg), 'apcn' (ProRes 422, prores_ks).
struct CompressionSettings {
    uint32_t codec = fourCC('r', 'l', 'e', ' ');
    int32_t depth = 24;            // 24, or 32 with alpha
    int32_t quality = 512;         // 0..1023 (QuickTime's scale: 512 normal, 1023 lossless)
    int32_t frameRate = 30 << 16;  // frames per second, 16.16 fixed point
    int32_t keyFrameRate = 0;      // 0: every frame a key frame

    double framesPerSecond() const;
    // The movie's time units per second when every frame lasts 100 units: the rate plus a
    // thousandth, times 100, truncated (29.97 frames per second give 2997, 30 give 3000). 0 when
    // the rate is not positive.
    int32_t timeScale() const;
    // Whether the values are ones a movie can be written with (a known codec, depth 24 or 32,
    // quality 0..1023, a positive frame rate, a key-frame rate not below 0).
    bool isValid() const;

    std::vector<uint8_t> toBytes() const;  // own versioned little-endian block
    static std::optional<CompressionSettings> fromBytes(const uint8_t* data,
                                                        size_t size);  // nullopt when not ours / damaged
    bool operator==(const CompressionSettings&) const = default;
};

// One codec movies can be written with.
struct MovieCodec {
    uint32_t code;        // the four-character code stored in settings and in the movie
    const char* name;     // the name shown to the user
    const char* encoder;  // the encoder's name in libavcodec
    bool lossless;        // frames read back exactly as written (at the settings' depth)
    bool keepsAlpha;      // depth 32 stores the alpha channel
};

// Every codec of the settings, in the order a list offers them.
std::span<const MovieCodec> movieCodecs();
// The codec of a code, or null for a code that is not one of them.
const MovieCodec* findMovieCodec(uint32_t code);

}  // namespace platform::movie
