#pragma once
// Track presets: one track's animation saved so that it can be put onto other objects later. The
// file (no extension, in the animation-presets folder under a category, animation_presets.h)
// holds three sections, each ended by "end <class>" and an empty line and none begun by a
// "begin" line, so that a reader pushes its three objects first and each "end" pops one:
//
//     animVersion "5.0"
//     lensType "<the main camera's lens type>"
//     <the main camera's own lines>          end CameraX
//     <the scene's animation globals' lines> end AnimGlobals
//     name "<the track's name>"
//     <one block per saved segment, in track order: begin AnimPose ... end AnimPose>
//     end AnimTrack
//
// Every section is written in preset mode: references to scene members are written as indexes
// into the scene's object array, not as names, so the preset can be put onto other objects.
// The track section holds only the name and the segments.
//
// What is saved is the whole track or its selected segments, as the user answers the question
// (TrackPresetQuestions, below). Reading a preset back lays copies of its segments onto the one
// selected row from the current frame on (loadTrackPreset, track_preset_insertion.cpp). UI thread
// only.

#include "core/services.h"

class AnimTrack;
class OrvikTrackManager;

// What saving and inserting a track preset ask of the user. Without an installed implementation
// the whole track is saved, and an overlapping preset is placed unscaled into the frames left
// free, as a program without windows goes on.
class TrackPresetQuestions {
  public:
    enum Extent : int { kWholeTrack = 1, kSelectedSegments = 2, kCancel = 3 };
    // The overlap question's answers; kNoOverlapAnswer when no question could be shown.
    enum Overlap : int { kNoOverlapAnswer = 0, kClear = 1, kScale = 2, kCancelOverlap = 3 };
    virtual ~TrackPresetQuestions() = default;
    // The three-button question ("Track", "Selected", "Cancel") with the text.
    virtual int askTrackPresetExtent(const char* /*text*/) { return kWholeTrack; }
    // The three-button question ("Clear", "Scale", "Cancel") with the text.
    virtual int askPresetOverlap(const char* /*text*/) { return kNoOverlapAnswer; }
};

inline constexpr const char* kTrackPresetSelectOneTrack = "\rPlease select a single track first.";
inline constexpr const char* kTrackPresetNoSelectedSegments = "\rThere are no selected segments.";
inline constexpr const char* kTrackPresetQuestion =
    "Save the entire track or just the selected segments?";
inline constexpr const char* kTrackPresetTweaksWarning =
    "\rWARNING: This track contains Tweaks.\rTweaks should not be used in presets.\rIt would be "
    "best to remove the tweaks\rbefore saving the preset.";
inline constexpr const char* kTrackPresetOverlapQuestion =
    "\rThe selected animation preset will overlap existing animation segments.\r\rWould you "
    "like to clear the existing segments\ror scale the incoming animation to fit in the open "
    "space?";
inline constexpr const char* kTrackPresetNoRoomToScale =
    "\rSorry. Not enough space to scale all incoming segments.";
inline constexpr const char* kTrackPresetSegmentsSkipped =
    "\rSome segments were skipped due to lack of space after scaling.";
// The version the file's first line gives.
inline constexpr int kTrackPresetVersionMajor = 5;
inline constexpr int kTrackPresetVersionMinor = 0;

// The one selected timeline row's track (all of it, or its selected segments) written to the
// file at the path, replacing one that is there. 0 when written, and also when the file cannot be
// created (nothing is said); -1 when no single row is selected, the user cancelled, or no
// segment is selected for "Selected" (after the message).
int saveTrackPreset(OrvikTrackManager& manager, const char* path);
// The same at the preset path of the category and the name, the category's folder made first
// when it is missing.
int saveTrackPresetAs(OrvikTrackManager& manager, const char* name, const char* category);
// The preset of the category renamed: 0 when the names are equal (byte for byte), else the
// result of the move (0, or -1). Without a folder path the preset path of the old name moves to
// that of the new name, whose preset is deleted first without asking; with one, that path moves
// to the path with its last component replaced by the new name. The preset menus hear of it.
int renameTrackPreset(OrvikTrackManager& manager, const char* category, const char* oldName,
                      const char* newName, const char* folderPath);

// The one selected timeline row, or null after telling the user to select a single track.
AnimTrack* findSinglePresetRow(const OrvikTrackManager& manager);

// The preset at the path (null: the preset path of the category and the name) laid onto the one
// selected row from the current frame on: its camera section becomes the main camera's settings
// (the main camera keeps its clip distances), its globals section is read and left, and its
// segments go onto the row (insertPresetSegments). Nothing changes unless the whole file reads
// cleanly; then, with replaceRow, the row first loses every segment (its nodes put at its first
// pose) and the scene goes to its first frame, so that the preset takes the row's place. 0 when
// applied (also when the user cancelled the overlap question or there was no room
// to scale); -1 without a single selected row, for a file that cannot be opened, one of another
// version (after the message) or one the stream read past damage in; a failing command's code.
int loadTrackPreset(OrvikTrackManager& manager, const char* name, const char* category,
                    const char* path, bool replaceRow = false);
// The preset track's segments copied onto the selected row's track from the current frame c on:
// each segment moved by c minus the preset's first frame, in order; where that meets segments of
// the row the user chooses to clear the row, to scale the preset into the free frames after c, or
// to cancel; a segment whose start falls inside one already there starts after it. The copies take
// the preset's settings, hand its element settings to the row's elements in order and form its
// groups from the current scene's objects at the indexes the preset names. 0.
int insertPresetSegments(OrvikTrackManager& manager, AnimTrack& preset);
