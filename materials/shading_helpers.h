#pragma once
// Small numeric routines shared by the material shading, the material stack's mappings, the
// occlusion sampler and the OpenGL renderer, and the built-in picture of the swatch preview.

#include <memory>

class RasterImage;

// Hue in 0..1 (below 1), saturation and value of an RGB colour.
void rgbToHsv(float r, float g, float b, double& hue, double& saturation, double& value);
// The dark tone of the Cartoon style: the colour scaled by a factor from 0.5 (dark colours) to
// 0.85 (bright unsaturated ones); alpha kept.
void cartoonDarkTone(const float in[4], float out[4]);
// n RGB triples: the dark tone up to 0.4 of the ramp, the colour up to 0.75, then the colour
// lightened halfway to white.
void makeCartoonRamp(const float color[4], int n, float* out);
// Multiplies the four components in place and copies the result out (out may be null).
void scaleColor(float color[4], double factor, float* out = nullptr);
// The built-in 50 x 50 grey picture of the material swatch preview.
std::unique_ptr<RasterImage> makePreviewPicture();
