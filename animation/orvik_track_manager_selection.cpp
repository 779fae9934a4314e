// Timeline row and segment selection: selecting rows selects their tracks' nodes, selecting a
// segment control selects its row, and one control at a time is the current one (the segment the
// Animation Controls panel edits). Silent without a timeline, a row or a control.

#include <algorithm>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "animation/track_rows.h"
#include "core/dag_node.h"
#include "core/scene_x.h"

int OrvikTrackManager::selectTimelineRow(AnimTrack* row, bool extend, bool selectNodes) {
    if (!rowsShown_) return 0;
    int first = getFirstActiveRowIndex(false), last = getLastActiveRowIndex(false);
    const int k = getRowIndex(row);
    if (!extend || first < 0) {
        first = last = k;
    } else {
        first = std::min(first, k);
        last = std::max(last, k);
    }
    for (int i = 0; i < getRowCount(); ++i)
        setTrackActive(*getRowTrack(i), i >= first && i <= last);
    announceAnimationChange(ChangeKind::timelineSelection);

    SceneX* scene = getScene();
    if (selectNodes && scene) {
        announceAnimationChange(ChangeKind::selection);
        for (int i = 0; i < getRowCount(); ++i) {
            const AnimTrack* selected = getRowTrack(i);
            DAGNode* node = selected ? selected->getTrackNode() : nullptr;
            if (!isTrackActive(*selected) || !node) continue;
            if (extend && i != first) {
                scene->addToSelection(node);
            } else {
                scene->selectOnly(node, true);
            }
        }
    }

    goToTime(-1.0, true, false, true);
    return 0;
}

int OrvikTrackManager::selectSegment(AnimTrackSegment* control, bool select, bool extend,
                                     bool refreshControls) {
    AnimTrack* row = control ? findRowOfSegment(control, nullptr) : nullptr;
    if (!row || (select && !extend)) clearRowSelection();
    if (row) {
        // The current control before the click.
        AnimTrackSegment* remembered = nullptr;
        for (int i = 0; i < getRowCount() && !remembered; ++i) {
            const AnimTrack* r = getRowTrack(i);
            for (int k = 0; k < r->getSegmentCount() && !remembered; ++k) {
                if (r->getSegment(k)->isCurrent()) remembered = r->getSegment(k);
            }
        }
        selectSegmentRun(*row, control, select, extend);
        if (select) selectTimelineRow(row, extend, false);

        // One current control: the remembered one while it stays selected, else the clicked
        // one, or the first selected control of the clicked row.
        for (int i = 0; i < getRowCount(); ++i) {
            const AnimTrack* r = getRowTrack(i);
            for (int k = 0; k < r->getSegmentCount(); ++k) {
                AnimTrackSegment* c = r->getSegment(k);
                if (c != remembered && c->isCurrent()) c->setCurrent(false);
            }
        }
        if (!remembered) {
            control->setCurrent(true);
        } else if (!remembered->isSelected()) {
            remembered->setCurrent(false);
            if (AnimTrackSegment* first = getRowSegment(row, firstSelectedSegment(*row)))
                first->setCurrent(true);
        }
    }
    // The rows redraw when they hear of the selection, as the Animation Controls refresh.
    if (refreshControls) announceAnimationChange(ChangeKind::timelineSelection);
    return 0;
}
