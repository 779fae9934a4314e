#pragma once
// Glyph records into outlines: each contour of a record becomes one closed CompositeCurve2 of
// Linear and Bezier pieces, points scaled from font units to ems, direction as stored.
//
// Two ways of cutting a contour into pieces exist, for the two kinds of contour the readers
// make. Cubic contours (Type 1, and CFF inside an sfnt file) are on, off, off, on runs closed back
// to their start. Quadratic contours ("glyf") hold on-curve points and quadratic control points
// with the first point repeated at the end; a run of consecutive control points is split at the
// implied on-curve midpoints into 3-point Bezier pieces, raised to the cubic layout of Curve2 as
// they are built. Each composite's handles are typed as InputProfile2::normalizeBezierPoints
// types them, right after its points are written (the general rule itself runs only for a glyph
// with a piece that ends on a handle, which contours off the usual on/off pattern make).
//
// A contour is first cut into a sketch (the pieces as ranges of one point list, kept from glyph
// to glyph), then built with every array at its final size; the curves' lengths are computed
// when first asked for.

#include <cstdint>
#include <vector>

#include "profiles/input_profile2.h"
#include "text/glyph_record.h"

namespace tolbrent {

class GlyphOutlineBuilder {
  public:
    // Replaces `out` by the contours, every coordinate times `scale`, normalised.
    void build(const GlyphContourArray& contours, double scale, GlyphContourKind kind,
               InputProfile2& out);

    struct Point {
        double x, y;
    };
    struct Piece {
        int16_t type;
        uint16_t flags;
        int first;  // in the point list
        int count;
    };

  private:
    // The piece being cut: the points from openStart_ on.
    int openCount() const { return int(points_.size()) - openStart_; }
    void openSetFlag(uint16_t flag) { openFlags_ |= flag; }
    void closePiece();
    void endPiece(bool curved);
    void beginAttachedPiece(const Point& from);
    void expandQuadraticRun();
    void cutType1Contour(const GlyphContour& contour, double scale);
    void cutSfntContour(const GlyphContour& contour, double scale, bool cubicRuns);
    void buildComposite(CompositeCurve2& out) const;
    bool piecesAreWholeCubics() const;
    static void typeHandles(CompositeCurve2& out);

    std::vector<Point> points_;
    std::vector<Piece> pieces_;
    std::vector<Point> run_;  // a quadratic run being split
    int openStart_ = 0;
    int16_t openType_ = 0;
    uint16_t openFlags_ = 0;
};

}  // namespace tolbrent
