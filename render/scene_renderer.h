#pragma once
// OrvikSceneRenderer: the frame renderer, the front end through which every final picture is
// made. One call renders one frame of a scene, described by a ViewRenderParams block, into a new
// float RGBA image by the block's render method:
//  - 1 the software renderer, 3 the ray tracer: the sampling pass (software/sampling_pass.h),
//    repeated for motion blur (passes spread over the shutter) and an interlaced second field
//    half a frame later, the passes averaged in a FloatAccumBuffer;
//  - 2 and any other value: the multipass OpenGL renderer (gl/multi_pass_gl_renderer.h), made
//    on first use and kept.
//
// The renderer embeds the document's own render settings (`params`), which the scene-settings
// keywords read and write, and the presets of render_setups.h act on them. It never holds a
// frame: each render makes a new image that belongs to the caller. UI thread only.
//
// The scene moves to pass times through RenderServices (goToSceneFrame, setSceneCurrentFrame)
// and the parameters' host time hooks; progress and cancel are the program-wide
// ones of core/progress.h.

#include <cstdint>
#include <memory>

#include "render/view_render_params.h"

class Camera;
class Light;
class ObjectX;
struct ProfileViewState;
class MultiPassGLRenderer;
class RasterImage;
class SceneX;

class OrvikSceneRenderer {
  public:
    // Results of the render paths.
    static constexpr int kRendered = 0;
    static constexpr int kCancelled = -1;
    static constexpr int kPassFailed = -4;

    OrvikSceneRenderer();
    virtual ~OrvikSceneRenderer();
    OrvikSceneRenderer(const OrvikSceneRenderer&) = delete;
    OrvikSceneRenderer& operator=(const OrvikSceneRenderer&) = delete;

    // One frame of the scene: the new image (output size truncated, float RGBA, top row first,
    // un-premultiplied when the parameters ask for it), or null when the render was cancelled,
    // the scene is null or the output size has no pixels. `elapsedMs`, when given, receives the
    // wall time of the call. A sampling pass that raised an exception raises std::bad_alloc.
    // With the parameters' progressReporting set, Escape held cancels the frame (the callback
    // installed before is put back at the end). The passes report their progress and stop on the
    // program-wide cancel flag; a finished frame reports (1, 1), the render's one report whose
    // count is complete.
    std::unique_ptr<RasterImage> renderFrame(SceneX* scene, ViewRenderParams& params,
                                             int32_t* elapsedMs = nullptr);
    // The sampling path into `image`: kRendered, kCancelled or kPassFailed. The scene's current
    // frame is put back at the end.
    int renderAccumulated(RasterImage& image, SceneX& scene, ViewRenderParams& params);
    // The OpenGL path into `image`, then the softness blur and the flattening on the background
    // colour: kRendered, or kCancelled when the frame was cancelled or could not be drawn.
    int renderOpenGL(RasterImage& image, SceneX& scene, ViewRenderParams& params);

    // ------------------------------------------------------------------ OpenGL members
    // A view drawn into the current context (the OpenGL renderer's render).
    int drawViewGL(SceneX* scene, ViewRenderParams& params);
    // The Light Editor's lighting view drawn into the current context through the camera, the
    // selected light (null: none) marked: render/gl/gl_lighting_preview.h. 0.
    int drawLightingView(SceneX* scene, ViewRenderParams& params, Camera& camera,
                         const Light* selected);
    // A bevel profile view drawn into the current context through the camera, the object (null:
    // none) with the editor's state: render/gl/gl_profile_view.h. 0.
    int drawProfileView(SceneX* scene, ViewRenderParams& params, Camera& camera, ObjectX* object,
                        ProfileViewState* state);
    // Deletes the lighting view's display lists in the current context (the viewer's, as it
    // goes); the next lighting view makes them again.
    void releaseLightingViewLists();
    // Shared context #1 (selector non-zero) or #2 current.
    bool makeGLContextCurrent(int selector);
    // Destroys the OpenGL renderer object; the next OpenGL render makes a new one.
    void deleteGLRenderer();
    MultiPassGLRenderer* getGLRenderer() const { return glRenderer_.get(); }

    // ------------------------------------------------------------------ presets of `params`
    void setPixelAspectPreset(int index);
    int getPixelAspectPreset() const;
    void setAntiAliasPreset(int index);
    int getAntiAliasPreset() const;
    // The view set-ups that take the document's shadow settings from `params`.
    void setupViewParams(ViewRenderParams& view, int width, int height) const;
    void setupPlainViewParams(ViewRenderParams& view, int width, int height) const;

    ViewRenderParams params;
    int32_t resolutionPreset = 0;  // "RenderResolution"
    double renderDPI = 72.0;  // "RenderDPI"

  private:
    struct SamplingState;
    void samplingPass(RasterImage& image, SceneX& scene, ViewRenderParams& params,
                      SamplingState& state);
    void moveSceneTo(double frame, const ViewRenderParams& params);
    void motionBlurPasses(RasterImage& image, SceneX& scene, ViewRenderParams& params,
                          double baseFrame, SamplingState& state);
    void flattenOnBackground(RasterImage& image, const ViewRenderParams& params);

    std::unique_ptr<MultiPassGLRenderer> glRenderer_;
};
