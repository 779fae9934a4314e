// A depth typed into the Object Controls panel for the twenty-character title (extruded and
// bevelled from a real font, one object per character, all of them selected and sharing one
// style), up to the 3D Preview's view drawn again, on the headless window layer with the
// program's OpenGL window contexts:
//
//  - depthEditToRepaintedView: the typed depth committed in the Depth field (its undo state, the
//    style's new depth), the announcements delivered, and the view's draw at the 3D Preview's
//    size (638 x 495), which builds the twenty meshes again from the new depth, swap included.
//    The depth goes back and forth between 20 and 21, so that every iteration rebuilds.
//  - unchangedViewRedrawBeside: the same view drawn again with nothing changed, in the same run:
//    the drawing's share of the edit's time.
//
//   taskset -c 13 build/dev/bench/bench_object_controls_edit --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one line)

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "app/panels/orvik_object_panel.h"
#include "app/views/orvik_scene_view.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "core/services.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_slider.h"

namespace {

constexpr int kViewWidth = 638, kViewHeight = 495;
constexpr int kDepthSliderId = 54;

// The object manager reaches the document through the scene manager's services.
struct BenchDocumentServices : SceneManagerServices {
    OrvikSceneManager* manager = nullptr;
    OrvikSceneManager* sceneManager() override { return manager; }
};

struct ObjectControlsEditBench : benchfixture::TitleSceneBench {
    BenchDocumentServices documentServices;
    std::optional<ScopedService<SceneManagerServices>> installedDocument;
    std::unique_ptr<OrvikObjectManager> objects;
    std::unique_ptr<OrvikObjectPanel> panel;
    std::unique_ptr<OrvikSceneView> view;
    vqEditField* depthField = nullptr;

    ObjectControlsEditBench() {
        if (!whyNot.empty()) return;
        documentServices.manager = scenes.get();
        installedDocument.emplace(documentServices);
        SceneX& scene = *scenes->getDocumentScene();
        // As in the program: every gesture keeps its undo state.
        setSceneUndoDepth(scene, 10);
        objects = std::make_unique<OrvikObjectManager>();
        view = std::make_unique<OrvikSceneView>(vqRect(0, 0, kViewWidth, kViewHeight), top.get(),
                                                8, title->camera->getName(), *scenes, nullptr);
        if (!view->getContext().renderingContext) {
            whyNot = "no context for the view";
            return;
        }
        panel = std::make_unique<OrvikObjectPanel>(
            vqRect(0, 0, OrvikObjectPanel::kDefaultWidth, 1000), top.get(), scenes.get());
        panel->setManagers({objects.get(), nullptr, nullptr});
        panel->show();
        scene.clearSelection(false);
        for (ObjectX* character : title->characters)
            scene.addToSelection(character, 1, false, false);
        panel->refresh(0);
        auto* slider = dynamic_cast<vqSlider*>(panel->findControl(kDepthSliderId));
        depthField = slider ? slider->getFirstField() : nullptr;
        if (!depthField) {
            whyNot = "the page shows no Depth field";
            return;
        }
        vqEvent paint;
        view->draw(paint);
    }
    ~ObjectControlsEditBench() {
        view.reset();
        panel.reset();
        objects.reset();
        installedDocument.reset();
    }

    ObjectXStyle* sharedStyle() {
        SceneX& scene = *scenes->getDocumentScene();
        for (SceneMember* member : scene.getSelectionList()) {
            if (ObjectX* object = ObjectX::fromMember(member)) return object->getStyle();
        }
        return nullptr;
    }
};

ObjectControlsEditBench& editBench() {
    static ObjectControlsEditBench bench;
    return bench;
}

void depthEditToRepaintedView(benchmark::State& state) {
    ObjectControlsEditBench& bench = editBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    vqEvent paint;
    int step = 0;
    for (auto _ : state) {
        const char* depth = step++ % 2 == 0 ? "21" : "20";
        bench.depthField->setText(depth);
        bench.depthField->notifyEdited();
        bench.scenes->changes().deliver();
        bench.view->draw(paint);
    }
    ObjectXStyle* style = bench.sharedStyle();
    const double expected = step % 2 == 1 ? 21.0 : 20.0;
    if (!style || style->depth != expected) state.SkipWithError("the depth was not taken");
}
BENCHMARK(depthEditToRepaintedView)->Unit(benchmark::kMillisecond)->UseRealTime();

void unchangedViewRedrawBeside(benchmark::State& state) {
    ObjectControlsEditBench& bench = editBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    vqEvent paint;
    for (auto _ : state) {
        bench.view->draw(paint);
    }
}
BENCHMARK(unchangedViewRedrawBeside)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
