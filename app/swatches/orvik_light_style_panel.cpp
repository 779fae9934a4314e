#include "app/swatches/orvik_light_style_panel.h"

#include "document/editing_state.h"
#include "document/swatch_style.h"
#include "managers/document_changes.h"
#include "managers/manager_services.h"
#include "objects/cameras/light.h"

namespace {

constexpr OrvikSwatchBinPanel::MenuItem kLightBinMenu[] = {
    {195, "Apply Swatch to Light", OrvikLightStylePanel::kApplySwatchToLight},
    {0, nullptr, 0},
    {196, "Duplicate Light Swatch", OrvikLightStylePanel::kDuplicate},
    {197, "Delete Selected Swatches", OrvikLightStylePanel::kDeleteSelected},
    {0, nullptr, 0},
    {202, "Clear Bin", OrvikLightStylePanel::kClearBin},
};

}  // namespace

const OrvikSwatchBinPanel::Design& OrvikLightStylePanel::lightBinDesign() {
    static const Design design{
        .windowName = "OrvikLightStylePanel",
        .panelId = kPanelId,
        .library = SwatchKind::light,
        .cellWidth = 60,
        .cellHeight = 60,
        .oneColumn = false,
        .fields = Fields::none,
        .fieldColumn = 0,
        .swatchKind = SwatchControlView::kLightKind,
        .firstSwatchId = 11200,
        .firstNameId = 0,
        .firstNotesId = 0,
        .paneId = 0,
        .paneKind = 0,
        .deleteButtonId = 3,
        .menuInset = 100,
        .menuWidth = 95,
        .onlyPlaced = false,
        .duplicateValue = kDuplicate,
        .deleteSelectedValue = kDeleteSelected,
        .clearBinValue = kClearBin,
        .title = "Contains a bin of pre-made light\rswatches.",
        .description = "Double click a swatch to apply it to the\rselected light.",
        .menuTitleString = 194,
        .menuTip = "Commands which act on the selected\rswatches.",
        .menuItems = kLightBinMenu,
    };
    return design;
}

OrvikLightStylePanel::OrvikLightStylePanel(const vqRect& rect, vqWindow* parent,
                                           SwatchLibraryManager& lights, const ManagerSet& managers)
    : OrvikSwatchBinPanel(rect, parent, lightBinDesign(), lights, managers) {}

void OrvikLightStylePanel::onMenuCommand(int value) {
    if (value == kApplySwatchToLight)
        applySwatchToLight();
    else
        OrvikSwatchBinPanel::onMenuCommand(value);
}

// The holder records the light's undo step as it takes the settings.
void OrvikLightStylePanel::applySwatchToLight() {
    auto* swatch = dynamic_cast<OrvikLightStyle*>(library().swatches().firstSelected());
    EditingState* editing = documentEditingState();
    OrvikLightStyle* holder = editing ? editing->editedLight() : nullptr;
    if (!swatch || !holder || holder == swatch || !swatch->getLight() || !holder->getLight())
        return;
    swatch->applyTo(*holder);
    announceLibraryChange(ChangeKind::appearance, holder->getLight());
}
