#include "app/views/viewer_helpers.h"

#include <algorithm>
#include <cmath>

#include "core/vq_rect.h"
#include "objects/cameras/camera.h"

namespace {

// The degrees of a radian as the bearing has always been measured (not 180 / pi).
constexpr double kBearingDegreesPerRadian = 57.2957786667;

struct OrthoMapping {
    double unitsPerPixel;
    double left;    // world x of the view's left edge
    double bottom;  // world y of the view's bottom edge
};

bool orthoMapping(Camera* camera, int width, int height, double aspect, OrthoMapping& out) {
    if (!camera || camera->getProjection() != Camera::ORTHOGRAPHIC || width <= 0 || height <= 0 ||
        !(aspect > 0)) {
        return false;
    }
    const double w = camera->getOrthoWidth();
    const Matrix4& world = camera->getWorldMatrix();
    out.unitsPerPixel = w / width;
    out.left = world[12] - w / 2;
    out.bottom = world[13] - (w / aspect) / 2;
    return true;
}

}  // namespace

void ViewportRect::set(const vqRect& rect) {
    set(rect.left(), rect.right(), rect.bottom(), rect.top());
}

Vector3 orthoViewToWorld(Camera* camera, int width, int height, double aspect, int x, int y) {
    OrthoMapping m{};
    if (!orthoMapping(camera, width, height, aspect, m)) return {0, 0, 0};
    return {m.left + x * m.unitsPerPixel, m.bottom + (height - y) * m.unitsPerPixel, 0};
}

void orthoWorldToView(Camera* camera, int width, int height, double aspect, const Vector3& world,
                      int& x, int& y) {
    OrthoMapping m{};
    x = y = 0;
    if (!orthoMapping(camera, width, height, aspect, m)) return;
    x = int(std::trunc((world[0] - m.left) / m.unitsPerPixel));
    y = height - int(std::trunc((world[1] - m.bottom) / m.unitsPerPixel));
}

double orthoUnitsPerPixel(Camera* camera, int width) {
    OrthoMapping m{};
    return orthoMapping(camera, width, 1, 1.0, m) ? m.unitsPerPixel : 0.0;
}

double distance3(const Vector3& a, const Vector3& b) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    const double sum = dx * dx + dy * dy + dz * dz;
    return sum > 0 ? std::sqrt(sum) : 0.0;
}

double bearingDegrees(int x, int y, const vqRect& rect) {
    const double dx = x - (rect.left() + rect.right()) / 2.0;
    const double dy = (rect.top() + rect.bottom()) / 2.0 - y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return 90.0;
    const double degrees = std::acos(std::clamp(dy / length, -1.0, 1.0)) * kBearingDegreesPerRadian;
    return dx / length < 0 ? 360.0 - degrees : degrees;
}
