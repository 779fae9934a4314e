// Cancelling a frame: every render method (1 the software renderer, 3 the ray tracer, 2 the
// multipass OpenGL renderer) stops soon after the program-wide cancel flag is raised in the middle
// of its work, from another thread, and gives no frame; a frame that finishes reports a complete
// count exactly once; Escape held cancels a frame that reports progress.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/cube_scene_fixture.h"

#include "render/scene_renderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "core/progress.h"
#include "materials/raster_image.h"
#include "render/render_service_bindings.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/support/user_messages_recorder.h"

namespace render_cancel_test {

[[maybe_unused]] auto* const kRenderCancelDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using Clock = std::chrono::steady_clock;

// How soon a render must stop once the flag is up. The sanitizers slow the loops between two
// polls several times over, so their builds get a wider bound.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr auto kStopBound = std::chrono::milliseconds(600);
#else
constexpr auto kStopBound = std::chrono::milliseconds(200);
#endif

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
};
constexpr Method kMethods[] = {{1, "software renderer"}, {3, "ray tracer"}, {2, "OpenGL"}};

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
    void heavyFrame(int method) {
        params.renderMethod = method;
        const bool openGL = method == 2;
        params.outputWidth = params.frameWidth = openGL ? 480 : 720;
        params.outputHeight = params.frameHeight = openGL ? 360 : 540;
        params.antiAliasLevel = openGL ? 8 : 5;
    }

    RenderObjectServices objectServices;
    ScopedService<ObjectServices> installedObjects{objectServices};
    OrvikSceneRenderer renderer;
};

// The time from raising the flag, on another thread while the frame is in its pixel loops, to
// the frame's return.
struct CancelledRender {
    bool gaveFrame = true;
    int completeReports = 0;
    bool raisedInTime = false;  // the render was still running when the flag went up
    std::chrono::milliseconds late{0};
};

class RenderCancelTimed : public RenderCancel {
  protected:
    CancelledRender cancelMidway(int method) {
        heavyFrame(method);
        Reports reports;
        reports.anyCounts = method == 2;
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
        result.late = std::chrono::duration_cast<std::chrono::milliseconds>(returned - raised);
        return result;
    }
};

// A renderer that misses a poll runs on for the rest of its frame, far beyond the bound, every
// time; a machine busy with other work can delay one attempt, so the best of three counts.
TEST_F(RenderCancelTimed, EveryMethodStopsSoonAfterTheFlagIsRaisedFromAnotherThread) {
    fillFrame();
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        std::chrono::milliseconds best = std::chrono::milliseconds::max();
        for (int attempt = 0; attempt < 3 && best > kStopBound; ++attempt) {
            const CancelledRender r = cancelMidway(m.renderMethod);
            EXPECT_FALSE(r.gaveFrame) << "a cancelled render gives no frame";
            EXPECT_EQ(r.completeReports, 0) << "and never reports a complete count";
            ASSERT_TRUE(r.raisedInTime) << "the render ended before the flag went up: make it heavier";
            best = std::min(best, r.late);
        }
        EXPECT_LE(best, kStopBound) << best.count() << " ms from the flag to the return";
        RecordProperty(std::string("stop_ms_method_") + std::to_string(m.renderMethod),
                       int(best.count()));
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
TEST_F(RenderCancelTimed, ACancelWhileTheFrameIsPreparedStopsTheSamplingRenderersAtOnce) {
    fillFrame();
    for (const Method& m : kMethods) {
        if (m.renderMethod == 2) continue;
        SCOPED_TRACE(m.name);
        heavyFrame(m.renderMethod);
        setCancelState(false, 0);
        CancelWhileBuildingGeometry preparing;
        ScopedService<RenderServices> installed(preparing);
        Reports reports;
        ProgressSession session(&Reports::callback, &reports);
        std::unique_ptr<RasterImage> image = renderer.renderFrame(&scene, params);
        const Clock::time_point returned = Clock::now();
        ASSERT_NE(preparing.raised, Clock::time_point{}) << "the frame asked of no object";
        EXPECT_EQ(image, nullptr) << "a cancelled frame gives no image";
        EXPECT_EQ(reports.complete.load(), 0);
        EXPECT_TRUE(isCancelRequested()) << "the cancel stands after the frame";
        EXPECT_LE(returned - preparing.raised, kStopBound);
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
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        heavyFrame(m.renderMethod);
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
    EXPECT_EQ(outer.complete.load(), 3) << "the outer callback heard the finished frames";
}

}  // namespace render_cancel_test
