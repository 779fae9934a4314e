// The box blurs of a 4096 x 3072 float image at radius 4 and 32, on one thread, on two, on four and
// on every core, beside a plain summed-area-table box blur on one thread (the same boxes, no
// transparency rule); the smooth blur (three box passes of a fractional radius) is timed
// alongside. Each "ours" variant allows that many threads: the blurs run on as many of them as has
// been fastest lately (MeasuredTeam), so a run of one variant shows the blur as it settles on the
// machine's load; `taskset -c 0-7` beside two spinning programs pinned to cores 6 and 7 shows it
// with busy cores. "memory_floor" reads and writes the picture once on every core and nothing else: a
// blur reads and writes it at least once, so no blur on many cores comes in under that time.

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "materials/image_filters.h"
#include "materials/raster_image.h"

namespace {

constexpr int kWidth = 4096;
constexpr int kHeight = 3072;

// Soft shapes with transparent patches, as a rendered title layer has.
const std::vector<float>& picture() {
    static const std::vector<float> pixels = [] {
        std::vector<float> made(size_t(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                float* p = &made[(size_t(y) * kWidth + x) * 4];
                p[0] = 0.5f + 0.5f * std::sin(x * 0.01f);
                p[1] = 0.5f + 0.5f * std::cos(y * 0.013f);
                p[2] = float((x ^ y) & 255) / 255.0f;
                p[3] = ((x / 64 + y / 64) % 3 == 0) ? 0.0f : 0.5f + 0.5f * std::sin(x * y * 1e-5f);
            }
        }
        return made;
    }();
    return pixels;
}

void setPixelCounters(benchmark::State& state) {
    state.counters["Mpixels/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

// threads 0: every core.
void blurOurs(benchmark::State& state, int radius, int threads, bool smooth) {
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads > 0 ? threads : omp_get_num_procs());
    // One image for every run, its pixels put back between runs (as the reference's are), so
    // that neither side's time holds making or freeing a picture.
    RasterImage image(kWidth, kHeight, RasterImage::kFloatRGBA, picture().data());
    for (auto _ : state) {
        state.PauseTiming();
        for (int y = 0; y < kHeight; ++y)
            image.writeRow(y, &picture()[size_t(y) * kWidth * 4]);
        state.ResumeTiming();
        if (smooth) {
            image.smoothBlur(float(radius), nullptr, kBlurRGBA);
        } else {
            image.boxBlur(float(radius), nullptr, kBlurRGBA);
        }
        benchmark::DoNotOptimize(image.getPixelData());
    }
    omp_set_num_threads(before);
    setPixelCounters(state);
}

// The plain form: the whole table of running sums, then each pixel the mean of its box.
void blurReference(benchmark::State& state, int radius) {
    const int half = radius / 2;
    const size_t w1 = kWidth + 1;
    std::vector<double> table(w1 * (kHeight + 1) * 4);
    std::vector<float> pixels = picture();
    for (auto _ : state) {
        state.PauseTiming();
        pixels = picture();
        state.ResumeTiming();
        for (int y = 0; y < kHeight; ++y) {
            double run[4] = {0, 0, 0, 0};
            const float* p = &pixels[size_t(y) * kWidth * 4];
            const double* above = &table[size_t(y) * w1 * 4];
            double* t = &table[size_t(y + 1) * w1 * 4];
            for (int x = 0; x < kWidth; ++x) {
                for (int i = 0; i < 4; ++i) {
                    run[i] += p[4 * x + i];
                    t[4 * (x + 1) + i] = run[i] + above[4 * (x + 1) + i];
                }
            }
        }
        for (int y = 0; y < kHeight; ++y) {
            const int y0 = std::max(0, y - half), y1 = std::min(kHeight, y + half + 1);
            const double* top = &table[size_t(y0) * w1 * 4];
            const double* bottom = &table[size_t(y1) * w1 * 4];
            float* out = &pixels[size_t(y) * kWidth * 4];
            for (int x = 0; x < kWidth; ++x) {
                const int x0 = std::max(0, x - half), x1 = std::min(kWidth, x + half + 1);
                const double inverse = 1.0 / double((x1 - x0) * (y1 - y0));
                for (int i = 0; i < 4; ++i) {
                    out[4 * x + i] = float((bottom[4 * x1 + i] - bottom[4 * x0 + i] -
                                            top[4 * x1 + i] + top[4 * x0 + i]) *
                                           inverse);
                }
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    setPixelCounters(state);
}

// Every pixel read and written once, in place, on every core: the picture's traffic alone.
void memoryFloor(benchmark::State& state) {
    std::vector<float> pixels = picture();
    const int64_t count = int64_t(pixels.size());
    for (auto _ : state) {
#pragma omp parallel for schedule(static) num_threads(omp_get_num_procs())
        for (int64_t i = 0; i < count; ++i)
            pixels[size_t(i)] = pixels[size_t(i)] * 0.5f + 0.25f;
        benchmark::DoNotOptimize(pixels.data());
    }
    setPixelCounters(state);
}

// Our blur on 1, 2, 4 threads and every core (0).
void registerOurs(const std::string& name, int radius, bool smooth) {
    for (int threads : {1, 2, 4, 0}) {
        const std::string variant = threads == 0 ? "/ours_all_cores"
                                    : threads == 1
                                        ? "/ours_1_thread"
                                        : "/ours_" + std::to_string(threads) + "_threads";
        benchmark::RegisterBenchmark((name + variant).c_str(), blurOurs, radius, threads, smooth)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int radius : {4, 32}) {
        const std::string name = "box_blur_r" + std::to_string(radius);
        registerOurs(name, radius, false);
        benchmark::RegisterBenchmark((name + "/reference").c_str(), blurReference, radius)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (int radius : {6, 48})
        registerOurs("smooth_blur_r" + std::to_string(radius), radius, true);
    benchmark::RegisterBenchmark("memory_floor/all_cores", memoryFloor)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return benchratio::runWithRatios(argc, argv);
}
