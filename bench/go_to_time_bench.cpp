// Go-to-time over whole scenes, one frame per iteration, single-threaded:
//  - Objects: 100 objects on 20 tracks (each track's node and five objects; pose, transition,
//    pose, transition, pose over 250 frames);
//  - Title: a 1,000-character text (a text-block null over 1,000 character objects, each moved
//    along its own path by two transitions);
//  - TitleN/N: the same title at 20, 1,000 and 10,000 characters, stepped, to show how the time per
//    frame grows with the text.
// Each scene is visited at its 250 frames in order (Stepped: playback) and in a shuffled order
// (Random: scrubbing); the time per iteration is the time per frame, and the items per second the
// elements moved per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr int kFrames = 250;

// The scene the manager works on, as the document would hand it.
class SceneServices : public AnimationServices {
  public:
    SceneX* currentScene() override { return scene; }
    SceneX* scene = nullptr;
};

// A name from a pattern and a number (snprintf: GCC 12 warns falsely on string concatenation).
std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

ObjectP* makeNode(SceneX& scene, const std::string& name, DAGNode* parent, double x, double y) {
    auto* node = new ObjectP(&scene, name.c_str());
    node->linkParent(parent ? parent : scene.getRoot());
    node->getTransform().setTranslate({x, y, 0.0});
    return node;
}

// Poses at frames 0, 100 and 200 (50 frames each) with transitions between; before each pose
// after the first, `move` places the elements anew.
template <typename Move>
void animate(AnimTrack& track, const PtrArray<DAGNode*>& elements, Move move) {
    for (int i = 0; i < 5; ++i) {
        const bool transition = i % 2 == 1;
        if (i == 2 || i == 4) move(i / 2);
        if (transition) {
            track.appendTransition();
        } else {
            track.appendPose();
        }
        AnimTrackSegment* s = track.getSegment(track.getSegmentCount() - 1);
        s->setFrameStart(i * 50);
        s->setDuration(50);
        s->setNeedsUpdate(true);
        s->setObjectElements(elements);
        if (auto* pose = dynamic_cast<AnimPose*>(s)) {
            AnimPoseSettings& settings = pose->getPoseSettings();
            settings.shuffleSeed = settings.distributeSeed = settings.randomizeSeed = 3;
            pose->captureStart();
        }
    }
    track.updateSegments(-1);
}

// The scene makes its animation globals through the registered class.
struct Registrations {
    Registrations() { registerAnimGlobalsClass(); }
};

struct BenchScene {
    Registrations registrations;
    SceneX scene;
    SceneServices services;
    std::unique_ptr<ScopedService<AnimationServices>> installed;
    OrvikTrackManager manager;

    BenchScene() {
        services.scene = &scene;
        installed = std::make_unique<ScopedService<AnimationServices>>(services);
        getAnimGlobals(&scene)->setFrameEnd(kFrames - 1);
    }
};

// 20 tracks, each its node and five objects under it.
void buildObjects(BenchScene& b) {
    for (int t = 0; t < 20; ++t) {
        const std::string name = numbered("Track%d", t);
        auto* track = new AnimTrack(&b.scene, numbered("Track%d_AnimTrack", t).c_str(),
                                    AnimTrack::kObjectTrack);
        ObjectP* node = makeNode(b.scene, name, nullptr, 10.0 * t, 0.0);
        node->becomeNull(ObjectP::kNull3D);
        track->setTrackNode(node);
        PtrArray<DAGNode*> objects;
        for (int k = 0; k < 5; ++k)
            objects.append(makeNode(b.scene, numbered((name + ".%d").c_str(), k), node, k, 0.0));
        track->setAssociatedObjects(objects);
        PtrArray<DAGNode*> elements;
        track->collectElements(elements, -1.0);
        animate(*track, elements, [&](int step) {
            node->getTransform().setTranslate({10.0 * t, 20.0 * step, -5.0 * step});
            for (DAGNode* o : objects)
                o->getTransform().setRotate({0.0, 30.0 * step, 0.0});
        });
    }
}

// A text-block null over `characters` characters, each top-level element moved on its own path.
void buildTitleOf(BenchScene& b, int characters) {
    auto* track = new AnimTrack(&b.scene, "Title_AnimTrack", AnimTrack::kObjectTrack);
    ObjectP* node = makeNode(b.scene, "Title", nullptr, 0.0, 0.0);
    node->becomeNull(ObjectP::kNull3D);
    track->setTrackNode(node);
    ObjectP* text = makeNode(b.scene, "Title Text", nullptr, 0.0, 0.0);
    text->becomeNull(ObjectP::kNullTextBlock);
    PtrArray<DAGNode*> elements;
    elements.append(text);
    for (int i = 0; i < characters; ++i)
        elements.append(makeNode(b.scene, numbered("c%d", i), text, 0.6 * (i % 50), -(i / 50)));
    animate(*track, elements, [&](int step) {
        for (int i = 1; i < elements.count(); ++i) {
            const double a = 0.1 * i * step;
            elements[i]->getTransform().setTranslate({30.0 * std::cos(a), 30.0 * std::sin(a), 0.0});
            elements[i]->getTransform().setRotate({0.0, 0.0, 45.0 * step});
        }
    });
}

void buildTitle(BenchScene& b) {
    buildTitleOf(b, 1000);
}

template <typename Build>
void goToFrames(benchmark::State& state, Build build, int elements, bool random) {
    BenchScene b;
    build(b);
    std::vector<int> frames(kFrames);
    for (int f = 0; f < kFrames; ++f)
        frames[f] = f;
    if (random) std::shuffle(frames.begin(), frames.end(), std::mt19937(5));
    b.manager.goToTime(0.0, true, false, true);
    size_t next = 0;
    for (auto _ : state) {
        b.manager.goToTime(frames[next], false, false, true);
        next = (next + 1) % frames.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * elements);
}

void BM_GoToTime_Objects_Stepped(benchmark::State& state) {
    goToFrames(state, buildObjects, 120, false);
}
void BM_GoToTime_Objects_Random(benchmark::State& state) {
    goToFrames(state, buildObjects, 120, true);
}
void BM_GoToTime_Title_Stepped(benchmark::State& state) {
    goToFrames(state, buildTitle, 1001, false);
}
void BM_GoToTime_Title_Random(benchmark::State& state) {
    goToFrames(state, buildTitle, 1001, true);
}
void BM_GoToTime_TitleN(benchmark::State& state) {
    const int characters = int(state.range(0));
    goToFrames(state, [characters](BenchScene& b) { buildTitleOf(b, characters); }, characters + 1,
               false);
}

BENCHMARK(BM_GoToTime_Objects_Stepped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoToTime_Objects_Random)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoToTime_Title_Stepped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoToTime_Title_Random)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoToTime_TitleN)->Arg(20)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
