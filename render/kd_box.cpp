#include "render/kd_box.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

bool boxIntersect(const KdBox& a, const KdBox& b, KdBox& out) {
    bool nonEmpty = true;
    for (int axis = 0; axis < 3; ++axis) {
        out[axis] = std::max(a[axis], b[axis]);
        out[axis + 3] = std::min(a[axis + 3], b[axis + 3]);
        if (out[axis] > out[axis + 3]) nonEmpty = false;
    }
    return nonEmpty;
}

void boxUnion(const KdBox& a, const KdBox& b, KdBox& out) {
    for (int axis = 0; axis < 3; ++axis) {
        out[axis] = std::min(a[axis], b[axis]);
        out[axis + 3] = std::max(a[axis + 3], b[axis + 3]);
    }
}

double boxSurfaceArea(const KdBox& box) {
    double dx = box[3] - box[0];
    double dy = box[4] - box[1];
    double dz = box[5] - box[2];
    return 2.0 * (dx * dy + dx * dz + dy * dz);
}

bool boxIsUsable(const KdBox& box) {
    for (double v : box)
        if (!std::isfinite(v)) return false;
    return box[0] <= box[3] && box[1] <= box[4] && box[2] <= box[5];
}

int boxFlatAxisCount(const KdBox& box) {
    int flat = 0;
    for (int axis = 0; axis < 3; ++axis)
        if (box[axis + 3] <= box[axis]) ++flat;
    return flat;
}

bool rayBoxInterval(const KdBox& box, const Vector3& origin, const std::array<int, 3>& signs,
                    const Vector3& inverses, double& entry, int& entryAxis, double& exit,
                    int& exitAxis, double tolerance) {
    entry = -DBL_MAX;
    exit = DBL_MAX;
    entryAxis = -1;
    exitAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        double lo = box[axis];
        double hi = box[axis + 3];
        if (signs[axis] == 0) {
            if (!(origin[axis] >= lo && origin[axis] <= hi)) return false;
            continue;
        }
        double nearPlane = signs[axis] > 0 ? lo : hi;
        double farPlane = signs[axis] > 0 ? hi : lo;
        double tNear = (nearPlane - origin[axis]) * inverses[axis];
        double tFar = (farPlane - origin[axis]) * inverses[axis];
        if (tNear > entry) {
            entry = tNear;
            entryAxis = axis;
        }
        if (tFar < exit) {
            exit = tFar;
            exitAxis = axis;
        }
    }
    return entry <= exit + tolerance;
}

bool rayBoxIntervalFromDirection(const KdBox& box, const Vector3& origin, const Vector3& direction,
                                 double& entry, int& entryAxis, double& exit, int& exitAxis) {
    std::array<int, 3> signs;
    Vector3 inverses;
    rayDirectionSigns(direction, signs, inverses);
    return rayBoxInterval(box, origin, signs, inverses, entry, entryAxis, exit, exitAxis);
}

void rayDirectionSigns(const Vector3& direction, std::array<int, 3>& signs, Vector3& inverses) {
    for (int axis = 0; axis < 3; ++axis) {
        double d = direction[axis];
        double inverse = 1.0 / d;
        if (d != 0.0 && std::isfinite(d) && std::isfinite(inverse)) {
            signs[axis] = d > 0.0 ? 1 : -1;
            inverses[axis] = inverse;
        } else {
            signs[axis] = 0;
            inverses[axis] = 0.0;
        }
    }
}
