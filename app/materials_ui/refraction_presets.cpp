// The refraction presets and how a refraction menu shows an index.

#include "app/materials_ui/refraction_presets.h"

#include <cmath>
#include <cstdio>

#include "toolkit/controls/vq_menu.h"

namespace {

constexpr RefractionPreset kRefractionPresets[] = {
    {1.0, 1, "No Refraction", "No Refraction"}, {1.31, 2, "Ice (1.31)", "Ice"},
    {1.333, 3, "Water (1.33)", "Water"},        {1.4, 4, "Plastic (1.40)", "Plastic"},
    {1.52, 5, "Glass (1.52)", "Glass"},         {1.55, 6, "Amber (1.55)", "Amber"},
    {2.417, 7, "Diamond (2.42)", "Diamond"},
};
// An index this close to a preset's is that preset's (an index read back from a file may have
// lost its last digits).
constexpr double kRefractionMatch = 0.0001;

}  // namespace

std::span<const RefractionPreset> refractionPresets() {
    return kRefractionPresets;
}

const RefractionPreset* refractionPresetOfItem(int item) {
    for (const RefractionPreset& preset : kRefractionPresets)
        if (preset.item == item) return &preset;
    return nullptr;
}

void fillRefractionMenu(vqMenu& menu) {
    for (const RefractionPreset& preset : kRefractionPresets)
        menu.addItem(preset.itemText, preset.item);
    menu.addItem(kCustomRefractionText, kCustomRefractionItem);
}

void showRefractionPreset(vqMenu& menu, double index) {
    for (const RefractionPreset& preset : kRefractionPresets) {
        if (std::fabs(index - preset.index) < kRefractionMatch) {
            menu.selectItemById(preset.item);
            menu.setTitle(preset.name, false, false);
            return;
        }
    }
    char title[64];
    std::snprintf(title, sizeof title, "Custom (%.2f)", index);
    menu.selectItemById(kCustomRefractionItem);
    menu.setTitle(title, false, false);
}
