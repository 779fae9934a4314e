// Procedural shaders: a 1920 x 1080 plane shaded pixel by pixel (one footprint per pixel over the
// unit tile, one thread) with the constant-colour shader, an 8-octave Perlin noise, the cellular
// noise in each look and the gradient, in one run. After the table the program prints each
// shader's median time per megapixel and its ratio to the constant-colour shader's.
//
//   taskset -c 3 build/dev/bench/bench_procedural_shaders --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true      (one command line)

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "materials/material_classes.h"
#include "materials/shader_color.h"
#include "materials/shader_gradient.h"
#include "materials/shader_noise_perlin.h"
#include "materials/shader_noise_worley.h"

namespace {

constexpr int kPlaneWidth = 1920;
constexpr int kPlaneHeight = 1080;
constexpr double kMegapixels = kPlaneWidth * double(kPlaneHeight) / 1e6;

std::unique_ptr<Shader> constantShader() {
    return std::make_unique<ShaderColor>(ColorF{0.2f, 0.4f, 0.6f, 1.0f});
}

std::unique_ptr<Shader> perlinShader(int type) {
    auto s = std::make_unique<ShaderNoisePerlin>();
    s->params().Type = type;
    s->params().Complexity = 8;
    s->rebuild();
    return s;
}

std::unique_ptr<Shader> cellularShader(int type) {
    auto s = std::make_unique<ShaderNoiseWorley>();
    s->params().Type = type;
    s->rebuild();
    return s;
}

std::unique_ptr<Shader> gradientShader() {
    auto s = std::make_unique<ShaderGradient>();
    s->gradientUnit().gradient().Type = Gradient::kCircle;
    return s;
}

void shadePlane(benchmark::State& state, const Shader& shader) {
    const double du = 1.0 / kPlaneWidth, dv = 1.0 / kPlaneHeight;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int y = 0; y < kPlaneHeight; ++y) {
            const double v = (y + 0.5) * dv;
            for (int x = 0; x < kPlaneWidth; ++x) {
                const double u = (x + 0.5) * du;
                float out[4];
                shader.evaluate(out, false, u, v, u + du, v + dv, 0.0, false, 0, 0);
                sum += out[0];
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPlaneWidth) * kPlaneHeight);
}

void registerPlane(const char* name, std::shared_ptr<Shader> shader) {
    benchmark::RegisterBenchmark(name, [shader](benchmark::State& state) {
        shadePlane(state, *shader);
    })->Unit(benchmark::kMillisecond);
}

// The table, then each shader's median time over the constant colour's.
class OverConstantReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
            const std::string name = run.run_name.str();
            if (!times_.count(name)) order_.push_back(name);
            times_[name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double base = times_.count("plane/constant") ? times_["plane/constant"] : 0.0;
        if (base <= 0.0) return;
        std::printf("\ntime per megapixel over the constant-colour shader's:\n");
        for (const std::string& name : order_)
            std::printf("  %-28s %8.1f ms/Mpx  %7.1f x\n", name.c_str(), times_[name] / kMegapixels,
                        times_[name] / base);
    }

  private:
    std::map<std::string, double> times_;
    std::vector<std::string> order_;
};

}  // namespace

int main(int argc, char** argv) {
    registerMaterialClasses();
    registerPlane("plane/constant", constantShader());
    registerPlane("plane/perlin_cloud_8_octaves", perlinShader(PerlinNoiseParams::kCloud));
    registerPlane("plane/perlin_marble_8_octaves", perlinShader(PerlinNoiseParams::kMarble));
    registerPlane("plane/cellular_soft", cellularShader(WorleyNoise::kSoft));
    registerPlane("plane/cellular_hard", cellularShader(WorleyNoise::kHard));
    registerPlane("plane/cellular_rings", cellularShader(WorleyNoise::kRings));
    registerPlane("plane/cellular_flat", cellularShader(WorleyNoise::kFlat));
    registerPlane("plane/gradient_circle", gradientShader());
    benchmark::Initialize(&argc, argv);
    OverConstantReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
