#include "geometry/plane.h"

#include <cmath>

#include "geometry/vector_helpers.h"

int Plane::setFromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    double length = 0.0;
    const Vector3 n =
        normalizeVector3(crossVector3(subtractVectors3(p1, p0), subtractVectors3(p2, p0)), &length);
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

void planeAxes(const Vector3& n, Vector3& u, Vector3& v) {
    // Any direction well away from n serves to start the frame.
    const Vector3 helper = std::fabs(n[0]) < 0.9 ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    u = normalizeVector3(crossVector3(helper, n));
    v = crossVector3(n, u);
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
