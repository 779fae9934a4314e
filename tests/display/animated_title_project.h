#pragma once
// A project for the playback tests: the twenty-character title of the scene-view tests in front of
// the main camera, its characters on one animation track of poses that turn and ripple the title
// a little further every few frames. The scene's frame range, current frame and rate are the
// test's.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "objects/primitives/object_p.h"
#include "tests/display/title_view_fixture.h"

namespace playbacktest {

// The title moves to a new place every this many frames.
constexpr int kFramesPerPose = 5;

// One segment of the title's track: its frames and whether it is a transition.
struct AnimatedTitleSegment {
    int first = 0;
    int last = 0;
    bool transition = false;
};

struct AnimatedTitleTimes {
    int frameStart = 0;
    int frameEnd = 300;
    int currentFrame = 0;
    float framesPerSecond = 30.0f;
    // The last frame the poses reach (-1: frameEnd); the frames after it are left free.
    int posesEnd = -1;
    // The track's segments; none: a pose every kFramesPerPose frames up to posesEnd.
    std::vector<AnimatedTitleSegment> segments = {};
    // The frames the timeline shows from the start; a negative end keeps the globals' own.
    int visibleEnd = -1;
    // The characters stand in a text block (a null of that kind) under the track's node, the
    // track's node and the block its first elements, as the program places a title it makes: each
    // character moves on its own (a cascade sets them off one after another). Otherwise the
    // characters stand under the root, the first holding the others.
    bool inTextBlock = false;
};

// The keyword blocks of the title, the track's null, the track and the scene's time settings, in
// the order a reader needs them (the track names its node and elements); "" with the reason in
// whyNot when the test font is missing.
inline std::string animatedTitleBlocks(const AnimatedTitleTimes& times, std::string& whyNot) {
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

    auto* node = new ObjectP(&scene, "Title");
    node->linkParent(scene.getRoot());
    node->becomeNull(ObjectP::kNull3D);
    PtrArray<DAGNode*> elements;
    ObjectP* textBlock = nullptr;
    if (times.inTextBlock) {
        // The track's node is written first: the block names it as its parent.
        textBlock = new ObjectP(&scene, "TitleText");
        textBlock->linkParent(node);
        textBlock->becomeNull(ObjectP::kNullTextBlock);
        if (writeBlock(node, io) != 0 || writeBlock(textBlock, io) != 0) {
            whyNot = "the title's text block could not be written";
            return "";
        }
        elements.append(node);
        elements.append(textBlock);
    }
    for (ObjectX* character : title->characters) {
        if (textBlock) character->linkParent(textBlock);
        Transform& placing = character->getTransform();
        const double along = (placing.getTranslate()[0] - title->textWidth * 0.5) *
                             titleview::kTitleScale;
        placing.setTranslate({along * titleview::kTurnCos, 0.0, -along * titleview::kTurnCos});
        placing.setRotate({0.0, 45.0, 0.0});
        placing.setScale({titleview::kTitleScale, titleview::kTitleScale, 1.0});
        Profile* face = character->getFace();
        if (!face || writeBlock(face, io) != 0 || writeBlock(character, io) != 0) {
            whyNot = "the title could not be written";
            return "";
        }
        elements.append(character);
    }

    auto* track = new AnimTrack(&scene, "Title_AnimTrack", AnimTrack::kObjectTrack);
    track->setTrackNode(node);
    track->setAssociatedObjects(elements);
    // A pose every few frames, each with the title turned a little further, so that the
    // characters stand elsewhere every kFramesPerPose frames (transitions would ease the move
    // in and out, and show little at the start of a pass); or the segments asked for, each pose
    // with its own placement.
    const int posesEnd = times.posesEnd < 0 ? times.frameEnd : times.posesEnd;
    std::vector<AnimatedTitleSegment> segments = times.segments;
    if (segments.empty()) {
        for (int first = times.frameStart; first <= posesEnd; first += kFramesPerPose)
            segments.push_back({first, std::min(first + kFramesPerPose - 1, posesEnd), false});
    }
    int pose = 0;
    for (const AnimatedTitleSegment& wanted : segments) {
        if (wanted.transition) {
            track->appendTransition();
        } else {
            for (int c = 0; c < elements.count(); ++c) {
                // The track's node and the text block stay where they are: the characters move,
                // each with the ripple's phase of its place in the title.
                if (elements[c] == textBlock || elements[c] == node) continue;
                Transform& placing = elements[c]->getTransform();
                const Vector3 at = placing.getTranslate();
                const int along = times.inTextBlock ? c - 1 : c;
                placing.setTranslate(
                    {at[0], at[1] + (pose ? 6.0 * std::sin(0.6 * along + pose) : 0.0), at[2]});
                placing.setRotate({0.0, 45.0, 4.0 * pose});
            }
            ++pose;
            track->appendPose();
        }
        AnimTrackSegment* segment = track->getSegment(track->getSegmentCount() - 1);
        segment->setFrameStart(wanted.first);
        segment->setDuration(wanted.last - wanted.first + 1);
        segment->setNeedsUpdate(true);
        segment->setObjectElements(elements);
        if (auto* captured = dynamic_cast<AnimPose*>(segment)) captured->captureStart();
    }
    track->updateSegments(-1);

    AnimGlobals* globals = getAnimGlobals(&scene);
    if (!globals) globals = static_cast<AnimGlobals*>(scene.createMember(AnimGlobals::kClassName));
    if (!globals) {
        whyNot = "the scene has no animation globals";
        return "";
    }
    globals->setFrameStart(times.frameStart);
    globals->setFrameEnd(times.frameEnd);
    globals->setCurrFrame(times.currentFrame);
    globals->setFramesPerSecond(times.framesPerSecond);
    if (times.visibleEnd >= 0) {
        globals->setVisibleFrameStart(times.frameStart);
        globals->setVisibleFrameEnd(times.visibleEnd);
    }
    if ((!times.inTextBlock && writeBlock(node, io) != 0) || writeBlock(track, io) != 0 ||
        writeBlock(globals, io) != 0) {
        whyNot = "the animation could not be written";
        return "";
    }
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// The flying-title project with the animated title after its own object, saved under the name in
// the test's folder; "" with the reason in whyNot when it cannot be made.
inline std::string writeAnimatedTitleProject(TestFolders& folders, const char* name,
                                             const AnimatedTitleTimes& times,
                                             std::string& whyNot) {
    std::string project = TestFolders::readFile(testDataFolder() + "/projects/Flying Title.vqa");
    const std::string marker = " end ObjectP\n";
    const size_t at = project.find(marker);
    if (at == std::string::npos) {
        whyNot = "the flying-title project has no object";
        return "";
    }
    const std::string blocks = animatedTitleBlocks(times, whyNot);
    if (blocks.empty()) return "";
    project.insert(at + marker.size(), blocks);
    const std::string path = folders.path(name);
    TestFolders::writeFile(path, project);
    return path;
}

// The scene's current frame in a saved project: the number after "currFrame" in its time
// settings; -1 when the file has none.
inline double savedCurrentFrame(const std::string& projectText) {
    const size_t at = projectText.find("currFrame ");
    if (at == std::string::npos) return -1.0;
    return std::atof(projectText.c_str() + at + 10);
}

}  // namespace playbacktest
