#include "render/gl/gl_scene_guides.h"
#include "render/gl/gl_frame_state.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "core/matrix_ops.h"
#include "core/scene.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "render/gl/gl_camera_setup.h"
#include "render/gl/gl_curve_drawing.h"
#include "render/render_services.h"
#include "render/view_render_params.h"

namespace {

// Display colours of the guides.
enum GuideColour : int {
    kCameraIcon = 0,
    kParentSelectedAxis = 4,
    kAxis = 12,
    kGroundGrid = 13,
    kGroundAxis = 14,
    kOrthoGrid = 15,
    kOrthoAxis = 16,
    kSketch = 17,
    kLineList = 32,
};

constexpr double kGuideRadiansPerDegree = 0.01745329278;
constexpr double kGridDepth = -1000.0, kGridAxisDepth = -999.0;
constexpr float kLargestIconGrey = 0.95f, kSmallestIconGrey = 0.1f;
// Grids give up beyond this many lines a direction: a spacing that small shows no grid anyway.
constexpr int kMostGridLines = 10000;

void setRgba(const ColorF& c) {
    glColor4f(c[0], c[1], c[2], c[3]);
}
void setRgb(const ColorF& c) {
    glColor3f(c[0], c[1], c[2]);
}

void vertex(const Vector3& p) {
    glVertex3d(p[0], p[1], p[2]);
}

void segment(const Vector3& a, const Vector3& b) {
    vertex(a);
    vertex(b);
}

// ------------------------------------------------------------------ light icons

ColorF iconColour(const Light& light) {
    const float* c = light.getColor();
    const float k = float(light.getIntensity());
    const float r = k * c[0], g = k * c[1], b = k * c[2];
    if (r > kLargestIconGrey && g > kLargestIconGrey && b > kLargestIconGrey)
        return {kLargestIconGrey, kLargestIconGrey, kLargestIconGrey, 1};
    if (r < kSmallestIconGrey && g < kSmallestIconGrey && b < kSmallestIconGrey)
        return {kSmallestIconGrey, kSmallestIconGrey, kSmallestIconGrey, 1};
    return {r, g, b, 1};
}

// Two rings of rays in the xy and yz planes around the light's position.
void drawPointLightIcon() {
    glBegin(GL_LINE_LOOP);
    for (double a = 0; a <= 360.0 - 11.25; a += 11.25)
        vertex({35 * std::sin(a * kGuideRadiansPerDegree), 35 * std::cos(a * kGuideRadiansPerDegree), 0});
    glEnd();
    glBegin(GL_LINE_LOOP);
    for (double a = 0; a <= 360.0 - 22.5; a += 22.5)
        vertex({0, 35 * std::cos(a * kGuideRadiansPerDegree), 35 * std::sin(a * kGuideRadiansPerDegree)});
    glEnd();
    glBegin(GL_LINES);
    for (int k = 0; k <= 16; ++k) {
        const double s = std::sin(22.5 * k * kGuideRadiansPerDegree), c = std::cos(22.5 * k * kGuideRadiansPerDegree);
        segment({42 * s, 42 * c, 0}, {49 * s, 49 * c, 0});
        segment({0, 42 * c, 42 * s}, {0, 49 * c, 49 * s});
    }
    glEnd();
}

// A ring of rays high up the light's z axis and the axis itself: the direction it shines from.
void drawDirectionalLightIcon() {
    glBegin(GL_LINE_LOOP);
    for (double a = 0; a <= 360.0 - 22.5; a += 22.5)
        vertex({20 * std::sin(a * kGuideRadiansPerDegree), 20 * std::cos(a * kGuideRadiansPerDegree), 150});
    glEnd();
    glBegin(GL_LINES);
    for (int k = 0; k <= 16; ++k) {
        const double s = 20 * std::sin(22.5 * k * kGuideRadiansPerDegree), c = 20 * std::cos(22.5 * k * kGuideRadiansPerDegree);
        segment({s, c, 140}, {s, c, 120});
    }
    segment({0, 0, 150}, {0, 0, -50});
    glEnd();
}

// The outer cone: eight rays, a ring, and the axis.
void drawSpotLightIcon(const Light& light) {
    double inner = 0, outer = 0;
    light.getSpotAngles(false, inner, outer);
    const double sb = std::sin(outer * kGuideRadiansPerDegree), cb = std::cos(outer * kGuideRadiansPerDegree);
    const auto at = [&](double r, double phi) {
        return Vector3{r * sb * std::sin(phi * kGuideRadiansPerDegree), r * sb * std::cos(phi * kGuideRadiansPerDegree), -r * cb};
    };
    glBegin(GL_LINES);
    for (int k = 0; k < 8; ++k) {
        segment({0, 0, 0}, at(100, 45.0 * k));
        segment(at(110, 45.0 * k), at(120, 45.0 * k));
    }
    glEnd();
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k <= 8; ++k)
        vertex(at(100, 45.0 * k));
    glEnd();
    glBegin(GL_LINES);
    segment({0, 0, 0}, {0, 0, -350});
    glEnd();
}

void drawLightIcon(Light& light) {
    setRgb(iconColour(light));
    glPushMatrix();
    switch (light.getLightType()) {
        case ShadingLight::kPoint: {
            const Vector3 t = light.getTransform().getTranslate();
            glTranslated(t[0], t[1], t[2]);
            drawPointLightIcon();
            break;
        }
        case ShadingLight::kDirectional: {
            Matrix4 turn = light.getWorldMatrix();
            turn[12] = turn[13] = turn[14] = 0.0;
            glMultMatrixd(turn.m.data());
            drawDirectionalLightIcon();
            break;
        }
        case ShadingLight::kSpot:
            glMultMatrixd(light.getWorldMatrix().m.data());
            drawSpotLightIcon(light);
            break;
        default:
            break;
    }
    glPopMatrix();
}

// ------------------------------------------------------------------ camera icon

void drawRectangle(double z, double half) {
    glBegin(GL_LINE_LOOP);
    vertex({-half, -half, z});
    vertex({half, -half, z});
    vertex({half, half, z});
    vertex({-half, half, z});
    glEnd();
}

// A film reel around (y 25, z centre) in the plane x = 5, and a zigzag through its points.
void drawReel(double centre) {
    const auto at = [centre](int k, double x) {
        const double a = 22.5 * k * kGuideRadiansPerDegree;
        return Vector3{x, 25 + 15 * std::sin(a), centre + 15 * std::cos(a)};
    };
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < 16; ++k)
        vertex(at(k, 5));
    glEnd();
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < 16; ++k)
        vertex(at(k, k % 2 ? 5 : -5));
    glEnd();
}

void drawCameraIcon() {
    drawRectangle(0, 10);
    drawRectangle(40, 10);
    drawRectangle(-20, 10);
    glBegin(GL_LINES);
    for (double x : {-10.0, 10.0})
        for (double y : {-10.0, 10.0}) {
            segment({x, y, 0}, {x, y, 40});
            segment({0, 0, 0}, {x, y, -20});
        }
    glEnd();
    drawReel(4);
    drawReel(36);
}

}  // namespace

void forGridValues(float first, float end, float spacing, bool endIncluded,
                   const std::function<void(float)>& line) {
    if (!(spacing > 0.0f)) return;
    int lines = 0;
    for (float v = first; endIncluded ? v <= end : v < end; v += spacing) {
        if (++lines > kMostGridLines || v + spacing == v) return;
        line(v);
    }
}


GLDebugLists& glDebugLists() {
    static GLDebugLists lists;
    return lists;
}

void drawOrthoGrid(Scene* /*scene*/, const ViewRenderParams& params, Camera* /*camera*/) {
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (params.showOrthoGrid) {
        const double left = params.orthoLeft, right = params.orthoRight;
        const double bottom = params.orthoBottom, top = params.orthoTop;
        const double s = params.orthoGridSpacing;
        if (params.orthoGridValue >= 0.00001 && 5 * params.orthoPixelSize < s) {
            setRgba(params.displayColors[kOrthoGrid]);
            glBegin(GL_LINES);
            forGridValues(float(std::trunc(left / s) * s - s), float(std::trunc(right / s) * s + s),
                          float(s), false, [&](float x) {
                              segment({x, bottom - 1, kGridDepth}, {x, top + 1, kGridDepth});
                          });
            forGridValues(float(std::trunc(bottom / s) * s - s), float(std::trunc(top / s) * s + s),
                          float(s), false, [&](float y) {
                              segment({left - 1, y, kGridDepth}, {right + 1, y, kGridDepth});
                          });
            glEnd();
        }
        glLineWidth(2);
        setRgba(params.displayColors[kOrthoAxis]);
        glBegin(GL_LINES);
        if (left < 0 && right > 0)
            segment({0, bottom - 1, kGridAxisDepth}, {0, top + 1, kGridAxisDepth});
        if (bottom < 0 && top > 0)
            segment({left - 1, 0, kGridAxisDepth}, {right + 1, 0, kGridAxisDepth});
        glEnd();
        glLineWidth(1);
    }
    glPopMatrix();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void drawGroundGrid(Scene* /*scene*/, const ViewRenderParams& params) {
    const GLDebugLists& debug = glDebugLists();
    if (debug.occlusionRays.count() > 0) {
        glColor4f(0, 0, 1, 1);
        glBegin(GL_LINES);
        for (int i = 1; i < debug.occlusionRays.count(); ++i)
            segment(debug.occlusionRays[0], debug.occlusionRays[i]);
        glEnd();
        glPointSize(5);
        glBegin(GL_POINTS);
        for (int i = 1; i < debug.occlusionRays.count(); ++i)
            vertex(debug.occlusionRays[i]);
        glEnd();
    }
    if (debug.points.count() > 0) {
        glColor4f(1, 1, 0, 1);
        glLineWidth(2);
        glBegin(GL_LINES);
        for (int i = 1; i < debug.points.count(); ++i)
            segment(debug.points[0], debug.points[i]);
        glEnd();
        glColor4f(0.8f, 0.8f, 0, 1);
        glPointSize(30);
        glBegin(GL_POINTS);
        for (int i = 1; i < debug.points.count(); ++i)
            vertex(debug.points[i]);
        glEnd();
    }
    glColor4f(1, 1, 0, 1);
    for (const Bounds3D& box : debug.boxes) {
        const auto c = getBoxCorners(box);
        glBegin(GL_LINES);
        // Corner i has bit 0 for x, 1 for y, 2 for z maximal: edges join corners one bit apart.
        for (int i = 0; i < 8; ++i)
            for (int bit : {1, 2, 4})
                if (!(i & bit)) segment(c[i], c[i | bit]);
        glEnd();
    }
    glPointSize(1);
    glLineWidth(1);

    if (!params.selectionFlag2 || !params.showGroundGrid || renderServices().timelineDragging())
        return;
    const double h = params.groundGridHeight, e = params.groundGridExtent;
    setRgba(params.displayColors[kGroundGrid]);
    glBegin(GL_LINES);
    forGridValues(float(params.groundGridSpacing), float(e), float(params.groundGridSpacing), true,
                  [&](float t) {
                      segment({e, h, t}, {-e, h, t});
                      segment({e, h, -t}, {-e, h, -t});
                      segment({t, h, e}, {t, h, -e});
                      segment({-t, h, e}, {-t, h, -e});
                  });
    glEnd();
    glLineWidth(2);
    setRgba(params.displayColors[kGroundAxis]);
    glBegin(GL_LINES);
    segment({e, h, 0}, {-e, h, 0});
    segment({0, h, e}, {0, h, -e});
    glEnd();
    glLineWidth(1);
}

void drawLightIcons(Scene* scene, const ViewRenderParams& params) {
    if (!params.showLightIcons) return;
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    disableTextureTargets();
    const int count = scene ? scene->getMemberCount(kMemberTypeLight) : 0;
    for (int i = 0; i < count; ++i) {
        auto* light = dynamic_cast<Light*>(scene->getMember(kMemberTypeLight, i));
        if (light && light->isVisibleInTree()) drawLightIcon(*light);
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void drawDefaultCameraIcon(Scene* scene, const ViewRenderParams& params, Camera* viewCamera) {
    Camera* camera = findCameraByName(scene, kDefaultCameraName);
    if (!camera || camera == viewCamera || !params.showDefaultCameraIcon) return;
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    disableTextureTargets();
    setRgb(params.displayColors[kCameraIcon]);
    glPushMatrix();
    glMultMatrixd(camera->getWorldMatrix().m.data());
    drawCameraIcon();
    glPopMatrix();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void drawAxisCross(const ViewRenderParams& params, const Matrix4& matrix, const Vector3& origin,
                   bool large, bool thick, bool parentSelected) {
    const double half = large ? 10 : 2;
    setRgb(params.displayColors[parentSelected ? kParentSelectedAxis : kAxis]);
    if (thick) glLineWidth(2);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glPushMatrix();
    glMultMatrixd(matrix.m.data());
    glBegin(GL_LINES);
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 from = origin, to = origin;
        from[axis] -= half;
        to[axis] += half;
        segment(from, to);
    }
    glEnd();
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glLineWidth(1);
}

Matrix4 frameFromDirection(const Vector3& d) {
    Vector3 u, v;
    if (std::fabs(d[2]) >= 0.999999999) {
        u = {d[2], 0, -d[0]};
        v = {0, 1, 0};
    } else {
        u = {-d[2] * d[0], -d[2] * d[1], 1 - d[2] * d[2]};
        const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        u = {u[0] / length, u[1] / length, u[2] / length};
        v = {d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2], d[0] * u[1] - d[1] * u[0]};
    }
    Matrix4 m;
    m.setAxesAndOrigin({0, 0, 0}, u, v, d);
    return m;
}

void drawDirectionArrow(const ViewRenderParams& /*params*/, const Vector3& direction) {
    const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                    direction[2] * direction[2]);
    if (!(length > 0.0)) return;
    glPushAttrib(GL_ENABLE_BIT);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    disableTextureTargets();
    glLineWidth(2);
    glColor4f(0.7f, 0.7f, 1.0f, 0.25f);
    const Vector3 unit = {direction[0] / length, direction[1] / length, direction[2] / length};
    glMultMatrixd(frameFromDirection(unit).m.data());
    glBegin(GL_LINES);
    for (int k = 0; k < 100; ++k)
        segment({0, 2 * std::sin(10.8 * k * kGuideRadiansPerDegree), k - 50.0},
                {0, 2 * std::sin(10.8 * (k + 1) * kGuideRadiansPerDegree), k - 49.0});
    for (const Vector3& barb : {Vector3{-5, 0, 45}, {5, 0, 45}, {0, 5, 45}, {0, -5, 45}})
        segment({0, 0, 50}, barb);
    glEnd();
    glLineWidth(1);
    glPopMatrix();
    glPopAttrib();
    glDisable(GL_BLEND);
}

void drawLineList(Scene* /*scene*/, const ViewRenderParams& params) {
    const Vector3Array& points = params.linePoints;
    if (!params.showLineList || points.count() == 0) return;
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    setRgba(params.displayColors[kLineList]);
    glLineWidth(2);
    const bool ownColours = params.lineColors.count() == points.count();
    glBegin(GL_LINES);
    for (int i = 0; i < points.count(); ++i) {
        if (ownColours) setRgba(params.lineColors[i]);
        vertex(points[i]);
    }
    glEnd();
    glLineWidth(1);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void drawSketchPolyline(Scene* /*scene*/, const ViewRenderParams& params) {
    const Vector2Array& points = params.sketchPoints;
    if (points.count() == 0) return;
    const double p = params.orthoPixelSize, s = kHandleSize * p;
    setRgb(params.displayColors[kSketch]);
    const double x = points[0][0], y = points[0][1];
    glBegin(GL_QUADS);
    glVertex3d(x - s, y - s - p, 0);
    glVertex3d(x + s + p, y - s - p, 0);
    glVertex3d(x + s + p, y + s, 0);
    glVertex3d(x - s, y + s, 0);
    glEnd();
    glBegin(GL_LINE_STRIP);
    for (const Vector2& point : points)
        glVertex3d(point[0], point[1], 0);
    glEnd();
}
