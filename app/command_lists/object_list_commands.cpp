// The Object List's own commands, which its command bar's buttons run through the registry:
// Delete the selected layers (after the bar's question; the tracks they empty go with them),
// Group the selected rows under a new group null and Ungroup the selected groups by one level.
// They work on the rows of the bar of the focus, which the bar gives as itself.

#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/panels/orvik_object_list_command_bar.h"

namespace {

using commandsteps::afterStoppingPlayback;
using commandsteps::focusWithin;

OrvikObjectListCommandBar* barOf(const UiContext& c) {
    return focusWithin<OrvikObjectListCommandBar>(c);
}

bool barOnDocument(const UiContext& c) {
    return barOf(c) && c.scene() && c.objects();
}

// Greyed without a selected row to delete.
bool canDeleteLayers(const UiContext& c) {
    return barOnDocument(c) && barOf(c)->hasSelectedVisibleRow();
}

void deleteLayers(UiContext& c) {
    barOf(c)->deleteSelection();
}

// Grouping with nothing selected is told by the bar, not greyed.
void groupLayers(UiContext& c) {
    barOf(c)->groupSelection();
}

void ungroupLayers(UiContext& c) {
    barOf(c)->ungroupSelection();
}

constexpr CommandType kObjectListCommands[] = {
    {"layers.delete", "Delete Layers", 0, &canDeleteLayers, &afterStoppingPlayback<&deleteLayers>},
    {"layers.group", "Group Layers", 0, &barOnDocument, &afterStoppingPlayback<&groupLayers>},
    {"layers.ungroup", "Ungroup Layers", 0, &barOnDocument, &afterStoppingPlayback<&ungroupLayers>},
};

}  // namespace

std::span<const CommandType> objectListCommands() {
    return kObjectListCommands;
}
