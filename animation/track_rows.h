#pragma once
// A track as a row of the timeline: the row's selection questions and edits, read from and
// written to the track and its segments alone. A row is active when its track's selected flag is
// set or any of its segments is selected; the selected and current marks live in the segments
// (AnimTrackSegment's selected and current bytes), so that they survive an undo that gives the
// tracks back and need no copy anywhere else. Drawing them is the timeline panel's, which hears
// of the changes through the scene's announcer.

#include "core/ptr_array.h"

class AnimTrack;
class AnimTrackSegment;

// The track's selected flag or any selected segment.
bool isTrackActive(const AnimTrack& track);
// Sets the track's selected flag; clearing it also clears its segments' selection.
void setTrackActive(AnimTrack& track, bool on);
// The first / last selected segment's index, -1 when none.
int firstSelectedSegment(const AnimTrack& track);
int lastSelectedSegment(const AnimTrack& track);
// The first segment that is both selected and current, or null.
AnimTrackSegment* firstCurrentSegment(const AnimTrack& track);
// Appends the selected segments to out.
void collectSelectedSegments(const AnimTrack& track, PtrArray<AnimTrackSegment*>& out);
// A click on a segment of the track: without extend only that segment ends selected (when select
// is on); with extend the selection becomes the run from the first selected segment (or, for a
// segment before it, from the last) to this one. select off deselects the segment. Nothing for a
// segment that is not the track's.
void selectSegmentRun(AnimTrack& track, AnimTrackSegment* segment, bool select, bool extend);
// Removes every segment that overlaps the frames first..last.
void removeSegmentsInRange(AnimTrack& track, int first, int last);
// Sets the segment up from the source's segment (setupFrom with the track's type), keeping its
// own frames and its selected and current marks; nothing when both are the same segment.
void copySegmentKeepingPlace(AnimTrackSegment& segment, int trackType,
                             const AnimTrackSegment& source);
