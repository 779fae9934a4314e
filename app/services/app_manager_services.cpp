#include "app/services/app_manager_services.h"

#include "app/panels/orvik_material_panel.h"
#include "app/shell/frame_manager.h"

bool AppManagerServices::hasPanel(PanelId panel) {
    OrvikFrameManager* frames = managers_.frameManager;
    return frames && frames->getPanel(int(panel)) != nullptr;
}

void AppManagerServices::showPanel(PanelId panel) {
    if (OrvikFrameManager* frames = managers_.frameManager) frames->showPanel(int(panel));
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
