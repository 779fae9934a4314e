#pragma once
// What the renderers ask of the layers above them (the services pattern is in core/services.h):
// for the OpenGL set-up, the toolkit's window counters and the program's bitmap resources; for
// the OpenGL drawing, the preferences it reads. The defaults are those of a program without a
// toolkit or resources.

#include <vector>

#include "core/services.h"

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

    // ---------------------------------------------------------------- the OpenGL drawing
    // The user's largest preview texture (the preferences' preview texture width and height) for
    // materials that set no size of their own. 256 by 256.
    virtual void previewTextureSize(int& width, int& height) { width = height = 256; }
};

inline RenderServices& renderServices() {
    return Service<RenderServices>::get();
}
