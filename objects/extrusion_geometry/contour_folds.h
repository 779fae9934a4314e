#pragma once
// The distance test of the contour offset's fold repair: which edge of the input loop a point
// comes closer to than kFoldFactor times the offset distance.
//
// The answer is the first such edge in loop order (a hinted edge is tried first and wins when it
// is too close), the same whatever structure finds it. Edges shorter than kShortestTestedEdge
// are never reported. The edges are looked up near the point only, so that offsetting a loop of
// n points costs about n look-ups of a few edges each, however far the offset reaches:
//  - fewer than 32 edges are scanned;
//  - otherwise a uniform grid of about one cell per edge holds each edge in every cell its box
//    grown by the limit touches, while that stays within 16 entries per edge;
//  - offsets reaching across many cells (as large as the shape, or a dense loop) go to a tree of
//    runs of consecutive edges. A node bounds its run by the segment joining the run's ends and
//    how far the run's edges stray from it: along a smooth stretch that is the stretch's
//    sagitta, far thinner than a box around it, so a point at about the offset distance from a
//    dense curve (every offset point is) opens only the nodes around its foot, at any density.
//    The tree is walked in loop order, so the first edge found too close is the answer.

#include <cmath>
#include <vector>

#include "core/vectors.h"

namespace contouroffset {

// Edges shorter than this are left out of the fold test.
constexpr double kShortestTestedEdge = 0.001;

class FoldTest {
    struct Edge {
        Vector2 a, b;
        int index;
    };
    // A node of the edge tree: the run of slots first .. first + count - 1, every point of whose
    // edges lies within `stray` of the chord from a to b. A leaf tests its edges; an inner node's
    // first child follows it and its second child is `second`.
    struct Node {
        Vector2 a, b;
        double stray;
        int first;
        int count;
        int second;  // -1 for a leaf
    };

  public:
    // The arrays of a test, kept by the caller for the next one.
    struct Storage {
        std::vector<Edge> edges;
        std::vector<int> slotOf, cellStart, cellEdges, fill;
        std::vector<Node> nodes;
    };

    // The test of the loop's edges (edge e runs from point e to point e + 1) at the distance; a
    // distance that is not positive finds no edge.
    FoldTest(const std::vector<Vector2>& points, double distance, Storage& storage);

    // The index + 1 of the first edge (in loop order) closer to q than the limit, trying the
    // hinted edge first; 0 when none is.
    int operator()(const Vector2& q, int hint = -1) const;

  private:
    bool tooClose(const Edge& edge, const Vector2& q) const;

    // The grid.
    void buildGrid();
    int firstInCell(const Vector2& q) const;

    // The tree.
    void buildTree();
    int buildNode(int first, int count);
    bool beyondReach(const Node& node, const Vector2& q) const;
    int firstInTree(const Vector2& q) const;

    double limit_;
    std::vector<Edge>& edges_;
    std::vector<int>& slotOf_;  // per input edge: its place in edges_, -1 when not tested
    // The grid (none while columns_ is 0).
    double originX_ = 0.0, originY_ = 0.0, cell_ = 0.0;
    int columns_ = 0, rows_ = 0;
    std::vector<int>& cellStart_;  // per cell, then the end
    std::vector<int>& cellEdges_;  // slots of edges_, ascending within each cell
    std::vector<int>& fill_;
    // The tree (none while it is empty).
    std::vector<Node>& nodes_;
    // What a node's distance from a point is lessened by before it rules the node out: far more
    // than the rounding of the point-to-edge distance at the loop's magnitude.
    double slack_ = 0.0;
};

// The look-ups run once or more per loop point: they are inline here, the builds are not.

inline int FoldTest::operator()(const Vector2& q, int hint) const {
    if (edges_.empty()) return 0;
    if (hint >= 0 && hint < int(slotOf_.size()) && slotOf_[hint] >= 0 &&
        tooClose(edges_[slotOf_[hint]], q))
        return hint + 1;
    if (columns_ > 0) return firstInCell(q);
    if (!nodes_.empty()) return firstInTree(q);
    for (const Edge& edge : edges_) {
        if (tooClose(edge, q)) return edge.index + 1;
    }
    return 0;
}

inline bool FoldTest::tooClose(const Edge& edge, const Vector2& q) const {
    // The edge's box grown by the limit.
    if (q[0] < std::fmin(edge.a[0], edge.b[0]) - limit_ ||
        q[0] > std::fmax(edge.a[0], edge.b[0]) + limit_ ||
        q[1] < std::fmin(edge.a[1], edge.b[1]) - limit_ ||
        q[1] > std::fmax(edge.a[1], edge.b[1]) + limit_)
        return false;
    const double dx = edge.b[0] - edge.a[0], dy = edge.b[1] - edge.a[1];
    const double t = ((q[0] - edge.a[0]) * dx + (q[1] - edge.a[1]) * dy) / (dx * dx + dy * dy);
    Vector2 nearest;
    if (t <= 0.0)
        nearest = edge.a;
    else if (t >= 1.0)
        nearest = edge.b;
    else
        nearest = {edge.a[0] + t * dx, edge.a[1] + t * dy};
    const double ex = q[0] - nearest[0], ey = q[1] - nearest[1];
    return ex * ex + ey * ey < limit_ * limit_;
}

inline int FoldTest::firstInCell(const Vector2& q) const {
    const double fx = (q[0] - originX_) / cell_, fy = (q[1] - originY_) / cell_;
    if (!(fx >= 0.0 && fy >= 0.0 && fx < columns_ && fy < rows_)) return 0;
    const int c = int(fy) * columns_ + int(fx);
    for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
        const Edge& edge = edges_[cellEdges_[k]];
        if (tooClose(edge, q)) return edge.index + 1;
    }
    return 0;
}

}  // namespace contouroffset
