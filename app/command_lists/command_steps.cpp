#include "app/command_lists/command_steps.h"

#include "app/panels/orvik_material_panel.h"
#include "app/shell/frame_manager.h"
#include "managers/orvik_object_manager.h"
#include "toolkit/window/vq_window.h"

namespace commandsteps {

bool hasDocument(const UiContext& context) {
    return context.document != nullptr;
}

bool hasObjectManager(const UiContext& context) {
    return context.objects() != nullptr;
}

bool hasTrackManager(const UiContext& context) {
    return context.tracks() != nullptr;
}

bool anyObjectSelected(const UiContext& context) {
    OrvikObjectManager* objects = context.objects();
    return objects && objects->countSelectedObjects() > 0;
}

vqWindow* materialEditor(const UiContext& context) {
    // Whichever panel stands at the editor's id takes the Edit commands it has a selection for
    // through the window's own Edit operations: a test may put another, which takes none.
    return context.frames ? context.frames->getPanel(OrvikMaterialPanel::kPanelId) : nullptr;
}

bool notYetAvailable(const UiContext&) {
    return false;
}

vqWindow* editTarget(const UiContext& context) {
    if (context.focus && context.focus->handlesEditCommands()) return context.focus;
    return context.workspace();
}

}  // namespace commandsteps
