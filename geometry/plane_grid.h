#pragma once
// PlaneGrid: a uniform grid of nearly square cells over a box, for finding what lies near a
// segment or a triangle without looking at everything: the cells that the rows of a triangle
// (grown by a margin) cross. Points outside the box fall into its edge cells. The polygon set's
// cutter keeps its points in one (a PointGrid, below), and its arrangement finds edges that may
// meet another and points that lie on edges.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ptr_array.h"
#include "core/vectors.h"
#include "geometry/bounds2d.h"

class PlaneGrid {
  public:
    // About `cells` cells (at least one) over the box; an empty box gives one cell.
    void cover(const Bounds2D& box, double cells) {
        cells = std::max(cells, 1.0);
        const double w = box.isEmpty() ? 0.0 : box.width();
        const double h = box.isEmpty() ? 0.0 : box.height();
        double columns = 1.0;
        if (w > 0.0 && h > 0.0) {
            columns = std::round(std::sqrt(cells * w / h));
        } else if (w > 0.0) {
            columns = cells;
        }
        columns = std::clamp(columns, 1.0, cells);
        const double rows = h > 0.0 ? std::clamp(std::round(cells / columns), 1.0, cells) : 1.0;
        columns_ = int(columns);
        rows_ = int(rows);
        x0_ = box.isEmpty() ? 0.0 : box.minX;
        y0_ = box.isEmpty() ? 0.0 : box.minY;
        cellW_ = w > 0.0 ? w / columns : 1.0;
        cellH_ = h > 0.0 ? h / rows : 1.0;
    }

    int cellCount() const { return columns_ * rows_; }

    int cellOf(const Vector2& p) const { return column(p[0]) + row(p[1]) * columns_; }

    // Calls f(cell) once for every cell that the triangle (a, b, c), grown by margin, may touch.
    // A segment is the triangle (a, b, b).
    template <typename F>
    void forCells(const Vector2& a, const Vector2& b, const Vector2& c, double margin,
                  F&& f) const {
        forRowSpans(a, b, c, margin, [&](int row, double x0, double x1) {
            const int c1 = column(x1);
            for (int col = column(x0); col <= c1; ++col)
                f(col + row * columns_);
        });
    }

    // Calls f(row, x0, x1) for every row of cells that the triangle (a, b, c), grown by margin,
    // may touch, with the x range it may cover there.
    template <typename F>
    void forRowSpans(const Vector2& a, const Vector2& b, const Vector2& c, double margin,
                     F&& f) const {
        const Vector2* corners[3] = {&a, &b, &c};
        // A millionth of a cell more keeps what the rounding of the cell arithmetic would put
        // just outside.
        const double padX = margin + cellW_ * 1e-6, padY = margin + cellH_ * 1e-6;
        const double minY = std::min({a[1], b[1], c[1]}), maxY = std::max({a[1], b[1], c[1]});
        const int row0 = row(minY - padY), row1 = row(maxY + padY);
        for (int r = row0; r <= row1; ++r) {
            // The triangle's x extent within the row's band (the first and last rows reach out
            // to where points outside the box were put).
            const double y0 = std::max(r == 0 ? -HUGE_VAL : y0_ + r * cellH_ - padY, minY);
            const double y1 =
                std::min(r == rows_ - 1 ? HUGE_VAL : y0_ + (r + 1) * cellH_ + padY, maxY);
            double x0 = HUGE_VAL, x1 = -HUGE_VAL;
            for (int k = 0; k < 3; ++k) {
                const Vector2& p = *corners[k];
                const Vector2& q = *corners[(k + 1) % 3];
                const double lo = std::min(p[1], q[1]), hi = std::max(p[1], q[1]);
                if (hi < y0 || lo > y1) continue;
                if (p[1] == q[1]) {
                    x0 = std::min({x0, p[0], q[0]});
                    x1 = std::max({x1, p[0], q[0]});
                    continue;
                }
                for (double y : {std::max(lo, y0), std::min(hi, y1)}) {
                    const double x = p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]);
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                }
            }
            if (x0 <= x1) f(r, x0 - padX, x1 + padX);
        }
    }

    int columnCount() const { return columns_; }
    int column(double x) const {
        return int(std::clamp(std::floor((x - x0_) / cellW_), 0.0, double(columns_ - 1)));
    }
    int row(double y) const {
        return int(std::clamp(std::floor((y - y0_) / cellH_), 0.0, double(rows_ - 1)));
    }

  private:
    int columns_ = 1, rows_ = 1;
    double x0_ = 0.0, y0_ = 0.0, cellW_ = 1.0, cellH_ = 1.0;
};

// PointGrid: points of a point array bucketed by the cells of a PlaneGrid of about one point per
// cell. Points of outlines lie along curves, many to a cell, so every cell keeps its points by x
// and a thin triangle looks only at those within its x range in each row. A few points are kept
// in a plain list instead, also by x, and a query tests only those within the triangle's x range
// against its box: the cell arithmetic of a query costs more than that, and the edges and pieces
// of an outline are short, so a scan of the whole list would test mostly points far away. Points
// can be taken out; the order in which a query reports points is not fixed (the plain list
// reports them by index).
class PointGrid {
  public:
    // Up to this many points go in the plain list.
    static constexpr int kListedPoints = 256;

    // Buckets the listed points (indices into points, which must outlive the grid).
    void build(const PtrArray<Vector2>& points, const std::vector<int>& indices, double minCells) {
        points_ = &points;
        listed_ = int(indices.size()) <= kListedPoints;
        list_.clear();
        items_.clear();
        if (listed_) {
            for (int p : indices)
                list_.push_back({points[p][0], points[p][1], p});
            std::sort(list_.begin(), list_.end(), [](const Listed& l, const Listed& m) {
                return l.x < m.x || (l.x == m.x && l.point < m.point);
            });
            return;
        }
        Bounds2D box;
        for (int p : indices)
            extendRange2D(box, points[p][0], points[p][1]);
        grid_.cover(box, std::max(minCells, double(indices.size())));
        const int cells = grid_.cellCount();
        start_.assign(cells + 1, 0);
        for (int p : indices)
            ++start_[grid_.cellOf(points[p]) + 1];
        for (int c = 0; c < cells; ++c)
            start_[c + 1] += start_[c];
        items_.resize(indices.size());
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        for (int p : indices)
            items_[fill[grid_.cellOf(points[p])]++] = p;
        for (int c = 0; c < cells; ++c) {
            std::sort(items_.begin() + start_[c], items_.begin() + start_[c + 1],
                      [&](int p, int q) { return points[p][0] < points[q][0]; });
        }
        end_.assign(start_.begin() + 1, start_.end());
    }

    // Takes the point out (it is no longer reported); nothing when it is not in. The points must
    // not have moved since the build.
    void remove(int point) {
        if (listed_) {
            const auto at = std::find_if(list_.begin(), list_.end(),
                                         [point](const Listed& l) { return l.point == point; });
            if (at != list_.end()) list_.erase(at);  // the list stays sorted by x
            return;
        }
        if (items_.empty()) return;
        const int cell = grid_.cellOf((*points_)[point]);
        int* first = items_.data() + start_[cell];
        int* last = items_.data() + end_[cell];
        int* at = std::find(first, last, point);
        if (at == last) return;
        std::move(at + 1, last, at);  // the cell stays sorted by x
        --end_[cell];
    }

    // Calls f(point) for every bucketed point that may lie in the triangle (a, b, c) grown by
    // margin (a segment is (a, b, b)); each point once. A caller that does not mind the order
    // may ask for the points as found (byIndex false), sparing the plain list its sorting.
    template <bool byIndex = true, typename F>
    void forPointsNear(const Vector2& a, const Vector2& b, const Vector2& c, double margin,
                       F&& f) const {
        if (listed_) {
            const double x0 = std::min({a[0], b[0], c[0]}) - margin;
            const double x1 = std::max({a[0], b[0], c[0]}) + margin;
            const double y0 = std::min({a[1], b[1], c[1]}) - margin;
            const double y1 = std::max({a[1], b[1], c[1]}) + margin;
            // The points within the x range are gathered without a branch per point (which of
            // them are in the box is hard to predict), then reported by index, whatever their
            // places, so that callers that keep what they are given in order keep the same.
            // The first point at x0 or beyond, by halving without branches: which half holds
            // it is a coin toss that a branch would mostly guess wrong.
            if (list_.empty()) return;
            const Listed* from = list_.data();
            for (size_t n = list_.size(); n > 1; n -= n / 2)
                from = from[n / 2].x < x0 ? from + n / 2 : from;
            from += from->x < x0;
            const Listed* const end = list_.data() + list_.size();
            int hits[kListedPoints];
            int count = 0;
            for (const Listed* it = from; it != end && it->x <= x1; ++it) {
                hits[count] = it->point;
                count += (it->y >= y0) & (it->y <= y1);
            }
            for (int k = 1; byIndex && k < count; ++k) {
                const int p = hits[k];
                int j = k;
                for (; j > 0 && hits[j - 1] > p; --j)
                    hits[j] = hits[j - 1];
                hits[j] = p;
            }
            for (int k = 0; k < count; ++k)
                f(hits[k]);
            return;
        }
        if (items_.empty()) return;
        const PtrArray<Vector2>& points = *points_;
        grid_.forRowSpans(a, b, c, margin, [&](int row, double x0, double x1) {
            const int c1 = grid_.column(x1);
            for (int col = grid_.column(x0); col <= c1; ++col) {
                const int cell = col + row * grid_.columnCount();
                const int* first = items_.data() + start_[cell];
                const int* last = items_.data() + end_[cell];
                const int* from = std::lower_bound(
                    first, last, x0, [&](int p, double x) { return points[p][0] < x; });
                for (const int* it = from; it < last && points[*it][0] <= x1; ++it)
                    f(*it);
            }
        });
    }

  private:
    const PtrArray<Vector2>* points_ = nullptr;
    // The plain list keeps the coordinates with the points, sparing a look-up per point.
    struct Listed {
        double x, y;
        int point;
    };
    bool listed_ = false;
    std::vector<Listed> list_;
    PlaneGrid grid_;
    std::vector<int> start_, end_, items_;  // per cell: where its points begin and end in items_
};
