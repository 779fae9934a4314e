#include "app/services/app_material_services.h"

#include <optional>

#include "app/dialogs/orvik_shader_dialog.h"
#include "core/a_string.h"
#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "materials/image_file_picture.h"
#include "platform/bitmap.h"
#include "platform/ui/color_chooser.h"
#include "toolkit/controls/vq_picture_chooser.h"
#include "toolkit/graphics/vq_bitmap_thumbnail.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_window.h"

Scene* AppMaterialServices::documentScene() {
    return managers_.sceneManager ? managers_.sceneManager->getDocumentScene() : nullptr;
}

ImageCache* AppMaterialServices::imageCache() {
    return managers_.sceneManager ? &managers_.sceneManager->getImageCache() : nullptr;
}

int AppMaterialServices::maxShadowBounces() {
    return managers_.preferences ? managers_.preferences->getMaxShadowBounces()
                                 : MaterialServices::maxShadowBounces();
}

int AppMaterialServices::reflectivityBlendingStyle() {
    OrvikSceneManager* scenes = managers_.sceneManager;
    return scenes ? scenes->switches.reflectivityBlendMode
                  : MaterialServices::reflectivityBlendingStyle();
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

bool AppMaterialServices::loadPictureFromImageFile(const char* path, int width, int height,
                                                   platform::Bitmap& picture) {
    return readImageFilePicture(path, width, height, picture);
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

bool AppMaterialServices::runShaderDialog(const ShaderDialogRequest& request) {
    return runOrvikShaderDialog(request);
}

// The toolkit's file dialog, as the picture wells ask it: modal over the foreground window, which
// is the owner's.
bool AppMaterialServices::chooseImageFile(vqWindow*, const char* title, const char* prefix,
                                          const char* start, AString& chosen) {
    std::string path;
    if (!vqChooseImageFile(title, prefix, start, path)) return false;
    chosen = path.c_str();
    return true;
}
