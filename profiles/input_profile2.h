#pragma once
// InputProfile2: a whole outline, the list of CompositeCurve2 paths with the outline's options
// (automatic handles, corner modification, mirroring), the rotation applied so far and the
// offset it was placed with. Flattening turns it into polygons in a Geo2Interface.
//
// Stored as an "InputProfile2" keyword block: its options, rotAngle and originalOffset, then one
// "CompositeCurve2" block per composite.

#include <cstdint>

#include "core/matrix4.h"
#include "core/vectors.h"
#include "geometry/bounds2d.h"
#include "geometry/shape2d_db.h"
#include "profiles/chain_flattener.h"
#include "profiles/composite_curve2.h"

class InputProfile2 : public CommandEnabler {
  public:
    // A contour holds at most this many points; a longer chain is flattened more coarsely.
    static constexpr int kMaxContourPoints = Geo2Interface::kMaxContourIndices;

    InputProfile2() = default;

    // ---- keyword block "InputProfile2"
    // autoHandle, pointModification, mirror, rotAngle, originalOffset, then the composites'
    // blocks. Reading appends the composites read to those the outline holds. 0, or the first
    // failing composite block's result.
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "InputProfile2"; }

    // The options, rotAngle, originalOffset and every composite, exactly.
    bool operator==(const InputProfile2& other) const;
    // The same outline: the options equal, rotAngle, originalOffset and every composite equal in
    // the sense of CompositeCurve2::equals (no selection flags, positions within the tolerance).
    bool equals(const InputProfile2& other,
                double tolerance = CompositeCurve2::kEqualsTolerance) const;

    // ---- options and fields
    uint8_t autoHandle = 0;
    uint8_t pointModification = 0;
    uint8_t mirror = 0;
    double rotAngle = 0.0;  // degrees, the rotation applied so far
    Vector2 originalOffset = {0.0, 0.0};

    uint8_t getAutoHandle() const { return autoHandle; }

    // ---- composites
    int getCompositeCount() const { return composites_.count(); }
    CompositeCurve2* getComposite(int i) {
        return i >= 0 && i < composites_.count() ? &composites_[i] : nullptr;
    }
    const CompositeCurve2* getComposite(int i) const {
        return i >= 0 && i < composites_.count() ? &composites_[i] : nullptr;
    }
    CompositeCurve2Array& composites() { return composites_; }
    const CompositeCurve2Array& composites() const { return composites_; }
    // Appends a copy; its index (the copy is then the last composite).
    int appendComposite(const CompositeCurve2& c) { return composites_.append(c); }
    // Removes every composite (count 0).
    void clear() { composites_.removeAll(); }
    void clearComposites() { composites_.removeAll(); }
    // The composite's selected flag and whether it is a parametric shape; false (and not
    // parametric) outside the list.
    bool isCompositeSelected(int i, bool* parametric = nullptr) const;

    // ---- preparation
    // Prepares loaded Bezier curves: 2 points become anchor and handle, 3 points (a quadratic)
    // are raised to a cubic with the handles 2/3 of the way to the control point, longer curves
    // take the anchor-handle-handle-anchor layout; then each handle's type is set from the
    // directions at its anchor (see the implementation). Every curve's length is left to be
    // computed when first asked for.
    void normalizeBezierPoints();

    // ---- orientation and bevel snapping
    // Reverses every composite whose last anchor lies lower than its first; true when any did.
    bool orientCompositesUpward();
    // When an open composite with both ends at y >= 0 ends lower than it starts, every composite
    // is reversed; then snapBevelEnds.
    void orientBevelProfile();
    // Points within 0.05 in x and in y of (0, 0) or (0, 100) move exactly onto it; then every
    // curve's cached length is recomputed.
    void snapBevelEnds();

    // ---- transforms
    // Every composite (CompositeCurve2::transform).
    void transform(const Matrix4& m, bool addRotation, bool mirror);
    void translate(double dx, double dy);
    // Scales every point about the origin (parametric shapes: centre and size); the curves'
    // lengths are computed anew when next asked for.
    void scale(double sx, double sy);

    // ---- handles, corners, mirroring
    // When autoHandle is set, re-derives the automatic handles of every composite and returns
    // true; otherwise false.
    bool applyAutoHandles();
    // Gives the anchor handles: its curve becomes Bezier when it is Linear (straight segments
    // with handles at the thirds), the anchor's tightness becomes 1/3 and the handles on both
    // sides (across a joined neighbouring curve too) take the automatic directions, typed
    // HANDLE_BROKEN when broken, else HANDLE_FIXED. False when the anchor is not in the outline.
    bool pullHandlesFromAnchor(Curve2Point* anchor, bool broken);
    // When pointModification is set, rebuilds every composite's corner-modified curves; true
    // when any corner was built.
    bool applyPointModification();
    // Sets the outline's and each composite's pointModification from the anchors' corners.
    bool updatePointModification();
    // Mirrors every composite about x = 0 (CompositeCurve2::applyMirror).
    void applyMirror();
    // Brings the derived state up to date after an option or a point changed: the automatic
    // handles (when autoHandle is set), the corner flags and, when corners are asked for, the
    // corner-modified curves. True when any handle or corner was rebuilt.
    bool update();

    // ---- measures and selection
    // The box of the points (anchors only when asked); the empty box for an empty outline.
    Bounds2D getPointBounds(bool anchorsOnly) const;
    // For every open composite with a first and a last anchor: the lower of the two (the first on
    // equal y) goes to lowEnds and the other to highEnds. -1 when no curve has two points or
    // more, else 0.
    int collectOpenEnds(Vector2Array& lowEnds, Vector2Array& highEnds) const;
    void deselectAllPoints();
    // Selects every point of every composite (appended to the list when given).
    void selectAllPoints(Curve2PointPtrArray* list, bool value);

    // ---- flattening
    // Flattens into target, appending: first the point modification (when applyPointMod and the
    // outline's pointModification are set) and the mirroring (when applyMirror and the outline's
    // mirror are set) are applied to this outline; then every composite, in order, gives one
    // contour per chain: kind 0 closed or 2 open, tag = composite index + 1, as many normal and
    // third-array indices as point indices. Curves are split until no chord strays more than
    // chordTolerance from its curve. 0, or the first failure (-1: a composite with a coordinate
    // that is not finite; the composites before it stay in the target).
    int flattenWithTolerance(bool applyPointMod, bool applyMirror, double chordTolerance,
                             double angleLimit, Geo2Interface& target);
    // The same with every cubic segment cut into segmentCount equal parameter steps (straight
    // segments stay whole). smoothJoin: a smooth join takes the mean of the normals on its two
    // sides; without it, the normal of the side it ends.
    int flattenWithSegmentCount(bool applyPointMod, bool applyMirror, int segmentCount,
                                double angleLimit, bool smoothJoin, Geo2Interface& target);

    // The flattening that a copy of this outline would give: the copy's composites reversed where
    // they run downward (with orientUpward, as orientCompositesUpward does), then flattened with
    // the options as flattenWithTolerance or flattenWithSegmentCount flatten (by
    // options.fixedSegments). This outline is left as it is; only the composites that the
    // orientation, the corner modification or the mirroring change are copied, one at a time.
    int flattenCopy(bool applyPointMod, bool applyMirror, bool orientUpward,
                    const FlattenOptions& options, Geo2Interface& target) const;

    // ---- look-ups and joins (outline_lookups.cpp)
    // The first composite whose selected flag is set; null when none.
    CompositeCurve2* getFirstSelectedCurve();
    // The index of the composite record, -1 when it is not one of this outline's.
    int indexOfComposite(const CompositeCurve2* composite) const;
    // The composite holding the point record (its index to index when given); null when none.
    CompositeCurve2* findCompositeOf(const Curve2Point* point, int* index = nullptr);
    // CompositeCurve2's look-ups on the composite holding the anchor; null when none holds it.
    Curve2Point* findCoincidentAnchor(const Curve2Point* anchor);
    Curve2Point* findHandleBefore(const Curve2Point* anchor, const Curve2Point* coincident);
    Curve2Point* findHandleAfter(const Curve2Point* anchor, const Curve2Point* coincident);
    // The first point, in composite order, whose x and y each lie within radius of p: only in
    // selected composites when asked, only anchors when asked. Its composite's index goes to
    // compositeIndex when given (-1 when none). Null when none.
    Curve2Point* findPointNear(const Vector2& p, double radius, bool selectedOnly,
                               bool anchorsOnly, int* compositeIndex = nullptr);
    // Joins two open end anchors (the first or last anchor of open free composites). Both of one
    // composite: it is closed, with a straight closing curve when the two lie apart. Of two
    // composites: the second's curves follow the first's (each reversed as needed so that the
    // joined ends meet), with a straight curve between the two ends when they lie apart, and the
    // second composite is removed (the later composites move down). The joined composite is
    // selected. False, and nothing changed, when either is not an open end, when both are the
    // same record, or when either composite is parametric. Point and composite addresses taken
    // before a join are not valid after it.
    bool joinEndPoints(const Curve2Point* a, const Curve2Point* b);
    // Replaces the section of the path holding both anchors that runs from `from` to `to` by the
    // curves of section (which runs from the one to the other; its ends are put exactly onto
    // them). On a closed path the section is the part from `from` onward to `to`, wrapping round;
    // on an open path the part between the two. Curves are cut at the anchors where these lie
    // inside a curve. The path; null, and nothing changed, when the anchors are not two anchors
    // of one free path or the section has no curve.
    CompositeCurve2* replaceSection(const Curve2Point* from, const Curve2Point* to,
                                    const CompositeCurve2& section);

  private:
    void prepareForFlattening(bool applyPointMod, bool applyMirror);

    CompositeCurve2Array composites_;
};
