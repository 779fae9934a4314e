// Segment-setting presets on disk, in a private data folder: the file each kind writes (its
// blocks in order, "end" lines between them, nothing after the last), a preset saved from one
// track and applied to another giving that track the same settings and the same animation, the
// kind and selection checks, damaged and missing files failing with nothing applied, the
// category listing, and deleting presets and categories.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "animation/anim_path.h"
#include "animation/anim_path_action.h"
#include "animation/anim_pose_settings.h"
#include "animation/anim_sequence_params.h"
#include "animation/anim_transition.h"
#include "animation/animation_presets.h"
#include "animation/current_scene_animation.h"
#include "animation/fragmentation_params.h"
#include "animation/track_rows.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace animation_presets_test {

std::string fileText(const APath& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const APath& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path.c_str()).parent_path());
    std::ofstream(path.c_str(), std::ios::binary) << text;
}

// The answers of deletePreset's question, from a list; every question kept.
class Answers : public UserMessagesRecorder {
  public:
    int askQuestion(const char* text, const char*, const char*, vqWindow*) override {
        questions.push_back(text);
        return answer;
    }
    std::vector<std::string> questions;
    int answer = 1;
};

using PresetServices = TrackServices;

class AnimationPresetsTest : public TrackSceneTest {
  protected:
    AnimationPresetsTest() : presetScope_(presets) { presets.scene = &scene; }

    // A track whose node is its one element: pose [0, 9] at x = 0, transition [10, 20], pose
    // [20, 29] at x = 10.
    AnimTrack* movingTrack(const char* name) {
        AnimTrack* t = trackWithNode(name, {});
        DAGNode* node = t->getTrackNode();
        const PtrArray<DAGNode*> nodes = nodeList({node});
        settled(addSegment(*t, 0, 9))->setObjectElements(nodes);
        addSegment(*t, 10, 20, true)->setObjectElements(nodes);
        node->getTransform().setTranslate({10.0, 0.0, 0.0});
        settled(addSegment(*t, 20, 29))->setObjectElements(nodes);
        t->updateSegments(-1);
        return t;
    }
    void showTimeline() {
        timeline = std::make_unique<ShownTimeline>(manager);
        manager.setRowsShown(true);
    }
    AnimTrack* row(int i) { return manager.getRowTrack(i); }
    // Only the bar s of row r selected.
    void selectOnly(int r, int s) { selectSegmentRun(*row(r), row(r)->getSegment(s), true, false); }
    AnimPose& pose(int r, int s) { return *static_cast<AnimPose*>(row(r)->getSegment(s)); }
    AnimTransition& transition(int r, int s) {
        return *static_cast<AnimTransition*>(row(r)->getSegment(s));
    }

    TestFolders folders;
    PresetServices presets;
    ScopedService<AnimationServices> presetScope_;
    Answers messages;
    OrvikTrackManager manager;
    std::unique_ptr<ShownTimeline> timeline;
};

TEST_F(AnimationPresetsTest, PresetsLiveInKindFoldersOfTheDataFolder) {
    EXPECT_STREQ(getAnimPresetPath(kPosePresetsFolder, "Bounce").c_str(),
                 folders.path("home/.local/share/tolbrent/Animator Presets/Pose Presets/Bounce")
                     .c_str());
}

TEST_F(AnimationPresetsTest, EachKindWritesItsBlocksWithEndLinesBetweenThem) {
    movingTrack("A");
    showTimeline();
    struct Case {
        int bar;
        int (OrvikTrackManager::*save)(AnimTrack*, const char*);
        const char* folder;
        std::vector<std::string> ends;  // the "end" lines, in order
        const char* firstLine;          // a keyword the first block writes
        const char* lastLine;           // and one of the last block
    };
    const std::vector<Case> cases = {
        {0, &OrvikTrackManager::savePosePresetFile, kPosePresetsFolder, {"AnimPoseSettings"},
         "distributeParam2b", "actionType"},
        {0, &OrvikTrackManager::savePoseActionPresetFile, kPoseActionPresetsFolder, {},
         "actionType", "actionType"},
        {1, &OrvikTrackManager::saveTransitionPresetFile, kTransitionPresetsFolder,
         {"AnimSequenceParams", "AnimPath"}, "launchType", "actionType"},
        {1, &OrvikTrackManager::savePathActionPresetFile, kPathActionPresetsFolder, {},
         "actionType", "actionType"},
        {1, &OrvikTrackManager::saveFragmentationPresetFile, kFragmentationPresetsFolder, {},
         "SolidMtlIdx", "SolidMtlIdx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        selectOnly(0, c.bar);
        std::filesystem::create_directories(getAnimPresetPath(c.folder, nullptr).c_str());
        changes.discardPending();
        EXPECT_EQ((manager.*c.save)(row(0), "Saved"), 0);
        // The preset lists on disk changed: told once, the scene's records untouched.
        EXPECT_EQ(announced(ChangeKind::animationPresets), 1);
        EXPECT_EQ(changes.pending().size(), 1u);
        const std::string text = fileText(getAnimPresetPath(c.folder, "Saved"));
        ASSERT_FALSE(text.empty());
        size_t at = 0;
        for (const std::string& end : c.ends) {
            const size_t found = text.find("\nend " + end + "\n\n", at);
            ASSERT_NE(found, std::string::npos) << end;
            at = found + 1;
        }
        // No header or "begin" line of the blocks, no "end" after the last block.
        EXPECT_NE(text.rfind("begin", 0), 0u);
        size_t ends = 0;
        for (size_t p = text.find("end "); p != std::string::npos; p = text.find("end ", p + 1))
            ends += (p == 0 || text[p - 1] == '\n') ? 1 : 0;
        EXPECT_EQ(ends, c.ends.size());
        EXPECT_NE(text.find(c.firstLine), std::string::npos);
        EXPECT_NE(text.find(c.lastLine, at), std::string::npos);
        // The file ends with the last block's last keyword line.
        EXPECT_EQ(text.back(), '\n');
        EXPECT_NE(text.substr(text.size() - 2), "\n\n");
    }
}

TEST_F(AnimationPresetsTest, APoseAndATransitionPresetGiveAnotherTrackTheSameAnimation) {
    movingTrack("Source");
    movingTrack("Target");
    showTimeline();
    // The source's settings, away from the defaults.
    pose(0, 2).getPathAction().actionType = AnimPathAction::kPoseSpin;
    pose(0, 2).getPathAction().randomSeed = 7;
    pose(0, 2).getPoseSettings().distributeSize = 80.0;
    AnimSequenceParams& sequencing = transition(0, 1).getSequenceParams();
    sequencing.overlap = 40.0;
    sequencing.startEase = 30.0;
    sequencing.launchSeed = 5;
    transition(0, 1).getPath().bowAmount = 25.0;
    manager.recomputeTracks(row(0));

    selectOnly(0, 2);
    manager.savePosePresetFile(row(0), "Spin");
    selectOnly(0, 1);
    manager.saveTransitionPresetFile(row(0), "Bow");
    ASSERT_TRUE(getAnimPresetPath(kPosePresetsFolder, "Spin").exists());

    selectOnly(1, 2);
    EXPECT_EQ(manager.applyPosePresetFile(row(1), "Spin"), 0);
    selectOnly(1, 1);
    EXPECT_EQ(manager.applyTransitionPresetFile(row(1), "Bow"), 0);
    EXPECT_TRUE(pose(1, 2).getPathAction() == pose(0, 2).getPathAction());
    EXPECT_TRUE(pose(1, 2).getPoseSettings() == pose(0, 2).getPoseSettings());
    EXPECT_TRUE(transition(1, 1).getSequenceParams() == sequencing);
    EXPECT_TRUE(transition(1, 1).getPath() == transition(0, 1).getPath());
    EXPECT_TRUE(messages.messages.empty());

    DAGNode* source = row(0)->getTrackNode();
    DAGNode* target = row(1)->getTrackNode();
    for (double frame : {5.0, 14.0, 18.0, 25.0}) {
        manager.goToTime(frame, true, false, true);
        EXPECT_TRUE(source->getTransform().getMatrix() == target->getTransform().getMatrix())
            << "frame " << frame;
    }
}

TEST_F(AnimationPresetsTest, APresetOfTheWrongKindOrWithoutASelectionChangesNothing) {
    movingTrack("A");
    showTimeline();
    std::filesystem::create_directories(getAnimPresetPath(kPosePresetsFolder, nullptr).c_str());
    pose(0, 0).getPathAction().actionType = AnimPathAction::kPosePitch;
    selectOnly(0, 0);
    manager.savePosePresetFile(row(0), "Pitch");
    // Saving a pose preset from a transition writes nothing.
    selectOnly(0, 1);
    EXPECT_EQ(manager.savePosePresetFile(row(0), "FromTransition"), 0);
    EXPECT_FALSE(getAnimPresetPath(kPosePresetsFolder, "FromTransition").exists());
    // Loading it onto a transition, or with nothing selected, applies nothing.
    const AnimPathAction before = transition(0, 1).getPathAction();
    EXPECT_EQ(manager.applyPosePresetFile(row(0), "Pitch"), 0);
    EXPECT_TRUE(transition(0, 1).getPathAction() == before);
    row(0)->setSelected(false);
    EXPECT_EQ(manager.applyPosePresetFile(row(0), "Pitch"), 0);
    EXPECT_EQ(pose(0, 2).getPathAction().actionType, AnimPathAction::kNone);
    EXPECT_EQ(manager.savePosePresetFile(nullptr, "X"), -1);
    EXPECT_EQ(manager.applyPosePresetFile(nullptr, "Pitch"), -1);
}

TEST_F(AnimationPresetsTest, AFragmentationPresetKeepsTheSegmentsClosingMaterial) {
    movingTrack("Source");
    movingTrack("Target");
    showTimeline();
    FragmentationParams& params = pose(0, 0).getFragmentationParams();
    params.Enabled = 1;
    params.SolidMtlIdx = 4;
    selectOnly(0, 0);
    std::filesystem::create_directories(
        getAnimPresetPath(kFragmentationPresetsFolder, nullptr).c_str());
    manager.saveFragmentationPresetFile(row(0), "Shatter");
    pose(1, 0).getFragmentationParams().SolidMtlIdx = 2;
    selectOnly(1, 1);  // a transition takes it too
    transition(1, 1).getFragmentationParams().SolidMtlIdx = 3;
    EXPECT_EQ(manager.applyFragmentationPresetFile(row(1), "Shatter", false), 0);
    // Every segment of the target holds the source's block, but for the selected segment's
    // closing material.
    FragmentationParams expected = params;
    expected.SolidMtlIdx = 3;
    for (const AnimTrackSegment* s : row(1)->getSegments())
        EXPECT_TRUE(s->getFragmentationParams() == expected);
}

TEST_F(AnimationPresetsTest, DamagedOrMissingFilesFailWithNothingApplied) {
    movingTrack("A");
    showTimeline();
    selectOnly(0, 1);
    transition(0, 1).getSequenceParams().overlap = 12.0;
    const AnimSequenceParams sequencing = transition(0, 1).getSequenceParams();
    const AnimPath path = transition(0, 1).getPath();
    const AnimPathAction action = transition(0, 1).getPathAction();
    // Each file is read past its damage by the stream, which says what it found: the message is
    // shown and nothing of the file reaches the transition.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"Binary", std::string("\x01\xff\x00\x7f garbage\n", 14)},
        {"Nested", "overlap 50\nbegin AnimPath\nbegin AnimPath\n"},
        {"EndOfOther", "overlap 50\nend AnimPathAction\nend AnimPath\nbowAmount 3\n"},
    };
    for (const auto& [name, text] : damaged) {
        SCOPED_TRACE(name);
        writeFile(getAnimPresetPath(kTransitionPresetsFolder, name), text);
        messages.messages.clear();
        EXPECT_EQ(manager.applyTransitionPresetFile(row(0), name), -1);
        EXPECT_EQ(messages.messages.size(), 1u);
        EXPECT_TRUE(transition(0, 1).getSequenceParams() == sequencing);
        EXPECT_TRUE(transition(0, 1).getPath() == path);
        EXPECT_TRUE(transition(0, 1).getPathAction() == action);
    }
    // A file that is not there: -1, silently.
    messages.messages.clear();
    EXPECT_EQ(manager.applyTransitionPresetFile(row(0), "Missing"), -1);
    EXPECT_EQ(manager.applyPathActionPresetFile(row(0), "Missing"), -1);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(transition(0, 1).getSequenceParams() == sequencing);
}

TEST_F(AnimationPresetsTest, CategoriesAndPresetsAreListedByName) {
    const APath kind = getAnimPresetPath(kPathActionPresetsFolder, nullptr);
    for (const char* file : {"Zoom/Fast", "Zoom/Slow", "Alpha/One", "(Old)/Gone", ".hidden/X",
                             "Loose", ".DS_Store", "(Backup)"})
        writeFile(APath((std::string(kind.c_str()) + "/" + file).c_str()), "actionType None\n");
    const PresetMenuEntries categories = listPresetEntries(kPathActionPresetsFolder, true);
    EXPECT_EQ(categories.names, (std::vector<std::string>{"Alpha", "Zoom"}));
    ASSERT_EQ(categories.paths.size(), 2u);
    EXPECT_EQ(categories.paths[1], std::string(kind.c_str()) + "/Zoom");
    const PresetMenuEntries all = listPresetEntries(kPathActionPresetsFolder, false);
    // In folder order: the loose preset between the categories.
    EXPECT_EQ(all.names,
              (std::vector<std::string>{"Alpha/One", "Loose", "Zoom/Fast", "Zoom/Slow"}));
    EXPECT_EQ(all.paths[1], std::string(kind.c_str()) + "/Loose");
    // A kind folder that is not there yet is made, empty.
    EXPECT_TRUE(listPresetEntries(kPosePresetsFolder, false).names.empty());
    EXPECT_TRUE(getAnimPresetPath(kPosePresetsFolder, nullptr).exists());
}

TEST_F(AnimationPresetsTest, DeletingAskedRefusedForcedAndWholeCategories) {
    const APath preset = getAnimPresetPath(kPosePresetsFolder, "Keep");
    writeFile(preset, "x");
    messages.answer = 2;
    manager.deletePreset(kPosePresetsFolder, "Keep", true, nullptr);
    EXPECT_TRUE(preset.exists());
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0],
              "Are you sure you want to delete the preset 'Keep'?\r\rThis cannot be undone.");
    messages.answer = 1;
    manager.deletePreset(kPosePresetsFolder, "Keep", true, nullptr);
    EXPECT_FALSE(preset.exists());

    const APath category = getAnimPresetPath(kPosePresetsFolder, "Mine");
    writeFile(APath((std::string(category.c_str()) + "/One").c_str()), "x");
    manager.deletePreset(kPosePresetsFolder, "Mine", false, nullptr);
    EXPECT_FALSE(category.exists());
    EXPECT_EQ(messages.questions.size(), 2u);
    // A given path wins over the name; an empty name never removes the kind folder.
    const APath other = getAnimPresetPath(kPosePresetsFolder, "Other");
    writeFile(other, "x");
    manager.deletePreset(kPosePresetsFolder, "Shown", false, other.c_str());
    EXPECT_FALSE(other.exists());
    manager.deletePreset(kPosePresetsFolder, "", false, nullptr);
    EXPECT_TRUE(getAnimPresetPath(kPosePresetsFolder, nullptr).exists());
}

}  // namespace animation_presets_test
