#include "render/gl/gl_screen_overlays.h"

#include <GL/gl.h>

#include <cmath>

#include "render/gl/gl_camera_setup.h"
#include "render/gl/gl_frame_state.h"
#include "render/gl/gl_screen_space.h"
#include "render/gl/gl_shared_textures.h"
#include "render/render_services.h"
#include "render/view_render_params.h"

namespace {

const ColorF kActiveBorder{1.0f, 0.91f, 0.0f, 1.0f};
const ColorF kBorderGrey{0.237f, 0.237f, 0.237f, 1.0f};
const ColorF kCornerGrey{0.5f, 0.5f, 0.5f, 1.0f};
const ColorF kBannerRed{1.0f, 0.0f, 0.0f, 0.1f};
const ColorF kGuide{0.5f, 0.5f, 0.5f, 0.3f};
const ColorF kFaintGuide{0.7f, 0.7f, 0.7f, 0.1f};
const ColorF kQuarterGuide{0.6f, 0.6f, 0.6f, 0.3f};
const ColorF kCursorGrey{0.75f, 0.75f, 0.75f, 0.25f};
const ColorF kMarqueeRed{0.9f, 0.2f, 0.2f, 0.8f};
// Below this background luminance the mask turns light to stand out.
constexpr float kDarkBackground = 0.13f;
constexpr double kBannerBand = 27;

void setColor(const ColorF& c) {
    glColor4f(c[0], c[1], c[2], c[3]);
}

void line(double x1, double y1, double x2, double y2) {
    glVertex2d(x1, y1);
    glVertex2d(x2, y2);
}

void closedRectangle(double x1, double y1, double x2, double y2) {
    glBegin(GL_LINE_LOOP);
    glVertex2d(x1, y1);
    glVertex2d(x2, y1);
    glVertex2d(x2, y2);
    glVertex2d(x1, y2);
    glEnd();
}

// The frame area's rectangle inset by a fraction of its size on every side.
void insetFrame(const FrameArea& frame, double fraction) {
    const double dx = frame.width * fraction, dy = frame.height * fraction;
    closedRectangle(frame.left + dx, frame.bottom + dy, frame.left + frame.width - dx,
                    frame.bottom + frame.height - dy);
}

bool anyGuide(const ViewRenderParams& p) {
    return p.actionSafe || p.titleSafe || p.lowerThird || p.upperThird || p.twelveFieldGrid ||
           p.fourByThreeIn16x9;
}

// The twelfths grid's line i: the quarters stand out, the middle a little less, the rest faint.
const ColorF& twelfthColor(int i) {
    if (i == 3 || i == 9) return kQuarterGuide;
    if (i == 6) return kGuide;
    return kFaintGuide;
}

void drawTwelfths(const FrameArea& frame) {
    glBegin(GL_LINES);
    for (int i = 1; i <= 11; ++i) {
        setColor(twelfthColor(i));
        const double y = frame.bottom + i * frame.height / 12;
        const double x = frame.left + i * frame.width / 12;
        line(frame.left, y, frame.right, y);
        line(x, frame.bottom, x, frame.top);
    }
    glEnd();
}

// The 4:3 area of a wide frame: its two edges and its title-safe rectangle.
void drawCentreArea(const FrameArea& frame) {
    const double m = frame.width / 8;
    glBegin(GL_LINES);
    line(frame.left + m, frame.bottom, frame.left + m, frame.top);
    line(frame.right - m, frame.bottom, frame.right - m, frame.top);
    glEnd();
    const double dx = m + (frame.width - 2 * m) * 0.1, dy = frame.height * 0.1;
    closedRectangle(frame.left + dx, frame.bottom + dy, frame.right - dx, frame.top - dy);
}

void drawCentreCross(const FrameArea& frame, int width, int height) {
    const double cx = width / 2.0, cy = height / 2.0;
    const double hx = frame.width / 12, hy = frame.height / 12;
    setColor(kFaintGuide);
    glBegin(GL_LINES);
    line(cx - hx, cy, cx + hx, cy);
    line(cx, cy - hy, cx, cy + hy);
    glEnd();
}

// The offline label as a quad of its own pixel size centred on (cx, cy), one pixel short at the
// top as the label always sat.
void drawOfflineLabel(double cx, double cy) {
    const SharedTextures& shared = sharedTextures();
    const double w = shared.offlineLabelWidth, h = shared.offlineLabelHeight;
    const double left = cx - w / 2, bottom = cy - h / 2, top = cy + h / 2 - 1;
    glBegin(GL_QUADS);
    glTexCoord2d(0, 1);
    glVertex2d(left, bottom);
    glTexCoord2d(1, 1);
    glVertex2d(left + w, bottom);
    glTexCoord2d(1, 0);
    glVertex2d(left + w, top);
    glTexCoord2d(0, 0);
    glVertex2d(left, top);
    glEnd();
}

}  // namespace

FrameArea frameAreaOf(const ViewRenderParams& params) {
    FrameArea frame;
    const double w = params.outputWidth, h = params.outputHeight;
    const double aspect = frameAspect(params);
    frame.letterboxed = aspect > viewAspect(params);
    frame.width = frame.letterboxed ? w : aspect * h;
    frame.height = frame.letterboxed ? w / aspect : h;
    frame.left = params.letterboxPadX;
    frame.bottom = params.letterboxPadY;
    frame.right = w - params.letterboxPadX;
    frame.top = h - params.letterboxPadY;
    return frame;
}

ColorF contrastLineColor(const ColorF& background) {
    if (colorLuminance(background) < kDarkBackground) return {0.39f, 0.39f, 0.39f, 1.0f};
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

ColorF contrastMaskColor(const ColorF& background) {
    if (colorLuminance(background) < kDarkBackground) return {0.78f, 0.78f, 0.78f, 0.3f};
    return {0.0f, 0.0f, 0.0f, 0.3f};
}

void drawViewBorder(Scene*, const ViewRenderParams& params) {
    ScreenSpace screen;
    const double w = screen.width(), h = screen.height();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    const int rings = params.thickViewBorder ? params.viewBorderWidth : 1;
    glBegin(GL_LINES);
    // Every side runs through the centres of its pixels: a line along the viewport's own left
    // or bottom edge would light the pixels outside it.
    for (int i = 0; i < rings; ++i) {
        setColor(i == 0 && params.highlightViewBorder ? kActiveBorder : kBorderGrey);
        const double near = i + 0.5, farX = w - 0.5 - i, farY = h - 0.5 - i;
        line(i, near, w - i, near);
        line(farX, i, farX, h - i);
        line(farX, farY, i, farY);
        line(near, farY, near, i);
    }
    glEnd();
    if (!params.thickViewBorder) return;
    const double side = params.viewBorderWidth + 2;
    setColor(kCornerGrey);
    glRectd(0, 0, side, side);
    glRectd(w - side, 0, w, side);
    glRectd(w - side, h - side, w, h);
    glRectd(0, h - side, side, h);
}

void drawOfflineBanner(const ViewRenderParams& params) {
    if (!renderServices().viewsOffline()) return;
    ScreenSpace screen(GL_TEXTURE_BIT);
    const GLuint label = offlineLabelTexture();
    const double w = screen.width(), h = screen.height();
    const double p = params.letterboxPadY, px = params.letterboxPadX;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setColor(kBannerRed);
    // A view shorter than its pads (a frame wider than the view can show) keeps the bands at
    // the view's own edges, inside the side pads.
    const bool atEdges = px < w && h <= p;
    double labelBottomY, labelTopY;
    if (atEdges) {
        glRectd(px + 1, 0, w - px - 1, kBannerBand);
        glRectd(px + 1, h - kBannerBand, w - px - 1, h);
        labelBottomY = 13.5;
        labelTopY = h - 13;
    } else {
        glRectd(0, p + 1, w, p + 1 + kBannerBand);
        glRectd(0, h - p - kBannerBand, w, h - p);
        glRectd(0, p + 1 + kBannerBand, kBannerBand, h - p - kBannerBand);
        glRectd(w - kBannerBand, p + 1 + kBannerBand, w, h - p - kBannerBand);
        labelBottomY = p + 16.5;
        labelTopY = h - p - 14;
    }
    if (!label) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, label);
    setColor({1, 1, 1, 1});
    const double cx = std::trunc(w / 2);
    drawOfflineLabel(cx, labelBottomY);
    drawOfflineLabel(cx, labelTopY);
}

void drawFrameGuides(Scene*, const ViewRenderParams& params) {
    if (!anyGuide(params)) return;
    ScreenSpace screen;
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    const FrameArea frame = frameAreaOf(params);
    setColor(kGuide);
    if (params.actionSafe) insetFrame(frame, 0.05);
    if (params.titleSafe) insetFrame(frame, 0.10);
    glBegin(GL_LINES);
    if (params.lowerThird) line(frame.left, frame.bottom + frame.height / 3, frame.right,
                                frame.bottom + frame.height / 3);
    if (params.upperThird) line(frame.left, frame.bottom + 2 * frame.height / 3, frame.right,
                                frame.bottom + 2 * frame.height / 3);
    glEnd();
    if (params.twelveFieldGrid) drawTwelfths(frame);
    if (params.fourByThreeIn16x9) {
        setColor(kGuide);
        drawCentreArea(frame);
    }
    if (params.fourByThreeIn16x9 || params.actionSafe || params.titleSafe || params.lowerThird ||
        params.upperThird)
        drawCentreCross(frame, screen.width(), screen.height());
}

void drawCursorAndMarquee(Scene*, const ViewRenderParams& params) {
    const auto& cursor = params.cursorSquare;
    const auto& marquee = params.marquee;
    const bool hasCursor = cursor[0] >= 0 && cursor[1] >= 0;
    const bool hasMarquee = marquee[0] >= 0 && marquee[1] >= 0;
    const bool marqueeOpen = marquee[0] != marquee[2] || marquee[1] != marquee[3];
    if (!(cursor[0] >= 0 || cursor[1] >= 0) && !marqueeOpen) return;
    ScreenSpace screen;
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    const FrameArea frame = frameAreaOf(params);
    // Window y runs downwards from the top of the view.
    const double top = (frame.letterboxed ? 2.0 * params.letterboxPadY : 0.0) + frame.height;
    auto Y = [top](double y) { return top - y; };
    if (hasCursor) {
        const int w2 = cursor[2] / 2, h2 = cursor[3] / 2;
        setColor(kCursorGrey);
        closedRectangle(cursor[0] - w2, Y(cursor[1] - h2), cursor[0] + w2, Y(cursor[1] + h2));
    }
    if (hasMarquee) {
        setColor(kMarqueeRed);
        closedRectangle(marquee[0], Y(marquee[1]), marquee[2], Y(marquee[3]));
    }
}

void drawFrameMask(Scene*, const ViewRenderParams& params) {
    if (params.letterboxPadX == 0 && params.letterboxPadY == 0) return;
    ScreenSpace screen;
    const double w = screen.width(), h = screen.height();
    const FrameArea frame = frameAreaOf(params);
    // The mask covers what lies outside the frame however near the camera it is.
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setColor(contrastLineColor(params.backgroundColor));
    glBegin(GL_LINES);
    if (frame.letterboxed) {
        const double p = params.letterboxPadY;
        line(-1, p, w + 1, p);
        line(-1, h - p, w + 1, h - p);
    } else {
        const double p = params.letterboxPadX;
        line(p, -1, p, h + 1);
        line(w - p - 1, -1, w - p - 1, h + 1);
    }
    glEnd();
    glEnable(GL_BLEND);
    setColor(params.opaqueFrameMask ? ColorF{0, 0, 0, 1} : contrastMaskColor(params.backgroundColor));
    if (frame.letterboxed) {
        const double p = params.letterboxPadY;
        glRectd(0, 0, w, p);
        glRectd(0, h - p, w, h + 1);
    } else {
        const double p = params.letterboxPadX;
        glRectd(0, 0, p, h + 1);
        glRectd(w - p - 1, 0, w + 1, h + 1);
    }
}
