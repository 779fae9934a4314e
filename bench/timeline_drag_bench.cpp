// One step of a timeline drag through the timeline's controller, in frames, over a document of 20
// object tracks of 5 segments each (pose, transition, pose, transition, pose of 10 frames over
// frames 0 to 49: 100 segments), each track moving its own primitive:
//
//  - timelineMultiRowMoveStep: the last pose of every row selected and moved, alternately 3 and
//    1 frames right of where the drag began: every row held back at the drag's start, asked the
//    offset it allows, moved by the one they all allow, and announced. The aim is under 16 ms.
//  - timelineOneRowMoveStep, the reference: the same step with only the first row's last pose
//    selected, so that one row moves.
//  - timelineMultiRowScaleStep: the last three segments of every row selected, the run scaled by
//    its right edge alternately 6 and 2 frames: the rows agree on one scale.
//
//   taskset -c 7 build/release/bench/bench_timeline_drag --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "managers/timeline_controller.h"
#include "managers/timeline_model.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr int kTracks = 20;
constexpr int kSegmentsPerTrack = 5;
constexpr int kSegmentFrames = 10;

class SceneServices : public AnimationServices {
  public:
    SceneX* currentScene() override { return scene; }
    SceneX* scene = nullptr;
};

// The scene makes its animation globals through the registered class.
struct Registrations {
    Registrations() {
        registerAnimGlobalsClass();
        registerAnimTrackClass();
    }
};

struct DragBench {
    Registrations registrations;
    SceneX scene;
    SceneServices services;
    std::unique_ptr<ScopedService<AnimationServices>> installed;
    OrvikTrackManager tracks;
    TimelineModel model;
    TimelineController controller{model, tracks};

    DragBench() {
        services.scene = &scene;
        installed = std::make_unique<ScopedService<AnimationServices>>(services);
        getAnimGlobals(&scene)->setFrameEnd(300);
        tracks.setFrameClamp(false);
        for (int t = 0; t < kTracks; ++t) {
            const std::string name = "Bench" + std::to_string(t);
            auto* node = new ObjectP(&scene, name.c_str());
            node->setPrimitiveType(4);
            node->linkParent(scene.getRoot());
            auto* track =
                new AnimTrack(&scene, (name + "_AnimTrack").c_str(), AnimTrack::kObjectTrack);
            track->setTrackNode(node);
            PtrArray<DAGNode*> elements, cameras;
            elements.append(node);
            track->setAssociatedObjects(elements);
            for (int s = 0; s < kSegmentsPerTrack; ++s) {
                node->getTransform().setTranslate({double(t), double(s), 0.0});
                const int first = s * kSegmentFrames;
                track->insertSegment(elements, cameras,
                                     s % 2 ? AnimTrack::kTransitionKind : AnimTrack::kPoseKind,
                                     first, first + kSegmentFrames - 1);
            }
            track->updateSegments(-1);
        }
        model.bindScene(&scene);
    }
    ~DragBench() { model.bindScene(nullptr); }

    // The segments from..last of the given rows selected, the rest not.
    void select(int rows, int from) {
        model.clearSelection();
        for (int r = 0; r < rows; ++r)
            for (int i = from; i < kSegmentsPerTrack; ++i)
                model.setSelected(r, i, true);
    }
};

DragBench& dragBench() {
    static DragBench bench;
    return bench;
}

// Steps of a drag of the first row's last segment by `far` and `near` frames in turn, begun
// before the timing and ended after it.
void dragSteps(benchmark::State& state, TimelineController::DragTarget target, int rows,
               int from, bool scale, int far, int near) {
    DragBench& bench = dragBench();
    bench.select(rows, from);
    TimelineDragChoices choices;
    choices.scaleRun = scale;
    choices.multiRow = true;
    const int last = kSegmentsPerTrack - 1;
    if (bench.controller.drag(target, 0, last, far, vqChangePhase::begins, choices) == 0) {
        state.SkipWithError("the drag did not move the segment");
        return;
    }
    int offset = far;
    for (auto _ : state) {
        offset = offset == far ? near : far;
        benchmark::DoNotOptimize(
            bench.controller.drag(target, 0, last, offset, vqChangePhase::continues, choices));
    }
    bench.controller.drag(target, 0, last, 0, vqChangePhase::ends, choices);
    state.SetItemsProcessed(state.iterations() * rows);
}

void timelineMultiRowMoveStep(benchmark::State& state) {
    dragSteps(state, TimelineController::DragTarget::selectedRun, kTracks, kSegmentsPerTrack - 1,
              false, 3, 1);
}
BENCHMARK(timelineMultiRowMoveStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

void timelineOneRowMoveStep(benchmark::State& state) {
    dragSteps(state, TimelineController::DragTarget::selectedRun, 1, kSegmentsPerTrack - 1, false,
              3, 1);
}
BENCHMARK(timelineOneRowMoveStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

void timelineMultiRowScaleStep(benchmark::State& state) {
    dragSteps(state, TimelineController::DragTarget::end, kTracks, kSegmentsPerTrack - 3, true, 6,
              2);
}
BENCHMARK(timelineMultiRowScaleStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
