#include "geometry/shape2d_db.h"

#include <algorithm>
#include <vector>

#include "geometry/vector_helpers.h"

namespace {

void copyList(const IntArray& source, IntArray& out, bool empty) {
    out.removeAll();
    if (empty || source.count() > Geo2Interface::kMaxContourIndices) return;
    out = source;
}

void appendList(IntArray& out, int count, const int* list) {
    if (!list) return;
    for (int i = 0; i < count; ++i)
        out.append(list[i]);
}

}  // namespace

int Geo2Interface::addContourWithPoints(int kind, int tag, int n, const Vector2* points,
                                        const Vector2* normals, const Vector2* thirds,
                                        double /*polylineLength*/) {
    std::vector<int> p(size_t(std::max(n, 0))), m(p.size()), t(p.size());
    for (int i = 0; i < n; ++i) {
        p[size_t(i)] = addPoint(points[i]);
        m[size_t(i)] = addNormal(normals[i]);
        t[size_t(i)] = addTexCoord(thirds[i]);
    }
    return addContour(kind, tag, n, p.data(), n, m.data(), n, t.data());
}

Shape2DB::Contour& Shape2DB::appendContourRecord(int kind, int tag) {
    Contour& c = *contours_.appendSlots(1);
    c.length = 0.0;
    c.kind = kind;
    c.tag = tag;
    c.points.setCount(0);
    c.normals.setCount(0);
    c.thirds.setCount(0);
    c.measuredLength = -1.0;
    return c;
}

int Shape2DB::addContourWithPoints(int kind, int tag, int n, const Vector2* points,
                                   const Vector2* normals, const Vector2* thirds,
                                   double measuredLength) {
    // The arrays grow as they would through addPoint, addNormal, addTexCoord and addContour.
    Contour& c = appendContourRecord(kind, tag);
    if (n > 0) {
        const int firstPoint = points_.count(), firstNormal = normals_.count();
        const int firstThird = thirds_.count();
        points_.appendAll(points, n);
        normals_.appendAll(normals, n);
        thirds_.appendAll(thirds, n);
        int* p = c.points.appendSlots(n);
        int* m = c.normals.appendSlots(n);
        int* t = c.thirds.appendSlots(n);
        for (int i = 0; i < n; ++i) {
            p[i] = firstPoint + i;
            m[i] = firstNormal + i;
            t[i] = firstThird + i;
        }
    }
    c.measuredLength = measuredLength;
    return contours_.count() - 1;
}

void Shape2DB::clear() {
    // setCount keeps the blocks (and the contour records their index lists): a port refills its
    // geometry on every change of its outline, and fresh blocks cost more than the filling.
    points_.setCount(0);
    normals_.setCount(0);
    thirds_.setCount(0);
    contours_.setCount(0);
}

int Shape2DB::addContour(int kind, int tag, int pointCount, const int* points, int normalCount,
                         const int* normals, int thirdCount, const int* thirds) {
    Contour& c = appendContourRecord(kind, tag);
    appendList(c.points, pointCount, points);
    appendList(c.normals, normalCount, normals);
    appendList(c.thirds, thirdCount, thirds);
    return contours_.count() - 1;
}

const Vector2* Shape2DB::getPoint(int i) const {
    return i >= 0 && i < points_.count() ? &points_[i] : nullptr;
}

Vector2 Shape2DB::getTexCoord(int i) const {
    return i >= 0 && i < thirds_.count() ? thirds_[i] : Vector2{0, 0};
}

Vector2 Shape2DB::getNormal(int i) const {
    return i >= 0 && i < normals_.count() ? normals_[i] : Vector2{0, 0};
}

int Shape2DB::getContour(int i, int& kind, int& tag, IntArray& points, IntArray& normals,
                         IntArray& thirds) const {
    if (i < 0 || i >= contours_.count()) return -1;
    const Contour& c = contours_[i];
    kind = c.kind;
    tag = c.tag;
    const bool tooLong = c.points.count() > kMaxContourIndices;
    copyList(c.points, points, tooLong);
    copyList(c.normals, normals, tooLong);
    copyList(c.thirds, thirds, tooLong);
    return 0;
}

const Shape2DB::Contour* Shape2DB::contour(int i) const {
    return i >= 0 && i < contours_.count() ? &contours_[i] : nullptr;
}

Bounds2D Shape2DB::getContourBounds(int i) const {
    Bounds2D box;
    const Contour* c = contour(i);
    if (!c) return box;
    for (int p : c->points) {
        if (p >= 0 && p < points_.count()) extendRange2D(box, points_[p][0], points_[p][1]);
    }
    return box;
}

void Shape2DB::updateContourLength(int i) {
    if (i < 0 || i >= contours_.count()) return;
    Contour& c = contours_[i];
    if (c.kind != kContourFixedLength) c.length = polylineLength(c);
}

double Shape2DB::polylineLength(const Contour& c) const {
    if (c.measuredLength >= 0.0) return c.measuredLength;
    double length = 0.0;
    for (int k = 1; k < c.points.count(); ++k) {
        const int a = c.points[k - 1], b = c.points[k];
        if (a < 0 || b < 0 || a >= points_.count() || b >= points_.count()) continue;
        length += distance2D(points_[a], points_[b]);
    }
    return length;
}

double Shape2DB::getContourLength(int i) const {
    const Contour* c = contour(i);
    return c ? c->length : 0.0;
}

int Shape2DB::removeContour(int i) {
    if (i < 0 || i >= contours_.count()) return -1;
    contours_.remove(i);
    return 0;
}

void Shape2DB::getLoosePoints(IntArray& out) const {
    std::vector<uint8_t> used(points_.count(), 0);
    for (const Contour& c : contours_) {
        for (int p : c.points) {
            if (p >= 0 && p < points_.count()) used[p] = 1;
        }
    }
    for (int p = 0; p < points_.count(); ++p) {
        if (!used[p]) out.append(p);
    }
}

bool Shape2DB::nearestOnPolyline(const Contour& c, const Vector2& p, bool closing, int& segment,
                                 double& t, double& along) const {
    const int n = c.points.count();
    for (int k = 0; k < n; ++k) {
        if (c.points[k] < 0 || c.points[k] >= points_.count()) return false;
    }
    if (n == 0) return false;
    if (n == 1) {
        segment = 0;
        t = 0.0;
        along = 0.0;
        return true;
    }
    double best = 1e300, walked = 0.0;
    const int segments = closing ? n : n - 1;
    for (int k = 0; k < segments; ++k) {
        const Vector2& a = points_[c.points[k]];
        const Vector2& b = points_[c.points[(k + 1) % n]];
        const Vector2 ab = subtractVectors2(b, a);
        const double len2 = dotVector2(ab, ab);
        const double s =
            len2 > 0.0 ? std::clamp(dotVector2(subtractVectors2(p, a), ab) / len2, 0.0, 1.0) : 0.0;
        const Vector2 q = addVectors2(a, scaleVector2(ab, s));
        const Vector2 d = subtractVectors2(p, q);
        const double dist2 = dotVector2(d, d);
        if (dist2 < best) {
            best = dist2;
            segment = k;
            t = s;
            along = walked + s * std::sqrt(len2);
        }
        walked += std::sqrt(len2);
    }
    return true;
}

int Shape2DB::extractSpan(int i, double startFraction, double endFraction,
                          Vector2Array& out) const {
    const Contour* c = contour(i);
    if (!c || c->kind == kContourFixedLength || c->points.count() < 2 ||
        startFraction > endFraction)
        return -1;
    for (int p : c->points) {
        if (p < 0 || p >= points_.count()) return -1;
    }
    startFraction = std::clamp(startFraction, 0.0, 1.0);
    endFraction = std::clamp(endFraction, 0.0, 1.0);
    const double total = polylineLength(*c);
    if (!(total > 0.0)) return -1;
    const double from = startFraction * total, to = endFraction * total;
    double walked = 0.0;
    bool started = false;
    for (int k = 1; k < c->points.count(); ++k) {
        const Vector2& a = points_[c->points[k - 1]];
        const Vector2& b = points_[c->points[k]];
        const double len = distance2D(a, b);
        const double next = walked + len;
        auto at = [&](double s) {
            const double t = len > 0.0 ? (s - walked) / len : 0.0;
            return addVectors2(a, scaleVector2(subtractVectors2(b, a), t));
        };
        if (!started && from <= next) {
            out.append(at(from));
            started = true;
        }
        if (started) {
            if (to <= next) {
                out.append(at(to));
                return 0;
            }
            out.append(b);
        }
        walked = next;
    }
    return 0;
}

double Shape2DB::fractionAtPoint(int i, const Vector2& p) const {
    const Contour* c = contour(i);
    if (!c) return -1.0;
    int segment = 0;
    double t = 0.0, along = 0.0;
    if (!nearestOnPolyline(*c, p, false, segment, t, along)) return -1.0;
    const double total = polylineLength(*c);
    return total > 0.0 ? along / total : -1.0;
}

int Shape2DB::nearestPointOnContour(int i, const Vector2& p, Vector2& nearest,
                                    Vector2& normal) const {
    const Contour* c = contour(i);
    if (!c || c->kind == kContourFixedLength) return -1;
    int segment = 0;
    double t = 0.0, along = 0.0;
    if (!nearestOnPolyline(*c, p, c->kind == kContourClosed, segment, t, along)) return -1;
    const int n = c->points.count();
    const int ia = segment, ib = (segment + 1) % n;
    const Vector2& a = points_[c->points[ia]];
    const Vector2& b = points_[c->points[ib]];
    nearest = addVectors2(a, scaleVector2(subtractVectors2(b, a), t));
    const bool hasNormals = c->normals.count() == n && n > 0;
    Vector2 m = {0, 0};
    if (hasNormals) {
        const Vector2 na = getNormal(c->normals[ia]), nb = getNormal(c->normals[ib]);
        m = addVectors2(scaleVector2(na, 1.0 - t), scaleVector2(nb, t));
    }
    if (vectorLength2D(m) == 0.0) {
        const Vector2 d = subtractVectors2(b, a);
        m = {d[1], -d[0]};
    }
    normal = normalizeVector2(m);
    return 0;
}
