#pragma once
// What the renderers ask of the layers above them (the services pattern is in core/services.h):
// for the OpenGL set-up, the toolkit's window counters and the program's bitmap resources; for
// the sampling renders, the scene taken to its frame, the multi-threading setting and where a
// pass that cannot render says why. The defaults are those of a program without a toolkit,
// resources or document.

#include <vector>

#include "core/services.h"

class SceneX;

// A float RGBA image, top row first, four floats per pixel.
struct FloatImage {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;
};

class RenderServices {
  public:
    virtual ~RenderServices() = default;
    // A hidden OpenGL window was made or destroyed: the toolkit's created-window and
    // destroyed-window counters count these too. Nothing.
    virtual void hiddenWindowCreated() {}
    virtual void hiddenWindowDestroyed() {}
    // A bitmap resource of the program as a float image: white, with the alpha taken from the
    // bitmap's red channel. False when there is no such resource: none without resources.
    virtual bool resourceAlphaImage(int /*resourceId*/, FloatImage& /*image*/) { return false; }

    // ---------------------------------------------------------------- the sampling renders
    // The scene evaluated again at its current frame (the track manager's go-to-time with
    // force), before a pass's pixel loops. Nothing.
    virtual void reevaluateSceneAtCurrentFrame(SceneX& /*scene*/) {}
    // The scene manager's "MultiThreadedRendering" setting: on.
    virtual bool multiThreadedRendering() { return true; }
    // A pass that could not render says why (no camera, a size beyond what a pass can hold).
    // Nothing.
    virtual void renderFailed(const char* /*message*/) {}
};

inline RenderServices& renderServices() {
    return Service<RenderServices>::get();
}
