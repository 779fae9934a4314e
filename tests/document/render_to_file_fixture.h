#pragma once
// What the render-to-file tests share: a small saved project whose one animated object, a red
// ball, crosses the picture from left to right over its frames (frame 0: left, last frame:
// right) in front of a blue background, rendered by the software renderer at 64 x 48; the
// application side that records what the renders tell; and the picture checks.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "core/scene_x.h"
#include "document/project_file_services.h"
#include "document/render_item.h"
#include "document/render_progress.h"
#include "document/scene_manager.h"
#include "io/image_files.h"
#include "materials/material_x.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "render/scene_renderer.h"
#include "tests/document/document_program.h"
#include "tests/document/project_opened_here.h"
#include "tests/support/test_folders.h"
#include "tests/support/track_segments.h"
#include "tests/support/user_messages_recorder.h"

namespace render_to_file_test {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The application side: what the renders tell recorded, and a hook run after each frame told
// (where a user would press a key or close the window).
class RenderApp : public SceneManagerServices,
                  public ProjectFileServices,
                  public RenderProgressListener {
  public:
    void renderBegan(const RenderStart& start) override {
        told.push_back("began");
        starts.push_back(start);
    }
    void frameReady(const RenderedFrame& frame) override {
        told.push_back("frame " + std::to_string(frame.number) + " of " +
                       std::to_string(frame.count));
        titles.push_back(frame.title);
        shown.push_back(frame.image);
        if (onFrame) onFrame(int(shown.size()));
    }
    void renderEnded(const RenderEnd& end) override {
        told.push_back(end.stopped ? "stopped" : "ended");
    }
    void setCurrentProjectPath(const char* path) override { currentPath = path; }

    // How many renders began.
    int renders() const { return int(starts.size()); }
    // What was told of each render, in order, without its frames: "began", "ended", "stopped".
    std::vector<std::string> beginsAndEnds() const {
        std::vector<std::string> out;
        for (const std::string& t : told)
            if (t.rfind("frame ", 0) != 0) out.push_back(t);
        return out;
    }

    void reset() {
        told.clear();
        starts.clear();
        titles.clear();
        shown.clear();
        onFrame = nullptr;
    }

    // Everything told in order: "began", "frame <number> of <count>", "ended" or "stopped".
    std::vector<std::string> told;
    std::vector<RenderStart> starts;
    // Each frame's title and picture.
    std::vector<std::string> titles;
    std::vector<std::shared_ptr<const RasterImage>> shown;
    // Called with the number of frames told so far.
    std::function<void(int)> onFrame;
    std::string currentPath;
};

using projecthere::DocumentAnimation;

// The image library, started for the suite.
class ImageFilesRunning {
  public:
    ImageFilesRunning() { startImageFiles(); }
    ~ImageFilesRunning() { stopImageFiles(); }
};

struct ProjectOptions {
    int lastFrame = 9;
    std::vector<std::string> batches;  // text-variable batches, one field each
    bool alphaMask = false;            // UseAlphaMask
};
inline ProjectOptions framesTo(int lastFrame, std::vector<std::string> batches = {}) {
    ProjectOptions options;
    options.lastFrame = lastFrame;
    options.batches = std::move(batches);
    return options;
}

// The ball crosses from x = -60 (frame 0) to x = 60 (the last frame).
inline void animateBallAcross(SceneX& scene, ObjectP& ball, int lastFrame) {
    auto* track = new AnimTrack(&scene, "Ball_AnimTrack", AnimTrack::kObjectTrack);
    track->setTrackNode(&ball);
    PtrArray<DAGNode*> elements;
    elements.append(&ball);
    ball.getTransform().setTranslate({-60.0, 0.0, 0.0});
    tracktest::appendSegment(*track, false, 0, 1, elements);
    tracktest::appendSegment(*track, true, 1, lastFrame - 1, elements);
    ball.getTransform().setTranslate({60.0, 0.0, 0.0});
    tracktest::appendSegment(*track, false, lastFrame, 1, elements);
    track->updateSegments(-1);
}

// The manager's new document "ball": the animated red ball before the main camera, frames 0 to
// the last, and the render settings of the tests (software renderer, kWidth x kHeight, one
// sample a pixel, a blue background, the whole frame range).
inline void setUpBallDocument(OrvikSceneManager& manager, const ProjectOptions& options) {
    manager.startNewDocument("ball");
    SceneX& scene = *manager.getDocumentScene();
    AnimGlobals* globals = getAnimGlobals(&scene);
    globals->setFrameStart(0);
    globals->setFrameEnd(options.lastFrame);
    auto* camera = dynamic_cast<CameraX*>(scene.findMember(kMemberTypeCamera, "dflt_cam"));
    EXPECT_NE(camera, nullptr);
    if (camera) {
        camera->setMode(Camera::LOOKAT);
        camera->setEye({0.0, 0.0, 400.0});
        camera->setTarget({0.0, 0.0, 0.0});
    }
    auto* red = new MaterialX(&scene, "Red");
    const float redColour[4] = {0.9f, 0.05f, 0.05f, 1.0f};
    red->setColor(redColour);
    auto* ball = ObjectP::createSphereObject(&scene, "Ball", 30.0);
    ball->setPartMaterial(0, "Red", Object::kFront);
    animateBallAcross(scene, *ball, options.lastFrame);

    ViewRenderParams& params = manager.getRenderer().params;
    params.renderMethod = 1;
    params.renderWhat = 2;                        // the whole frame range
    manager.getRenderer().setAntiAliasPreset(1);  // one sample a pixel: quick frames
    params.outputWidth = params.frameWidth = kWidth;
    params.outputHeight = params.frameHeight = kHeight;
    params.flattenOnBackground = options.alphaMask ? 0 : 1;
    params.backgroundColor = ColorF{0.1f, 0.2f, 0.7f, 1.0f};
    params.castShadows = 0;
    params.showGroundGrid = 0;
    manager.textVariableBatches.clear();
    for (const std::string& field : options.batches)
        manager.textVariableBatches.push_back({AString(field.c_str())});
}

class RenderToFileFixture : public ::testing::Test {
  protected:
    RenderToFileFixture() { animation.manager = manager.get(); }
    ~RenderToFileFixture() override { animation.manager = nullptr; }

    // The ball project saved as "ball.vqa"; its path.
    std::string saveBallProject(const ProjectOptions& options = {}) {
        setUpBallDocument(*manager, options);
        const std::string path = folders.path("ball.vqa");
        EXPECT_EQ(manager->saveProjectToPath(path.c_str(), false), 0);
        return path;
    }

    RenderItemUnit item(const std::string& project, int kind, const std::string& output) {
        RenderItemUnit unit;
        unit.ProjectPath = project.c_str();
        unit.OutputPath = folders.path(output).c_str();
        unit.OutputType = kind;
        unit.VariableIndex = -1;
        return unit;
    }

    // The files of the test folder whose names start with the prefix, sorted.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folders.root())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    DocumentProgram program;
    TestFolders folders;
    UserMessagesRecorder messages;
    RenderApp app;
    ScopedService<SceneManagerServices> installedApp{app};
    ScopedService<ProjectFileServices> installedFiles{app};
    DocumentAnimation animation;
    ScopedService<AnimationServices> installedAnimation{animation};
    ImageFilesRunning imageFiles;
    std::unique_ptr<OrvikSceneManager> manager = std::make_unique<OrvikSceneManager>();
    ScopedRenderProgressListening listening{manager->renderProgress(), app};
};

// Where the ball is: the mean x of the red pixels of 8-bit RGB(A) rows (top row first) as a
// fraction of the width, or -1 when none is red.
inline double ballCentre(const std::vector<uint8_t>& pixels, int width, int height, int channels) {
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * width + x) * channels];
            if (p[0] > 120 && p[0] > p[1] + 60 && p[0] > p[2] + 40) {
                sum += x + 0.5;
                ++count;
            }
        }
    return count ? sum / count / width : -1.0;
}

// The image's pixels as 8-bit RGBA as the image writer makes them (trunc(v x 255) within
// 0..255), top row first (files are read with row 0 at the bottom).
inline std::vector<uint8_t> bytesOf(const RasterImage& image, bool bottomUp) {
    const int w = image.getWidth(), h = image.getHeight();
    std::vector<uint8_t> out(size_t(w) * h * 4);
    std::vector<float> row(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        image.readRow(bottomUp ? h - 1 - y : y, row.data());
        for (size_t i = 0; i < row.size(); ++i)
            out[size_t(y) * w * 4 + i] = displayByte(row[i]);
    }
    return out;
}

}  // namespace render_to_file_test
