#pragma once
// OrvikLightStylePanel: the Light Swatches panel (panel id 10), the bin of the light library, five
// light swatches to a row. A double click on a swatch, or Apply Swatch to Light, gives the light
// that the Light Editor edits the swatch's settings (one undo step); without the Light Editor, or
// without a light in it, nothing changes. Its menu also duplicates and deletes swatches and
// clears the bin.

#include "app/swatches/orvik_swatch_bin_panel.h"
#include "managers/manager_services.h"

class OrvikLightStylePanel : public OrvikSwatchBinPanel {
  public:
    static constexpr int kPanelId = int(PanelId::lightSwatches);
    // The menu's values.
    static constexpr int kApplySwatchToLight = 1, kDuplicate = 2, kDeleteSelected = 3,
                         kClearBin = 4;

    OrvikLightStylePanel(const vqRect& rect, vqWindow* parent, SwatchLibraryManager& lights,
                         const ManagerSet& managers);

    void onMenuCommand(int value) override;
    // The selected swatch's light settings into the Light Editor's light.
    void applySwatchToLight();

    static const Design& lightBinDesign();
};
