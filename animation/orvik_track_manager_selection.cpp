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
#include "animation/timeline_controls.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/scene_x.h"

int OrvikTrackManager::selectTimelineRow(OrvikTrackControl* row, bool extend, bool selectNodes) {
    if (!timeline_) return 0;
    int first = getFirstActiveRowIndex(false), last = getLastActiveRowIndex(false);
    const int k = getRowIndex(row);
    if (!extend || first < 0) {
        first = last = k;
    } else {
        first = std::min(first, k);
        last = std::max(last, k);
    }
    for (int i = 0; i < getRowCount(); ++i)
        getTrackControl(i)->setSelected(i >= first && i <= last);
    announceAnimationChange(ChangeKind::timelineSelection);

    SceneX* scene = getScene();
    if (selectNodes && scene) {
        announceAnimationChange(ChangeKind::selection);
        for (int i = 0; i < getRowCount(); ++i) {
            const OrvikTrackControl* selected = getTrackControl(i);
            DAGNode* node = selected->getTrack() ? selected->getTrack()->getTrackNode() : nullptr;
            if (!selected->isSelected() || !node) continue;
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

int OrvikTrackManager::selectSegment(OrvikTrackSegmentControl* control, bool select, bool extend,
                                     bool refreshControls) {
    OrvikTrackControl* row = control ? findRowOfSegment(control, nullptr) : nullptr;
    if (!row || (select && !extend)) clearRowSelection();
    if (row) {
        // The current control before the click.
        OrvikTrackSegmentControl* remembered = nullptr;
        for (int i = 0; i < getRowCount() && !remembered; ++i) {
            const OrvikTrackControl* r = getTrackControl(i);
            for (int k = 0; k < r->getSegmentControlCount() && !remembered; ++k) {
                if (r->getSegmentControlAt(k)->isCurrent()) remembered = r->getSegmentControlAt(k);
            }
        }
        row->clearSegmentSelection(control, select, extend);
        if (select) selectTimelineRow(row, extend, false);

        // One current control: the remembered one while it stays selected, else the clicked
        // one, or the first selected control of the clicked row.
        for (int i = 0; i < getRowCount(); ++i) {
            const OrvikTrackControl* r = getTrackControl(i);
            for (int k = 0; k < r->getSegmentControlCount(); ++k) {
                OrvikTrackSegmentControl* c = r->getSegmentControlAt(k);
                if (c != remembered && c->isCurrent()) c->setCurrent(false);
            }
        }
        if (!remembered) {
            control->setCurrent(true);
        } else if (!remembered->isSelected()) {
            remembered->setCurrent(false);
            if (OrvikTrackSegmentControl* first = getSegmentControl(row, row->findFirstSelected()))
                first->setCurrent(true);
        }
    }
    // The rows redraw when they hear of the selection, as the Animation Controls refresh.
    if (refreshControls) announceAnimationChange(ChangeKind::timelineSelection);
    return 0;
}

