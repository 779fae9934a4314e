#include "render/gl/gl_offscreen_buffer.h"

#include "render/gl/gl_entry_points.h"
#include "render/gl/gl_programs.h"
#include "render/gl/gl_setup.h"
#include "render/view_render_params.h"

namespace gl = platform::gl;

namespace {

// Framebuffer-object mode calls these unconditionally; a driver that names the extension but
// lacks one of them gets pbuffer mode instead of a crash.
bool framebufferEntryPointsPresent() {
    const GLEntryPoints& e = glEntryPoints();
    return e.genFramebuffersEXT && e.deleteFramebuffersEXT && e.bindFramebufferEXT &&
           e.checkFramebufferStatusEXT && e.framebufferTexture2DEXT && e.genRenderbuffersEXT &&
           e.bindRenderbufferEXT && e.renderbufferStorageEXT && e.framebufferRenderbufferEXT &&
           e.deleteRenderbuffersEXT && e.getRenderbufferParameterivEXT;
}

bool blitEntryPointsPresent() {
    const GLEntryPoints& e = glEntryPoints();
    return e.blitFramebufferEXT && e.renderbufferStorageMultisampleEXT;
}

void setRectangleTextureParameters(GLint wrap) {
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void deletePrograms(GLuint* names, int count) {
    const GLEntryPoints& e = glEntryPoints();
    for (int i = 0; i < count; ++i) {
        if (names[i] != 0 && e.deleteProgramsARB != nullptr) e.deleteProgramsARB(1, &names[i]);
        names[i] = 0;
    }
}

}  // namespace

int multisampleSamplesFor(int antiAliasLevel) {
    const int wanted = antiAliasLevel > 1 ? antiAliasLevel - 1 : 0;
    const int most = openGLSetup().maxSamples;
    return most > 0 && wanted > most ? most : wanted;
}

GLOffscreenBuffer::GLOffscreenBuffer(const ViewRenderParams* params, gl::Context* shareContext,
                                     gl::Drawable* shareDC, int width, int height,
                                     int bitsPerChannel, bool adoptContext, bool primary,
                                     GLBufferContent content)
    : adopted_(adoptContext), width_(width), height_(height), bits_(bitsPerChannel) {
    OpenGLSetup& setup = openGLSetup();
    framebufferMode_ = params != nullptr && params->useFramebufferObjects &&
                       setup.framebufferObjects && framebufferEntryPointsPresent();
    const gl::Config& pbufferFormat =
        bitsPerChannel <= 8 ? setup.pbufferFormat8 : setup.pbufferFormat16;

    // The buffer's context.
    if (!framebufferMode_ || primary) {
        if (adoptContext) {
            context_ = shareContext;
            dc_ = shareDC;
        } else {
            dc_ = shareContext != nullptr ? shareDC : setup.queryDC;
            // A pbuffer's context is made for the pbuffer's configuration, which it is used with.
            gl::Config config;
            if (!framebufferMode_ && pbufferFormat.valid()) {
                config = pbufferFormat;
            } else if (gl::isLive(dc_)) {
                config = dc_->config();
            }
            ownContext_ = gl::Context::create(config, shareContext);
            context_ = ownContext_.get();
        }
    }

    if (!framebufferMode_) {
        // The pbuffer takes the place of the drawable the context is used with.
        if (pbufferFormat.valid())
            pbuffer_ = gl::Drawable::createPbuffer(pbufferFormat, width, height);
        dc_ = pbuffer_.get();
    } else {
        makeFramebuffers(*params, primary, content);
    }

    if (colorTexture_ == 0) {
        // Pbuffer mode: the texture the pbuffer is copied into; the context stays current.
        gl::makeCurrent(dc_, context_);
        makeColorTexture();
    }
}

void GLOffscreenBuffer::makeColorTexture() {
    clearGLErrors();
    glGenTextures(1, &colorTexture_);
    clearGLErrors();
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, colorTexture_);
    setRectangleTextureParameters(GL_CLAMP_TO_EDGE);
}

void GLOffscreenBuffer::makeFramebuffers(const ViewRenderParams& params, bool primary,
                                         GLBufferContent content) {
    const GLEntryPoints& e = glEntryPoints();
    const bool blit = content == GLBufferContent::scenes && openGLSetup().blit &&
                      blitEntryPointsPresent();
    if (primary) gl::makeCurrent(dc_, context_);
    glViewport(0, 0, width_, height_);

    e.genFramebuffersEXT(1, &framebuffer_);
    e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    glEnable(GL_TEXTURE_RECTANGLE_NV);
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, colorTexture_);
    setRectangleTextureParameters(GL_CLAMP);
    // A pass of a scene in 16-bit floats, enough for colours that end as 8 bits; the sums of
    // passes in 32-bit floats: in 16 bits a sum past 8 moves in steps of 1/128, and n opaque
    // passes no longer average to exactly opaque.
    if (primary) {
        glTexImage2D(GL_TEXTURE_RECTANGLE_NV, 0, GL_RGBA8, width_, height_, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    } else {
        const GLint format = content == GLBufferContent::scenes ? GL_RGBA16F_ARB : GL_RGBA32F_ARB;
        glTexImage2D(GL_TEXTURE_RECTANGLE_NV, 0, format, width_, height_, 0, GL_RGBA, GL_FLOAT,
                     nullptr);
    }
    e.checkFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    e.framebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_RECTANGLE_NV,
                              colorTexture_, 0);

    const GLsizei samples = multisampleSamplesFor(params.antiAliasLevel);
    requestedSamples_ = blit ? samples : 0;
    if (blit) {
        e.genFramebuffersEXT(1, &multisampleFramebuffer_);
        e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, multisampleFramebuffer_);
        e.genRenderbuffersEXT(1, &multisampleColorbuffer_);
        e.bindRenderbufferEXT(GL_RENDERBUFFER_EXT, multisampleColorbuffer_);
        // Only scenes are multisampled: never a sum.
        e.renderbufferStorageMultisampleEXT(GL_RENDERBUFFER_EXT, samples, GL_RGBA16F_ARB, width_,
                                            height_);
        e.framebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                     GL_RENDERBUFFER_EXT, multisampleColorbuffer_);
    }
    e.checkFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);

    e.genRenderbuffersEXT(1, &depthbuffer_);
    e.bindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthbuffer_);
    if (blit) {
        e.renderbufferStorageMultisampleEXT(GL_RENDERBUFFER_EXT, samples, GL_DEPTH_COMPONENT24,
                                            width_, height_);
    } else {
        e.renderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width_, height_);
    }
    e.framebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depthbuffer_);
    e.checkFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

GLOffscreenBuffer::~GLOffscreenBuffer() {
    gl::Context* rememberedContext = gl::currentContext();
    gl::Drawable* rememberedDC = gl::currentDrawable();
    if (context_ != nullptr) gl::makeCurrent(dc_, context_);

    // The objects are deleted in whatever context is current now: the buffer's own, or for a
    // framebuffer-object buffer without one the context it was made in.
    if (gl::currentContext() != nullptr) {
        const GLEntryPoints& e = glEntryPoints();
        if (e.activeTextureARB != nullptr) e.activeTextureARB(GL_TEXTURE0_ARB);
        glBindTexture(GL_TEXTURE_RECTANGLE_NV, 0);
        if (colorTexture_ != 0) glDeleteTextures(1, &colorTexture_);
        if (framebufferMode_) {
            e.bindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, 0);
            e.bindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, 0);
            e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
            clearGLErrors();
            if (multisampleColorbuffer_ != 0) e.deleteRenderbuffersEXT(1, &multisampleColorbuffer_);
            clearGLErrors();
            if (depthbuffer_ != 0) e.deleteRenderbuffersEXT(1, &depthbuffer_);
            clearGLErrors();
            if (framebuffer_ != 0) e.deleteFramebuffersEXT(1, &framebuffer_);
            clearGLErrors();
            if (multisampleFramebuffer_ != 0) e.deleteFramebuffersEXT(1, &multisampleFramebuffer_);
            clearGLErrors();
        }
        GLuint programs[] = {addProgram_, scaleProgram_, backgroundProgram_, overProgram_};
        deletePrograms(programs, 4);
    }
    colorTexture_ = framebuffer_ = multisampleFramebuffer_ = 0;
    multisampleColorbuffer_ = depthbuffer_ = 0;
    addProgram_ = scaleProgram_ = backgroundProgram_ = overProgram_ = 0;
    if (rememberedContext != gl::currentContext() || rememberedDC != gl::currentDrawable()) {
        gl::makeCurrent(rememberedDC, rememberedContext);
    }
    // The own context goes whether or not one was current on entry.
    ownContext_.reset();
    context_ = nullptr;
    dc_ = nullptr;
    pbuffer_.reset();
}

void GLOffscreenBuffer::beginDraw(bool clear) {
    begin(clear, false);
}

void GLOffscreenBuffer::beginWholeQuadDraw(bool clear) {
    begin(clear, true);
}

void GLOffscreenBuffer::begin(bool clear, bool resolved) {
    drawingResolved_ = resolved;
    savedContext_ = gl::currentContext();
    savedDC_ = gl::currentDrawable();
    if (context_ != nullptr) gl::makeCurrent(dc_, context_);
    const GLEntryPoints& e = glEntryPoints();

    if (framebufferMode_) {
        const bool multisample = multisampleFramebuffer_ != 0 && !resolved;
        e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT,
                             multisample ? multisampleFramebuffer_ : framebuffer_);
        e.checkFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
        glViewport(0, 0, width_, height_);
    }
    if (clear) {
        glClearColor(0, 0, 0, 0);
        if (clearOnBegin) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColor4f(1, 1, 1, 1);
    glOrtho(0, width_, 0, height_, -1, 1);
    if (e.activeTextureARB != nullptr) e.activeTextureARB(GL_TEXTURE0_ARB);
    if (!framebufferMode_) {
        // A framebuffer object has no front buffer to select; asking for one is an error.
        glDrawBuffer(GL_FRONT_LEFT);
        glReadBuffer(GL_FRONT_LEFT);
    }
}

void GLOffscreenBuffer::endDraw() {
    glFlush();
    needsFlush = true;
    const GLEntryPoints& e = glEntryPoints();
    if (framebufferMode_) {
        e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        if (multisampleFramebuffer_ != 0 && !drawingResolved_) {
            e.bindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, multisampleFramebuffer_);
            e.bindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, framebuffer_);
            e.blitFramebufferEXT(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                                 GL_NEAREST);
        }
        e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
        return;
    }
    gl::makeCurrent(savedDC_, savedContext_);
    savedContext_ = nullptr;
    savedDC_ = nullptr;
}

void GLOffscreenBuffer::bindAsTexture() {
    if (needsFlush && context_ != nullptr) {
        // The image is read in another context: what this buffer's context drew (the resolve
        // blit included) must be complete, not only flushed, before that context samples it;
        // OpenGL promises another context the new contents only after completion.
        gl::ScopedCurrent remembered;
        gl::makeCurrent(dc_, context_);
        glFinish();
    }
    needsFlush = false;
    glEnable(GL_TEXTURE_RECTANGLE_NV);
    if (colorTexture_ == 0) {
        makeColorTexture();
    }
    // The pbuffer's pixels are copied in before the texture is bound here, so that this context
    // sees the new image.
    if (pbuffer_) pbuffer_->copyToTexture(colorTexture_, GL_TEXTURE_RECTANGLE_NV);
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, colorTexture_);
}

void GLOffscreenBuffer::releaseTexImage() {
    if (!pbuffer_) return;
    // Binding was a copy: the pbuffer is free to be drawn again; only the error state is reset
    // as the release would.
    glGetError();
    glGetError();
}

GLuint GLOffscreenBuffer::addProgram() {
    return cachedArbProgram(addProgram_, GL_FRAGMENT_PROGRAM_ARB, kAddProgramText);
}

GLuint GLOffscreenBuffer::scaleProgram() {
    return cachedArbProgram(scaleProgram_, GL_FRAGMENT_PROGRAM_ARB, kScaleProgramText);
}

GLuint GLOffscreenBuffer::backgroundProgram() {
    return cachedArbProgram(backgroundProgram_, GL_FRAGMENT_PROGRAM_ARB, kBackgroundProgramText);
}

GLuint GLOffscreenBuffer::overProgram() {
    return cachedArbProgram(overProgram_, GL_FRAGMENT_PROGRAM_ARB, kOverProgramText);
}
