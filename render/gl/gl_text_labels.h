#pragma once
// Short texts of the OpenGL views (profile labels, heads-up texts, curve names) in the one label
// font of the shared textures: 16 x 16 cells of 16 x 16 pixels, one per character code, with a
// glyph width table. A text is drawn at a point of the scene, keeping its size in pixels at any
// zoom, or at a pixel position of the viewport; it advances by its glyph width + 2 pixels per
// character, or, vertical, one character a line 12.8 pixels below the last, each character
// centred on an 8-pixel axis. Texts are single-byte strings; codes are taken as unsigned.
//
// Both drawing functions leave the GL state as they found it, and draw nothing without the
// font's picture.

#include "core/a_string.h"
#include "core/matrix4.h"
#include "core/vectors.h"

class ViewRenderParams;

// The label's width: the glyph widths with 2 between neighbouring characters, in pixels, or in
// world units (times the parameters' orthographic pixel size) with worldUnits. 0 for an empty
// text.
double measureLabel(const ViewRenderParams& params, const AString& text, bool worldUnits);

// The text with its first cell's lower-left corner at the scene point (x, y, z): cells 13 x 16
// pixels of the parameters' orthographic pixel size, times the scale. With a placement the
// point is placed by it and the cells turned by its rotation. Colour null: white.
void drawWorldLabel(const ViewRenderParams& params, const AString& text, double x, double y,
                    double z, bool vertical, const Matrix4* placement, const ColorF* color,
                    double scale);

// The text with its first cell's upper-left corner x pixels right of the viewport's left edge
// and y below its top. Colour null: white.
void drawScreenLabel(const ViewRenderParams& params, const AString& text, double x, double y,
                     bool vertical, const ColorF* color);
