// The motion paths of the editing display: 100 animated cubes, one segment of 300 frames holding
// them all, on headless EGL (Mesa's llvmpipe) in a 640 x 360 framebuffer, drawn through
// drawMotionPaths with the view's matrices as they stand, finished with glFinish.
//
// motionPaths/ours_cached: the recorded paths drawn again, as every later frame of a view does
// (the figure the 100 ms bound is for). motionPaths/ours_recording: each iteration clears the
// paths first, so the scene is stepped through the 300 frames (the host moves the cubes) and the
// paths are recorded and drawn. motionPaths/reference: the same 30000 points sent as points and
// line strips straight by glVertex, the least any drawing of them costs.

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/anim_element_cache.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "bench/bench_ratio.h"
#include "core/scene_x.h"
#include "objects/primitives/object_p.h"
#include "platform/gl/gl_context.h"
#include "render/gl/gl_motion_paths.h"
#include "render/gl/gl_setup.h"
#include "render/render_services.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
#include "tests/support/track_segments.h"

namespace {

constexpr int kObjects = 100, kFrames = 300;

// The timeline of one row with the one segment; moving to a frame places every cube on its path.
class PathServices : public RenderServices {
  public:
    bool hasTrackManager() override { return true; }
    double sceneCurrentFrame() override { return current; }
    void goToSceneFrame(double frame) override {
        current = frame;
        for (size_t i = 0; i < cubes.size(); ++i)
            cubes[i]->getTransform().setTranslate({frame - 150, 3.0 * double(i) - 150, 0});
    }
    void motionPathRows(std::vector<MotionPathRow>& out) override { out = rows; }
    double current = 0;
    std::vector<ObjectP*> cubes;
    std::vector<MotionPathRow> rows;
};

struct PathScene {
    std::string whyNot;
    PathServices services;
    ScopedService<RenderServices> installed{services};
    SceneX scene;
    AnimTrackSegment* segment = nullptr;
    std::unique_ptr<GLFrameTarget> target;

    PathScene() {
        initOpenGL();
        createSharedContexts();
        if (!openGLSetup().sharedContext2 || !makeSharedContextCurrent(0)) {
            whyNot = "no OpenGL: " + openGLSetup().failure;
            return;
        }
        target = std::make_unique<GLFrameTarget>(640, 360);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-320, 320, -180, 180, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        PtrArray<DAGNode*> elements;
        for (int i = 0; i < kObjects; ++i) {
            ObjectP* cube =
                ObjectP::createCubeObject(&scene, ("Cube " + std::to_string(i)).c_str(), 2, 2, 2);
            services.cubes.push_back(cube);
            elements.append(cube);
        }
        auto* track = new AnimTrack(&scene, "Cubes_AnimTrack", AnimTrack::kObjectTrack);
        tracktest::appendSegment(*track, false, 0, kFrames, elements);
        segment = track->getSegment(0);
        MotionPathRow row;
        row.track = track;
        row.segments = {segment};
        services.rows = {row};
    }
    ~PathScene() {
        target.reset();
        platform::gl::makeCurrent(nullptr, nullptr);
        shutdownOpenGL();
    }
};

PathScene& pathScene() {
    static PathScene scene;
    return scene;
}

ViewRenderParams pathParams() {
    ViewRenderParams params;
    params.showMotionPaths = 1;
    params.displayPathType = 3;
    return params;
}

// The scene with its paths recorded once; null, the benchmark skipped, without OpenGL.
PathScene* recordedPaths(benchmark::State& state, ViewRenderParams& params) {
    PathScene& paths = pathScene();
    if (!paths.whyNot.empty()) {
        state.SkipWithError(paths.whyNot.c_str());
        return nullptr;
    }
    paths.segment->clearMotionPaths();
    drawMotionPaths(&paths.scene, params);
    glFinish();
    return &paths;
}

void motionPathsOurs(benchmark::State& state, bool recording) {
    ViewRenderParams params = pathParams();
    PathScene* paths = recordedPaths(state, params);
    if (!paths) return;
    for (auto _ : state) {
        if (recording) paths->segment->clearMotionPaths();
        drawMotionPaths(&paths->scene, params);
        glFinish();
    }
    int points = 0;
    for (const AnimElementCache* cache : paths->segment->getElementCaches())
        points += cache->getMotionPathPoints().count();
    state.counters["points"] = points;
}

void motionPathsReference(benchmark::State& state) {
    ViewRenderParams params = pathParams();
    PathScene* paths = recordedPaths(state, params);
    if (!paths) return;
    for (auto _ : state) {
        for (const AnimElementCache* cache : paths->segment->getElementCaches()) {
            const Vector3Array& points = cache->getMotionPathPoints();
            for (GLenum mode : {GLenum(GL_POINTS), GLenum(GL_LINE_STRIP)}) {
                glBegin(mode);
                for (const Vector3& p : points) glVertex3d(p[0], p[1], p[2]);
                glEnd();
            }
        }
        glFinish();
    }
}

BENCHMARK_CAPTURE(motionPathsOurs, cached, false)
    ->Name("motionPaths/ours_cached")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(motionPathsOurs, recording, true)
    ->Name("motionPaths/ours_recording")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(motionPathsReference)
    ->Name("motionPaths/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return benchratio::runWithRatios(argc, argv);
}
