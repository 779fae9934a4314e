#include "platform/gl/gl_drawable.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_internal.h"

namespace platform::gl {

namespace {

struct LayoutInfo {
    GLenum format;
    GLenum type;
    int bytesPerPixel;
};

LayoutInfo layoutInfo(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Rgba8:
            return {GL_RGBA, GL_UNSIGNED_BYTE, 4};
        case PixelLayout::Bgra8:
            return {GL_BGRA, GL_UNSIGNED_BYTE, 4};
        case PixelLayout::Bgr8:
            return {GL_BGR, GL_UNSIGNED_BYTE, 3};
        case PixelLayout::RgbaFloat:
            return {GL_RGBA, GL_FLOAT, 16};
    }
    return {GL_RGBA, GL_UNSIGNED_BYTE, 4};
}

// Reading a drawable's own pixels needs the default framebuffer bound for reading, its colour
// buffer selected and a plain pixel-pack state. What the drawing code had set is put back.
class ReadState {
  public:
    ReadState() {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer_);
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment_);
        glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength_);
        glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows_);
        glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels_);
        if (readFramebuffer_ != 0) glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glGetIntegerv(GL_READ_BUFFER, &readBuffer_);
        if (packBuffer_ != 0) glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        // A pbuffer has one colour buffer, the front one.
        glReadBuffer(GL_FRONT_LEFT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    }
    ~ReadState() {
        glPixelStorei(GL_PACK_ALIGNMENT, alignment_);
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength_);
        glPixelStorei(GL_PACK_SKIP_ROWS, skipRows_);
        glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels_);
        glReadBuffer(static_cast<GLenum>(readBuffer_));
        if (packBuffer_ != 0) glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer_));
        if (readFramebuffer_ != 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
        }
    }
    ReadState(const ReadState&) = delete;
    ReadState& operator=(const ReadState&) = delete;

  private:
    GLint readFramebuffer_ = 0, packBuffer_ = 0, readBuffer_ = GL_FRONT_LEFT;
    GLint alignment_ = 4, rowLength_ = 0, skipRows_ = 0, skipPixels_ = 0;
};

// Errors left by earlier drawing must not be taken for a failed read.
void drainErrors() {
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// The binding query of a target a two-dimensional copy can fill; 0 for any other target (binding
// the texture there first would fix the texture's kind for good).
GLenum bindingOf(GLenum target) {
    switch (target) {
        case GL_TEXTURE_2D:
            return GL_TEXTURE_BINDING_2D;
        case GL_TEXTURE_RECTANGLE:
            return GL_TEXTURE_BINDING_RECTANGLE;
        default:
            return 0;
    }
}

// Makes (drawable, context) current for the life of the object and restores the binding after.
class ScopedReadBinding {
  public:
    ScopedReadBinding(Drawable* drawable, Context* context) {
        ok_ = makeCurrent(drawable, context);
    }
    bool ok() const { return ok_; }

  private:
    ScopedCurrent saved_;  // constructed first, restored last
    bool ok_ = false;
};

}  // namespace

Drawable::Drawable(DrawableKind kind, int width, int height)
    : kind_(kind), width_(width), height_(height) {
    displayState().drawables.insert(this);
}

Drawable::~Drawable() {
    CurrentBinding& binding = currentBinding();
    if (binding.drawable == this) {
        // The context stays current, on no drawable, as after the loss of its window.
        Context* context = binding.context;
        releaseCurrentBinding();
        if (context != nullptr && displayState().open) makeCurrent(nullptr, context);
    }
    destroySurface();
    displayState().drawables.erase(this);
}

std::unique_ptr<Drawable> Drawable::createWindow(int width, int height) {
    return std::unique_ptr<Drawable>(new Drawable(DrawableKind::Window, width, height));
}

std::unique_ptr<Drawable> Drawable::createBitmap(int width, int height) {
    return std::unique_ptr<Drawable>(new Drawable(DrawableKind::Bitmap, width, height));
}

std::unique_ptr<Drawable> Drawable::createPbuffer(const Config& config, int width, int height) {
    if (!ensureDisplay()) return nullptr;
    if (!config.valid()) {
        fail("a pbuffer needs a pixel configuration");
        return nullptr;
    }
    if (width < 1 || height < 1) {
        fail("a pbuffer needs a size of at least 1 x 1");
        return nullptr;
    }
    std::unique_ptr<Drawable> pbuffer(new Drawable(DrawableKind::Pbuffer, width, height));
    pbuffer->config_ = config;
    if (!pbuffer->makeSurface()) return nullptr;
    return pbuffer;
}

bool Drawable::makeSurface() {
    DisplayState& state = displayState();
    if (!ensureDisplay()) return false;
    if (state.faults.noSurfaces) {
        fail("eglCreatePbufferSurface failed: no surface could be made");
        return false;
    }
    const EGLint attributes[] = {
        EGL_WIDTH, std::max(1, width_), EGL_HEIGHT, std::max(1, height_), EGL_NONE,
    };
    EGLSurface surface = eglCreatePbufferSurface(
        state.display, static_cast<EGLConfig>(config_.handle()), attributes);
    if (surface == EGL_NO_SURFACE) {
        failEgl("eglCreatePbufferSurface");
        return false;
    }
    surface_ = surface;
    return true;
}

void Drawable::destroySurface() {
    DisplayState& state = displayState();
    if (surface_ != nullptr && state.open) {
        eglDestroySurface(state.display, static_cast<EGLSurface>(surface_));
    }
    surface_ = nullptr;
}

bool Drawable::setConfig(const Config& config) {
    if (kind_ == DrawableKind::Pbuffer) return config == config_;
    if (!config.valid()) {
        fail("no pixel configuration to set");
        return false;
    }
    if (config_.valid()) {
        if (config == config_ && hasSurface()) return true;
        if (!(config == config_)) {
            fail("the drawable already has another pixel configuration");
            return false;
        }
    }
    config_ = config;
    return makeSurface();
}

bool Drawable::resize(int width, int height) {
    if (kind_ != DrawableKind::Window) return false;
    if (width == width_ && height == height_) return true;
    width_ = width;
    height_ = height;
    if (!config_.valid()) return true;  // the surface comes with the configuration

    CurrentBinding& binding = currentBinding();
    Context* rebind = binding.drawable == this ? binding.context : nullptr;
    if (rebind != nullptr) makeCurrent(nullptr, rebind);
    destroySurface();
    const bool made = makeSurface();
    if (rebind != nullptr && made) makeCurrent(this, rebind);
    return made;
}

Context* Drawable::lastContext() const {
    return isLive(lastContext_) ? lastContext_ : nullptr;
}

bool Drawable::readPixels(PixelLayout layout, void* pixels, int rowBytes, bool topRowFirst,
                          Context* via) {
    if (!hasSurface()) {
        fail("cannot read pixels: the drawable has no surface");
        return false;
    }
    Context* context = via ? via : lastContext();
    if (!isLive(context)) {
        fail("cannot read pixels: no context has drawn into the drawable");
        return false;
    }
    const int width = std::max(0, width_);
    const int height = std::max(0, height_);
    if (width == 0 || height == 0) return true;
    const LayoutInfo info = layoutInfo(layout);
    const size_t packedRow = static_cast<size_t>(width) * info.bytesPerPixel;
    if (rowBytes < static_cast<int>(packedRow)) {
        fail("cannot read pixels: rows are shorter than the drawable");
        return false;
    }

    ScopedReadBinding bound(this, context);
    if (!bound.ok()) return false;
    ReadState readState;
    // OpenGL gives the bottom row first; rows are placed where the caller wants them.
    std::vector<uint8_t> packed(packedRow * height);
    drainErrors();
    glReadPixels(0, 0, width, height, info.format, info.type, packed.data());
    auto* out = static_cast<uint8_t*>(pixels);
    for (int row = 0; row < height; ++row) {
        const int target = topRowFirst ? height - 1 - row : row;
        std::memcpy(out + static_cast<size_t>(target) * rowBytes, packed.data() + row * packedRow,
                    packedRow);
    }
    return glGetError() == GL_NO_ERROR;
}

bool Drawable::swap() {
    if (kind_ != DrawableKind::Window) return false;
    image_.width = std::max(0, width_);
    image_.height = std::max(0, height_);
    image_.stride = image_.width * 4;
    image_.bytes.assign(static_cast<size_t>(image_.stride) * image_.height, 0);
    if (image_.bytes.empty()) {
        if (presentHook_) presentHook_();
        return true;
    }
    Context* context = currentBinding().drawable == this ? currentBinding().context : nullptr;
    if (context != nullptr) glFinish();
    if (!readPixels(PixelLayout::Bgra8, image_.bytes.data(), image_.stride, true, context)) {
        return false;
    }
    // A window shows opaque pixels whatever alpha the drawing left.
    for (size_t i = 3; i < image_.bytes.size(); i += 4)
        image_.bytes[i] = 255;
    if (presentHook_) presentHook_();
    return true;
}

bool Drawable::copyToTexture(unsigned texture, unsigned target) {
    if (kind_ != DrawableKind::Pbuffer || !hasSurface()) {
        fail("only a pbuffer can be bound as a texture");
        return false;
    }
    const GLenum binding = bindingOf(target);
    if (binding == 0 || texture == 0) {
        fail("cannot bind a pbuffer to this texture");
        return false;
    }
    Context* context = lastContext();
    if (!isLive(context)) {
        fail("cannot bind a pbuffer as a texture: no context has drawn into it");
        return false;
    }
    ScopedReadBinding bound(this, context);
    if (!bound.ok()) return false;
    bool copied = false;
    {
        ReadState readState;
        GLint previous = 0;
        glGetIntegerv(binding, &previous);
        drainErrors();
        // A texture of another kind does not bind; the copy would then land in whatever texture
        // the target held.
        glBindTexture(target, texture);
        if (glGetError() == GL_NO_ERROR) {
            const GLenum internal = config_.floatComponents() ? GL_RGBA16F : GL_RGBA8;
            glCopyTexImage2D(target, 0, internal, 0, 0, width_, height_, 0);
            copied = glGetError() == GL_NO_ERROR;
        }
        glBindTexture(target, static_cast<GLuint>(previous));
    }
    // Other contexts of the share group see the new image only after this one flushed it.
    glFlush();
    if (!copied) fail("the pbuffer could not be copied into the texture");
    return copied;
}

}  // namespace platform::gl
