#include "objects/extrusion_geometry/contour_folds.h"

#include <algorithm>
#include <cmath>

#include "objects/extrusion_geometry/contour_offset.h"

namespace contouroffset {
namespace {

// Fewer edges than this are scanned.
constexpr int kFewestGridEdges = 32;
// Edges per leaf of the tree.
constexpr int kLeafEdges = 4;
// The tree's walk keeps one entry per level; a tree halving its runs is at most 31 deep.
constexpr int kTreeStack = 64;

}  // namespace

FoldTest::FoldTest(const std::vector<Vector2>& points, double distance, Storage& storage)
    : limit_(kFoldFactor * distance),
      edges_(storage.edges),
      slotOf_(storage.slotOf),
      cellStart_(storage.cellStart),
      cellEdges_(storage.cellEdges),
      fill_(storage.fill),
      nodes_(storage.nodes) {
    edges_.clear();
    slotOf_.clear();
    nodes_.clear();
    if (!(limit_ > 0.0)) return;
    const int n = int(points.size());
    slotOf_.assign(n, -1);
    for (int e = 0; e < n; ++e) {
        const Vector2& a = points[e];
        const Vector2& b = points[(e + 1) % n];
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        if (!(dx * dx + dy * dy >= kShortestTestedEdge * kShortestTestedEdge)) continue;
        slotOf_[e] = int(edges_.size());
        edges_.push_back({a, b, e});
    }
    if (int(edges_.size()) < kFewestGridEdges) return;
    buildGrid();
    if (columns_ == 0) buildTree();
}

// ---------------------------------------------------------------------------------- the grid

void FoldTest::buildGrid() {
    const int count = int(edges_.size());
    double x0 = edges_[0].a[0], x1 = x0, y0 = edges_[0].a[1], y1 = y0;
    for (const Edge& edge : edges_) {
        for (const Vector2& p : {edge.a, edge.b}) {
            x0 = std::fmin(x0, p[0]);
            x1 = std::fmax(x1, p[0]);
            y0 = std::fmin(y0, p[1]);
            y1 = std::fmax(y1, p[1]);
        }
    }
    x0 -= limit_;
    y0 -= limit_;
    x1 += limit_;
    y1 += limit_;
    const double side = std::fmax(x1 - x0, y1 - y0);
    const double perSide = std::ceil(std::sqrt(double(count)));
    cell_ = side / perSide;
    if (!(cell_ > 0.0) || !std::isfinite(cell_)) return;
    originX_ = x0;
    originY_ = y0;
    // One cell more than the box needs, so that its far edge lies inside.
    columns_ = int(std::fmin((x1 - x0) / cell_, perSide)) + 1;
    rows_ = int(std::fmin((y1 - y0) / cell_, perSide)) + 1;
    // The cells an edge's box grown by the limit covers, as column and row ranges.
    auto cellRange = [this](const Edge& edge, int& c0, int& c1, int& r0, int& r1) {
        auto clampIndex = [](double v, int count) {
            return int(std::clamp(std::floor(v), 0.0, double(count - 1)));
        };
        c0 = clampIndex((std::fmin(edge.a[0], edge.b[0]) - limit_ - originX_) / cell_, columns_);
        c1 = clampIndex((std::fmax(edge.a[0], edge.b[0]) + limit_ - originX_) / cell_, columns_);
        r0 = clampIndex((std::fmin(edge.a[1], edge.b[1]) - limit_ - originY_) / cell_, rows_);
        r1 = clampIndex((std::fmax(edge.a[1], edge.b[1]) + limit_ - originY_) / cell_, rows_);
    };
    const double most = 16.0 * count + 4096.0;
    double entries = 0.0;
    for (const Edge& edge : edges_) {
        int c0, c1, r0, r1;
        cellRange(edge, c0, c1, r0, r1);
        entries += double(c1 - c0 + 1) * (r1 - r0 + 1);
    }
    if (entries > most) {
        columns_ = rows_ = 0;
        return;
    }
    cellStart_.assign(size_t(columns_) * rows_ + 1, 0);
    for (const Edge& edge : edges_) {
        int c0, c1, r0, r1;
        cellRange(edge, c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c)
                ++cellStart_[r * columns_ + c + 1];
        }
    }
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    cellEdges_.resize(cellStart_.back());
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (int slot = 0; slot < count; ++slot) {
        int c0, c1, r0, r1;
        cellRange(edges_[slot], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c)
                cellEdges_[fill_[r * columns_ + c]++] = slot;
        }
    }
}

// ---------------------------------------------------------------------------------- the tree

namespace {

// The squared distance from p to a node's chord, the segment from a to b (to a when they
// coincide).
double squaredDistanceToChord(const Vector2& p, const Vector2& a, const Vector2& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p[0] - (a[0] + t * dx), ey = p[1] - (a[1] + t * dy);
    return ex * ex + ey * ey;
}

double distanceToChord(const Vector2& p, const Vector2& a, const Vector2& b) {
    return std::sqrt(squaredDistanceToChord(p, a, b));
}

}  // namespace

void FoldTest::buildTree() {
    const int count = int(edges_.size());
    nodes_.reserve(size_t(2 * (count / kLeafEdges) + 2));
    double magnitude = 0.0;
    for (const Edge& edge : edges_) {
        magnitude = std::fmax(magnitude, std::fmax(std::fabs(edge.a[0]), std::fabs(edge.a[1])));
        magnitude = std::fmax(magnitude, std::fmax(std::fabs(edge.b[0]), std::fabs(edge.b[1])));
    }
    slack_ = 1e-9 * (magnitude + limit_);
    buildNode(0, count);
}

int FoldTest::buildNode(int first, int count) {
    const int at = int(nodes_.size());
    nodes_.push_back({});
    Node node = {edges_[size_t(first)].a, edges_[size_t(first + count - 1)].b, 0.0, first, count,
                 -1};
    if (count <= kLeafEdges) {
        // The distance to the chord is convex along an edge: its ends are its farthest points.
        for (int k = first; k < first + count; ++k) {
            const Edge& edge = edges_[size_t(k)];
            node.stray = std::fmax(node.stray, distanceToChord(edge.a, node.a, node.b));
            node.stray = std::fmax(node.stray, distanceToChord(edge.b, node.a, node.b));
        }
        nodes_[size_t(at)] = node;
        return at;
    }
    const int half = count / 2;
    const int left = buildNode(first, half);
    node.second = buildNode(first + half, count - half);
    // A child's points lie within its stray of its chord, whose points lie no farther from this
    // chord than the farther of its ends.
    for (int child : {left, node.second}) {
        const Node& c = nodes_[size_t(child)];
        const double ends =
            std::fmax(distanceToChord(c.a, node.a, node.b), distanceToChord(c.b, node.a, node.b));
        node.stray = std::fmax(node.stray, ends + c.stray);
    }
    nodes_[size_t(at)] = node;
    return at;
}

bool FoldTest::beyondReach(const Node& node, const Vector2& q) const {
    // No point of the node's edges is nearer to q than its chord less its stray; the slack keeps
    // a node that only the rounding of an edge's own distance could bring within reach.
    const double reach = node.stray + limit_ * (1.0 + 1e-9) + slack_;
    return squaredDistanceToChord(q, node.a, node.b) > reach * reach;
}

int FoldTest::firstInTree(const Vector2& q) const {
    int stack[kTreeStack];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const int at = stack[--top];
        const Node& node = nodes_[size_t(at)];
        if (beyondReach(node, q)) continue;
        if (node.second < 0) {
            for (int k = node.first; k < node.first + node.count; ++k) {
                if (tooClose(edges_[size_t(k)], q)) return edges_[size_t(k)].index + 1;
            }
            continue;
        }
        // The earlier run is walked first: the first edge found is the first in loop order.
        stack[top++] = node.second;
        stack[top++] = at + 1;
    }
    return 0;
}

}  // namespace contouroffset
