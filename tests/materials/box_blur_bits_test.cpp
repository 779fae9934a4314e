// The box blur over a seeded sweep of pictures (float and byte pixels, transparent patches, one
// large enough to be shared among threads), radii, channel sets, single and blended boxes, and
// regions, digested bit for bit with the widened regions: a rewrite of the blur must give exactly
// the same pixels.

#include <gtest/gtest.h>

#include "materials/image_filters.h"
#include "materials/raster_image.h"
#include "tests/support/bit_digest.h"

namespace {

constexpr int kBlurs = 60;

void fillRandom(RasterImage& image, BitSweepRandom& rnd) {
    const bool patches = rnd.chance(0.5);
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const float alpha = patches && ((x / 5 + y / 7) % 3 == 0) ? 0.0f : float(rnd.unit());
            const float p[4] = {float(rnd.unit()), float(rnd.unit()), float(rnd.unit()), alpha};
            image.setPixel(x, y, p);
        }
    }
}

}  // namespace

// The digest was taken of the blur as it stood before its set-up was split off.
TEST(BoxBlurBits, BlursGiveTheRecordedPixels) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digest was recorded on x86-64 (SSE, no fused multiply-add)";
#endif
    BitSweepRandom rnd(0xB10B0000u);
    BitDigest digest;
    for (int i = 0; i < kBlurs; ++i) {
        const bool large = i == 0;
        const int w = large ? 300 : 1 + rnd.below(40), h = large ? 240 : 1 + rnd.below(40);
        RasterImage image(w, h, rnd.chance(0.7) ? RasterImage::kFloatRGBA : RasterImage::kByteRGBA);
        fillRandom(image, rnd);
        const float radius = rnd.chance(0.3) ? float(1 + rnd.below(8)) : float(rnd.range(0.2, 9));
        int channels = 1 + rnd.below(15);
        if (rnd.chance(0.3)) channels |= kBlurSingleBox;
        double region[4] = {1, 0, 1, 0};  // empty: the whole picture
        const bool withRegion = rnd.chance(0.5);
        if (withRegion && rnd.chance(0.6)) {
            region[0] = rnd.range(-3, w);
            region[1] = region[0] + rnd.range(0, w);
            region[2] = rnd.range(-3, h);
            region[3] = region[2] + rnd.range(0, h);
        }
        image.boxBlur(radius, withRegion ? region : nullptr, channels);
        for (double r : region)
            digest.add(r);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float p[4];
                image.getPixel(x, y, p);
                for (float c : p)
                    digest.add(c);
            }
        }
    }
    EXPECT_EQ(digest.value(), 0xc90218d657222d2cull) << "0x" << std::hex << digest.value();
}
