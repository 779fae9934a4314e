// The Start and End fields of the Animation Controls panel (anim_segment_times.h).

#include "app/anim_controls/anim_segment_times.h"

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/current_segment.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_rows.h"
#include "app/anim_controls/anim_command_steps.h"
#include "app/anim_controls/anim_segment_panes.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "core/undo_actions.h"
#include "managers/timeline_drag_rules.h"
#include "toolkit/controls/vq_edit_field.h"

namespace animsegmenttimes {

vqEditField* timeField(OrvikAnimControlPanel& panel, int id) {
    if (id == kSegmentStartFieldId) return panel.frame().startField;
    if (id == kSegmentEndFieldId) return panel.frame().endField;
    return nullptr;
}

void showFrame(OrvikAnimControlPanel& panel, int id, int frame) {
    vqEditField* field = timeField(panel, id);
    if (!field) return;
    if (getSceneDisplayAsFrames()) {
        field->setInt(frame);
        return;
    }
    char text[AnimGlobals::kTimecodeBufferSize] = {};
    formatSceneTimecode(frame, text, true);
    field->setText(text);
}

int shownFrame(OrvikAnimControlPanel& panel, int id) {
    vqEditField* field = timeField(panel, id);
    if (!field) return 0;
    if (getSceneDisplayAsFrames()) return field->getInt();
    char text[vqEditField::kReadLimit] = {};
    field->getText(text);
    return parseSceneTimecode(text);
}

bool applyTypedFrame(OrvikAnimControlPanel& panel, OrvikTrackManager& tracks, int id) {
    if (!timeField(panel, id)) return false;
    AnimTrack* row = findCurrentSegmentRow(tracks, nullptr);
    // The edited segment is the row's first selected one, the one whose frames the fields show.
    const int index = row ? firstSelectedSegment(*row) : -1;
    const AnimTrackSegment* segment = row ? row->getSegment(index) : nullptr;
    if (!segment) return false;
    const int frame = shownFrame(panel, id);
    animcommands::recordTracksUndo(undoactions::kResizeSegment);
    // As a drag of the segment's edge: touching neighbours follow, others stop the edge.
    TimelineRowDrag edge(*row);
    if (id == kSegmentStartFieldId) {
        edge.setStart(index, frame);
    } else {
        edge.setEnd(index, frame);
    }
    tracks.recomputeTracks(row);
    tracks.refreshTimeline(row);
    showFrame(panel, kSegmentStartFieldId, segment->getFrameStart());
    showFrame(panel, kSegmentEndFieldId, segment->getFrameEnd());
    animcommands::goToFrame(tracks, getSceneCurrentFrame());
    animcommands::announceTracksChanged();
    return true;
}

}  // namespace animsegmenttimes
