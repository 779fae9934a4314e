#include "app/views/scene_view_top_menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "app/commands/command_context_holder.h"
#include "app/commands/command_registry.h"
#include "app/commands/ui_context.h"
#include "app/views/camera_view_menu.h"
#include "app/views/orvik_scene_view.h"
#include "managers/orvik_camera_manager.h"
#include "objects/cameras/camera.h"
#include "platform/ui/resources.h"
#include "toolkit/controls/vq_control_change.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/graphics/vq_device.h"

namespace {

// The camera menu: one item per standard camera, valued 1 to 9 as the view numbers them.
constexpr const char* kCameraItems[] = {"Main Camera",  "User Camera 1", "User Camera 2",
                                        "Front Camera", "Back Camera",   "Left Camera",
                                        "Right Camera", "Top Camera",    "Bottom Camera"};
constexpr const char* kCameraCommands[] = {"view.camera.1", "view.camera.2", "view.camera.3",
                                           "view.camera.4", "view.camera.5", "view.camera.6",
                                           "view.camera.7", "view.camera.8", "view.camera.9"};
// The free cameras (1 to 3) are the ones with a lens and a view to choose.
constexpr int kFreeCameraCount = 3;

// The lens menu, preset 0 to 6: its item's interface string, the face's title once the user chose
// it, and the title a camera on that preset shows.
struct LensItem {
    int stringId;
    const char* chosenTitle;
    const char* shownTitle;
    const char* command;
};
constexpr LensItem kLensItems[] = {
    {92, "Orthographic", "Orthographic", "view.lens.0"}, {93, "Fisheye", "Fisheye", "view.lens.1"},
    {94, "Wide Angle", "Wide Angle", "view.lens.2"},     {95, "Normal", "Normal Lens", "view.lens.3"},
    {96, "Portrait", "Portrait", "view.lens.4"},         {97, "Telephoto", "Telephoto", "view.lens.5"},
    {98, "Wildlife", "Wildlife", "view.lens.6"},
};
constexpr int kLensPresetCount = int(std::size(kLensItems));
constexpr int kOtherLensString = 99;
// A new bar shows the Normal lens (its item index, after Orthographic and the separator).
constexpr int kNormalLensIndex = 4;

// The view menu's standard views, by their values from kFirstStandardViewValue in the camera
// manager's order (Front, Back, High Right, High Left, Low Right, Low Left, Right, Left, Top,
// Bottom).
constexpr int kFirstStandardViewValue = 10512, kStandardViewCount = 10;
constexpr const char* kStandardViewCommands[] = {
    "view.standard.front",    "view.standard.back",   "view.standard.highRight",
    "view.standard.highLeft", "view.standard.lowRight", "view.standard.lowLeft",
    "view.standard.right",    "view.standard.left",   "view.standard.top",
    "view.standard.bottom"};
static_assert(std::size(kStandardViewCommands) == kStandardViewCount);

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
    cameraMenu_ = makeMenu(5, 150, this, kCameraMenuId, "Switches between cameras");
    for (int i = 0; i < int(std::size(kCameraItems)); ++i)
        cameraMenu_->addItem(kCameraItems[i], i + 1);

    lensMenu_ = makeMenu(160, 100, this, kLensMenuId, "Changes lens perspective");
    lensMenu_->addItem(lensText(kLensItems[0].stringId), kFirstLensValue);
    lensMenu_->addSeparator();
    for (int preset = 1; preset < kLensPresetCount; ++preset)
        lensMenu_->addItem(lensText(kLensItems[preset].stringId), kFirstLensValue + preset);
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
    if (which >= 1 && which <= int(std::size(kCameraItems))) {
        setCameraName(OrvikSceneView::standardCameraName(which));
        const bool free = which <= kFreeCameraCount;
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
    if (shown >= 0 && shown < kLensPresetCount)
        lensMenu_->setTitle(kLensItems[shown].shownTitle, true, false);
}

void OrvikSceneViewTopMenu::fillViewMenu() {
    std::vector<ViewMenuEntry> entries;
    if (OrvikCameraManager* cameras = view_.getCameraManager()) entries = cameras->viewMenuEntries(true);
    entries.push_back({.separator = true});
    entries.push_back({.name = "Background Image...", .value = kBackgroundImageValue});
    entries.push_back({.name = "No Background Image", .value = kNoBackgroundImageValue});
    fillCameraViewMenu(*viewMenu_, entries);
}

const char* OrvikSceneViewTopMenu::commandForChoice(int menuId, int value) {
    if (menuId == kCameraMenuId && value >= 1 && value <= int(std::size(kCameraCommands)))
        return kCameraCommands[value - 1];
    if (menuId == kLensMenuId) {
        if (value == kOtherLensValue) return "view.lens.other";
        const int preset = value - kFirstLensValue;
        return preset >= 0 && preset < kLensPresetCount ? kLensItems[preset].command : nullptr;
    }
    if (menuId != kViewMenuId) return nullptr;
    const int standard = value - kFirstStandardViewValue;
    if (standard >= 0 && standard < kStandardViewCount) return kStandardViewCommands[standard];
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
        if (preset >= 0 && preset < kLensPresetCount)
            lensMenu_->setTitle(kLensItems[preset].chosenTitle, true, false);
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
