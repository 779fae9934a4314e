#include "render/gl/gl_profile_view.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/arrays.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/composite_curve2.h"
#include "profiles/curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "profiles/profile_geometry.h"
#include "profiles/profile_property.h"
#include "render/gl/gl_camera_setup.h"
#include "render/gl/gl_frame_state.h"
#include "render/gl/gl_profile_edit_grid.h"
#include "render/gl/gl_screen_overlays.h"
#include "render/gl/gl_text_labels.h"
#include "render/view_render_params.h"

namespace {

using State = ProfileViewState;

// The x each layout mirrors the perimeter about (x' = sum - x), and where it moves the hole.
constexpr double kSplitsMirrorSum = -33.0, kBandMirrorSum = -20.0, kBandHoleShift = 20.0;
// Colours of the marks.
constexpr float kMarkRed[3] = {1.0f, 0.2f, 0.0f};
constexpr float kPaleMarkRed[3] = {0.953125f, 0.6875f, 0.6875f};
constexpr float kAnchorBlue[3] = {0.0f, 0.3f, 1.0f};
constexpr float kGuideGrey = 0.72f;
constexpr GLushort kStipple = 0x0F0F;
// Marks in pixels: the arrow's length, its waist and its half width; the pin's length; the icon's
// distance from its interval and the drop of its centre below that (where the splits' gestures
// look for it); the offset of a dragged icon from the pointer.
constexpr double kArrowLength = 14, kArrowWaist = 10, kArrowHalfWidth = 4.5, kPinLength = 18;
constexpr double kIconDistance = 9.5, kIconDrop = 8, kIconHalf = 6.5;
// One label line in pixels; the width the ordinary labels keep full size over.
constexpr double kProfileLabelLine = 16, kProfileFullSizePixels = 75;
// The label x of the overlays (the face icons hang at minus it).
constexpr double kFaceIconX = 16.5, kLatheFaceIconX = 32.5;
// A lathe's vertical range reaches this far past its ends.
constexpr double kLatheMargin = 25;
constexpr double kProfileLabelDepth = -1000;

// How one drawing of a profile places and draws it.
struct Placement {
    ProfileViewLayout layout;
    int side;              // State::kPerimeter or kHole: which transform and interval records
    bool shifted = false;  // the lathe's second drawing: moved by the mirror sum, not mirrored
    bool full = true;      // full colour (else half)
    bool stippled = false;
    double x(double localX) const {
        if (shifted)
            return localX +
                   (layout == ProfileViewLayout::bandEditor ? kBandMirrorSum : kSplitsMirrorSum);
        return profileDisplayX(layout, side, localX);
    }
    Vector2 point(const Vector2& p) const { return {x(p[0]), p[1]}; }
    // A direction as drawn: mirrored sides turn x round.
    Vector2 direction(const Vector2& d) const {
        const bool mirrors = side == State::kPerimeter && !shifted;
        return {mirrors ? -d[0] : d[0], d[1]};
    }
};

Vector2 add(const Vector2& a, const Vector2& b, double k) {
    return {a[0] + k * b[0], a[1] + k * b[1]};
}

Vector2 unit(const Vector2& v) {
    const double length = std::hypot(v[0], v[1]);
    return length > 0 ? Vector2{v[0] / length, v[1] / length} : Vector2{0, 1};
}

void vertex(const Vector2& p, double z) {
    glVertex3d(p[0], p[1], z);
}

// ---------------------------------------------------------------------------- icons

struct IconSet {
    std::array<std::array<unsigned char, kMaterialIconSize * kMaterialIconSize * 3>, 7> pixels{};
    IconSet() {
        // A swatch of the index's colour in a dark frame; any other index a grey check.
        static constexpr unsigned char colours[6][3] = {{235, 235, 235}, {220, 40, 40},
                                                        {40, 170, 60},   {50, 90, 220},
                                                        {235, 200, 30},  {190, 60, 200}};
        for (int icon = 0; icon < 7; ++icon)
            for (int y = 0; y < kMaterialIconSize; ++y)
                for (int x = 0; x < kMaterialIconSize; ++x) {
                    unsigned char* p =
                        &pixels[size_t(icon)][size_t((y * kMaterialIconSize + x) * 3)];
                    const bool frame = x == 0 || y == 0 || x == kMaterialIconSize - 1 ||
                                       y == kMaterialIconSize - 1;
                    for (int k = 0; k < 3; ++k) {
                        if (frame)
                            p[k] = 40;
                        else if (icon < 6)
                            p[k] = colours[icon][k];
                        else
                            p[k] = ((x / 3 + y / 3) % 2) ? 200 : 120;
                    }
                }
    }
};

// ---------------------------------------------------------------------------- profiles

ProfileGeometry* flattened(Profile& profile, double zoom) {
    return profile.getFlattenedWith(true, false, true, zoom, getDefaultHardShadingAngle());
}

void drawProfilePolyline(Profile& profile, double zoom, const Placement& place,
                         const ViewRenderParams& params) {
    ProfileGeometry* geometry = flattened(profile, zoom);
    if (!geometry) return;
    if (place.stippled) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, kStipple);
    }
    const ColorF& c = params.displayColors[1];
    const float k = place.full ? 1.0f : 0.5f;
    glLineWidth(1);
    glColor3f(c[0] * k, c[1] * k, c[2] * k);
    IntArray points, normals, thirds;
    glBegin(GL_LINES);
    for (int i = 0; i < geometry->getContourCount(); ++i) {
        int kind = 0, tag = 0;
        if (geometry->getContour(i, kind, tag, points, normals, thirds) != 0) continue;
        if (kind != 0 && kind != 1 && kind != kContourOpen) continue;
        const int n = points.count();
        auto at = [&](int j) { return place.point(*geometry->getPoint(points[j])); };
        for (int j = 0; j + 1 < n; ++j) {
            vertex(at(j), 0);
            vertex(at(j + 1), 0);
        }
        if (kind != kContourOpen && n > 1) {
            vertex(at(n - 1), 0);
            vertex(at(0), 0);
        }
    }
    glEnd();
    if (place.stippled) glDisable(GL_LINE_STIPPLE);
}

void drawAnchors(Profile& profile, const Placement& place) {
    InputProfile2* outline = profile.getOutline();
    if (!outline) return;
    // Rows of three lit bits, least significant first as the frame unpacks bitmaps.
    static const GLubyte square[3] = {0x07, 0x07, 0x07};
    glColor3fv(kAnchorBlue);
    for (int c = 0; c < outline->getCompositeCount(); ++c) {
        const CompositeCurve2* composite = outline->getComposite(c);
        for (int k = 0; composite && k < composite->getCurveCount(); ++k) {
            const Curve2* curve = composite->getCurve(k);
            if (!curve || (!curve->isLinear() && !curve->isBezier())) continue;
            for (int j = 0; j < curve->getPointCount(); ++j) {
                const Curve2Point* point = curve->getPointRecord(j);
                if (!point || !point->isAnchor()) continue;
                const Vector2 p = place.point(curve->getPoint(j));
                glRasterPos3d(p[0], p[1], 0.1);
                glBitmap(3, 3, 1, 1, 0, 0, square);
            }
        }
    }
}

// ---------------------------------------------------------------------------- marks

// An arrow at p along the unit direction d (both as drawn): filled in states 1 and 2 (pale in 2),
// its outline always.
void drawIntervalArrow(const Vector2& p, const Vector2& d, double s, int state) {
    const Vector2 p14 = add(p, d, kArrowLength * s), p10 = add(p, d, kArrowWaist * s);
    const Vector2 side{-d[1], d[0]};
    const Vector2 q1 = add(p14, side, kArrowHalfWidth * s),
                  q2 = add(p14, side, -kArrowHalfWidth * s);
    glColor3fv(state == 2 ? kPaleMarkRed : kMarkRed);
    if (state == 1 || state == 2) {
        glBegin(GL_TRIANGLES);
        for (const Vector2& v : {p, q1, p10, p, p10, q2})
            vertex(v, 0.2);
        glEnd();
    }
    glBegin(GL_LINE_STRIP);
    for (const Vector2& v : {p, q1, p10, q2, p})
        vertex(v, 0.3);
    glEnd();
}

// The mark of a contour's start: a stem and a diamond.
void drawIntervalPin(const Vector2& p, const Vector2& d, double s) {
    const Vector2 p10 = add(p, d, kArrowWaist * s), p14 = add(p, d, kArrowLength * s);
    const Vector2 p18 = add(p, d, kPinLength * s);
    const Vector2 side{-d[1], d[0]};
    const Vector2 q1 = add(p14, side, kArrowHalfWidth * s),
                  q2 = add(p14, side, -kArrowHalfWidth * s);
    glColor3fv(kMarkRed);
    glBegin(GL_LINES);
    vertex(p, 0.3);
    vertex(p10, 0.3);
    glEnd();
    glBegin(GL_LINE_STRIP);
    for (const Vector2& v : {p10, q1, p18, q2, p10})
        vertex(v, 0.3);
    glEnd();
}

// The icon of a material index centred on the point (as drawn).
void drawIcon(const Vector2& centre, double s, int material, bool highlighted) {
    glColor3f(1, 1, 1);
    glRasterPos3d(centre[0] - kIconHalf * s, centre[1] - kIconHalf * s, highlighted ? 1.0 : 0.0);
    glDrawPixels(kMaterialIconSize, kMaterialIconSize, GL_RGB, GL_UNSIGNED_BYTE,
                 materialIconPixels(material));
}

// Where an interval's icon hangs: off its middle along the outward normal, dropped as the
// splits' gestures expect it.
Vector2 intervalIconCentre(const CompositeCurve2& composite, const MtlInterval& interval,
                           const Placement& place, double s) {
    Vector2 p{0, 0}, n{0, 1};
    composite.getPointAtFraction((interval.start + interval.end) / 2, p, &n);
    const Vector2 anchor = place.point(add(p, unit(n), -kIconDistance * s));
    return {anchor[0], anchor[1] - kIconDrop * s};
}

bool onBreakpoint(const std::vector<std::vector<double>>& breaks, int contour, double t) {
    if (contour < 0 || contour >= int(breaks.size())) return false;
    for (double b : breaks[size_t(contour)])
        if (std::fabs(b - t) < 1e-9) return true;
    return false;
}

// The selected interval's span along its contour, or the edge of the face the drag took.
void drawHighlight(const CompositeCurve2* composite, const MtlInterval* interval,
                   const Placement& place, const State& state, bool lathe) {
    glColor3fv(kMarkRed);
    if (state.dragMode == State::kInterval && composite && interval) {
        constexpr int steps = 32;
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i <= steps; ++i) {
            Vector2 p;
            if (composite->getPointAtFraction(
                    interval->start + (interval->end - interval->start) * i / steps, p))
                vertex(place.point(p), 5);
        }
        glEnd();
    } else if (state.dragMode == State::kFrontFace || state.dragMode == State::kBackFace) {
        const double a = lathe ? -13 : 0, b = lathe ? -7 : 0;
        const double y = state.dragMode == State::kFrontFace ? state.minimumY : state.maximumY;
        GLfloat width = 1;
        glGetFloatv(GL_LINE_WIDTH, &width);
        glLineWidth(3);
        glBegin(GL_LINES);
        glVertex3d(a, y, 5);
        glVertex3d(a - 33 + b, y, 5);
        glEnd();
        glLineWidth(width);
    }
}

struct Overlays {
    const State& state;
    ObjectXStyle& style;
    double s;  // pixel size

    const std::vector<std::vector<double>>& breaks(int side) const {
        return side == State::kPerimeter ? state.perimBreaks : state.holeBreaks;
    }
    ProfilePropertyPart* part(int side, int contour) const {
        return side == State::kPerimeter ? style.findPerimProperty(contour)
                                         : style.findHoleProperty(contour);
    }
    bool draggingEnd() const { return (state.flags & State::kDraggingIntervalEnd) != 0; }
    bool draggingMaterial() const { return (state.flags & State::kDraggingMaterial) != 0; }
    bool selected(int side, int contour, int interval) const {
        return state.side == side && state.contour == contour && state.interval == interval;
    }

    void draw(Profile& profile, const Placement& place) const {
        if (state.flags & State::kShowAnchors) drawAnchors(profile, place);
        if (state.flags & State::kShowIntervals) drawIntervals(profile, place);
        if (state.flags & State::kShowIntervals && place.side == State::kPerimeter) drawFaceIcons();
        if (draggingEnd() && state.side == place.side) drawDraggedEnd(profile, place);
    }

    void drawIntervals(Profile& profile, const Placement& place) const {
        InputProfile2* outline = profile.getOutline();
        for (int c = 0; outline && c < outline->getCompositeCount(); ++c) {
            ProfilePropertyPart* record = part(place.side, c);
            CompositeCurve2 composite;
            if (!record || !upwardComposite(&profile, c, composite)) continue;
            for (int i = 0; i < record->intervals.count(); ++i) {
                const MtlInterval& interval = record->intervals[i];
                Vector2 p, n;
                if (!composite.getPointAtFraction(interval.start, p, &n)) continue;
                const Vector2 at = place.point(p), d = place.direction(unit({-n[0], -n[1]}));
                if (i == 0) {
                    if (place.side == State::kPerimeter) drawIntervalPin(at, d, s);
                } else if (!(draggingEnd() && selected(place.side, c, i))) {
                    drawIntervalArrow(at, d, s,
                                      onBreakpoint(breaks(place.side), c, interval.start) ? 0 : 1);
                }
                if (draggingMaterial() && selected(place.side, c, i)) continue;
                drawIcon(intervalIconCentre(composite, interval, place, s), s, interval.mtlIndex,
                         false);
            }
        }
    }

    // The faces' icons beside the first and last tick, where the splits' gestures look for them.
    void drawFaceIcons() const {
        const double x = -(style.isLathe() ? kLatheFaceIconX : kFaceIconX);
        const double drop = kIconDistance + kIconDrop;
        drawIcon({x, state.minimumY - drop * s}, s, style.getFrontMtlIdx(), false);
        drawIcon({x, state.maximumY + (kIconDistance - kIconDrop) * s}, s, style.getBackMtlIdx(),
                 false);
    }

    void drawDraggedEnd(Profile& profile, const Placement& place) const {
        const bool landsOnCorner =
            onBreakpoint(breaks(place.side), state.contour, state.dragFraction);
        drawIntervalArrow(state.cursor, unit(state.dragDirection), s, landsOnCorner ? 0 : 1);
        ProfilePropertyPart* record = part(place.side, state.contour);
        CompositeCurve2 composite;
        if (!record || state.interval < 0 || state.interval >= record->intervals.count() ||
            !upwardComposite(&profile, state.contour, composite))
            return;
        const MtlInterval& interval = record->intervals[state.interval];
        drawHighlight(&composite, &interval, place, state, style.isLathe());
        drawIcon(intervalIconCentre(composite, interval, place, s), s, interval.mtlIndex, true);
    }

    // While a material is carried: its icon beside the pointer.
    void drawDraggedMaterial() const {
        if (!draggingMaterial() || state.dragMode != State::kInterval) return;
        const double dx = state.side == State::kPerimeter ? kIconHalf
                          : state.side == State::kHole    ? -kIconHalf
                                                          : 0;
        const double dy = state.side == State::kNoSide ? 0 : -kIconHalf;
        drawIcon({state.cursor[0] + dx * s, state.cursor[1] + dy * s}, s, state.draggedMaterial,
                 true);
    }
};

// ---------------------------------------------------------------------------- labels and guides

void drawSplitsLabels(const ViewRenderParams& params, const State& state, bool lathe, double px) {
    const ColorF colour = contrastLabelColor(params.backgroundColor);
    const double d = kProfileLabelLine * px;
    const double range = state.maximumY - state.minimumY;
    const double scale = lathe ? std::min(1.0, range > 0 ? (range / px) / range : 1.0)
                               : std::min(1.0, (-kSplitsMirrorSum / px) / kProfileFullSizePixels);
    auto label = [&](const char* text, double x, double y, bool vertical) {
        drawWorldLabel(params, text, x, y, kProfileLabelDepth, vertical, nullptr, &colour, scale);
    };
    auto centredAt = [&](const char* text, double x) {
        return x - 0.5 * scale * measureLabel(params, text, true);
    };
    // Vertical labels centred on y = 50.
    auto verticalStart = [&](const char* text) {
        return 50 + scale * (0.4 * AString(text).length() * d - d);
    };
    if (lathe) {
        label("FRONT", centredAt("FRONT", kSplitsMirrorSum), state.maximumY - 1.1 * scale * d,
              false);
        label("BACK", centredAt("BACK", kSplitsMirrorSum), state.minimumY - 0.1 * scale * d, false);
        return;
    }
    label("HOLES", -1.1 * scale * d, verticalStart("HOLES"), true);
    label("OUTSIDE", kSplitsMirrorSum, verticalStart("OUTSIDE"), true);
    label("FRONT", centredAt("FRONT", -17), -0.1 * scale * d, false);
    label("BACK", centredAt("BACK", -17), 100 - 1.1 * scale * d, false);
}

void drawSplitsGuides(const State& state, bool lathe) {
    const double lo = state.minimumY, hi = state.maximumY;
    auto line = [](double x1, double y1, double x2, double y2) {
        glVertex3d(x1, y1, 0);
        glVertex3d(x2, y2, 0);
    };
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, kStipple);
    glColor3f(kGuideGrey, kGuideGrey, kGuideGrey);
    glBegin(GL_LINES);
    if (lathe) {
        line(kSplitsMirrorSum, lo + 15, kSplitsMirrorSum, hi - 15);
    } else {
        line(0, lo, 0, hi);
        line(kSplitsMirrorSum, lo - 10, kSplitsMirrorSum, hi + 10);
    }
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    const double from = lathe ? -16 : -2, to = lathe ? -50 : -31;
    for (double y : {lo, hi})
        line(from, y, to, y);
    glEnd();
}

// ---------------------------------------------------------------------------- the view

void drawStyle(Scene* scene, ViewRenderParams& params, Camera& camera, State& state) {
    ObjectXStyle& style = *state.style;
    const bool lathe = style.isLathe();
    const double px = params.orthoPixelSize > 0 ? params.orthoPixelSize : 1.0;
    Profile* perimeter = style.getPerimProfile();
    Profile* hole = style.getHoleProfile();
    glPushMatrix();
    if (state.layout == ProfileViewLayout::bandEditor) {
        ViewRenderParams band = params;
        band.showSecondProfile = 1;
        band.profileOutlineFlag = 1;
        drawProfileEditGrid(scene, band, &camera);
    } else {
        drawSplitsLabels(params, state, lathe, px);
        drawSplitsGuides(state, lathe);
    }
    const Overlays overlays{state, style, px};
    if (perimeter) {
        const Placement place{state.layout, State::kPerimeter};
        drawProfilePolyline(*perimeter, state.zoom, place, params);
        overlays.draw(*perimeter, place);
        if (lathe) {
            Placement shadow{state.layout, State::kPerimeter};
            shadow.shifted = true;
            shadow.full = false;
            shadow.stippled = true;
            drawProfilePolyline(*perimeter, state.zoom, shadow, params);
        }
    }
    if (!lathe && hole) {
        // A hole that follows the perimeter is shown faint and is not edited on its own.
        const bool follows = style.getTrackProfile() || hole == perimeter;
        Placement place{state.layout, State::kHole};
        place.full = !follows;
        place.stippled = follows;
        drawProfilePolyline(*hole, state.zoom, place, params);
        if (!follows) overlays.draw(*hole, place);
    }
    overlays.drawDraggedMaterial();
    glPopMatrix();
}

}  // namespace

double profileDisplayX(ProfileViewLayout layout, int side, double x) {
    const bool band = layout == ProfileViewLayout::bandEditor;
    if (side == State::kPerimeter) return (band ? kBandMirrorSum : kSplitsMirrorSum) - x;
    return band ? x + kBandHoleShift : x;
}

double profileLocalX(ProfileViewLayout layout, int side, double displayX) {
    const bool band = layout == ProfileViewLayout::bandEditor;
    if (side == State::kPerimeter) return (band ? kBandMirrorSum : kSplitsMirrorSum) - displayX;
    return band ? displayX - kBandHoleShift : displayX;
}

bool upwardComposite(Profile* profile, int index, CompositeCurve2& out) {
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    const CompositeCurve2* composite = outline && index >= 0 && index < outline->getCompositeCount()
                                           ? outline->getComposite(index)
                                           : nullptr;
    if (!composite) return false;
    out = *composite;
    out.orientUpward();
    return true;
}

void profileVerticalRange(ObjectXStyle& style, double& minimum, double& maximum) {
    minimum = 0;
    maximum = 100;
    if (!style.isLathe()) return;
    Profile* profile = style.getPerimProfile();
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    Vector2Array low, high;
    if (outline && outline->collectOpenEnds(low, high) == 0 && low.count() > 0) {
        double lo = low[0][1], hi = low[0][1];
        for (const Vector2Array* ends : {&low, &high})
            for (int i = 0; i < ends->count(); ++i) {
                lo = std::min(lo, std::trunc((*ends)[i][1]));
                hi = std::max(hi, std::trunc((*ends)[i][1]));
            }
        minimum = std::trunc(lo);
        maximum = hi;
    } else if (profile) {
        double box[4];
        profile->get2DBounds(box);
        if (box[2] <= box[3]) {
            minimum = std::trunc(box[2]);
            maximum = std::trunc(box[3]);
        }
    }
    minimum -= kLatheMargin;
    maximum += kLatheMargin;
}

int drawProfileView(Scene* scene, ViewRenderParams& params, Camera& camera, ObjectX* /*object*/,
                    ProfileViewState* state) {
    const ScopedViewGLState kept;

    writeOrthoRectangle(params, camera);
    beginFrameGL(scene, params);
    // The camera's sub-rectangle projection spreads the ortho width across the view's width in
    // square pixels, which is the rectangle written above and what the gestures map pixels by;
    // the viewers' under-scan choice would stretch it by the view's aspect.
    const uint8_t projectionFlag = params.projectionFlag,
                  fitToCameraAspect = params.fitToCameraAspect;
    params.projectionFlag = 1;
    params.fitToCameraAspect = 0;
    setupCameraGL(scene, params, camera);
    params.projectionFlag = projectionFlag;
    params.fitToCameraAspect = fitToCameraAspect;
    glDisable(GL_LIGHTING);
    for (int i = 0; i < 8; ++i)
        glDisable(GLenum(GL_LIGHT0 + i));
    // Drawn back to front (labels, lines, marks), so that the marks cover the lines whatever the
    // camera's clip range does with depth.
    glDisable(GL_DEPTH_TEST);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    if (state && state->style) {
        profileVerticalRange(*state->style, state->minimumY, state->maximumY);
        drawStyle(scene, params, camera, *state);
    }
    if (params.showViewBorder) drawViewBorder(scene, params);

    return 0;
}

const unsigned char* materialIconPixels(int materialIndex) {
    static const IconSet icons;
    return icons.pixels[size_t(materialIndex >= 0 && materialIndex < 6 ? materialIndex : 6)].data();
}
