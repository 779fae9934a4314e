// The vector view's selection frame drags: scaling by the eight handles, moving by the inside,
// turning by the rotate handle and placing the pivot. Each step rebuilds the selection from the
// copies the edit state saved, through the one matrix the drag gives.

#include "app/views/orvik_scene_view_vector.h"
#include "core/matrix_ops.h"
#include "profiles/composite_curve2.h"
#include "profiles/profile.h"

namespace {

// The same composites and curves holding the same number of points: a copy taken before a drag
// still matches the outline point for point.
bool sameStructure(const CompositeCurve2& a, const CompositeCurve2& b) {
    if (a.getCurveCount() != b.getCurveCount()) return false;
    for (int c = 0; c < a.getCurveCount(); ++c)
        if (a.getCurve(c)->getPointCount() != b.getCurve(c)->getPointCount()) return false;
    return true;
}

}  // namespace

void OrvikSceneViewVector::frameDragStep(bool shift, bool alt) {
    const Vector2 delta{currentWorld_[0] - pressWorld_[0], currentWorld_[1] - pressWorld_[1]};
    if (dragMode_ == frameparts::kPivot) {
        frame_.pivot = {frameAtPress_.pivot[0] + delta[0], frameAtPress_.pivot[1] + delta[1], 0.0};
        return;
    }
    double turn = 0.0;
    const Matrix4 drag =
        frameDragMatrix(dragMode_, frameAtPress_, pressWorld_, currentWorld_, shift, alt, &turn);
    frameTurn_ = turn;
    applyFrameTransform(drag, turn, delta, alt);
}

void OrvikSceneViewVector::applyFrameTransform(const Matrix4& drag, double turnDegrees,
                                               const Vector2& moveDelta, bool aboutPivot) {
    if (!getShownOutline()) return;
    recordUndoOnce();
    const Matrix4 applied = frameAppliedMatrix(dragMode_, drag, frameAtPress_);
    if (savedOutline_)
        applyToOutline(applied, turnDegrees);
    else
        applyToSelectedPoints(applied, turnDegrees);
    frame_.transform = applied;
    const Vector3& pivot = frameAtPress_.pivot;
    if (dragMode_ == frameparts::kInside) {
        frame_.pivot = {pivot[0] + moveDelta[0], pivot[1] + moveDelta[1], 0.0};
    } else if (dragMode_ != frameparts::kRotate && !aboutPivot) {
        // The pivot is carried along by the scale as a point of the selection would be.
        const Matrix4 inFrame = multiplyMatrices(
            multiplyMatrices(invertMatrix(frameAtPress_.transform), drag), frameAtPress_.transform);
        const Vector2 moved = transformPoint2D(inFrame, pivot[0], pivot[1]);
        frame_.pivot = {moved[0], moved[1], 0.0};
    }
    noteOutlineChanged();
}

void OrvikSceneViewVector::applyToOutline(const Matrix4& applied, double turnDegrees) {
    InputProfile2& outline = *getShownOutline();
    const InputProfile2& saved = *savedOutline_;
    if (saved.getCompositeCount() != outline.getCompositeCount()) return;
    for (int i = 0; i < outline.getCompositeCount(); ++i) {
        CompositeCurve2& live = *outline.getComposite(i);
        const CompositeCurve2& from = *saved.getComposite(i);
        // The unselected copies an Alt drag left behind stay where they were made.
        if (!live.selected) continue;
        if (from.isParametric()) {
            live = from;
            live.transform(applied, true, false);
            continue;
        }
        if (!sameStructure(live, from)) continue;
        for (int c = 0; c < live.getCurveCount(); ++c) {
            Curve2& to = *live.getCurve(c);
            const Curve2& source = *from.getCurve(c);
            for (int k = 0; k < to.getPointCount(); ++k) {
                const Curve2Point& p = *source.getPointRecord(k);
                to.getPointRecord(k)->setPosition(transformPoint2D(applied, p.x, p.y));
            }
        }
    }
    outline.rotAngle = saved.rotAngle + turnDegrees;
}

void OrvikSceneViewVector::applyToSelectedPoints(const Matrix4& applied, double turnDegrees) {
    // A turned path remembers its turn, so that its frame comes back turned with it.
    for (int i = 0; i < framePaths_.count(); ++i)
        framePaths_[i]->rotAngle = savedPathTurns_[i] + turnDegrees;
    for (int i = 0; i < framePoints_.count(); ++i)
        framePoints_[i]->setPosition(
            transformPoint2D(applied, framePointOrigins_[i][0], framePointOrigins_[i][1]));
    // The shapes were saved in outline space: back to the press frame's space, then the drag.
    const Matrix4 fromOutline = multiplyMatrices(invertMatrix(frameAtPress_.transform), applied);
    for (int i = 0; i < frameShapes_.count(); ++i) {
        *frameShapes_[i] = savedShapes_[i];
        frameShapes_[i]->transform(fromOutline, true, false);
    }
}
