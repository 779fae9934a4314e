#pragma once
// RayContactMap: where the surfaces of a pass's objects come near another object's surface.
// Only there may a ray's nearest hit on one object tie with a hit on another
// (render/ray_hit_ties.h), so an engine that must look again to settle a tie looks only where the
// map says so. Built once with the pass's index over the objects' world triangles, then only
// read (any number of threads at once).
//
// Each object whose box comes within the margin of another object's box gets a grid over its
// own box grown by the margin, of at most kContactCells cells, in which every cell that a triangle
// of such an object reaches (by the triangle's box) is marked. Where the cells that a box around a
// point of the object's surface covers are all unmarked, and the box lies within the grid, no
// other object's surface reaches into it.

#include <cstdint>
#include <vector>

#include "core/bounds3d.h"
#include "core/vectors.h"

class RayContactMap {
  public:
    // One object: its world box and its world triangles (three vertex indices each into x, y, z
    // floats).
    struct Member {
        Bounds3D box;
        const float* vertices = nullptr;
        const uint32_t* corners = nullptr;
        int triangleCount = 0;
    };

    // The cells of one object's grid at most (128 KB of marks: a floor 2,000 units across is cut
    // into cells some 4 units wide), of all the grids together at most (so that a pass of a
    // thousand touching fragments keeps 2 MB of marks), and across each axis of a grid at least.
    static constexpr int kContactCells = 1 << 20;
    static constexpr int kContactCellsInAll = 1 << 24;
    static constexpr int kContactAxisCells = 4;
    // How far beyond an object's box its grid reaches, as a share of the largest coordinate of
    // the objects' boxes (the windows of the tie rule are some 1e-5 of the coordinates across,
    // over the cosine of the ray's slant); and how far the marks reach beyond the triangles'
    // boxes, as a share of it.
    static constexpr double kMarginShare = 2e-4;
    static constexpr double kMarkShare = 0.5;
    // A box that covers more cells than this is answered yes without looking.
    static constexpr int kContactCellsLooked = 32;

    RayContactMap() = default;
    // Over the members, by their positions in the list.
    explicit RayContactMap(const std::vector<Member>& members);

    double margin() const { return margin_; }
    // Whether another member's box comes within the margin of the member at a position at all.
    bool hasContacts(uint32_t position) const {
        return position < grids_.size() && !grids_[position].bits.empty();
    }
    // Whether another member's triangle may reach into the box around a point on the surface of
    // the member at the position (reaching as far as reach on each axis, both ways): false only
    // where none does. The member must have contacts.
    bool nearAnother(uint32_t position, const Vector3& point, const Vector3& reach) const;
    // How far the marks of the member's grid reach beyond the other members' triangles' boxes:
    // a box around a point no wider than that is answered by the point's cell alone.
    double markPad(uint32_t position) const { return grids_[position].pad; }
    // Whether the point's cell in the member's grid is marked (or the point lies out of it).
    bool markedAt(uint32_t position, const Vector3& point) const {
        const Grid& grid = grids_[position];
        size_t cell = 0;
        for (int k = 2; k >= 0; --k) {
            const double at = (point[k] - grid.origin[k]) * grid.inverseCell[k];
            if (!(at >= 0.0 && at < grid.cells[k])) return true;
            cell = cell * size_t(grid.cells[k]) + size_t(at);
        }
        return (grid.bits[cell / 64] >> (cell % 64)) & 1u;
    }

  private:
    struct Grid {
        Vector3 origin{0, 0, 0};
        Vector3 inverseCell{0, 0, 0};
        int cells[3] = {0, 0, 0};
        // How far the marks reach beyond the triangles' boxes.
        double pad = 0;
        std::vector<uint64_t> bits;
    };
    void makeGrid(Grid& grid, const Bounds3D& box, double budget) const;
    void markTriangles(Grid& grid, const Member& other) const;

    std::vector<Grid> grids_;
    double margin_ = 0;
};
