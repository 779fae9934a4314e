// Material shading: a million surface points of a material whose colour channel holds three
// layers (a colour, a grid, a colour multiplied over them), lit by two directional lights with
// highlights, on one thread and on 2, 4 and every core, as the renderers call it (OpenMP, a point
// per thread). Points per second and the scaling against one thread are printed, beside the
// same loop doing only the highlights' arithmetic: what such a loop can reach on the machine.

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <memory>

#include "core/scene_x.h"
#include "core/vector_ops.h"
#include "materials/material_classes.h"
#include "materials/material_services.h"
#include "materials/material_x.h"
#include "materials/shader_block.h"
#include "materials/shader_color.h"
#include "materials/shader_grid.h"
#include "materials/shading_interfaces.h"
#include "materials/surface_point.h"
#include "materials/material_layer_shading.h"
#include "materials/material_stack_services.h"

namespace {

constexpr int kPoints = 1000000;

// A white directional light: Lambert diffuse and a Phong highlight, no shadows.
class DirectionalLight : public ShadingLight {
  public:
    explicit DirectionalLight(Vector3 toLight) : toLight_(normalizeVector3(toLight)) {}
    int getLightType() const override { return kDirectional; }
    const float* getColor() const override { return kWhite; }
    double getIntensity() const override { return 1.0; }
    float computeShadow(const Vector3&, const Vector3&) const override { return 1.0f; }
    float computeAttenuation(const Vector3&, const Vector3& n) const override {
        return float(std::max(0.0, dotVector3(n, toLight_)));
    }
    void computeHighlight(float out[4], const Vector3& eye, const Vector3& p, const Vector3& n,
                          double sharpness, const float* tint) const override {
        if (!tint) tint = kWhite;
        const Vector3 v = normalizeVector3({eye[0] - p[0], eye[1] - p[1], eye[2] - p[2]});
        const Vector3 h = normalizeVector3(
            {v[0] + toLight_[0], v[1] + toLight_[1], v[2] + toLight_[2]});
        const float k = float(std::pow(std::max(0.0, dotVector3(n, h)), sharpness));
        for (int i = 0; i < 4; ++i)
            out[i] = k * tint[i];
    }

  private:
    static constexpr float kWhite[4] = {1, 1, 1, 1};
    Vector3 toLight_;
};

class BenchServices : public MaterialServices {
  public:
    int shadingLightCount(Scene*) override { return 2; }
    const ShadingLight* shadingLight(Scene*, int i) override { return i == 0 ? &key : &fill; }
    DirectionalLight key{{1, 1, 2}};
    DirectionalLight fill{{-2, 0.5, 1}};
};

void setPointCounters(benchmark::State& state, int threads) {
    state.counters["threads"] = threads;
    state.counters["points_per_s"] =
        benchmark::Counter(double(kPoints), benchmark::Counter::kIsIterationInvariantRate);
}

// One thread, 2, 4 and every core (0).
void onThreadCounts(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_ShadeThreeLayerMaterial(benchmark::State& state) {
    registerMaterialClasses();
    BenchServices services;
    ScopedService<MaterialServices> installed(services);
    ScopedService<MaterialStackServices> stacks(materialXStackServices());
    ScopedService<LayerMaterialShading> layers(materialXLayerShading());
    SceneX scene;
    auto* material = new MaterialX(&scene, "Bench");
    MaterialChannel* colour = material->colorChannel();
    colour->addLayer()->setColorShader(std::make_unique<ShaderColor>(ColorF{0.9f, 0.6f, 0.3f, 1}));
    colour->addLayer()->setColorShader(std::make_unique<ShaderGrid>());
    ShaderBlock* tint = colour->addLayer();
    tint->setColorShader(std::make_unique<ShaderColor>(ColorF{0.8f, 0.9f, 1.0f, 0.5f}));
    tint->setBlendingStyle(3);
    material->setSpecular(40, 0.5);

    const int threads = state.range(0) == 0 ? omp_get_max_threads() : int(state.range(0));
    const int side = 1000;
    double sum = 0.0;
    for (auto _ : state) {
        sum = 0.0;
#pragma omp parallel for num_threads(threads) reduction(+ : sum) schedule(static)
        for (int i = 0; i < kPoints; ++i) {
            SurfacePoint p;
            const double u = (i % side + 0.5) / side, v = (i / side + 0.5) / side;
            p.ua = u;
            p.va = v;
            p.ub = u + 1.0 / side;
            p.vb = v + 1.0 / side;
            p.u = u;
            p.v = v;
            p.position = {u * 10 - 5, v * 10 - 5, 0};
            p.eye = {0, 0, 20};
            p.normal = normalizeVector3({0.3 * (u - 0.5), 0.3 * (v - 0.5), 1});
            float out[4];
            material->shade(out, p, ShadeOptions{});
            sum += out[0] + out[3];
        }
        benchmark::DoNotOptimize(sum);
    }
    setPointCounters(state, threads);
}
BENCHMARK(BM_ShadeThreeLayerMaterial)->Apply(onThreadCounts);

// The machine's own ceiling for such a loop: per point only the arithmetic of the two highlights
// (normalising and raising to a power), which reads and writes nothing shared. Shading that scales
// as this loop does leaves nothing serial or shared to find; what this loop lacks of the core
// count is the machine's (shared cores, clock speed falling with the cores in use).
void BM_ArithmeticCeiling(benchmark::State& state) {
    const int threads = state.range(0) == 0 ? omp_get_max_threads() : int(state.range(0));
    const int side = 1000;
    const Vector3 lights[2] = {normalizeVector3({1, 1, 2}), normalizeVector3({-2, 0.5, 1})};
    double sum = 0.0;
    for (auto _ : state) {
        sum = 0.0;
#pragma omp parallel for num_threads(threads) reduction(+ : sum) schedule(static)
        for (int i = 0; i < kPoints; ++i) {
            const double u = (i % side + 0.5) / side, v = (i / side + 0.5) / side;
            const Vector3 n = normalizeVector3({0.3 * (u - 0.5), 0.3 * (v - 0.5), 1});
            const Vector3 view = normalizeVector3({5 - u * 10, 5 - v * 10, 20});
            for (const Vector3& l : lights) {
                const Vector3 h =
                    normalizeVector3({view[0] + l[0], view[1] + l[1], view[2] + l[2]});
                sum += std::max(0.0, dotVector3(n, l)) +
                       std::pow(std::max(0.0, dotVector3(n, h)), 40.0 + u);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    setPointCounters(state, threads);
}
BENCHMARK(BM_ArithmeticCeiling)->Apply(onThreadCounts);

}  // namespace
