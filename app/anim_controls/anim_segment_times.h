#pragma once
// The Start (10069) and End (10071) fields of the Animation Controls panel's fixed column: the
// first and last frame of the segment the panel shows, written as a whole number while the scene
// shows frames and as full timecode otherwise, and read back the same way; and a typed frame
// given to the selected segment of the current row, as dragging the segment's edge in the
// timeline does (the neighbours follow or bound it by the timeline's rules).

class OrvikAnimControlPanel;
class OrvikTrackManager;
class vqEditField;

namespace animsegmenttimes {

// The Start or End field by its id; null when the panel has none.
vqEditField* timeField(OrvikAnimControlPanel& panel, int id);
// The field shows the frame.
void showFrame(OrvikAnimControlPanel& panel, int id, int frame);
// The frame the field shows (any text gives a frame: timecode is read leniently).
int shownFrame(OrvikAnimControlPanel& panel, int id);
// The frame typed into the field (id: 10069 or 10071) becomes the first or the last frame of the
// current row's first selected segment, one undo step; the tracks are prepared again and the
// fields show the segment's frames as it took them. False when there is no such segment.
bool applyTypedFrame(OrvikAnimControlPanel& panel, OrvikTrackManager& tracks, int id);

}  // namespace animsegmenttimes
