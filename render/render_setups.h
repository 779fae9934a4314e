#pragma once
// Render set-ups and presets: what each user of the frame renderer puts into its render
// parameters before it asks for a picture (the 3D views, output rendering, the profile and
// lighting viewers, the swatch thumbnails, the direction preview), the Output panel's pixel
// aspect and anti-alias presets, and the unit conversion of its size fields.
//
// Each set-up changes only the block it is given. Those that "start from the reset" reset the
// block first (ViewRenderParams::reset); the others change the listed fields of its current
// contents. `document` is the document's own block (the frame renderer's), from which the view
// set-ups take the shadow, OpenGL shading, anti-alias and motion-blur settings.

class ViewRenderParams;

namespace render_setups {

// ------------------------------------------------------------------------------ 3D views
// An interactive OpenGL view of width x height pixels: one pass, no blur, guides and axes on,
// shadows as the document has them unless the block suppresses them, the document's OpenGL
// shading switches.
void setupViewParams(ViewRenderParams& params, const ViewRenderParams& document, int width,
                     int height);
// As setupViewParams without softness, then without guides, icons, line list or ground grid.
void setupPlainViewParams(ViewRenderParams& params, const ViewRenderParams& document, int width,
                          int height);
// A view drawn at output quality with the document's anti-aliasing, motion blur and OpenGL
// shading switches; `guides` keeps the frame guides and selection and lets the mask outside the
// frame show through.
void setupViewFinalParams(ViewRenderParams& params, const ViewRenderParams& document, int width,
                          int height, bool guides);

// ------------------------------------------------------------------------------ output
// A render to a file or the Output panel: final quality with progress and the busy cursor,
// no guides; an OpenGL render clears to transparent black.
void setupOutputRenderParams(ViewRenderParams& params, int width, int height, double pixelAspect);
// A test render into a 3D view: an output render with square pixels whose frame is the size of
// the picture.
void setupTestRenderParams(ViewRenderParams& params, int width, int height);
// The Output panel's render: square pixels, the frame the size of the output, flattened on the
// background.
void setupFlatOutputParams(ViewRenderParams& params, int width, int height);
// An exact single-pass picture on transparent black.
void setupExactOutputParams(ViewRenderParams& params, int width, int height, double pixelAspect);

// ------------------------------------------------------------------------------ viewers
// Both start from the reset: OpenGL, the frame the size of the window, square pixels.
// The profile viewer draws on white with the full-image flag clear.
void setupProfileViewerParams(ViewRenderParams& params, int width, int height);
// The lighting viewer draws on transparent black with the full-image flag kept.
void setupLightingViewerParams(ViewRenderParams& params, int width, int height);
// Swatch thumbnails: the software renderer at anti-alias level 3 without occlusion, whatever
// the document says.
void setupSwatchParams(ViewRenderParams& params, int width, int height);
// The direction control's preview: as the swatches, with occlusion as reset, no progress.
void setupDirectionPreviewParams(ViewRenderParams& params, int width, int height);

// ------------------------------------------------------------------------------ presets
// Pixel aspect presets 1 to 8: 1.0, 0.91, 1.21, 1.09, 1.46, 1.33, 1.5, 2.0; any other index
// leaves the aspect as it is.
void setPixelAspectPreset(ViewRenderParams& params, int index);
// The first preset within 0.03 of the aspect (2.0: less than 0.03); 1 when none is.
int getPixelAspectPreset(const ViewRenderParams& params);
// Anti-alias presets 2 to 17: level 2 + (index - 2) / 4 with softness 0.0, 0.6, 1.0, 1.5 by
// (index - 2) mod 4; any other index level 1 and softness 0.
void setAntiAliasPreset(ViewRenderParams& params, int index);
// The preset of the level (2 to 5) and softness (within 0.03 of a preset's); 1 otherwise.
int getAntiAliasPreset(const ViewRenderParams& params);

// ------------------------------------------------------------------------------ units
enum RenderUnit : int { kPixels = 0, kPoints = 1, kInches = 2, kMillimetres = 3 };
// Converts a size between units at `dpi` dots per inch: width and height become the size in
// the target unit (at least 1.0 each), pixelWidth and pixelHeight start as the given size and
// become it in pixels. Equal units, or a unit outside 0 to 3, change nothing more.
void convertRenderUnits(int fromUnit, int toUnit, double dpi, double& width, double& height,
                        double& pixelWidth, double& pixelHeight);

}  // namespace render_setups
