// Building a warp layer at its finest subdivision (level 10: 495 segments a side asked, held to a
// primitive's 100, 10,201 vertices): the rebuild that reuses its planes (the warps applied again
// from the reference plane), and the build that makes the planes afresh, as a change of the
// layer's size asks.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/generated_document.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "geometry/packed_obj_db.h"
#include "managers/warp_layer_builder.h"
#include "objects/primitives/object_p.h"
#include "objects/warps/warp_instance.h"
#include "objects/warps/warp_unit.h"

namespace {

WarpUnit finestLayer() {
    WarpUnit layer;
    layer.SizeLeft = layer.SizeRight = 200;
    layer.SizeTop = layer.SizeBottom = 150;
    layer.DraftGeometryDivisions = layer.BestGeometryDivisions = 10;
    layer.instance(0).style = kWarpBendFromCenter;
    layer.instance(0).amount = 60;
    layer.instance(1).style = kWarpLinearWave;
    layer.instance(2).style = kWarpNone;
    return layer;
}

void BM_WarpLayerBuild(benchmark::State& state) {
    registerGeneratedDocumentClasses();
    const bool fresh = state.range(0) != 0;
    std::unique_ptr<SceneX> scene(buildDefaultScene("Warp", nullptr));
    WarpUnit layer = finestLayer();
    buildWarpLayer(*scene, layer, false, 0);
    for (auto _ : state) {
        layer.geometryDirty = fresh ? 1 : 0;
        benchmark::DoNotOptimize(buildWarpLayer(*scene, layer, false, 0));
    }
    auto* plane = ObjectP::fromMember(scene->findMember(kMemberTypeObject, "Warpy"));
    state.counters["vertices"] =
        plane ? plane->getDynamicGeometry(1, nullptr)->vertices.count() : 0;
}
BENCHMARK(BM_WarpLayerBuild)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
