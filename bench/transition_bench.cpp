// A transition of a 1,000-character text block evaluated frame by frame: the characters (0.6
// wide, 1 high, 0.2 deep) fly from 25 lines of 40 to a scattered, turned and scaled arrangement
// over 250 frames. Each iteration evaluates one frame of the 250, in order or in a shuffled
// order, so the time shown is the time per frame; items are elements, so items per second give
// the time per element. Variants: straight paths, and bowed, staggered, eased paths with the path
// action of each family (tumbling, following the path, turning about the common centre).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_transition.h"
#include "core/scene_x.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/objects/test_meshes.h"

namespace {

constexpr int kCharacters = 1000;
constexpr int kPerLine = 40;
constexpr int kFrames = 250;
constexpr int kFirstFrame = 10;

class TextNull : public TestNode {
  public:
    using TestNode::TestNode;
    bool isTextBlockNull() const override { return true; }
};

Transform at(const Vector3& t, const Vector3& r = {0, 0, 0}, double s = 1.0) {
    Transform out("trs", "xyz");
    out.setTranslate(t);
    out.setRotate(r);
    out.setScale({s, s, s});
    return out;
}

struct TextTransition {
    explicit TextTransition(const std::function<void(AnimTransition&)>& settings) {
        PackedObjDB mesh;
        addTestRectangle(mesh, -0.3, 0.0, 0.6, 1.0, 0.0);
        addTestRectangle(mesh, -0.3, 0.0, 0.6, 1.0, 0.2);
        auto* text = new TextNull(&scene, "Text");
        text->linkParent(scene.getRoot());
        elements.append(text);
        for (int i = 0; i < kCharacters; ++i) {
            auto* c = new TestMeshObject(&scene, ("C" + std::to_string(i)).c_str());
            c->linkParent(text);
            c->setMesh(mesh);
            c->getTransform().setOrigin({0, 0.5, 0.1});
            elements.append(c);
        }
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> spread(-60.0, 60.0), turn(-180.0, 180.0);
        auto* first = pose(0, kFirstFrame, [](int i) {
            return at({0.7 * (i % kPerLine) - 14.0, -1.2 * (i / kPerLine) + 15.0, 0.0});
        });
        transition = new AnimTransition(&scene);
        transition->setFrameStart(kFirstFrame);
        transition->setDuration(kFrames);
        transition->setObjectElements(elements);
        transition->setNeedsUpdate(true);
        segments.append(transition);
        pose(kFirstFrame + kFrames, 10, [&](int) {
            return at({spread(rng), spread(rng), spread(rng)}, {turn(rng), turn(rng), 0}, 1.5);
        });
        settings(*transition);
        (void)first;
        for (int i = 0; i < segments.count(); ++i) {
            if (!segments[i]->isTransition()) segments[i]->applyToScene(segments, i, 0);
        }
        for (int i = 0; i < segments.count(); ++i)
            segments[i]->applyToScene(segments, i, 0);
    }
    ~TextTransition() {
        for (AnimTrackSegment* s : segments)
            delete s;
    }

    template <typename Placement>
    AnimPose* pose(int start, int duration, Placement place) {
        for (int i = 1; i < elements.count(); ++i)
            elements[i]->getTransform() = place(i - 1);
        auto* p = new AnimPose(&scene);
        p->setFrameStart(start);
        p->setDuration(duration);
        p->setObjectElements(elements);
        p->setNeedsUpdate(true);
        segments.append(p);
        return p;
    }

    SceneX scene;
    PtrArray<DAGNode*> elements;
    PtrArray<AnimTrackSegment*> segments;
    AnimTransition* transition = nullptr;
};

void evaluateFrames(benchmark::State& state, const std::function<void(AnimTransition&)>& settings,
                    bool shuffled) {
    TextTransition scene(settings);
    if (!scene.transition->isPrepared()) {
        state.SkipWithError("the transition was not prepared");
        return;
    }
    std::vector<int> frames(kFrames);
    for (int i = 0; i < kFrames; ++i)
        frames[i] = kFirstFrame + i;
    if (shuffled) std::shuffle(frames.begin(), frames.end(), std::mt19937(11));
    size_t next = 0;
    for (auto _ : state) {
        scene.transition->evaluateAt(double(frames[next]), false, false);
        next = next + 1 == frames.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(scene.elements[1]->getTransform().getMatrix());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCharacters);
}

void straight(AnimTransition&) {}

void bowedStaggeredEased(AnimTransition& t, int32_t action, bool commonCentre) {
    t.getPath().bowAmount = 60;
    t.getPath().bowDirectionStyle = AnimPath::kEven;
    t.getSequenceParams().overlap = 50;
    t.getSequenceParams().startEase = 30;
    t.getSequenceParams().endEase = 30;
    t.getPathAction().actionType = action;
    t.getPathAction().amount1 = 360;
    t.getPathAction().randomSeed = 5;
    t.getPathAction().useCommonCenter = commonCentre;
}

void BM_TransitionFrame_Straight(benchmark::State& state) {
    evaluateFrames(state, straight, state.range(0) != 0);
}
void BM_TransitionFrame_BowedEasedTumbling(benchmark::State& state) {
    evaluateFrames(
        state,
        [](AnimTransition& t) { bowedStaggeredEased(t, AnimPathAction::kFreeTumble, false); },
        state.range(0) != 0);
}
void BM_TransitionFrame_BowedEasedFollowing(benchmark::State& state) {
    evaluateFrames(
        state, [](AnimTransition& t) { bowedStaggeredEased(t, AnimPathAction::kFollow3D, false); },
        state.range(0) != 0);
}
void BM_TransitionFrame_BowedEasedSpinAboutCentre(benchmark::State& state) {
    evaluateFrames(
        state, [](AnimTransition& t) { bowedStaggeredEased(t, AnimPathAction::kSpin, true); },
        state.range(0) != 0);
}

// Argument: 0 frames in order, 1 shuffled.
BENCHMARK(BM_TransitionFrame_Straight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionFrame_BowedEasedTumbling)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionFrame_BowedEasedFollowing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionFrame_BowedEasedSpinAboutCentre)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The preparation of the same transition, for scale: it runs when the transition changes.
void BM_TransitionPreparation(benchmark::State& state) {
    TextTransition scene(
        [](AnimTransition& t) { bowedStaggeredEased(t, AnimPathAction::kFreeTumble, false); });
    for (auto _ : state) {
        scene.transition->setNeedsUpdate(true);
        scene.transition->applyToScene(scene.segments, 1, 0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCharacters);
}
BENCHMARK(BM_TransitionPreparation)->Unit(benchmark::kMillisecond);

}  // namespace
