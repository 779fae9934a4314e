#pragma once
// OpenGL rendering contexts (desktop OpenGL, compatibility profile) and the current binding.
//
// Contexts share their objects (textures, display lists, programs, buffers) when one is created
// with another as its share partner; sharing is fixed at creation. A context may be current on
// any drawable of the display, or on none (it then draws only into framebuffer objects).
// Everything here belongs to the one thread that runs OpenGL (the UI thread).

#include <memory>

#include "platform/gl/gl_display.h"

namespace platform::gl {

class Drawable;

class Context {
  public:
    // A context for drawables of the configuration, sharing objects with `share` when given.
    // Null (see lastError) without a display, for an invalid configuration or a dead partner.
    static std::unique_ptr<Context> create(const Config& config, Context* share = nullptr);

    // A current context is released first (nothing is current afterwards).
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const Config& config() const { return config_; }
    void* handle() const { return handle_; }  // layer-internal

  private:
    Context() = default;
    friend bool makeCurrent(Drawable*, Context*);
    void* handle_ = nullptr;
    Config config_;
    bool colourClampingSet_ = false;
};

// Makes the context current on the drawable (null: on no drawable). makeCurrent(x, nullptr)
// releases the current context. A dead or unusable context or drawable fails, and a failure
// leaves no context current (the calling code remembers and restores bindings itself).
bool makeCurrent(Drawable* drawable, Context* context);

// The current binding of the calling thread, null when none.
Context* currentContext();
Drawable* currentDrawable();

// True when the pointer names a context or drawable that is still alive.
bool isLive(const Context* context);
bool isLive(const Drawable* drawable);

// Remembers the current binding and puts it back when it goes out of scope.
class ScopedCurrent {
  public:
    ScopedCurrent() : context_(currentContext()), drawable_(currentDrawable()) {}
    ~ScopedCurrent() { restore(); }
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    void restore();

  private:
    Context* context_;
    Drawable* drawable_;
};

}  // namespace platform::gl
