#pragma once
// The timeline's Copy and Paste of segments through the program's clipboard (ObjectScrap's
// segment list). Copy takes copies of the selected poses and transitions, row by row from the
// top and left to right; Paste gives the clipboard's segments, in that order, one to one, to the
// selected segments: each target keeps its frames and takes the content of its source (a pose's
// settings and warp, a transition's motion, and the elements' arrangement where both move the
// same nodes). Paste never adds, removes or moves a segment.
//
// A source goes only onto a target of the same kind (pose or transition) on a track of the same
// type, and a pose with a warp only onto one with a warp; at the first that does not fit, or when
// the counts differ, the pasting stops with kSegmentsMismatchMessage, and what was pasted before
// stays. Neither records undo: the caller does. UI thread only.

class ObjectScrap;
class OrvikTrackManager;

inline constexpr const char* kSegmentsMismatchMessage =
    "The items in the scrap do not match the items selected, therefore some items were not "
    "pasted.";

// Some segment is selected: what Copy needs.
bool canCopyTimelineSegments();
// The selected segments copied into the clipboard; false (the clipboard unchanged) with none.
bool copyTimelineSegments(ObjectScrap& clipboard);

// What Paste did.
enum class SegmentPaste {
    nothingToPaste,  // the clipboard holds no segments
    noTarget,        // no segment is selected
    pasted,          // every selected segment took its source
    mismatched,      // stopped or left targets over: the message was shown
};
// The clipboard's segments pasted onto the selected ones, every track recomputed afterwards.
SegmentPaste pasteTimelineSegments(OrvikTrackManager& tracks, const ObjectScrap& clipboard);
