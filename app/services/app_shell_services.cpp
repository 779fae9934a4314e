#include "app/services/app_shell_services.h"

#include <cstring>

#include "document/preferences.h"
#include "materials/image_file_codec.h"
#include "materials/image_file_picture.h"
#include "platform/bitmap.h"
#include "toolkit/graphics/vq_picture.h"

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "render/gl/gl_setup.h"

std::unique_ptr<platform::gl::Context> AppShellServices::createGLWindowContext(
    vqWindow*, platform::gl::Drawable* surface, platform::gl::Drawable*& dc, std::string& whyNot) {
    std::unique_ptr<platform::gl::Context> context = createWindowContext(surface, dc);
    if (context) return context;
    dc = nullptr;
    whyNot = openGLSetup().failure.empty() ? platform::gl::lastError() : openGLSetup().failure;
    return nullptr;
}

bool AppShellServices::realtimeSliders() {
    const OrvikPrefs* preferences = managers_ ? managers_->preferences : nullptr;
    return preferences ? preferences->realtimeSliders : vqShellServices::realtimeSliders();
}

bool AppShellServices::canReadImageFile(const char* path) {
    return path && ::canReadImageFile(path);
}

bool AppShellServices::loadPictureFromImageFile(const char* path, int width, int height,
                                                vqPicture& picture) {
    platform::Bitmap read;
    if (!readImageFilePicture(path, width, height, read)) return false;
    picture.makeDIBSection(width, height, 24);
    platform::Bitmap* shown = picture.bitmap();
    if (!shown || shown->width() != width || shown->height() != height) return false;
    const size_t rowBytes = size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(shown->rowAddress(y), read.rowAddress(y), rowBytes);
    return true;
}
