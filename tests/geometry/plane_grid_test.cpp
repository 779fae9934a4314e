// PointGrid: a query reports every point that lies in the triangle (and each once), whether the
// points are few enough for the plain list or bucketed in cells, and points taken out are no
// longer reported.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/plane_grid.h"

namespace {

// Points on a jittered lattice, with repeats along x so that cells hold several points.
PtrArray<Vector2> latticePoints(int count) {
    PtrArray<Vector2> points;
    for (int i = 0; i < count; ++i) {
        const double x = (i % 13) + 0.37 * std::sin(i * 1.7);
        const double y = (i / 13) * 0.8 + 0.29 * std::cos(i * 2.3);
        points.append({x, y});
    }
    return points;
}

bool strictlyInside(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& p) {
    auto cross = [](const Vector2& o, const Vector2& u, const Vector2& v) {
        return (u[0] - o[0]) * (v[1] - o[1]) - (u[1] - o[1]) * (v[0] - o[0]);
    };
    return cross(a, b, p) > 0.0 && cross(b, c, p) > 0.0 && cross(c, a, p) > 0.0;
}

}  // namespace

TEST(PointGrid, QueriesFindEveryPointInsideOnceAndNoRemovedOne) {
    // Below and above the plain list's size.
    for (int count : {PointGrid::kListedPoints / 2, PointGrid::kListedPoints,
                      PointGrid::kListedPoints + 1, 300}) {
        SCOPED_TRACE(count);
        const PtrArray<Vector2> points = latticePoints(count);
        std::vector<int> indices;
        for (int i = 0; i < count; i += 2)  // every other point is bucketed
            indices.push_back(i);
        PointGrid grid;
        grid.build(points, indices, 16.0);
        std::vector<char> present(count, 0);
        for (int i : indices)
            present[i] = 1;

        const Vector2 triangles[][3] = {{{-1, -1}, {14, -1}, {6, 20}},
                                        {{2.1, 0.3}, {5.2, 1.1}, {3.3, 4.9}},
                                        {{0, 3}, {12, 3.2}, {0.5, 3.4}}};
        for (int round = 0; round < 3; ++round) {
            for (const auto& t : triangles) {
                std::vector<int> reported;
                grid.forPointsNear(t[0], t[1], t[2], 0.0, [&](int p) { reported.push_back(p); });
                std::sort(reported.begin(), reported.end());
                EXPECT_EQ(std::adjacent_find(reported.begin(), reported.end()), reported.end());
                for (int p : reported)
                    EXPECT_TRUE(present[p]) << "point " << p << " was not bucketed or was removed";
                for (int p = 0; p < count; ++p) {
                    if (present[p] && strictlyInside(t[0], t[1], t[2], points[p])) {
                        EXPECT_TRUE(std::binary_search(reported.begin(), reported.end(), p))
                            << "point " << p << " lies inside but was not reported";
                    }
                }
            }
            // Take out a third of what is left, and a point that never was in.
            for (size_t k = round; k < indices.size(); k += 3) {
                grid.remove(indices[k]);
                present[indices[k]] = 0;
            }
            grid.remove(1);
        }
    }
}

TEST(PointGrid, ThePlainListReportsByIndexOrAsFound) {
    // Points given out of index order, spread so that x order differs from index order too.
    const PtrArray<Vector2> points = latticePoints(40);
    std::vector<int> indices;
    for (int i = 39; i >= 0; i -= 3)
        indices.push_back(i);
    PointGrid grid;
    grid.build(points, indices, 16.0);
    grid.remove(indices[2]);
    const Vector2 a = {-100, -100}, b = {100, -100}, c = {0, 100};  // holds every point
    std::vector<int> byIndex, asFound;
    grid.forPointsNear(a, b, c, 0.0, [&](int p) { byIndex.push_back(p); });
    grid.forPointsNear<false>(a, b, c, 0.0, [&](int p) { asFound.push_back(p); });
    EXPECT_TRUE(std::is_sorted(byIndex.begin(), byIndex.end()));
    EXPECT_EQ(byIndex.size(), indices.size() - 1);
    std::sort(asFound.begin(), asFound.end());
    EXPECT_EQ(asFound, byIndex);
}
