#include "profiles/composite_curve2.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/matrix_ops.h"
#include "geometry/vector_helpers.h"
#include "profiles/cubic_math.h"
#include "profiles/curve_chain.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// tidyCurves merges and snaps points closer than this.
constexpr double kTidyDistance = 0.1;
// removeDegenerateEnds drops two-point end curves shorter than this (squared).
constexpr double kDegenerateEndSquared = 0.001;

// Whether curve i begins exactly where curve i - 1 ends.
bool joinsPrevious(const Curve2Array& curves, int i) {
    return i > 0 && samePosition(curves[i - 1].getLastAnchor(), curves[i].getFirstAnchor());
}

int firstBreak(const Curve2Array& curves) {
    for (int i = 1; i < curves.count(); ++i) {
        if (!joinsPrevious(curves, i)) return i;
    }
    return -1;
}

Vector2 reflectAbout(const Vector2& d, const Vector2& axis) {
    const double k = 2.0 * dotVector2(axis, d);
    return {k * axis[0] - d[0], k * axis[1] - d[1]};
}

// The mirror image of the curve list (see applyMirror).
void mirrorCurves(Curve2Array& curves, bool closed) {
    CurveChainArray chains;
    extractChains(curves, closed, chains);
    Curve2Array result;
    for (const CurveChain& chain : chains) {
        const CurveChain mirror = mirroredChain(chain);
        if (chain.closed) {
            appendChainCurves(chain, result);
            appendChainCurves(mirror, result);
            continue;
        }
        // An open path and its reversed mirror image make one closed path; where an end lies off
        // the axis, a straight bridge crosses over to its image.
        CurveChain joined = chain;
        joined.closed = true;
        auto bridge = [&](const Vector2& a, const Vector2& b) {
            if (!pointsDiffer2D(a, b)) return;
            ChainSegment s;
            s.c = cubic::line(a, b);
            s.linear = true;
            joined.segments.append(s);
        };
        bridge(chain.end(), mirror.start());
        for (const ChainSegment& s : mirror.segments)
            joined.segments.append(s);
        bridge(mirror.end(), chain.start());
        appendChainCurves(joined, result);
    }
    curves = std::move(result);
}

}  // namespace

bool CompositeCurve2::operator==(const CompositeCurve2& o) const {
    if (selected != o.selected || flags != o.flags || shapeType != o.shapeType ||
        shapeX != o.shapeX || shapeY != o.shapeY || shapeWidth != o.shapeWidth ||
        shapeHeight != o.shapeHeight || rotAngle != o.rotAngle ||
        pointModification != o.pointModification || curves_.count() != o.curves_.count())
        return false;
    for (int i = 0; i < kShapeParamCount; ++i) {
        if (shapeParams[i] != o.shapeParams[i]) return false;
    }
    for (int i = 0; i < curves_.count(); ++i) {
        if (!(curves_[i] == o.curves_[i])) return false;
    }
    return true;
}

bool CompositeCurve2::equals(const CompositeCurve2& o, double tolerance) const {
    auto near = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
    if (flags != o.flags || shapeType != o.shapeType || pointModification != o.pointModification ||
        !near(shapeX, o.shapeX) || !near(shapeY, o.shapeY) || !near(shapeWidth, o.shapeWidth) ||
        !near(shapeHeight, o.shapeHeight) || !near(rotAngle, o.rotAngle) ||
        curves_.count() != o.curves_.count())
        return false;
    for (int i = 0; i < kShapeParamCount; ++i) {
        if (shapeParams[i] != o.shapeParams[i]) return false;
    }
    for (int i = 0; i < curves_.count(); ++i) {
        if (!curves_[i].sameShape(o.curves_[i], tolerance)) return false;
    }
    return true;
}

void CompositeCurve2::clearCurves() {
    curves_.clear();
    modified_.clear();
    shapeType = CUSTOM;
}

// ---------------------------------------------------------------- structure

void CompositeCurve2::updateConnections() {
    const int n = curves_.count();
    for (int i = 0; i < n; ++i) {
        Curve2& c = curves_[i];
        c.setFlag(Curve2::AttachedHead, joinsPrevious(curves_, i));
        c.setFlag(Curve2::AttachedTail, i + 1 < n && joinsPrevious(curves_, i + 1));
        c.setFlag(Curve2::Closed, n == 1 && c.getPointCount() > 1 &&
                                      samePosition(c.getFirstAnchor(), c.getLastAnchor()));
    }
    // Closed when every run of joined curves returns to where it began (a gear and its hole).
    bool closed = n > 0 && hasSegment();
    int runStart = 0;
    for (int i = 1; i <= n && closed; ++i) {
        if (i < n && joinsPrevious(curves_, i)) continue;
        closed = samePosition(curves_[i - 1].getLastAnchor(), curves_[runStart].getFirstAnchor());
        runStart = i;
    }
    setClosed(closed);
}

bool CompositeCurve2::hasSegment() const {
    for (const Curve2& c : curves_) {
        if ((c.isBezier() && c.getPointCount() >= 4) || (c.isLinear() && c.getPointCount() >= 2))
            return true;
    }
    return false;
}

bool CompositeCurve2::reorderFromBreak() {
    const int n = curves_.count();
    int breaks = 0, at = -1;
    for (int i = 1; i < n; ++i) {
        if (!joinsPrevious(curves_, i)) {
            ++breaks;
            at = i;
        }
    }
    if (breaks != 1) return false;
    Curve2Array reordered(n);
    for (int i = 0; i < n; ++i)
        reordered.append(curves_[(at + i) % n]);
    curves_ = std::move(reordered);
    return true;
}

bool CompositeCurve2::splitAtBreak(CompositeCurve2& target) {
    target.curves_.clear();
    target.modified_.clear();
    const int at = firstBreak(curves_);
    if (at < 0) return false;
    for (int i = at; i < curves_.count(); ++i)
        target.curves_.append(curves_[i]);
    curves_.remove(at, curves_.count() - at);
    modified_.clear();
    return true;
}

bool CompositeCurve2::tidyCurves() {
    bool changed = false;
    // Merge close points of Linear curves, keeping each curve's ends.
    for (Curve2& c : curves_) {
        if (!c.isLinear() || c.getPointCount() < 2) continue;
        PtrArray<Curve2Point>& pts = c.points();
        PtrArray<Curve2Point> kept(pts.count());
        kept.append(pts[0]);
        for (int i = 1; i < pts.count(); ++i) {
            const Curve2Point& last = kept[kept.count() - 1];
            const bool close = distance2D(last.position(), pts[i].position()) < kTidyDistance;
            if (!close) {
                kept.append(pts[i]);
            } else if (i == pts.count() - 1 && kept.count() > 1) {
                kept[kept.count() - 1] = pts[i];  // the end point wins over an inner one
            }
        }
        if (kept.count() != pts.count()) {
            pts = kept;
            changed = true;
        }
    }
    // Remove curves left without extent: no point at least the merge distance from the first.
    for (int i = curves_.count() - 1; i >= 0; --i) {
        const Curve2& c = curves_[i];
        bool extent = false;
        for (int k = 1; k < c.getPointCount() && !extent; ++k)
            extent = distance2D(c.getPoint(0), c.getPoint(k)) >= kTidyDistance;
        if (!extent) {
            curves_.remove(i);
            changed = true;
        }
    }
    // Close small gaps: each curve's last point onto the next curve's first (the first curve's
    // for the last).
    const int n = curves_.count();
    for (int i = 0; i < n; ++i) {
        Curve2& c = curves_[i];
        const Vector2 next = curves_[(i + 1) % n].getPoint(0);
        const int last = c.getPointCount() - 1;
        const Vector2 end = c.getPoint(last);
        const double d = distance2D(end, next);
        if (d > 0.0 && d < kTidyDistance) {
            c.setPointPosition(next, last);
            changed = true;
        }
    }
    for (Curve2& c : curves_)
        c.updateLength();
    curves_.setCapacity(curves_.count());
    if (changed) modified_.clear();
    return changed;
}

bool CompositeCurve2::removeDegenerateEnds() {
    if (curves_.count() == 0 || !curves_[0].isBezier()) return false;
    auto degenerate = [](const Curve2& c) {
        if (c.getPointCount() != 2) return false;
        const Vector2 d = subtractVectors2(c.getPoint(1), c.getPoint(0));
        return dotVector2(d, d) < kDegenerateEndSquared;
    };
    bool dropped = false;
    if (degenerate(curves_[0])) {
        curves_.remove(0);
        dropped = true;
    }
    if (curves_.count() > 0 && degenerate(curves_[curves_.count() - 1])) {
        curves_.remove(curves_.count() - 1);
        dropped = true;
    }
    if (dropped) modified_.clear();
    return dropped;
}

// ---------------------------------------------------------------- anchors, direction

Curve2Point* CompositeCurve2::getFirstAnchor() {
    return curves_.count() ? curves_[0].getFirstAnchor() : nullptr;
}

Curve2Point* CompositeCurve2::getLastAnchor() {
    return curves_.count() ? curves_[curves_.count() - 1].getLastAnchor() : nullptr;
}

const Curve2Point* CompositeCurve2::getFirstAnchor() const {
    return curves_.count() ? curves_[0].getFirstAnchor() : nullptr;
}

const Curve2Point* CompositeCurve2::getLastAnchor() const {
    return curves_.count() ? curves_[curves_.count() - 1].getLastAnchor() : nullptr;
}

void CompositeCurve2::reverse() {
    for (Curve2& c : curves_)
        c.reverse();
    curves_.reverse();
    for (Curve2& c : modified_)
        c.reverse();
    modified_.reverse();
}

bool CompositeCurve2::runsDownward() const {
    const Curve2Point* first = getFirstAnchor();
    const Curve2Point* last = getLastAnchor();
    return first && last && last->y < first->y;
}

bool CompositeCurve2::orientUpward() {
    if (!runsDownward()) return false;
    reverse();
    return true;
}

// ---------------------------------------------------------------- measures

double CompositeCurve2::getLength() const {
    double total = 0.0;
    for (const Curve2& c : curves_)
        total += c.computeLength();
    return total;
}

bool CompositeCurve2::getPointAtFraction(double t, Vector2& point, Vector2* normal,
                                         double* length) const {
    MeasuredPath path;
    for (const Curve2& c : curves_)
        path.append(c);
    Vector2 tangent;
    if (!path.pointAt(t, point, tangent)) return false;
    if (normal) *normal = {-tangent[1], tangent[0]};
    if (length) *length = path.totalLength();
    return true;
}

void CompositeCurve2::extendBounds(Bounds2D& box, bool anchorsOnly) const {
    for (const Curve2& c : curves_)
        c.extendBounds(box, anchorsOnly);
}

// ---------------------------------------------------------------- selection

void CompositeCurve2::deselectAllPoints() {
    selected = 0;
    for (Curve2& c : curves_)
        c.setAllSelected(false);
}

void CompositeCurve2::selectAllPoints(Curve2PointPtrArray* list, bool value) {
    for (Curve2& c : curves_) {
        for (Curve2Point& p : c.points()) {
            p.selected = value ? 1 : 0;
            if (value && list) list->append(&p);
        }
    }
}

// ---------------------------------------------------------------- transforms

void CompositeCurve2::transform(const Matrix4& m, bool addRotation, bool mirror) {
    if (isParametric()) {
        const Vector2 centre = transformPoint2D(m, shapeX, shapeY);
        shapeX = centre[0];
        shapeY = centre[1];
        shapeWidth *= std::hypot(m[0], m[1]);
        shapeHeight *= std::hypot(m[4], m[5]);
        const double det = m[0] * m[5] - m[1] * m[4];
        if (mirror && det < 0.0) {
            // Every shape is symmetric about its own vertical axis, so a mirrored shape is the
            // shape turned so that its vertical axis lies along the image of the old one.
            const double a = rotAngle / kDegreesPerRadian;
            const double vx = -std::sin(a), vy = std::cos(a);
            const double ix = vx * m[0] + vy * m[4], iy = vx * m[1] + vy * m[5];
            rotAngle = std::atan2(iy, ix) * kDegreesPerRadian - 90.0;
        } else if (addRotation) {
            rotAngle += std::atan2(m[1], m[0]) * kDegreesPerRadian;
        }
        buildShape();
        return;
    }
    for (Curve2& c : curves_)
        c.transform(m);
    for (Curve2& c : modified_)
        c.transform(m);
}

void CompositeCurve2::offset(double dx, double dy) {
    if (isParametric()) {
        shapeX += dx;
        shapeY += dy;
    }
    for (Curve2& c : curves_)
        c.translate(dx, dy);
    for (Curve2& c : modified_)
        c.translate(dx, dy);
}

void CompositeCurve2::convertToOutline() {
    if (!isParametric()) return;
    shapeType = CUSTOM;
    updateConnections();
}

// ---------------------------------------------------------------- derived curves

bool CompositeCurve2::applyPointModification() {
    CurveChainArray chains;
    extractChains(curves_, isClosed(), chains);
    Curve2Array result;
    bool built = false;
    for (const CurveChain& chain : chains) {
        CurveChain cornered;
        built = applyChainCorners(curves_, chain, cornered) || built;
        appendChainCurves(cornered, result);
    }
    if (built) {
        modified_ = std::move(result);
    } else {
        modified_.clear();
    }
    return built;
}

bool CompositeCurve2::updatePointModification() {
    bool any = false;
    for (const Curve2& c : curves_) {
        for (const Curve2Point& p : c.points()) {
            if (p.pCornerType != Curve2Point::NONE && p.pCornerRadius > 0.0) any = true;
        }
    }
    pointModification = any ? 1 : 0;
    return any;
}

// Automatic handles. The handles of each anchor lie on one line through it (a smooth anchor),
// along the direction from the anchor before it to the anchor after it, as in a Catmull-Rom
// spline; each handle reaches tightness x the length of its segment's chord, so the default
// tightness of 1/3 gives the Catmull-Rom curve for evenly spaced anchors, 0 gives a corner and
// larger values fuller curves. At the ends of an open path the direction is the neighbour's
// direction reflected about the end chord (a natural end); a two-anchor path stays straight.
// Linear pieces keep their straight segments but still steer their neighbours.
bool CompositeCurve2::applyAutoHandles() {
    CurveChainArray chains;
    extractChains(curves_, isClosed(), chains);
    bool moved = false;
    for (const CurveChain& chain : chains) {
        const int n = chain.count();
        const int anchors = chain.closed ? n : n + 1;
        auto anchor = [&](int j) -> Vector2 {
            if (chain.closed) j = ((j % n) + n) % n;
            return j < n ? chain.segments[j].c[0] : chain.end();
        };
        PtrArray<Vector2> dirs(anchors);
        for (int j = 0; j < anchors; ++j) {
            Vector2 d = {0.0, 0.0};
            const bool interior = chain.closed || (j > 0 && j < n);
            if (interior) {
                d = normalizeVector2(subtractVectors2(anchor(j + 1), anchor(j - 1)));
                if (!pointsDiffer2D(d, {0.0, 0.0}))
                    d = normalizeVector2(subtractVectors2(anchor(j + 1), anchor(j)));
            }
            dirs.append(d);
        }
        if (!chain.closed) {
            const Vector2 c0 = normalizeVector2(subtractVectors2(anchor(1), anchor(0)));
            const Vector2 cn = normalizeVector2(subtractVectors2(anchor(n), anchor(n - 1)));
            dirs[0] = n > 1 ? reflectAbout(dirs[1], c0) : c0;
            dirs[n] = n > 1 ? reflectAbout(dirs[n - 1], cn) : cn;
        }
        for (int j = 0; j < n; ++j) {
            const ChainSegment& s = chain.segments[j];
            if (s.linear || s.curve < 0) continue;
            Curve2& curve = curves_[s.curve];
            if (s.firstPoint + 3 >= curve.getPointCount()) continue;  // not a full cubic run
            const Vector2 a0 = anchor(j), a1 = anchor(j + 1);
            const double chord = distance2D(a0, a1);
            const double tOut = curve.getPointRecord(s.firstPoint)->pPointTightness;
            const double tIn = curve.getPointRecord(s.firstPoint + 3)->pPointTightness;
            const Vector2 dOut = dirs[j], dIn = dirs[chain.closed ? (j + 1) % n : j + 1];
            const Vector2 h1 = addVectors2(a0, scaleVector2(dOut, tOut * chord));
            const Vector2 h2 = subtractVectors2(a1, scaleVector2(dIn, tIn * chord));
            for (int k = 1; k <= 2; ++k) {
                Curve2Point* h = curve.getPointRecord(s.firstPoint + k);
                const Vector2& target = k == 1 ? h1 : h2;
                if (h->x != target[0] || h->y != target[1]) moved = true;
                h->setPosition(target);
                h->pType = Curve2Point::HANDLE_FIXED;
            }
        }
    }
    if (moved) {
        for (Curve2& c : curves_)
            c.updateLength();
    }
    return moved;
}

void CompositeCurve2::applyMirror() {
    mirrorCurves(curves_, isClosed());
    if (modified_.count() > 0) mirrorCurves(modified_, isClosed());
    if (curves_.count() > 0) setClosed(true);
}
