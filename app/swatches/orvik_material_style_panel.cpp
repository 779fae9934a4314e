#include "app/swatches/orvik_material_style_panel.h"

#include "core/busy_cursor.h"
#include "core/keyboard_state.h"
#include "core/user_messages.h"
#include "document/swatch_style.h"
#include "managers/document_changes.h"
#include "managers/orvik_material_manager.h"

namespace {

constexpr OrvikSwatchBinPanel::MenuItem kMaterialBinMenu[] = {
    {171, "Duplicate Selected Materials", OrvikMaterialStylePanel::kDuplicate},
    {172, "Select All Unused", OrvikMaterialStylePanel::kSelectUnused},
    {173, "Delete Selected Materials", OrvikMaterialStylePanel::kDeleteSelected},
    {0, nullptr, 0},
    {178, "Clear Bin", OrvikMaterialStylePanel::kClearBin},
};

}  // namespace

const OrvikSwatchBinPanel::Design& OrvikMaterialStylePanel::materialBinDesign() {
    static const Design design{
        .windowName = "OrvikMaterialStylePanel",
        .panelId = kPanelId,
        .library = SwatchKind::material,
        .cellWidth = 60,
        .cellHeight = 60,
        .oneColumn = false,
        .fields = Fields::none,
        .fieldColumn = 0,
        .swatchKind = SwatchControlView::kMaterialKind,
        .firstSwatchId = 11200,
        .firstNameId = 0,
        .firstNotesId = 0,
        .paneId = 3,
        .paneKind = SwatchControlView::kMaterialKind,
        .deleteButtonId = 4,
        .menuInset = 120,
        .menuWidth = 115,
        .onlyPlaced = true,
        .duplicateValue = kDuplicate,
        .deleteSelectedValue = kDeleteSelected,
        .clearBinValue = kClearBin,
        .title = "Material presets that\rcan be saved and\rapplied to objects",
        .description =
            "Materials are the colors and textures\ryou give to a surface.\r\rDouble click a "
            "swatch ball to\rload it into the Material Editor.\r\rA red highlight around the "
            "swatch\rmeans that swatch is selected.\r\rTo apply swatches, drag them\rfrom the bin "
            "and drop them onto\robjects or into the Material Docks.\r\rDragging a swatch onto "
            "an object\rapplies a copy of the material to\rthat object. Option/Alt dragging "
            "a\rswatch applies the original.",
        .menuTitleString = 170,
        .menuTip = "These commands work on selected\rswatches in the Materials Bin",
        .menuItems = kMaterialBinMenu,
    };
    return design;
}

OrvikMaterialStylePanel::OrvikMaterialStylePanel(const vqRect& rect, vqWindow* parent,
                                                 OrvikMaterialManager& materials,
                                                 const ManagerSet& managers)
    : OrvikSwatchBinPanel(rect, parent, materialBinDesign(), materials, managers),
      materials_(materials) {}

void OrvikMaterialStylePanel::onMenuCommand(int value) {
    if (value == kSelectUnused)
        selectAllUnused(keyboardState().shiftDown());
    else
        OrvikSwatchBinPanel::onMenuCommand(value);
}

// The docks and the editor show the library's records: they show the new selection too.
void OrvikMaterialStylePanel::afterRowClick() {
    announceLibraryChange(ChangeKind::swatches);
}

void OrvikMaterialStylePanel::selectAllUnused(bool rebuildAsked) {
    if (rebuildAsked && userMessages().askQuestion(kRebuildQuestion, "Yes", "No", nullptr) == 1) {
        rebuildEveryThumbnail();
        return;
    }
    materials_.selectUnusedSwatches();
    redrawSwatches();
    announceLibraryChange(ChangeKind::swatches);
}

void OrvikMaterialStylePanel::rebuildEveryThumbnail() {
    BusyCursor cursor(true, true);
    SwatchList& list = library().swatches();
    for (int i = 0; i < list.count(); ++i) {
        cursor.advance();
        OrvikStyle* swatch = list.at(i);
        swatch->setThumbnailStale(true);
        swatch->rebuildThumbnail();
    }
    rebuildSwatchBin(true, false);
    redrawSwatchRow(nullptr);
    saveLibrary(nullptr, false);
}
