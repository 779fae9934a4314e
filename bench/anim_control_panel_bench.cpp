// The Animation Controls panel on the headless window layer over a new document, hosted in its
// holder as the frame manager hosts it (975 x 411 content, both scroll bars allowed).
//
//  - panelOpen: the panel made with every control of its frame and pages, refreshed once,
//    laid out in its holder and painted (every window waiting for paint), then deleted.
//  - switchControlSet: a click's command on "Advanced", then on "Easy": each the flag set, the
//    page chosen again, the holder laid out again and what changed painted; per switch.
//  - resizeStep: the holder resized by one step of a drag of its frame's edge (between 600 x 300
//    and 1100 x 500), the panel laid out again and painted.
//
//   taskset -c 7 build/dev/bench/bench_anim_control_panel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>

#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/panels/vq_panel.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "platform/ui/test_input.h"
#include "toolkit/window/vq_event.h"

namespace {

struct AnimControlPanelBench : benchfixture::SceneManagerBench {
    AnimControlPanelBench() {
        startSceneManager();
        showDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), 1100, 500);
    }

    // A holder of the panel's id and the panel in it, shown at the holder's size.
    struct Hosted {
        std::unique_ptr<vqPanel> holder;
        OrvikAnimControlPanel* panel = nullptr;
    };
    Hosted openPanel() {
        using Panel = OrvikAnimControlPanel;
        Hosted hosted;
        hosted.holder = std::make_unique<vqPanel>(vqRect(0, 0, 800, 400), top.get(),
                                                  "Animation Controls", Panel::kPanelId);
        hosted.holder->setScrollbarsEnabled(true, true);
        auto* panel = new Panel(vqRect(0, 0, Panel::kContentWidth, Panel::kContentHeight),
                                hosted.holder.get(), *scenes, nullptr);
        panel->setContentWidth(Panel::kContentWidth, false);
        panel->setContentHeight(Panel::kContentHeight, false);
        hosted.holder->setContent(panel);
        hosted.holder->show();
        panel->show();
        hosted.holder->layout(vqRect(0, 0, 800, 400), true);
        hosted.panel = panel;
        return hosted;
    }
};

AnimControlPanelBench& panelBench() {
    static AnimControlPanelBench bench;
    return bench;
}

// Every window that waits for paint painted, as the loop does when its queue is empty.
void paintWaitingWindows() {
    platform::test::pumpUntilIdle();
}

void panelOpen(benchmark::State& state) {
    AnimControlPanelBench& bench = panelBench();
    for (auto _ : state) {
        AnimControlPanelBench::Hosted hosted = bench.openPanel();
        hosted.panel->refreshPanel();
        paintWaitingWindows();
    }
    state.counters["windows"] = double(bench.openPanel().panel->ownedWindowCount());
}
BENCHMARK(panelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void switchControlSet(benchmark::State& state) {
    AnimControlPanelBench& bench = panelBench();
    AnimControlPanelBench::Hosted hosted = bench.openPanel();
    int box = OrvikAnimControlPanel::kAdvancedBoxId;
    for (auto _ : state) {
        hosted.panel->sendCommand(box, 0);
        paintWaitingWindows();
        box = box == OrvikAnimControlPanel::kAdvancedBoxId ? OrvikAnimControlPanel::kEasyBoxId
                                                           : OrvikAnimControlPanel::kAdvancedBoxId;
    }
}
BENCHMARK(switchControlSet)->Unit(benchmark::kMicrosecond)->UseRealTime();

void resizeStep(benchmark::State& state) {
    AnimControlPanelBench& bench = panelBench();
    AnimControlPanelBench::Hosted hosted = bench.openPanel();
    int step = 0;
    for (auto _ : state) {
        // Out and back over 50 steps of 10 by 4 pixels.
        const int k = step < 50 ? step : 100 - step;
        hosted.holder->layout(vqRect(0, 0, 600 + 10 * k, 300 + 4 * k), true);
        paintWaitingWindows();
        step = (step + 1) % 100;
    }
}
BENCHMARK(resizeStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
