#include "app/services/app_manager_services.h"

#include "app/panels/orvik_light_panel.h"
#include "app/panels/orvik_material_panel.h"
#include "app/shell/frame_manager.h"
#include "app/swatches/orvik_palette_panel.h"
#include "app/swatches/orvik_swatch_control.h"
#include "core/name_ref.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x_style.h"

namespace {

// The frame manager's panel of that class, when it has one.
template <typename Panel>
Panel* panelOf(const AppManagers& managers) {
    OrvikFrameManager* frames = managers.frameManager;
    return frames ? dynamic_cast<Panel*>(frames->getPanel(Panel::kPanelId)) : nullptr;
}

}  // namespace

bool AppManagerServices::hasPanel(PanelId panel) {
    OrvikFrameManager* frames = managers_.frameManager;
    return frames && frames->getPanel(int(panel)) != nullptr;
}

void AppManagerServices::setDockPartMaterial(int part, OrvikMaterialStyle* swatch) {
    if (auto* docks = panelOf<OrvikPalettePanel>(managers_)) docks->setPartMaterial(part, swatch);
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

OrvikMaterialStyle* AppManagerServices::editedMaterialSwatch() {
    OrvikMaterialPanel* editor = panelOf<OrvikMaterialPanel>(managers_);
    return editor ? editor->editedSwatch() : nullptr;
}

SwatchControlView* AppManagerServices::materialEditorControl() {
    OrvikMaterialPanel* editor = panelOf<OrvikMaterialPanel>(managers_);
    return editor ? editor->getSwatchControl() : nullptr;
}

void AppManagerServices::setEditedMaterialSwatch(OrvikMaterialStyle* swatch) {
    if (OrvikMaterialPanel* editor = panelOf<OrvikMaterialPanel>(managers_))
        editor->setEditedSwatch(swatch);
}

OrvikLightStyle* AppManagerServices::editedLightSwatch() {
    OrvikLightPanel* editor = panelOf<OrvikLightPanel>(managers_);
    return editor ? editor->getPreviewSwatch() : nullptr;
}

SwatchControlView* AppManagerServices::lightEditorSwatchControl() {
    OrvikLightPanel* editor = panelOf<OrvikLightPanel>(managers_);
    return editor ? editor->getSwatchControl() : nullptr;
}
