#pragma once
// The segment the Animation Controls panel edits, read from the track manager's timeline: the
// timeline's selected bar, the row of the current bar, the first selected row; and a track
// brought up to date after one of its segments was edited. Kept beside the track manager rather
// than in it: they only read its rows and call its recomputation.

class AnimTrack;
class OrvikTrackManager;
class AnimTrackSegment;

// The timeline's selected bar: the current bar while it is selected, else the first selected bar
// of the rows from the top; null without one (or without a timeline).
AnimTrackSegment* getSelectedSegment(const OrvikTrackManager& tracks);
// The row holding the bar that is selected and current, its index in the row into outIndex
// (when given); null (outIndex -1) when no bar is both.
AnimTrack* findCurrentSegmentRow(const OrvikTrackManager& tracks, int* outIndex);
// The first selected row; null.
AnimTrack* getSelectedRow(const OrvikTrackManager& tracks);
// The row's segment at the index marked changed and its track prepared again from it (the
// transitions beside a changed pose follow), then the parent matrices of the tracks that hang on
// it recomputed. -1 for a null row or an index outside its track, else 0.
int recomputeFromSegment(OrvikTrackManager& tracks, AnimTrack* row, int index);
