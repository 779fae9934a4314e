#include "objects/extrusion_geometry/contour_folds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "objects/extrusion_geometry/contour_offset.h"

namespace contouroffset {
namespace {

// Fewer edges than this are scanned.
constexpr int kFewestGridEdges = 32;
// Edges per leaf of the tree.
constexpr int kLeafEdges = 4;
// The tree's walk keeps one entry per level; a tree split at the median is at most 31 deep.
constexpr int kTreeStack = 64;

}  // namespace

FoldTest::FoldTest(const std::vector<Vector2>& points, double distance, Storage& storage)
    : limit_(kFoldFactor * distance),
      edges_(storage.edges),
      slotOf_(storage.slotOf),
      cellStart_(storage.cellStart),
      cellEdges_(storage.cellEdges),
      fill_(storage.fill),
      order_(storage.order),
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

void FoldTest::buildTree() {
    const int count = int(edges_.size());
    order_.resize(size_t(count));
    std::iota(order_.begin(), order_.end(), 0);
    nodes_.reserve(size_t(2 * (count / kLeafEdges) + 1));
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
    // Bound the edges, and their midpoints for the split
    Node node = {edges_[order_[first]].a[0], edges_[order_[first]].a[1],
                 edges_[order_[first]].a[0], edges_[order_[first]].a[1], INT_MAX, first, count};
    double mx0 = INFINITY, my0 = INFINITY, mx1 = -INFINITY, my1 = -INFINITY;
    for (int k = first; k < first + count; ++k) {
        const Edge& edge = edges_[order_[k]];
        node.x0 = std::fmin(node.x0, std::fmin(edge.a[0], edge.b[0]));
        node.y0 = std::fmin(node.y0, std::fmin(edge.a[1], edge.b[1]));
        node.x1 = std::fmax(node.x1, std::fmax(edge.a[0], edge.b[0]));
        node.y1 = std::fmax(node.y1, std::fmax(edge.a[1], edge.b[1]));
        node.firstSlot = std::min(node.firstSlot, order_[k]);
        mx0 = std::fmin(mx0, edge.a[0] + edge.b[0]);
        mx1 = std::fmax(mx1, edge.a[0] + edge.b[0]);
        my0 = std::fmin(my0, edge.a[1] + edge.b[1]);
        my1 = std::fmax(my1, edge.a[1] + edge.b[1]);
    }
    if (count <= kLeafEdges) {
        // Within a leaf the first edge too close is the first found.
        std::sort(order_.begin() + first, order_.begin() + first + count);
        nodes_[at] = node;
        return at;
    }
    // Split at the median midpoint along the wider spread
    const int axis = mx1 - mx0 >= my1 - my0 ? 0 : 1;
    const int half = count / 2;
    std::nth_element(order_.begin() + first, order_.begin() + first + half,
                     order_.begin() + first + count, [&](int s, int t) {
                         const double u = edges_[s].a[axis] + edges_[s].b[axis];
                         const double v = edges_[t].a[axis] + edges_[t].b[axis];
                         return u < v || (u == v && s < t);
                     });
    buildNode(first, half);
    node.first = buildNode(first + half, count - half);
    node.count = 0;
    nodes_[at] = node;
    return at;
}

bool FoldTest::beyondReach(const Node& node, const Vector2& q) const {
    // Every edge of the node lies in its box, so none is nearer than the box; the slack keeps a
    // box that only the rounding of an edge's own distance could bring within reach.
    const double dx = std::fmax(std::fmax(node.x0 - q[0], q[0] - node.x1), 0.0) - slack_;
    const double dy = std::fmax(std::fmax(node.y0 - q[1], q[1] - node.y1), 0.0) - slack_;
    const double gx = std::fmax(dx, 0.0), gy = std::fmax(dy, 0.0);
    return gx * gx + gy * gy > limit_ * limit_ * (1.0 + 1e-9);
}

int FoldTest::firstInTree(const Vector2& q) const {
    int best = INT_MAX;  // the first slot found too close
    int stack[kTreeStack];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const int at = stack[--top];
        const Node& node = nodes_[at];
        if (node.firstSlot >= best || beyondReach(node, q)) continue;
        if (node.count > 0) {
            for (int k = node.first; k < node.first + node.count; ++k) {
                const int slot = order_[k];
                if (slot >= best) break;
                if (tooClose(edges_[slot], q)) {
                    best = slot;
                    break;
                }
            }
            continue;
        }
        // The child holding the earlier edge is walked first: what it finds rules out more.
        const int left = at + 1, right = node.first;
        if (nodes_[left].firstSlot <= nodes_[right].firstSlot) {
            stack[top++] = right;
            stack[top++] = left;
        } else {
            stack[top++] = left;
            stack[top++] = right;
        }
    }
    return best == INT_MAX ? 0 : edges_[best].index + 1;
}

}  // namespace contouroffset
