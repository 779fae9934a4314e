// The Animation Timeline panel on the headless window layer over a new document.
//
//  - timelinePanelOpen: the panel made with its transport buttons, time fields, frame-rate menu
//    and ruler, laid out for a 1200 x 300 frame, showing the document's time settings (the scene
//    evaluated at its current frame through the track manager) and every control painted once,
//    then deleted. The aim is under 100 ms.
//  - placeholderPanelOpen, the reference: the placeholder the workspace showed for the panel
//    before, made, painted and deleted the same way.
//
//   taskset -c 7 build/dev/bench/bench_timeline_panel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>

#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/panels/vq_placeholder_panel.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_timeline.h"

namespace {

// The track manager works on the document, as in the program.
class TimelineBenchAnimation : public AnimationServices {
  public:
    SceneX* currentScene() override { return scenes ? scenes->getDocumentScene() : nullptr; }
    OrvikSceneManager* scenes = nullptr;
};

// A new document as File > New makes it: the panel draws no scene, so it needs no OpenGL.
struct TimelinePanelBench : benchfixture::SceneManagerBench {
    TimelineBenchAnimation animation;
    std::optional<ScopedService<AnimationServices>> installedAnimation;
    OrvikTrackManager tracks;

    TimelinePanelBench() {
        startSceneManager();
        animation.scenes = scenes.get();
        installedAnimation.emplace(animation);
        showDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), 1200, 300);
    }
    ~TimelinePanelBench() {
        closeDocument();
        installedAnimation.reset();
    }
};

TimelinePanelBench& panelBench() {
    static TimelinePanelBench bench;
    return bench;
}

const vqRect kTimelineBenchFrame(0, 0, 1200, 300);

void paintTimelineControls(OrvikAnimTimelinePanel& panel) {
    vqEvent paint;
    panel.draw(paint);
    for (int id = OrvikAnimTimelinePanel::kFirstFrameId;
         id <= OrvikAnimTimelinePanel::kPlayWorkAreaId; ++id)
        if (vqPictureButton* button = panel.getTransportButton(id)) button->draw(paint);
    vqWindow* const controls[] = {panel.getRuler(), panel.getTimeField(), panel.getStartField(),
                                  panel.getDurationField(), panel.getFrameRateMenu()};
    for (vqWindow* control : controls) control->draw(paint);
}

void timelinePanelOpen(benchmark::State& state) {
    TimelinePanelBench& bench = panelBench();
    for (auto _ : state) {
        auto panel = std::make_unique<OrvikAnimTimelinePanel>(bench.top.get(), &bench.tracks);
        panel->setRect(kTimelineBenchFrame);
        panel->updatePanel();
        panel->show();
        paintTimelineControls(*panel);
    }
}
BENCHMARK(timelinePanelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void placeholderPanelOpen(benchmark::State& state) {
    TimelinePanelBench& bench = panelBench();
    for (auto _ : state) {
        auto panel = std::make_unique<vqPlaceholderPanel>(bench.top.get(), "Animation Timeline",
                                                          975, 400);
        panel->setRect(kTimelineBenchFrame);
        panel->show();
        vqEvent paint;
        panel->draw(paint);
    }
}
BENCHMARK(placeholderPanelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
