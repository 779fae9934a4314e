// The track names of the Animation Timeline panel in the program on the X display, driven with
// xdotool over a project of two tracks: the twenty-character title under a null "Title", and a
// null "Spare". A click selects a track's node, Ctrl adds the other; the eye hides the title in
// the 3D Preview; a double click, a typed name and Enter rename the track (Ctrl+Z gives the name
// back); a row dragged above the other puts its track first (Ctrl+Z gives the order back). What
// the program holds is read from the project it saves.

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "objects/primitives/object_p.h"
#include "tests/display/title_view_fixture.h"

namespace {

// The track names' rows in the frame window: the panel's rows begin under its time field, a row
// is 20 pixels high; the eye is the rows' first icon, the name starts after the three icons.
constexpr int kRowsTop = 714, kRowHeight = 20;
constexpr int kEyeX = 45, kNameX = 160;
int rowY(int row) {
    return kRowsTop + row * kRowHeight + kRowHeight / 2;
}

// The title's characters under the null "Title" on one track of one pose, then the null "Spare"
// on a second track, in the flying-title project; "" with the reason in whyNot.
std::string writeTwoTrackProject(TestFolders& folders, std::string& whyNot) {
    registerAnimGlobalsClass();
    registerAnimTrackClass();
    rendertest::SceneOptions options;
    options.text = titleview::kTitleText;
    options.bevel = 0.0;
    options.withSphere = false;
    options.withFloor = false;
    auto title = rendertest::RenderTestScene::make(options, whyNot);
    if (!title) return "";
    SceneX& scene = *title->scene;
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    const auto write = [&](SceneMember* member) { return writeBlock(member, io) == 0; };

    // The parents first: a reader links a node to a parent it has read.
    auto* titleNode = new ObjectP(&scene, "Title");
    titleNode->linkParent(scene.getRoot());
    titleNode->becomeNull(ObjectP::kNull3D);
    auto* spare = new ObjectP(&scene, "Spare");
    spare->linkParent(scene.getRoot());
    spare->becomeNull(ObjectP::kNull3D);
    bool written = write(titleNode) && write(spare);
    PtrArray<DAGNode*> elements;
    elements.append(titleNode);
    for (ObjectX* character : title->characters) {
        Transform& placing = character->getTransform();
        const double along =
            (placing.getTranslate()[0] - title->textWidth * 0.5) * titleview::kTitleScale;
        placing.setTranslate({along * titleview::kTurnCos, 0.0, -along * titleview::kTurnCos});
        placing.setRotate({0.0, 45.0, 0.0});
        placing.setScale({titleview::kTitleScale, titleview::kTitleScale, 1.0});
        character->linkParent(titleNode);
        written =
            written && character->getFace() && write(character->getFace()) && write(character);
        elements.append(character);
    }
    PtrArray<DAGNode*> spareElements;
    spareElements.append(spare);
    for (auto [name, nodes] : {std::pair{"Title", &elements}, std::pair{"Spare", &spareElements}}) {
        auto* track = new AnimTrack(&scene, (std::string(name) + "_AnimTrack").c_str(),
                                    AnimTrack::kObjectTrack);
        track->setTrackNode((*nodes)[0]);
        track->setAssociatedObjects(*nodes);
        track->appendPose();
        AnimTrackSegment* pose = track->getSegment(0);
        pose->setFrameStart(0);
        pose->setDuration(30);
        pose->setNeedsUpdate(true);
        pose->setObjectElements(*nodes);
        if (auto* captured = dynamic_cast<AnimPose*>(pose)) captured->captureStart();
        track->updateSegments(-1);
        written = written && write(track);
    }
    AnimGlobals* globals = getAnimGlobals(&scene);
    if (!globals) globals = static_cast<AnimGlobals*>(scene.createMember(AnimGlobals::kClassName));
    if (!written || !globals || !write(globals)) {
        whyNot = "the project could not be written";
        return "";
    }
    std::string project = TestFolders::readFile(testDataFolder() + "/projects/Flying Title.vqa");
    const std::string marker = " end ObjectP\n";
    const size_t at = project.find(marker);
    if (at == std::string::npos) {
        whyNot = "the flying-title project has no object";
        return "";
    }
    project.insert(at + marker.size(),
                   std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd())));
    const std::string path = folders.path("Tracks.vqa");
    TestFolders::writeFile(path, project);
    return path;
}

// Where the saved project names the member: the offset of its name line; npos when absent.
size_t memberAt(const std::string& saved, const char* name) {
    return saved.find("  name \"" + std::string(name) + "\"\n");
}

// The member's "selected" keyword in the saved project is 1.
bool savedSelected(const std::string& saved, const char* name) {
    const size_t at = memberAt(saved, name);
    const size_t selected = at == std::string::npos ? at : saved.find("  selected ", at);
    return selected != std::string::npos && saved.compare(selected, 12, "  selected 1") == 0;
}

class LayerListDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        std::string whyNot;
        project = writeTwoTrackProject(folders, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(program.start({project}, folders.path("layers.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
        chooseLayout(1);
    }

    // Ctrl+S, then the saved project's text ("" when it was not saved).
    std::string saved() {
        return programtest::removedThenWritten(project,
                                               [&] { return gestures().keys({"ctrl+s"}); });
    }
    bool xdoInFrame(std::vector<std::string> steps) {
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == "mousemove")
                steps.insert(steps.begin() + long(i) + 1, {"--window", std::to_string(frame)});
        return displaytest::xdo(steps);
    }

    // A double click on the row's name, the name typed over it, Enter.
    bool renameRow(int row, const char* name) {
        return xdoInFrame({"mousemove", std::to_string(kNameX), std::to_string(rowY(row)), "click",
                           "--repeat", "2", "--delay", "80", "1", "sleep", "0.5", "key", "ctrl+a",
                           "type", name}) &&
               xdoInFrame({"key", "Return", "sleep", "0.3"});
    }
    // The row selected alone by a click, then pressed again and dragged onto the top edge of
    // the other row, in steps a hand makes.
    bool dragRowAbove(int row, int target) {
        const std::string x = std::to_string(kNameX);
        return clickAt(kNameX, rowY(row)) && displaytest::xdo({"sleep", "0.8"}) &&
               xdoInFrame({"mousemove",
                           x,
                           std::to_string(rowY(row)),
                           "mousedown",
                           "1",
                           "sleep",
                           "0.2",
                           "mousemove",
                           x,
                           std::to_string((rowY(row) + rowY(target)) / 2),
                           "sleep",
                           "0.2",
                           "mousemove",
                           x,
                           std::to_string(rowY(target)),
                           "sleep",
                           "0.2",
                           "mousemove",
                           x,
                           std::to_string(kRowsTop + target * kRowHeight + 3),
                           "sleep",
                           "0.4",
                           "mouseup",
                           "1",
                           "sleep",
                           "0.3",
                           "mousemove",
                           "1270",
                           "1010"});
    }

    std::string project;
};

TEST_F(LayerListDisplayTest, SelectHideRenameAndReorderTracksWithUndo) {
    // A click on the title's row selects its node; Shift and a click on the other adds it (in the
    // timeline a track row's press extends the selection with Shift only).
    ASSERT_TRUE(clickAt(kNameX, rowY(0)));
    std::string text = saved();

    ASSERT_FALSE(text.empty()) << "the project was not saved";
    EXPECT_TRUE(savedSelected(text, "Title"));
    EXPECT_FALSE(savedSelected(text, "Spare"));
    ASSERT_TRUE(xdoInFrame({"keydown", "shift", "mousemove", std::to_string(kNameX),
                            std::to_string(rowY(1)), "click", "1", "keyup", "shift"}));
    text = saved();
    EXPECT_TRUE(savedSelected(text, "Title"));
    EXPECT_TRUE(savedSelected(text, "Spare"));

    // The eye hides the title in the view, and shows it again.
    refpictures::Picture shown = view();
    programtest::programWaitFor([&] {
        const refpictures::Picture now = view();
        const bool same = titleview::differingPixels(now, shown) == 0;
        shown = now;
        return same;
    });
    ASSERT_TRUE(clickAt(kEyeX, rowY(0)));
    EXPECT_TRUE(changesFrom(shown)) << "the title stayed in the view";
    // Apart by more than a double click's time.
    ASSERT_TRUE(displaytest::xdo({"sleep", "0.8"}));
    ASSERT_TRUE(clickAt(kEyeX, rowY(0)));
    EXPECT_TRUE(returnsTo(shown)) << "the title did not come back";

    // A double click on the name, a new name and Enter rename the track's node and the track.
    // (A save empties the history, so each undo is checked on a second edit after a save.)
    ASSERT_TRUE(renameRow(0, "Heading"));
    text = saved();
    EXPECT_NE(memberAt(text, "Heading"), std::string::npos) << "the track was not renamed";
    EXPECT_NE(memberAt(text, "Heading_AnimTrack"), std::string::npos);
    ASSERT_TRUE(renameRow(0, "Caption"));
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    text = saved();
    EXPECT_NE(memberAt(text, "Heading"), std::string::npos) << "undo did not give the name back";
    EXPECT_EQ(memberAt(text, "Caption"), std::string::npos);

    // The spare track's row dragged onto the top edge of the title's row: its track goes
    // first. The other row dragged back above it, then Ctrl+Z: the spare track stays first.
    ASSERT_TRUE(dragRowAbove(1, 0));
    text = saved();
    EXPECT_LT(memberAt(text, "Spare_AnimTrack"), memberAt(text, "Heading_AnimTrack"))
        << "the spare track did not go first";
    ASSERT_TRUE(dragRowAbove(1, 0));
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    text = saved();
    EXPECT_LT(memberAt(text, "Spare_AnimTrack"), memberAt(text, "Heading_AnimTrack"))
        << "undo did not give the order back";
}

}  // namespace
