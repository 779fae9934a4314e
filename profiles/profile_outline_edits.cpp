// Profile: the edits of the outline in place that the drawing views make (pen points, cuts,
// joins, deletions) and the exact copy that takes one back.

#include <cmath>

#include "profiles/input_profile2.h"
#include "profiles/outline_editing.h"
#include "profiles/outline_picking.h"
#include "profiles/profile.h"
#include "profiles/profile_geometry.h"

bool Profile::appendPenPoint(const Vector2& point, int pointKind, bool snap, Vector3* snapped) {
    InputProfile2* outline = getOutline();
    if (!outline) return false;
    const bool autoHandle = outline->getAutoHandle() != 0;
    if (outline->getCompositeCount() == 0) {
        CompositeCurve2 first;
        if (!first.appendPenPoint(point, CompositeCurve2::kPenCorner, autoHandle)) return false;
        first.selected = 1;
        outline->appendComposite(first);
        refresh();
        return true;
    }
    CompositeCurve2* composite = outline->getFirstSelectedCurve();
    if (!composite) return false;
    composite->updateConnections();
    if (composite->isClosed()) return false;
    Vector2 at = point;
    const Curve2Point* last = composite->getLastAnchor();
    if (snap && last) {
        bool turned = false;
        at = snapToEighthTurns(last->position(), point, &turned);
        if (turned && snapped) *snapped = {at[0], at[1], 0.0};
    }
    if (!composite->appendPenPoint(at, pointKind, autoHandle)) return false;
    refresh();
    return true;
}

bool Profile::splitCurveAtPick(const Vector2& point, const Vector2& rectMin, const Vector2& rectMax,
                               Curve2Point** newPoint) {
    if (newPoint) *newPoint = nullptr;
    InputProfile2* outline = getOutline();
    const ProfileGeometry* geometry = getFlattenedProfile(kQualityPreview2D);
    if (!outline || !geometry) return false;
    CompositeCurve2* composite = outline->getComposite(
        findDrawnCompositeInRect(*geometry, outline->getCompositeCount(), rectMin, rectMax));
    if (!composite) return false;
    outline->deselectAllPoints();
    composite->selected = 1;
    Curve2Point* made = nullptr;
    if (!composite->splitCurveAtPick(point, rectMin, rectMax, &made)) return false;
    refresh();
    if (newPoint) *newPoint = made;
    return true;
}

bool Profile::joinEndPoints(const Curve2Point* a, const Curve2Point* b) {
    InputProfile2* outline = getOutline();
    if (!outline || !outline->joinEndPoints(a, b)) return false;
    refresh();
    return true;
}

bool Profile::deleteSelectedPoints(bool joinNeighbours) {
    InputProfile2* outline = getOutline();
    if (!outline) return false;
    bool changed = false;
    for (CompositeCurve2& composite : outline->composites()) {
        if (!composite.deleteSelectedPoints(joinNeighbours)) continue;
        changed = true;
        composite.reorderFromBreak();
        composite.updateConnections();
    }
    for (int i = outline->getCompositeCount() - 1; i >= 0; --i) {
        if (outline->getComposite(i)->getCurveCount() == 0) outline->composites().remove(i);
    }
    if (!changed) return false;
    splitDisconnectedComposites();
    refresh();
    return true;
}

bool Profile::removeDegenerateEndCurves() {
    InputProfile2* outline = getOutline();
    if (!outline) return false;
    bool changed = false;
    for (CompositeCurve2& composite : outline->composites())
        changed |= composite.removeDegenerateEnds();
    if (changed) refresh();
    return changed;
}

bool Profile::splitDisconnectedComposites() {
    InputProfile2* outline = getOutline();
    if (!outline) return false;
    bool split = false;
    const int present = outline->getCompositeCount();
    for (int i = 0; i < present; ++i) {
        // Composites are addressed by index: appending may move them.
        int current = i;
        CompositeCurve2 rest;
        while (outline->getComposite(current)->splitAtBreak(rest)) {
            const int added = outline->appendComposite(rest);
            outline->getComposite(current)->updateConnections();
            outline->getComposite(added)->selected = 0;
            outline->getComposite(added)->updateConnections();
            current = added;
            split = true;
        }
    }
    if (split) refresh();
    return split;
}

bool Profile::removeComposite(const CompositeCurve2* composite) {
    InputProfile2* outline = getOutline();
    const int index = outline ? outline->indexOfComposite(composite) : -1;
    if (index < 0) return false;
    outline->composites().remove(index);
    markOutlineChanged();
    return true;
}

bool Profile::orientCompositesUpward() {
    InputProfile2* outline = getOutline();
    return outline && outline->orientCompositesUpward();
}

InputProfile2 Profile::snapshotOutline() {
    const InputProfile2* outline = getOutline();
    return outline ? *outline : InputProfile2();
}

void Profile::restoreOutline(const InputProfile2& snapshot) {
    InputProfile2* outline = getOutline();
    if (!outline) return;
    *outline = snapshot;
    markOutlineChanged();
}
