// The tool shelf's view controls: draft shading, the background chooser, the camera view menus,
// the number and split of the views in the panel's split view holder, and dragging along the
// objects' own axes. Each change reaches the shelf's parent with the control's id as its part,
// once the views have taken it.

#include "app/views/camera_view_menu.h"
#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/split_layout.h"
#include "app/views/tool_shelf.h"
#include "document/standard_views.h"
#include "managers/orvik_camera_manager.h"
#include "objects/cameras/camera.h"
#include "toolkit/controls/vq_background_chooser.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"

namespace {

// A view control's place before the shelf lays it out (its top and size) and its texts.
struct ViewControlLook {
    int id;
    int top, width, height;
    const char* tooltip;
    const char* title;
};

constexpr ViewControlLook kViewControlLooks[] = {
    {shelfcontrols::kDraftShading, 5, OrvikToolShelf::kButtonWidth, OrvikToolShelf::kButtonHeight,
     "Click to change Shading Mode", nullptr},
    {shelfcontrols::kBackground, 9, 83, 28, "Background Color and Image", nullptr},
    {shelfcontrols::kBackgroundWithoutLock, 9, 83, 28, "Background Color and Image", nullptr},
    {shelfcontrols::kSetCameraView, 7, 70, 17, "Set Camera View", "Views"},
    {shelfcontrols::kChangeCameraView, 7, 60, 17, "Change Camera View", "Views"},
    {shelfcontrols::kMultiView, 7, 80, 17, "Set The Number of Views", "Multi-View"},
    {shelfcontrols::kCanvasSplit, 7, 80, 17, "Set Canvas Split Direction", "Multi-View"},
    {shelfcontrols::kObjectAxes, 7, 150, 17, "Change the object's transform\rusing its local "
                                             "orientation",
     "Drag Using Object's Axes"},
    {shelfcontrols::kAutoFit, 7, 70, 17, "Object List Auto-Fit", "Auto-Fit"},
};

// The pose of each standard view item (Front, Back, High Right, High Left, Low Right, Low Left,
// Right, Left, Top, Bottom), as placeCameraAtStandardView numbers them.
constexpr int kStandardViewPoses[] = {0, 8, 4, 6, 5, 7, 1, 2, 3, 9};

// The draft shading button's pictures and what a shaded and an outline view draw.
constexpr int kShadingPicture = 208, kShadingOnPicture = 1021;
constexpr int kOutlineDrawing = 0, kShadedDrawing = 2;
constexpr const char* kShadingHelp =
    "This button controls draft\rpreviews only.\r\rTo see final render quality click\rthe Render "
    "Preview button.";

const ViewControlLook* viewLookOf(int id) {
    for (const ViewControlLook& look : kViewControlLooks)
        if (look.id == id) return &look;
    return nullptr;
}

struct MenuItem {
    const char* text;
    int value;
};
constexpr MenuItem kMultiViewItems[] = {{"No Split", splitlayout::kSingle},
                                        {"Two Views Vertical", splitlayout::kStacked},
                                        {"Two Views Horizontal", splitlayout::kSideBySide},
                                        {"Four Views", splitlayout::kFour}};
constexpr MenuItem kCanvasSplitItems[] = {{"Split Vertical", splitlayout::kStacked},
                                          {"Split Horizontal", splitlayout::kSideBySide}};

template <size_t N>
vqMenu* makeMenu(const vqRect& rect, vqWindow* parent, const ViewControlLook& look,
                 const MenuItem (&items)[N], int selected) {
    auto* menu = new vqMenu(rect, parent, look.id);
    menu->setTitle(look.title, true, false);
    for (const MenuItem& item : items) menu->addItem(item.text, item.value);
    menu->selectItemById(selected);
    return menu;
}

}  // namespace

vqControl* OrvikToolShelf::findViewControl(int id) const {
    for (const ViewControl& entry : viewControls_)
        if (entry.id == id) return entry.control;
    return nullptr;
}

void OrvikToolShelf::setCameraManager(OrvikCameraManager* manager) {
    cameraManager_ = manager;
    for (int id : {shelfcontrols::kSetCameraView, shelfcontrols::kChangeCameraView}) {
        auto* menu = dynamic_cast<vqMenu*>(findViewControl(id));
        if (menu && manager)
            fillCameraViewMenu(*menu, manager->viewMenuEntries(id == shelfcontrols::kSetCameraView));
    }
}

bool OrvikToolShelf::createViewControl(int id) {
    const ViewControlLook* look = viewLookOf(id);
    if (!look) return false;
    const vqRect rect(0, look->top, look->width, look->top + look->height);
    vqControl* control = nullptr;
    int reportedId = id;
    switch (id) {
        case shelfcontrols::kDraftShading: {
            auto* button = new vqPictureButton(rect, this, id);
            button->setButtonType(1);
            button->setNormalPicture(kShadingPicture);
            button->setOnPicture(kShadingOnPicture);
            button->setPressedPicture(kShadingOnPicture);
            button->setOn();
            button->setHelpText(kShadingHelp, true);
            control = button;
            break;
        }
        case shelfcontrols::kBackground:
        case shelfcontrols::kBackgroundWithoutLock: {
            // One chooser whichever way it is made: the lock is what tells them apart.
            if (findViewControl(shelfcontrols::kBackground)) return false;
            vqBackgroundChooserOptions options;
            options.withLock = id == shelfcontrols::kBackground;
            reportedId = shelfcontrols::kBackground;
            control = new vqBackgroundChooser(rect, this, reportedId, options);
            break;
        }
        case shelfcontrols::kMultiView:
            control = makeMenu(rect, this, *look, kMultiViewItems, splitlayout::kFour);
            break;
        case shelfcontrols::kCanvasSplit:
            control = makeMenu(rect, this, *look, kCanvasSplitItems, splitlayout::kStacked);
            break;
        case shelfcontrols::kSetCameraView:
        case shelfcontrols::kChangeCameraView: {
            auto* menu = new vqMenu(rect, this, id);
            menu->setTitle(look->title, false, false);
            if (cameraManager_)
                fillCameraViewMenu(
                    *menu, cameraManager_->viewMenuEntries(id == shelfcontrols::kSetCameraView));
            control = menu;
            break;
        }
        default: {
            vqCheckboxOptions options;
            options.label = look->title;
            control = new vqCheckbox(rect, this, id, options);
            break;
        }
    }
    control->setToolTip(look->tooltip, true);
    viewControls_.push_back({reportedId, control});
    slots_.push_back({control, look->top, look->width, look->height});
    return true;
}

bool OrvikToolShelf::isDraftShadingOn() const {
    auto* button = dynamic_cast<vqPictureButton*>(findViewControl(shelfcontrols::kDraftShading));
    return button && button->isOn();
}

bool OrvikToolShelf::setDraftShading(bool on) {
    auto* button = dynamic_cast<vqPictureButton*>(findViewControl(shelfcontrols::kDraftShading));
    if (!button) return false;
    if (on) button->setOn();
    else button->setOff();
    for (OrvikSceneView* view : views_) {
        view->getRenderParams().displayMode = on ? kShadedDrawing : kOutlineDrawing;
        view->refresh();
    }
    return true;
}

vqBackgroundChooser* OrvikToolShelf::backgroundChooser() const {
    return dynamic_cast<vqBackgroundChooser*>(findViewControl(shelfcontrols::kBackground));
}

void OrvikToolShelf::applyBackground() {
    vqBackgroundChooser* chooser = backgroundChooser();
    if (!chooser) return;
    float color[4];
    chooser->getColor(color);
    for (OrvikSceneView* view : views_) {
        view->setBackgroundColor(color[0], color[1], color[2], color[3]);
        view->getRenderParams().useBackgroundImage = chooser->isImageOn() ? 1 : 0;
        view->refresh();
    }
    chooser->redraw();
}

void OrvikToolShelf::applyViewCommand(int id, int value) {
    switch (id) {
        case shelfcontrols::kDraftShading:
            // The button turns over at each click.
            setDraftShading(!isDraftShadingOn());
            break;
        case shelfcontrols::kBackground:
            applyBackground();
            break;
        case shelfcontrols::kSetCameraView:
        case shelfcontrols::kChangeCameraView:
            handleViewMenuCommand(value, id == shelfcontrols::kSetCameraView);
            break;
        case shelfcontrols::kMultiView:
        case shelfcontrols::kCanvasSplit:
            if (multiView_) {
                multiView_->setLayoutMode(value, true);
                multiView_->invalidate();
            }
            break;
        case shelfcontrols::kObjectAxes:
            if (multiView_) multiView_->setObjectAxisMode(value != 0);
            break;
        default:
            break;
    }
    notifyChange(value, id);
}

void OrvikToolShelf::handleViewMenuCommand(int value, bool frameAll) {
    if (value < 0) return;
    for (OrvikSceneView* view : views_) {
        placeCameraView(*view, value, frameAll);
        view->refresh();
    }
}

void OrvikToolShelf::placeCameraView(OrvikSceneView& view, int value, bool frameAll) const {
    Camera* camera = view.getCamera();
    const int index = OrvikCameraManager::standardViewIndexForMenuValue(value);
    if (value >= shelfcontrols::kFirstStandardView && value <= shelfcontrols::kLastStandardView) {
        const int pose = kStandardViewPoses[value - shelfcontrols::kFirstStandardView];
        placeCameraAtStandardView(camera, pose, frameAll, frameLocal_, frame2D_, true);
    } else if (value == OrvikCameraManager::kMenuFitAll) {
        if (camera)
            camera->frameVisibleObjects(kStandardViewFrameMargin, frameLocal_, frame2D_, false);
    } else if (value == OrvikCameraManager::kMenuFitSelected) {
        if (camera) camera->frameSelectedHierarchy(kStandardViewFrameMargin, frameLocal_, frame2D_);
    } else if (index >= 0 && cameraManager_) {
        // A stored view goes to the main camera, whichever view asked.
        cameraManager_->setStandardView(index, false);
    }
}
