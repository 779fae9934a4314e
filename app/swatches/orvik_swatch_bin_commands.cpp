// The commands every swatch bin shares: duplicating and deleting the selection, clearing the bin
// (with Alt every library), deselecting all and moving the selection to the end of the bin. Each
// change of a library is written to its swatch folder at once.

#include <vector>

#include "app/swatches/orvik_swatch_bin_panel.h"
#include "core/keyboard_state.h"
#include "core/user_messages.h"
#include "document/swatch_style.h"
#include "managers/swatch_library_manager.h"

void OrvikSwatchBinPanel::onMenuCommand(int value) {
    if (value == design_.duplicateValue)
        duplicateSelected();
    else if (value == design_.deleteSelectedValue)
        deleteSelected();
    else if (value == design_.clearBinValue)
        clearBin(keyboardState().altDown());
}

bool OrvikSwatchBinPanel::confirmDeletion() {
    return userMessages().askQuestion(kDeleteQuestion, "Yes", "No", this) == 1;
}

void OrvikSwatchBinPanel::duplicateSelected() {
    for (OrvikStyle* copy : library_.duplicateSelected())
        saveLibrary(copy, false);
    refreshPanel();
}

void OrvikSwatchBinPanel::deleteSelected() {
    // Nothing selected: nothing asked.
    if (!library_.swatches().firstSelected()) return;
    if (!confirmDeletion()) return;
    library_.removeSwatches(true, true);
    refreshPanel();
}

void OrvikSwatchBinPanel::clearBin(bool everyLibrary) {
    if (!confirmDeletion()) return;
    library_.removeSwatches(false, true);
    refreshPanel();
    if (!everyLibrary) return;
    // The other bins hear of their emptied libraries through the swatches announcement.
    for (SwatchKind kind : {SwatchKind::light, SwatchKind::lightingStyle, SwatchKind::material,
                            SwatchKind::objectStyle}) {
        if (kind == design_.library) continue;
        if (SwatchLibraryManager* other = managers_.swatchManager(kind))
            other->removeSwatches(false, true);
    }
}

void OrvikSwatchBinPanel::deselectAll() {
    library_.swatches().selectSwatch(nullptr, false);
    rebuildSwatchBin(true, false);
}

void OrvikSwatchBinPanel::moveSelectedToBinEnd() {
    SwatchList& list = library_.swatches();
    std::vector<OrvikStyle*> selected;
    for (int i = 0; i < list.count(); ++i)
        if (OrvikStyle* swatch = list.at(i); swatch->getMark() != 0) selected.push_back(swatch);
    const bool eachAsItGoes = design_.library == SwatchKind::material;
    for (OrvikStyle* swatch : selected) {
        if (isPlacedSwatch(*swatch)) {
            // Out of the list and back at its end: the bin shows it last.
            list.take(swatch);
            list.placeAtBinEnd(swatch);
        } else {
            list.add(swatch, SwatchList::kFirstFree, SwatchList::kFirstFree);
        }
        if (eachAsItGoes) saveLibrary(swatch, false);
    }
    rebuildSwatchBin(true, false);
    if (!eachAsItGoes) saveLibrary(nullptr, false);
}
