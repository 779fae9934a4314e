#pragma once
// The multipass effects of the OpenGL renderer: each renders the scene several times with the
// scene or the render parameters changed a little between passes, and the renderer averages
// the passes in the effect's accumulation buffer. Effects nest (multi_pass_gl_renderer.h): every
// pass of an outer effect is the averaged result of the inner ones.
//
//  - MotionBlurMultiPassGL: the scene at `columns` times spread over the shutter;
//  - DepthOfFieldMultiPassGL: the camera tumbled by small pseudo-random angles about its target,
//    so what lies at the target stays sharp and the rest blurs (an ORBIT camera; in the other
//    modes the tumble does not turn the view about the target);
//  - AntiAliasMultiPassGL: the image plane shifted by sub-pixel offsets on a regular grid.
//
// Pass (i, j) runs i = 0 .. columns - 1 inner, j = 0 .. rows - 1 outer.

#include <memory>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"
#include "render/gl/gl_offscreen_buffer.h"
#include "render/gl/host_pass_sum.h"

class Camera;
class Scene;
class ViewRenderParams;

class MultiPassGL {
  public:
    // Stores the sizes, then makes the two buffers (createBuffers).
    MultiPassGL(const ViewRenderParams& params, platform::gl::Context* shareContext,
                platform::gl::Drawable* shareDC, int width, int height, int columns, int rows);
    virtual ~MultiPassGL();
    MultiPassGL(const MultiPassGL&) = delete;
    MultiPassGL& operator=(const MultiPassGL&) = delete;

    // Once before the passes.
    virtual void preparePasses(Scene* scene, ViewRenderParams& params) = 0;
    // Changes the scene or the parameters for pass (i, j).
    virtual void applyPass(Scene* scene, ViewRenderParams& params, int i, int j) = 0;
    // Once after the passes: puts back what the passes changed.
    virtual void restoreParams(Scene* scene, ViewRenderParams& params) = 0;

    // The pass and accumulation buffers anew: float off-screen buffers of the effect's
    // size, and the host's sum when they are pbuffers. The current context is kept.
    void createBuffers(const ViewRenderParams& params, platform::gl::Context* shareContext,
                       platform::gl::Drawable* shareDC);
    void deleteBuffers();

    std::unique_ptr<GLOffscreenBuffer> passBuffer;
    std::unique_ptr<GLOffscreenBuffer> accumBuffer;
    // The sum of the passes in 32-bit floats when the buffers are pbuffers (see HostPassSum);
    // null when accumBuffer sums them.
    std::unique_ptr<HostPassSum> hostSum;
    int width;
    int height;
    int columns;
    int rows;
};

class AntiAliasMultiPassGL : public MultiPassGL {
  public:
    using MultiPassGL::MultiPassGL;
    void preparePasses(Scene*, ViewRenderParams&) override {}
    // Offsets (i + 0.5) / columns - 0.5 and (j + 0.5) / rows - 0.5 pixels: centred on the pixel.
    void applyPass(Scene* scene, ViewRenderParams& params, int i, int j) override;
    // Both offsets 0.
    void restoreParams(Scene* scene, ViewRenderParams& params) override;
};

class DepthOfFieldMultiPassGL : public MultiPassGL {
  public:
    using MultiPassGL::MultiPassGL;
    // Saves the camera's tumble angles and restarts the program's random stream at 12345, so
    // two renders of one frame are identical.
    void preparePasses(Scene* scene, ViewRenderParams& params) override;
    // Adds r x 0.5 - 0.25 degrees to each tumble angle (left-right first): the changes add up
    // from pass to pass.
    void applyPass(Scene* scene, ViewRenderParams& params, int i, int j) override;
    void restoreParams(Scene* scene, ViewRenderParams& params) override;

    // The camera the effect tumbles: the render's camera, else the scene's first.
    static Camera* renderCamera(Scene* scene, const ViewRenderParams& params);

    double savedTumbleLeftRight = 0;
    double savedTumbleUpDown = 0;
};

class MotionBlurMultiPassGL : public MultiPassGL {
  public:
    using MultiPassGL::MultiPassGL;
    // The base time: the scene's current frame (with a track manager), or the host's time hook.
    void preparePasses(Scene* scene, ViewRenderParams& params) override;
    // Moves the scene to offset + base + i / columns x shutter (frames).
    void applyPass(Scene* scene, ViewRenderParams& params, int i, int j) override;
    // The current frame back to the base time (the tracks are not evaluated again).
    void restoreParams(Scene* scene, ViewRenderParams& params) override;

    double baseTime = 0;
};
