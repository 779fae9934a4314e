#pragma once
// One frame of a scene drawn through OpenGL into the context current on this thread, as the
// camera the render parameters name sees it: the frame's state, background, grids and guides,
// the lights, every object's display geometry brought up to date, the objects in up to four
// passes (depth pre-pass, opaque, blended, reflection), the selection marks and the overlays.
// The GL attribute state is left as it was found.
//
// The parameters are read, and written in a few values: the eye position (drawSceneGL), the
// orthographic pixel size and visible rectangle (all 0 for a perspective camera), the letterbox
// pads of the camera set-up.

class Scene;
class ViewRenderParams;

// Results of a frame.
constexpr int kFrameDrawn = 0;
constexpr int kNoSuchCamera = -1;
constexpr int kFrameCancelled = -2;
// No OpenGL context is current on this thread: nothing can be drawn.
constexpr int kNoGLContext = -3;

// Whether a frame hears the program-wide cancel state: a view's frame never does; a frame
// rendered to a picture polls it between objects, a cancel ending the frame (what was drawn
// stays) with kFrameCancelled.
enum class CancelPolls { never, betweenObjects };

// The camera's translate becomes the eye position, then the frame is drawn without progress
// reports or busy cursor. kNoSuchCamera, with nothing drawn or touched, when the scene has no
// camera of the parameters' camera name; kNoGLContext without a current context.
int drawSceneGL(Scene* scene, ViewRenderParams& params, CancelPolls polls = CancelPolls::never);

// The frame; with `progress` the busy cursor turns and the program-wide cancel state is polled
// between objects, a cancel ending the frame (what was drawn stays) with kFrameCancelled.
int drawSceneObjectsGL(Scene* scene, ViewRenderParams& params, bool progress);
