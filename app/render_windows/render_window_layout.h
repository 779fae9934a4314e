#pragma once
// The geometry of a render window as plain functions of sizes, so that it holds without windows:
// where the two scroll bars go and how far they scroll, how big the window is made to show its
// image, which part of the image a paint shows, the wheel's step and the file name the picture
// save proposes.
//
// A render window shows its image at one screen pixel per image pixel, from the scroll origin
// (the two bars' values) at the client area's top-left corner. A bar is shown only along an edge
// where the image does not fit; a shown bar covers the image along that edge, so what is visible
// of the image is the client area less the shown bars, and each bar scrolls exactly far enough to
// bring the image's last column or row into view.

#include <string>

#include "core/vq_rect.h"

// The thickness of a render window's scroll bars, the panels' bars' own.
inline constexpr int kRenderWindowBarThickness = 15;

struct RenderWindowBar {
    bool shown = false;
    // In the window's client coordinates; a hidden bar lies just outside the client area.
    vqRect rect;
    int maximum = 0;  // the range is 0..maximum
    int page = 0;     // the visible extent of the image along the bar
};

struct RenderWindowLayout {
    // The client area is larger than the image in some direction: the window is to change its
    // size by (growWidth, growHeight) (zero or negative) and lay itself out again when that
    // resize arrives; the bars are not placed meanwhile.
    bool shrink = false;
    int growWidth = 0;
    int growHeight = 0;
    RenderWindowBar horizontal;
    RenderWindowBar vertical;
    // The image's visible extent in the client area, the shown bars left out.
    int visibleWidth = 0;
    int visibleHeight = 0;
};

// The layout for a client area of clientWidth x clientHeight showing an image of
// imageWidth x imageHeight (a missing image counts as 0 x 0, which shrinks the window to nothing
// but its frame and shows no bar).
RenderWindowLayout layoutRenderWindow(int clientWidth, int clientHeight, int imageWidth,
                                      int imageHeight);

// The scroll origin a paint uses: each value pulled back so that no area past the image's right
// or bottom edge is shown (never below 0).
vqPoint clampRenderWindowOrigin(const vqPoint& origin, const RenderWindowLayout& layout,
                                int imageWidth, int imageHeight);

// The size a render window is given to show its image inside the frame window's client area:
// the image's size and a margin of 50 pixels, stopped one pixel short of the client area's right
// and bottom edges when the image would pass them (window and client area in screen
// coordinates). The layout then shrinks the window to fit the image.
vqPoint fitRenderWindowSize(const vqRect& window, const vqRect& mdiClient, int imageWidth,
                            int imageHeight);

// The scroll lines a wheel turn moves: its notches (towards the user positive) truncated.
int renderWindowWheelLines(float notches);

// The name the picture save proposes: the caption (at most 255 characters) without an ending of
// a dot and three letters, when the caption has at least five characters.
std::string proposedPictureName(const char* caption);
