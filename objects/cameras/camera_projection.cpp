// The camera's view computations: projection matrices, view rays, the image fitted into a pixel
// rectangle, and the view-volume planes with their box test.

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "objects/cameras/camera.h"

// ------------------------------------------------------------------------------- projections

Matrix4 Camera::projectionFromWindow(double halfWidth, double halfHeight, double offsetX,
                                     double offsetY, Window* window) const {
    Window w;
    w.left = -halfWidth + 2.0 * halfWidth * offsetX;
    w.right = halfWidth + 2.0 * halfWidth * offsetX;
    w.bottom = -halfHeight + 2.0 * halfHeight * offsetY;
    w.top = halfHeight + 2.0 * halfHeight * offsetY;
    if (window) *window = w;

    const double n = nearClip_;
    const double f = farClip_;
    Matrix4 m = makeZeroMatrix();
    if (projection_ == PERSPECTIVE) {
        m[0] = 2.0 * n / (w.right - w.left);
        m[5] = 2.0 * n / (w.top - w.bottom);
        m[8] = (w.right + w.left) / (w.right - w.left);
        m[9] = (w.top + w.bottom) / (w.top - w.bottom);
        // Depth -1 at the near distance and +1 at the far one: what lies beyond the far clip is
        // clipped, as the camera's clip range says.
        m[10] = -(f + n) / (f - n);
        m[11] = -1.0;
        m[14] = -2.0 * f * n / (f - n);
    } else {
        m[0] = 2.0 / (w.right - w.left);
        m[5] = 2.0 / (w.top - w.bottom);
        m[10] = -2.0 / (f - n);
        m[12] = -(w.right + w.left) / (w.right - w.left);
        m[13] = -(w.top + w.bottom) / (w.top - w.bottom);
        m[14] = -(f + n) / (f - n);
        m[15] = 1.0;
    }
    return m;
}

namespace {

// The growth that lets an area narrower than the camera's image still show all of it.
double narrowAreaScale(double cameraAspect, double areaAspect) {
    return areaAspect > 0.0 && areaAspect < cameraAspect ? cameraAspect / areaAspect : 1.0;
}

}  // namespace

Matrix4 Camera::getProjectionMatrix(double scale, double offsetX, double offsetY, double areaAspect,
                                    Window* window, bool depthPass) const {
    const double imageAspect = scale * aspect_;
    const double s = narrowAreaScale(aspect_, areaAspect);
    const double grow = 1.0 + underScan_;
    double halfWidth;
    if (projection_ == PERSPECTIVE)
        halfWidth = s * grow * aperture_ * nearClip_ / (2.0 * lens_);
    else
        halfWidth = (depthPass ? 1.0 : s) * grow * orthoWidth_ / 2.0;
    return projectionFromWindow(halfWidth, halfWidth / imageAspect, offsetX, offsetY, window);
}

Matrix4 Camera::getProjectionMatrixUnderScan(double scale, double offsetX, double offsetY,
                                             double areaAspect, Window* window) const {
    const double imageAspect = scale * aspect_;
    const double s = narrowAreaScale(aspect_, areaAspect);
    const double grow = 1.0 + underScan_;
    double halfWidth;
    if (projection_ == PERSPECTIVE)
        halfWidth = s * grow * aperture_ * nearClip_ * imageAspect / (2.0 * lens_);
    else
        halfWidth = s * grow * orthoWidth_ * imageAspect / 2.0;
    return projectionFromWindow(halfWidth, halfWidth / imageAspect, offsetX, offsetY, window);
}

Matrix4 Camera::getSubRectProjectionMatrix(double viewAspect, double pixelAspect, double offsetX,
                                           double offsetY, Window* window) const {
    const double grow = 1.0 + underScan_;
    const double halfWidth = projection_ == PERSPECTIVE
                                 ? grow * aperture_ * nearClip_ / (2.0 * lens_)
                                 : grow * orthoWidth_ / 2.0;
    return projectionFromWindow(halfWidth, halfWidth / (viewAspect * pixelAspect), offsetX, offsetY,
                                window);
}

Matrix4 Camera::getSubRectProjectionMatrixSimple(double viewAspect, double pixelAspect,
                                                 double offsetX, double offsetY) const {
    const double grow = 1.0 + underScan_;
    double halfWidth, halfHeight;
    if (projection_ == PERSPECTIVE) {
        halfHeight = grow * aperture_ * nearClip_ / (2.0 * lens_) / (viewAspect * pixelAspect);
        halfWidth = aspect_ * halfHeight;
    } else {
        halfWidth = grow * orthoWidth_ / 2.0;
        if (pixelAspect < aspect_) {
            halfHeight = halfWidth / (aspect_ * viewAspect);
            halfWidth = halfHeight * pixelAspect * viewAspect;
        } else {
            halfHeight = halfWidth / (viewAspect * pixelAspect);
        }
    }
    return projectionFromWindow(halfWidth, halfHeight, offsetX, offsetY, nullptr);
}

Matrix4 Camera::getBasicProjectionMatrix(double aspect) const {
    const double halfWidth =
        projection_ == PERSPECTIVE ? aperture_ * nearClip_ / (2.0 * lens_) : orthoWidth_ / 2.0;
    return projectionFromWindow(halfWidth, halfWidth / aspect, 0.0, 0.0, nullptr);
}

// --------------------------------------------------------------------------------- view rays

Camera::Ray Camera::getViewRay(double u, double v) const {
    Ray ray;
    if (projection_ == PERSPECTIVE) {
        const double nearHalfWidth = aperture_ * nearClip_ / (2.0 * lens_);
        const double farHalfWidth = aperture_ * farClip_ / (2.0 * lens_);
        ray.nearPoint = {(2.0 * u - 1.0) * nearHalfWidth, (2.0 * v - 1.0) * nearHalfWidth / aspect_,
                         -nearClip_};
        ray.farPoint = {(2.0 * u - 1.0) * farHalfWidth, (2.0 * v - 1.0) * farHalfWidth / aspect_,
                        -farClip_};
    } else {
        const Window w = getOrthoExtents();
        const double x = (1.0 - u) * w.left + u * w.right;
        const double y = (1.0 - v) * w.bottom + v * w.top;
        ray.nearPoint = {x, y, -nearClip_};
        ray.farPoint = {x, y, -farClip_};
    }
    return ray;
}

Camera::Ray Camera::getWorldRay(double u, double v) {
    Ray ray = getViewRay(u, v);
    const Matrix4& world = getWorldMatrix();
    ray.nearPoint = transformPoint(world, ray.nearPoint);
    ray.farPoint = transformPoint(world, ray.farPoint);
    return ray;
}

// ---------------------------------------------------------------------------------- viewport

Camera::PixelRect Camera::computeViewport(const PixelRect& rect, double aspect) const {
    const int32_t w = std::abs(rect.x1 - rect.x0);
    const int32_t h = std::abs(rect.y1 - rect.y0);
    if (w == 0 || h == 0 || !(aspect > 0.0) || !std::isfinite(aspect)) return {};
    const double ratio = double(w) / double(h);

    PixelRect out = rect;
    if (aspect < ratio) {
        const int32_t margin = (w - int32_t(double(h) * aspect)) / 2;
        out = {margin, w - margin - 1, rect.y0, rect.y1};
    } else if (aspect > ratio) {
        const int32_t margin = (h - int32_t(double(w) / aspect)) / 2;
        out = {rect.x0, rect.x1, margin, h - margin - 1};
    }
    if (underScan_ > 0.0) {
        // Held to the rectangle itself, so that no under-scan overflows the pixel counts.
        const int32_t dw = int32_t(std::min(double(w), double(w) * underScan_)) / 2;
        const int32_t dh = int32_t(std::min(double(h), double(h) * underScan_)) / 2;
        out.x0 += dw;
        out.x1 -= dw;
        out.y0 += dh;
        out.y1 -= dh;
    }
    return out;
}

// ------------------------------------------------------------------------------- view volume

bool Camera::buildFrustum(const float* modelView, const float* projection) {
    double c[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += double(modelView[row * 4 + k]) * double(projection[k * 4 + column]);
            c[row * 4 + column] = sum;
        }
    // Each plane is the clip-space w column plus or minus the x, y or z column.
    const struct {
        int column;
        double sign;
    } rule[kPlaneCount] = {{0, -1.0}, {0, 1.0}, {1, 1.0}, {1, -1.0}, {2, 1.0}, {2, -1.0}};
    for (int p = 0; p < kPlaneCount; ++p)
        for (int row = 0; row < 4; ++row)
            planes_[p][row] = c[row * 4 + 3] + rule[p].sign * c[row * 4 + rule[p].column];
    return true;
}

bool Camera::intersectsFrustum(const Bounds3D& box) const {
    const std::array<Vector3, 8> corners = getBoxCorners(box);
    for (const Plane& plane : planes_) {
        int outside = 0;
        for (const Vector3& p : corners)
            if (plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3] < 0.0) ++outside;
        if (outside == 8) return false;
    }
    return true;
}
