// The program's entry. The application shell does not exist yet: the program starts every layer
// built so far, reports which they are, and stops them again.

#include <cstdio>

#include "app/run_guard.h"
#include "app/startup.h"

int main() {
    return runGuarded(
        [] {
            StartedProgram program;
            std::printf("Tolbrent %s\n", TOLBRENT_VERSION);
            std::printf(
                "The application window is not built yet. Built and tested so far:\n"
                "  core       strings, arrays, files, keyword text, names, scene graph, undo, "
                "ports\n"
                "  geometry   matrices, curve fitting, meshes, 2D shapes\n"
                "  profiles   curves, parametric shapes, flattening, profile members\n"
                "  text       TrueType, OpenType and Type 1 readers, font catalogue, text blocks\n"
                "  materials  compositing, in-memory images, paging, sampler, blurs\n"
                "  io         image files through FreeImage\n"
                "  render     OpenGL contexts, off-screen buffers and programs on headless EGL\n"
                "  toolkit    windows, events, loops, painting and pictures (headless)\n"
                "Run scripts/test to build and run the tests.\n");
            return 0;
        },
        [](const char* text, const char* what) {
            // Reports go to the message box once the shell has one; until then to the console.
            std::fprintf(stderr, "%s\n(%s)\n", text + (text[0] == '\r'), what);
        });
}
