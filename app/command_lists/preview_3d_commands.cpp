// The 3D Preview's commands, which its split menu, shading button, background chooser and Render
// Test control run, and the Edit menu's Clear Background and the test render key reach: each acts
// on the 3D Preview of the focus, or on the workspace's when the focus is elsewhere. The layout,
// the shading and the background are settings of the views and the render, not of the scene's
// members: no undo step.

#include <array>

#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/commands/command_family.h"
#include "app/panels/orvik_3d_panel.h"
#include "app/panels/orvik_3d_panel_ui_state.h"
#include "app/panels/preview_3d_command_ids.h"
#include "app/shell/frame_manager.h"
#include "app/views/orvik_scene_view.h"

namespace {

using namespace preview3dcommands;
using commandsteps::afterStoppingPlayback;

Orvik3DPanel* preview(const UiContext& c) {
    if (auto* panel = commandsteps::focusWithin<Orvik3DPanel>(c)) return panel;
    return c.frames ? dynamic_cast<Orvik3DPanel*>(c.frames->getPanel(Orvik3DPanel::kPanelId))
                    : nullptr;
}

bool hasPreview(const UiContext& c) {
    return preview(c) != nullptr;
}

template <size_t I>
void chooseLayout(UiContext& c) {
    preview(c)->setViewLayout(int(I) + 1);
}

constexpr std::array<const char*, 4> kLayoutNames = {"No Split", "Two Vertical", "Two Horizontal",
                                                     "Four Views"};

constexpr auto kLayoutCommands = commandfamily::rows<std::size(kLayoutIds)>([]<size_t I>() {
    return CommandType{kLayoutIds[I], kLayoutNames[I], 0, &hasPreview, &chooseLayout<I>};
});

// A view the layout shows renders; the others are not there to show a still.
template <size_t I>
bool canRenderView(const UiContext& c) {
    Orvik3DPanel* panel = preview(c);
    return panel && Orvik3DPanelUIState::slotOfView(panel->getViewLayout(), int(I) + 1) >= 0;
}

template <size_t I>
void renderView(UiContext& c) {
    preview(c)->renderTest(int(I) + 1);
}

constexpr auto kRenderTestCommands =
    commandfamily::rows<std::size(kRenderTestIds)>([]<size_t I>() {
        return CommandType{kRenderTestIds[I], "Render Test", 0, &canRenderView<I>,
                           &afterStoppingPlayback<&renderView<I>>};
    });

// The view of the main camera, shown or not: its still is there when the layout shows it.
int mainCameraView(const Orvik3DPanel& panel) {
    OrvikSceneView* view = panel.findMainCameraView();
    for (int n = 1; view && n <= Orvik3DPanel::kViewCount; ++n)
        if (panel.getView(n - 1) == view) return n;
    return 0;
}

bool canRenderMainCamera(const UiContext& c) {
    Orvik3DPanel* panel = preview(c);
    return panel && mainCameraView(*panel) > 0;
}

void renderMainCamera(UiContext& c) {
    Orvik3DPanel* panel = preview(c);
    panel->renderTest(mainCameraView(*panel));
}

void toggleShading(UiContext& c) {
    Orvik3DPanel* panel = preview(c);
    panel->setDraftShading(!panel->isDraftShading());
}

void loadBackground(UiContext& c) {
    preview(c)->chooseBackgroundImage();
}

bool canClearBackground(const UiContext& c) {
    Orvik3DPanel* panel = preview(c);
    return panel && panel->hasBackgroundImage();
}

void clearBackground(UiContext& c) {
    preview(c)->clearBackground();
}

constexpr CommandType kPreviewCommands[] = {
    {kRenderTestMainCamera, "Render Test", 0, &canRenderMainCamera,
     &afterStoppingPlayback<&renderMainCamera>},
    {kDraftShading, "Draft Shading", 0, &hasPreview, &toggleShading},
    {kLoadBackground, "Load Background Image", 0, &hasPreview,
     &afterStoppingPlayback<&loadBackground>},
    {preview3dcommands::kClearBackground, "Clear Background", 0, &canClearBackground,
     &clearBackground},
};

}  // namespace

std::span<const CommandType> previewLayoutCommands() {
    return kLayoutCommands;
}

std::span<const CommandType> previewRenderTestCommands() {
    return kRenderTestCommands;
}

std::span<const CommandType> previewCommands() {
    return kPreviewCommands;
}
