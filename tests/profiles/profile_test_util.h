#pragma once
// Building outlines, and reading flattened contours and keyword blocks back, in tests.

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/shape2d_db.h"
#include "profiles/input_profile2.h"
#include "tests/support/keyword_blocks.h"

// An outline holding copies of the composites.
inline InputProfile2 outlineOf(std::initializer_list<CompositeCurve2> composites) {
    InputProfile2 outline;
    for (const CompositeCurve2& c : composites)
        outline.appendComposite(c);
    return outline;
}

// One Linear curve through the points, back to the first when closed, as a composite.
inline CompositeCurve2 polyline(std::initializer_list<Vector2> pts, bool close = false) {
    Curve2 c(Curve2::Linear);
    for (const Vector2& p : pts)
        c.addPoint(p[0], p[1]);
    if (close) c.addPoint(pts.begin()[0][0], pts.begin()[0][1]);
    CompositeCurve2 comp;
    comp.appendCurve(c);
    comp.updateConnections();
    return comp;
}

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
