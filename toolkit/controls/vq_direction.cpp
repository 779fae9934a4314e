// The direction control: angles and vectors, the preset spots, and the mouse.

#include "toolkit/controls/vq_direction.h"

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/window/vq_loops.h"

namespace {

constexpr double kDirectionDegreesPerRadian = 57.2957786667;
constexpr double kDirectionShortestVector = 1e-5;
constexpr double kDirectionSnap = 0.0001;

// Rotation elements this close to 0 or 1 are taken as 0 or 1, so that the quarter turns give
// exact axes.
Matrix4 directionSnappedRotation(double rx, double ry, double rz) {
    Matrix4 m = makeEulerRotationMatrix(rx, ry, rz, "zyx");
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double& e = m.at(row, column);
            if (std::fabs(e) < kDirectionSnap) e = 0.0;
            if (std::fabs(e - 1.0) < kDirectionSnap) e = 1.0;
        }
    }
    return m;
}

// The angle in degrees whose cosine is c, for a c that rounding may have put past +-1.
double directionAcosDegrees(double c) {
    return std::acos(std::clamp(c, -1.0, 1.0)) * kDirectionDegreesPerRadian;
}

// Whether an azimuth, truncated to whole degrees and reduced to 0..359, faces away (91..269).
bool directionOnBackSide(double v) {
    double whole = std::fmod(std::trunc(v), 360.0);
    if (whole < 0) whole += 360.0;
    return whole >= 91.0 && whole <= 269.0;
}

}  // namespace

vqDirection::vqDirection(const vqRect& rect, vqWindow* parent, int id,
                         const vqDirectionOptions& options)
    : vqControl(rect, parent, options.label ? options.label : "", id),
      sphere_(options.sphere),
      h_(std::isfinite(options.h) ? options.h : 0.0),
      v_(std::isfinite(options.v) ? options.v : 0.0) {
    create();
}

vqDirection::~vqDirection() = default;

void vqDirection::initialize() {
    vqControl::initialize();
    sphere_ = false;
    h_ = v_ = 0.0;
    dragging_ = false;
    backSide_ = false;
}

// ---- Angles and vectors ----

void vqDirection::getAngles(double* h, double* v) const {
    if (h) *h = h_;
    if (v) *v = v_;
}

void vqDirection::setAngles(double h, double v) {
    if (std::isfinite(h)) h_ = h;
    if (std::isfinite(v)) v_ = v;
    redraw();
}

void vqDirection::getDirectionVector(double* x, double* y, double* z) {
    computeDirectionVector(x, y, z);
}

void vqDirection::setDirectionVector(double x, double y, double z) {
    setFromVector(x, y, z);
}

void vqDirection::computeDirectionVector(double* x, double* y, double* z) {
    const Matrix4 rotation =
        sphere_ ? directionSnappedRotation(h_, v_, 0.0) : directionSnappedRotation(0.0, 0.0, h_);
    const Vector3 start = sphere_ ? Vector3{0.0, 0.0, -1.0} : Vector3{0.0, 1.0, 0.0};
    const Vector3 p = transformPoint(rotation, start);
    if (x) *x = p[0];
    if (y) *y = p[1];
    if (z) *z = -p[2];
}

void vqDirection::setFromVector(double x, double y, double z) {
    double length = 0.0;
    const Vector3 m = normalizeVector3({x, y, z}, &length);
    if (!(length >= kDirectionShortestVector) || !std::isfinite(length)) {
        h_ = v_ = 0.0;
        return;
    }
    // The exact inverse of computeDirectionVector: a direction to the left (negative x) has a
    // positive horizontal angle, as the mouse rules give it.
    if (sphere_) {
        const Vector3 n = normalizeVector3({x, 0.0, z});
        double azimuth = directionAcosDegrees(n[2]);
        if (n[0] > 0) azimuth = 360.0 - azimuth;
        v_ = azimuth;
        h_ = 90.0 - directionAcosDegrees(m[1]);
    } else {
        const Vector3 n = normalizeVector3({x, y, 0.0});
        double direction = directionAcosDegrees(n[1]);
        if (n[0] > 0) direction = 360.0 - direction;
        h_ = direction;
    }
}

// ---- Preset spots ----

bool vqDirection::hitTestPresetSpot(double* h, double* v, int x, int y, int cx, int cy, bool back) {
    const int t = cx / 5;
    auto inBand = [t](int p, int c) { return p >= c - t + 1 && p <= c + t + 1; };
    const int diagonalX = int(0.7071 * cx);
    const int diagonalY = int(0.7071 * cy);
    struct Spot {
        bool hit;
        double h, v;
    };
    const Spot spots[] = {
        {inBand(x, cx) && inBand(y, cy), 0, back ? 180.0 : 0.0},
        {inBand(x, cx) && y <= t, 90, 0},
        {inBand(x, cx) && y >= 2 * cy - t, -90, 0},
        {x <= t && inBand(y, cy), 0, 90},
        {x >= 2 * cx - t && inBand(y, cy), 0, -90},
        {inBand(x, cx + diagonalX) && inBand(y, cy + diagonalY), -45, -90},
        {inBand(x, cx - diagonalX) && inBand(y, cy + diagonalY), -45, 90},
        {inBand(x, cx + diagonalX) && inBand(y, cy - diagonalY), 45, -90},
        {inBand(x, cx - diagonalX) && inBand(y, cy - diagonalY), 45, 90},
    };
    for (const Spot& spot : spots) {
        if (!spot.hit) continue;
        if (h) *h = spot.h;
        if (v) *v = spot.v;
        return true;
    }
    return false;
}

// ---- The mouse ----

vqDirection::Ball vqDirection::ball() {
    vqRect c;
    getClientRect(c);
    const int hw = c.width() / 2;
    const int hh = c.height() / 2;
    return {c.left() + hw - 1, c.top() + hh - 1, hw, hh};
}

void vqDirection::pointAt(const vqPoint& spot, bool back) {
    const Ball b = ball();
    if (hitTestPresetSpot(&h_, &v_, spot.x, spot.y, b.cx, b.cy, back)) return;
    // A ball too small to have half sizes points straight ahead.
    h_ = b.hh > 0 ? double(b.cy - spot.y) * 90.0 / b.hh : 0.0;
    const double w = b.hw > 0 ? double(b.cx - spot.x) * 90.0 / b.hw : 0.0;
    if (!back)
        v_ = w;
    else
        v_ = w >= 0 ? 180.0 - w : -180.0 - w;
}

bool vqDirection::onMouseDown(vqEvent& event) {
    if (isDisabled()) return false;
    std::shared_ptr<const bool> alive = lifeToken();
    notifyDragBegins(Vector2{h_, v_});
    if (!*alive) return false;
    press_ = event.point;
    pressH_ = h_;
    pressV_ = v_;
    backSide_ = directionOnBackSide(v_);
    dragging_ = false;
    vqControl::onMouseDown(event);
    if (*alive) onMouseMove(event);
    return false;
}

bool vqDirection::onMouseMove(vqEvent& event) {
    if (isDisabled()) return false;
    std::shared_ptr<const bool> alive = lifeToken();
    if (isMouseDown()) {
        if (event.point.x != press_.x || event.point.y != press_.y) dragging_ = true;
        if (dragging_) {
            const int dx = event.point.x - press_.x;
            const int dy = event.point.y - press_.y;
            if (sphere_) {
                v_ = backSide_ ? pressV_ + dx : pressV_ - dx;
                h_ = std::clamp(pressH_ - dy, -90.0, 90.0);
            } else {
                h_ = pressH_ - dx;
            }
            redraw();
            if (vqShell().realtimeSliders() != vqIsShiftKeyDown())
                notifyDragContinues(Vector2{h_, v_});
            if (!*alive) return false;
        }
    } else {
        hover_ = event.point;
    }
    vqControl::onMouseMove(event);
    return false;
}

bool vqDirection::onMouseUp(vqEvent& event) {
    if (isDisabled()) {
        notifyDragEnds(Vector2{h_, v_});
        return false;
    }
    std::shared_ptr<const bool> alive = lifeToken();
    if (!dragging_) pointAt(press_, false);
    // The angles are what the parent hears: the release ends the press without a click.
    suppressClick_ = true;
    vqControl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = false;
    notifyDragEnds(Vector2{h_, v_});
    return false;
}

bool vqDirection::onDoubleClick(vqEvent& event) {
    if (isDisabled()) return false;
    // The double click stands for the second press: it points at the back of its spot. The
    // release that follows ends no click.
    press_ = event.point;
    pointAt(press_, true);
    dragging_ = true;
    redraw();
    notifyChange(Vector2{h_, v_});
    return false;
}

bool vqDirection::onCommand(vqEvent& event) {
    if (event.id != 0 && event.commandValue() == 1) {
        redraw();
        notifyChange(Vector2{h_, v_});
    }
    return false;
}

bool vqDirection::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}
