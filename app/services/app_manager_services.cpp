#include "app/services/app_manager_services.h"

#include "app/panels/orvik_light_panel.h"
#include "app/panels/orvik_material_panel.h"
#include "app/shell/frame_manager.h"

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

void AppManagerServices::showPanel(PanelId panel) {
    if (OrvikFrameManager* frames = managers_.frameManager) frames->showPanel(int(panel));
}

OrvikMaterialStyle* AppManagerServices::editedMaterialSwatch() {
    OrvikMaterialPanel* editor = panelOf<OrvikMaterialPanel>(managers_);
    return editor ? editor->editedSwatch() : nullptr;
}

void AppManagerServices::setEditedMaterialSwatch(OrvikMaterialStyle* swatch) {
    if (OrvikMaterialPanel* editor = panelOf<OrvikMaterialPanel>(managers_)) editor->setEditedSwatch(swatch);
}

OrvikLightStyle* AppManagerServices::editedLightSwatch() {
    OrvikLightPanel* editor = panelOf<OrvikLightPanel>(managers_);
    return editor ? editor->getPreviewSwatch() : nullptr;
}

SwatchControlView* AppManagerServices::lightEditorSwatchControl() {
    OrvikLightPanel* editor = panelOf<OrvikLightPanel>(managers_);
    return editor ? editor->getSwatchControl() : nullptr;
}
