#pragma once
// The managers' questions about the panels: whether the frame manager holds the
// panel (none before the application made its frame manager), the Material Docks taking a
// swatch into a dock, the Material Editor's edited swatch, and the frame manager bringing a
// panel forward. Each panel refreshes itself from the announcements of the kinds its record declares.
//
// The Material Splits panel's editing state, through which materials reach an extruded object's
// style, is kept here until that panel is built: the style the panel would show for the time of
// an edit, and the part material put on that style's front as the panel's state puts it.

#include "app/services/app_managers.h"
#include "managers/manager_services.h"

class AppManagerServices : public ManagerServices {
  public:
    explicit AppManagerServices(const AppManagers& managers) : managers_(managers) {}

    bool hasPanel(PanelId panel) override;
    void setDockPartMaterial(int part, OrvikMaterialStyle* swatch) override;
    void showPanel(PanelId panel) override;
    // The Material Editor's swatch, its swatch control, and the editor taking one (null and
    // nothing without the editor).
    OrvikMaterialStyle* editedMaterialSwatch() override;
    SwatchControlView* materialEditorControl() override;
    void setEditedMaterialSwatch(OrvikMaterialStyle* swatch) override;
    // The Light Editor's preview swatch and swatch control; null without the editor.
    OrvikLightStyle* editedLightSwatch() override;
    SwatchControlView* lightEditorSwatchControl() override;

    // ---- the Material Splits panel's editing state, until the panel holds it
    ObjectXStyle* shownPanelStyle(PanelId panel) override;
    void showPanelStyle(PanelId panel, ObjectXStyle* style) override;
    bool hasProfileEditState() override { return true; }
    int applyEditStatePartMaterial(int part, const NameRef& material) override;

  private:
    const AppManagers& managers_;
    // The style the Material Splits panel shows: set only for the length of an edit (the edits
    // show the previous style, none, again when they end).
    ObjectXStyle* splitsStyle_ = nullptr;
};
