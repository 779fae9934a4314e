#include "render/gl/gl_motion_paths.h"

#include <GL/gl.h>

#include <vector>

#include "animation/anim_element_cache.h"
#include "animation/anim_track_segment.h"
#include "core/dag_node.h"
#include "core/progress.h"
#include "core/timeline_playback.h"
#include "core/user_messages.h"
#include "objects/base/object.h"
#include "platform/clock.h"
#include "render/render_services.h"
#include "render/view_render_params.h"

namespace {

// Path display modes.
constexpr int kPoints = 1, kLines = 2, kPointsAndLines = 3, kNoPaths = 4, kOnePerSegment = 5;
// displayColors of the paths: points and lines, for elements with children and for others.
constexpr int kPointColor = 6, kPointColorPlain = 7, kLineColor = 8, kLineColorPlain = 9;
constexpr unsigned kQuietMilliseconds = 1000;
constexpr int kFramesBetweenPolls = 10;

// The preferences' note that the slow-draw question was asked: once in the program's life.
bool questionAsked = false;

// The node an element's path follows: its object, or failing that its group's.
DAGNode* pathNode(const AnimElementCache& cache) {
    if (DAGNode* object = cache.getObject()) return object;
    if (DAGNode* camera = cache.getCamera()) return camera;
    return cache.getGroupNode();
}

bool rowShown(const MotionPathRow& row, bool anySolo, bool anyGhost) {
    if (row.hidden) return false;
    return !(anySolo && !anyGhost && !row.soloed);
}

// An element with children draws in the stronger colours, unless its fragments stand in for it.
bool isHighlighted(DAGNode& node) {
    auto* object = dynamic_cast<Object*>(&node);
    if (object && object->hasStateFlag(Object::kStateHasFragments) &&
        object->hasStateFlag(Object::kStateAnimateFragments))
        return false;
    return node.countChildren(false) > 0;
}

class PathRecorder {
  public:
    explicit PathRecorder(unsigned started) : started_(started) {}

    // Records what the segment lacks; false when the user stopped it.
    bool record(AnimTrackSegment& segment) {
        const PtrArray<AnimElementCache*>& caches = segment.getElementCaches();
        PtrArray<uint8_t> needed;
        bool any = false;
        for (int i = 0; i < caches.count(); ++i) {
            DAGNode* node = pathNode(*caches[i]);
            const bool needs = node && node->isVisible(true) && !segment.hasMotionPath(i);
            needed.append(needs ? 1 : 0);
            any = any || needs;
        }
        if (!any) return true;
        RenderServices& services = renderServices();
        const double before = services.sceneCurrentFrame();
        bool stopped = false;
        for (int f = segment.getFrameStart(); f <= segment.getFrameEnd() && !stopped; ++f) {
            if (f % kFramesBetweenPolls == 0 && platform::tickCount() - started_ > kQuietMilliseconds &&
                reportProgress(0, 0))
                stopped = true;
            if (stopped) break;
            services.goToSceneFrame(f);
            stopped = !segment.recordMotionPaths(f, needed, needed, false);
        }
        services.goToSceneFrame(before);
        if (stopped) segment.clearMotionPaths();
        return !stopped;
    }

  private:
    unsigned started_;
};

void setColor(const ColorF& c, bool withAlpha) {
    if (withAlpha)
        glColor4f(c[0], c[1], c[2], c[3]);
    else
        glColor3f(c[0], c[1], c[2]);
}

void drawPath(const Vector3Array& points, bool highlighted, const ViewRenderParams& params) {
    const int mode = params.displayPathType;
    if (mode == kPoints || mode == kPointsAndLines || mode == kOnePerSegment) {
        glPointSize(2);
        setColor(params.displayColors[highlighted ? kPointColor : kPointColorPlain], false);
        glBegin(GL_POINTS);
        for (const Vector3& p : points) glVertex3d(p[0], p[1], p[2]);
        glEnd();
    }
    if (mode == kLines || mode == kPointsAndLines || mode == kOnePerSegment) {
        setColor(params.displayColors[highlighted ? kLineColor : kLineColorPlain], true);
        glBegin(GL_LINE_STRIP);
        for (const Vector3& p : points) glVertex3d(p[0], p[1], p[2]);
        glEnd();
    }
}

void drawSegmentPaths(const AnimTrackSegment& segment, const ViewRenderParams& params) {
    for (const AnimElementCache* cache : segment.getElementCaches()) {
        DAGNode* node = pathNode(*cache);
        if (!node) continue;
        drawPath(cache->getMotionPathPoints(), isHighlighted(*node), params);
        // One element stands for the segment in this mode.
        if (params.displayPathType == kOnePerSegment) break;
    }
}

}  // namespace

void pollEscapeForPaths(void*, int, int) {
    if (userMessages().isEscapeKeyDown()) setCancelState(true, kCancelByUser);
}

void resetMotionPathQuestion() {
    questionAsked = false;
}

void drawMotionPaths(Scene*, ViewRenderParams& params) {
    if (!params.showMotionPaths || params.displayPathType == kNoPaths) return;
    if (timelinePlayback().isPlaying() && !params.motionPathFlag) return;
    RenderServices& services = renderServices();
    std::vector<MotionPathRow> rows;
    services.motionPathRows(rows);
    if (rows.empty()) return;
    bool anyGhost = false;
    const bool anySolo = services.anyTrackSoloed(anyGhost);
    const ProgressFunction callback = getProgressCallback();
    void* argument = getProgressArgument();
    setProgressCallback(&pollEscapeForPaths, nullptr);
    setCancelState(false, 0);
    const unsigned started = platform::tickCount();
    glPushMatrix();
    glDisable(GL_LIGHTING);
    PathRecorder recorder(started);
    bool stopped = false;
    for (const MotionPathRow& row : rows) {
        if (stopped || !rowShown(row, anySolo, anyGhost)) continue;
        for (AnimTrackSegment* segment : row.segments) {
            if (!segment) continue;
            if (!recorder.record(*segment)) {
                stopped = true;
                break;
            }
            drawSegmentPaths(*segment, params);
        }
    }
    glPopMatrix();
    setProgressCallback(callback, argument);
    setCancelState(false, 0);
    if (stopped) {
        services.hideMotionPaths();
        params.motionPathsCancelled = 1;
        return;
    }
    if (!questionAsked && platform::tickCount() - started > kSlowMotionPathMilliseconds) {
        questionAsked = true;
        if (userMessages().askQuestion(kSlowMotionPathQuestion, "Yes", "No", nullptr) == 1)
            services.hideMotionPaths();
    }
}
