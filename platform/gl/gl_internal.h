#pragma once
// State shared by the files of the OpenGL layer; not for use outside platform/gl.

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <set>
#include <string>

#include "platform/gl/gl_display.h"

namespace platform::gl {

class Context;
class Drawable;

struct DisplayState {
    EGLDisplay display = EGL_NO_DISPLAY;
    bool open = false;
    bool configlessContexts = false;  // contexts fit every configuration
    bool floatConfigs = false;        // the display can describe floating-point colour
    std::string lastError;
    Faults faults;
    std::set<const Context*> contexts;
    std::set<const Drawable*> drawables;
};

DisplayState& displayState();

// Opens the display when needed; false (with the reason recorded) when there is none.
bool ensureDisplay();

// Records the reason of a failure; with an EGL call name, the EGL error is added to it.
void fail(const std::string& what);
void failEgl(const std::string& what);

// The binding of the calling thread as the layer made it.
struct CurrentBinding {
    Context* context = nullptr;
    Drawable* drawable = nullptr;
};
CurrentBinding& currentBinding();

// Drops the thread's binding in EGL and in the layer.
void releaseCurrentBinding();

}  // namespace platform::gl
