#pragma once
// GLOffscreenBuffer: an off-screen colour target of the multipass renderer that can be read as a
// rectangle texture.
//
// It is in one of two modes, decided at construction:
//  - framebuffer-object mode (the render parameters ask for framebuffer objects and they are
//    usable): a framebuffer object with a rectangle colour texture and a depth renderbuffer, and
//    with the blit extension a multisample framebuffer that endDraw resolves into the texture;
//    a primary buffer has its own context, the others draw in whatever context is current;
//  - pbuffer mode: an 8-bit or 16-bit float pbuffer with its own context (or one adopted from
//    the creator); bindAsTexture copies its pixels into the colour texture.
// A buffer alternates beginDraw ... endDraw, then is read with bindAsTexture.

#include <GL/gl.h>

#include <memory>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"

class ViewRenderParams;

// The samples a multisample buffer asks for at the anti-alias level: one less than the level,
// held to the driver's most (a larger count makes no storage at all, and every frame drawn into
// it comes out blank).
int multisampleSamplesFor(int antiAliasLevel);

// What a framebuffer-object buffer is drawn with: scenes, which its multisample framebuffer
// anti-aliases, or only quads over the whole buffer (the sums of passes, their averages, the
// composite), whose samples would all come out alike: such a buffer is single-sampled, which
// spares the driver the samples' memory, their blends and the resolve of every draw.
enum class GLBufferContent { scenes, wholeQuads };

class GLOffscreenBuffer {
  public:
    // Of the render parameters the buffer reads `useFramebufferObjects` (the mode) and
    // `antiAliasLevel` (a multisample framebuffer takes one sample less); `params` null: pbuffer
    // mode. With `adoptContext` a buffer that needs a context uses `shareContext` (and does not
    // delete it); otherwise it makes its own, sharing with `shareContext` when given. `primary`:
    // a framebuffer-object buffer with its own context and 8-bit colour (else float: 16-bit for
    // scenes, 32-bit for whole quads). `bitsPerChannel` 8 or less: 8-bit pbuffer, else float.
    // `content`: whether a multisample framebuffer is made where the blit extension allows one.
    GLOffscreenBuffer(const ViewRenderParams* params, platform::gl::Context* shareContext,
                      platform::gl::Drawable* shareDC, int width, int height, int bitsPerChannel,
                      bool adoptContext, bool primary, GLBufferContent content);
    ~GLOffscreenBuffer();
    GLOffscreenBuffer(const GLOffscreenBuffer&) = delete;
    GLOffscreenBuffer& operator=(const GLOffscreenBuffer&) = delete;

    // Makes the buffer the drawing target: its context current, its framebuffer bound, cleared
    // to transparent black when asked (and clearOnBegin holds), and a pixel-exact orthographic
    // projection of width x height.
    void beginDraw(bool clear);
    // beginDraw for a drawing that covers every pixel whole (a quad over the buffer): its samples
    // would all come out alike, so it goes straight into the resolved colour, and the
    // multisample framebuffer is neither cleared nor resolved.
    void beginWholeQuadDraw(bool clear);
    // Finishes drawing: resolves a multisample framebuffer (unless the drawing was begun as a
    // whole quad), or puts the context current before beginDraw back (pbuffer mode).
    void endDraw();
    // Binds the colour as a rectangle texture on the active texture unit and enables rectangle
    // texturing. The framebuffer bound for drawing is left as it is.
    void bindAsTexture();
    // Ends a pbuffer's use as a texture before it is drawn again.
    void releaseTexImage();

    // The buffer's ARB fragment programs, built in the current context on first use.
    GLuint addProgram();
    GLuint scaleProgram();
    GLuint backgroundProgram();
    GLuint overProgram();

    bool isAdopted() const { return adopted_; }
    bool isFramebufferMode() const { return framebufferMode_; }
    bool hasPbuffer() const { return pbuffer_ != nullptr; }
    bool hasFramebuffer() const { return framebuffer_ != 0; }
    platform::gl::Context* getContext() const { return context_; }
    platform::gl::Drawable* getDC() const { return dc_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getBitsPerChannel() const { return bits_; }
    GLuint getColorTexture() const { return colorTexture_; }
    GLuint getFramebuffer() const { return framebuffer_; }
    GLuint getMultisampleFramebuffer() const { return multisampleFramebuffer_; }
    GLuint getMultisampleColorbuffer() const { return multisampleColorbuffer_; }
    // The samples asked of the multisample buffers (the driver may give more: its next count).
    int getRequestedSamples() const { return requestedSamples_; }
    GLuint getDepthbuffer() const { return depthbuffer_; }

    bool clearOnBegin = true;
    bool needsFlush = false;

  private:
    void makeFramebuffers(const ViewRenderParams& params, bool primary, GLBufferContent content);
    void makeColorTexture();
    void begin(bool clear, bool resolved);

    bool adopted_ = false;
    bool framebufferMode_ = false;
    std::unique_ptr<platform::gl::Context> ownContext_;
    platform::gl::Context* context_ = nullptr;
    platform::gl::Drawable* dc_ = nullptr;
    GLuint framebuffer_ = 0;
    GLuint multisampleFramebuffer_ = 0;
    GLuint multisampleColorbuffer_ = 0;
    int requestedSamples_ = 0;
    GLuint depthbuffer_ = 0;
    std::unique_ptr<platform::gl::Drawable> pbuffer_;
    int width_;
    int height_;
    int bits_;
    GLuint colorTexture_ = 0;
    GLuint addProgram_ = 0;
    GLuint scaleProgram_ = 0;
    GLuint backgroundProgram_ = 0;
    GLuint overProgram_ = 0;
    // The drawing under way goes straight into the resolved colour.
    bool drawingResolved_ = false;
    platform::gl::Context* savedContext_ = nullptr;
    platform::gl::Drawable* savedDC_ = nullptr;
};
