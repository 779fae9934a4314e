// The swatch panels' keys as commands (app/command_lists/key_bindings.cpp binds Delete and
// Backspace for a swatch bin and for the material palette): the selected swatches deleted from
// the bin of the focus (after its question), and the selected parts' materials of the palette's
// docks put back to the default material, one undo step.

#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/swatches/orvik_palette_panel.h"
#include "app/swatches/orvik_swatch_bin_panel.h"

namespace {

using commandsteps::afterStoppingPlayback;
using commandsteps::focusIsWithin;
using commandsteps::focusWithin;

void deleteSwatches(UiContext& c) {
    focusWithin<OrvikSwatchBinPanel>(c)->deleteSelected();
}

void resetDockMaterials(UiContext& c) {
    OrvikPalettePanel& palette = *focusWithin<OrvikPalettePanel>(c);
    palette.deleteSelectedMaterials();
    palette.refreshPanel();
}

constexpr CommandType kSwatchCommands[] = {
    {"swatches.deleteSelected", "Delete Swatches", 0, &focusIsWithin<OrvikSwatchBinPanel>,
     &afterStoppingPlayback<&deleteSwatches>},
    {"palette.deleteSelected", "Delete Materials", 0, &focusIsWithin<OrvikPalettePanel>,
     &afterStoppingPlayback<&resetDockMaterials>},
};

}  // namespace

std::span<const CommandType> swatchCommands() {
    return kSwatchCommands;
}
