#pragma once
// What the Animation Timeline panel keeps of one kind of track preset ("Object Animations",
// "Camera Animations"): its menu and TRY button, the files its menu items name (by value, below),
// the category folders its "Save Preset Into..." sub-menu names, the preset last applied from the
// menu and the TRY order. The panel fills it (orvik_anim_timeline_panel_presets.cpp) from the
// kind's folder in the animation-presets folder (animation/animation_presets.h).
//
// Menu values: preset i of the listing has the value base + i in every list, the same i in each:
// kApplyBase in the menu itself, kRenameBase, kDeleteBase and kAppendBase in the sub-menus of
// those names, and the category k of "Save Preset Into..." kSaveIntoBase + k (k = 0 is "Add
// Category...", whose folder is the kind folder).

#include <memory>
#include <string>
#include <vector>

#include "app/panels/preset_try_order.h"

class vqButton;
class vqMenu;

struct TimelinePresetKind {
    static constexpr int kApplyBase = 15000, kRenameBase = 16000, kDeleteBase = 17000,
                         kAppendBase = 18000, kSaveIntoBase = 19000, kBaseStep = 1000;

    const char* title = "";  // the menu's title and the kind folder's name
    bool camera = false;
    std::unique_ptr<vqMenu> menu;
    std::unique_ptr<vqButton> tryButton;
    std::vector<std::string> presetPaths;    // index = value - base
    std::vector<std::string> presetNames;    // as the menu shows them (without the category)
    std::vector<std::string> categoryPaths;  // index = value - kSaveIntoBase (objects only)
    std::string lastName, lastPath;          // empty name: none applied yet
    PresetTryOrder tryOrder;

    TimelinePresetKind();
    ~TimelinePresetKind();
};
