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

bool clippedTriangleBox(const Vector3& a, const Vector3& b, const Vector3& c, const KdBox& clip,
                        double pad, KdBox& out) {
    // Clip the triangle by the six planes of the widened box in turn (Sutherland-Hodgman): each
    // plane adds at most one corner, so nine points hold any result. A point made on a plane
    // takes the plane's value exactly; only such made points are rounded, so only they are
    // widened (a face's own corners keep the box exact where faces meet).
    struct ClipPoint {
        Vector3 p;
        bool made;
    };
    // Left unset but for the corners: setting all eighteen points took a tenth of the clipping.
    ClipPoint buffers[2][9];
    buffers[0][0] = {a, false};
    buffers[0][1] = {b, false};
    buffers[0][2] = {c, false};
    int count = 3;
    int current = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int upper = 0; upper < 2; ++upper) {
            const double plane = upper ? clip[axis + 3] + pad : clip[axis] - pad;
            const ClipPoint* in = buffers[current];
            auto inside = [&](const Vector3& p) {
                return upper ? p[axis] <= plane : p[axis] >= plane;
            };
            bool all = true;
            for (int i = 0; i < count && all; ++i)
                all = inside(in[i].p);
            if (all) continue;
            ClipPoint* kept = buffers[current ^ 1];
            int next = 0;
            for (int i = 0; i < count; ++i) {
                const Vector3& p = in[i].p;
                const Vector3& q = in[i + 1 == count ? 0 : i + 1].p;
                const bool pIn = inside(p);
                if (pIn) kept[next++] = in[i];
                if (pIn != inside(q)) {
                    const double s = (plane - p[axis]) / (q[axis] - p[axis]);
                    Vector3 crossing;
                    for (int k = 0; k < 3; ++k)
                        crossing[k] = p[k] + s * (q[k] - p[k]);
                    crossing[axis] = plane;
                    kept[next++] = {crossing, true};
                }
            }
            if (next == 0) return false;
            count = next;
            current ^= 1;
        }
    }
    KdBox box{clip[3], clip[4], clip[5], clip[0], clip[1], clip[2]};
    for (int i = 0; i < count; ++i) {
        const ClipPoint& point = buffers[current][i];
        const double widen = point.made ? pad : 0.0;
        for (int axis = 0; axis < 3; ++axis) {
            box[axis] = std::min(box[axis], point.p[axis] - widen);
            box[axis + 3] = std::max(box[axis + 3], point.p[axis] + widen);
        }
    }
    return boxIntersect(box, clip, out);
}

double clippingPad(const KdBox& faceBox) {
    double reach = 0.0;
    for (double value : faceBox)
        reach = std::max(reach, std::fabs(value));
    return 1e-9 * (1.0 + reach);
}

bool rayBoxIntervalFromDirection(const KdBox& box, const Vector3& origin, const Vector3& direction,
                                 double& entry, int& entryAxis, double& exit, int& exitAxis) {
    std::array<int, 3> signs;
    Vector3 inverses;
    rayDirectionSigns(direction, signs, inverses);
    return rayBoxInterval(box, origin, signs, inverses, entry, entryAxis, exit, exitAxis);
}
