#include "render/ray_contact_map.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

Bounds3D padded(const Bounds3D& box, double pad) {
    Bounds3D out = box;
    out.minX -= pad;
    out.minY -= pad;
    out.minZ -= pad;
    out.maxX += pad;
    out.maxY += pad;
    out.maxZ += pad;
    return out;
}

bool boxesMeet(const Bounds3D& a, const Bounds3D& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY &&
           a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

double largestCoordinate(const Bounds3D& b) {
    return std::max({std::fabs(b.minX), std::fabs(b.maxX), std::fabs(b.minY), std::fabs(b.maxY),
                     std::fabs(b.minZ), std::fabs(b.maxZ)});
}

// The pairs of boxes that meet: a sweep along x over the boxes sorted by their lower ends, as a
// box meets only boxes that begin before it ends.
std::vector<std::pair<uint32_t, uint32_t>> meetingPairs(const std::vector<Bounds3D>& boxes) {
    std::vector<uint32_t> order;
    for (uint32_t p = 0; p < boxes.size(); ++p)
        if (!boxes[p].isEmpty()) order.push_back(p);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return boxes[a].minX < boxes[b].minX; });
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (size_t i = 0; i < order.size(); ++i) {
        const Bounds3D& a = boxes[order[i]];
        for (size_t j = i + 1; j < order.size() && boxes[order[j]].minX <= a.maxX; ++j)
            if (boxesMeet(a, boxes[order[j]])) pairs.emplace_back(order[i], order[j]);
    }
    return pairs;
}

}  // namespace

RayContactMap::RayContactMap(const std::vector<Member>& members) {
    double size = 0.0;
    for (const Member& m : members)
        if (!m.box.isEmpty()) size = std::max(size, largestCoordinate(m.box));
    margin_ = kMarginShare * size;
    // Boxes grown by half the margin meet where the boxes lie within the margin of each other.
    std::vector<Bounds3D> grown;
    for (const Member& m : members)
        grown.push_back(m.box.isEmpty() ? m.box : padded(m.box, 0.5 * margin_));
    grids_.resize(members.size());
    const std::vector<std::pair<uint32_t, uint32_t>> pairs = meetingPairs(grown);
    std::vector<bool> touching(members.size(), false);
    for (const auto& [a, b] : pairs)
        touching[a] = touching[b] = true;
    const double touchingCount =
        double(std::max<std::ptrdiff_t>(1, std::count(touching.begin(), touching.end(), true)));
    // Never below the grid's least cells, which the cell size cannot bring it under.
    const double budget =
        std::max(std::min(double(kContactCells), kContactCellsInAll / touchingCount),
                 double(kContactAxisCells * kContactAxisCells * kContactAxisCells));
    for (const auto& [a, b] : pairs) {
        for (const auto& [own, other] : {std::pair{a, b}, std::pair{b, a}}) {
            Grid& grid = grids_[own];
            if (grid.bits.empty()) makeGrid(grid, members[own].box, budget);
            markTriangles(grid, members[other]);
        }
    }
}

// The grid over the box grown by the margin (the points of the object's surface all lie in it):
// cells as small as the budget of cells allows, the same size along every axis but at least
// kContactAxisCells across each (a floor's grid is cut in its thin axis too, so that an object
// hanging just above it does not mark the cells it lies in).
void RayContactMap::makeGrid(Grid& grid, const Bounds3D& box, double budget) const {
    const Bounds3D around = padded(box, margin_);
    const double extent[3] = {around.maxX - around.minX, around.maxY - around.minY,
                              around.maxZ - around.minZ};
    const double longest = std::max({extent[0], extent[1], extent[2]});
    double cell = longest > 0.0 ? longest / budget : 1.0;
    auto count = [&](double side) {
        return std::max(kContactAxisCells, int(std::ceil(side / cell)));
    };
    while (double(count(extent[0])) * count(extent[1]) * count(extent[2]) > budget)
        cell *= 1.25;
    grid.origin = {around.minX, around.minY, around.minZ};
    grid.pad = kMarkShare * margin_;
    for (int k = 0; k < 3; ++k) {
        grid.cells[k] = count(extent[k]);
        grid.inverseCell[k] = grid.cells[k] / std::max(extent[k], 1e-300);
    }
    const size_t cells = size_t(grid.cells[0]) * grid.cells[1] * grid.cells[2];
    grid.bits.assign((cells + 63) / 64, 0);
}

// Marks the cells that each of the other object's triangles' boxes, grown by the grid's pad,
// reaches within the grid.
void RayContactMap::markTriangles(Grid& grid, const Member& other) const {
    const Vector3& o = grid.origin;
    const Bounds3D gridBox = {
        o,
        {o[0] + grid.cells[0] / grid.inverseCell[0], o[1] + grid.cells[1] / grid.inverseCell[1],
         o[2] + grid.cells[2] / grid.inverseCell[2]}};
    for (int t = 0; t < other.triangleCount; ++t) {
        Bounds3D triangle;
        for (int c = 0; c < 3; ++c) {
            const float* v = other.vertices + 3 * size_t(other.corners[3 * size_t(t) + c]);
            triangle.extend({v[0], v[1], v[2]});
        }
        triangle = padded(triangle, grid.pad);
        if (!boxesMeet(triangle, gridBox)) continue;
        int low[3], high[3];
        const double lows[3] = {triangle.minX, triangle.minY, triangle.minZ};
        const double highs[3] = {triangle.maxX, triangle.maxY, triangle.maxZ};
        for (int k = 0; k < 3; ++k) {
            low[k] = std::clamp(int(std::floor((lows[k] - o[k]) * grid.inverseCell[k])), 0,
                                grid.cells[k] - 1);
            high[k] = std::clamp(int(std::floor((highs[k] - o[k]) * grid.inverseCell[k])), 0,
                                 grid.cells[k] - 1);
        }
        for (int z = low[2]; z <= high[2]; ++z)
            for (int y = low[1]; y <= high[1]; ++y)
                for (int x = low[0]; x <= high[0]; ++x) {
                    const size_t at = (size_t(z) * grid.cells[1] + y) * grid.cells[0] + x;
                    grid.bits[at / 64] |= uint64_t(1) << (at % 64);
                }
    }
}

bool RayContactMap::nearAnother(uint32_t position, const Vector3& point,
                                const Vector3& reach) const {
    const Grid& grid = grids_[position];
    int low[3], high[3];
    for (int k = 0; k < 3; ++k) {
        const double at = point[k] - grid.origin[k];
        const double from = (at - reach[k]) * grid.inverseCell[k];
        const double to = (at + reach[k]) * grid.inverseCell[k];
        // Reaching out of the grid, the box may meet objects whose triangles it left unmarked.
        if (!(from >= 0.0 && to < grid.cells[k])) return true;
        low[k] = int(from);
        high[k] = int(to);
    }
    const int cells = (high[0] - low[0] + 1) * (high[1] - low[1] + 1) * (high[2] - low[2] + 1);
    if (cells > kContactCellsLooked) return true;
    for (int z = low[2]; z <= high[2]; ++z)
        for (int y = low[1]; y <= high[1]; ++y)
            for (int x = low[0]; x <= high[0]; ++x) {
                const size_t cell = (size_t(z) * grid.cells[1] + y) * grid.cells[0] + x;
                if ((grid.bits[cell / 64] >> (cell % 64)) & 1u) return true;
            }
    return false;
}
