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
// (TrackPresetQuestions, below). UI thread only.

#include "core/services.h"

class OrvikTrackManager;

// What saving a track preset asks of the user. Without an installed implementation the whole
// track is saved, as a program without windows goes on.
class TrackPresetQuestions {
  public:
    enum Extent : int { kWholeTrack = 1, kSelectedSegments = 2, kCancel = 3 };
    virtual ~TrackPresetQuestions() = default;
    // The three-button question ("Track", "Selected", "Cancel") with the text.
    virtual int askTrackPresetExtent(const char* /*text*/) { return kWholeTrack; }
};

inline constexpr const char* kTrackPresetSelectOneTrack = "\rPlease select a single track first.";
inline constexpr const char* kTrackPresetNoSelectedSegments = "\rThere are no selected segments.";
inline constexpr const char* kTrackPresetQuestion =
    "Save the entire track or just the selected segments?";
inline constexpr const char* kTrackPresetTweaksWarning =
    "\rWARNING: This track contains Tweaks.\rTweaks should not be used in presets.\rIt would be "
    "best to remove the tweaks\rbefore saving the preset.";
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
