#pragma once
// The program tests' project of two tracks: the flying-title project with the twenty-character
// title under a null "Title" on one track of one pose, then a null "Spare" on a second track.

#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "objects/primitives/object_p.h"
#include "tests/display/title_view_fixture.h"

namespace twotracks {

// The title's characters under the null "Title" on one track of one pose, then the null "Spare"
// on a second track, in the flying-title project; "" with the reason in whyNot.
inline std::string writeTwoTrackProject(TestFolders& folders, std::string& whyNot) {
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
inline size_t memberAt(const std::string& saved, const char* name) {
    return saved.find("  name \"" + std::string(name) + "\"\n");
}

// The member's "selected" keyword in the saved project is 1.
inline bool savedSelected(const std::string& saved, const char* name) {
    const size_t at = memberAt(saved, name);
    const size_t selected = at == std::string::npos ? at : saved.find("  selected ", at);
    return selected != std::string::npos && saved.compare(selected, 12, "  selected 1") == 0;
}

// The program started on the project of two tracks, as the program tests that delete and undo
// start it: each object on a track, as a user's project has them.
class TwoTrackProgramTest : public titleview::TitleViewDisplayTest {
  protected:
    // Started with its errors in the file of the name; true once the views have drawn.
    void startOnTwoTracks(const char* errorsFile) {
        std::string whyNot;
        project = writeTwoTrackProject(folders, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(program.start({project}, folders.path(errorsFile)));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
    }
    // Ctrl+S, then the saved project's text ("" when it was not saved).
    std::string saved() {
        return programtest::removedThenWritten(project,
                                               [&] { return gestures().keys({"ctrl+s"}); });
    }

    std::string project;
};

}  // namespace twotracks
