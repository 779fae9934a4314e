// The program's entry. The application shell does not exist yet: the program reports which
// layers of the system are built and exercises the lowest of them.

#include <cstdio>

#include "core/errors.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"

int main() {
    installAllocationFailureHandler();
    // The window layer holds no product data of its own: it reads the product's from here on.
    platform::Resources::install(&productResources());
    std::printf("Tolbrent %s\n", TOLBRENT_VERSION);
    std::printf(
        "The application window is not built yet. Built and tested so far:\n"
        "  core       strings, arrays, files, keyword text, names, scene graph, undo, ports\n"
        "  geometry   matrices, curve fitting, meshes, 2D shapes\n"
        "  profiles   curves, parametric shapes, flattening, profile members\n"
        "  text       TrueType, OpenType and Type 1 readers, font catalogue, text blocks\n"
        "  materials  compositing, in-memory images, paging, sampler, blurs\n"
        "  io         image files through FreeImage\n"
        "  render     OpenGL contexts, off-screen buffers and programs on headless EGL\n"
        "  toolkit    windows, events, loops, painting and pictures (headless)\n"
        "Run scripts/test to build and run the tests.\n");
    return 0;
}
