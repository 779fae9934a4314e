#include "app/services/app_manager_services.h"

#include "app/panels/orvik_material_panel.h"
#include "app/shell/frame_manager.h"
#include "app/swatches/orvik_palette_panel.h"
#include "core/name_ref.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x_style.h"

bool AppManagerServices::hasPanel(PanelId panel) {
    OrvikFrameManager* frames = managers_.frameManager;
    return frames && frames->getPanel(int(panel)) != nullptr;
}

void AppManagerServices::setDockPartMaterial(int part, OrvikMaterialStyle* swatch) {
    OrvikFrameManager* frames = managers_.frameManager;
    auto* docks = frames ? dynamic_cast<OrvikPalettePanel*>(
                               frames->getPanel(int(PanelId::materialDocks)))
                         : nullptr;
    if (docks) docks->setPartMaterial(part, swatch);
}

void AppManagerServices::showPanel(PanelId panel) {
    if (OrvikFrameManager* frames = managers_.frameManager) frames->showPanel(int(panel));
}

ObjectXStyle* AppManagerServices::shownPanelStyle(PanelId panel) {
    return panel == PanelId::materialSplits ? splitsStyle_ : nullptr;
}

void AppManagerServices::showPanelStyle(PanelId panel, ObjectXStyle* style) {
    if (panel == PanelId::materialSplits) splitsStyle_ = style;
}

int AppManagerServices::applyEditStatePartMaterial(int part, const NameRef& material) {
    if (!splitsStyle_ || material.isEmpty()) return -1;
    splitsStyle_->setPartMaterial(part, material.getName(), Object::kFront);
    return 0;
}

OrvikMaterialPanel* AppManagerServices::materialEditor() const {
    OrvikFrameManager* frames = managers_.frameManager;
    return frames ? dynamic_cast<OrvikMaterialPanel*>(
                        frames->getPanel(OrvikMaterialPanel::kPanelId))
                  : nullptr;
}

OrvikMaterialStyle* AppManagerServices::editedMaterialSwatch() {
    OrvikMaterialPanel* editor = materialEditor();
    return editor ? editor->editedSwatch() : nullptr;
}

void AppManagerServices::setEditedMaterialSwatch(OrvikMaterialStyle* swatch) {
    if (OrvikMaterialPanel* editor = materialEditor()) editor->setEditedSwatch(swatch);
}
