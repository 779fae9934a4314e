// Pixels: compositing and blurring a 4K float image (3840 x 2160), and sampling a million
// footprints through the texture sampler. The kernel blur is measured against the straightforward
// form, every pixel convolved on its own through the clamping accessors (convolvePixel).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "materials/image_filters.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"
#include "materials/texture_sampler.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// A 4K picture of soft shapes with some transparency, made once.
const RasterImage& frame() {
    static const std::unique_ptr<RasterImage> image = [] {
        auto made = std::make_unique<RasterImage>(kWidth, kHeight, RasterImage::kFloatRGBA);
        std::vector<float> row(size_t(kWidth) * 4);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                float* p = &row[4 * size_t(x)];
                p[0] = 0.5f + 0.5f * std::sin(x * 0.01f);
                p[1] = 0.5f + 0.5f * std::cos(y * 0.013f);
                p[2] = float((x ^ y) & 255) / 255.0f;
                p[3] = ((x / 64 + y / 64) % 3 == 0) ? 0.0f : 0.5f + 0.5f * std::sin(x * y * 1e-5f);
            }
            made->writeRow(y, row.data());
        }
        made->setHasAlpha(true);
        return made;
    }();
    return *image;
}

const RasterImage& background() {
    static const std::unique_ptr<RasterImage> image = [] {
        auto made = std::make_unique<RasterImage>(kWidth, kHeight, RasterImage::kFloatRGBA);
        const float grey[4] = {0.3f, 0.35f, 0.4f, 1.0f};
        made->fill(grey);
        return made;
    }();
    return *image;
}

void setPixelCounters(benchmark::State& state) {
    state.counters["Mpixels/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CompositeOver(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RasterImage image(frame(), RasterImage::kFloatRGBA);
        state.ResumeTiming();
        benchmark::DoNotOptimize(image.compositeOver(&background(), true, false));
    }
    setPixelCounters(state);
}
BENCHMARK(BM_CompositeOver)->Unit(benchmark::kMillisecond);

// One layer blended onto another, pixel by pixel, with a blend mode.
void BM_BlendLayer(benchmark::State& state) {
    const int mode = int(state.range(0));
    std::vector<float> layer(size_t(kWidth) * 4);
    std::vector<float> base(size_t(kWidth) * 4);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            frame().readRow(y, layer.data());
            background().readRow(y, base.data());
            for (int x = 0; x < kWidth; ++x)
                blendPixel(&layer[4 * size_t(x)], mode, &base[4 * size_t(x)], true);
            benchmark::DoNotOptimize(base.data());
        }
    }
    state.SetLabel(blendModeName(mode));
    setPixelCounters(state);
}
BENCHMARK(BM_BlendLayer)
    ->Arg(kBlendNormal)
    ->Arg(kBlendOverlay)
    ->Arg(kBlendSoftLight)
    ->Arg(kBlendMagicGlue2)
    ->Unit(benchmark::kMillisecond);

void BM_KernelBlur(benchmark::State& state) {
    const float radius = float(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RasterImage image(frame(), RasterImage::kFloatRGBA);
        state.ResumeTiming();
        image.blur(radius, nullptr);
        benchmark::DoNotOptimize(image.getPixelData());
    }
    setPixelCounters(state);
}
BENCHMARK(BM_KernelBlur)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The reference: every pixel convolved on its own with the n x n kernel.
void BM_KernelBlurReference(benchmark::State& state) {
    const float radius = float(state.range(0));
    const int n = 2 * int(std::ceil(radius - 0.5f)) + 1;
    std::vector<float> kernel(size_t(n) * size_t(n));
    buildScaledKernel(radius, n, kernel.data());
    for (auto _ : state) {
        state.PauseTiming();
        RasterImage image(frame(), RasterImage::kFloatRGBA);
        state.ResumeTiming();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                convolvePixel(kernel.data(), n, x, y, frame(), image);
        benchmark::DoNotOptimize(image.getPixelData());
    }
    setPixelCounters(state);
}
BENCHMARK(BM_KernelBlurReference)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_BoxBlur(benchmark::State& state) {
    const float radius = float(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RasterImage image(frame(), RasterImage::kFloatRGBA);
        state.ResumeTiming();
        image.boxBlur(radius, nullptr, kBlurRGBA);
        benchmark::DoNotOptimize(image.getPixelData());
    }
    setPixelCounters(state);
}
BENCHMARK(BM_BoxBlur)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_SmoothBlur(benchmark::State& state) {
    const float radius = float(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RasterImage image(frame(), RasterImage::kFloatRGBA);
        state.ResumeTiming();
        image.smoothBlur(radius, nullptr, kBlurRGBA);
        benchmark::DoNotOptimize(image.getPixelData());
    }
    setPixelCounters(state);
}
BENCHMARK(BM_SmoothBlur)->Arg(6)->Arg(48)->Unit(benchmark::kMillisecond);

// A million footprints of every size, from a tenth of a texel to wider than the texture, many
// crossing its edges, over a 1024 x 1024 texture.
void BM_SampleFootprints(benchmark::State& state) {
    static const std::unique_ptr<RasterImage> texture = [] {
        auto image = std::make_unique<RasterImage>(1024, 1024, RasterImage::kFloatRGBA);
        std::vector<float> row(size_t(kWidth) * 4);
        for (int y = 0; y < 1024; ++y) {
            frame().readRow(y, row.data());
            image->writeRow(y, row.data());  // the first 1024 pixels of the row
        }
        return image;
    }();
    static const TextureSampler sampler(*texture);
    struct Footprint {
        double s0, t0, s1, t1;
    };
    std::vector<Footprint> footprints(1000000);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> position(-1024, 2048);
    std::uniform_real_distribution<double> logSize(std::log(0.1), std::log(1500.0));
    for (Footprint& f : footprints) {
        f.s0 = position(random);
        f.t0 = position(random);
        f.s1 = f.s0 + std::exp(logSize(random));
        f.t1 = f.t0 + std::exp(logSize(random));
    }
    float out[4];
    for (auto _ : state) {
        for (const Footprint& f : footprints) {
            sampler.sample(f.s0, f.t0, f.s1, f.t1, out);
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["Mfootprints/s"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SampleFootprints)->Unit(benchmark::kMillisecond);

}  // namespace
