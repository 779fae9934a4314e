#pragma once
// CompositeCurve2: one outline path, a list of Curve2 pieces that normally join end to start,
// open or closed, free or a parametric shape (square, rectangle, rounded rectangle, circle,
// ellipse, polygon, star, plus or gear) whose curves buildShape regenerates from its centre,
// size, rotation and five parameters.
//
// A composite is stored as a "CompositeCurve2" keyword block: a free path as its closed flag and
// its "Curve2" blocks, a parametric shape as its type, placement and parameters only (its curves
// are rebuilt when the block ends).
//
// Besides its own curves a composite keeps the corner-modified curves derived from them
// (applyPointModification): the editors keep working on the anchors with their corner types and
// radii, while flattening reads the modified curves.

#include <cstdint>

#include "core/matrix4.h"
#include "core/ptr_array.h"
#include "core/vectors.h"
#include "profiles/curve2.h"

class CompositeCurve2 : public CommandEnabler, public OutlineArrays {
  public:
    // shapeType
    enum ShapeType : int32_t {
        CUSTOM = 0,
        SQUARE = 1,
        RECT = 2,
        ROUND_RECT = 3,
        CIRCLE = 4,
        ELLIPSE = 5,
        POLY = 6,
        STAR = 7,
        PLUS = 8,
        GEAR = 9,
    };
    // Bits of the flag word.
    enum Flag : uint32_t { Closed = 1 };

    static constexpr int kShapeParamCount = 5;
    static constexpr int kShapeHandleCount = 5;
    // The label of each shape handle; texts as the shape panels show them.
    struct ShapeHandle {
        double value = -1.0;  // in [0, 1]; -1 when the shape has no such handle
        const char* label = "";
    };

    CompositeCurve2() = default;

    // ---- keyword block "CompositeCurve2"
    // closed, pointModification; a parametric shape then shapeType, shapeX, shapeY, shapeWidth,
    // shapeHeight, rotAngle and its parameter keywords; a free path its "Curve2" blocks. 0, or the
    // first failing curve block's result.
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "CompositeCurve2"; }
    // The texts of shapeType ("CUSTOM", "SQUARE", ..., "GEAR"); "" for other values.
    static const char* shapeTypeName(int32_t type);
    // Work done when the block's "end" line is read: a parametric shape is rebuilt from its
    // parameters; a free path's curves get their lengths.
    void finishReading();

    // Every stored field and the curves (the derived corner-modified curves are not compared).
    bool operator==(const CompositeCurve2& other) const;
    // The same path as an outline, the test the editors use to tell whether an edit changed it:
    // selection flags are not compared, and positions, the shape's centre, size and rotation
    // may differ by the tolerance (an outline taken through a display transform and back).
    bool equals(const CompositeCurve2& other, double tolerance = kEqualsTolerance) const;

    static constexpr double kEqualsTolerance = 1e-6;

    // ---- fields
    uint8_t selected = 0;
    uint32_t flags = 0;
    int32_t shapeType = CUSTOM;
    double shapeX = 0.0;
    double shapeY = 0.0;
    double shapeWidth = 0.0;
    double shapeHeight = 0.0;
    // Slot 1: roundRectRoundnessPercent, polyNumSides, starNumSides, plusHorizThickness or
    // gearNumSides. Slots 2 to 4: starValleyPercent, starTipRoundness, starValleyRoundness;
    // plusVertThickness, plusHorizOffsetPercent, plusVertOffsetPercent; gearOuterThickness,
    // gearInnerThickness, gearValleyPercent. Slot 5: the gear's hole size.
    double shapeParams[kShapeParamCount] = {0.0, 0.0, 0.0, 0.0, 0.0};
    double rotAngle = 0.0;  // degrees
    uint8_t pointModification = 0;

    bool isClosed() const { return (flags & Closed) != 0; }
    void setClosed(bool on) { flags = on ? (flags | Closed) : (flags & ~uint32_t(Closed)); }
    bool isParametric() const { return shapeType != CUSTOM; }

    // ---- curves
    int getCurveCount() const { return curves_.count(); }
    Curve2* getCurve(int i) { return i >= 0 && i < curves_.count() ? &curves_[i] : nullptr; }
    const Curve2* getCurve(int i) const {
        return i >= 0 && i < curves_.count() ? &curves_[i] : nullptr;
    }
    Curve2Array& curves() { return curves_; }
    const Curve2Array& curves() const { return curves_; }
    // Appends a copy; its index.
    int appendCurve(const Curve2& c) { return curves_.append(c); }
    // Frees the curves (and the derived ones); the count and shapeType become 0.
    void clearCurves();

    // The corner-modified curves made by the last applyPointModification (empty when none).
    const Curve2Array& modifiedCurves() const { return modified_; }

    // ---- structure
    // Recomputes each curve's head and tail bits (a curve whose first anchor lies exactly on the
    // previous curve's last anchor is attached to it) and the closed bits: a single curve that
    // returns to its start is closed; the composite is closed when its last curve ends exactly
    // where its first begins (a lone closed curve included).
    void updateConnections();
    // True when some curve has a segment (Bezier of 4 or more points, Linear of 2 or more).
    bool hasSegment() const;
    // With exactly one break in the chain (a curve whose first anchor is not exactly the previous
    // curve's last anchor), the curves before the break move to the end. True when it moved any.
    bool reorderFromBreak();
    // Clears the target and moves the curves from the first break on into it; true when it did.
    bool splitAtBreak(CompositeCurve2& target);
    // Cleans a drawn or imported path: points of Linear curves closer than 0.1 to the previous
    // kept point merge, curves left without extent go, each curve's last point moves onto the next
    // curve's first (the first curve's, for the last) when they lie closer than 0.1, and the
    // curve list's capacity is trimmed. True when anything changed.
    bool tidyCurves();
    // Only when the first curve is Bezier: drops the first and the last curve when it has exactly
    // two points closer than sqrt (0.001). True when anything was dropped.
    bool removeDegenerateEnds();

    // ---- anchors, direction
    // First anchor of the first curve, last anchor of the last curve; null when none.
    Curve2Point* getFirstAnchor();
    Curve2Point* getLastAnchor();
    const Curve2Point* getFirstAnchor() const;
    const Curve2Point* getLastAnchor() const;
    // Reverses every curve's points and the order of the curves.
    void reverse();
    // Whether the last anchor lies lower (smaller y) than the first.
    bool runsDownward() const;
    // Reverses when the last anchor lies lower (smaller y) than the first; true when it did.
    bool orientUpward();

    // ---- measures
    // Total arc length of the curves (computed now).
    double getLength() const;
    // The point at fraction t (clamped to [0, 1]) of the total arc length; normal, when asked,
    // the unit (-dy, dx) of the direction of travel there; length the total. False (outputs
    // untouched) when the composite has no segment.
    bool getPointAtFraction(double t, Vector2& point, Vector2* normal = nullptr,
                            double* length = nullptr) const;
    // Widens the box by the points of the curves (anchors only when asked).
    void extendBounds(Bounds2D& box, bool anchorsOnly) const;

    // ---- selection
    // Clears the composite's selected flag and every point's.
    void deselectAllPoints();
    // Sets every point's selected flag; when selecting, appends each point record to the list.
    void selectAllPoints(Curve2PointPtrArray* list, bool value);

    // ---- transforms
    // Free curves go point by point. A parametric shape moves its centre, scales its width and
    // height by the lengths of the matrix's x and y axes and, with addRotation, adds the matrix's
    // turn to rotAngle; with mirror a mirroring matrix also mirrors the shape (its rotation is
    // reflected); then it is rebuilt.
    void transform(const Matrix4& m, bool addRotation, bool mirror);
    // Moves every point and a parametric shape's centre.
    void offset(double dx, double dy);

    // ---- parametric shapes
    // Regenerates a parametric shape's curves from its type and parameters (nothing for CUSTOM).
    void buildShape();
    // A parametric shape becomes a free path keeping its current curves (joins recomputed).
    void convertToOutline();
    // The shape's handles as values in [0, 1] with their labels (-1 where the shape has none).
    void getShapeHandles(ShapeHandle out[kShapeHandleCount]) const;
    // Writes the parameters back from values in [0, 1]; -1 leaves one unchanged. Rebuilds.
    void setShapeHandles(const double values[kShapeHandleCount]);

    // ---- derived curves
    // Rebuilds the corner-modified curves from the anchors' corner types and radii. True when any
    // corner was built; the derived list is emptied when none was.
    bool applyPointModification();
    // True when some anchor asks for a corner (type not NONE and radius above 0); sets
    // pointModification accordingly.
    bool updatePointModification();
    // Re-derives the Bezier handles from the anchors and their tightness (see the construction in
    // the implementation). True when any handle moved.
    bool applyAutoHandles();
    // Replaces the curves by the outline mirrored about x = 0 joined to itself: an open path and
    // its reversed mirror image form one closed path (bridged straight across the axis where its
    // ends lie off it); a closed path gets its mirror image as a second closed path. The derived
    // corner curves are mirrored the same way.
    void applyMirror();

    // ---- editing (composite_edits.cpp, composite_point_deletion.cpp)
    // What appendPenPoint makes of the new point.
    enum PenPointKind : int { kPenCorner = 0, kPenSmooth = 1 };
    // Adds a pen point at the end of the path. An empty path gets its first curve holding the
    // point (Bezier when autoHandle is on or the kind is smooth, else Linear). Otherwise the point
    // ends a new segment from the last anchor: a Linear curve takes it as a point when the kind is
    // a corner and autoHandle is off; else the segment is a Bezier one (a new Bezier curve starts
    // at the last anchor when the last curve is Linear) with its handles on the thirds of the
    // chord, and for a smooth point the handles meeting at the previous anchor are turned in line
    // (HANDLE_FIXED). False for a parametric shape, a closed path, a point that is not finite or
    // one exactly on the last anchor; the path is then unchanged.
    bool appendPenPoint(const Vector2& point, int pointKind, bool autoHandle);
    // Appends to points the points a drag of the selection must move: every selected point, the
    // anchors coincident with selected anchors at the joints of curves, and every point of a
    // selected parametric shape; and to handles the handles of the selected anchors (and of their
    // coincident anchors) that are not selected themselves. No pointer goes into either list twice
    // (entries already in the lists count). True when anything was added.
    bool collectMoveSet(Curve2PointPtrArray& points, Curve2PointPtrArray& handles);
    // Cuts the curve whose segment passes nearest the point, among the curves that come within
    // the rectangle (min and max corners, edges included), at the curve's point nearest the given
    // point (Curve2::splitAt): the curve becomes two curves joined at the new anchor. The new
    // anchor (the one ending the first part) is selected and goes to newPoint; null when nothing
    // was cut (no curve there, a parametric shape, or the point nearest is an end of the curve).
    // True when a curve was cut.
    bool splitCurveAtPick(const Vector2& point, const Vector2& rectMin, const Vector2& rectMax,
                          Curve2Point** newPoint);
    // Deletes the selected anchors of a free path (a selected handle whose anchor stays is pulled
    // back onto its anchor instead). With joinNeighbours the segments on both sides of a deleted
    // inner anchor become one segment from the anchor before to the anchor after (keeping the
    // handle leaving the one and the handle entering the other); without it the path breaks there
    // (a closed path opens, an open one falls into pieces that the caller splits apart with
    // splitAtBreak). An end anchor of an open path takes its segment with it. Curves left without
    // a segment go. True when anything changed.
    bool deleteSelectedPoints(bool joinNeighbours);
    // The anchor records coincident with the anchor at a joint of two curves (the previous
    // curve's last anchor for a first anchor, the next curve's first anchor for a last one, the
    // curve list wrapping round), when they lie exactly on it; null otherwise.
    Curve2Point* findCoincidentAnchor(const Curve2Point* anchor);
    // The handle entering (leaving) the anchor or its coincident anchor: the point before
    // (after) it in a Bezier curve when that point is not an anchor. Null when none.
    Curve2Point* findHandleBefore(const Curve2Point* anchor, const Curve2Point* coincident);
    Curve2Point* findHandleAfter(const Curve2Point* anchor, const Curve2Point* coincident);
    // The curve index and point index of a point record of this path; false when it is not one.
    bool locatePoint(const Curve2Point* p, int& curve, int& index) const;

  private:
    Curve2Array curves_;
    Curve2Array modified_;
};

using CompositeCurve2Array = PtrArray<CompositeCurve2>;
