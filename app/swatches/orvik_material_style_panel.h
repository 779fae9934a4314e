#pragma once
// OrvikMaterialStylePanel: the Material Swatches panel (panel id 8), the bin of the material
// library: the swatches with a cell, five to a row in a bin of the default width. A double click
// loads a swatch into the Material Editor; dragged onto an object in the 3D Preview or into a
// Material Dock, a swatch is applied there (the swatch control and the material manager do
// both). Its menu duplicates, deletes and selects the unused swatches (with Shift: renders every
// thumbnail again) and clears the bin. The Material Docks and the Material Editor show the
// library's own records, so what is selected here is selected there.

#include "app/swatches/orvik_swatch_bin_panel.h"
#include "managers/manager_services.h"

class OrvikMaterialManager;

class OrvikMaterialStylePanel : public OrvikSwatchBinPanel {
  public:
    static constexpr int kPanelId = int(PanelId::materialSwatches);
    // The menu's values.
    static constexpr int kDuplicate = 10315, kSelectUnused = 10316, kDeleteSelected = 10317,
                         kClearBin = 10322;
    static constexpr const char* kRebuildQuestion = "\rRebuild all Material swatches?";

    OrvikMaterialStylePanel(const vqRect& rect, vqWindow* parent, OrvikMaterialManager& materials,
                            const ManagerSet& managers);

    void onMenuCommand(int value) override;
    // Without Shift (or when the rebuild is declined): exactly the swatches whose materials
    // nothing uses are selected. With Shift and "Yes": every thumbnail rendered again and saved.
    void selectAllUnused(bool rebuildAsked);

    static const Design& materialBinDesign();

  protected:
    void afterRowClick() override;

  private:
    void rebuildEveryThumbnail();

    OrvikMaterialManager& materials_;
};
