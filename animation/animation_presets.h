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

// The path of a preset file or folder: the program's per-user data folder (XDG data), then
// "Animator Presets", then the folder (a kind folder, or a kind folder and a category), then the
// file (each left out when null). Nothing is created.
APath makeAnimatorPresetPath(const char* folder, const char* file);
// The name the preset commands knew it by first.
inline APath getAnimPresetPath(const char* kindFolder, const char* name) {
    return makeAnimatorPresetPath(kindFolder, name);
}

// A menu the preset folder walk fills (the toolkit's pop-up menu, or a plain listing).
class AnimatorPresetMenu {
  public:
    virtual ~AnimatorPresetMenu() = default;
    virtual void addItem(const std::string& text, int value) = 0;
    virtual void addSeparator() = 0;
    // A sub-menu added under the name, which the walk fills next; it belongs to this menu.
    virtual AnimatorPresetMenu& addSubmenu(const std::string& name) = 0;
};

// The text in front of the categories of a categories-only menu.
inline constexpr const char* kAddCategoryItem = "Add Category...";

// Fills the menu (may be null) with the categories of the kind folder, or with its presets, and
// the texts and paths (each may be null; emptied first) with what each item stands for: the i-th
// item added is the i-th text and path, and items take consecutive values from firstValue. With
// categoriesOnly, "Add Category..." (firstValue) and a separator come first, and the kind folder's
// path stands first in both lists. The presets folder and the kind folder are made when missing.
// Always true.
bool fillAnimatorPresetMenu(const char* kindFolder, std::vector<std::string>* texts,
                            AnimatorPresetMenu* menu, int firstValue,
                            std::vector<std::string>* paths, bool categoriesOnly);

// One folder of the walk, in folder order (names in byte order, folders and files mixed, as the
// original platform lists them), at depth 0 or 1 (deeper: nothing). Names that are empty or
// begin with '.' or '(' are passed over; so is an entry that opens neither as a file nor as a
// folder. A file is a preset: an item, a text and a path (none in categoriesOnly). A folder is,
// with a menu and categoriesOnly, an item, a text and a path, then walked without a menu; with a
// menu otherwise a sub-menu of its name, walked with it; without a menu walked without one.
void walkAnimatorPresetFolder(const APath& folder, std::vector<std::string>* texts,
                              AnimatorPresetMenu* menu, int& counter,
                              std::vector<std::string>* paths, bool categoriesOnly, int depth);

// The same walk as a flat listing, for callers that keep names and paths rather than a menu.
struct PresetMenuEntries {
    // With categoriesOnly: one entry per category folder. Without: one entry per preset, those
    // in a category named "<category>/<preset>", in the walk's order.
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
