#pragma once
// Geo2Interface and Shape2DB: the 2D shape database that a flattened outline is written into.
// Points, normals and a third array (texture coordinates) of two doubles each, and contour records
// whose index lists refer into the three arrays, each of a ContourKind. Points that no contour
// refers to ("loose points") may be added too, such as bounds markers.

#include "core/arrays.h"
#include "core/ptr_array.h"
#include "core/vectors.h"
#include "geometry/bounds2d.h"

// The kinds of contours.
enum ContourKind : int {
    kContourClosed = 0,
    kContourOpen = 2,
    kContourFixedLength = 3,  // left alone by length updates, and by the walks along a length
};

class Geo2Interface {
  public:
    // The most indices a contour list reads back through getContour.
    static constexpr int kMaxContourIndices = 4096;

    virtual void clear() = 0;
    // Each appends and returns the new index.
    virtual int addPoint(const Vector2& p) = 0;
    virtual int addNormal(const Vector2& n) = 0;
    virtual int addTexCoord(const Vector2& t) = 0;
    // Appends a contour; its index.
    virtual int addContour(int kind, int tag, int pointCount, const int* points, int normalCount,
                           const int* normals, int thirdCount, const int* thirds) = 0;
    virtual int getPointCount() const = 0;
    virtual int getTexCoordCount() const = 0;
    virtual int getNormalCount() const = 0;
    virtual int getContourCount() const = 0;
    // The address of the point (x, y), valid until the next point is added; null out of range.
    virtual const Vector2* getPoint(int i) const = 0;
    // Zero out of range.
    virtual Vector2 getTexCoord(int i) const = 0;
    virtual Vector2 getNormal(int i) const = 0;
    // Kind, tag and the three index lists of contour i, in the order addContour takes them
    // (points, normals, third array); each list is replaced. A contour of more than
    // kMaxContourIndices points reads back with all lists empty, and any longer list reads back
    // empty. 0, or -1 out of range.
    virtual int getContour(int i, int& kind, int& tag, IntArray& points, IntArray& normals,
                           IntArray& thirds) const = 0;
    virtual ~Geo2Interface() = default;

    // Appends n points with their normals and third-array entries and a contour through them
    // (its i-th point, normal and entry being the i-th given); the contour's index. The same as
    // n calls of each of addPoint, addNormal and addTexCoord followed by addContour with the
    // indices they returned, which is what this default does; a database may do it at once.
    // polylineLength, when not negative, is the caller's sum of the distances between consecutive
    // points, summed from the first as Shape2DB::updateContourLength sums them: a database may
    // keep it instead of measuring the contour again.
    virtual int addContourWithPoints(int kind, int tag, int n, const Vector2* points,
                                     const Vector2* normals, const Vector2* thirds,
                                     double polylineLength);
    int addContourWithPoints(int kind, int tag, int n, const Vector2* points,
                             const Vector2* normals, const Vector2* thirds) {
        return addContourWithPoints(kind, tag, n, points, normals, thirds, -1.0);
    }
};

class Shape2DB : public Geo2Interface {
  public:
    struct Contour {
        double length = 0.0;
        int kind = kContourClosed;  // a ContourKind
        int tag = 0;   // the index of the source composite + 1 after flattening
        IntArray points;
        IntArray normals;
        IntArray thirds;
        // The summed distances between consecutive points when the contour came with them
        // measured (addContourWithPoints), else negative. A contour's points never change once
        // added, so the sum stays true.
        double measuredLength = -1.0;
    };

    // Empties the database, keeping its storage for the next filling.
    void clear() override;
    int addPoint(const Vector2& p) override { return points_.append(p); }
    int addNormal(const Vector2& n) override { return normals_.append(n); }
    int addTexCoord(const Vector2& t) override { return thirds_.append(t); }
    int addContour(int kind, int tag, int pointCount, const int* points, int normalCount,
                   const int* normals, int thirdCount, const int* thirds) override;
    int getPointCount() const override { return points_.count(); }
    int getTexCoordCount() const override { return thirds_.count(); }
    int getNormalCount() const override { return normals_.count(); }
    int getContourCount() const override { return contours_.count(); }
    const Vector2* getPoint(int i) const override;
    Vector2 getTexCoord(int i) const override;
    Vector2 getNormal(int i) const override;
    int getContour(int i, int& kind, int& tag, IntArray& points, IntArray& normals,
                   IntArray& thirds) const override;
    using Geo2Interface::addContourWithPoints;
    int addContourWithPoints(int kind, int tag, int n, const Vector2* points,
                             const Vector2* normals, const Vector2* thirds,
                             double measuredLength) override;

    // The record itself (all indices, no cap); null out of range.
    const Contour* contour(int i) const;
    // x min, x max, y min, y max of the points the contour refers to; the empty box for a contour
    // without points or an index out of range.
    [[nodiscard]] Bounds2D getContourBounds(int i) const;
    // For a contour that is not kContourFixedLength, stores the summed distances between consecutive points
    // (not closing) as its length. Out-of-range indices do nothing.
    void updateContourLength(int i);
    // The stored length; 0 out of range.
    double getContourLength(int i) const;
    // Removes contour i; the later records move down by one. Its points stay. 0, or -1.
    int removeContour(int i);
    // Appends the indices of the points that no contour refers to, in order.
    void getLoosePoints(IntArray& out) const;

    // The points of the contour between two fractions of its length (0 <= start <= end <= 1),
    // the ends interpolated: 0, or -1 when the contour is out of range, of kContourFixedLength, has fewer than
    // two points or no length, or the fractions are not in order.
    int extractSpan(int i, double startFraction, double endFraction, Vector2Array& out) const;
    // The arc-length fraction (0 to 1) of the point of the contour nearest to p; -1 when the
    // contour has no length.
    [[nodiscard]] double fractionAtPoint(int i, const Vector2& p) const;
    // The point of the contour's polyline nearest to p and the unit normal there, the vertex
    // normals interpolated along the segment (the segment's own normal when the contour has none).
    // 0, or -1 for a kContourFixedLength contour, out of range or without points.
    int nearestPointOnContour(int i, const Vector2& p, Vector2& nearest, Vector2& normal) const;

  protected:
    Vector2Array points_;
    Vector2Array normals_;
    Vector2Array thirds_;
    PtrArray<Contour> contours_;

  private:
    // A record appended to the list, with the storage of the index lists a cleared record left
    // in its slot.
    Contour& appendContourRecord(int kind, int tag);
    // The summed distances between consecutive points (not closing); pairs with an index out of
    // range are passed over.
    double polylineLength(const Contour& c) const;
    // The nearest point of the contour's polyline (closing segment included for kContourClosed when
    // closing is set): the segment index, its parameter and the distance along the contour.
    bool nearestOnPolyline(const Contour& c, const Vector2& p, bool closing, int& segment,
                           double& t, double& along) const;
};
