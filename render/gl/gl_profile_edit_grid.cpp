#include "render/gl/gl_profile_edit_grid.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "render/gl/gl_frame_state.h"
#include "render/gl/gl_scene_guides.h"
#include "render/gl/gl_text_labels.h"
#include "render/view_render_params.h"

namespace {

// Display colours of the grid and of the band's edges.
constexpr int kBandGridColour = 15, kBandAxisColour = 16;
constexpr double kBandGridDepth = -1000.0, kBandEdgeDepth = -999.0;
// The band: half its width, its length, and where its end lines stop short of its sides.
constexpr double kBandHalfWidth = 20, kBandLength = 100, kEndHalfLength = 18;
// One label line in pixels, and the band width over which labels keep their full size.
constexpr double kBandLabelLine = 16, kBandFullSizePixels = 75;

void line(double x1, double y1, double x2, double y2, double z) {
    glVertex3d(x1, y1, z);
    glVertex3d(x2, y2, z);
}

void setColour(const ColorF& c, float alpha) {
    glColor4f(c[0], c[1], c[2], alpha);
}

// Grid lines around the band (never inside it).
void drawGridLines(const ViewRenderParams& params, bool alongY) {
    const double s = params.orthoGridSpacing;
    const double left = params.orthoLeft, right = params.orthoRight;
    const double bottom = params.orthoBottom, top = params.orthoTop;
    const float firstX = float(std::trunc(left / s) * s - s),
                endX = float(std::trunc(right / s) * s + s);
    const float firstY = float(std::trunc(bottom / s) * s - s),
                endY = float(std::trunc(top / s) * s + s);
    glBegin(GL_LINES);
    forGridValues(firstX, endX, float(s), false, [&](float x) {
        if (alongY) {
            if (x <= -kBandHalfWidth || x > kBandHalfWidth)
                line(x, bottom - 1, x, top + 1, kBandGridDepth);
        } else if (x >= 0 && x <= kBandLength) {
            line(x, bottom - 1, x, -kBandHalfWidth, kBandGridDepth);
            line(x, kBandHalfWidth, x, top + 1, kBandGridDepth);
        }
    });
    forGridValues(firstY, endY, float(s), false, [&](float y) {
        if (alongY) {
            line(left - 1, y, -kBandHalfWidth, y, kBandGridDepth);
            line(kBandHalfWidth, y, right + 1, y, kBandGridDepth);
        } else if (y > kBandHalfWidth || y < -kBandHalfWidth) {
            line(0, y, kBandLength, y, kBandGridDepth);
        }
    });
    glEnd();
}

// The band's ends at full strength, its sides at the grid's opacity.
void drawBandEdges(const ViewRenderParams& params, bool alongY) {
    const ColorF& axis = params.displayColors[kBandAxisColour];
    glLineWidth(2);
    glBegin(GL_LINES);
    setColour(axis, 1);
    for (double end : {0.0, kBandLength}) {
        if (alongY)
            line(-kEndHalfLength, end, kEndHalfLength, end, kBandEdgeDepth);
        else
            line(end, -kEndHalfLength, end, kEndHalfLength, kBandEdgeDepth);
    }
    setColour(axis, float(params.orthoGridValue));
    for (double side : {-kBandHalfWidth, kBandHalfWidth}) {
        if (alongY)
            line(side, 0, side, kBandLength, kBandEdgeDepth);
        else
            line(0, side, kBandLength, side, kBandEdgeDepth);
    }
    glEnd();
    glLineWidth(1);
}

void drawBandLabels(const ViewRenderParams& params, bool alongY) {
    const double p = params.orthoPixelSize;
    if (!(p > 0)) return;
    const double d = kBandLabelLine * p;
    const double scale = std::min(1.0, (2 * kBandHalfWidth / p) / kBandFullSizePixels);
    const ColorF colour = contrastLabelColor(params.backgroundColor);
    auto label = [&](const char* text, double x, double y, bool vertical, double labelScale) {
        drawWorldLabel(params, text, x, y, kBandGridDepth, vertical, nullptr, &colour, labelScale);
    };
    auto halfWidth = [&](const char* text) {
        return 0.5 * scale * measureLabel(params, text, true);
    };
    if (alongY) {
        label("OUTSIDE", -kBandHalfWidth, 50 + 1.8 * scale * d, true, scale);
        label("HOLES", kBandHalfWidth - 1.1 * scale * d, 50 + scale * d, true, scale);
        label("FRONT", -halfWidth("FRONT"), -0.1 * scale * d, false, scale);
        label("BACK", -halfWidth("BACK"), kBandLength - 1.1 * scale * d, false, scale);
    } else {
        // Along x the places do not follow the scale.
        label("OUTSIDE", 50 - 4 * d, kBandHalfWidth + 1.1 * d, false, scale);
        label("HOLES", 50 - 3 * d, -kBandHalfWidth - 0.1 * d, false, scale);
        label("FRONT", 0.1 * d, d, true, scale);
        label("BACK", kBandLength - 1.1 * d, 0.6 * d, true, scale);
    }
}

}  // namespace

ColorF contrastLabelColor(const ColorF& background) {
    if (colorLuminance(background) >= 0.5f) return {0.15f, 0.15f, 0.15f, 1.0f};
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void drawProfileEditGrid(Scene* scene, const ViewRenderParams& params, Camera* camera) {
    if (!params.showSecondProfile) {
        drawOrthoGrid(scene, params, camera);
        return;
    }
    const bool alongY = params.profileOutlineFlag != 0;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT |
                 GL_CURRENT_BIT);
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    const double a = params.orthoGridValue;
    if (a > 0.00001 && 5 * params.orthoPixelSize < params.orthoGridSpacing) {
        setColour(params.displayColors[kBandGridColour], float(a));
        drawGridLines(params, alongY);
    }
    drawBandEdges(params, alongY);
    drawBandLabels(params, alongY);
    glPopMatrix();
    glPopAttrib();
}
