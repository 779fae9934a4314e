#pragma once
// PolyShape2: the 2D polygon set of an extruded object's face. It holds 2D points and loop
// records (point index, index of the successor record; a successor of -1 marks a deleted record);
// a loop is a cycle of records. The face builder cleans, orients and offsets it, the cap builder
// welds it, cuts it along a tile grid and a build-angle sector and cuts it into convex pieces, and
// the side-wall builder reads its loops one by one.
//
// Conventions every operation keeps:
//  - Outer loops run counter-clockwise and holes clockwise once the loops are oriented by nesting
//    (orientLoops), so the material is on the left of every loop and a positive offset to the right
//    of the direction of travel grows the face.
//  - Points are shared by index: welding points makes the records of both use one index, and the
//    cuts along grid lines give both sides the same crossing point.
//  - Only the cutter (prepareCutting, cutConvexPiece, takeNextLoop) leaves points that no live
//    record uses; every other operation that removes records also removes the points they left
//    unused, so the point array holds just the shape's points (the cap builder makes one vertex
//    per point). Those removals renumber the points; record indices change only where stated.
//  - Points with a coordinate that is not finite never enter the shape.
//
// Choices made where the callers leave the working open:
//  - getLoops gives each loop by its lowest record index and tests containment with the first
//    point of the loop that the other loop does not share and that is not on its edges (a hole
//    touching its outline at its first point is still found inside).
//  - weldPoints merges greedily in point order: a point joins the nearest kept point closer than
//    the tolerance, so points move by less than the tolerance and kept points stay at least the
//    tolerance apart. Mode kWeldWithinLoop merges only points of one loop.
//  - removeNearCollinear works in rounds in which a point whose neighbour went waits for the next
//    round, so that a run of nearly straight points is thinned evenly instead of being swallowed
//    against one fixed neighbour (the outline then stays within about the tolerance of every
//    point removed). A loop that would drop below three points goes whole (it encloses less than
//    the tolerance times its length); loops that had fewer to begin with are left alone.
//  - resolveOverlaps keeps the region of positive winding number of the oriented loops: overlaps of
//    outlines merge, folded parts (which run against the orientation) vanish, an edge run both
//    ways cancels, nested loops keep their holes, and loops that touch at a point stay two loops
//    sharing that point. Loops that it leaves as they were keep their starting point.
//  - insertGridPoints mode kGridInsertPoints only inserts the crossing points (every record index
//    and loop stays, for callers holding a loop list). Mode kGridSplitLoops orients the loops,
//    then rebuilds them as the region of positive winding cut along the lines, so no loop crosses
//    a grid line and neighbouring pieces share the crossing points; it drops loops of fewer than
//    three records. The crossings can only fail to pair in a damaged list (a live record leading
//    to a deleted one). At most kMaxGridLines lines per direction: a finer grid returns -1 uncut.
//  - clipToSector measures angles as pointAngle does (degrees clockwise from +y) and keeps the
//    angles swept clockwise from the smaller to the larger of the two; a sweep of 360 degrees or
//    more keeps everything, none keeps nothing. It cuts along both bounding lines through the
//    centre (pieces parted by earlier cuts stay parted), so a sector wider than 180 degrees is
//    also cut along the lines' other halves.
//  - bluntSpikes pulls back by at most half of the remaining edge on each side, so a pull-back
//    longer than the edge cannot fold the loop; a pull-back that is not positive does nothing.
//    The points removed near a tip are those next to it along the loop, and a loop keeps three
//    records at least.
//  - The convex cutter starts pieces on outlines only (holes join through bridges), preferring a
//    corner that turns back. It gives pieces that tile the shape exactly when no two loops cross
//    and loops meet only at points (as resolveOverlaps and the grid cut leave them); its
//    preparation makes records of points at one place use one point and makes a point lying on
//    an edge a corner of it, without renumbering the points. A point counts as inside a
//    candidate piece when it lies strictly inside it or on its closing diagonal, however near a
//    corner. Only points where the outline turns back can be inside, so only those are kept in
//    the point grid, which has about one of them per cell (16 cells at least; the cells keep
//    their points by x) so that a piece costs in proportion to what lies near it; a shape with
//    few of them keeps them in a plain list. Where two points inside the first triangle of a
//    piece are equally far from its diagonal and from its corner, the lower point index is
//    bridged to.
//  - pointAngle clamps the cosine into [-1, 1] and gives 0 instead of 360 for a direction just left
//    of +y.

#include <cstdint>
#include <span>
#include <vector>

#include "core/arrays.h"
#include "core/ptr_array.h"
#include "core/vectors.h"
#include "geometry/bounds2d.h"
#include "geometry/plane_grid.h"

class PolyShape2 {
  public:
    struct Record {
        int point = -1;
        int next = -1;  // -1: deleted
        bool isDeleted() const { return next < 0; }
        bool operator==(const Record&) const = default;
    };

    // The most records walked per loop when loops are listed.
    static constexpr int kMaxLoopWalk = 10000;
    // The most point indices a loop reader takes by default.
    static constexpr int kMaxLoopPoints = 4096;
    // The tolerance of resolveOverlaps' welding and collinear removal.
    static constexpr double kOverlapTolerance = 0.001;
    // The cutter gives up on a shape with more loop records than this.
    static constexpr int kMaxCuttingRecords = 10239;
    // The cutter's time budget for one piece, in milliseconds of the system tick count.
    static constexpr uint32_t kCuttingBudgetMs = 1000;
    // The most grid lines per direction insertGridPoints cuts along.
    static constexpr int kMaxGridLines = 4096;

    enum WeldMode { kWeldAll = 0, kWeldWithinLoop = 1 };
    enum GridMode { kGridInsertPoints = 0, kGridSplitLoops = 1 };

    PolyShape2() = default;

    // Empties the points, the records and the read marks (their counts become 0).
    void clear();

    // ---- contents
    int getPointCount() const { return points_.count(); }
    const Vector2& getPoint(int i) const { return points_[i]; }
    const Vector2Array& getPoints() const { return points_; }
    // Every record, deleted ones included.
    int getRecordCount() const { return records_.count(); }
    const Record& getRecord(int i) const { return records_[i]; }
    int getLiveRecordCount() const;
    // The box of the points that live records use; the empty box when there are none.
    Bounds2D getBounds() const;
    // The sum of the signed areas of the loops (counter-clockwise positive).
    double getArea() const;

    // ---- building
    // Appends the points and one closed loop through them, in order; points with a coordinate that
    // is not finite are left out. Normals are accepted for the callers that have them and not
    // stored. The loop's first record, or -1 when no point was added.
    int addContour(const Vector2Array& points, const Vector2Array* normals = nullptr);
    int addContour(const Vector2* points, int count);
    // Appends a point; its index, or -1 when a coordinate is not finite.
    int addPoint(const Vector2& p);
    // A new record using `point`, linked in after the live record `after`; its index, or -1 when
    // either index is out of range or `after` is deleted.
    int insertRecordAfter(int after, int point);
    // Raw record access for builders that link loops themselves; the caller keeps every loop
    // closed. appendRecord returns the new index (-1 for a point out of range); setRecordNext
    // ignores a record out of range.
    int appendRecord(int point, int next);
    void setRecordNext(int record, int next);

    // ---- loops
    // One entry per loop (its lowest record index) and, in a parallel array, the number of other
    // loops that contain it: a larger or equal box area, a box that holds its box and its first
    // unshared point inside. With orient, loops whose direction does not match the parity of
    // their count are reversed (even counter-clockwise, odd clockwise). At most kMaxLoopWalk
    // records of a loop are measured. Clears the read marks. Returns 0.
    int getLoops(IntArray& loops, IntArray& nestingCounts, bool orient);
    // Orients every loop by the parity of its nesting count.
    void orientLoops();
    // Walks the loop from the record, appending each record's point index and marking the record
    // read, until it meets a read or deleted record or has appended `maximum`. The number
    // appended (0 when the loop yields nothing).
    int getLoopPointIndices(int firstRecord, IntArray& out, int maximum = kMaxLoopPoints);
    void clearReadMarks();

    // ---- cleaning and cutting the loops
    // Makes records whose points are closer than the tolerance use one point, then removes
    // zero-length edges (and loops left as a single point).
    void weldPoints(double tolerance, int mode = kWeldAll);
    // Removes, repeatedly, every loop point closer than the tolerance to the line through its two
    // neighbours (to the neighbour itself when both neighbours are one point).
    void removeNearCollinear(double tolerance);
    // Parts loops that touch at a point (or a loop that touches itself): each record at a point
    // that several records use gets a point of its own, moved by `distance` along the bisector of
    // its two edges, on the side where the other records' edges are not. Loops so parted neither
    // cross nor share a corner, so walls standing on them meet nowhere. A record whose edges are
    // shorter than four times the distance, or whose edges lie on both sides of another's, is
    // left where it is. Whether any point moved.
    bool separateTouchingLoops(double distance);
    // Welds points within kOverlapTolerance, splits edges where they cross or touch, keeps the
    // region of positive winding number and removes points within kOverlapTolerance of the line
    // through their neighbours. Renumbers the records. Prints
    // "  prec[%d].vertexID = %d, .next = %d\n" for a record whose edge finds no edge to continue
    // with at its end point (the boundary could not be closed there; that chain is dropped).
    void resolveOverlaps();
    // Keeps the region that the loops, in the directions they are given, wind around (a winding
    // number other than 0), the rule glyph outlines are filled by: contours that overlap merge
    // and a contour drawn the same way as one around it adds to it rather than cutting a hole.
    // Points at one place become one and edges are split where they cross. When no edges cross
    // and every loop runs the way its nesting gives (the outlines one way, the holes the other)
    // the loops are left as they are (the caller orients them) and false is returned; otherwise
    // the loops are rebuilt as the region's boundary, outlines counter-clockwise and holes
    // clockwise (records renumbered), and true is returned.
    bool resolveNonZero();
    // Cuts along the grid lines x = originX + i stepX, then y = originY + j stepY, that cross the
    // inside of the shape's box (none in a direction whose step is not positive), inserting the
    // crossing points, and in kGridSplitLoops mode splitting the loops along each line (which
    // renumbers the records). When a line's entering and leaving crossings differ in number it
    // prints "exception:  number of cuts sites differs in 2d clip.\n" and returns -1 at once (the
    // lines before stay cut); else 0.
    int insertGridPoints(double stepX, double stepY, double originX, double originY, int mode);
    // Keeps the part of the shape inside the sector between the two angles (degrees, as
    // pointAngle measures them) about the centre of its box. Orients the loops first and
    // renumbers the records.
    void clipToSector(double startAngle, double endAngle);
    // In loops of at least 4 records: a tip of two consecutive points closer than 0.001 that turns
    // left and whose edges meet at no more than spikeAngle degrees is a spike. The points next to
    // it within 0.25 of the tip are removed, then the tip's two points move to pullBack from the
    // tip, back along the incoming edge and on along the outgoing edge.
    void bluntSpikes(double spikeAngle, double pullBack);
    // c = the centre of the box, e = its larger side, f = 2 halfSize / e (2 halfSize when
    // e < 1e-5). moveToOrigin: p becomes (p - c) f; otherwise c + (p - c) f. Stores and returns c;
    // an empty shape gives (0, 0) and is left alone.
    Vector2 normalizeToBox(Vector2& centre, double halfSize, bool moveToOrigin);
    // The angle of p about c in degrees, [0, 360), clockwise from +y; 0 when p is c.
    static double pointAngle(const Vector2& p, const Vector2& c);

    // ---- convex pieces
    // Makes records of points at one place use one point and a point lying on an edge a corner of
    // it, removes zero-length edges, orients the loops by nesting, compacts the records (deleted
    // ones go, record indices change) and builds the cutter's point grid. Points are neither
    // added nor renumbered from here on, so vertices made for them before the cutting stay valid.
    void prepareCutting();
    // Cuts one convex piece of at most maxCorners corners off the shape, continuing from where the
    // previous piece ended, and writes its point indices (counter-clockwise) to out. A shape point
    // inside a candidate piece is joined to it by a diagonal, which also bridges holes. The corner
    // count when a piece was cut; 0 when none was (nothing left, maxCorners below 3, the shape has
    // more than kMaxCuttingRecords records, or the piece took longer than the time budget); -1
    // after printing "ASSERTION: prec list contains deleted entry.\n" when a live record leads to
    // a deleted one. Prepares the cutting first when it was not prepared.
    int cutConvexPiece(IntArray& out, int maxCorners);
    // Removes the next remaining loop and writes its point indices (at most `maximum`) to out;
    // 0 when none remains.
    int takeNextLoop(IntArray& out, int maximum);
    // The time budget of one piece (kCuttingBudgetMs unless set).
    void setCuttingBudget(uint32_t milliseconds) { cut_.budgetMs = milliseconds; }

  private:
    friend class PolyShapeLineCut;
    friend class PolyShapeArrangement;
    friend class PolyShapeCutter;

    // The cutter's state; derived from the records, rebuilt by prepareCutting.
    struct CuttingState {
        bool prepared = false;
        bool damaged = false;  // a live record led to a deleted one when it was prepared
        uint32_t budgetMs = kCuttingBudgetMs;
        int cursor = -1;               // the record the next piece starts from
        int scan = 0;                  // records below it are deleted
        std::vector<int> prev;         // per record
        std::vector<int> samePoint;    // per record: the next record of the same point
        std::vector<int> firstRecord;  // per point: a record of the point
        std::vector<int> liveRefs;     // per point: live records using it
        std::vector<char> hole;        // per record: on a hole not yet joined to an outline
        // The points that can lie inside a candidate piece; those gone leave the grid.
        PointGrid grid;
        std::vector<char> inGrid;  // per point: still in the grid
        int gridPoints = 0;        // live points in the grid
        std::vector<int> chain;    // the records of the piece being grown (storage reused)

        // Back to the state of a shape not prepared, the budget and the arrays' storage kept
        // (glyph after glyph goes through one shape).
        void restart();
    };

    // Whether record r is live and leads to a live record (only a damaged list has live records
    // that do not).
    bool hasEdge(int r) const {
        if (records_[r].isDeleted()) return false;
        const int n = records_[r].next;
        return n < records_.count() && !records_[n].isDeleted();
    }
    // Whether the collected records close into a loop.
    bool isClosed(std::span<const int> loop) const {
        return !loop.empty() && records_[loop.back()].next == loop.front();
    }

    // Loop walking.
    // The records of the loop from `first`, stopping at a repeat, a deleted record or `limit`.
    void collectLoop(int first, std::vector<int>& out, int limit) const;
    // The records of every loop, all in one array (the operations walk the loops of the whole
    // shape many times over; one array per loop cost more to allocate than to fill): loop i is
    // records[first[i]] to records[first[i + 1] - 1]. Iterating gives the loops as spans.
    struct RecordLoops {
        std::vector<int> records;
        std::vector<int> first{0};
        std::vector<char> seen;  // per record, while collecting

        size_t size() const { return first.size() - 1; }
        std::span<const int> operator[](size_t i) const {
            return {records.data() + first[i], size_t(first[i + 1] - first[i])};
        }
        class Iterator {
          public:
            Iterator(const RecordLoops& loops, size_t i) : loops_(&loops), i_(i) {}
            std::span<const int> operator*() const { return (*loops_)[i_]; }
            Iterator& operator++() {
                ++i_;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return i_ != other.i_; }

          private:
            const RecordLoops* loops_;
            size_t i_;
        };
        Iterator begin() const { return {*this, 0}; }
        Iterator end() const { return {*this, size()}; }
    };
    // Each loop's records, listed from its lowest record index (at most `limit` of each).
    RecordLoops collectLoops(int limit) const;
    // The same into `out`, whose storage is reused.
    void collectLoops(int limit, RecordLoops& out) const;
    // The predecessor of every live record (-1 for deleted ones).
    std::vector<int> predecessors() const;
    void predecessors(std::vector<int>& out) const;
    double loopArea2(std::span<const int> loop) const;
    void reverseLoop(std::span<const int> loop);
    void deleteLoop(std::span<const int> loop);

    // Cleaning shared by the operations.
    // Removes the successor of every record that uses the same point (or a point at the same
    // place) and deletes loops left as one record.
    void removeZeroLengthEdges();
    // Deletes loops of fewer than minRecords records.
    void removeShortLoops(int minRecords);
    // Removes the points no live record uses, renumbering the rest in order.
    void dropUnusedPoints();
    // Whether every loop with an even nesting count runs one way and every other loop the other.
    bool directionsFollowNesting();
    // Any change to the records makes the cutter's state stale.
    void invalidateCutting() { cut_.prepared = false; }

    Vector2Array points_;
    PtrArray<Record> records_;
    ByteArray readMarks_;  // per record: read by getLoopPointIndices
    CuttingState cut_;
};

using PolyShape2Array = PtrArray<PolyShape2>;
