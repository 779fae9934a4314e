#pragma once
// The items of a scene view's camera menu bar and the commands they run, in the order of the
// menus: the bar fills its menus from these lists and the program's commands are made from the
// same rows (app/command_lists/camera_bar_commands.cpp), so that an item and its command cannot
// drift apart.

#include <cstddef>
#include <iterator>

namespace camerabar {

struct Item {
    const char* command;
    const char* name;  // the command's name, and the menu's text where the item has no string
};

// The nine standard cameras, 1 the main camera to 9 the bottom camera as the view numbers them.
inline constexpr Item kCameras[] = {
    {"view.camera.1", "Main Camera"},  {"view.camera.2", "User Camera 1"},
    {"view.camera.3", "User Camera 2"}, {"view.camera.4", "Front Camera"},
    {"view.camera.5", "Back Camera"},  {"view.camera.6", "Left Camera"},
    {"view.camera.7", "Right Camera"}, {"view.camera.8", "Top Camera"},
    {"view.camera.9", "Bottom Camera"},
};
inline constexpr size_t kCameraCount = std::size(kCameras);
// The free cameras (1 to 3) are the ones with a lens and a view to choose.
inline constexpr int kFreeCameraCount = 3;

// The lens presets 0 (orthographic) to 6; the name is the lens menu's title once it is chosen.
inline constexpr Item kLenses[] = {
    {"view.lens.0", "Orthographic"}, {"view.lens.1", "Fisheye"},  {"view.lens.2", "Wide Angle"},
    {"view.lens.3", "Normal"},       {"view.lens.4", "Portrait"}, {"view.lens.5", "Telephoto"},
    {"view.lens.6", "Wildlife"},
};
inline constexpr size_t kLensCount = std::size(kLenses);

// The standard views in the view menu's order, valued from kFirstStandardViewValue.
inline constexpr int kFirstStandardViewValue = 10512;
inline constexpr Item kStandardViews[] = {
    {"view.standard.front", "Front"},          {"view.standard.back", "Back"},
    {"view.standard.highRight", "High Right"}, {"view.standard.highLeft", "High Left"},
    {"view.standard.lowRight", "Low Right"},   {"view.standard.lowLeft", "Low Left"},
    {"view.standard.right", "Right"},          {"view.standard.left", "Left"},
    {"view.standard.top", "Top"},              {"view.standard.bottom", "Bottom"},
};
inline constexpr size_t kStandardViewCount = std::size(kStandardViews);

}  // namespace camerabar
