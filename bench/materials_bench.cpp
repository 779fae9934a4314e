// Materials: a channel of three layers (a colour, an image, a colour in a blend mode) evaluated at
// a million footprints on one thread and on every core, and the image cache's first load of a
// 4096 x 4096 picture into a mipmapped OpenGL texture.

#include <benchmark/benchmark.h>
#include <omp.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "core/scene_x.h"
#include "io/image_files.h"
#include "materials/image_cache.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_classes.h"
#include "materials/material_services.h"
#include "materials/raster_image.h"
#include "materials/shader_color.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"

namespace {

constexpr int kFootprints = 1000000;

class BenchServices : public MaterialServices {
  public:
    ImageCache* imageCache() override { return cache; }
    ImageCache* cache = nullptr;
};

// The image layer: the picture of an image map sampled over the footprint.
class MapShader : public Shader {
  public:
    explicit MapShader(ImageMap* map) : Shader(kKindImage), map_(map) {}
    CommandTable* getCommandTable() override { return classCommandTable<MapShader>(); }
    const char* getClassName() override { return "MapShader"; }
    bool equalsSettings(const Shader& other) const override { return equalsBase(other); }
    std::unique_ptr<Shader> clone() const override { return std::make_unique<MapShader>(map_); }
    const char* getTypeName() const override { return "Image"; }
    const char* getDisplayName() const override { return "Image"; }
    const char* getHelpText() const override { return ""; }
    bool hasEditor() const override { return false; }
    bool hasTransparency() const override { return true; }
    void evaluate(float out[4], bool, double ua, double va, double ub, double vb, double time,
                  bool, int, int) const override {
        bool found = false;
        map_->sampleFootprint(ua, va, ub, vb, time, found, out);
    }

  private:
    ImageMap* map_;
};

// A 1024 x 1024 picture handed to the cache as an external map, its sampler built before the
// loops fan out.
struct ChannelSetUp {
    ChannelSetUp() : installed(Service<MaterialServices>::install(&services)) {
        services.cache = &cache;
        auto picture = std::make_unique<RasterImage>(1024, 1024, RasterImage::kFloatRGBA);
        for (int y = 0; y < 1024; ++y) {
            for (int x = 0; x < 1024; ++x) {
                const float p[4] = {x / 1024.0f, y / 1024.0f, float((x ^ y) & 255) / 255.0f,
                                    1.0f};
                picture->setPixel(x, y, p);
            }
        }
        picture->setName("|ExtMap1");
        cache.addExternalImage(std::move(picture), 0.0, true);
        auto* file = new ImageFile(&scene, "Picture");
        file->setPath("|ExtMap1");
        map = new ImageMap(&scene, "PictureMap");
        map->setImageFile("Picture");

        ShaderBlock* top = channel.addLayer();
        top->setColorShader(std::make_unique<ShaderColor>(ColorF{0.9f, 0.6f, 0.3f, 1.0f}));
        top->setBlendingStyle(kBlendMultiply);
        top->setBlendingAmount(0.7);
        ShaderBlock* image = channel.addLayer();
        image->setColorShader(std::make_unique<MapShader>(map));
        image->setBlendingAmount(0.8);
        ShaderBlock* bottom = channel.addLayer();
        bottom->setColorShader(std::make_unique<ShaderColor>(ColorF{0.2f, 0.3f, 0.4f, 1.0f}));
        float warm[4];
        channel.evaluateLayers(warm, false, 0.5, 0.5, 0.51, 0.51, 0.0, nullptr, false, 0, 0,
                               false, false);
    }
    ~ChannelSetUp() { Service<MaterialServices>::install(installed); }

    BenchServices services;
    MaterialServices* installed;
    ImageCache cache;
    SceneX scene;
    ImageMap* map = nullptr;
    MaterialChannelColor channel;
};

void BM_ChannelOfThreeLayers(benchmark::State& state) {
    ChannelSetUp setUp;
    const int threads = state.range(0) == 0 ? omp_get_max_threads() : int(state.range(0));
    const double step = 1.0 / 1000.0;
    double checksum = 0.0;
    for (auto _ : state) {
        double sum = 0.0;
#pragma omp parallel for num_threads(threads) reduction(+ : sum) schedule(static)
        for (int i = 0; i < kFootprints; ++i) {
            const double u = (i % 1000) * step, v = (i / 1000) * step;
            float out[4];
            setUp.channel.evaluateLayers(out, false, u, v, u + step, v + step, 0.0, nullptr,
                                         false, 0, 0, false, false);
            sum += out[0];
        }
        checksum += sum;
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["threads"] = threads;
    state.SetItemsProcessed(int64_t(state.iterations()) * kFootprints);
}
BENCHMARK(BM_ChannelOfThreeLayers)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 4096 x 4096 picture file read by the cache, then its mipmapped texture made.
void BM_FirstLoadIntoMipmappedTexture(benchmark::State& state) {
    startImageFiles();
    const std::string path = "/tmp/tolbrent_bench_4096.bmp";
    {
        RasterImage picture(4096, 4096, RasterImage::kByteRGBA);
        for (int y = 0; y < 4096; y += 1) {
            for (int x = 0; x < 4096; x += 1) {
                const float p[4] = {(x & 255) / 255.0f, (y & 255) / 255.0f, 0.5f, 1.0f};
                picture.setPixel(x, y, p);
            }
        }
        if (picture.saveToFile(path.c_str(), false) != 0) {
            state.SkipWithError("the picture could not be written");
            stopImageFiles();
            return;
        }
    }
    namespace gl = platform::gl;
    std::unique_ptr<gl::Context> context;
    if (gl::openDisplay()) context = gl::Context::create(gl::chooseConfig({}));
    if (!context || !gl::makeCurrent(nullptr, context.get())) {
        state.SkipWithError("no OpenGL context");
        stopImageFiles();
        return;
    }
    BenchServices services;
    MaterialServices* previous = Service<MaterialServices>::install(&services);
    double readSeconds = 0.0, uploadSeconds = 0.0;
    for (auto _ : state) {
        ImageCache cache;
        services.cache = &cache;
        SceneX scene;
        auto* map = new ImageMap(&scene, "Big");
        map->setImagePath(path.c_str());
        const auto start = std::chrono::steady_clock::now();
        CachedTexture* entry = cache.getTexture(map, 0.0, true, false);
        const auto loaded = std::chrono::steady_clock::now();
        const GLuint texture = entry ? entry->getTextureName() : 0;
        glFinish();
        const auto uploaded = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(texture);
        readSeconds += std::chrono::duration<double>(loaded - start).count();
        uploadSeconds += std::chrono::duration<double>(uploaded - loaded).count();
        services.cache = nullptr;
    }
    // The share of the file's reading and of the texture with its mipmaps, in milliseconds.
    state.counters["read_ms"] = readSeconds * 1000.0 / double(state.iterations());
    state.counters["texture_ms"] = uploadSeconds * 1000.0 / double(state.iterations());
    Service<MaterialServices>::install(previous);
    gl::makeCurrent(nullptr, nullptr);
    context.reset();
    std::remove(path.c_str());
    stopImageFiles();
}
BENCHMARK(BM_FirstLoadIntoMipmappedTexture)->Iterations(3)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
