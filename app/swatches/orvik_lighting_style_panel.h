#pragma once
// OrvikLightingStylePanel: the Lighting Style Swatches panel (panel id 11), the bin of lighting
// styles: whole lighting set-ups, one to a row with its name and notes beside it. Save Lighting
// Style keeps the document's lights as a new style; a double click on a style, or Apply Lighting
// Style, gives the document's lights the style's (one undo step). The user renames a style in its
// name field and describes it in its notes field.

#include "app/swatches/orvik_swatch_bin_panel.h"
#include "managers/manager_services.h"

class OrvikLightingStylePanel : public OrvikSwatchBinPanel {
  public:
    static constexpr int kPanelId = int(PanelId::lightingStyleSwatches);
    // The menu's values.
    static constexpr int kSaveLightingStyle = 10311, kApplyLightingStyle = 10312,
                         kDuplicate = 10315, kDeleteSelected = 10317, kClearBin = 10322;

    OrvikLightingStylePanel(const vqRect& rect, vqWindow* parent, SwatchLibraryManager& styles,
                            const ManagerSet& managers);

    void onMenuCommand(int value) override;
    // A new style of the document's lights, the only one selected, saved with the index.
    void saveLightingStyle();
    // The selected style's lights on the document (nothing without a selected style).
    void applyLightingStyle();

    static const Design& lightingBinDesign();
};
