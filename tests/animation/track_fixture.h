#pragma once
// A scene for the tracks and the track manager: the animation records' scene (anim_fixture.h)
// as the current scene, attached to an announcer whose waiting notices the tests read, the
// "AnimTrack" class registered, services that record what the manager asks of its neighbours
// (messages, playback stops), and helpers that make tracks with segments over whole frames.

#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "tests/support/timeline_playback_recorder.h"
#include "tests/animation/anim_fixture.h"

class TrackServices : public FakeAnimationServices, public TimelinePlaybackRecorder {
  public:
    SceneX* currentScene() override { return scene; }
    bool isCameraHeld() override { return cameraHeld; }

    SceneX* scene = nullptr;
    bool cameraHeld = false;
};

class TrackSceneTest : public AnimSceneTest {
  protected:
    static void SetUpTestSuite() {
        AnimSceneTest::SetUpTestSuite();
        registerAnimTrackClass();
    }

    TrackSceneTest() : trackServices_(services), trackPlayback_(services) {
        services.scene = &scene;
        scene.attachAnnouncer(&changes);
    }
    ~TrackSceneTest() override { scene.attachAnnouncer(nullptr); }

    // How many waiting notices are of the kind (and, when given, about the member).
    int announced(ChangeKind kind, const SceneMember* member = nullptr) const {
        int n = 0;
        for (const ChangeNotice& notice : changes.pending())
            if (notice.kind == kind && (!member || notice.member == member)) ++n;
        return n;
    }

    AnimTrack* track(const char* name, int type = AnimTrack::kObjectTrack) {
        return new AnimTrack(&scene, name, type);
    }
    // Appends a pose or a transition over the frames first..last, marked for preparation as a
    // segment read or inserted is.
    static AnimTrackSegment* addSegment(AnimTrack& t, int first, int last, bool transition = false) {
        if (transition) {
            t.appendTransition();
        } else {
            t.appendPose();
        }
        AnimTrackSegment* s = t.getSegment(t.getSegmentCount() - 1);
        s->setFrameStart(first);
        s->setDuration(last - first + 1);
        s->setNeedsUpdate(true);
        return s;
    }
    // An object under the root (or the given parent) at a translation.
    TestMeshObject* placedObject(const char* name, double x, DAGNode* parent = nullptr) {
        TestMeshObject* o = object(name);
        o->linkParent(parent ? parent : scene.getRoot());
        o->getTransform().setTranslate({x, 0.0, 0.0});
        return o;
    }
    // A track whose node is a null object of the track's name, with the given elements.
    AnimTrack* trackWithNode(const char* name, std::initializer_list<DAGNode*> elements,
                             int type = AnimTrack::kObjectTrack) {
        AnimTrack* t = track((std::string(name) + "_AnimTrack").c_str(), type);
        TestMeshObject* node = placedObject(name, 0.0);
        t->setTrackNode(node);
        PtrArray<DAGNode*> list;
        for (DAGNode* e : elements)
            list.append(e);
        t->setAssociatedObjects(list);
        return t;
    }

    TrackServices services;
    // The scene's announcer: nothing delivers, the tests read what waits.
    ChangeAnnouncer changes;
    ScopedService<AnimationServices> trackServices_;
    ScopedService<TimelinePlayback> trackPlayback_;
};

// Pose settings that copy and write as they read: fixed seeds (0 asks for a new one whenever the
// settings are copied) and an end angle that is set.
inline AnimTrackSegment* settled(AnimTrackSegment* segment) {
    if (auto* pose = dynamic_cast<AnimPose*>(segment)) {
        AnimPoseSettings& s = pose->getPoseSettings();
        s.shuffleSeed = s.distributeSeed = s.randomizeSeed = 11;
        s.distributeParam2b = 90.0;
    }
    return segment;
}

inline PtrArray<DAGNode*> nodeList(std::initializer_list<DAGNode*> list) {
    PtrArray<DAGNode*> out;
    for (DAGNode* n : list)
        out.append(n);
    return out;
}
