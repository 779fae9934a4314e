// The vector view's edits of the shown outline: deleting points, splitting a path at a click and
// joining two open ends, each one undo step of the document.

#include <vector>

#include "app/views/orvik_scene_view_vector.h"
#include "managers/orvik_object_manager.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "objects/extrusion/object_x.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/outline_arrange.h"
#include "profiles/profile.h"

namespace {

// The selected first and last anchors of the open free paths, in outline order.
std::vector<const Curve2Point*> selectedOpenEnds(InputProfile2& outline) {
    std::vector<const Curve2Point*> ends;
    for (CompositeCurve2& path : outline.composites()) {
        if (path.isClosed() || path.isParametric()) continue;
        const Curve2Point* first = path.getFirstAnchor();
        const Curve2Point* last = path.getLastAnchor();
        if (first && first->selected) ends.push_back(first);
        if (last && last != first && last->selected) ends.push_back(last);
    }
    return ends;
}

// A path left as a lone anchor draws nothing and extrudes nothing, and no click can reach it to
// delete it: it goes with the points.
void removePathsWithoutSegments(Profile& profile) {
    InputProfile2* outline = profile.getOutline();
    for (int i = outline ? outline->getCompositeCount() - 1 : -1; i >= 0; --i) {
        const CompositeCurve2* path = outline->getComposite(i);
        if (!path->isParametric() && !path->hasSegment()) profile.removeComposite(path);
    }
}

}  // namespace

bool OrvikSceneViewVector::editShownProfile(const UndoAction& action,
                                            const std::function<bool(Profile&)>& edit) {
    Profile* profile = getShownProfile();
    SceneX* scene = documentScene();
    if (!profile || !scene) return false;
    const InputProfile2 before = profile->snapshotOutline();
    if (!edit(*profile)) return false;
    // The history keeps the member as it was: the edit steps aside while it is recorded, so that
    // an edit that changes nothing leaves no step behind.
    const InputProfile2 after = profile->snapshotOutline();
    profile->restoreOutline(before);
    recordUndoForMember(profile, true, action);
    profile->restoreOutline(after);
    announceOutlineChange(*profile);
    rebuildStaleFragments();
    rebuildEditState(false);
    return true;
}

bool OrvikSceneViewVector::deleteSelectedPoints(bool joinNeighbours) {
    return editShownProfile(undoactions::kDeletePoints, [joinNeighbours](Profile& profile) {
        if (!profile.deleteSelectedPoints(joinNeighbours)) return false;
        removePathsWithoutSegments(profile);
        return true;
    });
}

bool OrvikSceneViewVector::splitAt(double x, double y) {
    if (!getMapping().isUsable()) return false;
    Vector2 lo, hi;
    pickSquare(x, y, lo, hi);
    const Vector2 at = getMapping().toPlane(x, y);
    return editShownProfile(undoactions::kSplitCurve, [&](Profile& profile) {
        Curve2Point* made = nullptr;
        return profile.splitCurveAtPick(at, lo, hi, &made);
    });
}

bool OrvikSceneViewVector::joinSelectedEnds() {
    return editShownProfile(undoactions::kJoinPoints, [](Profile& profile) {
        InputProfile2* outline = profile.getOutline();
        const std::vector<const Curve2Point*> ends =
            outline ? selectedOpenEnds(*outline) : std::vector<const Curve2Point*>{};
        return ends.size() == 2 && profile.joinEndPoints(ends[0], ends[1]);
    });
}

bool OrvikSceneViewVector::duplicate() {
    if (repeatArmed_ && repeatDuplicate()) return true;
    // At object level the objects themselves are copied, as Edit > Duplicate does elsewhere.
    if (isObjectTool(tool_, subTool_) && objectManager()) {
        objectManager()->duplicateSelection(nullptr);
        return true;
    }
    const bool copied = editShownProfile(undoactions::kDuplicate, [](Profile& profile) {
        InputProfile2* outline = profile.getOutline();
        if (!outline || duplicateSelectedComposites(*outline) == 0) return false;
        profile.refresh();
        return true;
    });
    if (copied) rebuildEditState(true);
    return copied;
}
