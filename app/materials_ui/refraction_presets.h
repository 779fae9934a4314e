#pragma once
// The refraction presets of the transparency rows: the materials a user picks a refraction index
// by, each an item of the row's refraction menu. The menu lists them, then "Custom..." for an
// index typed in; it shows an index under its preset's name, or as "Custom (1.50)".
//
// The water and diamond presets hold 1.333 and 2.417, finer than their items' texts say.

#include <span>

class vqMenu;

struct RefractionPreset {
    double index;
    int item;              // the item's value in the menu
    const char* itemText;  // the item as the menu lists it
    const char* name;      // what the menu shows while the index is the preset's
};

// The presets in the menu's order.
std::span<const RefractionPreset> refractionPresets();
// The item that asks for an index of the user's own.
inline constexpr int kCustomRefractionItem = 100;
inline constexpr const char* kCustomRefractionText = "Custom...";

// The preset of the menu item, or null (the custom item, or no item of the menu).
const RefractionPreset* refractionPresetOfItem(int item);
// The menu's items: every preset, then the custom item.
void fillRefractionMenu(vqMenu& menu);
// A refraction index shown on a refraction-preset menu: the item of the first preset within
// 0.0001 of it, under the preset's name ("Water" for 1.333), or item 100 under "Custom (1.50)".
void showRefractionPreset(vqMenu& menu, double index);
