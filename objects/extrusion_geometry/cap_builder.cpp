#include "objects/extrusion_geometry/cap_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/matrix_ops.h"
#include "core/thread_scratch.h"
#include "objects/extrusion/object_x_style.h"

using CapSettings = ObjectX::FrontBackGeometrySettings;

namespace {

// Points closer than this are welded before the caps are cut.
constexpr double kCapWeldTolerance = 0.001;
// Points this close to the line through their neighbours are removed before the caps are cut.
constexpr double kCapCollinearTolerance = 0.001;
// Cutting stops when the records have grown past this many times their prepared number.
constexpr int kRecordGrowthLimit = 3;
// A corner closer than this to the line through its neighbours counts as straight when the caps'
// pieces are made ready for drawing as fans.
constexpr double kStraightCorner = 1e-5;
// Grid indices beyond this are not trusted (a tile size far below the face's size).
constexpr double kLargestGridIndex = 1e9;

bool isLatheKind(const CapObjectInfo& info) {
    return info.extrusionKind == ObjectXStyle::kLathe;
}

// The tile grid over a cap's box, origin (0, 0).
class TileGrid {
  public:
    TileGrid(const Bounds2D& box, double stepX, double stepY) : stepX_(stepX), stepY_(stepY) {
        if (!(stepX > 0.0) || !(stepY > 0.0) || !std::isfinite(stepX) || !std::isfinite(stepY))
            return;
        const double c0 = std::trunc(box.minX / stepX - 0.5);
        const double c1 = std::trunc(box.maxX / stepX + 0.5);
        const double r0 = std::trunc(box.minY / stepY - 0.5);
        const double r1 = std::trunc(box.maxY / stepY + 0.5);
        for (double v : {c0, c1, r0, r1}) {
            if (!(std::fabs(v) < kLargestGridIndex)) return;
        }
        col0_ = int(c0);
        row0_ = int(r0);
        columns_ = int(c1) - col0_ + 1;
        rows_ = int(r1) - row0_ + 1;
        usable_ = columns_ > 0 && rows_ > 0 && double(columns_) * rows_ < kLargestGridIndex;
        if (!usable_) columns_ = rows_ = 1;
    }

    int cellCount() const { return columns_ * rows_; }

    // The tile of the point: 1 + column + row x columns; 1 when the grid is not usable.
    int tileOf(double x, double y) const {
        if (!usable_) return 1;
        const double col = std::trunc((x - col0_ * stepX_) / stepX_);
        const double row = std::trunc((y - row0_ * stepY_) / stepY_);
        const double tile = 1.0 + col + row * columns_;
        if (!(std::fabs(tile) < kLargestGridIndex)) return 1;
        return int(tile);
    }

  private:
    double stepX_, stepY_;
    bool usable_ = false;
    int col0_ = 0, row0_ = 0;
    int columns_ = 1, rows_ = 1;
};

struct CapPlacement {
    PolyShape2 shape;
    double z = 0.0;
};

// The lathe's turn to its build axis.
Matrix4 latheTurn(int buildAxis) {
    if (buildAxis == ObjectXStyle::kAxisX) return makeEulerRotationMatrix(0, 90, 0);
    if (buildAxis == ObjectXStyle::kAxisY) return makeEulerRotationMatrix(-90, 0, 0);
    return Matrix4();
}

// (value - low) / (high - low), or 0 for an empty range.
double fraction(double value, double low, double high) {
    return high == low ? 0.0 : (value - low) / (high - low);
}

// One vertex per point of the shape; their first index.
int appendCapVertices(const PolyShape2& shape, double z, const Bounds2D& box, bool flipU,
                      float normalZ, const Matrix4* turn, PackedObjDB& mesh,
                      std::vector<int>& indices) {
    const int base = mesh.getVertexCount();
    indices.reserve(indices.size() + size_t(shape.getPointCount()));
    for (int i = 0; i < shape.getPointCount(); ++i) {
        const Vector2& p = shape.getPoint(i);
        double u = fraction(p[0], box.minX, box.maxX);
        const double v = fraction(p[1], box.minY, box.maxY);
        if (flipU) u = 1.0 - u;
        Vector3 position = {p[0], p[1], z};
        Vector3 normal = {0.0, 0.0, normalZ};
        if (turn) {
            position = transformPoint(*turn, position);
            normal = transformVector(*turn, normal);
        }
        indices.push_back(mesh.addPackedVertex(
            float(position[0]), float(position[1]), float(position[2]), float(u), float(v),
            float(normal[0]), float(normal[1]), float(normal[2])));
    }
    return base;
}

// Drops the corners that make a piece degenerate: a corner between two uses of one point takes
// that point (a spike), then runs of one position keep one corner.
void cleanPiece(const PolyShape2& shape, IntArray& piece) {
    const int n = piece.count();
    // (Indices wrap by a comparison: a division per corner cost more than the rest.)
    for (int k = 0, k1 = 1 % std::max(n, 1); k < n; ++k, k1 = k1 + 1 < n ? k1 + 1 : 0) {
        const int k2 = k1 + 1 < n ? k1 + 1 : 0;
        if (piece[k] == piece[k2]) piece[k1] = piece[k];
    }
    // Kept corners are compacted in place: the kept count never passes the read position.
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        if (kept > 0 && shape.getPoint(piece[k]) == shape.getPoint(piece[kept - 1])) continue;
        piece[kept++] = piece[k];
    }
    if (kept > 1 && shape.getPoint(piece[kept - 1]) == shape.getPoint(piece[0])) --kept;
    piece.setCount(kept);
}

// The convex pieces of a cap: their point indices (counter-clockwise) one after another, where
// each begins, and their tile numbers. Kept flat so that the pieces of a cap make no allocation
// each.
struct CapPieces {
    std::vector<int> points;
    std::vector<int> starts;  // per piece, and one past the last
    std::vector<int> tiles;   // per piece
    // The pieces whose corners all lie on one line (they enclose nothing).
    std::vector<int> slivers;
    CapPieces() : starts{0} {}
    int count() const { return int(tiles.size()); }
};

// Whether the corner turns by so little that it lies on the line through its neighbours (within
// kStraightCorner; float vertices there would make a triangle of no area).
bool isStraightCorner(const Vector2& a, const Vector2& b, const Vector2& c) {
    const double cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    const double dx = c[0] - a[0], dy = c[1] - a[1];
    // Every corner of every piece is asked, and most turn by far more or far less than the
    // limit: the squares decide those without a root (well clear of their rounding). Near the
    // limit, or where the squares would leave the range of doubles, the distance is measured.
    const double squares = dx * dx + dy * dy;
    const double crossSquared = cross * cross;
    const double limitSquared = kStraightCorner * kStraightCorner * squares;
    // (A cross product too small to square lies far below the limit, one too large to square
    // far above it.)
    const bool inRange = squares < 1e280 && squares > 1e-280;
    if (inRange && crossSquared > limitSquared * (1.0 + 1e-6)) return false;
    if (inRange && crossSquared < limitSquared * (1.0 - 1e-6)) return true;
    return !(std::fabs(cross) > kStraightCorner * std::hypot(dx, dy));
}

// Appends the piece so that the fan from its first corner (and, for the back, which takes the
// corners in reverse, from its last), as meshes are drawn, has no triangle of no area: a convex
// piece with corners in a straight line (points its neighbours share) starts where neither apex
// has another edge in line; where no start is such, triangles are cut off at corners beside such
// a line until one is. Every corner stays a corner of some element, so
// the neighbouring pieces and walls still meet it.
void appendFannable(const PolyShape2& shape, const IntArray& piece, int tile, CapPieces& out) {
    auto append = [&](const int* first, int count) {
        out.points.insert(out.points.end(), first, first + count);
        out.starts.push_back(int(out.points.size()));
        out.tiles.push_back(tile);
    };
    // Most pieces turn at every corner: they go as they are.
    const int count = piece.count();
    bool anyStraight = false;
    for (int i = 0, before = count - 1; i < count && !anyStraight; before = i++)
        anyStraight = isStraightCorner(shape.getPoint(piece[before]), shape.getPoint(piece[i]),
                                       shape.getPoint(piece[i + 1 < count ? i + 1 : 0]));
    if (!anyStraight) {
        append(piece.data(), count);
        return;
    }
    struct Corners {
        std::vector<int> corners;
        std::vector<char> straight;
    };
    ScratchLease<Corners> lease;
    std::vector<int>& corners = lease->corners;
    corners.assign(piece.begin(), piece.end());
    std::vector<char>& straight = lease->straight;
    while (true) {
        const int n = int(corners.size());
        auto at = [&](int i) -> const Vector2& { return shape.getPoint(corners[(i + n) % n]); };
        straight.assign(n, 0);
        for (int i = 0; i < n; ++i)
            straight[i] = isStraightCorner(at(i - 1), at(i), at(i + 1));
        // The front fans from the first corner, the back (the corners reversed) from the last, so
        // both need their neighbours to turn.
        auto turns = [&](int i) { return !straight[(i + n) % n]; };
        int start = -1;
        for (int i = 0; i < n && start < 0; ++i)
            if (turns(i - 1) && turns(i + 1) && turns(i - 2) && turns(i)) start = i;
        if (n <= 3 || start >= 0) {
            if (std::all_of(straight.begin(), straight.end(), [](char c) { return c != 0; }))
                out.slivers.push_back(out.count());
            std::rotate(corners.begin(), corners.begin() + std::max(start, 0), corners.end());
            append(corners.data(), n);
            return;
        }
        // A turning corner beside a straight one: its triangle takes the straight corner's edge.
        int ear = -1;
        for (int i = 0; i < n && ear < 0; ++i)
            if (!straight[i] && (straight[(i + n - 1) % n] || straight[(i + 1) % n])) ear = i;
        if (ear < 0) {
            out.slivers.push_back(out.count());
            append(corners.data(), n);
            return;
        }
        const int triangle[3] = {corners[(ear + n - 1) % n], corners[ear], corners[(ear + 1) % n]};
        append(triangle, 3);
        corners.erase(corners.begin() + ear);
    }
}

// The sliver's edge from x to y whose two ends lie farthest apart along its line, where the rest of
// the sliver runs from y back to x in one direction along the line; -1 when it doubles back.
int longEdgeOfSliver(const PolyShape2& shape, const int* corners, int n) {
    for (int k = 0; k < n; ++k) {
        const Vector2& x = shape.getPoint(corners[k]);
        const Vector2& y = shape.getPoint(corners[(k + 1) % n]);
        const double dx = x[0] - y[0], dy = x[1] - y[1];
        double along = 0.0;
        bool monotone = true;
        for (int i = 2; i <= n && monotone; ++i) {
            const Vector2& p = shape.getPoint(corners[(k + i) % n]);
            const double t = (p[0] - y[0]) * dx + (p[1] - y[1]) * dy;
            monotone = t > along || (i == n && t >= along);
            along = t;
        }
        if (monotone) return k;
    }
    return -1;
}

// Pieces whose corners all lie on one line would be drawn as triangles of no area. Each goes into
// the piece across its long edge, which takes its other corners there (so the pieces that met
// those corners still meet them) and is made ready for fans again. A sliver with no such
// neighbour stays.
void mergeSlivers(const PolyShape2& shape, CapPieces& pieces) {
    std::vector<char> dropped(size_t(pieces.count()), 0);
    std::vector<std::vector<int>> grown(size_t(pieces.count()));
    auto cornersOf = [&](int i) -> std::vector<int> {
        if (!grown[size_t(i)].empty()) return grown[size_t(i)];
        return {pieces.points.begin() + pieces.starts[i], pieces.points.begin() + pieces.starts[i + 1]};
    };
    for (const int sliver : pieces.slivers) {
        const std::vector<int> own = cornersOf(sliver);
        const int n = int(own.size());
        const int k = longEdgeOfSliver(shape, own.data(), n);
        if (k < 0) continue;
        const int x = own[size_t(k)], y = own[size_t((k + 1) % n)];
        for (int q = 0; q < pieces.count(); ++q) {
            if (q == sliver || dropped[size_t(q)]) continue;
            std::vector<int> corners = cornersOf(q);
            const int m = int(corners.size());
            int at = -1;
            for (int i = 0; i < m && at < 0; ++i)
                if (corners[size_t(i)] == y && corners[size_t((i + 1) % m)] == x) at = i;
            if (at < 0) continue;
            std::vector<int> middle;
            for (int i = 2; i < n; ++i)
                middle.push_back(own[size_t((k + i) % n)]);
            corners.insert(corners.begin() + at + 1, middle.begin(), middle.end());
            grown[size_t(q)] = std::move(corners);
            dropped[size_t(sliver)] = 1;
            break;
        }
    }
    CapPieces merged;
    merged.points.reserve(pieces.points.size());
    IntArray corners;
    for (int i = 0; i < pieces.count(); ++i) {
        if (dropped[size_t(i)]) continue;
        const std::vector<int> own = cornersOf(i);
        if (grown[size_t(i)].empty()) {
            merged.points.insert(merged.points.end(), own.begin(), own.end());
            merged.starts.push_back(int(merged.points.size()));
            merged.tiles.push_back(pieces.tiles[size_t(i)]);
            continue;
        }
        corners.setCount(0);
        for (const int c : own)
            corners.append(c);
        appendFannable(shape, corners, pieces.tiles[size_t(i)], merged);
    }
    merged.slivers.clear();
    pieces = std::move(merged);
}

// Cuts the shape into its cap pieces, until the cutter gives none or the records have grown past
// the limit.
CapPieces cutCapPieces(PolyShape2& shape, const TileGrid& grid, bool meshing, int recordLimit) {
    CapPieces pieces;
    // A cap of n records is cut into at most about n triangles' worth of corners: room for them
    // up front spares the growing.
    const int records = shape.getRecordCount();
    pieces.points.reserve(size_t(3 * records));
    pieces.starts.reserve(size_t(records + 1));
    pieces.tiles.reserve(size_t(records));
    IntArray piece;
    while (shape.getRecordCount() <= recordLimit) {
        piece.setCount(0);
        const int n = shape.cutConvexPiece(piece, kMaxCapCorners);
        if (n < 0) break;
        if (n == 0) {
            piece.setCount(0);
            if (shape.takeNextLoop(piece, kMaxCapCorners) <= 0) break;
        }
        cleanPiece(shape, piece);
        if (piece.count() < 3) continue;
        int tile = 1;
        if (meshing) {
            double cx = 0.0, cy = 0.0;
            for (int p : piece) {
                cx += shape.getPoint(p)[0];
                cy += shape.getPoint(p)[1];
            }
            tile = grid.tileOf(cx / piece.count(), cy / piece.count());
        }
        appendFannable(shape, piece, tile, pieces);
    }
    if (!pieces.slivers.empty()) mergeSlivers(shape, pieces);
    return pieces;
}

// Appends one element per piece, its corners the vertices from base on (in reverse order for
// the back).
void emitCapPieces(const CapPieces& pieces, int base, int part, bool reverse, int tileOffset,
                   PackedObjDB& mesh) {
    int longest = 0;
    for (int i = 0; i < pieces.count(); ++i)
        longest = std::max(longest, pieces.starts[i + 1] - pieces.starts[i]);
    std::vector<int> corners;
    corners.reserve(size_t(longest));
    for (int i = 0; i < pieces.count(); ++i) {
        corners.clear();
        for (int k = pieces.starts[i]; k < pieces.starts[i + 1]; ++k)
            corners.push_back(base + pieces.points[k]);
        if (reverse) std::reverse(corners.begin(), corners.end());
        mesh.addElement(int(corners.size()), corners.data(), part, part,
                        pieces.tiles[i] + tileOffset);
    }
}

// Whether the two shapes hold the same points and records.
bool sameShape(const PolyShape2& a, const PolyShape2& b) {
    if (&a == &b) return true;
    if (a.getPointCount() != b.getPointCount() || a.getRecordCount() != b.getRecordCount())
        return false;
    for (int i = 0; i < a.getPointCount(); ++i) {
        if (a.getPoint(i) != b.getPoint(i)) return false;
    }
    for (int i = 0; i < a.getRecordCount(); ++i) {
        if (!(a.getRecord(i) == b.getRecord(i))) return false;
    }
    return true;
}

void growBox(Bounds2D& box, const Bounds2D& more) {
    if (more.isEmpty()) return;
    box.minX = std::min(box.minX, more.minX);
    box.maxX = std::max(box.maxX, more.maxX);
    box.minY = std::min(box.minY, more.minY);
    box.maxY = std::max(box.maxY, more.maxY);
}

// Squeezes the texture coordinates of the vertices into the aspect of the part's image.
void fitToImage(PackedObjDB& mesh, const std::vector<int>& vertices, double f, bool squeezeV) {
    for (int i : vertices) {
        PackedVertex& v = mesh.vertices[i];
        if (squeezeV)
            v.v = float((v.v - 0.5) / f + 0.5);
        else
            v.u = float((v.u - 0.5) * f + 0.5);
    }
}

void trimToCounts(PackedObjDB& mesh) {
    mesh.vertices.setCapacity(mesh.vertices.count());
    mesh.corners.setCapacity(mesh.corners.count());
    mesh.elements.setCapacity(mesh.elements.count());
}

// Whether the settings and the object ask for any cap.
bool capsWanted(const CapSettings& s, const CapObjectInfo& info) {
    const int both = CapSettings::kFrontCap | CapSettings::kBackCap;
    if (s.buildAngleStart == s.buildAngleEnd || (s.capParts & both) == 0) return false;
    return info.extrusionKind != ObjectXStyle::kNoodle || info.hasNoodleSections;
}

// The caps of buildFrontBackCaps, taking the front shape to clean and cut (a plain object's caps
// cut it in place instead of a copy); back is null when it is the same shape as the front.
void buildCaps(const CapSettings& s, const CapObjectInfo& info, PolyShape2&& front,
               const PolyShape2* back, PackedObjDB& mesh) {
    const bool lathe = isLatheKind(info);
    // The cap pairs of a plain object share one shape unless the face array had several: the
    // cleaning and cutting are then done once for both caps.
    const bool shared = !lathe && (!back || sameShape(front, *back));
    if (!back) back = &front;

    // The cap pairs: one per open curve of a lathe's perimeter, else the face's own.
    std::vector<CapPlacement> fronts, backs;
    // A depth that is not a number builds flat caps; curve ends that are not finite none.
    const double depth = std::isfinite(s.depth) ? s.depth : 0.0;
    auto finite = [](const Vector2& p) { return std::isfinite(p[0]) && std::isfinite(p[1]); };
    if (lathe && s.hasDepth) {
        const int pairs = std::min(info.latheHeads.count(), info.latheTails.count());
        for (int i = 0; i < pairs; ++i) {
            const Vector2& h = info.latheHeads[i];
            const Vector2& t = info.latheTails[i];
            if (!finite(h) || !finite(t)) continue;
            Vector2 centre;
            CapPlacement f{front, h[1]};
            f.shape.normalizeToBox(centre, h[0], false);
            CapPlacement b{*back, depth > 0.0 ? t[1] : -depth / 2.0};
            b.shape.normalizeToBox(centre, t[0], false);
            fronts.push_back(std::move(f));
            backs.push_back(std::move(b));
        }
    } else {
        // A shared back is the cleaned front (before it is cut).
        backs.push_back({shared ? PolyShape2() : *back, -depth / 2.0});
        fronts.push_back({std::move(front), depth / 2.0});
    }
    const Matrix4 turn = latheTurn(s.buildAxis);
    const Matrix4* turnOrNull = lathe && s.buildAxis != ObjectXStyle::kAxisZ ? &turn : nullptr;
    const int frontBit = lathe ? CapSettings::kBackCap : CapSettings::kFrontCap;
    const int backBit = lathe ? CapSettings::kFrontCap : CapSettings::kBackCap;
    const bool sector = std::fabs(s.buildAngleStart - s.buildAngleEnd) < 360.0;

    Bounds2D frontBox;
    std::vector<int> frontVertices, backVertices;
    // One vertex per point and cap, fewer where the cleaning drops points.
    size_t vertexCount = 0;
    for (const CapPlacement& f : fronts)
        vertexCount += size_t(f.shape.getPointCount());
    frontVertices.reserve(vertexCount);
    if (s.hasDepth) backVertices.reserve(vertexCount);
    for (size_t pair = 0; pair < fronts.size(); ++pair) {
        PolyShape2& f = fronts[pair].shape;
        f.removeNearCollinear(kCapCollinearTolerance);
        if (sector) f.clipToSector(s.buildAngleStart, s.buildAngleEnd);
        if (!shared) {
            backs[pair].shape.removeNearCollinear(kCapCollinearTolerance);
            if (sector) backs[pair].shape.clipToSector(s.buildAngleStart, s.buildAngleEnd);
        }
        // Read before the front is cut: the cutting leaves its points where they are.
        PolyShape2& b = shared ? f : backs[pair].shape;
        growBox(frontBox, f.getBounds());
        const Bounds2D backBox = b.getBounds();

        const int frontBase = appendCapVertices(f, fronts[pair].z, frontBox, lathe, 1.0f,
                                                turnOrNull, mesh, frontVertices);
        int backBase = 0;
        if (s.hasDepth)
            backBase = appendCapVertices(b, backs[pair].z, backBox, !lathe, -1.0f, turnOrNull,
                                         mesh, backVertices);

        const bool meshing = s.meshingOn != 0;
        const TileGrid frontGrid(frontBox, s.tileResolutionX, s.tileResolutionY);
        f.prepareCutting();
        const int recordLimit = kRecordGrowthLimit * f.getRecordCount();
        const CapPieces frontPieces = cutCapPieces(f, frontGrid, meshing, recordLimit);
        if (s.capParts & frontBit)
            emitCapPieces(frontPieces, frontBase, s.frontMtlidx, false, 0, mesh);
        if (!s.hasDepth) continue;
        const TileGrid backGrid(backBox, s.tileResolutionX, s.tileResolutionY);
        CapPieces backPieces;
        if (!shared) {
            b.prepareCutting();
            backPieces = cutCapPieces(b, backGrid, meshing, recordLimit);
        }
        if (s.capParts & backBit)
            emitCapPieces(shared ? frontPieces : backPieces, backBase, s.backMtlidx, true,
                          backGrid.cellCount(), mesh);
    }
    if (!mesh.vertices.isEmpty()) mesh.flags |= PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;

    // The texture's aspect, for the parts mapped UVP.
    if (lathe || !info.partImageSize) return;
    const double width = frontBox.width(), height = frontBox.height();
    const double aspect = (width == 0.0 || !(height > 0.0)) ? 1.0 : width / height;
    int w = 0, h = 0;
    if (info.partImageSize(s.frontMtlidx, w, h) && w > 0 && h > 0) {
        const double f = aspect / (double(w) / h);
        fitToImage(mesh, frontVertices, f, f >= 1.0);
    }
    if (s.hasDepth && s.backMtlidx != s.frontMtlidx &&
        info.partImageSize(s.backMtlidx, w, h) && w > 0 && h > 0) {
        const double fb = aspect / (double(w) / h);
        fitToImage(mesh, backVertices, fb, aspect >= 1.0);
    }
}

}  // namespace

void buildFrontBackCaps(const CapSettings& s, const CapObjectInfo& info, const PolyShape2& front,
                        const PolyShape2& back, PackedObjDB& mesh) {
    if (!capsWanted(s, info)) return;
    buildCaps(s, info, PolyShape2(front), &back, mesh);
}

bool buildCapMesh(const CapSettings& s, const CapObjectInfo& info, const PolyShape2Array& faces,
                  PackedObjDB& out) {
    out.clear();
    if ((s.capParts & (CapSettings::kFrontCap | CapSettings::kBackCap)) != 0) {
        if (faces.count() == 0) return false;
        // The face welded (and cut along the grid) as the caps take it; one face serves both.
        auto prepared = [&s](const PolyShape2& face) {
            PolyShape2 shape = face;
            shape.weldPoints(kCapWeldTolerance);
            if (s.meshingOn)
                shape.insertGridPoints(s.tileResolutionX, s.tileResolutionY, 0.0, 0.0,
                                       PolyShape2::kGridSplitLoops);
            return shape;
        };
        if (capsWanted(s, info)) {
            if (faces.count() == 1) {
                buildCaps(s, info, prepared(faces[0]), nullptr, out);
            } else {
                const PolyShape2 back = prepared(faces[faces.count() - 1]);
                buildCaps(s, info, prepared(faces[0]), &back, out);
            }
        }
    }
    trimToCounts(out);
    return true;
}
