#include "app/views/scene_view_top_menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "app/commands/command_context_holder.h"
#include "app/commands/command_registry.h"
#include "app/commands/ui_context.h"
#include "app/views/camera_bar_items.h"
#include "app/views/camera_view_menu.h"
#include "app/views/orvik_scene_view.h"
#include "managers/orvik_camera_manager.h"
#include "objects/cameras/camera.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_control_change.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/graphics/vq_device.h"

namespace {

using camerabar::kCameraCount;
using camerabar::kCameras;
using camerabar::kLensCount;
using camerabar::kLenses;
using camerabar::kStandardViewCount;
using camerabar::kStandardViews;

// The lens menu's items, preset 0 to 6: the interface string of each, and the title a camera on
// that preset shows (the title once the user chose one is the command's name).
constexpr int kLensStrings[] = {92, 93, 94, 95, 96, 97, 98};
constexpr const char* kShownLensTitles[] = {"Orthographic", "Fisheye",   "Wide Angle", "Normal Lens",
                                            "Portrait",     "Telephoto", "Wildlife"};
static_assert(std::size(kLensStrings) == kLensCount && std::size(kShownLensTitles) == kLensCount);
constexpr int kOtherLensString = 99;
// A new bar shows the Normal lens (its item index, after Orthographic and the separator).
constexpr int kNormalLensIndex = 4;

struct ValueCommand {
    int value;
    const char* command;
};
constexpr ValueCommand kViewCommands[] = {
    {OrvikCameraManager::kMenuFitAll, "view.frameAll"},
    {OrvikCameraManager::kMenuFitSelected, "view.frameSelection"},
    {OrvikCameraManager::kMenuSaveView, "view.saveView"},
    {OrvikSceneViewTopMenu::kBackgroundImageValue, "view.backgroundImage"},
    {OrvikSceneViewTopMenu::kNoBackgroundImageValue, "view.removeBackgroundImage"},
};

const char* lensText(int stringId) {
    const char* text = platform::Resources::string(stringId);
    return text ? text : "";
}

std::unique_ptr<vqMenu> makeMenu(int left, int width, vqWindow* parent, int id,
                                 const char* tooltip) {
    constexpr int kTop = 5, kMenuHeight = 17;
    auto menu = std::make_unique<vqMenu>(vqRect(left, kTop, left + width, kTop + kMenuHeight),
                                         parent, id);
    menu->setToolTip(tooltip, true);
    return menu;
}

}  // namespace

OrvikSceneViewTopMenu::OrvikSceneViewTopMenu(const vqRect& rect, vqWindow* parent,
                                             const char* cameraName, OrvikSceneView& view)
    : vqControl(rect, parent, "", 0), cameraName_(cameraName ? cameraName : ""), view_(view) {
    create();
    // A new child window goes under its siblings: the bar is lifted above the view it lies on.
    platform::raiseWin(getNativeHandle());
    cameraMenu_ = makeMenu(5, 150, this, kCameraMenuId, "Switches between cameras");
    for (int i = 0; i < int(kCameraCount); ++i) cameraMenu_->addItem(kCameras[i].name, i + 1);

    lensMenu_ = makeMenu(160, 100, this, kLensMenuId, "Changes lens perspective");
    lensMenu_->addItem(lensText(kLensStrings[0]), kFirstLensValue);
    lensMenu_->addSeparator();
    for (int preset = 1; preset < int(kLensCount); ++preset)
        lensMenu_->addItem(lensText(kLensStrings[preset]), kFirstLensValue + preset);
    lensMenu_->addItem(lensText(kOtherLensString), kOtherLensValue);
    lensMenu_->selectIndex(kNormalLensIndex);
    lensMenu_->setHelpText(
        "Orthographic has no perspective.\rIt is used for positioning and aligning objects.\r\r"
        "The other lenses influence perspective.\rThe lower the mm rating, the more\rperspective "
        "affects the image.",
        true);

    viewMenu_ = makeMenu(265, 100, this, kViewMenuId, "Snaps the current camera to a new view");
    viewMenu_->setTitle("View", false, false);
    fillViewMenu();
    showCurrentLens();
}

OrvikSceneViewTopMenu::~OrvikSceneViewTopMenu() = default;

void OrvikSceneViewTopMenu::getTypeName(char* out) const {
    std::strcpy(out, "OrvikSceneViewTopMenu");
}

bool OrvikSceneViewTopMenu::draw(vqEvent&) {
    if (isHidden()) return true;
    vqPaintDevice device(this);
    drawBackground(device);
    return true;
}

void OrvikSceneViewTopMenu::setCameraName(const char* name) {
    cameraName_ = name ? name : "";
    fillViewMenu();
}

void OrvikSceneViewTopMenu::selectCamera(int which) {
    if (which >= 1 && which <= int(kCameraCount)) {
        setCameraName(OrvikSceneView::standardCameraName(which));
        const bool free = which <= camerabar::kFreeCameraCount;
        for (vqMenu* menu : {lensMenu_.get(), viewMenu_.get()}) {
            if (free) menu->show();
            else menu->hide();
        }
    }
    showCurrentLens();
    cameraMenu_->selectItemById(which);
    fillViewMenu();
}

void OrvikSceneViewTopMenu::showCurrentLens() {
    Camera* camera = view_.getCamera();
    showLens(camera ? camera->getLensType() : "");
}

void OrvikSceneViewTopMenu::showLens(const char* lensType) {
    char title[32];
    if (lensType[0] == '#') {
        std::snprintf(title, sizeof title, "%d mm", std::atoi(lensType + 1));
        lensMenu_->setTitle(title, false, false);
        return;
    }
    const int preset = std::atoi(lensType);
    // Item 1 is the separator: the presets after Orthographic are one place further on.
    lensMenu_->selectIndex(preset != 0 ? preset + 1 : 0);
    const int value = lensMenu_->getSelectedValue();
    const int shown = value - kFirstLensValue;
    if (shown >= 0 && shown < int(kLensCount)) lensMenu_->setTitle(kShownLensTitles[shown], true, false);
}

void OrvikSceneViewTopMenu::fillViewMenu() {
    std::vector<ViewMenuEntry> entries;
    if (OrvikCameraManager* cameras = view_.getCameraManager()) entries = cameras->viewMenuEntries(true);
    ViewMenuEntry separator;
    separator.separator = true;
    entries.push_back(separator);
    entries.push_back({.name = "Background Image...", .value = kBackgroundImageValue});
    entries.push_back({.name = "No Background Image", .value = kNoBackgroundImageValue});
    fillCameraViewMenu(*viewMenu_, entries);
}

const char* OrvikSceneViewTopMenu::commandForChoice(int menuId, int value) {
    if (menuId == kCameraMenuId && value >= 1 && value <= int(kCameraCount))
        return kCameras[value - 1].command;
    if (menuId == kLensMenuId) {
        if (value == kOtherLensValue) return "view.lens.other";
        const int preset = value - kFirstLensValue;
        return preset >= 0 && preset < int(kLensCount) ? kLenses[preset].command : nullptr;
    }
    if (menuId != kViewMenuId) return nullptr;
    const int standard = value - camerabar::kFirstStandardViewValue;
    if (standard >= 0 && standard < int(kStandardViewCount)) return kStandardViews[standard].command;
    for (const ValueCommand& entry : kViewCommands)
        if (entry.value == value) return entry.command;
    return nullptr;
}

bool OrvikSceneViewTopMenu::runCommand(const char* id) {
    UiContext* context = commandContextOfWindow(this);
    if (!context || !context->commands) return false;
    UiContext here = *context;
    here.focus = &view_;
    return context->commands->run(id, here);
}

bool OrvikSceneViewTopMenu::choose(int menuId, int value) {
    if (value < 0 || (menuId != kCameraMenuId && menuId != kLensMenuId && menuId != kViewMenuId))
        return false;
    if (const char* command = commandForChoice(menuId, value)) {
        runCommand(command);
    } else if (menuId == kViewMenuId && value > OrvikCameraManager::kMenuSavedViewBase) {
        // A saved view: its item is named after it.
        char name[vqMenu::kMaxItemText + 1];
        if (!viewMenu_->getTextByValue(value, name) || !view_.applyUserView(name)) return false;
        view_.noteCameraPlaced();
    } else {
        return false;
    }
    if (menuId == kLensMenuId) {
        const int preset = value - kFirstLensValue;
        if (preset >= 0 && preset < int(kLensCount))
            lensMenu_->setTitle(kLenses[preset].name, true, false);
        else
            showCurrentLens();
    }
    if (menuId == kViewMenuId) fillViewMenu();
    view_.refresh();
    return true;
}

bool OrvikSceneViewTopMenu::onControlChange(vqControl& control, const vqControlChange& change) {
    const vqMenuChoice* choice = change.get<vqMenuChoice>();
    if (!choice) return vqControl::onControlChange(control, change);
    choose(control.getId(), choice->value);
    return true;
}
