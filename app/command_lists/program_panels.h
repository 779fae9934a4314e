#pragma once
// The program's panels, one record each (app/shell/panel_type.h), in the Panel menu's order: the
// frame manager makes each panel's holder and the panel from its record, the Panel menu offers
// them in this order, and each panel made listens to the change kinds its record declares.
// Adding a panel is adding its record here and writing its factory.

#include <cstddef>
#include <span>

#include "app/panels/orvik_3d_panel_ui_state.h"
#include "app/panels/orvik_material_panel_ui_state.h"
#include "app/panels/orvik_object_editor_panel_ui_state.h"
#include "app/panels/orvik_object_list_panel_ui_state.h"
#include "app/shell/panel_type.h"
#include "app/swatches/orvik_swatch_bin_ui_state.h"

// The factories (app/command_lists/panel_factories.cpp).
PanelFactory makeOutputPanel, makePreviewPanel, makeTimelinePanel, makeAnimationControlsPanel,
    makeObjectListPanel, makeObjectControlsPanel, makeObjectDrawingPanel,
    makeObjectStyleSwatchesPanel, makeMaterialEditorPanel, makeMaterialDocksPanel,
    makeMaterialSwatchesPanel, makeLightEditorPanel, makeLightSwatchesPanel,
    makeLightingStyleSwatchesPanel;

namespace panelkinds {
using K = ChangeKind;
// The scene's members as a list or a drawing: which there are, their names and their parents.
inline constexpr ChangeKinds kStructure{K::memberAdded, K::memberRemoved, K::hierarchy,
                                        K::renamed};
}  // namespace panelkinds

inline constexpr PanelType kProgramPanels[] = {
    {PanelId::output, "Output", "Output Settings", 0, 0, false, false,
     {ChangeKind::renderSettings, ChangeKind::preferences, ChangeKind::animationSettings},
     &makeOutputPanel},
    {PanelId::preview3D, "3D Preview", "3D Preview", 0, 0, false, false,
     panelkinds::kStructure |
         ChangeKinds{ChangeKind::selection, ChangeKind::appearance, ChangeKind::swatches},
     &makePreviewPanel, &Orvik3DPanelUIState::create},
    // The timeline's rows redraw on their own for the tracks. Its row of controls is 975 pixels
    // long: a narrower frame scrolls it sideways.
    {PanelId::animationTimeline, "Animation Timeline", "Animation Timeline", 975, 400, true,
     false,
     panelkinds::kStructure | ChangeKinds{ChangeKind::selection, ChangeKind::animationSettings,
                                          ChangeKind::currentFrame},
     &makeTimelinePanel},
    {PanelId::animationControls, "Animation Controls", "Animation Controls", 975, 411, true, true,
     panelkinds::kStructure | ChangeKinds{ChangeKind::selection, ChangeKind::tracks,
                                          ChangeKind::trackEmptied, ChangeKind::timelineSelection},
     &makeAnimationControlsPanel},
    {PanelId::objectList, "Object List", "Object List", 300, 300, false, false,
     panelkinds::kStructure | ChangeKinds{ChangeKind::selection}, &makeObjectListPanel,
     &OrvikObjectListPanelUIState::create},
    {PanelId::objectControls, "Object Controls", "Object Controls", 336, 520, true, true,
     panelkinds::kStructure | ChangeKinds{ChangeKind::selection, ChangeKind::appearance},
     &makeObjectControlsPanel},
    {PanelId::objectDrawing, "Object Drawing", "Object Drawing", 350, 300, false, false,
     panelkinds::kStructure | ChangeKinds{ChangeKind::selection, ChangeKind::appearance},
     &makeObjectDrawingPanel, &OrvikObjectEditorPanelUIState::create},
    {PanelId::objectStyleSwatches, "Object Style Swatches", "Object Styles", 316, 415, false, false,
     {ChangeKind::swatches}, &makeObjectStyleSwatchesPanel,
     &OrvikObjectStylePanelUIState::create},
    {PanelId::materialEditor, "Material Editor", "Material Editor", 358, 270, true, true,
     {ChangeKind::appearance, ChangeKind::swatches}, &makeMaterialEditorPanel,
     &OrvikMaterialPanelUIState::create},
    {PanelId::materialDocks, "Material Docks", "Material Docks", 302, 160, true, true,
     {ChangeKind::selection, ChangeKind::appearance, ChangeKind::swatches},
     &makeMaterialDocksPanel},
    {PanelId::materialSplits, "Material Splits", "Material Splits", 0, 0, false, false,
     {ChangeKind::selection, ChangeKind::appearance}},
    {PanelId::materialSwatches, "Material Swatches", "Material Swatches", 316, 415, false, false,
     {ChangeKind::swatches}, &makeMaterialSwatchesPanel, &OrvikMaterialStylePanelUIState::create},
    // The Light Editor shows the render settings' shadows and occlusion.
    {PanelId::lightEditor, "Light Editor", "Light Editor", 360, 410, true, true,
     panelkinds::kStructure | ChangeKinds{ChangeKind::appearance, ChangeKind::swatches,
                                          ChangeKind::renderSettings, ChangeKind::preferences},
     &makeLightEditorPanel},
    {PanelId::lightSwatches, "Light Swatches", "Light Swatches", 316, 415, false, false,
     {ChangeKind::swatches}, &makeLightSwatchesPanel, &OrvikLightStylePanelUIState::create},
    {PanelId::lightingStyleSwatches, "Lighting Style Swatches", "Lighting Style Swatches", 316,
     415, false, false, {ChangeKind::swatches}, &makeLightingStyleSwatchesPanel,
     &OrvikLightingStylePanelUIState::create},
    {PanelId::batchProjectRendering, "Batch Project Rendering", "Batch Project Rendering", 300,
     300, false, false, {}},
};

inline constexpr std::span<const PanelType> programPanels() {
    return kProgramPanels;
}

// A table of the program's panels by id has this many places.
inline constexpr size_t kProgramPanelSlots = panelIdSlots(kProgramPanels);
