// The scene view's cameras: the nine standard cameras, the camera's tool restrictions, the user
// views kept by the camera manager and the background image drawn behind the scene.

#include <cstring>
#include <string>

#include "animation/orvik_track_manager.h"
#include "app/dialogs/value_prompts.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/scene_view_top_menu.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/scene_manager.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_camera_view.h"
#include "materials/cached_texture.h"
#include "materials/image_cache.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_services.h"
#include "objects/cameras/camera.h"
#include "render/scene_renderer.h"

namespace {

// By number 1 to 9: the main camera, the two alternatives, then the six fixed views.
constexpr const char* kStandardCameraNames[] = {"dflt_cam",  "|CamAlt1", "|CamAlt2",
                                                "|CamFront", "|CamBack", "|CamLeft",
                                                "|CamRight", "|CamTop",  "|CamBottom"};
constexpr int kFreeCameraCount = 3;  // the first three may be tumbled even when orthographic
constexpr const char* kBackgroundMapSuffix = "_BKGDIMG";
constexpr const char* kViewNameInUse = "\rThat name is in use. Do you want to replace this view?";
constexpr const char* kUnreadablePicture =
    "\rUnable to open this image.\r\rPlease select another image.";

ImageMap* findImageMap(SceneX* scene, const char* name) {
    if (!scene) return nullptr;
    return dynamic_cast<ImageMap*>(scene->findMember(kMemberTypeImageMap, name));
}

bool anyMapShows(SceneX& scene, const ImageFile* file) {
    const int count = scene.getMemberCount(kMemberTypeImageMap);
    for (int i = 0; i < count; ++i) {
        auto* map = dynamic_cast<ImageMap*>(scene.getMember(kMemberTypeImageMap, i));
        if (map && map->getImageFile() == file) return true;
    }
    return false;
}

// The map goes, and its picture file with it unless another map (a material's) shows the same
// picture: maps of one path share one file.
void deleteImageMap(SceneX& scene, ImageMap* map) {
    ImageFile* file = map->getImageFile();
    map->setPermanent(false);
    delete map;
    if (!file || anyMapShows(scene, file)) return;
    file->setPermanent(false);
    delete file;
}

}  // namespace

const char* OrvikSceneView::standardCameraName(int which) {
    constexpr int count = int(std::size(kStandardCameraNames));
    return which >= 1 && which <= count ? kStandardCameraNames[which - 1] : nullptr;
}

bool OrvikSceneView::isStandardCameraName(const char* name) {
    if (!name) return false;
    for (const char* standard : kStandardCameraNames)
        if (std::strcmp(name, standard) == 0) return true;
    return false;
}

bool OrvikSceneView::isMainCamera() const {
    return std::strcmp(cameraName_.c_str(), kMainCameraName) == 0;
}

void OrvikSceneView::setCamera(const char* name) {
    if (!name || cameraName_ != name) showStill_ = false;
    cameraName_ = name ? name : "";
    renderParams_.cameraName = cameraName_;
    Camera* camera = getCamera();
    if (!camera) {
        const std::string message = std::string("Missing Camera: ") + cameraName_.c_str();
        showMessage(message.c_str());
    }
    vqRect client;
    getClientRect(client);
    fitCameraToViewport(camera, client);
    refresh();
}

void OrvikSceneView::fitCameraToViewport(Camera* camera, const vqRect& client) {
    if (camera && client.height() > 0) camera->setAspect(double(client.width()) / client.height());
    bindToolState();
}

void OrvikSceneView::selectCameraView(int which) {
    renderParams_.pixelAspect = 1.0;
    mainCameraFlag_ = false;
    if (const char* name = standardCameraName(which)) {
        setCamera(name);
        if (which == 1) {
            mainCameraFlag_ = true;
            const ViewRenderParams& document = scenes_.getRenderer().params;
            renderParams_.frameWidth = document.frameWidth;
            renderParams_.frameHeight = document.frameHeight;
            renderParams_.pixelAspect = document.pixelAspect;
        }
    }
    updateCameraToolState();
    if (topMenu_) topMenu_->selectCamera(which);
    refresh();
}

void OrvikSceneView::updateCameraToolState() {
    Camera* camera = getCamera();
    if (!camera) return;
    bool fixedView = true;
    for (int i = 0; i < kFreeCameraCount; ++i)
        if (std::strcmp(cameraName_.c_str(), kStandardCameraNames[i]) == 0) fixedView = false;
    if (camera->getProjection() == Camera::PERSPECTIVE) {
        toolState_->setOrbitLocked(false);
        if (toolShelf_) {
            toolShelf_->enableControl(toolids::kTumble);
            toolShelf_->enableControl(toolids::kRoll);
        }
    } else {
        toolState_->setOrbitLocked(fixedView);
    }
    // The tool chosen again, so that one the camera no longer allows gives way.
    if (toolShelf_) toolShelf_->selectTool(toolShelf_->getTool(), -1, false);
}

void OrvikSceneView::noteCameraPlaced() {
    if (tracks_ && isMainCamera() && !scenes_.viewOffline)
        tracks_->recordTweaks(true, false, false, nullptr, nullptr, true);
}

// ---------------------------------------------------------------------------- user views

OrvikSceneView::UserViewSave OrvikSceneView::saveUserView() {
    char name[kPromptTextSize] = "My View";
    if (!askForString(getWindowedHost(), "View Name", "Enter View Name:", name, name))
        return UserViewSave::nothingToSave;
    return saveUserView(name);
}

OrvikSceneView::UserViewSave OrvikSceneView::saveUserView(const char* name) {
    Camera* camera = getCamera();
    if (!cameraManager_ || !camera || !name || !*name) return UserViewSave::nothingToSave;
    bool replaced = false;
    if (cameraManager_->findView(name)) {
        if (userMessages().askQuestion(kViewNameInUse, "Yes", "No", this) != 1)
            return UserViewSave::keptExisting;
        cameraManager_->removeView(name);
        replaced = true;
    }
    cameraManager_->addView(name, camera);
    return replaced ? UserViewSave::replaced : UserViewSave::saved;
}

bool OrvikSceneView::applyUserView(const char* name) {
    Camera* camera = getCamera();
    OrvikCameraView* view = cameraManager_ && name ? cameraManager_->findView(name) : nullptr;
    if (!camera || !view) return false;
    cameraManager_->applyView(*view, camera);
    vqRect client;
    getClientRect(client);
    fitCameraToViewport(camera, client);
    if (SceneX* scene = documentScene()) scene->announce(ChangeKind::cameraView);
    refresh();
    return true;
}

// ---------------------------------------------------------------------------- background image

AString OrvikSceneView::backgroundMapName() const {
    return AString((std::string(cameraName_.c_str()) + kBackgroundMapSuffix).c_str());
}

const char* OrvikSceneView::getBackgroundImagePath() const {
    ImageMap* map = findImageMap(documentScene(), backgroundMapName().c_str());
    return map ? map->getImagePath() : nullptr;
}

bool OrvikSceneView::useBackgroundMap(ImageMap* map) {
    if (ImageFile* file = map->getImageFile()) file->setPermanent(true);
    backgroundMap_ = map->getName();
    MaterialServices& services = Service<MaterialServices>::get();
    ImageCache* cache = services.imageCache();
    CachedTexture* texture =
        cache ? cache->getTexture(map, services.sceneTimeSeconds(), true, true) : nullptr;
    // The cache stands its "missing" picture in for a file it cannot read: that is no
    // background of the user's, so the view keeps its size and draws none.
    if (!texture || texture == cache->missingPicture() || texture->width() < 1) {
        showMessage(kUnreadablePicture);
        return false;
    }
    renderParams_.backgroundImageWidth = texture->width();
    renderParams_.backgroundImageHeight = texture->height();
    return true;
}

bool OrvikSceneView::setBackgroundImage(const char* path, bool shown) {
    SceneX* scene = documentScene();
    if (!scene) return false;
    const bool remove = path && !*path;
    if (remove) path = nullptr;
    renderParams_.useBackgroundImage = shown;
    const AString mapName = backgroundMapName();
    ImageMap* map = findImageMap(scene, mapName.c_str());
    refresh();
    if (map && !remove) {
        const char* current = map->getImagePath();
        if (current && (!path || std::strcmp(current, path) == 0)) return useBackgroundMap(map);
    }
    if (map) deleteImageMap(*scene, map);
    backgroundMap_ = AString();
    if (!path) return false;
    map = new ImageMap(scene, mapName.c_str());
    map->setPermanent(true);
    map->setImagePath(path);
    map->setHoldFirstFrame(true);
    map->setHoldLastFrame(true);
    map->setLoop(false);
    return useBackgroundMap(map);
}
