// The multi-track timeline on the headless window layer over a document of 100 object tracks of
// 10 segments each (poses and transitions of 10 frames, frames 0 to 99), in a 1200 x 600 panel:
//
//  - timelineVerticalScrollStep: the rows scrolled by one row (alternately down and up), the
//    name column with them, and the timeline painted. The aim is under 16 ms.
//  - timelineHorizontalScrollStep: the time axis scrolled by one frame (alternately right and
//    left): the ruler, the scene's visible range, every row's bars laid out again, the scroll
//    bars and a paint. The aim is under 16 ms.
//  - timelineBarDragStep: one step of a drag of a row's last bar through the pointer (pressed once
//    before the timing, moved alternately 3 frames right and back): the controller's frames and
//    undo merge, the row's layout and a paint. The aim is under 16 ms.
//  - timelineZoomStep: the rows' zoom in and zoom out in turn, as the panel's command (one undo
//    step of the visible range each), with the rows laid out again and a paint. Under 16 ms.
//  - timelineScrollBarStep: a line forward and back in turn through the horizontal scroll bar's
//    command, its undo step, the layout and a paint. Under 16 ms.
//  - timelineTrackCommandStep: "Track Commands" > "Select All Segments" of a row (a different row
//    each step): its undo step, the track refresh (every track recomputed, the scene evaluated,
//    the menu and the controls) and a paint. Under 16 ms.
//  - timelinePasteFiftySegments: the 50 segments of rows 0-4, copied once, pasted onto the 50
//    selected segments of rows 5-9, every track recomputed. Under 100 ms.
//  - timelinePanelWithTracksOpen: the Animation Timeline panel made with its track rows over the
//    document, laid out, refreshed, shown and painted, then deleted. The aim is under 200 ms.
//  - timelinePanelWithoutTracksOpen, the reference: the same panel without its track rows (its
//    tracks' names list made all the same).
//
//   taskset -c 7 build/dev/bench/bench_timeline_multi_track --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/timeline/timeline_multi_track.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/undo_snapshots.h"
#include "document/object_scrap.h"
#include "managers/timeline_model.h"
#include "managers/timeline_segment_clipboard.h"
#include "objects/primitives/object_p.h"
#include "toolkit/window/vq_event.h"

namespace {

constexpr int kBenchTracks = 100;
constexpr int kBenchSegmentsPerTrack = 10;
constexpr int kBenchSegmentFrames = 10;
const vqRect kMultiTrackBenchFrame(0, 0, 1200, 600);

// The track manager works on the document, as in the program.
class MultiTrackBenchAnimation : public AnimationServices {
  public:
    SceneX* currentScene() override { return scenes ? scenes->getDocumentScene() : nullptr; }
    OrvikSceneManager* scenes = nullptr;
};

// Track i animates its own primitive with poses and transitions in turn over frames 0 to 99.
void addBenchTracks(SceneX& scene) {
    registerAnimTrackClass();
    for (int t = 0; t < kBenchTracks; ++t) {
        const std::string name = "Bench" + std::to_string(t);
        auto* node = new ObjectP(&scene, name.c_str());
        node->setPrimitiveType(4);
        node->linkParent(scene.getRoot());
        auto* track = new AnimTrack(&scene, (name + "_AnimTrack").c_str(), AnimTrack::kObjectTrack);
        track->setTrackNode(node);
        PtrArray<DAGNode*> elements, cameras;
        elements.append(node);
        track->setAssociatedObjects(elements);
        for (int s = 0; s < kBenchSegmentsPerTrack; ++s) {
            const int first = s * kBenchSegmentFrames;
            track->insertSegment(elements, cameras,
                                 s % 2 ? AnimTrack::kTransitionKind : AnimTrack::kPoseKind, first,
                                 first + kBenchSegmentFrames - 1);
        }
        track->updateSegments(-1);
    }
}

struct MultiTrackBench : benchfixture::SceneManagerBench {
    MultiTrackBenchAnimation animation;
    std::optional<ScopedService<AnimationServices>> installedAnimation;
    OrvikTrackManager tracks;
    TimelineModel model;

    MultiTrackBench() {
        startSceneManager();
        animation.scenes = scenes.get();
        installedAnimation.emplace(animation);
        showDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), 1200, 600);
        SceneX& scene = *scenes->getDocumentScene();
        addBenchTracks(scene);
        setSceneUndoDepth(scene, 20);
        setSceneFrameEnd(300);
        setSceneVisibleFrameStart(0);
        setSceneVisibleFrameEnd(150);
        model.setTrackManager(&tracks);
        model.bindScene(&scene);
    }
    ~MultiTrackBench() {
        model.bindScene(nullptr);
        closeDocument();
        installedAnimation.reset();
    }
    std::unique_ptr<OrvikAnimTimelinePanel> openPanel(bool withTracks) {
        auto panel = std::make_unique<OrvikAnimTimelinePanel>(top.get(), &tracks);
        if (withTracks) panel->showTracks(model, &scenes->changes());
        panel->setRect(kMultiTrackBenchFrame);
        panel->updatePanel();
        panel->show();
        return panel;
    }
};

MultiTrackBench& multiTrackBench() {
    static MultiTrackBench bench;
    return bench;
}

void paintMultiTrack(TimelineMultiTrack& timeline) {
    vqEvent paint;
    timeline.draw(paint);
}

void timelineVerticalScrollStep(benchmark::State& state) {
    MultiTrackBench& bench = multiTrackBench();
    auto panel = bench.openPanel(true);
    TimelineMultiTrack& timeline = *panel->getTracks();
    int step = 1;
    for (auto _ : state) {
        timeline.onMouseWheel(0, float(step));
        paintMultiTrack(timeline);
        step = -step;
    }
}
BENCHMARK(timelineVerticalScrollStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void timelineHorizontalScrollStep(benchmark::State& state) {
    MultiTrackBench& bench = multiTrackBench();
    auto panel = bench.openPanel(true);
    TimelineMultiTrack& timeline = *panel->getTracks();
    int step = 1;
    for (auto _ : state) {
        timeline.onMouseWheel(float(step), 0);
        paintMultiTrack(timeline);
        step = -step;
    }
}
BENCHMARK(timelineHorizontalScrollStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void timelineBarDragStep(benchmark::State& state) {
    MultiTrackBench& bench = multiTrackBench();
    // The scroll steps before may have left the view a frame on.
    setSceneVisibleFrameStart(0);
    setSceneVisibleFrameEnd(150);
    auto panel = bench.openPanel(true);
    TimelineMultiTrack& timeline = *panel->getTracks();
    // The last segment of the first row (the others stand between neighbours they may not
    // overlap), pressed in its middle; the drag begins 3 frames on, at the middle of that frame.
    const int last = kBenchSegmentsPerTrack - 1;
    const int lastFirst = last * kBenchSegmentFrames;
    const vqRect bar = timeline.barRect(0, last);
    const TimelinePixels& pixels = timeline.pixels();
    const auto middleOfFrame = [&](int frame) {
        return timeline.barsLeft() + (pixels.xOfFrame(frame) + pixels.xOfFrame(frame + 1)) / 2;
    };
    const int pressed = pixels.frameAtX(bar.centerX() - timeline.barsLeft());
    vqEvent press;
    press.point = vqPoint(middleOfFrame(pressed), bar.centerY());
    timeline.onMouseDown(press);
    vqEvent move = press;
    const int away = middleOfFrame(pressed + 3);
    const int back = middleOfFrame(pressed + 1);
    move.point.x = away;
    timeline.onMouseMove(move);
    if (bench.model.segmentAt(0, last).first != lastFirst + 3) {
        state.SkipWithError("the press and move did not drag the bar");
        timeline.onMouseUp(move);
        return;
    }
    int x = away;
    for (auto _ : state) {
        x = x == away ? back : away;
        move.point.x = x;
        timeline.onMouseMove(move);
        paintMultiTrack(timeline);
    }
    timeline.onMouseUp(move);
    applyUndoSnapshot(*bench.scenes->getDocumentScene());
    bench.scenes->changes().deliver();
}
BENCHMARK(timelineBarDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void timelineZoomStep(benchmark::State& state) {
    MultiTrackBench& bench = multiTrackBench();
    auto panel = bench.openPanel(true);
    bool in = true;
    for (auto _ : state) {
        panel->onTimelineCommand(
            {in ? TimelineMultiTrack::kZoomInId : TimelineMultiTrack::kZoomOutId, 0, false});
        paintMultiTrack(*panel->getTracks());
        in = !in;
    }
}
BENCHMARK(timelineZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void timelineScrollBarStep(benchmark::State& state) {
    MultiTrackBench& bench = multiTrackBench();
    setSceneVisibleFrameStart(10);
    setSceneVisibleFrameEnd(160);
    auto panel = bench.openPanel(true);
    // The scroll kinds of a line forward and a line back.
    int kind = 14;
    for (auto _ : state) {
        panel->onTimelineCommand({TimelineMultiTrack::kHorizontalScrollBarId, kind, false});
        paintMultiTrack(*panel->getTracks());
        kind = kind == 14 ? 15 : 14;
    }
}
BENCHMARK(timelineScrollBarStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void timelineTrackCommandStep(benchmark::State& state) {
    MultiTrackBench& bench = multiTrackBench();
    auto panel = bench.openPanel(true);
    int row = 0;
    for (auto _ : state) {
        panel->onTimelineCommand({OrvikAnimTimelinePanel::kTrackCommandsId,
                                  OrvikAnimTimelinePanel::kSelectRowSegmentsItem + row, false});
        paintMultiTrack(*panel->getTracks());
        row = (row + 1) % kBenchTracks;
    }
    bench.tracks.clearRowSelection(nullptr);
}
BENCHMARK(timelineTrackCommandStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void timelinePasteFiftySegments(benchmark::State& state) {
    MultiTrackBench& bench = multiTrackBench();
    auto panel = bench.openPanel(true);
    const auto selectRows = [](int first, bool on) {
        for (int r = first; r < first + 5; ++r)
            for (AnimTrackSegment* segment : getSceneTrack(r)->getSegments())
                segment->setSelected(on);
    };
    ObjectScrap clipboard;
    selectRows(0, true);
    copyTimelineSegments(clipboard);
    selectRows(0, false);
    selectRows(5, true);
    if (clipboard.getSegments().size() != 50) {
        state.SkipWithError("the copy did not take 50 segments");
        return;
    }
    for (auto _ : state) {
        if (pasteTimelineSegments(bench.tracks, clipboard) != SegmentPaste::pasted) {
            state.SkipWithError("the paste did not match");
            break;
        }
    }
    selectRows(5, false);
}
BENCHMARK(timelinePasteFiftySegments)->Unit(benchmark::kMillisecond)->UseRealTime();

void timelinePanelWithTracksOpen(benchmark::State& state) {
    MultiTrackBench& bench = multiTrackBench();
    for (auto _ : state) {
        auto panel = bench.openPanel(true);
        paintMultiTrack(*panel->getTracks());
    }
}
BENCHMARK(timelinePanelWithTracksOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void timelinePanelWithoutTracksOpen(benchmark::State& state) {
    MultiTrackBench& bench = multiTrackBench();
    for (auto _ : state) {
        auto panel = bench.openPanel(false);
        vqEvent paint;
        panel->draw(paint);
    }
}
BENCHMARK(timelinePanelWithoutTracksOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
