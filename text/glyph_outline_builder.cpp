#include "text/glyph_outline_builder.h"

#include "profiles/handle_type.h"

namespace tolbrent {

namespace {

using Point = GlyphOutlineBuilder::Point;

Point scaledPoint(const GlyphPoint& p, double scale) {
    return Point{p.x * scale, p.y * scale};
}

Point midpoint(const Point& a, const Point& b) {
    return Point{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

}  // namespace

// Moves the open piece into the list as it stands and opens an empty Linear one.
void GlyphOutlineBuilder::closePiece() {
    pieces_.push_back(Piece{openType_, openFlags_, openStart_, openCount()});
    openStart_ = int(points_.size());
    openType_ = Curve2::Linear;
    openFlags_ = 0;
}

// Ends a piece that a later piece continues: Bezier when it holds a control point, else Linear.
void GlyphOutlineBuilder::endPiece(bool curved) {
    openType_ = curved ? Curve2::Bezier : Curve2::Linear;
    openSetFlag(Curve2::AttachedTail);
    closePiece();
}

// Starts the piece that continues the previous one at `from`.
void GlyphOutlineBuilder::beginAttachedPiece(const Point& from) {
    openSetFlag(Curve2::AttachedHead);
    points_.push_back(from);
}

// Splits a curved quadratic run p0 ... pk (on-curve ends, control points between) at the implied
// on-curve midpoints between consecutive control points: q = p0, p1, then mid(p(j-1), pj), pj for
// j = 2 .. k-1, then pk, cut into the 3-point Bezier pieces (q0 q1 q2), (q2 q3 q4), ... that is
// (p0, p1, m12), (m12, p2, m23), ..., (m(k-2)(k-1), p(k-1), pk). A run of fewer than 4 points
// stays one piece. Every piece but the last is closed (attached to its neighbours); the last
// stays open, typed Bezier, for the caller to end.
void GlyphOutlineBuilder::expandQuadraticRun() {
    openType_ = Curve2::Bezier;
    const int count = openCount();
    if (count < 4) return;
    run_.assign(points_.begin() + openStart_, points_.end());
    points_.resize(size_t(openStart_));
    const int last = count - 3;  // one piece per control point
    for (int t = 0; t <= last; ++t) {
        points_.push_back(t == 0 ? run_[0] : midpoint(run_[t], run_[t + 1]));
        points_.push_back(run_[t + 1]);
        points_.push_back(t == last ? run_[count - 1] : midpoint(run_[t + 1], run_[t + 2]));
        if (t == last) break;
        openSetFlag(Curve2::AttachedTail);
        closePiece();
        openType_ = Curve2::Bezier;
        openSetFlag(Curve2::AttachedHead);
    }
}

// A cubic contour (Type 1): a piece ends at every on-curve point that closes a curve segment or
// is followed by a control point; straight runs of on-curve points stay one Linear piece.
void GlyphOutlineBuilder::cutType1Contour(const GlyphContour& contour, double scale) {
    const int n = contour.count();
    const Point start = scaledPoint(contour[0], scale);
    bool curved = false;
    for (int i = 0; i < n; ++i) {
        const Point p = scaledPoint(contour[i], scale);
        points_.push_back(p);
        if (!contour[i].onCurve) {
            if (i > 0) curved = true;
            continue;
        }
        if (i == 0 || i == n - 1) continue;
        if (contour[i + 1].onCurve && !curved) continue;  // a straight run goes on
        endPiece(curved);
        beginAttachedPiece(p);
        curved = false;
    }
    if (openCount() == 1) points_.push_back(start);
    openType_ = curved ? Curve2::Bezier : Curve2::Linear;
    closePiece();
}

// A contour of an sfnt file. Quadratic contours repeat their first point at the end; one that
// starts with a control point begins at the first on-curve point (one control point first) or
// at the implied point between the first two control points, and its last piece closes through
// the dropped start. With cubicRuns (CFF contours) an on, off, off, on run ending at a multiple
// of 3 is one cubic piece rather than a quadratic run.
void GlyphOutlineBuilder::cutSfntContour(const GlyphContour& contour, double scale,
                                         bool cubicRuns) {
    const int n = contour.count();
    auto on = [&](int i) { return contour[i].onCurve != 0; };
    auto cubicRunEndsAt = [&](int i) {
        return cubicRuns && i >= 3 && i % 3 == 0 && on(i - 3) && !on(i - 2) && !on(i - 1) && on(i);
    };
    const Point start = scaledPoint(contour[0], scale);
    int offCount = 0;
    bool curved = false;
    bool offStart = false;
    bool midpointStart = false;
    for (int i = 0; i < n; ++i) {
        const Point p = scaledPoint(contour[i], scale);
        points_.push_back(p);
        if (i == 0) {
            if (!on(0)) offCount = 1;
            continue;
        }
        if (!on(i)) {
            ++offCount;
            curved = true;
            if (i == 1 && offCount == 2) {
                // The piece holds the two control points: it starts between them instead.
                points_[size_t(openStart_)] = midpoint(start, p);
                midpointStart = true;
                offCount = 0;
            }
            continue;
        }
        if (i == 1 && offCount == 1) {
            points_.erase(points_.begin() + openStart_);
            offStart = true;
        }
        offCount = 0;
        if (i == n - 1) continue;
        if (on(i + 1) && !curved) continue;  // a straight run goes on
        // After a dropped first control point the piece holds only this point: it goes on from
        // here rather than leaving a piece of one point behind.
        if (openCount() == 1) continue;
        if (!cubicRunEndsAt(i) && curved && openCount() > 3) expandQuadraticRun();
        endPiece(curved);
        beginAttachedPiece(p);
        curved = false;
    }

    // The final piece.
    bool expand = false;
    if (openCount() == 1) {
        points_.push_back(start);
        openType_ = Curve2::Linear;
    } else if (offStart || midpointStart) {
        // Close through the contour's first point as the first piece begins.
        const int firstPoint = pieces_.empty() ? openStart_ : pieces_[0].first;
        points_.push_back(points_[size_t(firstPoint)]);
        expand = true;
    } else if (!curved) {
        openType_ = Curve2::Linear;
    } else if (openCount() <= 3) {
        openType_ = Curve2::Bezier;
    } else {
        expand = true;
    }
    if (expand) {
        const bool cubicEnd = cubicRuns && openCount() % 4 == 0 && n >= 4 && on(n - 4) &&
                              !on(n - 3) && !on(n - 2) && on(n - 1);
        if (cubicEnd) {
            openType_ = curved ? Curve2::Bezier : Curve2::Linear;
        } else {
            expandQuadraticRun();
        }
    }
    closePiece();
}

// The sketch's pieces as curves, each point array at its final size. A Bezier piece ending in a
// quadratic run is raised to the cubic layout here, as InputProfile2::normalizeBezierPoints would
// raise it (the same arithmetic), so that its points are written once, not moved up for the
// added handle.
void GlyphOutlineBuilder::buildComposite(CompositeCurve2& out) const {
    Curve2Array& curves = out.curves();
    curves.setCapacity(int(pieces_.size()));
    curves.setCount(int(pieces_.size()));
    for (size_t k = 0; k < pieces_.size(); ++k) {
        const Piece& piece = pieces_[k];
        Curve2& curve = curves[int(k)];
        curve.setType(piece.type);
        curve.setFlags(piece.flags);
        const bool raised =
            piece.type == Curve2::Bezier && Curve2::endsInQuadraticRun(piece.count);
        const int count = piece.count + (raised ? 1 : 0);
        // A fresh block holds default points: only the positions are set.
        PtrArray<Curve2Point>& points = curve.points();
        points.setCapacity(count);
        points.setCount(count);
        const Point* from = &points_[size_t(piece.first)];
        const int copied = raised ? piece.count - 2 : piece.count;
        for (int i = 0; i < copied; ++i) {
            points[i].x = from[i].x;
            points[i].y = from[i].y;
        }
        if (raised) {
            // cubic::raiseQuadratic's arithmetic, written out: it runs for most TrueType pieces.
            constexpr double kTwoThirds = 2.0 / 3.0;
            const Point& a = from[copied - 1];
            const Point& q = from[copied];
            const Point& b = from[copied + 1];
            Curve2Point* to = points.data() + copied;
            to[0].x = a.x + (q.x - a.x) * kTwoThirds;
            to[0].y = a.y + (q.y - a.y) * kTwoThirds;
            to[1].x = b.x + (q.x - b.x) * kTwoThirds;
            to[1].y = b.y + (q.y - b.y) * kTwoThirds;
            to[2].x = b.x;
            to[2].y = b.y;
        }
    }
    if (curves.count() == 1) curves[0].setFlag(Curve2::Closed, true);
    out.setClosed(true);
}

// Whether every Bezier piece, raised, holds whole cubic segments (anchor, then handle, handle,
// anchor runs): then each curve begins and ends on an anchor whatever its handles' types, which
// lets typeHandles find the neighbours across joins directly.
bool GlyphOutlineBuilder::piecesAreWholeCubics() const {
    for (const Piece& piece : pieces_) {
        if (piece.type != Curve2::Bezier) continue;
        const int count = piece.count + (Curve2::endsInQuadraticRun(piece.count) ? 1 : 0);
        if (count % 3 != 1) return false;
    }
    return true;
}

namespace {

// The point before the end of the curve before curve i when it ends where curve i starts (the
// composite is closed: the first curve follows the last); null otherwise.
const Curve2Point* outlineBuilderPointBefore(const Curve2Array& curves, int i) {
    const int previous = i > 0 ? i - 1 : curves.count() - 1;
    if (previous == i) return nullptr;
    const PtrArray<Curve2Point>& before = curves[previous].points();
    const PtrArray<Curve2Point>& own = curves[i].points();
    const int n = before.count();
    if (n < 2 || !samePosition(&before[n - 1], &own[0])) return nullptr;
    return &before[n - 2];
}

// The point after the start of the curve after curve i when it starts where curve i ends.
const Curve2Point* outlineBuilderPointAfter(const Curve2Array& curves, int i) {
    const int next = i + 1 < curves.count() ? i + 1 : 0;
    if (next == i) return nullptr;
    const PtrArray<Curve2Point>& after = curves[next].points();
    const PtrArray<Curve2Point>& own = curves[i].points();
    if (after.count() < 2 || !samePosition(&own[own.count() - 1], &after[0])) return nullptr;
    return &after[1];
}

}  // namespace

// The handle types InputProfile2::normalizeBezierPoints would give, set while the composite's
// points are at hand, for pieces of whole cubic segments (the anchors keep the type their points
// were made with). Lengths are left to be computed when first asked for.
void GlyphOutlineBuilder::typeHandles(CompositeCurve2& out) {
    Curve2Array& curves = out.curves();
    for (int k = 0; k < curves.count(); ++k) {
        Curve2& curve = curves[k];
        curve.forgetLength();
        if (!curve.isBezier()) continue;
        PtrArray<Curve2Point>& points = curve.points();
        const int n = points.count();
        // Segment by segment: the handle leaving anchor i - 1 and the one entering anchor i + 2.
        for (int i = 1; i + 2 < n; i += 3) {
            const Curve2Point* before =
                i > 1 ? &points[i - 2] : outlineBuilderPointBefore(curves, k);
            points[i].pType = outline_handles::handleTypeFor(points[i - 1].position(),
                                                             points[i].position(), before);
            const Curve2Point* after =
                i + 3 < n ? &points[i + 3] : outlineBuilderPointAfter(curves, k);
            points[i + 1].pType = outline_handles::handleTypeFor(points[i + 2].position(),
                                                                 points[i + 1].position(), after);
        }
    }
}

void GlyphOutlineBuilder::build(const GlyphContourArray& contours, double scale,
                                GlyphContourKind kind, InputProfile2& out) {
    out.clear();
    CompositeCurve2Array& composites = out.composites();
    int drawn = 0;
    for (const GlyphContour& contour : contours)
        drawn += contour.count() > 0 ? 1 : 0;
    composites.setCapacity(drawn);
    composites.setCount(drawn);
    int at = 0;
    bool typed = true;
    for (const GlyphContour& contour : contours) {
        // An empty contour draws nothing (the readers make none; damaged input might).
        if (contour.count() == 0) continue;
        points_.clear();
        pieces_.clear();
        openStart_ = 0;
        openType_ = Curve2::Linear;
        openFlags_ = 0;
        if (kind == GlyphContourKind::Type1Cubic) {
            cutType1Contour(contour, scale);
        } else {
            cutSfntContour(contour, scale, kind == GlyphContourKind::SfntCubic);
        }
        CompositeCurve2& composite = composites[at++];
        buildComposite(composite);
        if (piecesAreWholeCubics()) {
            typeHandles(composite);
        } else {
            typed = false;
        }
    }
    // A piece that ends on a handle (contours off the usual on/off pattern make them) leaves
    // the glyph to the general rule, which gives the composites typed above the same types again.
    if (!typed) out.normalizeBezierPoints();
}

}  // namespace tolbrent
