#pragma once
// Curve2Point and Curve2: the pieces every 2D outline is made of.
//
// A Curve2 is either Linear (a polyline through its points) or Bezier. A Bezier curve keeps its
// points in the usual cubic layout: points 0, 3, 6, ... are anchors, point 3k + 1 is the handle
// leaving anchor 3k and point 3k + 2 the handle entering anchor 3k + 3. Curves of 2 or 3 points
// exist while an outline is being drawn or read (anchor plus handle, a quadratic piece) until
// InputProfile2::normalizeBezierPoints raises them to the cubic layout.
//
// Curves are evaluated on one parameter t in [0, 1] over the whole curve: segment k of n covers
// [k / n, (k + 1) / n]. Lengths and fractions are arc lengths.
//
// A curve is stored as a "Curve2" keyword block (outline_keywords.cpp): its type, one "p" line per
// point (followed by the point's attributes where they are not the defaults), then its flag bits.

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/command_enabler.h"
#include "core/matrix4.h"
#include "core/ptr_array.h"
#include "core/vectors.h"
#include "geometry/bezier_segment2.h"
#include "geometry/bounds2d.h"
#include "profiles/cubic_math.h"
#include "profiles/outline_storage.h"

struct Curve2Point : OutlineArrays {
    // pType
    enum PointType : int32_t { ANCHOR = 0, HANDLE_FIXED = 1, HANDLE_BROKEN = 2 };
    // pCornerType: how the corner modification shapes the outline at an anchor.
    enum CornerType : int32_t { NONE = 0, BEVEL = 1, ROUND = 2, ROUND2 = 3 };

    static constexpr double kDefaultTightness = 0.3333333333;

    Curve2Point() = default;
    Curve2Point(double px, double py) : x(px), y(py) {}

    bool operator==(const Curve2Point&) const = default;

    Vector2 position() const { return {x, y}; }
    void setPosition(const Vector2& p) {
        x = p[0];
        y = p[1];
    }
    bool isAnchor() const { return pType == ANCHOR; }

    // The texts of the point and corner types as outline blocks store them ("ANCHOR",
    // "HANDLE_FIXED", "HANDLE_BROKEN"; "NONE", "BEVEL", "ROUND", "ROUND2"); "" for other values.
    // Reading compares exactly; an unknown text gives -1.
    static const char* pointTypeName(int32_t type);
    static int32_t pointTypeFromName(const char* text);
    static const char* cornerTypeName(int32_t type);
    static int32_t cornerTypeFromName(const char* text);

    double x = 0.0;
    double y = 0.0;
    int32_t pType = ANCHOR;
    uint8_t selected = 0;
    int32_t pCornerType = NONE;
    double pCornerRadius = 0.0;
    double pPointTightness = kDefaultTightness;
};

// Both points present and at exactly the same place: how curves tell that they join.
inline bool samePosition(const Curve2Point* a, const Curve2Point* b) {
    return a && b && a->x == b->x && a->y == b->y;
}

class Curve2 : public CommandEnabler, public OutlineArrays {
  public:
    // type
    enum CurveType : int16_t { Linear = 0, Bezier = 2, Empty = 4 };
    // Bits of the flag word.
    enum Flag : uint16_t { AttachedHead = 1, AttachedTail = 2, Closed = 4 };

    Curve2() = default;
    explicit Curve2(int16_t curveType) : type_(curveType) {}

    // ---- keyword block "Curve2"
    // type <Linear|Bezier|Empty>, p <x> <y> per point (pType, pCorner and pTightness lines after
    // a point whose attributes are not the defaults), attachedHead, attachedTail, closed. 0.
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "Curve2"; }
    // "Linear", "Bezier", "Empty"; "" for other values. Unknown texts read as Linear.
    static const char* typeName(int16_t type);

    // Type, flags and points; the cached length is derived and not compared.
    bool operator==(const Curve2& other) const;
    // The same curve as an outline: type, flags, point types, corners and tightness equal and
    // positions within tolerance; selection flags are not compared.
    bool sameShape(const Curve2& other, double tolerance) const;

    int16_t getType() const { return type_; }
    void setType(int16_t t) { type_ = t; }
    bool isBezier() const { return type_ == Bezier; }
    bool isLinear() const { return type_ == Linear; }

    uint16_t getFlags() const { return flags_; }
    void setFlags(uint16_t f) { flags_ = f; }
    bool hasFlag(Flag f) const { return (flags_ & f) != 0; }
    void setFlag(Flag f, bool on) { flags_ = on ? (flags_ | f) : (flags_ & ~f); }

    // ---- points
    int getPointCount() const { return points_.count(); }
    // Point i's position; (0, 0) outside the curve.
    Vector2 getPoint(int i) const;
    // Point i's record; null outside the curve.
    Curve2Point* getPointRecord(int i);
    const Curve2Point* getPointRecord(int i) const;
    // False outside the curve.
    bool isPointSelected(int i) const;
    PtrArray<Curve2Point>& points() { return points_; }
    const PtrArray<Curve2Point>& points() const { return points_; }

    // Appends an anchor with the default attributes; its index.
    int addPoint(double x, double y);
    // Appends a copy of the record; its index.
    int addPoint(const Curve2Point& p);
    // Inserts a copy after position i (-1 inserts at the front); its index.
    int insertPoint(const Curve2Point& p, int i);
    // Removes point i; nothing outside the curve.
    void removePoint(int i);
    // Count 0, storage kept.
    void clearPoints() { points_.removeAll(); }
    // Sets the count; points beyond the old count are default points.
    void setPointCount(int n);
    // Sets the position of point i; nothing outside the curve.
    void setPointPosition(const Vector2& xy, int i);
    void setPoint(int i, double x, double y) { setPointPosition({x, y}, i); }

    // The first anchor: for a Bezier curve point 0 when it is an ANCHOR, else point 1 when that
    // is; for other kinds point 0. The same from the end for the last anchor. Null when none.
    Curve2Point* getFirstAnchor();
    Curve2Point* getLastAnchor();
    const Curve2Point* getFirstAnchor() const;
    const Curve2Point* getLastAnchor() const;

    // ---- layout
    // Whether a Bezier curve of n points ends in a quadratic run (anchor, control, anchor)
    // rather than a complete cubic segment.
    static bool endsInQuadraticRun(int n) { return n >= 3 && (n - 1) % 3 == 2; }
    // Raises such a trailing quadratic run to the cubic layout: the control point becomes two
    // handles 2/3 of the way from each anchor towards it (the point count grows by one). True
    // when it did.
    bool raiseTrailingQuadratic();

    // ---- segments
    // The segments the curve describes: a Linear curve one per pair of consecutive points, a
    // Bezier curve one per complete anchor-handle-handle-anchor run (a trailing quadratic run of
    // anchor, control, anchor counts as a raised cubic); an Empty curve none.
    int getSegmentCount() const;
    // Segment k as four control points (a Linear segment has its handles at the thirds). False
    // outside the curve.
    bool getSegment(int k, CubicPiece& out) const;
    // Segment k, for 0 <= k < getSegmentCount() (a walk over the segments, which counts them once).
    [[nodiscard]] CubicPiece segmentAt(int k) const;

    // ---- measures
    // Recomputes and stores the arc length; returns it.
    double updateLength();
    // The stored length (as of the last updateLength or copy); after forgetLength, the length
    // computed when it is first asked for, then stored.
    double getLength() const;
    // Leaves the length to be computed when it is first asked for: outlines made by the
    // thousand (the glyphs of a font) need no lengths until something measures them.
    void forgetLength() { length_.forget(); }
    // The length computed now.
    double computeLength() const;
    // Point and derivative at the curve parameter t in [0, 1] (clamped). False without segments.
    bool evaluate(double t, Vector2& point, Vector2* derivative = nullptr) const;
    // The point at fraction t (clamped to [0, 1]) of the arc length and the unit tangent there.
    // False (point and tangent untouched) when the curve has no segment.
    bool getPointAndTangentAtFraction(double t, Vector2& point, Vector2& tangent) const;
    // For a function-like curve (x rising with the parameter): the point whose x is the given
    // value clamped to [0, 1], by bisection on the parameter until |x - target| <= 0.0001.
    // False without segments.
    bool getPointAtX(Vector2& out, double x) const;
    // For a function-like curve: y clamped to [0, 1]; bisection on the parameter starting at
    // t = y, halving towards the target, until |y(t) - y| <= 0.0001 or the interval is narrower
    // than 0.0001; x at the final t (0 without segments).
    double getXAtY(double y) const;

    // ---- changes
    // Reverses the point order and swaps the head and tail flags.
    void reverse();
    // Every point through the matrix (as (x, y, 0)).
    void transform(const Matrix4& m);
    void translate(double dx, double dy);
    // Widens the box by the points (anchors only when asked).
    void extendBounds(Bounds2D& box, bool anchorsOnly) const;
    // Sets every point's selected flag.
    void setAllSelected(bool on);

    // ---- cutting and nearest points (curve_split.cpp)
    // Cuts the curve at the parameter t (over the whole curve, as evaluate takes it): this curve
    // keeps the part before t, tail receives the part after it (same type, no flags). A Bezier
    // segment is cut by de Casteljau, so the two parts trace exactly the original: the cut
    // segment's own handles keep their records at their shortened places, the two new handles
    // are HANDLE_FIXED (the cut is smooth) and the new anchor, ending this curve and starting
    // tail at the same place, is an unselected ANCHOR with the default attributes. A t within
    // 1e-9 of an inner anchor cuts there without new points (both parts get a copy of that
    // anchor). False, and nothing changed, when t is not a number, the curve has no segment or t
    // falls on the curve's first or last anchor.
    bool splitAt(double t, Curve2& tail);
    // The parameter of the point of the curve nearest p; its distance to distance when given.
    // -1 (distance untouched) without segments.
    double nearestParameter(const Vector2& p, double* distance = nullptr) const;
    // The index of the anchor that a point belongs to: the point itself for an anchor; for a
    // Bezier handle at k, k - 1 when k mod 3 is 1 and k + 1 otherwise (in a curve of two points,
    // the other point). -1 outside the curve.
    int anchorIndexOf(int k) const;
    // The index of point record p in this curve, -1 when it is not one of its points.
    int indexOfRecord(const Curve2Point* p) const;

  private:
    // A stored arc length, or none yet. A const curve may compute and store it, from several
    // threads at once (each stores the same value), so the value is atomic.
    class StoredLength {
      public:
        StoredLength() = default;
        StoredLength(const StoredLength& other) noexcept : value_(other.load()) {}
        StoredLength& operator=(const StoredLength& other) noexcept {
            store(other.load());
            return *this;
        }
        bool isKnown() const { return !std::isnan(load()); }
        double load() const { return value_.load(std::memory_order_relaxed); }
        void store(double value) const { value_.store(value, std::memory_order_relaxed); }
        void forget() { store(std::numeric_limits<double>::quiet_NaN()); }

      private:
        mutable std::atomic<double> value_{0.0};
    };

    int16_t type_ = Linear;
    uint16_t flags_ = 0;
    StoredLength length_;
    PtrArray<Curve2Point> points_;
};

using Curve2Array = PtrArray<Curve2>;
using Curve2PointPtrArray = PtrArray<Curve2Point*>;

// The segments of one or more curves in order, each with its arc length, for finding the point at
// a fraction of the whole length.
class MeasuredPath {
  public:
    // Appends the curve's segments.
    void append(const Curve2& curve);
    double totalLength() const { return total_; }
    // The point at fraction t (clamped to [0, 1]) of the total length and the unit tangent there.
    // False (point and tangent untouched) without segments.
    bool pointAt(double t, Vector2& point, Vector2& tangent) const;

  private:
    PtrArray<CubicPiece> pieces_;
    PtrArray<double> lengths_;
    double total_ = 0.0;
};

// The distance from p to the segment a-b and the closest point; a segment of zero length measures
// to its start.
double pointSegmentDistance2D(const Vector2& p, const Vector2& a, const Vector2& b,
                              Vector2* closest = nullptr);

// The segment reads are inline: chain extraction reads every segment of every outline.
inline int Curve2::getSegmentCount() const {
    const int n = points_.count();
    if (n < 2) return 0;
    if (type_ == Linear) return n - 1;
    if (type_ != Bezier) return 0;
    const int full = (n - 1) / 3;
    return full + ((n - 1) % 3 == 2 ? 1 : 0);
}

inline CubicPiece Curve2::segmentAt(int k) const {
    if (type_ == Linear) return cubic::line(points_[k].position(), points_[k + 1].position());
    const int i = 3 * k;
    if (i + 3 < points_.count()) {
        return {points_[i].position(), points_[i + 1].position(), points_[i + 2].position(),
                points_[i + 3].position()};
    }
    // The trailing quadratic run: anchor, control, anchor.
    return cubic::raiseQuadratic(points_[i].position(), points_[i + 1].position(),
                                 points_[i + 2].position());
}

inline bool Curve2::getSegment(int k, CubicPiece& out) const {
    if (k < 0 || k >= getSegmentCount()) return false;
    out = segmentAt(k);
    return true;
}
