// Track presets on disk: the file's three sections (camera with the version and lens lines,
// animation globals, track), the whole track or only its selected segments as the user answers,
// the refusals (no single selected row, cancelled, no selected segment), and the file read back
// section by section into fresh objects that equal the saved ones field by field.

#include "animation/track_presets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_pose_settings.h"
#include "animation/animation_presets.h"
#include "animation/current_scene_animation.h"
#include "animation/track_rows.h"
#include "core/a_file_io.h"
#include "objects/cameras/camera.h"
#include "platform/folders.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace track_presets_test {

class ExtentAnswer : public TrackPresetQuestions {
  public:
    int askTrackPresetExtent(const char* text) override {
        questions.push_back(text);
        return answer;
    }
    std::vector<std::string> questions;
    int answer = kWholeTrack;
};

std::string presetText(const APath& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TrackPresetsTest : public TrackSceneTest {
  protected:
    TrackPresetsTest() {
        camera = new CameraX(&scene, "Camera");
        camera->setMode(Camera::LOOKAT);
        camera->setEye({1, 2, 30});
        getSceneAnimGlobals()->setFrameEnd(240);
        AnimTrack* t = track("Mover_AnimTrack");
        settled(addSegment(*t, 0, 9));
        addSegment(*t, 10, 20, true);
        settled(addSegment(*t, 21, 29))->setDuration(12);
        t->updateSegments(-1);
        timeline = std::make_unique<ShownTimeline>(manager);
        manager.setRowsShown(true);
    }
    AnimTrack* row() { return manager.getRowTrack(0); }
    // Exactly the listed segments of the row selected.
    void selectSegments(const std::vector<int>& which) {
        for (int i = 0; i < row()->getSegmentCount(); ++i)
            row()->getSegment(i)->setSelected(false);
        for (int s : which)
            row()->getSegment(s)->setSelected(true);
    }

    // The file read back: each section into a fresh object of a scratch scene, the three pushed
    // first (the camera on top) as a reader of the file does after its first two lines.
    struct ReadBack {
        SceneX scratch;
        CameraX* camera = new CameraX(&scratch, "Camera");
        AnimGlobals* globals = getAnimGlobals(&scratch);
        AnimTrack* track = new AnimTrack(&scratch, "Read", AnimTrack::kObjectTrack);
        int failures = 0;
    };
    std::unique_ptr<ReadBack> readBack(const APath& path) {
        auto r = std::make_unique<ReadBack>();
        std::string text = presetText(path);
        for (int line = 0; line < 2; ++line)  // the version and lens lines
            text.erase(0, text.find('\n') + 1);
        MemCmdIO io(r->track);
        io.setPresetMode(true);
        io.setInputBytes(text.data(), int64_t(text.size()));
        io.pushTarget(r->track);
        io.pushTarget(r->globals);
        io.pushTarget(r->camera);
        while (io.hasInput() && io.targetDepth() > 0) {
            const int result = io.runOneCommand();
            if (result == -3) break;
            if (result != 0) ++r->failures;
        }
        return r;
    }

    TestFolders folders;
    UserMessagesRecorder messages;
    ExtentAnswer answers;
    ScopedService<TrackPresetQuestions> installedAnswers{answers};
    OrvikTrackManager manager;
    std::unique_ptr<ShownTimeline> timeline;
    CameraX* camera = nullptr;
};

TEST_F(TrackPresetsTest, TheFileReadsBackFieldByField) {
    struct Case {
        int answer;
        std::vector<int> selected, saved;
    };
    const Case cases[] = {
        {TrackPresetQuestions::kWholeTrack, {1}, {0, 1, 2}},
        {TrackPresetQuestions::kSelectedSegments, {0, 2}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        row()->setSelected(true);
        selectSegments(c.selected);
        answers.answer = c.answer;
        ASSERT_EQ(saveTrackPresetAs(manager, "Mover", "Moves"), 0);
        const APath path = getAnimPresetPath("Moves", "Mover");
        const std::string text = presetText(path);
        // The first two lines (indented by the stream's line writer): the version, the lens.
        std::istringstream lines(text);
        std::string first, second;
        lines >> std::ws;
        std::getline(lines, first);
        lines >> std::ws;
        std::getline(lines, second);
        EXPECT_EQ(first, "animVersion \"5.0\"");
        EXPECT_EQ(second, std::string("lensType \"") + camera->getLensType() + "\"");
        EXPECT_NE(text.find("end CameraX\n\n"), std::string::npos);
        EXPECT_NE(text.find("end AnimGlobals\n\n"), std::string::npos);
        EXPECT_NE(text.find("end AnimTrack\n\n"), std::string::npos);
        EXPECT_EQ(text.find("trackType"), std::string::npos);  // the name and segments only

        const auto r = readBack(path);
        EXPECT_EQ(r->failures, 0);
        EXPECT_EQ(r->camera->getEye(), camera->getEye());
        EXPECT_EQ(r->globals->getFrameEnd(), 240);
        AnimTrack& original = *row();
        ASSERT_EQ(r->track->getSegmentCount(), int(c.saved.size()));
        for (size_t i = 0; i < c.saved.size(); ++i) {
            const AnimTrackSegment& a = *original.getSegment(c.saved[i]);
            const AnimTrackSegment& b = *r->track->getSegment(int(i));
            EXPECT_STREQ(const_cast<AnimTrackSegment&>(b).getClassName(),
                         const_cast<AnimTrackSegment&>(a).getClassName());
            EXPECT_EQ(b.getFrameStart(), a.getFrameStart());
            EXPECT_EQ(b.getDuration(), a.getDuration());
            EXPECT_EQ(blockText(const_cast<AnimTrackSegment&>(b)),
                      blockText(const_cast<AnimTrackSegment&>(a)));
        }
    }
    EXPECT_EQ(answers.questions.size(), 2u);
    EXPECT_EQ(answers.questions[0], kTrackPresetQuestion);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(TrackPresetsTest, RefusalsWriteNothing) {
    const APath path = getAnimPresetPath("Moves", "Refused");
    // No row selected.
    setTrackActive(*row(), false);
    EXPECT_EQ(saveTrackPresetAs(manager, "Refused", "Moves"), -1);
    // Cancelled.
    row()->setSelected(true);
    answers.answer = TrackPresetQuestions::kCancel;
    EXPECT_EQ(saveTrackPresetAs(manager, "Refused", "Moves"), -1);
    // "Selected" without a selected segment.
    selectSegments({});
    answers.answer = TrackPresetQuestions::kSelectedSegments;
    EXPECT_EQ(saveTrackPresetAs(manager, "Refused", "Moves"), -1);
    EXPECT_TRUE(presetText(path).empty());
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0], kTrackPresetSelectOneTrack);
    EXPECT_EQ(messages.messages[1], kTrackPresetNoSelectedSegments);
    // A file that cannot be created is passed over: 0, nothing said.
    answers.answer = TrackPresetQuestions::kWholeTrack;
    EXPECT_EQ(saveTrackPreset(manager, "/nonexistent-folder/preset"), 0);
    EXPECT_EQ(messages.messages.size(), 2u);
}

TEST_F(TrackPresetsTest, RenamingMovesThePresetAndReplacesOneOfTheNewName) {
    const auto write = [](const APath& path, const std::string& text) {
        std::ofstream(path.c_str(), std::ios::binary) << text;
    };
    platform::makeFolders(getAnimPresetPath("Moves", nullptr).c_str());
    write(getAnimPresetPath("Moves", "Old"), "old");
    write(getAnimPresetPath("Moves", "New"), "in the way");
    EXPECT_EQ(renameTrackPreset(manager, "Moves", "Old", "Old", nullptr), 0);
    EXPECT_TRUE(getAnimPresetPath("Moves", "Old").exists()) << "equal names move nothing";

    EXPECT_EQ(renameTrackPreset(manager, "Moves", "Old", "New", nullptr), 0);
    EXPECT_FALSE(getAnimPresetPath("Moves", "Old").exists());
    EXPECT_EQ(presetText(getAnimPresetPath("Moves", "New")), "old");

    // With a folder path the file beside it takes the new name; a missing source fails.
    const APath loose = getAnimPresetPath("Moves", "Loose");
    write(loose, "loose");
    EXPECT_EQ(renameTrackPreset(manager, "Other", "Ignored", "Tight", loose.c_str()), 0);
    EXPECT_EQ(presetText(getAnimPresetPath("Moves", "Tight")), "loose");
    EXPECT_EQ(renameTrackPreset(manager, "Moves", "Gone", "Elsewhere", nullptr), -1);
}

}  // namespace track_presets_test
