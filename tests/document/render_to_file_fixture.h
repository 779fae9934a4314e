#pragma once
// What the render-to-file tests share: a small saved project whose one animated object, a red
// ball, crosses the picture from left to right over its frames (frame 0: left, last frame:
// right) in front of a blue background, rendered by the software renderer at 64 x 48; the
// application side that records the render window's calls; and the picture checks.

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
#include "document/render_window_services.h"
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

// The application side: the render window's calls recorded; a hook runs at each message pump
// (where a user would press a key or close the window).
class RenderApp : public SceneManagerServices,
                  public ProjectFileServices,
                  public RenderWindowServices {
  public:
    int openRenderWindow(const char* title, std::shared_ptr<const RasterImage> image,
                         bool /*showAlpha*/, const float (&/*background*/)[4]) override {
        titles.push_back(title);
        shown.push_back(std::move(image));
        return ++windowsOpened;
    }
    void setRenderWindowTitle(int window, const char* title) override {
        EXPECT_EQ(window, windowsOpened);
        titles.push_back(title);
    }
    void setRenderWindowImage(int /*window*/, std::shared_ptr<const RasterImage> image) override {
        shown.push_back(std::move(image));
    }
    void closeRenderWindow(int window) override { closed.push_back(window); }
    int renderWindowCount() override { return windowsOpened - int(closed.size()); }
    void pumpPendingMessages() override {
        ++pumps;
        if (onPump) onPump(pumps);
    }
    void setPreviewLiveRedraw(bool on) override { liveRedraw.push_back(on); }
    void setCurrentProjectPath(const char* path) override { currentPath = path; }
    std::string progressCaption() override { return caption; }
    void setProgressCaption(const std::string& text) override {
        caption = text;
        captions.push_back(text);
    }

    void reset() {
        titles.clear();
        shown.clear();
        windowsOpened = 0;
        closed.clear();
        pumps = 0;
        onPump = nullptr;
        liveRedraw.clear();
        captions.clear();
    }

    std::vector<std::string> titles;
    std::vector<std::shared_ptr<const RasterImage>> shown;
    int windowsOpened = 0;
    std::vector<int> closed;
    int pumps = 0;
    std::function<void(int)> onPump;
    std::vector<bool> liveRedraw;
    std::string currentPath;
    // The progress caption, and every text it was given in order.
    std::string caption;
    std::vector<std::string> captions;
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
    ScopedService<RenderWindowServices> installedWindows{app};
    DocumentAnimation animation;
    ScopedService<AnimationServices> installedAnimation{animation};
    ImageFilesRunning imageFiles;
    std::unique_ptr<OrvikSceneManager> manager = std::make_unique<OrvikSceneManager>();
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
