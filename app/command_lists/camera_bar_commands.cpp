// The commands of a scene view's camera menu bar (app/views/scene_view_top_menu.h): each acts on
// the view of the context's focus and the camera it looks through. Switching the camera changes
// only the view; a lens or a placement of the camera is one undo step of the camera manager, and
// the main camera's new placement is a tweak of the pose under the time marker. A view without a
// camera manager (a test's bare view) has no lens or placement to choose.

#include <string>

#include "app/command_lists/command_lists.h"
#include "app/commands/command_family.h"
#include "app/commands/ui_context.h"
#include "app/dialogs/orvik_lens_dialog.h"
#include "app/views/camera_bar_items.h"
#include "app/views/orvik_scene_view.h"
#include "managers/orvik_camera_manager.h"
#include "toolkit/controls/vq_picture_chooser.h"
#include "toolkit/window/vq_loops.h"

namespace {

OrvikSceneView* focusedView(const UiContext& c) {
    return dynamic_cast<OrvikSceneView*>(c.focus);
}

bool hasView(const UiContext& c) {
    return focusedView(c) != nullptr;
}

// A lens or a placement needs the manager that records its undo step, and the camera.
bool hasCameraToPlace(const UiContext& c) {
    OrvikSceneView* view = focusedView(c);
    return view && view->getCameraManager() && view->getCamera();
}

// ---- cameras: 1 the main camera to 9 the bottom camera, as the view numbers them
template <size_t I>
void selectCamera(UiContext& c) {
    focusedView(c)->selectCameraView(int(I) + 1);
}

constexpr auto kCameraRows = commandfamily::rows<camerabar::kCameraCount>([]<size_t I>() {
    return CommandType{camerabar::kCameras[I].command, camerabar::kCameras[I].name, 0, &hasView,
                       &selectCamera<I>};
});

// ---- lens presets 0 (orthographic) to 6, and a typed focal length
template <size_t I>
void selectLens(UiContext& c) {
    OrvikSceneView& view = *focusedView(c);
    view.getCameraManager()->setLensPreset(int(I), true, view.getCamera());
}

constexpr auto kLensRows = commandfamily::rows<camerabar::kLensCount>([]<size_t I>() {
    return CommandType{camerabar::kLenses[I].command, camerabar::kLenses[I].name, 0,
                       &hasCameraToPlace, &selectLens<I>};
});

// The lens dialog, opened with the camera's focal length; what it accepts becomes a typed lens.
void typeLens(UiContext& c) {
    OrvikSceneView& view = *focusedView(c);
    LensValue lens;
    lens.focalLength = int32_t(getCameraLens(view.getCamera()));
    {
        OrvikLensDialog dialog(vqRect(0, 0, 190, 115), "", &lens);
        vqRunModalLoop(&dialog);
    }
    if (lens.accepted) view.getCameraManager()->setLensLength(lens.focalLength, true, view.getCamera());
}

// ---- standard views, in the order of the view menu; each frames the scene from its side
template <size_t I>
void placeAtStandardView(UiContext& c) {
    OrvikSceneView& view = *focusedView(c);
    const int index =
        OrvikCameraManager::standardViewIndexForMenuValue(camerabar::kFirstStandardViewValue + int(I));
    view.getCameraManager()->setStandardView(index, true, view.getCamera(), true);
    view.noteCameraPlaced();
}

constexpr auto kStandardViewRows =
    commandfamily::rows<camerabar::kStandardViewCount>([]<size_t I>() {
        return CommandType{camerabar::kStandardViews[I].command, camerabar::kStandardViews[I].name,
                           0, &hasCameraToPlace, &placeAtStandardView<I>};
    });

// ---- saving the view, and the picture behind it
void saveView(UiContext& c) {
    focusedView(c)->saveUserView();
}

void chooseBackgroundImage(UiContext& c) {
    OrvikSceneView& view = *focusedView(c);
    std::string chosen;
    if (!vqChooseImageFile("Background Image", "Background: ", view.getBackgroundImagePath(),
                           chosen))
        return;
    view.setBackgroundImage(chosen.c_str(), true);
}

bool hasBackgroundImage(const UiContext& c) {
    OrvikSceneView* view = focusedView(c);
    return view && view->getBackgroundImagePath();
}

void removeBackgroundImage(UiContext& c) {
    focusedView(c)->setBackgroundImage("", false);
}

constexpr CommandType kCameraBarCommands[] = {
    {"view.lens.other", "Other Lens", 0, &hasCameraToPlace, &typeLens},
    {"view.saveView", "Save View", 0, &hasCameraToPlace, &saveView},
    {"view.backgroundImage", "Background Image", 0, &hasView, &chooseBackgroundImage},
    {"view.removeBackgroundImage", "No Background Image", 0, &hasBackgroundImage,
     &removeBackgroundImage},
};

}  // namespace

std::span<const CommandType> cameraBarCameraCommands() {
    return kCameraRows;
}

std::span<const CommandType> cameraBarLensCommands() {
    return kLensRows;
}

std::span<const CommandType> cameraBarViewCommands() {
    return kStandardViewRows;
}

std::span<const CommandType> cameraBarCommands() {
    return kCameraBarCommands;
}
