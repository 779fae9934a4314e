#pragma once
// The planar arrangement of a PolyShape2's loops, shared by its operations that rebuild loops:
// overlap resolution, the cuts along lines and the cutter's preparation.
//
// Edges are split where they cross or where a point lies on them. Equal edges are merged with
// their net multiplicity (an edge run both ways cancels), and separators (cut segments whose two
// sides are to become different loops) are added with multiplicity 0. Tracing the faces of the
// arrangement and walking across its edges gives every face its winding number, starting from
// the outside of each connected part (whose number the other parts decide). The edges with
// positive winding on their left and none on their right, and the separators with positive
// winding on both sides, are the new boundary, traced so that touching loops stay separate.

#include <utility>
#include <vector>

#include "core/thread_scratch.h"
#include "geometry/poly_shape2.h"

class PolyShapeArrangement {
  public:
    explicit PolyShapeArrangement(PolyShape2& shape);
    ~PolyShapeArrangement();
    PolyShapeArrangement(const PolyShapeArrangement&) = delete;
    PolyShapeArrangement& operator=(const PolyShapeArrangement&) = delete;

    // Splits edges where a point of the shape lies on them, within the tolerance (exactly on
    // them for a tolerance of 0) and away from their ends, and with properCrossings also where
    // two edges cross. True when any edge was split.
    bool splitEdges(double tolerance, bool properCrossings);
    // Rebuilds the loops as the boundary of the region of positive winding number (of any winding
    // number but 0 with nonZero), cut along the separators (pairs of point indices; they must not
    // cross edges or one another). With keepCuts, an edge that loops run both ways (where an
    // earlier cut parted them) is a separator too; otherwise such edges cancel and the loops
    // merge. Renumbers the records; loops that did not change keep their first point.
    void keepPositiveRegion(const std::vector<std::pair<int, int>>& separators, bool keepCuts,
                            bool nonZero = false);

  private:
    struct Split {
        double t;
        int point;
    };
    // The arrays an arrangement works in. Glyphs are extruded one after another, each through
    // several arrangements of a few dozen edges, so making these arrays anew each time cost more
    // than using them: the thread keeps them between arrangements (an arrangement made while
    // another is alive on the thread gets another workspace).
    struct Workspace;
    void splitAtPointOnEdge(int e, int p, double tolerance);
    // Notes where edges e1 and e2 cross, unless an end point lies within the tolerance of the
    // other edge (which splits it there instead).
    void examinePair(int e1, int e2, double tolerance);

    PolyShape2& shape_;
    ScratchLease<Workspace> work_;
    std::vector<int>& edgeRecord_;  // per edge: its record
};
