#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/movie/compression_settings.h"

namespace movie_settings_test {

using platform::movie::CompressionSettings;
using platform::movie::fourCC;

CompressionSettings photoJpegSettings() {
    CompressionSettings settings;
    settings.codec = fourCC('j', 'p', 'e', 'g');
    settings.depth = 24;
    settings.quality = 1023;
    settings.frameRate = 1964114;  // 29.97 in 16.16
    settings.keyFrameRate = 12;
    return settings;
}

TEST(MovieSettingsBytes, RoundTripKeepsEveryField) {
    for (const CompressionSettings& settings : {CompressionSettings{}, photoJpegSettings()}) {
        const std::vector<uint8_t> bytes = settings.toBytes();
        const auto read = CompressionSettings::fromBytes(bytes.data(), bytes.size());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, settings);
    }
    // The block is little-endian whatever the machine: the codec code's lowest byte comes first.
    const std::vector<uint8_t> bytes = photoJpegSettings().toBytes();
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "gepj");
}

TEST(MovieSettingsBytes, DamagedOrForeignBytesAreRefused) {
    const std::vector<uint8_t> good = photoJpegSettings().toBytes();
    // Every single flipped bit, anywhere in the block, is noticed.
    for (size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> damaged = good;
            damaged[i] ^= uint8_t(1u << bit);
            EXPECT_FALSE(CompressionSettings::fromBytes(damaged.data(), damaged.size()))
                << "byte " << i << " bit " << bit;
        }
    }
    // Cut short, with bytes added, empty, missing, or another program's settings container.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(CompressionSettings::fromBytes(good.data(), size)) << "size " << size;
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(CompressionSettings::fromBytes(longer.data(), longer.size()));
    EXPECT_FALSE(CompressionSettings::fromBytes(nullptr, 32));
    const std::string foreign("\0\0\0\x28sean\0\0\0\x01\0\0\0\0\0\0\0\x01\0\0\0\x10sptlcodc\0\0\0\0\0\0\0\0", 40);
    EXPECT_FALSE(CompressionSettings::fromBytes(reinterpret_cast<const uint8_t*>(foreign.data()),
                                                foreign.size()));
}

// A well-formed block whose values no movie can be written with is refused as well: the caller
// then falls back to its defaults instead of failing later.
TEST(MovieSettingsBytes, ValuesOutsideTheirRangesAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(CompressionSettings&);
    };
    const Case cases[] = {
        {"unknown codec", [](CompressionSettings& s) { s.codec = fourCC('a', 'v', 'c', '1'); }},
        {"depth 16", [](CompressionSettings& s) { s.depth = 16; }},
        {"quality 1024", [](CompressionSettings& s) { s.quality = 1024; }},
        {"quality -1", [](CompressionSettings& s) { s.quality = -1; }},
        {"rate 0", [](CompressionSettings& s) { s.frameRate = 0; }},
        {"negative rate", [](CompressionSettings& s) { s.frameRate = -(30 << 16); }},
        {"rate below 1/100", [](CompressionSettings& s) { s.frameRate = 500; }},
        {"negative key rate", [](CompressionSettings& s) { s.keyFrameRate = -1; }},
    };
    for (const Case& c : cases) {
        CompressionSettings settings = photoJpegSettings();
        c.spoil(settings);
        EXPECT_FALSE(settings.isValid()) << c.what;
        const std::vector<uint8_t> bytes = settings.toBytes();
        EXPECT_FALSE(CompressionSettings::fromBytes(bytes.data(), bytes.size())) << c.what;
    }
}

TEST(MovieSettingsRate, TimeScaleFollowsTheFrameRate) {
    struct Case {
        int32_t frameRate;  // 16.16
        double framesPerSecond;
        int32_t timeScale;
    };
    const Case cases[] = {
        {30 << 16, 30.0, 3000},
        {1964114, 29.97, 2997},  // 29.97 rounded to 16.16 is a hair above, and stays 2997
        {1964113, 29.97, 2997},  // truncated to 16.16 it is a hair below: the thousandth lifts it
        {25 << 16, 25.0, 2500},
        {1571291, 23.976, 2397},
        {1 << 16, 1.0, 100},
        {65536 * 120, 120.0, 12000},
    };
    for (const Case& c : cases) {
        CompressionSettings settings;
        settings.frameRate = c.frameRate;
        EXPECT_NEAR(settings.framesPerSecond(), c.framesPerSecond, 1e-4) << c.frameRate;
        EXPECT_EQ(settings.timeScale(), c.timeScale) << c.frameRate;
    }
}

}  // namespace movie_settings_test
