#pragma once
// Pixel compositing: the nine layer blend modes, premultiplication, composite-behind, and the
// conversions between 8-bit and floating-point pixels.
//
// Every layered surface is built from these: shader layers, material layers, glints and gradient
// effects are stacked with blendPixel, and the in-memory image converts its byte pixels with
// bytesToFloat and floatToBytes. A float pixel is four 32-bit floats r, g, b, a (nominally 0..1,
// carried through unclamped unless a function says otherwise); a byte pixel is four bytes r, g, b,
// a. Whether colours are premultiplied is a property of the call: the kernels take a `straight`
// flag (true: colours not multiplied by alpha).
//
// All functions work in place on one pixel, hold no state and allocate nothing, so the renderers
// call them from their parallel loops. Intermediates are computed in double precision and every
// channel is stored back as a 32-bit float after each kernel step. Source and destination may be
// the same pixel.

#include <cstdint>

// Layer blend mode codes; stored in files by name (blendModeName, parseBlendMode).
enum BlendMode : int32_t {
    kBlendNormal = 1,
    kBlendScreen = 2,
    kBlendMultiply = 3,
    kBlendOverlay = 4,
    kBlendSoftLight = 5,
    kBlendAdd = 6,
    kBlendMagicGlue1 = 7,  // Screen, then Multiply
    kBlendMagicGlue2 = 8,  // Screen, Overlay, then Multiply
    kBlendMagicGlue3 = 9,  // Multiply, then Screen
};

// The name written for a mode code ("Normal", "Screen", ... "MagicGlue3"); "Normal" for any
// other code.
const char* blendModeName(int mode);

// The code of a stored name. Comparison is exact and case-sensitive; "Soft Light" is also read as
// SoftLight; any other text (or null) is Normal.
int parseBlendMode(const char* text);

// Lays source s onto destination d (updated in place) with the mode. Normal and every unknown
// code run blendNormal with both of its flags set to `straight`.
void blendPixel(const float* s, int mode, float* d, bool straight);

// Source over destination. Nothing changes when 1 - source alpha (as a 32-bit float) is 1 or more.
// With unpremultiplyResult a result alpha strictly between 0 and 1 divides the colour.
void blendNormal(const float* s, float* d, bool straight, bool unpremultiplyResult);
void blendScreen(const float* s, float* d, bool straight);
// Multiply, Overlay, SoftLight and Add onto a destination of alpha exactly 0 copy the source.
void blendMultiply(const float* s, float* d, bool straight);
void blendOverlay(const float* s, float* d, bool straight);
void blendSoftLight(const float* s, float* d, bool straight);
// Straight: colour min((sc sa + dc da) / a', 1), alpha a'. Premultiplied: colour min(sc + dc, 1),
// alpha min(sa + da, 1). Nothing changes when the source alpha is 0 or below.
void blendAdd(const float* s, float* d, bool straight);

// Alpha below 1: r, g, b times alpha. Otherwise unchanged.
void premultiply(float* pixel);
// Alpha strictly between 0 and 1: r, g, b times 1 / alpha. Otherwise unchanged.
void unpremultiply(float* pixel);

// Premultiplied front over behind, written into front (alpha included): front + behind x
// (1 - front alpha), when that factor is above 0.
void compositeBehind(float* front, const float* behind);
// The same for straight colours: the result is unpremultiplied again.
void compositeBehindStraight(float* front, const float* behind);

// out = a x (1 - t) + b x t on all four channels; returns out (which may be a or b).
float* lerpColor(const float* a, float* out, const float* b, float t);

// True when for r, g or b |a.c x a.alpha - b.c x b.alpha| is at least the threshold (alpha itself
// is not compared).
bool colorsDiffer(const float* a, const float* b, double threshold);

// Every channel times 1/255 held in single precision (so 255 reads as 1.0000002384, not 1).
void bytesToFloat(const uint8_t* bytes, float* pixel);
// Every channel: trunc(c x 256) clamped to 0..255 (1.0 and 0.999 give 255, 0.5 gives 128). A
// channel that is not a number gives 0.
void floatToBytes(const float* pixel, uint8_t* bytes);
// One channel of floatToBytes.
uint8_t floatToByte(float c);
// The conversion of pictures for the screen and for image files: trunc(c x 255) clamped to
// 0..255, so that an over-bright or negative value shows as white or black instead of wrapping
// around; not a number gives 0.
uint8_t displayByte(float c);

// The factor of bytesToFloat.
inline constexpr float kByteToFloat = 0.003921569790691137f;

void copyFloatPixel(const float* from, float* to);
void copyBytePixel(const uint8_t* from, uint8_t* to);
