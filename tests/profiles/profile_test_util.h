#pragma once
// Reading flattened contours back in tests.

#include <cmath>
#include <vector>

#include "geometry/shape2d_db.h"

struct FlatContour {
    int kind = -1;
    int tag = -1;
    std::vector<Vector2> points;
    std::vector<Vector2> normals;
    std::vector<Vector2> thirds;

    // Half the shoelace sum, closing from the last point to the first: positive when the
    // contour runs counter-clockwise.
    double signedArea() const {
        double sum = 0.0;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector2& a = points[i];
            const Vector2& b = points[(i + 1) % points.size()];
            sum += a[0] * b[1] - b[0] * a[1];
        }
        return 0.5 * sum;
    }
};

inline FlatContour readContour(const Shape2DB& db, int i) {
    FlatContour c;
    IntArray p, n, t;
    if (db.getContour(i, c.kind, c.tag, p, n, t) != 0) return c;
    for (int k : p)
        c.points.push_back(*db.getPoint(k));
    for (int k : n)
        c.normals.push_back(db.getNormal(k));
    for (int k : t)
        c.thirds.push_back(db.getTexCoord(k));
    return c;
}
