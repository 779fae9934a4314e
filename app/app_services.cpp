#include "app/app_services.h"

#include "app/app_animation_bindings.h"
#include "app/services/app_managers.h"
#include "app/startup.h"
#include "core/command_io.h"
#include "document/preferences_file.h"
// The whole-scene undo state the track manager records before duplicating a track.
#include "document/undo_snapshots.h"
#include "platform/folders.h"
#include "dynamics/vq_flag_simulation.h"
#include "core/scene_x.h"
#include "io/ai_parser.h"
#include "managers/orvik_camera_view.h"

#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "platform/bitmap.h"
#include "platform/ui/color_chooser.h"
#include "text/font_catalogue.h"
#include "text/text_block.h"
#include "toolkit/graphics/vq_bitmap_thumbnail.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_window.h"
// The key state the track manager's segment commands read.
#include "toolkit/window/vq_loops.h"

namespace {

// The managers the start-up's record holds; none while the application has not made them.
const ManagerSet& appManagerSet() {
    const AppManagers* managers = startedAppManagers();
    return managers ? *managers : ManagerSet::none();
}

}  // namespace

void AppRenderServices::hiddenWindowCreated() {
    vqWindow::countCreatedWindow();
}

void AppRenderServices::hiddenWindowDestroyed() {
    vqWindow::countDestroyedWindow();
}

bool AppRenderServices::resourceAlphaImage(int resourceId, FloatImage& image) {
    const vqPicture picture(resourceId);
    if (picture.isEmpty()) return false;
    image.width = picture.getWidth();
    image.height = picture.getHeight();
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 1.0f);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int64_t rgb = picture.pixel(x, y);
            image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] =
                float((rgb >> 16) & 0xFF) / 255.0f;
        }
    }
    return true;
}

Scene* AppMaterialServices::documentScene() {
    return ::documentScene();
}

ImageCache* AppMaterialServices::imageCache() {
    OrvikSceneManager* scenes = appSceneManager();
    return scenes ? &scenes->getImageCache() : nullptr;
}

int AppMaterialServices::maxShadowBounces() {
    return sceneManagerServices().preferences().getMaxShadowBounces();
}

int AppMaterialServices::reflectivityBlendingStyle() {
    OrvikSceneManager* scenes = appSceneManager();
    return scenes ? scenes->switches.reflectivityBlendMode
                  : MaterialServices::reflectivityBlendingStyle();
}

bool AppRenderServices::multiThreadedRendering() {
    OrvikSceneManager* scenes = appSceneManager();
    return scenes ? scenes->multiThreadedRendering : RenderServices::multiThreadedRendering();
}

bool AppMaterialServices::pictureResource(int resourceId, platform::Bitmap& picture) {
    const vqPicture resource(resourceId);
    if (resource.isEmpty()) return false;
    picture = platform::Bitmap(resource.getWidth(), resource.getHeight(), 24, true);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int64_t rgb = resource.pixel(x, y);  // 0x00RRGGBB
            picture.setPixel(x, y, {uint8_t((rgb >> 16) & 0xFF), uint8_t((rgb >> 8) & 0xFF),
                                    uint8_t(rgb & 0xFF)});
        }
    }
    return true;
}

int AppMaterialServices::writeThumbnail(CommandIO& io, const platform::Bitmap& picture,
                                        bool binary) {
    return vqWriteBitmapThumbnail(io, picture, binary);
}

int AppMaterialServices::readThumbnail(CommandIO& io, platform::Bitmap& picture, bool binary) {
    return vqReadBitmapThumbnail(io, picture, binary);
}

bool AppMaterialServices::chooseColor(vqWindow* owner, const uint8_t initial[3],
                                      uint8_t chosen[3]) {
    platform::ColorRequest request;
    request.owner = owner ? owner->getNativeHandle() : nullptr;
    request.initial = {initial[0], initial[1], initial[2]};
    request.custom = customColors_;
    std::optional<platform::Rgb> c = platform::chooseColor(request);
    if (!c) return false;
    chosen[0] = c->r;
    chosen[1] = c->g;
    chosen[2] = c->b;
    return true;
}

std::unique_ptr<FlagSimulation> AppObjectServices::makeFlagSimulation(FlagUnit& unit) {
    if (OrvikFlagUnitManager* flags = appManagerSet().flagUnitManager)
        return flags->buildFlag(&unit);
    return ::makeFlagSimulation(unit);
}

bool AppAnimationServices::setTextBlockAnimateBy(Scene* scene, const char* name, int unit) {
    TextBlock* block = findTextBlockByText(scene, name);
    if (!block) return false;
    block->AnimateBy = unit;
    return true;
}

bool AppAnimationServices::getCameraView(SceneMember* member, CameraView& out) {
    const CameraX* camera = CameraX::fromMember(member);
    if (!camera) return false;
    out.eye = camera->getEye();
    out.target = camera->getTarget();
    out.distance = camera->getDistance();
    out.tumbleLeftRight = camera->getTumbleLeftRight();
    out.tumbleUpDown = camera->getTumbleUpDown();
    out.roll = camera->getRoll();
    return true;
}

bool AppAnimationServices::setCameraView(SceneMember* member, const CameraView& view) {
    CameraX* camera = CameraX::fromMember(member);
    if (!camera) return false;
    camera->setEye(view.eye);
    camera->setTarget(view.target);
    camera->setDistance(view.distance);
    camera->setTumbleLeftRight(view.tumbleLeftRight);
    camera->setTumbleUpDown(view.tumbleUpDown);
    camera->setRoll(view.roll);
    return true;
}

bool AppAnimationServices::getExtrusionDepth(SceneMember* member, double& depth) {
    const ObjectX* object = ObjectX::fromMember(member);
    const ObjectXStyle* style = object ? object->getStyle() : nullptr;
    if (!style) return false;
    depth = style->getDepth();
    return true;
}

// ---- the fragments of changed objects

void AppAnimationServices::rebuildFragments(const PtrArray<Object*>& objects) {
    OrvikObjectManager* manager = appManagerSet().objectManager;
    if (!manager || objects.count() == 0) return;
    // The manager fills an empty list with every fragmented object: a copy keeps the caller's.
    PtrArray<Object*> list = objects;
    manager->rebuildFragments(list, false);
}

// ---- the track manager's deletions through the application's object manager, and the tracks of
// changed objects through the application's track manager
bool AppAnimationServices::clearObjectSelection() {
    OrvikObjectManager* objects = appManagerSet().objectManager;
    if (!objects) return false;
    objects->clearSelection();
    return true;
}

bool AppAnimationServices::deleteSelectedObjects() {
    OrvikObjectManager* objects = appManagerSet().objectManager;
    if (!objects) return false;
    // The tracks' own questions were asked already; the selection's text blocks are kept whole.
    objects->deleteSelection(false, true, false);
    return true;
}

// ---- the forces and the flag rebuilds

double AppObjectServices::windSpeedAt(int frame) {
    OrvikForcesManager* forces = appManagerSet().forcesManager;
    return forces ? forces->windSpeedAtFrame(frame) : RenderObjectServices::windSpeedAt(frame);
}

double AppObjectServices::windDirectionAngle() {
    OrvikForcesManager* forces = appManagerSet().forcesManager;
    return forces ? forces->WindDirAngle : RenderObjectServices::windDirectionAngle();
}

double AppObjectServices::windDirectionElevation() {
    OrvikForcesManager* forces = appManagerSet().forcesManager;
    return forces ? forces->WindDirElevation : RenderObjectServices::windDirectionElevation();
}

double AppObjectServices::gravity() {
    OrvikForcesManager* forces = appManagerSet().forcesManager;
    return forces ? forces->Gravity : RenderObjectServices::gravity();
}

void AppObjectServices::setCurrentFlag(FlagUnit* unit, FlagSimulation* simulation) {
    if (OrvikFlagUnitManager* flags = appManagerSet().flagUnitManager)
        flags->setCurrentFlag(unit, simulation);
}

// ---- the track manager's selection sync, track duplication and timeline rebuild
void AppAnimationServices::recordSceneUndo(const UndoAction& action) {
    if (scene_) ::recordSceneUndo(*scene_, true, action);
}

bool AppAnimationServices::duplicateObjectsToNewTrack(const char* baseName,
                                                      const PtrArray<DAGNode*>& nodes) {
    OrvikObjectManager* objects = appManagerSet().objectManager;
    if (!objects) return false;
    PtrArray<Object*> copies(0, 10);
    objects->duplicateTrackObjects(baseName, nodes, copies, false);
    return true;
}
