// Track presets read back onto a row: the preset saved from one track goes onto another from
// the current frame on, shifted by it; where it would meet the row's segments the user clears
// the row, scales the preset into the free frames or cancels; a damaged or newer file changes
// nothing; the main camera takes the preset's settings but keeps its clip distances.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_group.h"
#include "animation/anim_version.h"
#include "animation/animation_presets.h"
#include "animation/current_scene_animation.h"
#include "animation/track_presets.h"
#include "animation/track_rows.h"
#include "objects/cameras/camera.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace track_preset_insertion_test {

class OverlapAnswer : public TrackPresetQuestions {
  public:
    int askPresetOverlap(const char* text) override {
        questions.push_back(text);
        return answer;
    }
    std::vector<std::string> questions;
    int answer = kCancelOverlap;
};

// Frames a segment covers, with whether it is a transition.
struct Span {
    int first, last;
    bool transition;
    bool operator==(const Span&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Span& s) {
    return out << (s.transition ? "T" : "P") << s.first << "-" << s.last;
}

std::vector<Span> spans(const AnimTrack& track) {
    std::vector<Span> out;
    for (int i = 0; i < track.getSegmentCount(); ++i) {
        const AnimTrackSegment* s = track.getSegment(i);
        out.push_back({s->getFrameStart(), s->getFrameEnd(), s->isTransition()});
    }
    return out;
}

class TrackPresetInsertionTest : public TrackSceneTest {
  protected:
    TrackPresetInsertionTest() {
        camera = new CameraX(&scene, "Camera");
        camera->setMode(Camera::LOOKAT);
        camera->setEye({1, 2, 30});
        camera->setClip(0.5, 900.0);
        getSceneAnimGlobals()->setFrameEnd(300);
        objectA = placedObject("A", 1.0);
        mover = trackWithNode("Mover", {objectA});
        objectB = placedObject("B", -1.0);
        target = trackWithNode("Target", {objectB});
        timeline = std::make_unique<ShownTimeline>(manager);
        // The preset: a pose, a transition, a pose over 0..32.
        settled(addSegment(*mover, 0, 9));
        addSegment(*mover, 10, 20, true);
        settled(addSegment(*mover, 21, 32));
        mover->updateSegments(-1);
        selectOnly(mover);
        EXPECT_EQ(saveTrackPresetAs(manager, "Hop", "Object Animations"), 0);
        // The preset's camera differs from the scene's in every setting but the clip.
        camera->setEye({7, 8, 9});
        camera->setClip(2.0, 400.0);
        selectOnly(target);
    }
    void selectOnly(AnimTrack* track) {
        for (AnimTrack* t : {mover, target})
            setTrackActive(*t, t == track);
    }
    int load() { return loadTrackPreset(manager, "Hop", "Object Animations", nullptr); }
    // The target given poses over the frames.
    void givePoses(std::initializer_list<std::pair<int, int>> poses) {
        for (const auto& p : poses)
            settled(addSegment(*target, p.first, p.second));
        target->updateSegments(-1);
        // Settled as the program keeps a row (its parent matrices worked out).
        manager.recomputeTracks(target);
    }

    TestFolders folders;
    UserMessagesRecorder messages;
    OverlapAnswer answers;
    ScopedService<TrackPresetQuestions> installedAnswers{answers};
    OrvikTrackManager manager;
    std::unique_ptr<ShownTimeline> timeline;
    CameraX* camera = nullptr;
    AnimTrack* mover = nullptr;
    AnimTrack* target = nullptr;
    DAGNode* objectA = nullptr;
    DAGNode* objectB = nullptr;
};

TEST_F(TrackPresetInsertionTest, SegmentsLandFromTheCurrentFrame) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> existing;
        double frame;
        int answer;
        std::vector<Span> expected;
        bool asked;
    };
    const Case cases[] = {
        {"empty row at frame 0", {}, 0.0, OverlapAnswer::kCancelOverlap,
         {{0, 9, false}, {10, 20, true}, {21, 32, false}}, false},
        {"free frames in the middle", {{0, 9}}, 50.0, OverlapAnswer::kCancelOverlap,
         {{0, 9, false}, {50, 59, false}, {60, 70, true}, {71, 82, false}}, false},
        {"a fraction of a frame is dropped", {}, 99.7, OverlapAnswer::kCancelOverlap,
         {{99, 108, false}, {109, 119, true}, {120, 131, false}}, false},
        {"right after the row's last segment", {{0, 9}}, 10.0, OverlapAnswer::kCancelOverlap,
         {{0, 9, false}, {10, 19, false}, {20, 30, true}, {31, 42, false}}, false},
        {"overlap cleared", {{0, 9}, {40, 49}}, 0.0, OverlapAnswer::kClear,
         {{0, 9, false}, {10, 20, true}, {21, 32, false}}, true},
        // 19 free frames (10..28) for a preset of 33 from frame 10: scale 19 / 32.
        {"overlap scaled into the gap", {{0, 9}, {30, 39}}, 10.0, OverlapAnswer::kScale,
         {{0, 9, false}, {10, 15, false}, {16, 21, true}, {22, 29, false}, {30, 39, false}},
         true},
        {"overlap cancelled", {{0, 9}}, 5.0, OverlapAnswer::kCancelOverlap, {{0, 9, false}}, true},
        // No question could be shown: placed unscaled after what is there.
        {"no answer", {{0, 9}}, 5.0, OverlapAnswer::kNoOverlapAnswer,
         {{0, 9, false}, {10, 14, false}, {15, 25, true}, {26, 37, false}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (target->getSegmentCount() > 0)
            target->removeSegmentAt(0);
        for (const auto& p : c.existing)
            givePoses({p});
        selectOnly(target);
        setSceneCurrentFrame(c.frame);
        answers.questions.clear();
        answers.answer = c.answer;
        messages.messages.clear();
        ASSERT_EQ(load(), 0);
        EXPECT_EQ(spans(*target), c.expected);
        EXPECT_EQ(answers.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(answers.questions[0], kTrackPresetOverlapQuestion);
        }
        EXPECT_TRUE(messages.messages.empty()) << messages.messages[0];
        EXPECT_EQ(spans(*mover).size(), 3u) << "the saved track is left alone";
    }
}

TEST_F(TrackPresetInsertionTest, CopiesTakeThePresetSettingsAndTheRowsOwnElements) {
    AnimPoseSettings& saved = static_cast<AnimPose*>(mover->getSegment(0))->getPoseSettings();
    setSceneCurrentFrame(100);
    ASSERT_EQ(load(), 0);
    ASSERT_EQ(target->getSegmentCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        AnimTrackSegment* copy = target->getSegment(i);
        EXPECT_FALSE(copy->isSelected());
        // The row's own elements (its node and B), not the saved track's.
        ASSERT_EQ(copy->getElementCaches().count(), 2);
        EXPECT_EQ(copy->getElementCaches()[0]->getObject(), target->getTrackNode());
        EXPECT_EQ(copy->getElementCaches()[1]->getObject(), objectB);
    }
    EXPECT_EQ(static_cast<AnimPose*>(target->getSegment(0))->getPoseSettings(), saved);
    // The camera takes the preset's view and keeps its own clip distances.
    EXPECT_EQ(camera->getEye(), (Vector3{1, 2, 30}));
    EXPECT_DOUBLE_EQ(camera->getNearClip(), 2.0);
    EXPECT_DOUBLE_EQ(camera->getFarClip(), 400.0);
    EXPECT_TRUE(target->isSelected());
}

TEST_F(TrackPresetInsertionTest, GroupsAreMadeOfTheObjectsThePresetNames) {
    // A preset whose first pose groups A with a second object, hard.
    TestMeshObject* a2 = placedObject("A2", 2.0);
    AnimTrackSegment* first = mover->getSegment(0);
    first->setObjectElements(nodeList({objectA, a2}));
    first->groupNodes(&scene, "Pair", nodeList({objectA, a2}), true);
    mover->updateSegments(-1);
    selectOnly(mover);
    ASSERT_EQ(saveTrackPresetAs(manager, "Grouped", "Object Animations"), 0);
    selectOnly(target);

    setSceneCurrentFrame(100);
    ASSERT_EQ(loadTrackPreset(manager, "Grouped", "Object Animations", nullptr), 0);
    ASSERT_EQ(target->getSegmentCount(), 3);
    // The objects at the indexes the preset names are this scene's A and A2.
    const AnimTrackSegment& copy = *target->getSegment(0);
    ASSERT_EQ(copy.getGroups().count(), 1);
    const AnimGroup& group = *copy.getGroups()[0];
    ASSERT_NE(group.getGroupNode(), nullptr);
    EXPECT_STREQ(group.getGroupNode()->getName(), "Pair");
    EXPECT_EQ(group.getGroupType(), 1);
    EXPECT_TRUE(group.isMember(objectA));
    EXPECT_TRUE(group.isMember(a2));
}

TEST_F(TrackPresetInsertionTest, NoRoomToScaleChangesNothing) {
    givePoses({{0, 9}, {12, 20}});
    setSceneCurrentFrame(10);  // two free frames for three segments
    answers.answer = OverlapAnswer::kScale;
    const std::string before = blockText(*target);
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(blockText(*target), before);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], kTrackPresetNoRoomToScale);
}

TEST_F(TrackPresetInsertionTest, RefusedFilesLeaveTheRowAndTheCameraAlone) {
    const APath path = getAnimPresetPath("Object Animations", "Hop");
    std::string good;
    {
        std::ifstream in(path.c_str(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        good = text.str();
    }
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        int result;
        const char* message;  // null: the stream's own
    };
    const Case cases[] = {
        {"a newer version", replaced("\"5.0\"", "\"5.1\""), -1, kAnimIncompatibleMessage},
        {"no version line", replaced("animVersion", "animVersio"), -1, kAnimIncompatibleMessage},
        {"no lens line", replaced("lensType", "lensKind"), -1, kAnimIncompatibleMessage},
        {"a damaged segment", replaced("end AnimPose", "end AnimPosture"), -1, nullptr},
        {"an unreadable file", "", -1, nullptr},
    };
    givePoses({{0, 9}});
    setSceneCurrentFrame(20);
    const std::string track = blockText(*target);
    const std::string view = blockText(*camera);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.messages.clear();
        const std::string file = folders.root() + "/damaged";
        if (!c.text.empty()) std::ofstream(file, std::ios::binary) << c.text;
        const std::string missing = folders.root() + "/missing";
        const int result = loadTrackPreset(manager, nullptr, nullptr,
                                           c.text.empty() ? missing.c_str() : file.c_str());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(blockText(*target), track);
        EXPECT_EQ(blockText(*camera), view);
        if (c.message) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0], c.message);
        } else if (!c.text.empty()) {
            EXPECT_FALSE(messages.messages.empty()) << "the stream says what it met";
        } else {
            EXPECT_TRUE(messages.messages.empty());
        }
    }
    // A version 4.2 preset is read.
    std::ofstream(folders.root() + "/older", std::ios::binary)
        << replaced("\"5.0\"", "\"4.2\"");
    EXPECT_EQ(loadTrackPreset(manager, nullptr, nullptr, (folders.root() + "/older").c_str()), 0);
    EXPECT_EQ(target->getSegmentCount(), 4);
}

TEST_F(TrackPresetInsertionTest, ASingleRowMustBeSelected) {
    selectOnly(nullptr);
    EXPECT_EQ(load(), -1);
    setTrackActive(*mover, true);
    setTrackActive(*target, true);
    EXPECT_EQ(load(), -1);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>(2, kTrackPresetSelectOneTrack));
    EXPECT_EQ(target->getSegmentCount(), 0);
    EXPECT_EQ(mover->getSegmentCount(), 3);
}

}  // namespace track_preset_insertion_test
