// The Animation Controls panel's Easy strips and preset menus over the twenty-character title
// (one object per character, bevelled, with a sphere, a floor and three lights), each character
// moved by a track of pose, transition, pose over 100 frames, the transition selected, the
// scene at the transition's middle, seen through one scene view of the 3D Preview's size.
//
//  - easySliderDragStep/W: one step of a drag of the Easy "Start Smoothing" slider (the value
//    handed to its Advanced twin, the transition's smoothing read and stored, the track
//    prepared again, the scene moved to the frame) and the view redrawn. Budget: 33 ms. W = 1:
//    the view's client 1 x 1, so that the driver rasterizes next to nothing: our side of the
//    step; W = 638: the view at the 3D Preview's size, the driver's rasterizing included.
//  - viewRedrawBeside/W (reference): the view redrawn alone.
//  - presetMenusFill/N: the five preset menus rebuilt from their folders with N presets in the
//    transition presets folder, then the transition presets menu's pop-up built as its opening
//    builds it. Budget for 200: 100 ms. N = 0 is the reference: the folders alone.
//
//   taskset -c 13 build/release/bench/bench_anim_easy_presets --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one line)

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/animation_presets.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/views/orvik_scene_view.h"
#include "bench/animated_title_bench.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/menu.h"
#include "tests/support/test_folders.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace {

constexpr int kEasyViewWidth = 638, kEasyViewHeight = 495;
constexpr int kEasyTitleFrames = 100;
constexpr int kEasyStartSmoothing = 10126, kTransitionPresetsMenu = 10332;

struct EasyPresetsBench : benchfixture::TitleSceneBench {
    // The presets folder is the bench's own.
    TestFolders folders;
    benchfixture::DocumentSceneAnimation animation;
    std::optional<ScopedService<AnimationServices>> installedAnimation;
    OrvikTrackManager tracks;
    std::unique_ptr<OrvikSceneView> view;
    std::unique_ptr<OrvikAnimControlPanel> panel;
    int presetsListed = 0;

    EasyPresetsBench() {
        if (!whyNot.empty()) return;
        SceneX* scene = scenes->getDocumentScene();
        animation.scene = scene;
        installedAnimation.emplace(animation);
        tracks.setRowsShown(true);
        animateTitle(*scene);
        view = std::make_unique<OrvikSceneView>(vqRect(0, 0, kEasyViewWidth, kEasyViewHeight),
                                                top.get(), 8, title->camera->getName(), *scenes,
                                                nullptr);
        if (!view->getContext().renderingContext) whyNot = "no context for the view";
        panel = std::make_unique<OrvikAnimControlPanel>(
            vqRect(0, 0, OrvikAnimControlPanel::kContentWidth,
                   OrvikAnimControlPanel::kContentHeight),
            top.get(), *scenes, &tracks);
        panel->show();
        panel->refreshContents(0);
    }
    ~EasyPresetsBench() {
        panel.reset();
        view.reset();
        tracks.setRowsShown(false);
    }

    // Pose, transition, pose over the characters, each character further along its own line;
    // the transition selected and current, the scene at its middle.
    void animateTitle(SceneX& scene) {
        AnimTrack* track = benchfixture::animateCharacters(
            scene, title->characters, 3, kEasyTitleFrames / 3,
            [](int, PtrArray<DAGNode*>& elements) {
                for (int c = 0; c < elements.count(); ++c) {
                    Transform& placing = elements[c]->getTransform();
                    const Vector3 at = placing.getTranslate();
                    placing.setTranslate({at[0], at[1] + 2.0 * c, 10.0});
                }
            });
        track->setSelected(true);
        track->getSegment(1)->setSelected(true);
        track->getSegment(1)->setCurrent(true);
        tracks.goToTime(50, true, false, true);
    }

    void redraw() {
        vqEvent paint;
        view->draw(paint);
    }
    // The view's client: width 1 (and height 1), or the 3D Preview's size.
    void sizeView(int width) {
        const bool tiny = width <= 1;
        view->setRect(vqRect(0, 0, tiny ? 1 : kEasyViewWidth, tiny ? 1 : kEasyViewHeight));
        redraw();
    }

    // The transition presets folder holding count presets (made once per count).
    void holdPresets(int count) {
        namespace fs = std::filesystem;
        const fs::path folder = getAnimPresetPath(kTransitionPresetsFolder, nullptr).c_str();
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int i = 0; i < count; ++i)
            std::ofstream(folder / ("Preset " + std::to_string(1000 + i)))
                << " overlap " << i << "\n";
    }
};

EasyPresetsBench& easyBench() {
    static EasyPresetsBench bench;
    return bench;
}

void easySliderDragStep(benchmark::State& state) {
    EasyPresetsBench& bench = easyBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    bench.sizeView(int(state.range(0)));
    auto* slider = bench.panel->findControlAs<vqSlider>(kEasyStartSmoothing);
    if (!slider) {
        state.SkipWithError("no Easy Start Smoothing slider");
        return;
    }
    vqControlChange press{.value = 0.0, .phase = vqChangePhase::begins, .id = kEasyStartSmoothing};
    bench.panel->takeChange(press, false);
    int step = 0;
    for (auto _ : state) {
        const double value = double(step++ % 100);
        slider->setValueRaw(value);
        bench.panel->takeChange(
            {.value = value, .phase = vqChangePhase::continues, .id = kEasyStartSmoothing}, false);
        bench.redraw();
    }
    bench.panel->takeChange({.value = 0.0, .phase = vqChangePhase::ends, .id = kEasyStartSmoothing},
                            false);
}
BENCHMARK(easySliderDragStep)
    ->Arg(1)
    ->Arg(kEasyViewWidth)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void viewRedrawBeside(benchmark::State& state) {
    EasyPresetsBench& bench = easyBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    bench.sizeView(int(state.range(0)));
    for (auto _ : state)
        bench.redraw();
}
BENCHMARK(viewRedrawBeside)
    ->Arg(1)
    ->Arg(kEasyViewWidth)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void presetMenusFill(benchmark::State& state) {
    EasyPresetsBench& bench = easyBench();
    if (!bench.panel) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    bench.holdPresets(int(state.range(0)));
    auto* menu = bench.panel->findControlAs<vqMenu>(kTransitionPresetsMenu);
    for (auto _ : state) {
        bench.panel->fillPresetMenus();
        platform::Menu popup;
        menu->buildNativeMenu(popup, menu->getSelectedValue(), -1, false);
        benchmark::DoNotOptimize(popup);
    }
    state.counters["items"] = double(menu->itemCount());
}
BENCHMARK(presetMenusFill)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
