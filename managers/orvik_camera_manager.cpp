#include "managers/orvik_camera_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/command_io.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/editing_state.h"
#include "document/scene_manager.h"
#include "document/standard_views.h"
#include "document/undo_snapshots.h"
#include "managers/manager_services.h"
#include "managers/orvik_camera_view.h"
#include "objects/cameras/camera.h"

namespace {

// The scene-level view number of each standard-view index (document/standard_views.h).
constexpr int kViewNumberOfIndex[kStandardViewCount] = {0, 8, 1, 2, 3, 4, 5, 6, 7, kCloseView, 9};

// The lens preset the main camera goes back to, and the one of "lighting_cam".
constexpr int kNormalLensPreset = 3;
constexpr int kLightingCameraLensPreset = 4;

// The rectangle fitProfileCamera falls back to.
constexpr double kDefaultProfileSide = 100;

// One item of the view menu: its interface string, its value and the setStandardView index the
// value stands for (-1: the item is a command of the views, not a placement).
struct ViewMenuItem {
    int stringId;
    int value;
    int viewIndex;
};

constexpr ViewMenuItem kStandardViewItems[] = {
    {79, 10512, 0},  // Front
    {80, 10513, 1},  // Back
    {81, 10514, 5},  // High Right
    {82, 10515, 7},  // High Left
    {83, 10516, 6},  // Low Right
    {84, 10517, 8},  // Low Left
    {85, 10518, 2},  // Right
    {86, 10519, 3},  // Left
    {87, 10520, 4},  // Top
    {88, 10521, 10},  // Bottom
};
constexpr ViewMenuItem kFullFitItems[] = {
    {89, OrvikCameraManager::kMenuFitAll, -1},
    {90, OrvikCameraManager::kMenuFitSelected, -1},
    {91, OrvikCameraManager::kMenuSaveView, -1},
};
// The short form's one fit item fits everything, as its label says.
constexpr ViewMenuItem kShortFitItem = {89, OrvikCameraManager::kMenuFitAll, -1};

ViewMenuEntry entryOf(const ViewMenuItem& item) {
    ViewMenuEntry entry;
    entry.stringId = item.stringId;
    entry.value = item.value;
    return entry;
}

ViewMenuEntry separatorEntry() {
    ViewMenuEntry entry;
    entry.separator = true;
    return entry;
}

// The camera an operation works on: the one given, else the main camera.
Camera* cameraOrMain(Camera* camera) {
    return camera ? camera : getCurrentSceneCamera();
}

void recordCameraUndo(Camera& camera, const UndoAction& action) {
    recordUndoForMember(&camera, false, action);
}

// A camera of the document scene by name; null without the scene or the camera.
Camera* documentCamera(const char* name) {
    SceneX* scene = documentScene();
    return scene ? CameraX::fromMember(scene->findMember(kMemberTypeCamera, name)) : nullptr;
}

}  // namespace

Camera* getCurrentSceneCamera() {
    SceneX* scene = documentScene();
    return scene ? CameraX::fromMember(scene->getMember(kMemberTypeCamera, 0)) : nullptr;
}

bool captureCurrentCamera(OrvikCameraView& view) {
    const Camera* camera = getCurrentSceneCamera();
    if (!camera) return false;
    view.takeFrom(*camera);
    return true;
}

OrvikCameraManager::OrvikCameraManager() = default;

OrvikCameraManager::~OrvikCameraManager() = default;

// ---------------------------------------------------------------------------------- the list

OrvikCameraView* OrvikCameraManager::addView(const char* name, Camera* camera) {
    views_.push_back(std::make_unique<OrvikCameraView>(cameraOrMain(camera), name));
    return views_.back().get();
}

OrvikCameraView* OrvikCameraManager::findView(const char* name) const {
    if (!name) return nullptr;
    for (const auto& view : views_)
        if (std::strcmp(view->name.c_str(), name) == 0) return view.get();
    return nullptr;
}

void OrvikCameraManager::removeView(const char* name) {
    const OrvikCameraView* view = findView(name);
    if (!view) return;
    std::erase_if(views_, [view](const auto& entry) { return entry.get() == view; });
}

OrvikCameraView* OrvikCameraManager::viewAt(int index) const {
    return index >= 0 && index < viewCount() ? views_[size_t(index)].get() : nullptr;
}

void OrvikCameraManager::makeCurrentViewCurrent() {
    captureCurrentView();
}

bool OrvikCameraManager::captureCurrentView() {
    if (views_.empty()) addView(kCurrentViewName);
    return captureCurrentCamera(*views_.front());
}

// -------------------------------------------------------------------------------- the camera

void OrvikCameraManager::applyView(const OrvikCameraView& view, Camera* camera) {
    Camera* target = cameraOrMain(camera);
    if (!target) return;
    recordCameraUndo(*target, undoactions::kCameraView);
    view.applyTo(*target);
    if (target == getCurrentSceneCamera()) makeCurrentViewCurrent();
}

void OrvikCameraManager::setStandardView(int index, bool recordUndo, Camera* camera, bool frame) {
    Camera* target = cameraOrMain(camera);
    if (!target) return;
    if (recordUndo) recordCameraUndo(*target, undoactions::kCameraView);
    if (index >= 0 && index < kStandardViewCount) {
        placeCameraAtStandardView(target, kViewNumberOfIndex[index], true, 0, 0, frame);
        makeCurrentViewCurrent();
        return;
    }
    // Saved views from 11 on; 11 itself is the reserved view, which is never applied.
    const int saved = index - kFirstSavedViewIndex;
    if (saved >= 1 && saved < viewCount()) applyView(*views_[size_t(saved)], target);
}

void OrvikCameraManager::setLensPreset(int preset, bool recordUndo, Camera* camera) {
    Camera* target = cameraOrMain(camera);
    if (!target) return;
    if (recordUndo) recordCameraUndo(*target, undoactions::kLens);
    applyCameraLensPreset(target, preset);
    makeCurrentViewCurrent();
}

void OrvikCameraManager::setLensLength(int mm, bool recordUndo, Camera* camera) {
    Camera* target = cameraOrMain(camera);
    if (!target) return;
    if (recordUndo) recordCameraUndo(*target, undoactions::kLens);
    char text[16];
    std::snprintf(text, sizeof text, "%c%d", '#', mm);
    applyCameraLensFromText(target, text);
    makeCurrentViewCurrent();
}

void OrvikCameraManager::reset() {
    if (Camera* camera = getCurrentSceneCamera()) {
        recordCameraUndo(*camera, undoactions::kResetCamera);
        applyCameraLensPreset(camera, kNormalLensPreset);
        makeCurrentViewCurrent();
    }
    // The views of a project read meanwhile take the place of the closed document's.
    views_ = std::move(read_);
    read_.clear();
    unlisted_.clear();
}

void OrvikCameraManager::syncCurrentView() {
    if (Camera* camera = getCurrentSceneCamera()) {
        // The text is copied first: applying it writes the camera's lens type.
        char lensType[Camera::kLensTypeSize];
        std::snprintf(lensType, sizeof lensType, "%s", camera->getLensType());
        applyCameraLensFromText(camera, lensType);
    }
    makeCurrentViewCurrent();
}

// ------------------------------------------------------------------------------- the menu

std::vector<ViewMenuEntry> OrvikCameraManager::viewMenuEntries(bool full) const {
    std::vector<ViewMenuEntry> entries;
    for (const ViewMenuItem& item : kStandardViewItems)
        entries.push_back(entryOf(item));
    if (full && viewCount() > 1) {
        entries.push_back(separatorEntry());
        for (int i = 1; i < viewCount(); ++i)
            entries.push_back({.name = views_[size_t(i)]->name.c_str(),
                               .value = kMenuSavedViewBase + i});
    }
    entries.push_back(separatorEntry());
    if (!full) {
        entries.push_back(entryOf(kShortFitItem));
        return entries;
    }
    for (const ViewMenuItem& item : kFullFitItems)
        entries.push_back(entryOf(item));
    return entries;
}

int OrvikCameraManager::standardViewIndexForMenuValue(int value) {
    for (const ViewMenuItem& item : kStandardViewItems)
        if (item.value == value) return item.viewIndex;
    // A saved view i has the value 10525 + i and the index 11 + i.
    if (value > kMenuSavedViewBase) return value - kMenuSavedViewBase + kFirstSavedViewIndex;
    return -1;
}

// ------------------------------------------------------------------------------ project files

int OrvikCameraManager::writeViews(CommandIO& io) {
    int result = 0;
    for (const auto& view : views_)
        if (writeBlock(view.get(), io) != 0) result = -1;
    return result;
}

OrvikCameraView* OrvikCameraManager::newViewForReading() {
    unlisted_.push_back(std::make_unique<OrvikCameraView>());
    OrvikCameraView* view = unlisted_.back().get();
    view->setListingManager(this);
    return view;
}

void OrvikCameraManager::listReadView(OrvikCameraView& view) {
    auto entry = std::find_if(unlisted_.begin(), unlisted_.end(),
                              [&view](const auto& unlisted) { return unlisted.get() == &view; });
    // Listed already (a second "Name" line), or not made for the reader.
    if (entry == unlisted_.end()) return;
    read_.push_back(std::move(*entry));
    unlisted_.erase(entry);
}

void OrvikCameraManager::documentLoaded(bool refreshViews) {
    read_.clear();
    unlisted_.clear();
    if (refreshViews) syncCurrentView();
}

// ------------------------------------------------------------------------- the scene's cameras

void setupSceneCameras(double width, double height) {
    if (Camera* main = documentCamera(kMainCameraName); main && height != 0)
        main->setAspect(width / height);
    if (Camera* lighting = documentCamera("lighting_cam")) {
        placeCameraAtStandardView(lighting, kCloseView, true, 0, 0, false);
        applyCameraLensPreset(lighting, kLightingCameraLensPreset);
    }
}

void fitProfileCamera(double width, double height, bool zoom) {
    // The Material Splits panel's profile viewer, when the panel is open, says its size in the
    // editing state and zooms when asked there.
    EditingState* editing = documentEditingState();
    const bool viewerOpen = editing && editing->isOpen(EditingPanel::materialSplits);
    double rectWidth = kDefaultProfileSide;
    double rectHeight = kDefaultProfileSide;
    if (width != 0 && height != 0) {
        rectWidth = width;
        rectHeight = height;
    } else if (width == 0 && height == 0 && viewerOpen) {
        rectWidth = editing->profileViewerWidth();
        rectHeight = editing->profileViewerHeight();
    }
    const double aspect = rectHeight != 0 ? rectWidth / rectHeight : 1.0;
    if (Camera* profile = documentCamera("profile_cam")) profile->setAspect(aspect);
    if (zoom && viewerOpen) editing->requestProfileFit();
}

double getCameraLens(Camera* camera) {
    const Camera* target = cameraOrMain(camera);
    return target ? target->getLens() : 0;
}

void setSceneManagerViewFlag(bool on) {
    if (OrvikSceneManager* manager = appSceneManager()) manager->viewOffline = on;
}
