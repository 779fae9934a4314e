#include "profiles/curve2.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/matrix_ops.h"
#include "geometry/vector_helpers.h"
#include "profiles/cubic_math.h"

namespace {

// The bisections of the ease-curve queries stop within this distance of their target.
constexpr double kBisectionTolerance = 0.0001;

// A segment through a coordinate that cannot be measured (cubic::isUsableCoordinate) counts 0.
double segmentLength(const Curve2& c, const CubicPiece& piece) {
    if (c.isLinear()) return cubic::isUsablePiece(piece) ? distance2D(piece[0], piece[3]) : 0.0;
    return cubic::length(piece);
}

}  // namespace

double pointSegmentDistance2D(const Vector2& p, const Vector2& a, const Vector2& b,
                              Vector2* closest) {
    const Vector2 ab = subtractVectors2(b, a);
    const double len2 = dotVector2(ab, ab);
    Vector2 q = a;
    if (len2 > 0.0) {
        const double t = std::clamp(dotVector2(subtractVectors2(p, a), ab) / len2, 0.0, 1.0);
        q = {a[0] + ab[0] * t, a[1] + ab[1] * t};
    }
    if (closest) *closest = q;
    return distance2D(p, q);
}

bool Curve2::operator==(const Curve2& other) const {
    if (type_ != other.type_ || flags_ != other.flags_) return false;
    if (points_.count() != other.points_.count()) return false;
    for (int i = 0; i < points_.count(); ++i) {
        if (!(points_[i] == other.points_[i])) return false;
    }
    return true;
}

bool Curve2::sameShape(const Curve2& other, double tolerance) const {
    if (type_ != other.type_ || flags_ != other.flags_) return false;
    if (points_.count() != other.points_.count()) return false;
    for (int i = 0; i < points_.count(); ++i) {
        const Curve2Point& a = points_[i];
        const Curve2Point& b = other.points_[i];
        if (a.pType != b.pType || a.pCornerType != b.pCornerType ||
            a.pCornerRadius != b.pCornerRadius || a.pPointTightness != b.pPointTightness ||
            !(std::fabs(a.x - b.x) <= tolerance) || !(std::fabs(a.y - b.y) <= tolerance))
            return false;
    }
    return true;
}

Vector2 Curve2::getPoint(int i) const {
    if (i < 0 || i >= points_.count()) return {0.0, 0.0};
    return points_[i].position();
}

Curve2Point* Curve2::getPointRecord(int i) {
    return i >= 0 && i < points_.count() ? &points_[i] : nullptr;
}

const Curve2Point* Curve2::getPointRecord(int i) const {
    return i >= 0 && i < points_.count() ? &points_[i] : nullptr;
}

bool Curve2::isPointSelected(int i) const {
    const Curve2Point* p = getPointRecord(i);
    return p && p->selected != 0;
}

int Curve2::addPoint(double x, double y) {
    return points_.append(Curve2Point(x, y));
}

int Curve2::addPoint(const Curve2Point& p) {
    return points_.append(p);
}

int Curve2::insertPoint(const Curve2Point& p, int i) {
    return points_.insertAfter(p, i);
}

void Curve2::removePoint(int i) {
    points_.remove(i);
}

void Curve2::setPointCount(int n) {
    const int old = points_.count();
    points_.setCount(n);
    for (int i = old; i < points_.count(); ++i)
        points_[i] = Curve2Point();
}

void Curve2::setPointPosition(const Vector2& xy, int i) {
    if (Curve2Point* p = getPointRecord(i)) p->setPosition(xy);
}

Curve2Point* Curve2::getFirstAnchor() {
    return const_cast<Curve2Point*>(std::as_const(*this).getFirstAnchor());
}

Curve2Point* Curve2::getLastAnchor() {
    return const_cast<Curve2Point*>(std::as_const(*this).getLastAnchor());
}

const Curve2Point* Curve2::getFirstAnchor() const {
    const int n = points_.count();
    if (n == 0) return nullptr;
    if (type_ != Bezier || points_[0].isAnchor()) return &points_[0];
    if (n > 1 && points_[1].isAnchor()) return &points_[1];
    return nullptr;
}

const Curve2Point* Curve2::getLastAnchor() const {
    const int n = points_.count();
    if (n == 0) return nullptr;
    if (type_ != Bezier || points_[n - 1].isAnchor()) return &points_[n - 1];
    if (n > 1 && points_[n - 2].isAnchor()) return &points_[n - 2];
    return nullptr;
}

bool Curve2::raiseTrailingQuadratic() {
    const int n = points_.count();
    if (!endsInQuadraticRun(n)) return false;
    const Curve2Point a = points_[n - 3], q = points_[n - 2], b = points_[n - 1];
    const CubicPiece cubicRun = cubic::raiseQuadratic(a.position(), q.position(), b.position());
    Curve2Point h1 = q, h2 = q;
    h1.setPosition(cubicRun[1]);
    h2.setPosition(cubicRun[2]);
    points_[n - 2] = h1;
    points_.insertAfter(h2, n - 2);
    return true;
}

double Curve2::computeLength() const {
    double total = 0.0;
    CubicPiece piece;
    for (int k = 0; getSegment(k, piece); ++k)
        total += segmentLength(*this, piece);
    return total;
}

double Curve2::updateLength() {
    const double length = computeLength();
    length_.store(length);
    return length;
}

double Curve2::getLength() const {
    if (length_.isKnown()) return length_.load();
    const double length = computeLength();
    length_.store(length);
    return length;
}

bool Curve2::evaluate(double t, Vector2& point, Vector2* derivative) const {
    const int n = getSegmentCount();
    if (n == 0) return false;
    t = std::clamp(t, 0.0, 1.0);
    const double u = t * n;
    const int k = std::min(int(u), n - 1);
    CubicPiece piece{};
    getSegment(k, piece);
    const double local = u - k;
    point = cubic::point(piece, local);
    if (derivative) *derivative = scaleVector2(cubic::derivative(piece, local), double(n));
    return true;
}

bool Curve2::getPointAndTangentAtFraction(double t, Vector2& point, Vector2& tangent) const {
    MeasuredPath path;
    path.append(*this);
    return path.pointAt(t, point, tangent);
}

bool Curve2::getPointAtX(Vector2& out, double x) const {
    if (getSegmentCount() == 0) return false;
    x = std::clamp(x, 0.0, 1.0);
    double lo = 0.0, hi = 1.0, t = 0.5;
    Vector2 p;
    for (int i = 0; i < 100; ++i) {
        t = 0.5 * (lo + hi);
        evaluate(t, p);
        if (std::fabs(p[0] - x) <= kBisectionTolerance) break;
        if (p[0] < x) {
            lo = t;
        } else {
            hi = t;
        }
    }
    out = p;
    return true;
}

double Curve2::getXAtY(double y) const {
    if (getSegmentCount() == 0) return 0.0;
    y = std::clamp(y, 0.0, 1.0);
    double lo = 0.0, hi = 1.0, t = y;
    Vector2 p{};
    for (int i = 0; i < 100; ++i) {
        evaluate(t, p);
        if (std::fabs(p[1] - y) <= kBisectionTolerance || hi - lo < kBisectionTolerance) break;
        if (p[1] < y) {
            lo = t;
        } else {
            hi = t;
        }
        t = 0.5 * (lo + hi);
    }
    return p[0];
}

void Curve2::reverse() {
    points_.reverse();
    const bool head = hasFlag(AttachedHead), tail = hasFlag(AttachedTail);
    setFlag(AttachedHead, tail);
    setFlag(AttachedTail, head);
}

void Curve2::transform(const Matrix4& m) {
    for (Curve2Point& p : points_)
        p.setPosition(transformPoint2D(m, p.x, p.y));
}

void Curve2::translate(double dx, double dy) {
    for (Curve2Point& p : points_) {
        p.x += dx;
        p.y += dy;
    }
}

void Curve2::extendBounds(Bounds2D& box, bool anchorsOnly) const {
    for (const Curve2Point& p : points_) {
        if (anchorsOnly && !p.isAnchor()) continue;
        extendRange2D(box, p.x, p.y);
    }
}

void Curve2::setAllSelected(bool on) {
    for (Curve2Point& p : points_)
        p.selected = on ? 1 : 0;
}

void MeasuredPath::append(const Curve2& curve) {
    CubicPiece piece;
    for (int k = 0; curve.getSegment(k, piece); ++k) {
        pieces_.append(piece);
        total_ += lengths_[lengths_.append(segmentLength(curve, piece))];
    }
}

bool MeasuredPath::pointAt(double t, Vector2& point, Vector2& tangent) const {
    const int n = pieces_.count();
    if (n == 0) return false;
    double s = std::clamp(t, 0.0, 1.0) * total_;
    int k = 0;
    while (k < n - 1 && s > lengths_[k]) {
        s -= lengths_[k];
        ++k;
    }
    const double local = cubic::parameterAtLength(pieces_[k], s, lengths_[k]);
    point = cubic::point(pieces_[k], local);
    tangent = cubic::tangent(pieces_[k], local);
    return true;
}
