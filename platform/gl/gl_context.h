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

    // A second handle on the rendering context of `context`, not a new context: the two draw
    // with one set of state and objects, and with the programs the driver compiled for that
    // context. Drivers compile and keep their programs per context, even in one share group, so
    // windows drawn one after another through one context pay for compiling once. Whoever
    // draws through a handle sets the state it needs: another handle's drawing left it. The
    // rendering context lives until its last handle goes. Null for a dead context.
    static std::unique_ptr<Context> createHandle(Context& context);

    // A current context is released first (nothing is current afterwards).
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const Config& config() const { return config_; }
    void* handle() const { return rendering_ ? rendering_->handle : nullptr; }  // layer-internal
    // True when the two are handles on one rendering context.
    bool sameRenderingContext(const Context& other) const { return rendering_ == other.rendering_; }

  private:
    // The driver's context, shared by its handles.
    struct Rendering {
        void* handle = nullptr;
        bool colourClampingSet = false;
        ~Rendering();
    };
    Context() = default;
    friend bool makeCurrent(Drawable*, Context*);
    std::shared_ptr<Rendering> rendering_;
    Config config_;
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
