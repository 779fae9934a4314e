#pragma once
// The small pictures of the Material Editor, sampled straight from the shaders: no scene, light
// or renderer takes part. Every one is 36 x 32 pixels; pixel (x, y), rows from the top, samples
// the texture at u = x / (W - 1), v = 1 - y / (H - 1), so the corners sample exactly 0 and 1 and
// v runs upward as it does on a surface.
//
// A layer (ShaderBlock) gives three pictures: its RGB thumbnail (the colour shader, times its
// alpha), its alpha thumbnail (the alpha shader, or the colour shader's alpha or grey value when
// there is none) and the block thumbnail (colour times mask), with the float preview the channel
// thumbnail composites. Without any shader a layer's pictures are white.
//
// The functions read the shaders and change nothing; they run on the interface thread.

#include "materials/rgba.h"

class RasterImage;
class Shader;
class ShaderBlock;
class vqPicture;

namespace shaderthumbnails {

inline constexpr int kWidth = 36;
inline constexpr int kHeight = 32;

// The texture coordinates pixel (x, y) of a width x height picture samples.
double sampleU(int x, int width);
double sampleV(int y, int height);

// One shader at (u, v): through its mapping when it has one, wrapped into the tile with repeat,
// transparent black outside it without; then Shader::evaluate as a point sample.
Rgba sampleShader(const Shader& shader, double u, double v, bool repeat, bool grayscale);

// The pixels of the layer's RGB and alpha thumbnails at (u, v), as the thumbnails store them.
Rgba rgbThumbnailPixel(const ShaderBlock& layer, double u, double v, bool grayscale);
Rgba alphaThumbnailPixel(const ShaderBlock& layer, double u, double v);

// The layer's RGB and alpha thumbnails into pictures of their own size (24-bit).
void renderRgbThumbnail(const ShaderBlock& layer, bool grayscale, vqPicture& out);
void renderAlphaThumbnail(const ShaderBlock& layer, vqPicture& out);
// The block thumbnail: each colour byte times the alpha thumbnail's red byte / 255; and the
// preview (float RGBA, the same size): those colours / 255 with alpha = the red byte / 255,
// marked transparent when an alpha is below 1.
void combineBlockThumbnail(const vqPicture& rgb, const vqPicture& alpha, vqPicture& block,
                           RasterImage& preview);

// The checkerboard under a channel's stack: 4 x 4 squares counted from the top-left pixel,
// white where the square's column and row are both even or both odd, grey 0.8 elsewhere.
Rgba checkerboard(int x, int y);

}  // namespace shaderthumbnails
