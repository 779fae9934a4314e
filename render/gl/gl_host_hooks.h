#pragma once
// What the OpenGL set-up needs of the toolkit and of the image services, installed by the
// application when it starts (the layers above are built later than this one). Each hook may be
// empty; the set-up then does without it.

#include <functional>
#include <vector>

// A float RGBA image, top row first, four floats per pixel.
struct FloatImage {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;
};

struct GLHostHooks {
    // The toolkit's created-window and destroyed-window counters also count the hidden OpenGL
    // windows made here.
    std::function<void()> hiddenWindowCreated;
    std::function<void()> hiddenWindowDestroyed;
    // A bitmap resource of the program as a float image: white, with the alpha taken from the
    // bitmap's red channel. False when there is no such resource.
    std::function<bool(int resourceId, FloatImage& image)> resourceAlphaImage;
};

GLHostHooks& glHostHooks();
