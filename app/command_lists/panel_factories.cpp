// The panel records' factories (app/command_lists/program_panels.h): each makes its panel in the holder the
// frame manager made for it and wires it to what the context gives: the document, the managers
// it works with, the timeline's model. Every context field a factory reads is set by the
// application before the panels are made.

#include "animation/orvik_track_manager.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/commands/ui_context.h"
#include "app/panels/orvik_3d_panel.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/panels/orvik_light_panel.h"
#include "app/panels/orvik_material_panel.h"
#include "app/panels/orvik_object_editor_panel.h"
#include "app/panels/orvik_object_list_panel.h"
#include "app/panels/orvik_object_panel.h"
#include "app/panels/orvik_output_panel.h"
#include "app/panels/vq_panel.h"
#include "app/services/app_managers.h"
#include "app/command_lists/program_panels.h"
#include "app/swatches/orvik_light_style_panel.h"
#include "app/swatches/orvik_lighting_style_panel.h"
#include "app/swatches/orvik_material_style_panel.h"
#include "app/swatches/orvik_object_style_panel.h"
#include "app/swatches/orvik_palette_panel.h"
#include "document/scene_manager.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_light_manager.h"
#include "managers/orvik_lighting_style_manager.h"
#include "managers/orvik_material_manager.h"
#include "managers/orvik_object_manager.h"
#include "managers/orvik_object_style_manager.h"
#include "managers/timeline_model.h"

namespace {

// The panel's record's content size as the panel's first rectangle.
vqRect recordRect(PanelId id) {
    const PanelType& type = *findPanelType(programPanels(), int(id));
    return vqRect(0, 0, type.contentWidth, type.contentHeight);
}

// A panel whose own content size differs from its record's (the record's sizes its holder).
template <typename Panel>
std::unique_ptr<vqPanelChild> withOwnContentSize(std::unique_ptr<Panel> panel) {
    panel->setContentWidth(Panel::kContentWidth, false);
    panel->setContentHeight(Panel::kContentHeight, false);
    return panel;
}

}  // namespace

std::unique_ptr<vqPanelChild> makeOutputPanel(vqPanel& holder, UiContext& context) {
    return std::make_unique<OrvikOutputPanel>(&holder, *context.document);
}

std::unique_ptr<vqPanelChild> makePreviewPanel(vqPanel& holder, UiContext& context) {
    const AppManagers& m = *context.managers;
    auto panel =
        std::make_unique<Orvik3DPanel>(&holder, "Orvik3DPanel", *context.document, m.trackManager);
    panel->setManagers(m.cameraManager, m.objectManager);
    panel->setSwatchDropManagers(
        {m.materialManager, m.objectStyleManager, m.lightingStyleManager, m.objectManager});
    return panel;
}

// The timeline shows the document's timeline model, moving the scene through the track manager.
std::unique_ptr<vqPanelChild> makeTimelinePanel(vqPanel& holder, UiContext& context) {
    auto panel = std::make_unique<OrvikAnimTimelinePanel>(&holder, context.managers->trackManager);
    panel->showTracks(*context.managers->timelineModel, &context.document->changes());
    return panel;
}

std::unique_ptr<vqPanelChild> makeAnimationControlsPanel(vqPanel& holder, UiContext& context) {
    using Panel = OrvikAnimControlPanel;
    return withOwnContentSize(
        std::make_unique<Panel>(vqRect(0, 0, Panel::kContentWidth, Panel::kContentHeight), &holder,
                                *context.document, context.managers->trackManager));
}

std::unique_ptr<vqPanelChild> makeObjectListPanel(vqPanel& holder, UiContext& context) {
    const AppManagers& m = *context.managers;
    return std::make_unique<OrvikObjectListPanel>(
        &holder, OrvikObjectListPanel::Managers{*context.document, m.trackManager, m.objectManager});
}

// Object Controls shows the primary selection's page.
std::unique_ptr<vqPanelChild> makeObjectControlsPanel(vqPanel& holder, UiContext& context) {
    const AppManagers& m = *context.managers;
    auto panel =
        std::make_unique<OrvikObjectPanel>(recordRect(PanelId::objectControls), &holder,
                                           context.document);
    panel->setManagers({m.objectManager, m.trackManager, m.objectStyleManager});
    return panel;
}

// Object Drawing shows the selected outline through a vector drawing view.
std::unique_ptr<vqPanelChild> makeObjectDrawingPanel(vqPanel& holder, UiContext& context) {
    return std::make_unique<OrvikObjectEditorPanel>(&holder, *context.document);
}

// The swatch bins work on the managers' record.
std::unique_ptr<vqPanelChild> makeObjectStyleSwatchesPanel(vqPanel& holder, UiContext& context) {
    const AppManagers& m = *context.managers;
    return std::make_unique<OrvikObjectStylePanel>(recordRect(PanelId::objectStyleSwatches),
                                                   &holder, *m.objectStyleManager, m,
                                                   &context.document->changes());
}

std::unique_ptr<vqPanelChild> makeMaterialSwatchesPanel(vqPanel& holder, UiContext& context) {
    const AppManagers& m = *context.managers;
    return std::make_unique<OrvikMaterialStylePanel>(recordRect(PanelId::materialSwatches),
                                                     &holder, *m.materialManager, m);
}

std::unique_ptr<vqPanelChild> makeLightSwatchesPanel(vqPanel& holder, UiContext& context) {
    const AppManagers& m = *context.managers;
    return std::make_unique<OrvikLightStylePanel>(recordRect(PanelId::lightSwatches), &holder,
                                                  *m.lightManager, m);
}

std::unique_ptr<vqPanelChild> makeLightingStyleSwatchesPanel(vqPanel& holder, UiContext& context) {
    const AppManagers& m = *context.managers;
    return std::make_unique<OrvikLightingStylePanel>(recordRect(PanelId::lightingStyleSwatches),
                                                     &holder, *m.lightingStyleManager, m);
}

std::unique_ptr<vqPanelChild> makeMaterialDocksPanel(vqPanel& holder, UiContext& context) {
    const AppManagers& m = *context.managers;
    return std::make_unique<OrvikPalettePanel>(recordRect(PanelId::materialDocks), &holder,
                                               *m.materialManager, *m.objectManager);
}

// The Material Editor edits the material library's swatches; copied blocks go to the clipboard.
std::unique_ptr<vqPanelChild> makeMaterialEditorPanel(vqPanel& holder, UiContext& context) {
    using Panel = OrvikMaterialPanel;
    const AppManagers& m = *context.managers;
    return std::make_unique<Panel>(recordRect(PanelId::materialEditor), &holder,
                                   Panel::Managers{*context.document, m.materialManager, m.scrap});
}

// The Light Editor edits the document's lights.
std::unique_ptr<vqPanelChild> makeLightEditorPanel(vqPanel& holder, UiContext& context) {
    using Panel = OrvikLightPanel;
    return withOwnContentSize(
        std::make_unique<Panel>(vqRect(0, 0, Panel::kContentWidth, Panel::kContentHeight), &holder,
                                *context.document, context.managers->lightManager));
}
