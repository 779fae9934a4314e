#include "app/services/app_render_services.h"

#include "document/built_in_scene.h"
#include "document/scene_manager.h"
#include "objects/base/object.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_window.h"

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

Object* AppRenderServices::builtInObject(const char* name) {
    const BuiltInScene* builtIns = sceneManagerServices().builtInScene();
    return builtIns ? dynamic_cast<Object*>(builtIns->findObject(name)) : nullptr;
}

bool AppRenderServices::viewsOffline() {
    OrvikSceneManager* scenes = managers_.sceneManager;
    return scenes && scenes->viewOffline;
}

bool AppRenderServices::multiThreadedRendering() {
    OrvikSceneManager* scenes = managers_.sceneManager;
    return scenes ? scenes->multiThreadedRendering : RenderServices::multiThreadedRendering();
}
