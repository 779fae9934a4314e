#pragma once
// The end of a press of the mouse-tool state: a click selects the node under the pointer (Shift
// toggles it), a press with a selection tool that moved selects every object in its rubber band,
// a Zoom press zooms, and a drag that moved objects or the main camera hands their new placement
// to the track manager as tweaks of the pose under the time marker.

class ViewToolState;

void releasePress(ViewToolState& state, bool selectTrackRow);

// The rubber band from the press point to the current point: the objects (or the members of the
// pick filter) that reach into the camera's volume through it, visible, unlocked and shown by the
// tracks, are added to the selection, which is emptied first without Shift. A band of zero width
// or height grows by a pixel.
void selectInBand(ViewToolState& state, bool selectTrackRow);
