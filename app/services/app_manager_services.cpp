#include "app/services/app_manager_services.h"

#include "app/shell/frame_manager.h"

bool AppManagerServices::hasPanel(PanelId panel) {
    OrvikFrameManager* frames = managers_.frameManager;
    return frames && frames->getPanel(int(panel)) != nullptr;
}
