// The Object Controls panel on the headless window layer over a new document holding a cube, a
// null inside a group and an imported mesh.
//
//  - objectPanelOpen: the panel made with its header and all eight pages (some 300 controls),
//    refreshed onto the cube's page and the page's panes painted once, then deleted. Beside it,
//    outputPanelOpen: the Output panel (twenty controls) made, shown and deleted, the reference
//    of a panel's opening.
//  - pageSwitch: the selection changes between the three objects and the refresh shows each
//    one's page (hiding the others, stacking its panes) and paints it. Beside it,
//    sameSelectionRefresh: the refresh with the selection unchanged (the page laid out again).
//
//   taskset -c 7 build/dev/bench/bench_object_controls_panel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>

#include "app/panels/orvik_object_panel.h"
#include "app/panels/orvik_output_panel.h"
#include "app/panes/vq_twirly_pane.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"

namespace {

struct ObjectControlsBench : benchfixture::SceneManagerBench {
    ObjectControlsBench() {
        startSceneManager();
        showDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), 400, 600);
        SceneX& scene = *scenes->getDocumentScene();
        auto* cube = new ObjectP(&scene, "Cube");
        cube->setPrimitiveType(kPrimitiveCube);
        cube->setParentByName(scene.getRoot()->getName());
        auto* group = new ObjectP(&scene, "Group");
        group->setPrimitiveType(kPrimitiveGroupNull);
        group->setParentByName(scene.getRoot()->getName());
        auto* null = new ObjectP(&scene, "Inner");
        null->setPrimitiveType(kPrimitiveNull);
        null->setParentByName("Group");
        auto* mesh = new ObjectP(&scene, "Mesh");
        mesh->setPrimitiveType(kPrimitiveCustom);
        mesh->setParentByName(scene.getRoot()->getName());
        objects[0] = cube;
        objects[1] = null;
        objects[2] = mesh;
    }

    std::unique_ptr<OrvikObjectPanel> openPanel() {
        auto panel = std::make_unique<OrvikObjectPanel>(
            vqRect(0, 0, OrvikObjectPanel::kDefaultWidth, OrvikObjectPanel::kDefaultHeight),
            top.get(), scenes.get());
        panel->show();
        return panel;
    }
    void select(int index) {
        SceneX& scene = *scenes->getDocumentScene();
        scene.clearSelection(false);
        scene.addToSelection(objects[index], 0, false, false);
    }

    ObjectP* objects[3] = {};
};

ObjectControlsBench& controlsBench() {
    static ObjectControlsBench bench;
    return bench;
}

// The panes of the page shown, and every control in them, painted.
void paintPage(OrvikObjectPanel& panel) {
    vqEvent paint;
    OrvikObjectPanel::Page* page = panel.getCurrentPage();
    if (!page) return;
    for (vqTwirlyPane* pane : *page) {
        pane->draw(paint);
        for (int i = 0; i < pane->builtControlCount(); ++i)
            pane->builtControlAt(i)->draw(paint);
    }
}

void objectPanelOpen(benchmark::State& state) {
    ObjectControlsBench& bench = controlsBench();
    bench.select(0);
    for (auto _ : state) {
        auto panel = bench.openPanel();
        panel->refresh(0);
        paintPage(*panel);
    }
}
BENCHMARK(objectPanelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void outputPanelOpen(benchmark::State& state) {
    ObjectControlsBench& bench = controlsBench();
    for (auto _ : state) {
        auto panel = std::make_unique<OrvikOutputPanel>(bench.top.get(), *bench.scenes);
        panel->show();
    }
}
BENCHMARK(outputPanelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void pageSwitch(benchmark::State& state) {
    ObjectControlsBench& bench = controlsBench();
    auto panel = bench.openPanel();
    int next = 0;
    for (auto _ : state) {
        bench.select(next);
        panel->refresh(0);
        paintPage(*panel);
        next = (next + 1) % 3;
    }
}
BENCHMARK(pageSwitch)->Unit(benchmark::kMicrosecond)->UseRealTime();

void sameSelectionRefresh(benchmark::State& state) {
    ObjectControlsBench& bench = controlsBench();
    auto panel = bench.openPanel();
    bench.select(0);
    for (auto _ : state) {
        panel->refresh(0);
        paintPage(*panel);
    }
}
BENCHMARK(sameSelectionRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
