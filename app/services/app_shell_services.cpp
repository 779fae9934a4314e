#include "app/services/app_shell_services.h"

#include "document/preferences.h"
#include "materials/image_file_codec.h"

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

bool AppShellServices::canReadImageFile(const char* path) {
    return ::canReadImageFile(path);
}

bool AppShellServices::realtimeSliders() {
    const OrvikPrefs* preferences = managers_ ? managers_->preferences : nullptr;
    return preferences ? preferences->realtimeSliders : vqShellServices::realtimeSliders();
}
