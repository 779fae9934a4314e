#include "render/gl/gl_curve_drawing.h"
#include "render/gl/gl_frame_state.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <numbers>

#include "profiles/curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_geometry.h"
#include "render/view_render_params.h"

namespace {

// Display colours of the outlines, points and handles.
enum CurveColour : int {
    kParentSelectedOutline = 4,
    kSketch = 17,
    kPoint = 18,
    kSelectedPoint = 19,
    kDot = 20,
    kSelectedDot = 21,
    kTangent = 22,
    kSelectedTangent = 23,
    kOutline = 24,
    kPrimaryOutline = 25,
    kSelectedOutline = 26,
    kParametricOutline = 27,
    kPrimaryParametricOutline = 28,
    kSelectedParametricOutline = 29,
};

// Points closer than this (squared) are taken as one: no tangent line between them.
constexpr double kSamePointSquared = 0.00001;
constexpr float kDegreesToRadians = float(std::numbers::pi / 180.0);
constexpr GLushort kCornerStipple = 0x8888;
constexpr GLushort kAutomaticTangentStipple = 0xAAAA;

const ColorF& colourOf(const ViewRenderParams& params, int index) {
    return params.displayColors[index];
}

void setColour(const ColorF& c, double alphaFactor = 1.0) {
    glColor4f(c[0], c[1], c[2], float(c[3] * alphaFactor));
}

double pixelSize(const ViewRenderParams& params) {
    return params.orthoPixelSize;
}

// The square of a point: (x - s, y - s + p) to (x + s - p, y + s), 2 x handle size pixels wide.
void drawPointSquare(double x, double y, double p) {
    const double s = kHandleSize * p;
    glBegin(GL_POLYGON);
    glVertex3d(x - s, y - s + p, 0);
    glVertex3d(x + s - p, y - s + p, 0);
    glVertex3d(x + s - p, y + s, 0);
    glVertex3d(x - s, y + s, 0);
    glEnd();
}

double squaredDistance(const Curve2Point& a, const Curve2Point& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool isSelected(const Curve2& curve, int i) {
    return curve.isPointSelected(i);
}

// ------------------------------------------------------------------ outline colours

void setContourColour(const InputProfile2* outline, int composite, const ViewRenderParams& params,
                      double opacity, bool selected, bool primary, bool parentSelected) {
    bool parametric = false;
    const bool compositeSelected = outline && outline->isCompositeSelected(composite, &parametric);
    if (!selected) return setColour(colourOf(params, kOutline), opacity);
    if (!compositeSelected)
        return setColour(colourOf(params, parametric ? kParametricOutline : kOutline), opacity);
    if (parentSelected) return setColour(colourOf(params, kParentSelectedOutline));
    // The primary and the other selected composites differ in colour, not in alpha.
    const int alphaFrom = parametric ? kPrimaryParametricOutline : kPrimaryOutline;
    int rgbFrom = parametric ? kSelectedParametricOutline : kSelectedOutline;
    if (primary) rgbFrom = alphaFrom;
    const ColorF& rgb = colourOf(params, rgbFrom);
    glColor4f(rgb[0], rgb[1], rgb[2], colourOf(params, alphaFrom)[3]);
}

void drawContour(const ProfileGeometry& flattened, const IntArray& points, bool closed) {
    glBegin(GL_LINES);
    for (int i = 1; i < points.count(); ++i) {
        const Vector2* from = flattened.getPoint(points[i - 1]);
        const Vector2* to = flattened.getPoint(points[i]);
        if (!from || !to) continue;
        glVertex3d((*from)[0], (*from)[1], 0);
        glVertex3d((*to)[0], (*to)[1], 0);
    }
    // A closed composite's contour comes back to its start.
    const Vector2* last =
        points.count() > 2 ? flattened.getPoint(points[points.count() - 1]) : nullptr;
    const Vector2* first = points.count() > 2 ? flattened.getPoint(points[0]) : nullptr;
    if (closed && last && first) {
        glVertex3d((*last)[0], (*last)[1], 0);
        glVertex3d((*first)[0], (*first)[1], 0);
    }
    glEnd();
}

// ------------------------------------------------------------------ points

// A corner circle, dotted unless it is the highlighted corner type at full strength.
void drawCornerCircle(const Curve2Point& point, const ViewRenderParams& params, bool fullStrength) {
    if (!(point.pCornerRadius > 0.0)) return;
    const bool solid = fullStrength && point.pCornerType == params.highlightedCurvePoint;
    if (!solid) glEnable(GL_LINE_STIPPLE);
    drawCircle(point.x, point.y, float(point.pCornerRadius), 0);
    if (!solid) glDisable(GL_LINE_STIPPLE);
}

void drawPointOfCurve(const Curve2& curve, int i, int selectionFrom, const ViewRenderParams& params,
                      double alphaFactor, bool fullStrength) {
    const Curve2Point& point = *curve.getPointRecord(i);
    setColour(colourOf(params, isSelected(curve, selectionFrom) ? kSelectedPoint : kPoint),
              alphaFactor);
    drawPointSquare(point.x, point.y, pixelSize(params));
    drawCornerCircle(point, params, fullStrength);
}

void drawCurvePointsOf(const Curve2& curve, const ViewRenderParams& params, double alphaFactor,
                       bool fullStrength) {
    for (int i = 0; i < curve.getPointCount(); ++i) {
        const Curve2Point& point = *curve.getPointRecord(i);
        if (curve.getType() == Curve2::Linear)
            drawPointOfCurve(curve, i, i, params, alphaFactor, fullStrength);
        else if (curve.getType() == Curve2::Bezier && point.isAnchor() && i % 3 == 0)
            drawPointOfCurve(curve, i, i, params, alphaFactor, fullStrength);
        else if (curve.getType() == Curve2::Bezier && point.isAnchor() && i % 3 == 1)
            // A handle lying on its anchor shows as the anchor, by the anchor's selection.
            drawPointOfCurve(curve, i, i - 1, params, alphaFactor, fullStrength);
    }
}

// ------------------------------------------------------------------ handles

// The drawing state of one Bezier curve's handles.
struct HandleStyle {
    const ViewRenderParams& params;
    double alphaFactor;  // of unselected tangents and dots
    bool automatic;      // handles placed by the outline: dashed tangents, no dots
    bool anchorsOnly;
};

// A tangent line from point `from` to point `to`; false when it is not drawn (ends on one spot,
// or the far end is a ROUND2 corner). The colour is set by the caller.
bool drawTangent(const Curve2& curve, int from, int to, int far, const HandleStyle& style) {
    const Curve2Point* a = curve.getPointRecord(from);
    const Curve2Point* b = curve.getPointRecord(to);
    const Curve2Point* farPoint = curve.getPointRecord(far);
    if (!a || !b || !farPoint) return false;
    if (squaredDistance(*a, *b) <= kSamePointSquared ||
        farPoint->pCornerType == Curve2Point::ROUND2)
        return false;
    if (style.automatic) {
        glLineStipple(1, kAutomaticTangentStipple);
        glEnable(GL_LINE_STIPPLE);
    }
    glBegin(GL_LINES);
    glVertex3d(a->x, a->y, 0);
    glVertex3d(b->x, b->y, 0);
    glEnd();
    if (style.automatic) glDisable(GL_LINE_STIPPLE);
    return true;
}

// The colour of a tangent by the selection of the point that decides it: that colour at its own
// alpha, or the other one faded.
void setTangentColour(bool selectedEnd, int selectedColour, int plainColour,
                      const HandleStyle& style) {
    if (selectedEnd)
        setColour(colourOf(style.params, selectedColour));
    else
        setColour(colourOf(style.params, plainColour), style.alphaFactor);
}

void setDotColour(bool selected, const HandleStyle& style) {
    if (selected)
        setColour(colourOf(style.params, kSelectedDot));
    else
        setColour(colourOf(style.params, kDot), style.alphaFactor);
}

void drawDot(const Curve2Point& point, const HandleStyle& style) {
    if (style.automatic || style.anchorsOnly) return;
    drawFilledDisc(point.x, point.y, float(kHandleDotRadius * pixelSize(style.params)), 0);
}

void drawBezierHandles(const Curve2& curve, const HandleStyle& style) {
    const int n = curve.getPointCount();
    bool afterAnchorLine = false, beforeAnchorLine = false;  // stay set for the rest of the curve
    for (int i = 0; i < n; ++i) {
        const Curve2Point& point = *curve.getPointRecord(i);
        if (!style.anchorsOnly) {
            if (i % 3 == 1) {
                setTangentColour(isSelected(curve, i - 1), kSelectedTangent, kTangent, style);
                afterAnchorLine |= drawTangent(curve, i - 1, i, i - 1, style);
            } else if (i % 3 == 2 && n == 3) {
                // A curve of three points: the colours go the other way round.
                setTangentColour(isSelected(curve, i), kTangent, kSelectedTangent, style);
                beforeAnchorLine |= drawTangent(curve, i - 1, i, i - 1, style);
            } else if (i % 3 == 2 && i + 1 < n) {
                setTangentColour(isSelected(curve, i + 1), kSelectedTangent, kTangent, style);
                beforeAnchorLine |= drawTangent(curve, i, i + 1, i + 1, style);
            }
        }
        if (i % 3 == 0) {
            if (point.isAnchor()) {
                setColour(colourOf(style.params, isSelected(curve, i) ? kSelectedPoint : kPoint));
                drawPointSquare(point.x, point.y, pixelSize(style.params));
                continue;
            }
            const Curve2Point* neighbour = curve.getPointRecord(i == 0 ? 1 : i - 1);
            if (n > 1 && neighbour && neighbour->pCornerType != Curve2Point::ROUND2 &&
                squaredDistance(point, *neighbour) > kSamePointSquared) {
                setDotColour(isSelected(curve, i + 1), style);
                drawDot(point, style);
            }
        } else if (i % 3 == 1) {
            if (point.isAnchor()) {
                setColour(
                    colourOf(style.params, isSelected(curve, i - 1) ? kSelectedPoint : kPoint));
                drawPointSquare(point.x, point.y, pixelSize(style.params));
            } else if (afterAnchorLine) {
                setDotColour(isSelected(curve, i - 1) || (n == 3 && isSelected(curve, i + 1)),
                             style);
                drawDot(point, style);
            }
        } else if (n != 3 && beforeAnchorLine) {
            setDotColour(isSelected(curve, i + 1), style);
            drawDot(point, style);
        }
    }
}

void drawLinearSquares(const Curve2& curve, const ViewRenderParams& params) {
    for (int i = 0; i < curve.getPointCount(); ++i) {
        const Curve2Point& point = *curve.getPointRecord(i);
        setColour(colourOf(params, point.selected ? kSelectedPoint : kPoint));
        drawPointSquare(point.x, point.y, pixelSize(params));
    }
}

// The ends of an open composite: the first anchor framed, the last one covered.
void drawOpenEnds(const CompositeCurve2& composite, const ViewRenderParams& params) {
    const int curves = composite.getCurveCount();
    if (curves < 1 || composite.isClosed()) return;
    const Curve2Point* first = composite.getCurve(0)->getFirstAnchor();
    const Curve2Point* last = composite.getCurve(curves - 1)->getLastAnchor();
    if (!first || !last) return;
    const double p = pixelSize(params), e = (kHandleSize - 1) * p;
    const ColorF& sketch = colourOf(params, kSketch);
    glColor3f(sketch[0], sketch[1], sketch[2]);
    const double x = first->x, y = first->y;
    glBegin(GL_LINE_STRIP);
    glVertex3d(x - e - p, y - e, 0);
    glVertex3d(x + e, y - e, 0);
    glVertex3d(x + e, y + e + p, 0);
    glVertex3d(x - e - p, y + e + p, 0);
    glVertex3d(x - e - p, y - e, 0);
    glEnd();
    const double lx = last->x, ly = last->y;
    glBegin(GL_QUADS);
    glVertex3d(lx - e - 2 * p, ly - e - p, 0);
    glVertex3d(lx + e + p, ly - e - p, 0);
    glVertex3d(lx + e + p, ly + e + 2 * p, 0);
    glVertex3d(lx - e - 2 * p, ly + e + 2 * p, 0);
    glEnd();
}

}  // namespace

void drawProfileOutline(const InputProfile2* outline, const ProfileGeometry* flattened,
                        const ViewRenderParams& params, double opacity, bool selected, bool primary,
                        bool parentSelected) {
    if (!flattened) return;
    const bool blending = glIsEnabled(GL_BLEND), lighting = glIsEnabled(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    disableTextureTargets();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    IntArray points, normals, thirds;
    for (int c = 0; c < flattened->getContourCount(); ++c) {
        int kind = 0, tag = 0;
        if (flattened->getContour(c, kind, tag, points, normals, thirds) != 0) continue;
        setContourColour(outline, tag - 1, params, opacity, selected, primary, parentSelected);
        drawContour(*flattened, points, kind == kContourClosed);
    }

    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    if (blending) {
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
    }
    if (lighting) glEnable(GL_LIGHTING);
}

void drawCurvePoints(Scene* /*scene*/, const ViewRenderParams& params, const InputProfile2* outline,
                     bool fullStrength) {
    if (!outline) return;
    const double alphaFactor = fullStrength ? 1.0 : 0.5;
    if (!fullStrength) glEnable(GL_BLEND);
    glLineStipple(1, kCornerStipple);
    for (const CompositeCurve2& composite : outline->composites()) {
        if (composite.isParametric()) continue;
        for (const Curve2& curve : composite.curves())
            drawCurvePointsOf(curve, params, alphaFactor, fullStrength);
    }
    if (!fullStrength) {
        glDisable(GL_BLEND);
        glDisable(GL_LINE_STIPPLE);
    }
}

void drawCurveHandles(Scene* /*scene*/, const ViewRenderParams& params,
                      const InputProfile2* outline, bool anchorsOnly) {
    if (params.hideCurveHandles || !outline) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const bool automatic = outline->getAutoHandle() != 0;
    const HandleStyle style{params, automatic ? 0.5 : 0.25, automatic, anchorsOnly};
    for (const CompositeCurve2& composite : outline->composites()) {
        if (composite.isParametric()) continue;
        for (const Curve2& curve : composite.curves()) {
            if (curve.getType() == Curve2::Linear)
                drawLinearSquares(curve, params);
            else if (curve.getType() == Curve2::Bezier)
                drawBezierHandles(curve, style);
        }
        if (!params.profileEditDisplay) drawOpenEnds(composite, params);
    }
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void drawFilledDisc(double x, double y, float radius, double z) {
    glBegin(GL_TRIANGLE_FAN);
    glVertex3d(x + radius, y, z);
    for (int k = 0; k < 8; ++k) {
        const float a = (22.5f + 45.0f * k) * kDegreesToRadians;
        glVertex3d(x + radius * std::cos(a), y + radius * std::sin(a), z);
    }
    glEnd();
}

void drawCircleCoarse(double x, double y, float radius, double z) {
    glBegin(GL_LINE_LOOP);
    glVertex3f(float(x + radius), float(y), float(z));
    for (int k = 0; k < 16; ++k) {
        const float a = (11.25f + 22.5f * k) * kDegreesToRadians;
        glVertex3f(float(x + radius * std::cos(a)), float(y + radius * std::sin(a)), float(z));
    }
    glEnd();
}

void drawCircle(double x, double y, float radius, double z) {
    if (!(radius > 0.0f)) return;
    glBegin(GL_LINE_LOOP);
    glVertex3d(x + radius, y, z);
    for (int k = 0; k <= 32; ++k) {
        const float a = 11.25f * k * kDegreesToRadians;
        glVertex3d(x + radius * std::cos(a), y + radius * std::sin(a), z);
    }
    glEnd();
}
