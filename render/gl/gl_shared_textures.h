#pragma once
// Textures shared by every OpenGL view through the one share group: the background
// checkerboard, the offline label and the label font of the heads-up texts. Each getter makes
// its texture on first use in the current context and returns it bound to GL_TEXTURE_2D.

#include <GL/gl.h>

#include "core/arrays.h"

struct SharedTextures {
    GLuint checker = 0;
    int checkerWidth = 0;
    int checkerHeight = 0;
    float checkerColor[4] = {0, 0, 0, 0};
    GLuint offlineLabel = 0;
    int offlineLabelWidth = 0;
    int offlineLabelHeight = 0;
    GLuint hudFont = 0;
    int hudFontWidth = 0;
    int hudFontHeight = 0;
    // Per character code, the largest lit column of its 16 x 16 cell in the label font; filled
    // with 256 zeros by the renderer's set-up and never cleared after.
    IntArray hudGlyphWidths;
};

SharedTextures& sharedTextures();

// Bitmap resources of the textures.
constexpr int kOfflineLabelResource = 1198;
constexpr int kHudFontResource = 20626;

// The checkerboard of 8 x 8 squares for a background colour (RGBA): light at the origin. Kept
// while the size and colour (within 0.001 per channel) stay the same.
GLuint checkerTexture(int width, int height, const float color[4]);

// The offline label: white, its alpha from the bitmap's red. 0 when the resource is missing.
GLuint offlineLabelTexture();

// The label font (16 x 16 cells of 16 x 16 pixels, one per character code), white with the
// alpha from the red; fills hudGlyphWidths. 0 when the resource is missing.
GLuint hudFontTexture();

// Deletes the three textures in shared context #1, forgetting their sizes (and the checker
// colour), with the current context put back after.
void releaseSharedTextures();
