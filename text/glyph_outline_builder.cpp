#include "text/glyph_outline_builder.h"

#include <utility>

namespace tolbrent {

namespace {

Curve2Point scaledPoint(const GlyphPoint& p, double scale) {
    return Curve2Point(p.x * scale, p.y * scale);
}

Curve2Point midpoint(const Curve2Point& a, const Curve2Point& b) {
    return Curve2Point((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
}

// Moves the piece to the end of the composite and leaves an empty piece in its place.
void appendPiece(Curve2& piece, CompositeCurve2& composite) {
    composite.curves().append(std::move(piece));
    piece = Curve2();
}

// Ends a piece that a later piece continues: Bezier when it holds a control point, else Linear.
void endPiece(Curve2& piece, bool curved, CompositeCurve2& composite) {
    piece.setType(curved ? Curve2::Bezier : Curve2::Linear);
    piece.setFlag(Curve2::AttachedTail, true);
    appendPiece(piece, composite);
}

// Starts the piece that continues the previous one at `from`.
void beginAttachedPiece(Curve2& piece, const Curve2Point& from) {
    piece.setFlag(Curve2::AttachedHead, true);
    piece.addPoint(from);
}

// Splits a curved quadratic run p0 ... pk (on-curve ends, control points between) at the implied
// on-curve midpoints between consecutive control points: q = p0, p1, then mid(p(j-1), pj), pj for
// j = 2 .. k-1, then pk, cut into the 3-point Bezier pieces (q0 q1 q2), (q2 q3 q4), ... that is
// (p0, p1, m12), (m12, p2, m23), ..., (m(k-2)(k-1), p(k-1), pk). A run of fewer than 4 points
// stays one piece. Every piece but the last is appended to the composite (attached to its
// neighbours); the last stays in `piece`, typed Bezier, for the caller to end.
void expandQuadraticRun(Curve2& piece, CompositeCurve2& composite) {
    piece.setType(Curve2::Bezier);
    const int count = piece.getPointCount();
    if (count < 4) return;
    const PtrArray<Curve2Point> run = std::move(piece.points());
    const int last = count - 3;  // one piece per control point
    for (int t = 0; t <= last; ++t) {
        piece.addPoint(t == 0 ? run[0] : midpoint(run[t], run[t + 1]));
        piece.addPoint(run[t + 1]);
        piece.addPoint(t == last ? run[count - 1] : midpoint(run[t + 1], run[t + 2]));
        if (t == last) break;
        piece.setFlag(Curve2::AttachedTail, true);
        appendPiece(piece, composite);
        piece.setType(Curve2::Bezier);
        piece.setFlag(Curve2::AttachedHead, true);
    }
}

// A cubic contour (Type 1): a piece ends at every on-curve point that closes a curve segment or
// is followed by a control point; straight runs of on-curve points stay one Linear piece.
void appendType1Contour(const GlyphContour& contour, double scale, CompositeCurve2& composite) {
    const int n = contour.count();
    const Curve2Point start = scaledPoint(contour[0], scale);
    Curve2 piece;
    bool curved = false;
    for (int i = 0; i < n; ++i) {
        const Curve2Point p = scaledPoint(contour[i], scale);
        piece.addPoint(p);
        if (!contour[i].onCurve) {
            if (i > 0) curved = true;
            continue;
        }
        if (i == 0 || i == n - 1) continue;
        if (contour[i + 1].onCurve && !curved) continue;  // a straight run goes on
        endPiece(piece, curved, composite);
        beginAttachedPiece(piece, p);
        curved = false;
    }
    if (piece.getPointCount() == 1) piece.addPoint(start);
    piece.setType(curved ? Curve2::Bezier : Curve2::Linear);
    appendPiece(piece, composite);
}

// A contour of an sfnt file. Quadratic contours repeat their first point at the end; one that
// starts with a control point begins at the first on-curve point (one control point first) or
// at the implied point between the first two control points, and its last piece closes through
// the dropped start. With cubicRuns (CFF contours) an on, off, off, on run ending at a multiple
// of 3 is one cubic piece rather than a quadratic run.
void appendSfntContour(const GlyphContour& contour, double scale, bool cubicRuns,
                       CompositeCurve2& composite) {
    const int n = contour.count();
    auto on = [&](int i) { return contour[i].onCurve != 0; };
    auto cubicRunEndsAt = [&](int i) {
        return cubicRuns && i >= 3 && i % 3 == 0 && on(i - 3) && !on(i - 2) && !on(i - 1) && on(i);
    };
    const Curve2Point start = scaledPoint(contour[0], scale);
    Curve2 piece;
    int offCount = 0;
    bool curved = false;
    bool offStart = false;
    bool midpointStart = false;
    for (int i = 0; i < n; ++i) {
        const Curve2Point p = scaledPoint(contour[i], scale);
        piece.addPoint(p);
        if (i == 0) {
            if (!on(0)) offCount = 1;
            continue;
        }
        if (!on(i)) {
            ++offCount;
            curved = true;
            if (i == 1 && offCount == 2) {
                piece.removePoint(0);
                piece.insertPoint(midpoint(start, p), -1);
                midpointStart = true;
                offCount = 0;
            }
            continue;
        }
        if (i == 1 && offCount == 1) {
            piece.removePoint(0);
            offStart = true;
        }
        offCount = 0;
        if (i == n - 1) continue;
        if (on(i + 1) && !curved) continue;  // a straight run goes on
        // After a dropped first control point the piece holds only this point: it goes on from
        // here rather than leaving a piece of one point behind.
        if (piece.getPointCount() == 1) continue;
        if (!cubicRunEndsAt(i) && curved && piece.getPointCount() > 3) {
            expandQuadraticRun(piece, composite);
        }
        endPiece(piece, curved, composite);
        beginAttachedPiece(piece, p);
        curved = false;
    }

    // The final piece.
    bool expand = false;
    if (piece.getPointCount() == 1) {
        piece.addPoint(start);
        piece.setType(Curve2::Linear);
    } else if (offStart || midpointStart) {
        // Close through the contour's first point as the first piece begins.
        const Curve2& first = composite.getCurveCount() > 0 ? composite.curves()[0] : piece;
        const Curve2Point closing = first.points()[0];
        piece.addPoint(closing);
        expand = true;
    } else if (!curved) {
        piece.setType(Curve2::Linear);
    } else if (piece.getPointCount() <= 3) {
        piece.setType(Curve2::Bezier);
    } else {
        expand = true;
    }
    if (expand) {
        const bool cubicEnd = cubicRuns && piece.getPointCount() % 4 == 0 && n >= 4 && on(n - 4) &&
                              !on(n - 3) && !on(n - 2) && on(n - 1);
        if (cubicEnd) {
            piece.setType(curved ? Curve2::Bezier : Curve2::Linear);
        } else {
            expandQuadraticRun(piece, composite);
        }
    }
    appendPiece(piece, composite);
}

}  // namespace

void buildGlyphOutline(const GlyphRecord& record, double scale, GlyphContourKind kind,
                       InputProfile2& out) {
    out.clear();
    out.composites().setCapacity(record.contours.count());
    for (const GlyphContour& contour : record.contours) {
        // An empty contour draws nothing (the readers make none; damaged input might).
        if (contour.count() == 0) continue;
        CompositeCurve2 composite;
        if (kind == GlyphContourKind::Type1Cubic) {
            appendType1Contour(contour, scale, composite);
        } else {
            appendSfntContour(contour, scale, kind == GlyphContourKind::SfntCubic, composite);
        }
        if (composite.getCurveCount() == 1) composite.curves()[0].setFlag(Curve2::Closed, true);
        composite.setClosed(true);
        out.composites().append(std::move(composite));
    }
    out.normalizeBezierPoints();
}

}  // namespace tolbrent
