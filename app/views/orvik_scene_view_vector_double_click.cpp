// The vector view's double click: what lies under the pointer decides. With an object tool on a
// text object its text opens for editing; with the Arrow or a drawing pen on a selected path an
// inner anchor goes or a line gets a new anchor (an end anchor of an open path is left alone);
// on the selection frame the Transform dialog moves, turns or scales the selection by the numbers
// typed, the groups offered by the part clicked; with the drawing pen and no frame, on the last
// anchor of the selected open path, the path closes. Every edit is one undo step; the double click
// then ends as a release.

#include <cmath>

#include "app/dialogs/orvik_transform_dialog.h"
#include "app/views/frame_dialog_matrix.h"
#include "app/views/orvik_scene_view_vector.h"
#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "profiles/composite_curve2.h"
#include "profiles/pen_path_builder.h"
#include "profiles/profile.h"
#include "toolkit/window/vq_loops.h"

namespace {

// Where the Transform dialog was last closed, for the whole run; kUnplaced until the first.
constexpr int kUnplaced = -10000;
int dialogX = kUnplaced, dialogY = kUnplaced;
constexpr int kDialogWidth = 300, kDialogHeight = 167;

// How near, in outline units along x and y, a point must lie to an end anchor to count as it.
constexpr double kEndTolerance = 0.001;

struct DialogGroups {
    bool translate = false, rotate = false, scale = false;
    bool any() const { return translate || rotate || scale; }
};

// The groups of the dialog a double click on a frame part offers.
DialogGroups groupsForPart(int part) {
    if (frameparts::isScaleHandle(part)) return {false, false, true};
    if (part == frameparts::kInside) return {true, true, true};
    if (part == frameparts::kPivot) return {true, false, false};
    if (part == frameparts::kRotate) return {false, true, false};
    return {};
}

bool near(const Curve2Point& a, const Curve2Point& b) {
    return std::fabs(a.x - b.x) < kEndTolerance && std::fabs(a.y - b.y) < kEndTolerance;
}

// Whether the point lies on an end anchor of the open path.
bool isAtOpenEnd(const CompositeCurve2& path, const Curve2Point& point) {
    const int last = path.getCurveCount() - 1;
    if (path.isClosed() || last < 0) return false;
    const Curve2& first = *path.getCurve(0);
    const Curve2& end = *path.getCurve(last);
    return (first.getPointCount() > 0 && near(point, *first.getPointRecord(0))) ||
           (end.getPointCount() > 0 && near(point, *end.getPointRecord(end.getPointCount() - 1)));
}

}  // namespace

bool OrvikSceneViewVector::onDoubleClick(vqEvent& event) {
    if (toolShelf_ && !toolShelf_->allowsDoubleClickEdit()) return onMouseUp(event);
    // The second press of the double click arrives as this event: it starts the gesture that
    // the release below ends.
    setKeyboardFocus(this);
    beginGesture(event.point);
    hitTestVector(pressPoint_);
    SceneX* scene = documentScene();
    Object* first = scene && scene->getSelectionList().count() > 0
                        ? dynamic_cast<Object*>(scene->getSelectionList()[0])
                        : nullptr;
    if (isObjectTool(tool_, subTool_) && first && objectManager() &&
        objectManager()->editTextOfObject(first)) {
        pressed_ = false;
        return true;
    }
    if (!editPointOnDoubleClick(event.point)) {
        const DialogGroups groups = groupsForPart(hit_.part);
        if (frame_.shown && groups.any())
            runTransformDialog(hit_.part);
        else if (!frame_.shown)
            closePathOnDoubleClick(event);
    }
    invalidate();
    return onMouseUp(event);
}

bool OrvikSceneViewVector::editPointOnDoubleClick(const vqPoint& at) {
    CompositeCurve2* path = hit_.curveDirect;
    const bool penOrArrow = tool_ == toolids::kArrow || subTool_ == toolids::kPenSub ||
                            subTool_ == toolids::kPenAuto;
    if (!isPointTool(tool_, subTool_) || !penOrArrow || !path || !path->selected) return false;
    if (hit_.point && isAtOpenEnd(*path, *hit_.point)) return false;
    if (hit_.point && hit_.point == hit_.anchor) {
        // The anchor alone (with the one joined to it) is taken away; its neighbours close up.
        InputProfile2* outline = getShownOutline();
        outline->deselectAllPoints();
        path->selected = 1;
        hit_.anchor->selected = 1;
        if (hit_.joinedAnchor) hit_.joinedAnchor->selected = 1;
        deleteSelectedPoints(true);
        resetHit();
        hit_.curveDirect = nullptr;
    } else {
        splitAt(at.x, at.y);
    }
    rebuildEditState(false);
    return true;
}

void OrvikSceneViewVector::closePathOnDoubleClick(vqEvent& event) {
    Profile* profile = getShownProfile();
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    CompositeCurve2* path = outline ? outline->getFirstSelectedCurve() : nullptr;
    if (tool_ != toolids::kPen || !isPointTool(tool_, subTool_) || !hit_.point || !path ||
        path->isClosed() || path->getCurveCount() == 0 || !path->getLastAnchor() ||
        !near(*hit_.point, *path->getLastAnchor()))
        return;
    // As the pen's click on the path's first anchor would: the path closes there.
    PointPick first;
    first.composite = path;
    first.point = first.anchor = path->getFirstAnchor();
    const Vector2 at{first.point->x, first.point->y};
    recordUndoOnce();
    if (!penClick(*profile, first, at, false).changed()) return;
    noteOutlineChanged();
    // The closing point becomes the selection, as the Arrow's click there makes it.
    profile->deselectAllPoints();
    hitTestVector(event.point);
    arrowTool(event, 0, toolids::kPointSelect, false, false, false);
    arrowTool(event, 2, toolids::kPointSelect, false, false, false);
    if (toolShelf_) syncToolFromShelf(true, true, true);
}

void OrvikSceneViewVector::runTransformDialog(int part) {
    const DialogGroups groups = groupsForPart(part);
    if (dialogX == kUnplaced) {
        // The first opening sits over the middle of the view.
        int x = 0, y = 0;
        getScreenPosition(&x, &y);
        dialogX = x + (viewWidth() - kDialogWidth) / 2;
        dialogY = y + (viewHeight() - kDialogHeight) / 2;
    }
    vqRect rect;
    rect.setXYWH(dialogX, dialogY, kDialogWidth, kDialogHeight);
    OrvikTransformDialog dialog(rect, "Transform", false, true, nullptr, 0, false);
    dialog.setTransform(handleTransform_, groups.translate, groups.rotate, groups.scale);
    vqRunModalLoop(&dialog);
    dialog.getScreenPosition(&dialogX, &dialogY);
    if (!dialog.isAccepted()) return;

    FrameDialogEntry entry;
    handleTransform_ =
        dialog.readTransform(&entry.translateOn, &entry.rotateOn, &entry.scaleOn, false);
    const Vector3 move = handleTransform_.getTranslate(), scale = handleTransform_.getScale();
    entry.translate = {move[0], move[1]};
    entry.rotateDegrees = handleTransform_.getRotate()[2];
    entry.scale = {scale[0], scale[1]};
    const Vector2 pivot{frame_.pivot[0], frame_.pivot[1]};
    double turn = 0.0;
    const Matrix4 m = frameDialogMatrix(entry, pivot, matrixTurnDegrees(frame_.transform), &turn);

    // The edit state's copies are the selection as it stands. Afterwards the frame is taken
    // anew around the moved selection (and the copies the next drag starts from with it); the
    // pivot goes along with the selection.
    rebuildEditState(false);
    applyOutlineMatrix(m, turn);
    dragMode_ = frameparts::kNone;
    rebuildEditState(false);
    const Vector2 movedPivot = transformPoint2D(m, pivot[0], pivot[1]);
    frame_.pivot = {movedPivot[0], movedPivot[1], 0.0};
}
