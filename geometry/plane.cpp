#include "geometry/plane.h"

#include <cmath>

#include "core/vector_ops.h"

int Plane::setFromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    const Vector3 e1 = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const Vector3 e2 = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    double length = 0.0;
    const Vector3 n = normalizeVector3(crossVector3(e1, e2), &length);
    if (!(length > 0.0)) {
        a = b = c = d = 0.0;
        return -1;
    }
    a = n[0];
    b = n[1];
    c = n[2];
    d = -dotVector3(n, p0);
    return 0;
}

Plane computePolygonPlane(const Vector3* points, int count, int* result) {
    Plane plane;
    if (result) *result = -1;
    if (count < 3) return plane;
    Vector3 n = {0, 0, 0}, centroid = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const Vector3& p = points[i];
        const Vector3& q = points[(i + 1) % count];
        n[0] += (p[1] - q[1]) * (p[2] + q[2]);
        n[1] += (p[2] - q[2]) * (p[0] + q[0]);
        n[2] += (p[0] - q[0]) * (p[1] + q[1]);
        for (int k = 0; k < 3; ++k)
            centroid[k] += p[k];
    }
    double length = 0.0;
    n = normalizeVector3(n, &length);
    if (!(length > 0.0)) return plane;
    for (int k = 0; k < 3; ++k)
        centroid[k] /= count;
    plane.a = n[0];
    plane.b = n[1];
    plane.c = n[2];
    plane.d = -dotVector3(n, centroid);
    if (result) *result = 0;
    return plane;
}
