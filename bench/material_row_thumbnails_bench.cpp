// A Material Editor colour row on the headless window layer over channels of one and of eight
// layers (the one layer is the reference of the same run). The layers take turns through the
// procedural shaders (an 8-octave Perlin noise, the cellular noise, a grid, a gradient, a colour
// masked by a noise), at half opacity and in different blend modes, so that every layer is seen.
//
//  - thumbnails/N: every entry's three thumbnails rendered from its layer and the channel
//    thumbnail composed from them: what the row does after the user changes a layer.
//  - setChannel/N: the row rebuilt from the channel: its entries made and loaded, their
//    thumbnails and the channel thumbnail rendered: what the user waits for when a material is
//    shown.
//
//   taskset -c 7 build/dev/bench/bench_material_row_thumbnails --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true      (one command line)

#include <benchmark/benchmark.h>

#include <memory>

#include "app/materials_ui/orvik_material_channel_kinds.h"
#include "bench/program_fixture.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_classes.h"
#include "materials/shader_color.h"
#include "materials/shader_gradient.h"
#include "materials/shader_grid.h"
#include "materials/shader_noise_perlin.h"
#include "materials/shader_noise_worley.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_window.h"

namespace {

std::unique_ptr<Shader> rowBenchPerlin() {
    auto s = std::make_unique<ShaderNoisePerlin>();
    s->params().Complexity = 8;
    s->rebuild();
    return s;
}

// Layer i of a bench channel.
std::unique_ptr<ShaderBlock> rowBenchLayer(int i) {
    auto layer = std::make_unique<ShaderBlock>();
    switch (i % 5) {
        case 0: layer->setColorShader(rowBenchPerlin()); break;
        case 1: layer->setColorShader(std::make_unique<ShaderNoiseWorley>()); break;
        case 2: layer->setColorShader(std::make_unique<ShaderGrid>()); break;
        case 3: layer->setColorShader(std::make_unique<ShaderGradient>()); break;
        default:
            layer->setColorShader(std::make_unique<ShaderColor>(ColorF{0.9f, 0.3f, 0.1f, 1.0f}));
            layer->setAlphaShader(rowBenchPerlin());
            break;
    }
    layer->setBlendingStyle(kBlendNormal + i % 6);
    layer->setBlendingAmount(i == 0 ? 1.0 : 0.5);
    return layer;
}

struct MaterialRowBench {
    MaterialRowBench() {
        platform::Options options;
        options.testClock = true;
        platform::init(options);
        previousResources = platform::Resources::install(&productResources());
        registerMaterialClasses();
        vqWindowOptions topOptions;
        topOptions.topLevel = true;
        top = std::make_unique<vqWindow>(vqRect(0, 0, 400, 900), nullptr, "Bench", topOptions);
        top->create();
    }
    ~MaterialRowBench() {
        top.reset();
        freePictureCache();
        platform::Resources::install(previousResources);
        platform::shutdown();
    }
    MaterialRowBench(const MaterialRowBench&) = delete;
    MaterialRowBench& operator=(const MaterialRowBench&) = delete;

    // A row showing a channel of the layers.
    std::unique_ptr<OrvikMaterialChannelColor> rowOf(MaterialChannelColor& channel, int layers) {
        for (int i = 0; i < layers; ++i)
            channel.addLayer(rowBenchLayer(i).get());
        auto row = std::make_unique<OrvikMaterialChannelColor>(vqRect(10, 10, 353, 55), top.get(),
                                                               100, 45, false);
        row->setActive(true);
        row->setBaseColorOn(true);
        row->setChannel(&channel);
        return row;
    }

    const platform::ResourceTables* previousResources = nullptr;
    std::unique_ptr<vqWindow> top;
};

MaterialRowBench& rowBench() {
    return benchfixture::programFixture<MaterialRowBench>();
}

void thumbnails(benchmark::State& state) {
    MaterialChannelColor channel;
    auto row = rowBench().rowOf(channel, int(state.range(0)));
    for (auto _ : state) {
        for (int i = 0; i < row->getBlockCount(); ++i) {
            OrvikShaderBlock& entry = *row->getBlock(i);
            entry.renderThumbnails(entry.getLayer(), false, OrvikShaderBlock::kRenderAll);
        }
        row->composeThumbnail(&channel);
    }
}
BENCHMARK(thumbnails)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void setChannel(benchmark::State& state) {
    MaterialChannelColor channel;
    auto row = rowBench().rowOf(channel, int(state.range(0)));
    for (auto _ : state)
        row->setChannel(&channel);
}
BENCHMARK(setChannel)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TOLBRENT_BENCHMARK_MAIN()
