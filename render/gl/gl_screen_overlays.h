#pragma once
// The overlays the scene drawing puts over a finished frame, in window pixels rather than world
// units: the view border, the offline banner, the frame guides (safe areas, thirds, twelfths,
// the centre-area lines and the centre cross), the tools' cursor square and marquee, and the mask
// over what lies outside the output frame.
//
// The frame area is the part of the viewport the output frame covers, found from the frame
// aspect (frame width x pixel aspect / frame height) against the view aspect and the letterbox
// pads the camera set-up wrote earlier in the same frame: the guides and the mask show, inside
// the view's wider field, exactly what a render of the frame holds.
//
// Each overlay draws over the current viewport with its own pixel projection (origin at the
// viewport's lower-left corner) and leaves every GL state it touches (matrices, matrix mode,
// enables, blending, depth writes, colour, line state, bound texture) as it found it.

#include "core/vectors.h"

class Scene;
class ViewRenderParams;

// The frame area within a W x H viewport: letterboxed (the frame wider than the view) it spans
// the view's width, FH = W / frame aspect high between the vertical pads; otherwise it spans the
// view's height, FW = frame aspect x H wide between the horizontal pads.
struct FrameArea {
    bool letterboxed = false;
    double width = 0, height = 0;  // FW, FH
    double left = 0, bottom = 0;   // the pads: the frame area's lower-left corner
    double right = 0, top = 0;     // W - horizontal pad, H - vertical pad
};
FrameArea frameAreaOf(const ViewRenderParams& params);

// The frame mask's edge lines and fill for a background: grey 0.39 lines and a grey 0.78 fill
// at alpha 0.3 over a dark background (luminance below 0.13), else black lines and fill.
ColorF contrastLineColor(const ColorF& background);
ColorF contrastMaskColor(const ColorF& background);

// A one-pixel ring round the viewport in grey, yellow while the view is the active one; a thick
// border rings it `viewBorderWidth` times (the inner rings grey) with grey corner squares.
void drawViewBorder(Scene* scene, const ViewRenderParams& params);

// While the views are offline (the program-wide flag the camera commands set): red bands 27
// pixels wide framing the area inside the vertical pads, and the OFFLINE label at its top and
// bottom.
void drawOfflineBanner(const ViewRenderParams& params);

// The guides the six guide flags ask for, over the frame area; nothing without one.
void drawFrameGuides(Scene* scene, const ViewRenderParams& params);

// The cursor square and the marquee the view tools leave in the parameters (window pixels, y
// downwards); nothing when neither is there.
void drawCursorAndMarquee(Scene* scene, const ViewRenderParams& params);

// Edge lines at the frame's edges and a mask over the pads; opaque black with the
// opaque-frame-mask flag. Nothing when both pads are 0.
void drawFrameMask(Scene* scene, const ViewRenderParams& params);
