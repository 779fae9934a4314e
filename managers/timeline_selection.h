#pragma once
// TimelineSelection: the timeline's selection commands that only the panel gives, over the track
// manager's rows: stepping to the next or previous segment of a row, the selected bars listed, a
// track's nodes taken out of the scene's selection, the segment whose label the user edits, and
// the selection remembered across an operation that makes the rows or the members anew (an undo,
// a rebuild of the rows) and given back afterwards. The remembered states are this object's;
// the selected and current marks themselves live in the segments (AnimTrackSegment).

#include <string>
#include <vector>

#include "core/ptr_array.h"

class AnimTrack;
class AnimTrack;
class OrvikTrackManager;
class AnimTrackSegment;

class TimelineSelection {
  public:
    explicit TimelineSelection(OrvikTrackManager& tracks) : tracks_(tracks) {}
    TimelineSelection(const TimelineSelection&) = delete;
    TimelineSelection& operator=(const TimelineSelection&) = delete;

    // ---- remembered states
    // The selected states of every track's segments, the current bar and the scene's selection
    // (fragments left out) remembered; the number of selected members.
    int rememberSegmentStates();
    // What rememberSegmentStates kept, given back to rows whose tracks still have as many
    // segments (it stops at the first that does not) and then to the scene's selection.
    void restoreSegmentStates();

    // ---- rows and bars
    // list becomes the selected bars, row by row. 0.
    int collectSelectedSegments(PtrArray<AnimTrackSegment*>& list) const;
    // The track's nodes and the group nodes of its rows' segments leave the scene's selection. 0.
    int deselectTrackElements(AnimTrack* track);
    // The segment after the row's last selected one (before its first selected one), stepping
    // over segments without frames, selected (with extend added to the run); nothing at the
    // row's end or without a selection. 0.
    int selectNextSegment(AnimTrack* row, bool extend);
    int selectPreviousSegment(AnimTrack* row, bool extend);

    // ---- the label editor
    // The bar whose label the user asked to edit: the current one. Without one the user is told
    // how and the answer is null; the timeline panel opens its editor.
    AnimTrackSegment* segmentForLabelEdit();
    static constexpr const char* kNoCurrentSegmentMessage =
        "\rPlease select a Pose or a Transition and try again.\r\rAlternatively, you may "
        "double-click a Pose or Transition to edit the segment label.";

  private:
    OrvikTrackManager& tracks_;
    // Where the current bar was (row and segment index: the bars may be made anew in between),
    // each track's segments' selected bytes, and the selected members by name (an undo replaces
    // the members).
    int rememberedCurrentRow_ = -1;
    int rememberedCurrentSegment_ = -1;
    std::vector<std::vector<unsigned char>> rememberedSegments_;
    std::vector<std::string> rememberedSelection_;
};
