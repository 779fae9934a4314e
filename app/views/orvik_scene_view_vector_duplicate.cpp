// The vector view's duplicates in place: the Alt drag of the selection frame, which copies the
// selection at the press and moves the originals away from their copies, and Edit > Duplicate,
// which after such a drag makes the next copy with the same movement (step and repeat).

#include "app/views/frame_dialog_matrix.h"
#include "app/views/orvik_scene_view_vector.h"
#include "core/matrix_ops.h"
#include "profiles/composite_curve2.h"
#include "profiles/outline_arrange.h"
#include "profiles/profile.h"

bool OrvikSceneViewVector::duplicateInPlace() {
    Profile* profile = getShownProfile();
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    if (!outline || !frame_.shown || !outline->getFirstSelectedCurve()) return false;
    recordUndoOnce();
    // The copies stay unselected where the selection is; the frame the user grabbed goes on with
    // the originals, its pivot where the user left it.
    const SelectionFrame kept = frame_, keptAtPress = frameAtPress_;
    duplicateSelectedComposites(*outline);
    profile->refresh();
    // Appending may have moved the paths: every pointer into the outline is taken again.
    rebuildEditState(true);
    const int grabbed = hit_.part;
    hitTestVector(pressPoint_);
    hit_.part = grabbed;
    restartFrameAt(kept, keptAtPress);
    announceOutlineChange(*profile);
    // The drag goes on moving without waiting for the threshold again.
    moved_ = firstMoveDone_ = true;
    return true;
}

void OrvikSceneViewVector::restartFrameAt(const SelectionFrame& frame,
                                          const SelectionFrame& atPress) {
    frame_ = frame;
    frameAtPress_ = atPress;
    const Matrix4 back = invertMatrix(frameAtPress_.transform);
    framePointOrigins_.clear();
    for (const Curve2Point* point : framePoints_)
        framePointOrigins_.push_back(transformPoint2D(back, point->x, point->y));
    if (savedOutline_) {
        const double turn = savedOutline_->rotAngle;
        savedOutline_.emplace(*getShownOutline());
        savedOutline_->transform(back, true, false);
        savedOutline_->rotAngle = turn;
    }
}

void OrvikSceneViewVector::noteAltDuplicateMovement() {
    // The whole movement in outline space: press frame space back to the outline, then the frame
    // as the drag left it.
    repeatMatrix_ = multiplyMatrices(invertMatrix(frameAtPress_.transform), frame_.transform);
    repeatWasRotation_ = dragMode_ == frameparts::kRotate;
}

void OrvikSceneViewVector::applyOutlineMatrix(const Matrix4& m, double turnDegrees) {
    // The matrix is laid on in outline space itself, so the press frame is the identity; applied
    // as a rotation's is, as it stands after that frame, with the pivot left where it is.
    SelectionFrame plain = frame_;
    plain.transform = Matrix4{};
    restartFrameAt(frame_, plain);
    dragMode_ = frameparts::kRotate;
    applyFrameTransform(m, turnDegrees, Vector2{0.0, 0.0}, false);
}

bool OrvikSceneViewVector::repeatDuplicate() {
    undoPending_ = true;
    dragMode_ = repeatWasRotation_ ? frameparts::kRotate : frameparts::kInside;
    rebuildEditState(false);
    const bool copied = duplicateInPlace();
    if (copied) {
        applyOutlineMatrix(repeatMatrix_, matrixTurnDegrees(repeatMatrix_));
        rebuildEditState(true);
    }
    dragMode_ = frameparts::kNone;
    moved_ = firstMoveDone_ = false;
    undoPending_ = true;
    // The next Duplicate repeats once more.
    repeatArmed_ = copied;
    return copied;
}
