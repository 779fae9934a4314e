#include "app/views/camera_tools.h"

#include <algorithm>
#include <cmath>

#include "app/views/tool_vectors.h"
#include "core/matrix_ops.h"
#include "objects/cameras/camera.h"

using namespace toolvec;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The factors that turn a motion over the whole view into a camera move: Track's offset (in
// half-widths), Dolly's exponent and Tumble's degrees. A handheld camera moves slower: it turns
// about its own eye, so the same angle sweeps the picture faster.
double trackFactor(int mode) {
    return mode == Camera::ORBIT ? 2.0 : mode == Camera::HANDHELD ? 0.52 : 0.67;
}
double dollyFactor(int mode) {
    return mode == Camera::HANDHELD ? 0.67 : mode == Camera::LOOKAT ? 1.0 : 2.0;
}
double tumbleDegreesPerView(int mode) {
    return mode == Camera::HANDHELD ? 67.0 : 200.0;
}
constexpr double kRollDegreesPerView = 200.0;
constexpr double kLookAtRadiansPerDegree = 0.01;

Vector3 ownAxis(Camera& camera, int row) {
    return camera.getTransform().getMatrix().getAxis(row);
}

bool isPlaced(int mode) {
    return mode == Camera::ORBIT || mode == Camera::HANDHELD || mode == Camera::LOOKAT;
}

// The eye (and the target of a LOOKAT camera) move by the offset from their press values.
void moveEyeFrom(Camera& camera, const CameraPress& press, const Vector3& offset) {
    camera.setEye(plus(press.points[0], offset));
    if (camera.getMode() == Camera::LOOKAT) camera.setTarget(plus(press.points[1], offset));
}

void recordEye(Camera& camera, CameraPress& press) {
    press.points[0] = camera.getEye();
    press.points[1] = camera.getTarget();
}

void pressTrack(Camera& camera, const Bounds3D& sceneBounds, CameraPress& press) {
    const int mode = camera.getMode();
    if (!isPlaced(mode)) return;
    const bool ortho = camera.getProjection() != Camera::PERSPECTIVE;
    double halfWidth = camera.getOrthoWidth() * 0.5;
    if (mode == Camera::ORBIT) {
        press.points[0] = camera.getTarget();
        if (!ortho)
            halfWidth = camera.getDistance() * 0.5 * camera.getAperture() / camera.getLens();
    } else {
        recordEye(camera, press);
        // The whole diagonal: a free camera has no target depth to pan at.
        if (!ortho) halfWidth = boundsDiagonal(sceneBounds);
    }
    const double halfHeight = halfWidth / camera.getAspect();
    press.axisU = times(ownAxis(camera, 0), -halfWidth);
    press.axisV = times(ownAxis(camera, 1), -halfHeight);
}

void dragTrack(Camera& camera, const CameraPress& press, const PointerMotion& motion) {
    const int mode = camera.getMode();
    if (!isPlaced(mode)) return;
    Vector3 offset;
    if (motion.inUnits) {
        offset = combine(normalizeVector3(press.axisU), motion.dx, normalizeVector3(press.axisV),
                         motion.dy);
    } else {
        const double f = trackFactor(mode);
        offset = combine(press.axisU, motion.dx * f / motion.w, press.axisV,
                         motion.dy * f / motion.h);
    }
    if (mode == Camera::ORBIT)
        camera.setTarget(plus(press.points[0], offset));
    else
        moveEyeFrom(camera, press, offset);
}

void pressDolly(Camera& camera, const Bounds3D& sceneBounds, CameraPress& press) {
    press.orthoWidth = camera.getOrthoWidth();
    const int mode = camera.getMode();
    if (mode == Camera::ORBIT) {
        press.points[0] = {0, 0, camera.getDistance()};
    } else if (mode == Camera::HANDHELD || mode == Camera::LOOKAT) {
        press.axisU = times(ownAxis(camera, 2), -boundsDiagonal(sceneBounds));
        recordEye(camera, press);
    }
}

void dragDolly(Camera& camera, const CameraPress& press, const PointerMotion& motion,
               const CameraLimits& limits) {
    const int mode = camera.getMode();
    const double v = motion.dy * dollyFactor(mode) / motion.h;
    const double shrink = std::exp(-v);
    const double width = motion.inUnits ? press.orthoWidth - motion.dy : press.orthoWidth * shrink;
    camera.setOrthoWidth(std::max(width, limits.minOrthoWidth));
    if (mode == Camera::ORBIT) {
        const double from = press.points[0][2];
        const double distance = motion.inUnits ? from - motion.dy : from * shrink;
        camera.setDistance(std::max(distance, limits.minDistance));
    } else if (mode == Camera::HANDHELD || mode == Camera::LOOKAT) {
        const Vector3 offset = motion.inUnits ? times(normalizeVector3(press.axisU), motion.dy)
                                              : times(press.axisU, v);
        moveEyeFrom(camera, press, offset);
    }
}

void pressTumble(Camera& camera, CameraPress& press) {
    const int mode = camera.getMode();
    if (mode == Camera::ORBIT || mode == Camera::HANDHELD) {
        press.angles = {camera.getTumbleLeftRight(), camera.getTumbleUpDown(), camera.getRoll()};
    } else if (mode == Camera::LOOKAT) {
        press.angles = minus(camera.getEye(), camera.getTarget());
        press.axisU = ownAxis(camera, 0);
        press.axisV = ownAxis(camera, 1);
    }
}

void dragTumble(Camera& camera, const CameraPress& press, const PointerMotion& motion) {
    const int mode = camera.getMode();
    double a = motion.dx, b = motion.dy;
    if (!motion.inUnits) {
        a = motion.dx * tumbleDegreesPerView(mode) / motion.w;
        b = motion.dy * tumbleDegreesPerView(mode) / motion.h;
    }
    if (mode == Camera::ORBIT || mode == Camera::HANDHELD) {
        camera.setTumbleLeftRight(press.angles[0] - a);
        camera.setTumbleUpDown(press.angles[1] + b);
    } else if (mode == Camera::LOOKAT) {
        // A keyboard step is in degrees; a drag turns 0.01 radian per unit of a and b.
        const double scale = motion.inUnits ? kPi / 180.0 : kLookAtRadiansPerDegree;
        const Vector3 turn = combine(press.axisU, b * scale, press.axisV, -a * scale);
        const Vector3 arm = transformVector(makeAxisAngleRotationMatrix(turn), press.angles);
        camera.setEye(plus(camera.getTarget(), arm));
    }
}

void zoomToBox(Camera& camera, const ViewportRect& viewport, const double press[2],
               const double release[2]) {
    const int width = viewport.right - viewport.left;
    const int height = viewport.bottom - viewport.top;
    const double aspect = double(width) / double(height);
    const int x0 = int(std::min(press[0], release[0])), y0 = int(std::min(press[1], release[1]));
    const int x1 = int(std::max(press[0], release[0])), y1 = int(std::max(press[1], release[1]));
    const Vector3 p0 = orthoViewToWorld(&camera, width, height, aspect, x0, y0);
    const Vector3 p1 = orthoViewToWorld(&camera, width, height, aspect, x1, y1);
    const double boxWidth = p1[0] - p0[0];
    const double boxHeight = p0[1] - p1[1];
    const Vector3 centre{(p0[0] + p1[0]) * 0.5, (p0[1] + p1[1]) * 0.5, 0.0};
    const Vector3 shift = minus(centre, camera.getTarget());
    camera.setEye(plus(camera.getEye(), shift));
    camera.setTarget(plus(camera.getTarget(), shift));
    camera.setOrthoWidth(std::max(boxWidth, aspect * boxHeight));
}

void zoomPerspective(Camera& camera, double u, double v, bool zoomOut) {
    const double distance = camera.getDistance();
    const double lens = camera.getLens();
    if (!zoomOut && !(lens < distance)) return;
    double half = camera.getMode() == Camera::HANDHELD
                      ? distance3(camera.getEye(), camera.getTarget())
                      : distance;
    if (!zoomOut) half *= 0.5;
    const double s = zoomOut ? -1.0 : 1.0;
    const double q = half / lens;
    const double x = camera.getAperture() * q * u * s;
    const double y = camera.getAperture() * q * v * s / camera.getAspect();
    const Matrix4 world = camera.getWorldMatrix();
    const Vector3 eye = transformPoint(world, {x, y, -half * s});
    const Vector3 target = transformPoint(world, {x, y, -distance});
    camera.setEye(eye);
    camera.setTarget(target);
    camera.setDistance(distance3(eye, target));
}

void zoomOrthographic(Camera& camera, double u, double v, bool zoomOut) {
    const double width = camera.getOrthoWidth();
    const double factor = zoomOut ? 1.6666666666666667 : 0.6;
    const double reach = zoomOut ? 0.6666666666666667 : 0.4;
    const double x = width * u * reach;
    const double y = width * v * reach / camera.getAspect();
    const Matrix4 world = camera.getWorldMatrix();
    const Vector3 eye = transformPoint(world, {x, y, 0});
    const Vector3 target = transformPoint(world, {x, y, -camera.getDistance()});
    if (zoomOut) {
        // Out moves the view away from the clicked point.
        camera.setEye(minus(times(camera.getEye(), 2.0), eye));
        camera.setTarget(minus(times(camera.getTarget(), 2.0), target));
    } else {
        camera.setEye(eye);
        camera.setTarget(target);
    }
    camera.setOrthoWidth(width * factor);
}

}  // namespace

double boundsDiagonal(const Bounds3D& box) {
    if (box.isEmpty()) return 0.0;
    const Vector3 diagonal{box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ};
    const double squared = dotVector3(diagonal, diagonal);
    return squared > 0.0 ? std::sqrt(squared) : 0.0;
}

CameraPress pressCameraTool(CameraTool tool, Camera& camera, const Bounds3D& sceneBounds) {
    CameraPress press;
    switch (tool) {
        case CameraTool::track:
            pressTrack(camera, sceneBounds, press);
            break;
        case CameraTool::dolly:
            pressDolly(camera, sceneBounds, press);
            break;
        case CameraTool::tumble:
            pressTumble(camera, press);
            break;
        case CameraTool::roll:
            press.angles[2] = camera.getRoll();
            break;
        case CameraTool::scale:
            break;
    }
    return press;
}

void dragCameraTool(CameraTool tool, Camera& camera, const CameraPress& press,
                    const PointerMotion& motion, const CameraLimits& limits) {
    if (motion.w == 0 || motion.h == 0) return;
    switch (tool) {
        case CameraTool::track:
            dragTrack(camera, press, motion);
            break;
        case CameraTool::dolly:
            dragDolly(camera, press, motion, limits);
            break;
        case CameraTool::tumble:
            dragTumble(camera, press, motion);
            break;
        case CameraTool::roll:
            camera.setRoll(press.angles[2] + (motion.inUnits ? motion.dx
                                                             : kRollDegreesPerView * motion.dx /
                                                                   motion.w));
            break;
        case CameraTool::scale:
            break;
    }
}

void zoomCamera(Camera& camera, const ViewportRect& viewport, const double press[2],
                const double release[2], bool zoomOut, bool flatView) {
    if (viewport.isEmpty()) return;
    if (!zoomOut && flatView && std::abs(release[0] - press[0]) > 10.0 &&
        std::abs(release[1] - press[1]) > 10.0) {
        zoomToBox(camera, viewport, press, release);
        return;
    }
    const double u = (release[0] - viewport.left) / double(viewport.right - viewport.left) - 0.5;
    const double v =
        (release[1] - viewport.bottom) / double(viewport.top - viewport.bottom) - 0.5;
    if (camera.getProjection() == Camera::PERSPECTIVE)
        zoomPerspective(camera, u, v, zoomOut);
    else
        zoomOrthographic(camera, u, v, zoomOut);
}
