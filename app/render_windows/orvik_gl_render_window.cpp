#include "app/render_windows/orvik_gl_render_window.h"

#include <cstring>

#include "toolkit/graphics/vq_device.h"

namespace {

uint16_t glBufferChannel(float value) {
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return uint16_t(clamped * 65535.0f);
}

}  // namespace

OrvikGLRenderWindow::OrvikGLRenderWindow(const vqRect& rect, const char* title,
                                         const float (&background)[4])
    : vqGLWindow(rect, nullptr, 0, {.name = title, .createContext = true}),
      fill_(glBufferChannel(background[0]), glBufferChannel(background[1]),
            glBufferChannel(background[2]), vqColor::kRGB) {}

void OrvikGLRenderWindow::getTypeName(char* out) const {
    std::strcpy(out, "OrvikGLRenderWindow");
}

bool OrvikGLRenderWindow::draw(vqEvent&) {
    vqPaintDevice device(this);
    vqRect client;
    getClientRect(client);
    device.fillRect(client, vqBrush(fill_));
    return false;
}

void OrvikGLRenderWindow::refresh() {
    invalidateNative();
}
