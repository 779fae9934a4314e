#include "app/app_services.h"

#include "platform/bitmap.h"
#include "text/font_catalogue.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/window/vq_window.h"

void AppTextServices::ensureFontCatalogue() {
    // Asked before every text block's width line: a catalogue that is there is left alone.
    if (getFontList().isEmpty()) textManager_.buildFontList(nullptr, false);
}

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

void AppMaterialServices::showMessage(const char* text) {
    Service<vqShellServices>::get().showMessage(text, nullptr);
}
