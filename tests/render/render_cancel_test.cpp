// Cancelling a frame: every render method (1 the software renderer, 3 the ray tracer, 2 the
// multipass OpenGL renderer and its one-pass preview) stops when the program-wide cancel flag is
// raised in the middle of its work, from another thread, and says so: no frame, no complete count,
// the cancel left standing; a frame that finishes reports a complete count exactly once; Escape
// held cancels a frame that reports progress, within its one OpenGL pass too. How soon each
// method stops, stage by stage, is measured by bench/render_cancel_bench.cpp.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/cube_scene_fixture.h"

#include "render/scene_renderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/progress.h"
#include "materials/raster_image.h"
#include "render/render_service_bindings.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/support/user_messages_recorder.h"

namespace render_cancel_test {

[[maybe_unused]] auto* const kRenderCancelDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using Clock = std::chrono::steady_clock;

// What the renders report: the count of reports, and of those with a complete count. The
// sampling renderers report from their worker threads.
struct Reports {
    std::atomic<int> all{0};
    std::atomic<int> counted{0};  // with a count, or (for OpenGL) any
    std::atomic<int> complete{0};
    bool anyCounts = false;

    static void callback(void* argument, int done, int total) {
        auto* self = static_cast<Reports*>(argument);
        self->all.fetch_add(1);
        if (total > 0 || self->anyCounts) self->counted.fetch_add(1);
        if (total > 0 && done == total) self->complete.fetch_add(1);
    }
};

struct Method {
    int renderMethod;
    const char* name;
    bool onePass = false;  // OpenGL: one preview pass, no anti-aliasing passes
};
constexpr Method kMethods[] = {{1, "software renderer"}, {3, "ray tracer"}, {2, "OpenGL"}};
constexpr Method kOnePassPreview = {2, "OpenGL one-pass preview", true};

class RenderCancel : public CubeScene {
  protected:
    void SetUp() override {
        CubeScene::SetUp();
        // A cube seen at an angle.
        cube("Left", 60, {-35, 0, 0}, "Red")->getTransform().setRotate({25, 30, 0});
        params.progressReporting = 0;
    }
    void TearDown() override {
        renderer.deleteGLRenderer();
        CubeScene::TearDown();
    }

    // A frame large enough, with enough samples or passes per pixel, that it takes far longer
    // than the bound to render.
    // A second cube fills the frame: little to prepare, many pixels with edges to sample.
    void fillFrame() {
        cube("Right", 60, {35, 0, -20}, "Green")->getTransform().setRotate({35, 50, 10});
    }
    void heavyFrame(const Method& m) {
        params.renderMethod = m.renderMethod;
        const bool openGL = m.renderMethod == 2;
        params.outputWidth = params.frameWidth = openGL ? 480 : 720;
        params.outputHeight = params.frameHeight = openGL ? 360 : 540;
        params.antiAliasLevel = m.onePass ? 1 : openGL ? 8 : 5;
        params.finalQuality = m.onePass ? 0 : 1;
    }

    RenderObjectServices objectServices;
    ScopedService<ObjectServices> installedObjects{objectServices};
    OrvikSceneRenderer renderer;
};

// A frame cancelled from another thread while it is in its pixel loops.
struct CancelledRender {
    bool gaveFrame = true;
    int completeReports = 0;
    bool raisedInTime = false;  // the render was still running when the flag went up
    bool cancelStands = false;
};

class RenderCancelMidway : public RenderCancel {
  protected:
    CancelledRender cancelMidway(const Method& m) {
        heavyFrame(m);
        Reports reports;
        reports.anyCounts = m.renderMethod == 2;
        ProgressSession session(&Reports::callback, &reports);

        // The flag goes up once the render is in its pixel loops (the sampling renderers report
        // counts of tiles or rows there, the OpenGL renderer polls between its passes), and a
        // little later.
        std::atomic<bool> rendering{true};
        Clock::time_point raised{};
        std::thread canceller([&] {
            while (reports.counted.load() < 3 && rendering.load())
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            raised = Clock::now();
            setCancelState(true, kCancelByUser);
        });
        std::unique_ptr<RasterImage> image = renderer.renderFrame(&scene, params);
        const Clock::time_point returned = Clock::now();
        rendering = false;
        canceller.join();

        CancelledRender result;
        result.gaveFrame = image != nullptr;
        result.completeReports = reports.complete.load();
        result.raisedInTime = raised.time_since_epoch().count() > 0 && raised < returned;
        result.cancelStands = isCancelRequested() && getCancelCode() == kCancelByUser;
        setCancelState(false, 0);
        return result;
    }
};

TEST_F(RenderCancelMidway, EveryMethodStopsWhenTheFlagIsRaisedFromAnotherThreadAndSaysSo) {
    fillFrame();
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        const CancelledRender r = cancelMidway(m);
        ASSERT_TRUE(r.raisedInTime) << "the render ended before the flag went up: make it heavier";
        EXPECT_FALSE(r.gaveFrame) << "a cancelled render gives no frame";
        EXPECT_EQ(r.completeReports, 0) << "and never reports a complete count";
        EXPECT_TRUE(r.cancelStands) << "the caller reads why the frame ended";
    }
}

// A host that raises the cancel flag the first time the frame asks whether an object is shown:
// while the frame's geometry is being built, before any pass has started.
class CancelWhileBuildingGeometry : public MovingSceneHost {
  public:
    bool isNodeShown(DAGNode&) override {
        if (raised == Clock::time_point{}) {
            raised = Clock::now();
            setCancelState(true, kCancelByUser);
        }
        return true;
    }
    Clock::time_point raised{};
};

// A cancel raised while the frame is prepared stands: the sampling renderers neither clear it
// when their pass starts nor render the frame to its end, and no frame comes.
TEST_F(RenderCancelMidway, ACancelWhileTheFrameIsPreparedStopsTheSamplingRenderersAtOnce) {
    fillFrame();
    for (const Method& m : kMethods) {
        if (m.renderMethod == 2) continue;
        SCOPED_TRACE(m.name);
        heavyFrame(m);
        setCancelState(false, 0);
        CancelWhileBuildingGeometry preparing;
        ScopedService<RenderServices> installed(preparing);
        Reports reports;
        ProgressSession session(&Reports::callback, &reports);
        std::unique_ptr<RasterImage> image = renderer.renderFrame(&scene, params);
        ASSERT_NE(preparing.raised, Clock::time_point{}) << "the frame asked of no object";
        EXPECT_EQ(image, nullptr) << "a cancelled frame gives no image";
        EXPECT_EQ(reports.complete.load(), 0);
        EXPECT_EQ(reports.counted.load(), 0) << "no tile or row was rendered after the cancel";
        EXPECT_TRUE(isCancelRequested()) << "the cancel stands after the frame";
    }
}

TEST_F(RenderCancel, AFinishedFrameReportsACompleteCountExactlyOnce) {
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        params.renderMethod = m.renderMethod;
        params.antiAliasLevel = 1;
        params.motionBlurPasses = 2;
        params.motionBlurShutter = 0.5;
        Reports reports;
        ProgressSession session(&Reports::callback, &reports);
        EXPECT_NE(renderer.renderFrame(&scene, params), nullptr);
        EXPECT_EQ(reports.complete.load(), 1);
        EXPECT_GT(reports.all.load(), 1) << "the passes report along the way";
    }
}

TEST_F(RenderCancel, EscapeHeldCancelsAFrameThatReportsProgressAndTheOuterCallbackComesBack) {
    Reports outer;
    ProgressSession session(&Reports::callback, &outer);
    std::vector<Method> methods(std::begin(kMethods), std::end(kMethods));
    // One pass has no gaps between passes: the keyboard is read between its objects.
    methods.push_back(kOnePassPreview);
    for (const Method& m : methods) {
        SCOPED_TRACE(m.name);
        heavyFrame(m);
        params.progressReporting = 1;
        UserMessagesRecorder keyboard;
        keyboard.escapeAfter = 2;  // held from the third look at the keyboard on
        EXPECT_EQ(renderer.renderFrame(&scene, params), nullptr);
        EXPECT_GT(keyboard.escapePolls, 2);
        EXPECT_TRUE(isCancelRequested());
        EXPECT_EQ(getCancelCode(), kCancelByUser);
        EXPECT_EQ(getProgressArgument(), &outer);
        setCancelState(false, 0);

        // Without progress reporting the keyboard is not read and the frame renders.
        params.progressReporting = 0;
        params.outputWidth = params.frameWidth = 32;
        params.outputHeight = params.frameHeight = 24;
        params.antiAliasLevel = 1;
        const int polls = keyboard.escapePolls;
        EXPECT_NE(renderer.renderFrame(&scene, params), nullptr);
        EXPECT_EQ(keyboard.escapePolls, polls);
    }
    EXPECT_EQ(outer.complete.load(), int(methods.size()))
        << "the outer callback heard the finished frames";
}

}  // namespace render_cancel_test
