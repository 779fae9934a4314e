#pragma once
// The managers' questions about the panels: whether the frame manager's panel table has the
// panel (none before the application made its frame manager), the Material Editor's edited
// swatch, and bringing a panel forward. The panels refresh themselves from the announcements
// (app/panel_refreshes.h).

#include "app/services/app_managers.h"
#include "managers/manager_services.h"

class AppManagerServices : public ManagerServices {
  public:
    explicit AppManagerServices(const AppManagers& managers) : managers_(managers) {}

    bool hasPanel(PanelId panel) override;
    void showPanel(PanelId panel) override;
    // The Material Editor's swatch, and the editor taking one (nothing without the editor).
    OrvikMaterialStyle* editedMaterialSwatch() override;
    void setEditedMaterialSwatch(OrvikMaterialStyle* swatch) override;
    // The Light Editor's preview swatch and swatch control; null without the editor.
    OrvikLightStyle* editedLightSwatch() override;
    SwatchControlView* lightEditorSwatchControl() override;

  private:
    const AppManagers& managers_;
};
