// The motion paths through the scene drawing: a cube the host slides along x as the frames go,
// one segment of its track switched on. The path is recorded once, one point a frame where the
// cube was, and drawn (compared with its reference picture); the scene goes back to its frame; a
// second draw only draws. Nothing is recorded with the paths off, in the mode without paths, for
// a hidden row or for an unsoloed row beside a soloed one. A cancel after the first second (the
// Escape key's) stops the recording, clears the segment, switches the paths off and sets the
// parameters' flag; a slow draw asks once whether to switch them off.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/cube_scene_fixture.h"

#include "render/gl/gl_motion_paths.h"

#include <memory>
#include <string>

#include "animation/anim_element_cache.h"
#include "animation/anim_track.h"
#include "core/user_messages.h"
#include "platform/clock.h"
#include "render/gl/gl_scene_drawing.h"
#include "tests/render/gl_frame_target.h"
#include "tests/render/reference_images.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/support/track_segments.h"

namespace {

[[maybe_unused]] auto* const kGLMotionPathsDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

// The sliding host with one timeline row; every frame visited takes the test clock on.
class PathHost : public MovingSceneHost {
  public:
    void motionPathRows(std::vector<MotionPathRow>& out) override { out = rows; }
    void hideMotionPaths() override { ++hides; }
    bool anyTrackSoloed(bool& anyGhost) override {
        anyGhost = false;
        return anySolo;
    }
    void goToSceneFrame(double frame) override {
        MovingSceneHost::goToSceneFrame(frame);
        if (clock) clock->advance(millisecondsPerFrame);
    }
    std::vector<MotionPathRow> rows;
    bool anySolo = false;
    int hides = 0;
    platform::TestClock* clock = nullptr;
    uint32_t millisecondsPerFrame = 0;
};

class Questions : public UserMessages {
  public:
    int askQuestion(const char* text, const char*, const char*, vqWindow*) override {
        asked.push_back(text);
        return answer;
    }
    std::vector<std::string> asked;
    int answer = 2;
};

class MotionPaths : public CubeScene {
  protected:
    static constexpr int kFrames = 40;
    void SetUp() override {
        CubeScene::SetUp();
        useContext2();
        resetMotionPathQuestion();
        params.selectionFlag2 = params.showMotionPaths = 1;
        params.displayPathType = 3;
        params.displayColors[7] = {1, 1, 0, 1};
        params.displayColors[9] = {0, 1, 1, 1};
        moving = cube("Moving", 6, {0, 0, 0}, "Red");
        paths.moving = moving;
        paths.unitsPerFrame = 1.0;
        paths.currentFrame = 5;
        // The scene owns its track.
        track = new AnimTrack(&scene, "Moving_AnimTrack", AnimTrack::kObjectTrack);
        PtrArray<DAGNode*> elements;
        elements.append(moving);
        tracktest::appendSegment(*track, false, 0, kFrames, elements);
        segment = track->getSegment(0);
        MotionPathRow row;
        row.track = track;
        row.segments = {segment};
        paths.rows = {row};
    }
    void draw() {
        target.reset();
        target = std::make_unique<GLFrameTarget>(kWidth * 4, kHeight * 4);
        params.outputWidth = params.frameWidth = kWidth * 4;
        params.outputHeight = params.frameHeight = kHeight * 4;
        ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);
    }
    const Vector3Array& recorded() const {
        return segment->getElementCaches()[0]->getMotionPathPoints();
    }

    PathHost paths;
    ScopedService<RenderServices> installedPaths{paths};
    Questions questions;
    ScopedService<UserMessages> installedQuestions{questions};
    ObjectP* moving = nullptr;
    AnimTrack* track = nullptr;
    AnimTrackSegment* segment = nullptr;
    std::unique_ptr<GLFrameTarget> target;
};

TEST_F(MotionPaths, RecordedOnceAPointAFrameThenOnlyDrawn) {
    draw();
    ASSERT_EQ(recorded().count(), kFrames);
    for (int f = 0; f < kFrames; ++f) EXPECT_DOUBLE_EQ(recorded()[f][0], f) << f;
    // Every frame of the segment, then back to the frame the scene was at.
    ASSERT_EQ(paths.visited.size(), size_t(kFrames + 1));
    EXPECT_EQ(paths.visited.back(), 5);
    EXPECT_EQ(paths.currentFrame, 5);
    EXPECT_EQ(params.motionPathsCancelled, 0);
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "motion_paths", 2, 8));
    paths.visited.clear();
    draw();
    EXPECT_TRUE(paths.visited.empty()) << "the cached path was recorded again";
    EXPECT_TRUE(questions.asked.empty());
}

TEST_F(MotionPaths, NothingRecordedWhereNoPathIsAskedFor) {
    struct Case {
        const char* what;
        int mode;
        bool shown, hiddenRow, otherSoloed;
    };
    const Case cases[] = {
        {"paths off", 3, false, false, false},
        {"the mode without paths", 4, true, false, false},
        {"a hidden row", 3, true, true, false},
        {"an unsoloed row beside a soloed one", 3, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        params.displayPathType = c.mode;
        params.showMotionPaths = c.shown;
        paths.rows[0].hidden = c.hiddenRow;
        paths.anySolo = c.otherSoloed;
        paths.visited.clear();
        draw();
        EXPECT_TRUE(paths.visited.empty());
        EXPECT_EQ(recorded().count(), 0);
    }
}

TEST_F(MotionPaths, ACancelAfterTheFirstSecondStopsAndSwitchesThePathsOff) {
    platform::TestClock clock(1000);
    paths.clock = &clock;
    paths.millisecondsPerFrame = 100;
    // Raised at frame 12 (1.2 seconds in); heard at frame 20, the next tenth frame.
    paths.cancelAtFrame = 12;
    draw();
    EXPECT_EQ(recorded().count(), 0) << "the stopped recording left a path";
    EXPECT_EQ(paths.hides, 1);
    EXPECT_EQ(params.motionPathsCancelled, 1);
    EXPECT_EQ(paths.currentFrame, 5);
    EXPECT_EQ(paths.visited.size(), size_t(20 + 1));
    EXPECT_FALSE(isCancelRequested()) << "the cancel state outlived the drawing";
}

TEST_F(MotionPaths, ASlowDrawAsksOnceWhetherToSwitchThePathsOff) {
    platform::TestClock clock(0);
    paths.clock = &clock;
    paths.millisecondsPerFrame = 150;  // 40 frames: 6 seconds
    questions.answer = 1;
    draw();
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0], kSlowMotionPathQuestion);
    EXPECT_EQ(paths.hides, 1);
    // The paths kept: only a stop clears them.
    EXPECT_EQ(recorded().count(), kFrames);
    segment->clearMotionPaths();
    draw();
    EXPECT_EQ(questions.asked.size(), 1u);
}

}  // namespace
