#include "app/swatches/orvik_lighting_style_panel.h"

#include <memory>

#include "core/scene_x.h"
#include "document/swatch_style.h"
#include "managers/document_changes.h"
#include "managers/manager_services.h"
#include "managers/orvik_lighting_style_manager.h"

namespace {

constexpr OrvikSwatchBinPanel::MenuItem kLightingBinMenu[] = {
    {204, "Save Lighting Style", OrvikLightingStylePanel::kSaveLightingStyle},
    {205, "Apply Lighting Style", OrvikLightingStylePanel::kApplyLightingStyle},
    {0, nullptr, 0},
    {206, "Duplicate Lighting Style", OrvikLightingStylePanel::kDuplicate},
    {208, "Delete Selected Lighting Styles", OrvikLightingStylePanel::kDeleteSelected},
    {0, nullptr, 0},
    {213, "Clear Bin", OrvikLightingStylePanel::kClearBin},
};

}  // namespace

const OrvikSwatchBinPanel::Design& OrvikLightingStylePanel::lightingBinDesign() {
    static const Design design{
        .windowName = "OrvikLightingStylePanel",
        .panelId = kPanelId,
        .library = SwatchKind::lightingStyle,
        .cellWidth = 120,
        .cellHeight = 83,
        .oneColumn = true,
        .fields = Fields::always,
        .fieldColumn = 122,
        .swatchKind = SwatchControlView::kLightingStyleKind,
        .firstSwatchId = 11400,
        .firstNameId = 11600,
        .firstNotesId = 11800,
        .paneId = 0,
        .paneKind = 0,
        .deleteButtonId = 3,
        .menuInset = 100,
        .menuWidth = 95,
        .onlyPlaced = false,
        .duplicateValue = kDuplicate,
        .deleteSelectedValue = kDeleteSelected,
        .clearBinValue = kClearBin,
        .title = "Contains a bin of pre-made lighting set-ups.",
        .description =
            "To apply a Lighting Style, double click an\ricon.\r\rLight Styles are "
            "entire lighting set-ups. They\rcontain several lights with their "
            "colors,\rintensities and directions.\r\rApplying a Lighting Style will "
            "replace all other\rlights in the scene.",
        .menuTitleString = 203,
        .menuTip = "Commands which act on the selected\rLighting Style swatches.",
        .menuItems = kLightingBinMenu,
    };
    return design;
}

OrvikLightingStylePanel::OrvikLightingStylePanel(const vqRect& rect, vqWindow* parent,
                                                 SwatchLibraryManager& styles,
                                                 const ManagerSet& managers)
    : OrvikSwatchBinPanel(rect, parent, lightingBinDesign(), styles, managers) {}

void OrvikLightingStylePanel::onMenuCommand(int value) {
    switch (value) {
        case kSaveLightingStyle:
            saveLightingStyle();
            break;
        case kApplyLightingStyle:
            applyLightingStyle();
            break;
        default:
            OrvikSwatchBinPanel::onMenuCommand(value);
            break;
    }
}

void OrvikLightingStylePanel::saveLightingStyle() {
    SceneX* document = documentScene();
    if (!document) return;
    auto style = std::make_unique<OrvikLightingStyle>(document, document);
    SwatchList& list = library().swatches();
    OrvikLightingStyle* made = style.get();
    library().nameApartFromList(*made);
    if (!list.add(made, SwatchList::kFirstFree, SwatchList::kFirstFree)) return;
    style.release();
    list.selectSwatch(made, false);
    saveLibrary(made, false);
    refreshPanel();
}

// The style's application records the lights' undo step itself: one step, and none when no style
// is selected (there is nothing it could take back).
void OrvikLightingStylePanel::applyLightingStyle() {
    auto* style = dynamic_cast<OrvikLightingStyle*>(library().swatches().firstSelected());
    auto* manager = dynamic_cast<OrvikLightingStyleManager*>(&library());
    if (!style || !manager) return;
    manager->applyLightingStyle(style, documentScene());
}
