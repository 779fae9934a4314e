// The toolkit's OpenGL windows get their contexts from the renderer's set-up, in the share group
// of every other OpenGL object of the program.

#include "app/app_services.h"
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
