#pragma once
// PsOutlineBuilder: the path of one PostScript charstring glyph (Type 1 or Type 2) as the
// interpreters draw it, into the contours of its glyph record.
//
// The interpreters hand it relative moves, lines and curves in charstring units. With a font
// matrix (the matrix times 1000, when it is not the standard one) deltas go through its linear
// part and absolute points through all of it. The current point keeps the fractions the
// charstring arithmetic gives and is held within the int32 range; each point stored in the record
// is the whole font unit at or below it, as the reference readers store their points.
//
// Contours are cubic: a line is stored as on, off, off, on with the controls on its ends. A move
// closes the open contour and starts the next at the new point; closing adds a straight segment
// back to the start unless the contour ends there, and a contour that drew nothing (a move
// followed by another move or by the end) is dropped.
//
// Every stored point is counted against the glyph's limit and the font's budget (a contour is
// spent from the budget when it closes). One builder draws glyph after glyph.

#include <cstdint>
#include <vector>

#include "text/font.h"
#include "text/font_read_budget.h"

namespace tolbrent {

class PsOutlineBuilder {
  public:
    // Points one glyph may hold.
    static constexpr int kMaxGlyphPoints = 1 << 20;

    explicit PsOutlineBuilder(FontReadBudget& budget) : budget_(budget) {}

    // Starts drawing a glyph into the record: the current point at the origin, no contour open.
    void begin(GlyphRecord& record);

    // The font matrix times 1000 (six numbers), or null for the standard matrix.
    void setMatrix(const double* matrix) { matrix_ = matrix; }
    // Added to every absolute point (the placement of an accent inside an accented character).
    void setOrigin(double x, double y) {
        originX_ = x;
        originY_ = y;
    }

    double x() const { return x_; }
    double y() const { return y_; }

    void moveBy(double dx, double dy);
    void lineBy(double dx, double dy);
    void curveBy(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3);
    // Sets the current point to an absolute position (side bearings, setcurrentpoint) without
    // drawing or starting a contour.
    void setCurrentPoint(double x, double y);
    // Closes the open contour and stores it in the record.
    void closeContour();

    // True once the glyph holds more points than it may, or the font has spent its budget.
    bool overGlyphLimit() const { return points_ > kMaxGlyphPoints; }
    bool overFontBudget() const {
        return budget_.points + long(contour_.size()) > budget_.maxPoints ||
               budget_.spent();
    }

  private:
    void mapDelta(double& dx, double& dy) const;
    void advance(double dx, double dy);
    void beginContour();
    void addPoint(bool onCurve);

    GlyphRecord* record_ = nullptr;
    FontReadBudget& budget_;
    const double* matrix_ = nullptr;
    double originX_ = 0, originY_ = 0;
    double x_ = 0, y_ = 0;
    bool open_ = false;
    int points_ = 0;
    // The open contour, stored at its final size when it closes.
    std::vector<GlyphPoint> contour_;
};

}  // namespace tolbrent
