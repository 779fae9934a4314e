#include "render/transform_box_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/transform.h"
#include "render/view_render_params.h"

namespace transformbox {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr double kPanelZ = 0.06;

Vector3 middle(const Vector3& a, const Vector3& b) {
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

// A handle square about the point: one pixel more to the right, and one pixel more upward for
// the handles of the upper edge, downward for the others, as the outline loop is one pixel wider
// and higher on those sides.
HandleSquare squareAt(const Vector3& at, double h, double p, bool upperEdge) {
    HandleSquare s;
    s.left = at[0] - h;
    s.right = at[0] + h + p;
    s.bottom = upperEdge ? at[1] - h : at[1] - h - p;
    s.top = upperEdge ? at[1] + h + p : at[1] + h;
    s.z = at[2];
    return s;
}

// v turned by the degrees about z, added to a, as the single-precision vertices are sent.
Vector3 turnedFrom(const Vector3& a, const Matrix4& turn, double x, double y, double z) {
    const Vector3 v = transformPoint(turn, {x, y, 0.0});
    return {double(float(a[0] + v[0])), double(float(a[1] + v[1])), double(float(z))};
}

// The largest x and y of the path corners 0 to 3 placed by the path matrix.
Vector2 panelAnchor(const ViewRenderParams& params) {
    double xb = -1e300, yb = -1e300;
    for (int i = 0; i < 4; ++i) {
        const Vector3 c{params.pathParameters[size_t(3 * i)], params.pathParameters[size_t(3 * i + 1)],
                        params.pathParameters[size_t(3 * i + 2)]};
        const Vector3 placed = transformPoint(params.pathMatrix, c);
        xb = std::max(xb, placed[0]);
        yb = std::max(yb, placed[1]);
    }
    return {xb, yb};
}

}  // namespace

std::array<Vector3, 8> boxCornersNumbered(const Bounds3D& box) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[size_t(i)] = {(i & 1) ? box.maxX : box.minX, (i & 2) ? box.maxY : box.minY,
                              (i & 4) ? box.maxZ : box.minZ};
    return corners;
}

std::array<Vector3, 8> placeBoxCorners(const std::array<Vector3, 8>& corners,
                                       const Matrix4* placement, bool flat) {
    std::array<Vector3, 8> placed;
    for (size_t i = 0; i < 8; ++i) {
        Vector3 c{corners[i][0], corners[i][1], corners[i][2] + kLift};
        if (placement) c = transformPoint(*placement, c);
        if (flat && i < 4) c[2] = 0.0;
        placed[i] = c;
    }
    return placed;
}

double placementTurnDegrees(const Matrix4* placement) {
    if (!placement) return 0.0;
    Transform t("trs", "xyz");
    t.setMatrix(*placement);
    return t.getRotate()[2];
}

std::array<Vector3, 4> rotateHandleBase(const Vector3& a, float r, double z, double degrees) {
    const Matrix4 turn = makeEulerRotationMatrix(0.0, 0.0, degrees);
    return {turnedFrom(a, turn, -r, 0, z), turnedFrom(a, turn, -r, r / 2.0, z),
            turnedFrom(a, turn, r, r / 2.0, z), turnedFrom(a, turn, r, 0, z)};
}

std::array<Vector3, 9> rotateHandleArc(const Vector3& a, float r, double z, double degrees) {
    const Matrix4 turn = makeEulerRotationMatrix(0.0, 0.0, degrees);
    const Vector3 centre = transformPoint(turn, {0.0, r / 2.0, 0.0});
    std::array<Vector3, 9> arc;
    for (int k = 0; k < 9; ++k) {
        const float b = (22.5f * float(k) + float(degrees)) * kRadiansPerDegree;
        arc[size_t(k)] = {double(float(a[0] + centre[0] + r * std::cos(b))),
                          double(float(a[1] + centre[1] + r * std::sin(b))), double(float(z))};
    }
    return arc;
}

FlatBox flatBoxOf(const std::array<Vector3, 8>& c, const Vector3& pivot, double turnDegrees,
                  double p) {
    const double h = kHandlePixels * p, r = kRotateRadiusPixels * p;
    FlatBox box;
    box.outline = {c[0], Vector3{c[1][0] + p, c[1][1], c[1][2]},
                   Vector3{c[3][0] + p, c[3][1] + p, c[3][2]},
                   Vector3{c[2][0], c[2][1] + p, c[2][2]}};
    const Vector3 top = middle(c[2], c[3]);
    box.handles = {squareAt(c[0], h, p, false),  squareAt(c[1], h, p, false),
                   squareAt(c[3], h, p, true),   squareAt(c[2], h, p, true),
                   squareAt(middle(c[0], c[1]), h, p, false),
                   squareAt(middle(c[1], c[3]), h, p, false), squareAt(top, h, p, true),
                   squareAt(middle(c[0], c[2]), h, p, false)};
    box.rotateBase = rotateHandleBase(top, float(r), kLift, turnDegrees);
    box.rotateArc = rotateHandleArc(top, float(r), kLift, turnDegrees);
    box.pivotCross = {Vector3{pivot[0] - 2 * h, pivot[1], kLift},
                      Vector3{pivot[0] + 2 * h + p, pivot[1], kLift},
                      Vector3{pivot[0], pivot[1] - 2 * h - p, kLift},
                      Vector3{pivot[0], pivot[1] + 2 * h, kLift}};
    return box;
}

bool hasShapeSlider(const ViewRenderParams& params, int k) {
    return shapeSliderValue(params, k) != -1.0;
}

double shapeSliderValue(const ViewRenderParams& params, int k) {
    switch (k) {
        case 1: return params.auxValue1;
        case 2: return params.auxValue2;
        case 3: return params.auxValue3;
        case 4: return params.auxValue4;
        default: return -1.0;
    }
}

bool hasShapePanel(const ViewRenderParams& params) {
    return hasShapeSlider(params, 1) || params.auxFlag5;
}

Vector3& getShapePanelPoint(Vector3& out, int k, const ViewRenderParams& params, double f,
                            bool labelRow) {
    const double p = params.orthoPixelSize;
    const Vector2 anchor = panelAnchor(params);
    const double y = anchor[1] - 16 * p - 34 * p * (k - 1) - (labelRow ? 0.0 : 6 * p);
    out = {anchor[0] + 15 * p + kSliderPixels * p * f, y, kPanelZ};
    return out;
}

Vector3& panelPixelToWorld(Vector3& out, double x, double y, const ViewRenderParams& params) {
    const double p = params.orthoPixelSize;
    const Vector2 anchor = panelAnchor(params);
    out = {anchor[0] + p * x, anchor[1] - p * y, kPanelZ};
    return out;
}

void getShapePanelRects(const ViewRenderParams& params, Bounds3D& title, Bounds3D& separator,
                        Bounds3D& body) {
    int rows = params.auxFlag5 ? 1 : 0;
    for (int k = 1; k <= kSliderCount; ++k) rows += hasShapeSlider(params, k) ? 1 : 0;
    const double a = params.auxInt1, b = params.auxInt2;
    const auto grow = [&params](Bounds3D& box, double x0, double y0, double x1, double y1) {
        Vector3 point;
        box.extend(panelPixelToWorld(point, x0, y0, params));
        box.extend(panelPixelToWorld(point, x1, y1, params));
    };
    grow(title, a + 5, -14 - b, a + 175, -4 - b);
    grow(separator, a + 5, -4 - b, a + 175, -3 - b);
    grow(body, a + 5, -3 - b, a + 175, 35.0 * rows - b - 15);
}

double getShapePanelValue(const ViewRenderParams& params, const Vector3& point) {
    const double p = params.orthoPixelSize;
    const double x0 = panelAnchor(params)[0] + 15 * p;
    if (point[0] <= x0) return 0.0;
    if (point[0] >= x0 + kSliderPixels * p) return 1.0;
    return (point[0] - x0) / (kSliderPixels * p);
}

}  // namespace transformbox
