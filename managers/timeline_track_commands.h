#pragma once
// The timeline's track commands, on the scene's tracks through the track manager: a camera track
// or a warp track added, the selected track duplicated, deleted or reset, every segment of a row
// (or of every row) selected, the selected runs flipped. Each is one named undo step recorded
// before it changes anything (a refusal that changed nothing leaves no step), shows its own
// refusal, and ends with the scene shown again at the current frame with its simulations (the
// flags' cloth) run again from their start, since the motion that drives them may have changed.
//
// They need no panel: the timeline's rows are the scene's tracks in the scene's order, and what
// changed is announced by the track manager and the scene. UI thread only.

#include <vector>

class AnimTrack;
class OrvikTrackManager;

// The refusals of the commands that check before they call the track manager.
inline constexpr const char* kOnlyOneCameraTrackMessage = "\rOnly one camera track is allowed.";
inline constexpr const char* kWarpNeedsObjectTrackMessage =
    "\rWarp Tracks are added to Object Tracks.\r\rSelect an Object Track and try again.";
inline constexpr const char* kNoTrackSelectedMessage =
    "No Tracks are selected.\r\rSelect a Track and try again.";
inline constexpr const char* kSelectObjectTrackFirstMessage =
    "\rPlease select an object track first.";
inline constexpr const char* kConvertTrackQuestion =
    "\rAre you sure you want to convert this track?\rThis cannot be undone.";

// The names new tracks start from (made unique by the track manager).
inline constexpr const char* kNewCameraTrackName = "Camera Track";
inline constexpr const char* kNewWarpTrackName = "Warp Track.1";

// "Add Camera Track": refused (false) while the scene has a camera track; else a camera track of
// the scene's first camera, with its first pose, leads the timeline with its row selected.
bool addTimelineCameraTrack(OrvikTrackManager& tracks);

// Where "Add Warp Track" puts its track among the scene's tracks (their types in timeline order,
// and the index of the first selected one, -1: none): after the selected track, or, when that is
// an object track, after the warp tracks that already follow it. The index the new track takes;
// -1 when no track is selected or no object track stands at or above the selected one.
int warpTrackInsertionIndex(const std::vector<int>& trackTypes, int selected);

// "Add Warp Track": a warp track with its warp and first pose at warpTrackInsertionIndex, its row
// selected; refused (false) with its message when there is no such place.
bool addTimelineWarpTrack(OrvikTrackManager& tracks);

// "Duplicate Track": the track manager's duplication with its refusals and its own undo step.
bool duplicateTimelineTrack(OrvikTrackManager& tracks);

// "Delete Track": the selected rows' tracks (with their objects) deleted after the track
// manager's question; false when nothing was deleted.
bool deleteTimelineTracks(OrvikTrackManager& tracks);

// "Reset Track": every segment of every selected row deleted; refused when no row is selected.
bool resetTimelineTracks(OrvikTrackManager& tracks);

// "Select All Segments": of row (-1: of every row).
bool selectAllTimelineSegments(OrvikTrackManager& tracks, int row);

// "Flip Selected Segments": false (and no undo step) when the track manager refuses.
bool flipTimelineSegments(OrvikTrackManager& tracks);

// "Convert Track": the selected row's track (a timeline of one row counts as selected) converted
// to the current animation format after the question; no undo step ("cannot be undone").
bool convertTimelineTrack(OrvikTrackManager& tracks);

// The end of every track edit: the simulations started over and the scene evaluated again at the
// current frame, so that a flag follows the motion it now has rather than its cached cloth.
void finishTimelineTrackEdit(OrvikTrackManager& tracks);
