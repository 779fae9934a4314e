#pragma once
// The folder tree of the animation presets: one folder in the program's per-user data folder,
// one kind folder in it per kind of preset, the user's categories as sub-folders of a kind
// folder, and the presets as files without extension. The Animation Controls panel lists them by
// category and the track manager writes and reads them (orvik_track_manager_presets.cpp).
//
// A preset file holds the keyword lines of the kind's blocks in order, as each block writes its
// own lines, with "end <class>" and an empty line after every block but the last, and no header.

#include <string>
#include <vector>

#include "core/a_path.h"

// The animation-presets folder in the program's per-user data folder (XDG data).
inline constexpr const char* kAnimPresetsFolderName = "Animator Presets";
// The kind folders.
inline constexpr const char* kPosePresetsFolder = "Pose Presets";
inline constexpr const char* kPoseActionPresetsFolder = "Pose Action Presets";
inline constexpr const char* kTransitionPresetsFolder = "Transition Presets";
inline constexpr const char* kPathActionPresetsFolder = "Path Action Presets";
inline constexpr const char* kFragmentationPresetsFolder = "Fragmentation Presets";

// The animation-presets folder, then the kind folder, then the name (each left out when null);
// nothing is created.
APath getAnimPresetPath(const char* kindFolder, const char* name);

// What a preset menu lists of a kind folder (made first when missing, with the presets folder).
struct PresetMenuEntries {
    // With categoriesOnly: one entry per category folder. Without: one entry per preset in a
    // category, named "<category>/<preset>", then one per preset lying directly in the kind
    // folder. Entries whose name is empty or starts with '.' or '(' are left out; each group is
    // sorted by name.
    std::vector<std::string> names;
    std::vector<std::string> paths;
};
PresetMenuEntries listPresetEntries(const char* kindFolder, bool categoriesOnly);
// The same presets (names "<category>/<preset>" in a category) with every category's presets at
// the place the category folder takes among the kind folder's entries sorted by name, as the
// Animation Controls' menus list them. Folders deeper than a category are not looked into.
PresetMenuEntries listPresetEntriesInPlace(const char* kindFolder);

// The text of the question deletePreset asks ("%s": the preset's name).
inline constexpr const char* kDeletePresetQuestion =
    "Are you sure you want to delete the preset '%s'?\r\rThis cannot be undone.";
