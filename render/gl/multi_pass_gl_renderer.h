#pragma once
// MultiPassGLRenderer: the OpenGL path of the frame renderer. It renders a frame of a scene into
// off-screen buffers through a chain of multipass effects (multi_pass_gl.h), motion blur
// outermost, then depth of field, then anti-aliasing; every pass of an outer effect is the
// averaged result of the inner ones, so a render draws the scene
// motionBlurPasses x depthOfFieldLevel^2 x antiAliasLevel^2 times and gives their plain
// average. Passes are added on the graphics card in 32-bit float buffers and divided by their
// count with the buffers' scale program; only the final read-back leaves the card.
//
// The scene is drawn by drawSceneGL (gl_scene_drawing.h), after a GL depth map of the first
// shadow-casting DIRECTIONAL or SPOT light when shadows are on. The result is composited into
// the output buffer and read back into an image (renderToImage), with an optional second
// interlaced field half a frame later.
//
// Buffers, effects and the shadow texture are kept from render to render while the size, the
// support and the sample count stay the same. UI thread only; not reentrant. `render` restores
// the context that was current; `renderToImage` and `releaseBuffers` leave none or another one
// current.

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"
#include "render/gl/gl_offscreen_buffer.h"
#include "render/gl/gl_scene_drawing.h"
#include "render/gl/multi_pass_gl.h"

class BusyCursor;
class RasterImage;
class Scene;
class ShadowBuffer;
class ViewRenderParams;

class MultiPassGLRenderer {
  public:
    // Results of render and renderToImage besides the scene drawing's (kFrameDrawn,
    // kNoSuchCamera, kFrameCancelled of gl_scene_drawing.h).
    // The frame has no pixels (an output size below one pixel) or no off-screen buffer can be
    // made (neither framebuffer objects nor pbuffers): nothing is drawn.
    static constexpr int kNoOffscreenBuffer = -4;
    // renderToImage: the frame was cancelled, or there is no output to read (nothing written).
    static constexpr int kNoImage = -1;

    MultiPassGLRenderer();
    ~MultiPassGLRenderer();
    MultiPassGLRenderer(const MultiPassGLRenderer&) = delete;
    MultiPassGLRenderer& operator=(const MultiPassGLRenderer&) = delete;

    // Sets OpenGL up when needed and probes framebuffer-object and blit support in shared
    // context #2; the context current before is current again afterwards.
    void init();
    // Deletes every buffer, effect, program and the shadow map. Shared context #2, or none, is
    // current afterwards.
    void releaseBuffers();

    // The whole effect chain into the main buffer, then the composite into the output buffer
    // (composeIntoOutput) or into the framebuffer current before the call. kFrameDrawn, or
    // kFrameCancelled, with nothing composed, when the cancel flag was raised between passes (or,
    // rendering to an image, between the objects of a pass or after the passes' average; the
    // passes' changes to the camera and the scene time are put back), or kNoOffscreenBuffer.
    int render(Scene* scene, ViewRenderParams& params);
    // One scene pass, with the shadow map first, into `target` (begun with clearing) or the
    // current framebuffer: the result of drawSceneGL, the colour cleared when it is not drawn.
    int renderPass(Scene* scene, ViewRenderParams& params, GLOffscreenBuffer* target);
    // The frame read back into `image` (float or byte RGBA, made the output size), top row
    // first; flip puts the bottom row first. With fieldMode 5 or 6 the odd (5) or even (6) rows
    // come from a second render half a frame later. 0, kNoImage (cancelled, no output buffer:
    // the image is left as it was) or kNoOffscreenBuffer.
    int renderToImage(RasterImage& image, Scene* scene, ViewRenderParams& params, bool flip);

    // The output buffer as a texture on the active unit; with `over` the over program of the
    // output buffer bound as well.
    void bindOutputTexture(bool over);
    void releaseOutputTexture();

    GLOffscreenBuffer* getOutputBuffer() const { return outputBuffer_.get(); }
    GLOffscreenBuffer* getMainBuffer() const { return mainBuffer_.get(); }
    // The active effects of the last render, outermost first.
    const std::vector<MultiPassGL*>& getEffects() const { return effects_; }
    GLuint getShadowTexture() const { return shadowTexture_; }
    // Scene passes drawn by the last render (the shadow-map drawings not counted).
    int lastPassCount() const { return passCount_; }

  private:
    struct ShareTarget {
        platform::gl::Context* context;
        platform::gl::Drawable* dc;
    };
    ShareTarget shareTarget(const ViewRenderParams& params) const;
    bool buffersReusable(const ViewRenderParams& params, int width, int height);
    void dropUnwantedEffects(const ViewRenderParams& params);
    void collectEffects(const ViewRenderParams& params, int width, int height);
    int accumulate(size_t level, Scene* scene, ViewRenderParams& params,
                   GLOffscreenBuffer& destination, BusyCursor* cursor);
    int scenePass(Scene* scene, ViewRenderParams& params, GLOffscreenBuffer& target);
    // A frame to a picture polls the cancel state once the driver has caught up; true (and the
    // frame cancelled) when it is raised. Views' frames never poll here.
    bool cancelHeardInPasses();
    void composite(const ViewRenderParams& params, int width, int height);
    std::unique_ptr<ShadowBuffer> drawShadowMap(Scene* scene, ViewRenderParams& params);
    void makeShadowTarget(int size);
    void deleteShadowTarget();
    int renderField(Scene* scene, ViewRenderParams& params, std::vector<uint8_t>& bytes, int& width,
                    int& height, bool& flip);
    int renderBitmapField(Scene* scene, ViewRenderParams& params, std::vector<uint8_t>& bytes,
                          int width, int height);

    GLuint lightingVertexProgram_ = 0;
    GLuint lightingFragmentProgram_ = 0;
    std::unique_ptr<GLOffscreenBuffer> outputBuffer_;
    std::unique_ptr<GLOffscreenBuffer> mainBuffer_;
    GLuint shadowTexture_ = 0;
    GLuint shadowFramebuffer_ = 0;
    int shadowSize_ = 0;
    std::unique_ptr<AntiAliasMultiPassGL> antiAlias_;
    std::unique_ptr<DepthOfFieldMultiPassGL> depthOfField_;
    std::unique_ptr<MotionBlurMultiPassGL> motionBlur_;
    std::vector<MultiPassGL*> effects_;
    bool cancelled_ = false;
    // Whether the passes poll the cancel state between objects (a frame to a picture) or only
    // between passes (a view's frame).
    CancelPolls cancelPolls_ = CancelPolls::never;
    int passCount_ = 0;
};
