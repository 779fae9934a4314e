#include "app/services/app_manager_services.h"

#include "app/panels/orvik_light_panel.h"
#include "app/shell/frame_manager.h"

namespace {

OrvikLightPanel* lightEditor(const AppManagers& managers) {
    OrvikFrameManager* frames = managers.frameManager;
    return frames ? dynamic_cast<OrvikLightPanel*>(frames->getPanel(OrvikLightPanel::kPanelId))
                  : nullptr;
}

}  // namespace

bool AppManagerServices::hasPanel(PanelId panel) {
    OrvikFrameManager* frames = managers_.frameManager;
    return frames && frames->getPanel(int(panel)) != nullptr;
}

OrvikLightStyle* AppManagerServices::editedLightSwatch() {
    OrvikLightPanel* editor = lightEditor(managers_);
    return editor ? editor->getPreviewSwatch() : nullptr;
}

SwatchControlView* AppManagerServices::lightEditorSwatchControl() {
    OrvikLightPanel* editor = lightEditor(managers_);
    return editor ? editor->getSwatchControl() : nullptr;
}
