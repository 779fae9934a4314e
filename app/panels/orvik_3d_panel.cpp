#include "app/panels/orvik_3d_panel.h"

#include <algorithm>
#include <cstring>

#include "app/commands/command_registry.h"
#include "app/commands/ui_context.h"
#include "app/panels/preview_3d_command_ids.h"
#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/split_layout.h"
#include "app/views/tool_shelf.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "objects/cameras/camera.h"
#include "render/gl/gl_camera_setup.h"
#include "render/scene_renderer.h"
#include "toolkit/controls/vq_background_chooser.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"

namespace {

using UIState = Orvik3DPanelUIState;

vqWindowOptions previewPanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// The shelf's controls, left to right; the background chooser's place is kBackgroundSlot.
constexpr int kGap = OrvikToolShelf::kGap;
constexpr int kBackgroundSlot = -2;
constexpr int kPreviewShelfLayout[] = {
    toolids::kCameraMode, toolids::kLightMode,           toolids::kObjectMode, kGap,
    toolids::kTumble,     toolids::kRoll,                toolids::kTrack,      toolids::kDolly,
    toolids::kScale,      kGap,                          toolids::kArrow,      toolids::kZoom,
    kGap,                 shelfcontrols::kDraftShading,  kGap,                 kBackgroundSlot,
    kGap,                 shelfcontrols::kObjectAxes};

// The standard cameras by choice (1 to 9) and what the Render Test menu calls them.
struct CameraChoice {
    const char* name;
    const char* label;
};
constexpr CameraChoice kCameraChoices[] = {
    {"dflt_cam", "Main Camera"},    {"|CamAlt1", "User Camera 1"}, {"|CamAlt2", "User Camera 2"},
    {"|CamFront", "Front Camera"},  {"|CamBack", "Back Camera"},   {"|CamLeft", "Left Camera"},
    {"|CamRight", "Right Camera"},  {"|CamTop", "Top Camera"},     {"|CamBottom", "Bottom Camera"}};

struct MenuItem {
    const char* text;
    int value;
};
constexpr MenuItem kSplitItems[] = {{"No Split", UIState::kOneView},
                                    {"Two Vertical ", UIState::kTwoVertical},
                                    {"Two Horizontal", UIState::kTwoHorizontal},
                                    {"Four Views", UIState::kFourViews}};

// The guides menu's items (the texts of the program's strings 260 to 267; null: the separator).
constexpr MenuItem kGuideItems[] = {
    {"Floor", 10003},      {"Alpha Checkers", 10004}, {nullptr, 0},
    {"Action Safe", 10005}, {"Title Safe", 10006},    {"Lower Third", 10007},
    {"Upper Third", 10008}, {"12 Field Grid", 10009}, {"4:3 Inside 16:9", 10010}};

// The separator's grey, each channel 0.237 of the full range.
constexpr uint16_t kSeparatorGrey = uint16_t(0.237 * 65535);

// Places of the parts (see setRect).
constexpr int kShelfInset = 5, kShelfBottom = 36, kSeparatorTop = 40, kViewsTop = 41;
constexpr int kBottomRowHeight = 26, kBottomRowRise = 21, kBottomRowLowest = 45;
constexpr int kRowControlWidth = 100, kRowControlHeight = 17, kRenderTestLeftmost = 215;

constexpr double kDefaultNearClip = 0.1, kDefaultFarClip = 30000.0;

}  // namespace

const char* const Orvik3DPanel::kDescription =
    "The 3D Preview panel is where you position your\robjects in 3D space.\r\rThis panel "
    "operates in draft mode.  Click the Render\rPreview button to look at a test rendering of "
    "the final\routput.\r\rFor more control you can split this window into 2 or 4\rviews so you "
    "can look at the top, front and side all at\rthe same time.";

// ---------------------------------------------------------------------------- construction

Orvik3DPanel::Orvik3DPanel(vqWindow* parent, const char* name, OrvikSceneManager& scenes,
                           OrvikTrackManager* tracks)
    : vqPanelChild(vqRect(0, 0, 320, 240), parent, name, previewPanelOptions()),
      scenes_(scenes),
      tracks_(tracks) {
    create();
    setTitle(kTitle);
    setDescription(kDescription);
    createShelf();
    viewerTools_ = std::make_unique<ViewerToolFollower>(scenes, shelf_->state());
    createBottomRow();
    showGuidesOfRenderSettings();
    createViews(scenes, tracks);
    holder_->setLayoutMode(UIState::kFourViews, false);
    holder_->setSplitX(0.5);
    holder_->setSplitY(0.5);
    shelf_->selectMode(toolids::kCameraMode);
    shelf_->selectTool(toolids::kTumble);
    attachToScene();
}

void Orvik3DPanel::createShelf() {
    vqRect client;
    getClientRect(client);
    shelf_ =
        std::make_unique<OrvikToolShelf>(OrvikToolShelf::rectAtTopOf(client), this, kToolShelfId);
    // A background the scene supplies itself (a path beginning with '|') may be locked against
    // editing; the user's own picture has no lock.
    const char* backgroundPath = scenes_.getDefaultBackgroundImagePath();
    const int background = backgroundPath && backgroundPath[0] == '|'
                               ? shelfcontrols::kBackground
                               : shelfcontrols::kBackgroundWithoutLock;
    std::vector<int> layout(std::begin(kPreviewShelfLayout), std::end(kPreviewShelfLayout));
    std::replace(layout.begin(), layout.end(), kBackgroundSlot, background);
    shelf_->createButtons(layout);
    // One selection tool here, without the drawing view's sub-tools.
    if (vqWindow* arrow = shelf_->findButton(toolids::kArrow))
        arrow->setToolTip("Selection Tool (V)", true);
}

void Orvik3DPanel::createBottomRow() {
    const vqRect row(0, 0, kRowControlWidth, kRowControlHeight);
    vqFillOptions grey;
    grey.color = vqColor(kSeparatorGrey, kSeparatorGrey, kSeparatorGrey, vqColor::kRGB);
    separator_ = std::make_unique<vqFill>(vqRect(0, 0, 1, 1), this, grey);
    splitMenu_ = std::make_unique<vqMenu>(row, this, kSplitMenuId);
    for (const MenuItem& item : kSplitItems) splitMenu_->addItem(item.text, item.value);
    splitMenu_->selectItemById(UIState::kFourViews);
    splitMenu_->setToolTip("Splits the screen into multiple views", true);
    splitMenu_->setHelpText(
        "Once the screen has been split, you can adjust the\rcamera and the view for each "
        "sub-screen.",
        true);
    guidesMenu_ = std::make_unique<vqMenu>(row, this, kGuidesMenuId);
    guidesMenu_->setToggleItems(true);
    guidesMenu_->setTitle("Grids", false, false);
    for (const MenuItem& item : kGuideItems) {
        if (item.text) guidesMenu_->addItem(item.text, item.value);
        else guidesMenu_->addSeparator();
    }
    guidesMenu_->setToolTip("Enables various overlay grids", true);
    vqButtonOptions button;
    button.label = "Render Test";
    renderTestButton_ = std::make_unique<vqButton>(row, this, kRenderTestId, button);
    renderTestButton_->setToolTip("Renders the Main Camera at full quality", true);
    renderTestMenu_ = std::make_unique<vqMenu>(row, this, kRenderTestId);
    renderTestMenu_->setTitle("Render Test", false, false);
    renderTestMenu_->setToolTip("Renders the Main Camera at full quality", true);
}

void Orvik3DPanel::createViews(OrvikSceneManager& scenes, OrvikTrackManager* tracks) {
    vqRect client;
    getClientRect(client);
    holder_ = std::make_unique<OrvikMultiSceneView>(client, this, kViewHolderId);
    shelf_->setMultiView(holder_.get());
    const vqRect paneRect(0, 0, client.width(), client.height());
    const ViewRenderParams& settings = scenes.getRenderer().params;
    for (int n = 1; n <= kViewCount; ++n) {
        const AString& camera = slots_[size_t(UIState::kFourCamera1 + n - 1)];
        auto view = std::make_unique<OrvikSceneView>(paneRect, holder_.get(), kSceneViewId + n - 1,
                                                     camera.c_str(), scenes, tracks);
        view->setLayerRowSource(
            [&scenes] { return documentLayerRows(scenes.getDocumentScene()); });
        // A click makes a pane the active one; its camera decides which tools the shelf offers.
        view->setActivationListener([this](OrvikSceneView& pressed) {
            holder_->setActiveView(&pressed);
            pressed.updateCameraToolState();
        });
        ViewRenderParams& params = view->getRenderParams();
        params.showMotionPaths = 1;
        params.useBackgroundImage = settings.useBackgroundImage;
        view->setShowsDocumentBackground(true);
        shelf_->addView(view.get());
        holder_->addView(view.get(), true);
        views_.push_back(std::move(view));
        pointView(n, camera.c_str());
    }
    views_.front()->getRenderParams().pixelAspect = settings.pixelAspect;
}

Orvik3DPanel::~Orvik3DPanel() {
    // The views go first: they leave the shelf's state as they go.
    shelf_->setMultiView(nullptr);
    for (auto& view : views_) {
        shelf_->removeView(view.get());
        holder_->removeView(view.get());
    }
    views_.clear();
    holder_.reset();
    viewerTools_.reset();
    shelf_.reset();
}

Orvik3DPanel::ViewerToolFollower::ViewerToolFollower(OrvikSceneManager& scenes,
                                                     ToolShelfState& shelf)
    : scenes_(scenes), shelf_(shelf) {
    shelf_.addView(this);
    syncToolFromShelf(false, true, false);
}

Orvik3DPanel::ViewerToolFollower::~ViewerToolFollower() {
    shelf_.removeView(this);
}

// The shelf's ids are the viewer's codes: modes 0, 1 and 3, tools 4 to 12 (the settings writer
// names the others Camera and Tumble).
static_assert(toolids::kCameraMode == OrvikSceneManager::kViewerModeCamera &&
              toolids::kObjectMode == OrvikSceneManager::kViewerModeObject &&
              toolids::kLightMode == OrvikSceneManager::kViewerModeLight &&
              toolids::kTumble == OrvikSceneManager::kViewerToolTumble);

void Orvik3DPanel::ViewerToolFollower::syncToolFromShelf(bool, bool, bool) {
    scenes_.setViewerMode(shelf_.getMode());
    scenes_.setViewerTool(shelf_.getTool());
}

void Orvik3DPanel::setManagers(OrvikCameraManager* cameras, OrvikObjectManager* objects) {
    for (auto& view : views_) view->setCameraManager(cameras);
    shelf_->setObjectManager(objects);
    shelf_->setCameraManager(cameras);
}

void Orvik3DPanel::setSwatchDropManagers(const SwatchDropManagers& managers) {
    for (auto& view : views_) view->setSwatchDropManagers(managers);
}

// ---------------------------------------------------------------------------- camera choices

int Orvik3DPanel::cameraChoiceOfName(const char* name) {
    if (!name) return 1;
    for (int i = 0; i < int(std::size(kCameraChoices)); ++i)
        if (std::strcmp(kCameraChoices[i].name, name) == 0) return i + 1;
    return 1;
}

const char* Orvik3DPanel::cameraChoiceLabel(int choice) {
    return choice >= 1 && choice <= int(std::size(kCameraChoices)) ? kCameraChoices[choice - 1].label
                                                                   : "";
}

void Orvik3DPanel::pointView(int n, const char* name) {
    OrvikSceneView* view = getView(n - 1);
    if (!view) return;
    const int choice = cameraChoiceOfName(name);
    const char* standard = OrvikSceneView::standardCameraName(choice);
    // A document without that camera (an empty panel, an older project) is not an error of the
    // user's: the view keeps the name and draws through the main camera until one comes.
    if (findCameraByName(scenes_.getDocumentScene(), standard)) view->selectCameraView(choice);
    else view->setCameraName(standard);
}

// ---------------------------------------------------------------------------- layout

OrvikSceneView* Orvik3DPanel::getView(int index) const {
    return index >= 0 && index < int(views_.size()) ? views_[size_t(index)].get() : nullptr;
}

void Orvik3DPanel::setCommandContext(UiContext* context) {
    vqPanelChild::setCommandContext(context);
    for (const std::unique_ptr<OrvikSceneView>& view : views_)
        view->setCommandContext(context);
}

int Orvik3DPanel::getViewLayout() const {
    return splitMenu_->getSelectedValue();
}

void Orvik3DPanel::setViewLayout(int layout) {
    splitMenu_->selectItemById(layout);
    changeLayout(splitMenu_->getSelectedValue());
}

void Orvik3DPanel::changeLayout(int layout) {
    storeShownCameras();
    if (layout < UIState::kOneView || layout > UIState::kFourViews) return;
    showLayoutCameras(layout);
    holder_->setLayoutMode(layout, true);
    holder_->invalidate();
    rebuildRenderTestControl();
    redrawViews();
}

void Orvik3DPanel::storeShownCameras() {
    const int layout = holder_->getLayoutMode();
    for (int n = 1; n <= kViewCount; ++n) {
        const int slot = UIState::slotOfView(layout, n);
        if (slot >= 0) slots_[size_t(slot)] = getViewCameraName(n);
    }
}

void Orvik3DPanel::showLayoutCameras(int layout) {
    for (int n = 1; n <= kViewCount; ++n) {
        const int slot = UIState::slotOfView(layout, n);
        if (slot >= 0) pointView(n, slots_[size_t(slot)].c_str());
    }
}

double Orvik3DPanel::getViewsHorizPercent() const {
    return holder_->getSplitX();
}

double Orvik3DPanel::getViewsVertPercent() const {
    return holder_->getSplitY();
}

void Orvik3DPanel::setViewsHorizPercent(double fraction) {
    holder_->setSplitX(fraction);
}

void Orvik3DPanel::setViewsVertPercent(double fraction) {
    holder_->setSplitY(fraction);
}

const AString& Orvik3DPanel::getViewCameraName(int n) const {
    const OrvikSceneView* view = getView(std::clamp(n, 1, kViewCount) - 1);
    return view->getCameraName();
}

void Orvik3DPanel::setViewCamera(int n, const char* name, bool force) {
    const int layout = getViewLayout();
    const bool shown = UIState::slotOfView(layout, n) >= 0;
    if (n >= 1 && n <= kViewCount && (shown || force)) pointView(n, name);
}

OrvikSceneView* Orvik3DPanel::findMainCameraView() const {
    for (const auto& view : views_)
        if (std::strcmp(view->getCameraName().c_str(), OrvikSceneView::kMainCameraName) == 0)
            return view.get();
    return nullptr;
}

void Orvik3DPanel::setCameraClipPlanes(double nearClip, double farClip) {
    if (nearClip <= 0) nearClip = kDefaultNearClip;
    if (farClip <= 0) farClip = kDefaultFarClip;
    nearClip = std::min(nearClip, farClip);
    SceneX* scene = scenes_.getDocumentScene();
    for (const char* name : {"dflt_cam", "|CamAlt1", "|CamAlt2"})
        if (Camera* camera = findCameraByName(scene, name)) camera->setClip(nearClip, farClip);
}

void Orvik3DPanel::redrawViews() {
    for (auto& view : views_) view->refresh();
    holder_->invalidate(1, 1);
}

void Orvik3DPanel::setLightToolLight(int index) {
    for (auto& view : views_) view->getToolState().selectLight(index);
}

void Orvik3DPanel::onUiNotice(const UiNotice& notice) {
    switch (notice.kind) {
        case UiNotice::Kind::lightChosen:
            setLightToolLight(notice.value);
            return;
        // The main camera's view does not draw the scene while an output render's frames
        // render: the scene moves frame by frame under it.
        case UiNotice::Kind::outputFramesBegin:
        case UiNotice::Kind::outputFramesEnd:
            if (OrvikSceneView* view = findMainCameraView())
                view->setDrawingEnabled(notice.kind == UiNotice::Kind::outputFramesEnd);
            return;
        default:
            return;
    }
}

void Orvik3DPanel::rebuildRenderTestControl() {
    renderTestMenu_->clear();
    renderTestMenu_->show();
    renderTestButton_->hide();
    const int layout = holder_->getLayoutMode();
    for (int n = 1; n <= kViewCount; ++n) {
        if (UIState::slotOfView(layout, n) < 0) continue;
        renderTestMenu_->addItem(cameraChoiceLabel(cameraChoiceOfName(getViewCameraName(n).c_str())),
                                 n);
    }
    if (layout == UIState::kOneView) {
        renderTestMenu_->hide();
        renderTestButton_->show();
    }
}

void Orvik3DPanel::setRect(const vqRect& rect) {
    vqPanelChild::setRect(rect);
    if (holder_) placeParts();
}

void Orvik3DPanel::placeParts() {
    vqRect client;
    getClientRect(client);
    const int width = client.width(), height = client.height();
    shelf_->setRect(vqRect(kShelfInset, kShelfInset, std::max(kShelfInset, client.right()),
                           kShelfBottom));
    separator_->setRect(vqRect(0, kSeparatorTop, width, kSeparatorTop + 1));
    // A panel too small for the views gives them no height rather than a negative one.
    const int viewsBottom = std::max(kViewsTop, client.bottom() - kBottomRowHeight);
    holder_->setRect(vqRect(client.left(), kViewsTop, client.right(), viewsBottom));
    const int rowTop = std::max(height - kBottomRowRise, kBottomRowLowest);
    const auto place = [rowTop](vqWindow* control, int left) {
        control->setRect(
            vqRect(left, rowTop, left + kRowControlWidth, rowTop + kRowControlHeight));
    };
    place(splitMenu_.get(), 5);
    place(guidesMenu_.get(), 110);
    const int renderTestLeft = std::max(width - 105, kRenderTestLeftmost);
    place(renderTestButton_.get(), renderTestLeft);
    place(renderTestMenu_.get(), renderTestLeft);
    syncViews();
}

OrvikSceneView& Orvik3DPanel::activeView() const {
    OrvikSceneView* active = holder_->getActiveView();
    return active ? *active : *views_.front();
}

ToolShelfState& Orvik3DPanel::getToolState() {
    return shelf_->state();
}

// ---------------------------------------------------------------------------- controls

bool Orvik3DPanel::onControlChange(vqControl& control, const vqControlChange& change) {
    const vqMenuChoice* choice = change.get<vqMenuChoice>();
    if (&control == splitMenu_.get() && choice) {
        runOwnCommand(preview3dcommands::layoutCommand(choice->value));
        return true;
    }
    if (&control == shelf_.get()) {
        // The shelf has handled its own control; the render settings follow what it shows.
        const int* part = change.get<int>();
        if (change.part == shelfcontrols::kBackground && part &&
            *part == vqBackgroundChooser::kImagePart)
            keepBackgroundAfterRefusal();
        applyShelfSettings();
        storeShownCameras();
        return true;
    }
    if (&control == renderTestButton_.get() && change.holds<vqClick>()) {
        runOwnCommand(preview3dcommands::renderTestCommand(1));
        return true;
    }
    if (&control == renderTestMenu_.get() && choice) {
        runOwnCommand(preview3dcommands::renderTestCommand(choice->value));
        // The menu shows its title again, not the item chosen.
        renderTestMenu_->setTitle("Render Test", false, false);
        return true;
    }
    if (&control == guidesMenu_.get() && choice) {
        // The menu has turned the item's check mark over already.
        UIState guides;
        captureGuides(guides);
        applyGuidesToRenderSettings(guides);
        syncViews();
        return true;
    }
    return vqPanelChild::onControlChange(control, change);
}

bool Orvik3DPanel::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    // The digits look through the standard cameras, 1 the main camera to 9 the bottom view.
    if (!event.controlDown && !event.altDown && key >= '1' && key <= '9') {
        activeView().selectCameraView(key - '0');
        return true;
    }
    // A key that reaches the panel came from outside the views, or a view left it.
    vqWindow* focus = vqGetFocusWindow();
    bool fromView = false;
    for (auto& view : views_) fromView = fromView || focus == view.get();
    if (!fromView && activeView().handleViewKey(event)) return true;
    return vqPanelChild::onKeyDown(event);
}
