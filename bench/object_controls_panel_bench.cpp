// The Object Controls panel on the headless window layer over a new document holding a cube, a
// null inside a group, an imported mesh, two extruded outlines of different styles, a lathe and a
// flag.
//
//  - objectPanelOpen: the panel made with its header and all eight pages (some 300 controls),
//    refreshed onto the cube's page and the page's panes painted once, then deleted. Beside it,
//    outputPanelOpen: the Output panel (twenty controls) made, shown and deleted, the reference
//    of a panel's opening.
//  - pageSwitch: the selection changes between the three objects and the refresh shows each
//    one's page (hiding the others, stacking its panes) and paints it. Beside it,
//    sameSelectionRefresh: the refresh with the selection unchanged (the page laid out again).
//  - selectionToFilledPanel: the selection goes from one kind to the next (an outline, the lathe,
//    the flag, the cube, then both outlines, the first of them primary) and the refresh shows and
//    fills each page (the Info pane's transform, shading, meshing and smoothness, the bevel menus,
//    the shape and flag panes) and paints it: what a click in the 3D Preview costs the panel.
//
//   taskset -c 7 build/dev/bench/bench_object_controls_panel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/panels/orvik_object_panel.h"
#include "app/panels/orvik_output_panel.h"
#include "app/panes/vq_twirly_pane.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "tests/objects/extruded_fixtures.h"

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
        makeShapes(scene);
    }

    // The kinds whose pages have the most to fill.
    void makeShapes(SceneX& scene) {
        const char* root = scene.getRoot()->getName();
        makeRectProfile(scene, "Plate face", 40, 20);
        auto extruded = [&](const char* name, const char* styleName, double depth) {
            auto* style = new ObjectXStyle(&scene, styleName);
            style->depth = depth;
            auto* object = new ObjectX(&scene, name);
            object->setFace("Plate face");
            object->setStyle(styleName);
            object->setParentByName(root);
            return object;
        };
        ObjectX* plate = extruded("Plate", "Deep", 30);
        ObjectX* sign = extruded("Sign", "Thin", 2);
        ObjectX* vase = extruded("Vase", "Turned", 8);
        vase->getStyle()->setExtrusionStyle(ObjectXStyle::kLathe);
        auto* flag = new FlagCluster(&scene, "Banner");
        flag->setParentByName(root);
        shapes = {{plate}, {vase}, {flag}, {objects[0]}, {plate, sign}};
    }
    void selectAll(const std::vector<SceneMember*>& members) {
        SceneX& scene = *scenes->getDocumentScene();
        scene.clearSelection(false);
        for (SceneMember* member : members)
            scene.addToSelection(member, 1, false, false);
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
    std::vector<std::vector<SceneMember*>> shapes;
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

void selectionToFilledPanel(benchmark::State& state) {
    ObjectControlsBench& bench = controlsBench();
    auto panel = bench.openPanel();
    size_t next = 0;
    for (auto _ : state) {
        bench.selectAll(bench.shapes[next]);
        panel->refresh(0);
        paintPage(*panel);
        next = (next + 1) % bench.shapes.size();
    }
}
BENCHMARK(selectionToFilledPanel)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
