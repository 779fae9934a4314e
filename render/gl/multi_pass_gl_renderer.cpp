#include "render/gl/multi_pass_gl_renderer.h"

#include <cmath>
#include <cstdio>

#include "core/busy_cursor.h"
#include "core/diagnostics.h"
#include "core/progress.h"
#include "core/scene.h"
#include "materials/raster_image.h"
#include "objects/cameras/light.h"
#include "render/gl/gl_cancel_pacing.h"
#include "render/gl/gl_entry_points.h"
#include "render/gl/gl_programs.h"
#include "render/gl/gl_scene_drawing.h"
#include "render/gl/gl_setup.h"
#include "render/gl/gl_shared_textures.h"
#include "render/render_services.h"
#include "render/shadow_buffer.h"
#include "render/view_render_params.h"

namespace gl = platform::gl;

namespace {

constexpr int kFullFrames = 4;
constexpr int kEvenFieldRows = 6;
constexpr int kShadowFilterLimit = 11;
constexpr float kByteToFloat = 0.003921569f;

// Output sizes are truncated; a frame below one pixel or beyond any texture has no pixels.
bool usableSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}

// An output size in whole pixels; 0 (unusable) for a size that is not a number or beyond any
// target, whose conversion to an int would be undefined.
int pixelsOf(double size) {
    return size >= 0.0 && size <= 16384.0 ? int(size) : 0;
}

// One quad over a width x height target; unit 0 reads the rectangle texture at `texture`
// corners, given in the order of the vertices (0, H), (W, H), (W, 0), (0, 0).
void drawTexturedQuad(int width, int height, const float (&texture)[4][2], bool backgroundUnit) {
    const GLEntryPoints& e = glEntryPoints();
    const float vertices[4][2] = {{0, float(height)}, {float(width), float(height)},
                                  {float(width), 0}, {0, 0}};
    const float unitSquare[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (int c = 0; c < 4; ++c) {
        e.multiTexCoord2fARB(GL_TEXTURE0_ARB, texture[c][0], texture[c][1]);
        if (backgroundUnit) e.multiTexCoord2fARB(GL_TEXTURE2_ARB, unitSquare[c][0], unitSquare[c][1]);
        glVertex2f(vertices[c][0], vertices[c][1]);
    }
    glEnd();
}

// Texture corners equal to the vertices: the buffer's pixels land where they were.
void drawBufferQuad(int width, int height) {
    const float same[4][2] = {{0, float(height)}, {float(width), float(height)},
                              {float(width), 0}, {0, 0}};
    drawTexturedQuad(width, height, same, false);
}

// Adds the effect's last pass to its sum: blended into the float accumulation buffer, or read
// into the host's 32-bit sum where the buffers are pbuffers.
void addPassToSum(MultiPassGL& effect, int width, int height) {
    if (effect.hostSum) {
        effect.hostSum->add(*effect.passBuffer);
        return;
    }
    GLOffscreenBuffer& sum = *effect.accumBuffer;
    sum.beginDraw(false);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glEntryPoints().activeTextureARB(GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    effect.passBuffer->bindAsTexture();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    drawBufferQuad(width, height);
    glPopAttrib();
    sum.endDraw();
    effect.passBuffer->releaseTexImage();
}

// The destination gets the average of the effect's passes: the sum scaled by one over the
// passes (the host's sum comes averaged already).
void drawAverage(MultiPassGL& effect, GLOffscreenBuffer& destination, int width, int height) {
    const GLEntryPoints& e = glEntryPoints();
    destination.beginWholeQuadDraw(true);
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT);
    e.activeTextureARB(GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    e.bindProgramARB(GL_FRAGMENT_PROGRAM_ARB, destination.scaleProgram());
    const float scale = effect.hostSum ? 1.0f : 1.0f / float(effect.columns * effect.rows);
    e.programLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 0, scale, scale, scale, scale);
    if (effect.hostSum) {
        glEnable(GL_TEXTURE_RECTANGLE_NV);
        effect.hostSum->bindAverage();
    } else {
        effect.accumBuffer->bindAsTexture();
    }
    drawBufferQuad(width, height);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glPopAttrib();
    if (effect.hostSum) effect.hostSum->releaseAverage();
    destination.endDraw();
    if (!effect.hostSum) effect.accumBuffer->releaseTexImage();
}

bool wantsMotionBlur(const ViewRenderParams& p) {
    return p.motionBlurPasses > 1 && p.motionBlurShutter > 0 && std::isfinite(p.motionBlurShutter);
}

// The interactive anti-aliasing of a multisampled main buffer stands in for the passes.
bool wantsAntiAliasPasses(const ViewRenderParams& p) {
    return p.antiAliasLevel > 1 && (p.finalQuality || !openGLSetup().blit);
}

// Pass grids beyond this many passes per axis would keep a frame for hours; larger settings
// take this many.
constexpr int kMostPassesPerAxis = 64;
int passesPerAxis(int32_t wanted) {
    return wanted < kMostPassesPerAxis ? int(wanted) : kMostPassesPerAxis;
}

Light* firstShadowCaster(Scene* scene) {
    const int count = scene->getMemberCount(kMemberTypeLight);
    for (int i = 0; i < count; ++i) {
        auto* light = dynamic_cast<Light*>(scene->getMember(kMemberTypeLight, i));
        if (light != nullptr && light->isVisibleInTree() && light->castsShadows()) return light;
    }
    return nullptr;
}

// The parameters of the light's depth drawing: its camera, a square frame of the map's size,
// the depth only and no guides.
ViewRenderParams shadowMapParams(const ViewRenderParams& params, ShadowBuffer& buffer, int size) {
    ViewRenderParams copy = params;
    copy.cameraName = buffer.getLightCamera()->getName();
    copy.outputWidth = copy.outputHeight = copy.frameWidth = copy.frameHeight = size;
    copy.pixelAspect = 1.0;
    copy.fitToCameraAspect = 1;
    copy.useRegion = 0;
    copy.subPixelOffsetX = copy.subPixelOffsetY = 0;
    copy.depthOnly = 1;
    copy.displayMode = 2;
    copy.showFrameGuides = copy.selectionFlag2 = copy.showLightIcons = 0;
    copy.showDefaultCameraIcon = copy.showMotionPaths = copy.showViewBorder = 0;
    copy.showLineList = copy.drawBackground = copy.alphaCheckers = 0;
    copy.unpremultiplySamples = copy.progressReporting = 0;
    return copy;
}

// Stores read-back rows (bottom-up bytes) into the image: read row r at image row r, or
// height - 1 - r with flip; `parity` -1 takes every row, else only rows r % 2 == parity.
void storeRows(RasterImage& image, const std::vector<uint8_t>& bytes, int width, int height,
               bool flip, int parity) {
    float pixel[4];
    for (int r = 0; r < height; ++r) {
        if (parity >= 0 && r % 2 != parity) continue;
        const uint8_t* row = bytes.data() + size_t(r) * width * 4;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) pixel[c] = row[x * 4 + c] * kByteToFloat;
            image.setPixel(x, flip ? height - 1 - r : r, pixel);
            if (!image.hasAlpha() && pixel[3] < 1) image.setHasAlpha(true);
        }
    }
}

}  // namespace

// --------------------------------------------------------------------------- set-up and release

MultiPassGLRenderer::MultiPassGLRenderer() {
    init();
}

MultiPassGLRenderer::~MultiPassGLRenderer() {
    releaseBuffers();
    releaseSharedTextures();
}

void MultiPassGLRenderer::init() {
    SharedTextures& shared = sharedTextures();
    if (shared.hudGlyphWidths.count() == 0) {
        shared.hudGlyphWidths.setCount(256);
        for (int& width : shared.hudGlyphWidths) width = 0;
    }
    shared.hudFont = 0;
    shared.hudFontWidth = shared.hudFontHeight = 0;

    gl::ScopedCurrent remembered;
    if (!openGLSetup().initialised) initOpenGL();
    createSharedContexts();
    if (makeSharedContextCurrent(0)) openGLSetup().framebufferObjects = probeFramebufferSupport();
}

void MultiPassGLRenderer::releaseBuffers() {
    makeSharedContextCurrent(0);
    const GLEntryPoints& e = glEntryPoints();
    if (e.deleteProgramsARB != nullptr) {
        if (lightingVertexProgram_ != 0) e.deleteProgramsARB(1, &lightingVertexProgram_);
        if (lightingFragmentProgram_ != 0) e.deleteProgramsARB(1, &lightingFragmentProgram_);
    }
    lightingVertexProgram_ = lightingFragmentProgram_ = 0;
    if (mainBuffer_ && mainBuffer_->getContext() != nullptr)
        gl::makeCurrent(mainBuffer_->getDC(), mainBuffer_->getContext());
    // The shadow framebuffer belongs to the main buffer's context: it goes before that context.
    deleteShadowTarget();
    outputBuffer_.reset();
    antiAlias_.reset();
    depthOfField_.reset();
    motionBlur_.reset();
    mainBuffer_.reset();
    effects_.clear();
}

void MultiPassGLRenderer::deleteShadowTarget() {
    const GLEntryPoints& e = glEntryPoints();
    if (gl::currentContext() != nullptr) {
        if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
        if (shadowFramebuffer_ != 0 && e.deleteFramebuffersEXT != nullptr)
            e.deleteFramebuffersEXT(1, &shadowFramebuffer_);
    }
    shadowTexture_ = shadowFramebuffer_ = 0;
    shadowSize_ = 0;
}

MultiPassGLRenderer::ShareTarget MultiPassGLRenderer::shareTarget(
    const ViewRenderParams& params) const {
    if (params.shareContext != nullptr) return {params.shareContext, params.shareDC};
    return {openGLSetup().sharedContext2.get(), openGLSetup().sharedDC2};
}

bool MultiPassGLRenderer::buffersReusable(const ViewRenderParams& params, int width, int height) {
    if (!openGLSetup().framebufferObjects || !outputBuffer_ || !mainBuffer_) return false;
    if (outputBuffer_->getWidth() != width || outputBuffer_->getHeight() != height) return false;
    // Final-quality frames keep them too: a render to file would otherwise make and clear every
    // full-size buffer again for each of its frames. The sample count compared is the one the
    // buffer asked for: drivers round it up to one they have (llvmpipe gives 4 for 2), so the
    // count the buffer reports never equals the level's.
    if (openGLSetup().blit) {
        if (mainBuffer_->getMultisampleColorbuffer() == 0 ||
            mainBuffer_->getRequestedSamples() != multisampleSamplesFor(params.antiAliasLevel))
            return false;
    }
    return true;
}

void MultiPassGLRenderer::dropUnwantedEffects(const ViewRenderParams& params) {
    gl::ScopedCurrent remembered;
    if (!wantsMotionBlur(params)) motionBlur_.reset();
    if (params.depthOfFieldLevel <= 1) depthOfField_.reset();
    if (params.antiAliasLevel <= 1) antiAlias_.reset();
}

void MultiPassGLRenderer::collectEffects(const ViewRenderParams& params, int width, int height) {
    const ShareTarget share = shareTarget(params);
    effects_.clear();
    if (wantsMotionBlur(params)) {
        const int passes = passesPerAxis(params.motionBlurPasses);
        if (!motionBlur_)
            motionBlur_ = std::make_unique<MotionBlurMultiPassGL>(params, share.context, share.dc,
                                                                  width, height, passes, 1);
        motionBlur_->columns = passes;
        motionBlur_->rows = 1;
        effects_.push_back(motionBlur_.get());
    }
    if (params.depthOfFieldLevel > 1) {
        const int n = passesPerAxis(params.depthOfFieldLevel);
        if (!depthOfField_)
            depthOfField_ = std::make_unique<DepthOfFieldMultiPassGL>(params, share.context,
                                                                      share.dc, width, height, n, n);
        depthOfField_->columns = depthOfField_->rows = n;
        effects_.push_back(depthOfField_.get());
    }
    if (wantsAntiAliasPasses(params)) {
        const int n = passesPerAxis(params.antiAliasLevel);
        if (!antiAlias_)
            antiAlias_ = std::make_unique<AntiAliasMultiPassGL>(params, share.context, share.dc,
                                                                width, height, n, n);
        antiAlias_->columns = antiAlias_->rows = n;
        effects_.push_back(antiAlias_.get());
    }
}

// ---------------------------------------------------------------------------------- the frame

int MultiPassGLRenderer::render(Scene* scene, ViewRenderParams& params) {
    const int width = pixelsOf(params.outputWidth);
    const int height = pixelsOf(params.outputHeight);
    if (!usableSize(width, height)) return kNoOffscreenBuffer;
    if (!openGLSetup().framebufferObjects && !openGLSetup().pbufferFormat16.valid())
        return kNoOffscreenBuffer;
    gl::ScopedCurrent remembered;
    std::unique_ptr<BusyCursor> cursor;
    if (params.showBusyCursor) {
        cursor = std::make_unique<BusyCursor>();
        cursor->advance();
    }

    // Buffers of the last render are kept when nothing they were made for has changed.
    if (buffersReusable(params, width, height)) {
        makeSharedContextCurrent(0);
        if (mainBuffer_->getContext() != nullptr)
            gl::makeCurrent(mainBuffer_->getDC(), mainBuffer_->getContext());
    } else {
        releaseBuffers();
    }
    dropUnwantedEffects(params);
    const ShareTarget share = shareTarget(params);
    if (!mainBuffer_)
        mainBuffer_ = std::make_unique<GLOffscreenBuffer>(&params, share.context, share.dc, width,
                                                          height, 8, false, true,
                                                          GLBufferContent::scenes);
    collectEffects(params, width, height);

    // The passes.
    cancelled_ = false;
    passCount_ = 0;
    int result = kFrameDrawn;
    if (effects_.empty()) {
        if (cursor) cursor->advance();
        result = scenePass(scene, params, *mainBuffer_);
        if (result == kFrameCancelled) cancelled_ = true;
    } else {
        // The outermost average covers the main buffer whole, and each effect clears its sum.
        result = accumulate(0, scene, params, *mainBuffer_, cursor.get());
    }
    // A cancelled frame is not shown: nothing is composed of what it left. A frame to a picture
    // hears a cancel between the average and the composite as well.
    if (cancelled_ || cancelHeardInPasses()) return kFrameCancelled;
    if (cursor) cursor->advance();
    composite(params, width, height);
    // A frame whose passes could not find the camera is drawn cleared; the caller hears why.
    return result == kNoSuchCamera ? kNoSuchCamera : kFrameDrawn;
}

bool MultiPassGLRenderer::cancelHeardInPasses() {
    if (cancelPolls_ != CancelPolls::betweenObjects || !drawingCancelled()) return false;
    cancelled_ = true;
    return true;
}

int MultiPassGLRenderer::scenePass(Scene* scene, ViewRenderParams& params,
                                   GLOffscreenBuffer& target) {
    ++passCount_;
    const int result = renderPass(scene, params, &target);
    params.firstPass = 0;
    return result;
}

int MultiPassGLRenderer::accumulate(size_t level, Scene* scene, ViewRenderParams& params,
                                    GLOffscreenBuffer& destination, BusyCursor* cursor) {
    if (level >= effects_.size()) return kFrameDrawn;
    MultiPassGL& effect = *effects_[level];
    const int width = destination.getWidth();
    const int height = destination.getHeight();

    effect.preparePasses(scene, params);
    if (effect.hostSum) {
        effect.hostSum->clear();
    } else {
        effect.accumBuffer->beginDraw(true);
        effect.accumBuffer->endDraw();
    }
    if (cursor) cursor->advance();

    int result = kFrameDrawn;
    for (int j = 0; j < effect.rows && !cancelled_; ++j) {
        for (int i = 0; i < effect.columns && !cancelled_; ++i) {
            // A cancel is heard between passes; the frame then ends with what it has.
            if (reportProgress(0, 0)) {
                cancelled_ = true;
                break;
            }
            effect.applyPass(scene, params, i, j);
            const int pass = level + 1 < effects_.size()
                                 ? accumulate(level + 1, scene, params, *effect.passBuffer, cursor)
                                 : scenePass(scene, params, *effect.passBuffer);
            if (pass == kFrameCancelled) cancelled_ = true;
            if (cancelled_) break;
            if (pass != kFrameDrawn) result = pass;
            addPassToSum(effect, width, height);
        }
    }
    effect.restoreParams(scene, params);
    if (!cancelled_) drawAverage(effect, destination, width, height);
    return result;
}

void MultiPassGLRenderer::composite(const ViewRenderParams& params, int width, int height) {
    const GLEntryPoints& e = glEntryPoints();
    if (!params.composeIntoOutput) {
        outputBuffer_.reset();
    } else {
        if (!outputBuffer_) {
            const ShareTarget share = shareTarget(params);
            outputBuffer_ = std::make_unique<GLOffscreenBuffer>(&params, share.context, share.dc,
                                                                width, height, 8, false, false,
                                                                GLBufferContent::wholeQuads);
        }
        outputBuffer_->beginDraw(true);
    }
    // No background image reaches this renderer yet: unit 2 stays empty and the background
    // program adds nothing (local parameter 0 is zero).
    e.activeTextureARB(GL_TEXTURE1_ARB);
    glBindTexture(GL_TEXTURE_2D, 0);
    e.activeTextureARB(GL_TEXTURE2_ARB);
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    e.activeTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_RECTANGLE_NV);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    e.bindProgramARB(GL_FRAGMENT_PROGRAM_ARB, mainBuffer_->backgroundProgram());
    e.programLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 0, 0, 0, 0, 0);
    mainBuffer_->bindAsTexture();

    // Turned upside down: the first GL row of the frame ends at the top of the target, so a
    // read-back starts with the top row.
    const float upsideDown[4][2] = {{0, 0}, {float(width), 0}, {float(width), float(height)},
                                    {0, float(height)}};
    drawTexturedQuad(width, height, upsideDown, true);

    e.activeTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glDisable(GL_TEXTURE_RECTANGLE_NV);
    if (outputBuffer_) outputBuffer_->endDraw();
    mainBuffer_->releaseTexImage();
}

// --------------------------------------------------------------------------------- scene pass

int MultiPassGLRenderer::renderPass(Scene* scene, ViewRenderParams& params,
                                    GLOffscreenBuffer* target) {
    params.shadowMapTexture = 0;
    std::unique_ptr<ShadowBuffer> shadowMap;
    if (params.castShadows && scene != nullptr) shadowMap = drawShadowMap(scene, params);

    if (target != nullptr) target->beginDraw(true);
    const int result = drawSceneGL(scene, params, cancelPolls_);
    if (result != kFrameDrawn) glClear(GL_COLOR_BUFFER_BIT);
    if (target != nullptr) target->endDraw();
    params.firstPass = 0;

    // The lights' shadow buffers live for the pass only.
    if (scene != nullptr) {
        const int count = scene->getMemberCount(kMemberTypeLight);
        for (int i = 0; i < count; ++i) {
            auto* light = dynamic_cast<Light*>(scene->getMember(kMemberTypeLight, i));
            if (light != nullptr && light->isVisibleInTree() && light->castsShadows())
                light->setShadowBuffer(nullptr);
        }
    }
    return result;
}

std::unique_ptr<ShadowBuffer> MultiPassGLRenderer::drawShadowMap(Scene* scene,
                                                                 ViewRenderParams& params) {
    Light* light = firstShadowCaster(scene);
    if (light == nullptr) return nullptr;
    const int type = light->getLightType();
    if (type != ShadingLight::kDirectional && type != ShadingLight::kSpot) return nullptr;
    // The depth map is a framebuffer object; without them the frame goes unshadowed.
    const int size = params.shadowMapSize;
    if (!openGLSetup().framebufferObjects || !usableSize(size, size)) return nullptr;

    auto buffer = std::make_unique<ShadowBuffer>(*light, size, size, kShadowFilterLimit,
                                                 !params.finalQuality);
    light->setShadowBuffer(buffer.get());
    if (shadowSize_ != size) makeShadowTarget(size);
    params.shadowMapTexture = shadowTexture_;

    const GLEntryPoints& e = glEntryPoints();
    e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, shadowFramebuffer_);
    releaseSurfaceProgram();
    ViewRenderParams depthParams = shadowMapParams(params, *buffer, size);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, size, size);
    if (drawSceneGL(scene, depthParams, cancelPolls_) != kFrameDrawn) glClear(GL_DEPTH_BUFFER_BIT);
    e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return buffer;
}

void MultiPassGLRenderer::makeShadowTarget(int size) {
    deleteShadowTarget();
    shadowSize_ = size;
    const GLEntryPoints& e = glEntryPoints();
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    e.genFramebuffersEXT(1, &shadowFramebuffer_);
    e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, shadowFramebuffer_);
    e.framebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                              shadowTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (e.checkFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT)
        diagnostic("GL_FRAMEBUFFER_COMPLETE_EXT failed, CANNOT use FBO\n");
    e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

// ------------------------------------------------------------------------------- to an image

int MultiPassGLRenderer::renderToImage(RasterImage& image, Scene* scene, ViewRenderParams& params,
                                       bool flip) {
    const int width = pixelsOf(params.outputWidth);
    const int height = pixelsOf(params.outputHeight);
    if (!usableSize(width, height)) return kNoOffscreenBuffer;
    // A frame rendered to a picture hears a cancel inside its passes as well as between them.
    struct HearCancelInPasses {
        CancelPolls& polls;
        explicit HearCancelInPasses(CancelPolls& p) : polls(p) {
            polls = CancelPolls::betweenObjects;
        }
        ~HearCancelInPasses() { polls = CancelPolls::never; }
    } hearing(cancelPolls_);
    std::vector<uint8_t> bytes;
    int readWidth = width, readHeight = height;
    int result = renderField(scene, params, bytes, readWidth, readHeight, flip);
    if (result != kFrameDrawn) return result;

    const int format = image.hasPixels() ? image.pixelFormat() : RasterImage::kFloatRGBA;
    if (image.getWidth() != readWidth || image.getHeight() != readHeight)
        image.resetPixels(readWidth, readHeight, format);
    storeRows(image, bytes, readWidth, readHeight, flip, -1);

    // The second field, half a frame later, replaces the rows of one parity.
    if (params.fieldMode != kFullFrames) {
        RenderServices& host = renderServices();
        if (host.hasTrackManager()) host.goToSceneFrame(host.sceneCurrentFrame() + 0.5);
        bool fieldFlip = flip;
        int fieldWidth = readWidth, fieldHeight = readHeight;
        result = renderField(scene, params, bytes, fieldWidth, fieldHeight, fieldFlip);
        if (result != kFrameDrawn) return result;
        if (fieldWidth == readWidth && fieldHeight == readHeight)
            storeRows(image, bytes, readWidth, readHeight, fieldFlip,
                      params.fieldMode == kEvenFieldRows ? 0 : 1);
    }

    const GLEntryPoints& e = glEntryPoints();
    if (!openGLSetup().framebufferObjects) {
        releaseBuffers();
    } else if (gl::currentContext() != nullptr) {
        e.bindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, 0);
        e.bindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, 0);
        e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    }
    gl::makeCurrent(nullptr, nullptr);
    return kFrameDrawn;
}

// One frame into `bytes` (bottom-up RGBA as read back): the multipass path when off-screen
// buffers serve, else one plain pass in a bitmap context (which reads upside down, so it sets
// flip).
int MultiPassGLRenderer::renderField(Scene* scene, ViewRenderParams& params,
                                     std::vector<uint8_t>& bytes, int& width, int& height,
                                     bool& flip) {
    const OpenGLSetup& setup = openGLSetup();
    const bool pbuffers = setup.pbuffers && setup.pbufferFormat16.valid();
    const bool multipass = (params.multipassOffscreen && pbuffers) ||
                           (setup.framebufferObjects && params.useFramebufferObjects);
    if (!multipass) {
        flip = true;
        return renderBitmapField(scene, params, bytes, width, height);
    }
    const int result = render(scene, params);
    if (result == kFrameCancelled) return kNoImage;
    if (result == kNoOffscreenBuffer) return result;
    // The read-back waits for the composite: a cancel is heard before it.
    if (!outputBuffer_ || cancelHeardInPasses()) return kNoImage;
    width = outputBuffer_->getWidth();
    height = outputBuffer_->getHeight();
    if (outputBuffer_->getContext() != nullptr) {
        gl::makeCurrent(outputBuffer_->getDC(), outputBuffer_->getContext());
    } else if (mainBuffer_ && mainBuffer_->getContext() != nullptr) {
        // A framebuffer-object output buffer lives in the main buffer's context.
        gl::makeCurrent(mainBuffer_->getDC(), mainBuffer_->getContext());
        glEntryPoints().bindFramebufferEXT(GL_FRAMEBUFFER_EXT, outputBuffer_->getFramebuffer());
    }
    bytes.assign(size_t(width) * height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return kFrameDrawn;
}

int MultiPassGLRenderer::renderBitmapField(Scene* scene, ViewRenderParams& params,
                                           std::vector<uint8_t>& bytes, int width, int height) {
    std::unique_ptr<gl::Drawable> bitmap = gl::Drawable::createBitmap(width, height);
    if (!bitmap || !setBitmapPixelFormat(bitmap.get())) return kNoOffscreenBuffer;
    std::unique_ptr<gl::Context> context =
        gl::Context::create(bitmap->config(), openGLSetup().sharedContext2.get());
    if (!context || !gl::makeCurrent(bitmap.get(), context.get())) return kNoOffscreenBuffer;
    glViewport(0, 0, width, height);
    ++passCount_;
    renderPass(scene, params, nullptr);
    glFinish();
    glReadBuffer(GL_FRONT);
    bytes.assign(size_t(width) * height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    gl::makeCurrent(nullptr, nullptr);
    return kFrameDrawn;
}

// ------------------------------------------------------------------------------------ output

void MultiPassGLRenderer::bindOutputTexture(bool over) {
    if (!outputBuffer_) return;
    outputBuffer_->bindAsTexture();
    if (over) {
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
        glEntryPoints().bindProgramARB(GL_FRAGMENT_PROGRAM_ARB, outputBuffer_->overProgram());
    }
}

void MultiPassGLRenderer::releaseOutputTexture() {
    if (outputBuffer_) outputBuffer_->releaseTexImage();
}
