#include "dynamics/fragment_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/matrix_ops.h"
#include "core/seeded_random.h"
#include "geometry/plane.h"

namespace {

// A chop of more cuts than this is held to it, so that a damaged or hand-edited file cannot
// stall the program. Radial cutting splits every earlier wedge by each new plane, work that grows
// with the square of the count, so it is held to fewer (2000 wedges of under a tenth of a degree).
constexpr int kMaxCuts = 10000;
constexpr int kMaxRadialCuts = 1000;

// Vertices closer to a plane than this count as lying in it (as the plane split counts them),
// at the least; a mesh far from the origin, whose single-precision positions are coarser, takes
// more (kRoundingsOnPlane of their rounding).
constexpr double kOnPlane = 1e-7;
constexpr double kRoundingsOnPlane = 16.0;
// Vertices closer than this fraction of the mesh's largest extent (or a few roundings of its
// positions) are welded into one position.
constexpr double kWeldFraction = 1e-6;
constexpr double kRoundingsWelded = 4.0;
constexpr double kFloatRounding = 1.1920928955078125e-07;

// The largest magnitude of any coordinate of the mesh's positions.
double largestCoordinate(const PackedObjDB& mesh) {
    double most = 0.0;
    for (const PackedVertex& v : mesh.vertices)
        most = std::max({most, double(std::fabs(v.x)), double(std::fabs(v.y)), double(std::fabs(v.z))});
    return most;
}

// The mesh with every vertex closer than the weld distance to an earlier one put onto that
// one's position; texture coordinates and normals stay. Positions are hashed by cells of the
// weld distance, so a vertex looks at its own cell and the 26 around it.
PackedObjDB weldedPositions(const PackedObjDB& mesh) {
    PackedObjDB welded = mesh;
    const int n = welded.getVertexCount();
    if (n == 0) return welded;
    Bounds3D box;
    for (const PackedVertex& v : welded.vertices)
        box.extend({v.x, v.y, v.z});
    const double extent =
        std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ});
    const double reach = std::max(kWeldFraction * extent,
                                  kRoundingsWelded * kFloatRounding * largestCoordinate(welded));
    if (!(reach > 0.0) || !std::isfinite(reach)) return welded;
    auto cellOf = [&](double c) { return int64_t(std::floor(c / reach)); };
    std::map<std::array<int64_t, 3>, std::vector<int>> kept;
    for (int i = 0; i < n; ++i) {
        PackedVertex& v = welded.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) continue;
        const std::array<int64_t, 3> cell = {cellOf(v.x), cellOf(v.y), cellOf(v.z)};
        const PackedVertex* onto = nullptr;
        for (int dx = -1; dx <= 1 && !onto; ++dx)
            for (int dy = -1; dy <= 1 && !onto; ++dy)
                for (int dz = -1; dz <= 1 && !onto; ++dz) {
                    const auto found = kept.find({cell[0] + dx, cell[1] + dy, cell[2] + dz});
                    if (found == kept.end()) continue;
                    for (int k : found->second) {
                        const PackedVertex& w = welded.vertices[k];
                        if (std::fabs(double(w.x) - v.x) <= reach &&
                            std::fabs(double(w.y) - v.y) <= reach &&
                            std::fabs(double(w.z) - v.z) <= reach) {
                            onto = &w;
                            break;
                        }
                    }
                }
        if (onto) {
            v.x = onto->x;
            v.y = onto->y;
            v.z = onto->z;
        } else {
            kept[cell].push_back(i);
        }
    }
    welded.computeBounds();
    return welded;
}

// Where a fragment came from, for radial cutting: its angular range and its slice index.
struct FragmentRecord {
    double start = 0.0;
    double end = 0.0;
    double slice = 0.0;
};

using PlanePoints = std::array<Vector3, 3>;

void mapPoints(PlanePoints& points, const Matrix4& m) {
    for (Vector3& p : points)
        p = transformPoint(m, p);
}

void movePoints(PlanePoints& points, const Vector3& d) {
    for (Vector3& p : points) {
        for (int i = 0; i < 3; ++i)
            p[i] += d[i];
    }
}

Matrix4 rotationAboutZ(double degrees) {
    return makeEulerRotationMatrix(0.0, 0.0, degrees);
}

// The box of the mesh's vertices carried by m.
Bounds3D mappedVertexBounds(const PackedObjDB& mesh, const Matrix4& m) {
    Bounds3D box;
    for (const PackedVertex& v : mesh.vertices)
        box.extend(transformPoint(m, {v.x, v.y, v.z}));
    return box;
}

// The box of the eight corners of the bounds carried by m.
Bounds3D mappedCornerBounds(const Bounds3D& bounds, const Matrix4& m) {
    Bounds3D box;
    if (bounds.isEmpty()) return box;
    for (const Vector3& corner : getBoxCorners(bounds))
        box.extend(transformPoint(m, corner));
    return box;
}

// The seeds are built in 32-bit arithmetic, wrapping as the stored unsigned seeds do.
int32_t seedOf(int64_t a, int64_t b, int64_t c, int64_t d) {
    return int32_t(uint32_t(uint64_t(a) + uint64_t(b) + uint64_t(c) + uint64_t(d)));
}

// A draw of the running stream.
double draw() {
    return double(seededRandom(0));
}

// Restarts the stream; the first number is discarded.
void reseed(int32_t seed) {
    seededRandom(seed);
}

// One call of the generator: one piece cut by one chop.
class FragmentCall {
  public:
    FragmentCall(FragmentationParams& settings, const PackedObjDB& piece, PackedObjDBArray& output,
                 const Vector3& centre, const Bounds3D& bounds, const FragmentLevel& level)
        : settings_(settings),
          piece_(piece),
          output_(output),
          centre_(centre),
          bounds_(bounds),
          level_(level),
          base_(output.count()) {}

    void run();

  private:
    // Steps 1 to 6: style, frames, number of cuts, slicing frame and spacing; false when the
    // piece goes on whole.
    bool prepare();
    void drawOffsets();
    // The plane of cut i, with the angle a of the cut; false when the points make no plane.
    bool makePlane(int i, Plane& plane, double& a);
    // Splits a piece into its near part (the side the normal points to) and far part. A plane
    // that misses the piece or only touches it leaves the piece whole on its side.
    void cut(const PackedObjDB& piece, const Plane& plane, PackedObjDB& nearPart,
             PackedObjDB& farPart) const;
    // Which sides of the plane the piece's vertices reach (a vertex in the plane reaches none).
    void sidesOf(const PackedObjDB& piece, const Plane& plane, bool& anyNear, bool& anyFar) const;
    void splitEarlierFragments(const Plane& plane, double a, double p);
    void radialCompletion();

    // A finished part: on to the next chop, or into the output.
    void passOn(PackedObjDB& part, int sliceIndex, const FragmentRecord& record);
    void passThrough();
    void append(const PackedObjDB& fragment, const FragmentRecord& record);
    void recurse(const PackedObjDB& piece, int chopIndex, int sliceIndex, double start, double end);
    static void rebuildIfAsked(PackedObjDB& part);

    bool effectiveLinear() const { return !effectiveRadial_; }

    FragmentationParams& settings_;
    const PackedObjDB& piece_;
    PackedObjDBArray& output_;
    const Vector3 centre_;
    const Bounds3D bounds_;
    const FragmentLevel level_;
    const int base_;  // output entries before base_ are not this call's

    const ChopParams* chop_ = nullptr;
    bool storedRadial_ = false;
    bool storedRandom_ = false;
    bool effectiveRadial_ = false;
    Vector3 offset_{0.0, 0.0, 0.0};  // the settings' centre offset plus the chop's
    int cuts_ = 0;
    Matrix4 frame_;  // the slicing frame M
    Bounds3D pieceBox_;
    double width_ = 0.0;
    double step_ = 0.0;
    double first_ = 0.0;
    std::vector<double> tilts_;
    std::vector<double> shifts_;
    std::vector<double> skips_;
    // One record beside every fragment this call appended (output_[base_ + j]).
    std::vector<FragmentRecord> records_;
};

void FragmentCall::run() {
    if (!prepare()) {
        passThrough();
        return;
    }
    drawOffsets();

    PackedObjDB remainder = piece_;
    double p = 0.0, q = 0.0;
    for (int i = 0; i < cuts_; ++i) {
        const bool last = i == cuts_ - 1;
        Plane plane;
        double a = 0.0;
        const bool skipped = !skips_.empty() && skips_[size_t(i)] <= chop_->SliceSkip;
        if (skipped || !makePlane(i, plane, a)) {
            if (last && remainder.getVertexCount() > 0) {
                passOn(remainder, i, {i * step_, i * step_, double(i)});
            }
            continue;
        }
        if (i == 0) p = q = a + 180.0;
        if (effectiveRadial_) splitEarlierFragments(plane, a, p);

        PackedObjDB nearPart, farPart;
        cut(remainder, plane, nearPart, farPart);
        if (nearPart.getVertexCount() > 0) {
            rebuildIfAsked(nearPart);
            const FragmentRecord record =
                i == 0 ? FragmentRecord{p, p + 180.0, double(cuts_)}
                       : FragmentRecord{p, a, double(i - 1)};
            passOn(nearPart, i, record);
        }
        if (last) {
            if (farPart.getVertexCount() > 0) {
                rebuildIfAsked(farPart);
                const double start = a + q - p;
                passOn(farPart, i + 1, {start, a + start - p, double(i)});
            }
        } else {
            remainder = std::move(farPart);
        }
        p = q = a;
    }
    if (effectiveRadial_) radialCompletion();
}

bool FragmentCall::prepare() {
    const int chopIndex = level_.chopIndex;
    storedRadial_ = settings_.Style == kFragmentRadial;
    storedRandom_ = settings_.Style == kFragmentRandom;
    // Random cuts follow the linear pattern; radial cutting turns linear below the first chop.
    effectiveRadial_ = storedRadial_ && chopIndex == 0;

    if (chopIndex == 0) {
        const int n = std::min(settings_.chops.count(), FragmentationParams::kChopCount);
        for (int i = 0; i < n; ++i) {
            ChopParams& chop = settings_.chops[i];
            chop.chopFrame =
                makeEulerRotationMatrix(chop.Direction[0], chop.Direction[1], chop.Direction[2]);
            chop.chopFrameInverse = invertMatrix(chop.chopFrame);
        }
    }
    chop_ = chopIndex < FragmentationParams::kChopCount ? settings_.getChop(chopIndex) : nullptr;
    if (!chop_ || !chop_->Enabled) return false;

    int64_t n = 0;
    if (storedRadial_ && chopIndex > 0) {
        n = chop_->NumSlices;
    } else if (chop_->NumSlices > 0) {
        n = std::max<int64_t>(0, int64_t(chop_->NumSlices) + settings_.SliceIncrease);
    }
    if (n < 1) return false;
    cuts_ = int(std::min<int64_t>(n, effectiveRadial_ ? kMaxRadialCuts : kMaxCuts));

    for (int k = 0; k < 3; ++k)
        offset_[k] = settings_.CenterOffset[k] + chop_->CenterOffset[k];

    // The slicing frame M and the extent box along its x axis.
    Bounds3D box;
    if (storedRadial_ && chopIndex > 0) {
        double middle = 0.5 * (level_.rangeStart + level_.rangeEnd);
        if (chopIndex % 2 == 1) middle += 90.0;
        const Vector3 d = {offset_[0] - centre_[0], offset_[1] - centre_[1],
                           offset_[2] - centre_[2]};
        frame_ = multiplyMatrices(makeTranslationMatrix(d[0], d[1], d[2]),
                                  invertMatrix(rotationAboutZ(middle)));
        box = mappedVertexBounds(piece_, frame_);
        pieceBox_ = box;
    } else if (settings_.DivisionType == kDivisionRecursive) {
        frame_ = multiplyMatrices(makeTranslationMatrix(offset_[0], offset_[1], offset_[2]),
                                  chop_->chopFrameInverse);
        box = mappedVertexBounds(piece_, frame_);
        pieceBox_ = box;
    } else {
        const double sign = storedRadial_ ? -1.0 : 1.0;
        frame_ = multiplyMatrices(
            makeTranslationMatrix(sign * offset_[0], sign * offset_[1], sign * offset_[2]),
            chop_->chopFrameInverse);
        box = mappedCornerBounds(bounds_, frame_);
        pieceBox_ = mappedVertexBounds(piece_, chop_->chopFrameInverse);
    }

    width_ = box.maxX - box.minX;
    if (!(width_ > 0.0) || !std::isfinite(width_)) return false;
    step_ = width_ / (cuts_ + 1.0);
    first_ = box.minX + step_;
    if (effectiveLinear() && settings_.DivisionType == kDivisionBrick &&
        level_.sliceIndex % 2 != 0) {
        // Odd slices of a brick pattern: one more cut, half a step earlier, so their cuts fall
        // between those of the even slices.
        if (cuts_ < kMaxCuts) ++cuts_;
        first_ -= step_ / 2.0;
    }
    if (effectiveRadial_) step_ = 180.0 / cuts_;
    return true;
}

void FragmentCall::drawOffsets() {
    const int64_t s = level_.sliceIndex, o = level_.objectOrdinal;
    const int64_t k = output_.count();
    const size_t n = size_t(cuts_);
    const ChopParams& c = *chop_;
    if (!storedRandom_) {
        reseed(seedOf(2000 * s, 1969 * o, c.RotationOffsetSeed, k));
        if (c.RotationOffsetStyle == kOffsetRandom) {
            tilts_.resize(n);
            for (double& t : tilts_)
                t = draw() * (c.RotationOffset2 - c.RotationOffset) + c.RotationOffset;
        }
        reseed(seedOf(2003 * s, 1975 * o, c.PositionOffsetSeed, k));
        if (c.PositionOffsetStyle == kOffsetRandom) {
            shifts_.resize(n);
            for (double& d : shifts_)
                d = draw() * (c.PositionOffset2 - c.PositionOffset) + c.PositionOffset;
        }
    }
    reseed(seedOf(2011 * s, 1941 * o, c.SliceSkipSeed, k));
    if (c.SliceSkip > 0.0) {
        skips_.resize(n);
        for (double& r : skips_)
            r = std::fabs(float(draw()));
    }
}

bool FragmentCall::makePlane(int i, Plane& plane, double& a) {
    const ChopParams& c = *chop_;
    const bool odd = i % 2 != 0;
    PlanePoints points = {Vector3{0.0, 0.0, 0.0}, Vector3{0.0, 1.0, 0.0}, Vector3{0.0, 0.0, -1.0}};

    // The tilt.
    a = effectiveRadial_ ? i * step_ : 0.0;
    int32_t randomSeed = 0;
    if (storedRandom_) {
        randomSeed = seedOf(1999 * int64_t(level_.sliceIndex) + 11 * int64_t(i),
                            1943 * int64_t(level_.objectOrdinal), c.RotationOffsetSeed,
                            output_.count());
        reseed(randomSeed);
        const double span = c.RotationOffset2 - c.RotationOffset;
        const double ax = draw() * span + c.RotationOffset;
        const double ay = draw() * span + c.RotationOffset;
        const double az = draw() * span + c.RotationOffset;
        mapPoints(points, makeEulerRotationMatrix(ax, ay, az));
    } else {
        switch (c.RotationOffsetStyle) {
            case kOffsetConstant:
                a += c.RotationOffset;
                break;
            case kOffsetRandom:
                a += tilts_.empty() ? 0.0 : tilts_[size_t(i)];
                break;
            case kOffsetAlternating:
                a += odd ? c.RotationOffset2 : c.RotationOffset;
                break;
            default:
                break;
        }
        if (a != 0.0) mapPoints(points, rotationAboutZ(a));
    }

    // The place of a parallel cut.
    if (effectiveLinear()) movePoints(points, {first_ + i * step_, 0.0, 0.0});

    // The shift.
    if (storedRandom_) {
        reseed(randomSeed);
        const double span = c.PositionOffset2 - c.PositionOffset;
        Vector3 d;
        for (double& component : d)
            component = (draw() * span + c.PositionOffset) * step_;
        movePoints(points, d);
    } else {
        double d = 0.0;
        switch (c.PositionOffsetStyle) {
            case kOffsetConstant:
                d = c.PositionOffset;
                break;
            case kOffsetRandom:
                d = shifts_.empty() ? 0.0 : shifts_[size_t(i)];
                break;
            case kOffsetAlternating:
                d = odd ? c.PositionOffset2 : c.PositionOffset;
                break;
            default:
                break;
        }
        if (d != 0.0) {
            Vector3 shift = {d * step_, 0.0, 0.0};
            if (effectiveRadial_) shift = transformPoint(rotationAboutZ(a), {d * width_, 0.0, 0.0});
            movePoints(points, shift);
        }
    }

    // The pivot, and back to the mesh's space.
    const Vector3 middle = boxCenter(pieceBox_);
    if (storedRadial_) {
        if (level_.chopIndex == 0) {
            movePoints(points, settings_.GlobLoc == kFragmentGlobal ? centre_ : middle);
        } else {
            movePoints(points, {0.0, middle[1], middle[2]});
        }
        mapPoints(points, invertMatrix(frame_));
    } else {
        movePoints(points, {0.0, middle[1], middle[2]});
        mapPoints(points, chop_->chopFrame);
    }
    if (settings_.GlobLoc == kFragmentGlobal) mapPoints(points, settings_.objectFrameInverse);

    if (plane.setFromPoints(points[0], points[1], points[2]) != 0) return false;
    return std::isfinite(plane.a) && std::isfinite(plane.b) && std::isfinite(plane.c) &&
           std::isfinite(plane.d);
}

void FragmentCall::cut(const PackedObjDB& piece, const Plane& plane, PackedObjDB& nearPart,
                       PackedObjDB& farPart) const {
    nearPart = PackedObjDB();
    farPart = PackedObjDB();
    if (piece.getVertexCount() == 0) return;

    // A piece wholly on one side needs no split (faces lying in the plane count with either).
    bool anyNear = false, anyFar = false;
    sidesOf(piece, plane, anyNear, anyFar);
    if (!anyFar) {
        nearPart = piece;
        return;
    }
    if (!anyNear) {
        farPart = piece;
        return;
    }

    const bool solid = settings_.ShellSolid == kFragmentSolid;
    const int crossed =
        piece.splitByPlane(solid, settings_.SolidMtlIdx - 1, plane, nearPart, farPart,
                           std::max(level_.onPlane, kOnPlane));
    // No face crosses and the vertices off the plane lie on both sides: the plane runs along
    // edges between parts of the piece, or between parts that do not touch.
    (void)crossed;
}

void FragmentCall::sidesOf(const PackedObjDB& piece, const Plane& plane, bool& anyNear,
                           bool& anyFar) const {
    const double onPlane = std::max(level_.onPlane, kOnPlane);
    anyNear = anyFar = false;
    for (const PackedVertex& v : piece.vertices) {
        const double d = plane.signedDistance({v.x, v.y, v.z});
        anyNear = anyNear || d >= onPlane;
        anyFar = anyFar || d <= -onPlane;
        if (anyNear && anyFar) break;
    }
}

void FragmentCall::splitEarlierFragments(const Plane& plane, double a, double p) {
    const int existing = output_.count() - base_;
    std::vector<int> splitOnes;
    static const bool emptyDegenerate = PackedObjDB().isDegenerate();
    for (int j = 0; j < existing; ++j) {
        // Most earlier wedges lie wholly on one side of a new plane: they are judged without
        // being copied, which keeps many cuts from copying every wedge for every plane.
        const PackedObjDB& piece = output_[base_ + j];
        bool anyNear = false, anyFar = false;
        sidesOf(piece, plane, anyNear, anyFar);
        PackedObjDB nearPart, farPart;
        bool nearDegenerate = emptyDegenerate, farDegenerate = emptyDegenerate;
        if (anyNear && anyFar) {
            cut(piece, plane, nearPart, farPart);
            nearDegenerate = nearPart.isDegenerate();
            farDegenerate = farPart.isDegenerate();
        } else if (anyFar) {
            farDegenerate = piece.isDegenerate();
        } else if (piece.getVertexCount() > 0) {
            nearDegenerate = piece.isDegenerate();
        }
        if (nearPart.getVertexCount() > 0 && farPart.getVertexCount() > 0 && !nearDegenerate &&
            !farDegenerate) {
            rebuildIfAsked(nearPart);
            rebuildIfAsked(farPart);
            const FragmentRecord was = records_[size_t(j)];
            append(nearPart, {a + 180.0, was.end, was.slice + 1.0});
            append(farPart, {p + 180.0, a + 180.0, was.slice});
            splitOnes.push_back(j);
            continue;
        }
        FragmentRecord& record = records_[size_t(j)];
        if (!nearDegenerate && (record.start == p || record.start == p + 180.0)) {
            record.start = a + 180.0;
        }
        if (!farDegenerate && (record.start == p || record.start == p + 180.0)) {
            record.end = a + 180.0;
        }
    }
    for (auto it = splitOnes.rbegin(); it != splitOnes.rend(); ++it) {
        output_.remove(base_ + *it);
        records_.erase(records_.begin() + *it);
    }
}

void FragmentCall::radialCompletion() {
    // The wedges of this level are cut by the next chops; only the deeper pieces stay.
    const int count = output_.count() - base_;
    std::vector<PackedObjDB> wedges;
    wedges.reserve(size_t(count));
    for (int j = 0; j < count; ++j)
        wedges.push_back(std::move(output_[base_ + j]));
    output_.remove(base_, count);
    const std::vector<FragmentRecord> records = std::move(records_);
    records_.clear();
    for (int j = 0; j < count; ++j) {
        const FragmentRecord& r = records[size_t(j)];
        recurse(wedges[size_t(j)], 1, int(r.slice), r.start, r.end);
    }
}

void FragmentCall::passOn(PackedObjDB& part, int sliceIndex, const FragmentRecord& record) {
    if (effectiveLinear() && level_.chopIndex < 2) {
        recurse(part, level_.chopIndex + 1, sliceIndex, level_.rangeStart, level_.rangeEnd);
    } else {
        append(part, record);
    }
}

void FragmentCall::passThrough() {
    if (effectiveLinear() && level_.chopIndex < 2) {
        recurse(piece_, level_.chopIndex + 1, 0, level_.rangeStart, level_.rangeEnd);
    } else {
        const double middle = 0.5 * (level_.rangeStart + level_.rangeEnd);
        append(piece_, {middle, middle, 0.0});
    }
}

void FragmentCall::append(const PackedObjDB& fragment, const FragmentRecord& record) {
    output_.append(fragment);
    records_.push_back(record);
}

void FragmentCall::recurse(const PackedObjDB& piece, int chopIndex, int sliceIndex, double start,
                           double end) {
    FragmentLevel next = level_;
    next.chopIndex = chopIndex;
    next.sliceIndex = sliceIndex;
    next.rangeStart = start;
    next.rangeEnd = end;
    generateFragments(settings_, piece, output_, centre_, bounds_, next);
}

void FragmentCall::rebuildIfAsked(PackedObjDB& part) {
    PackedObjDB rebuilt;
    if (part.rebuildAfterCut(rebuilt, 0)) part = std::move(rebuilt);
}

}  // namespace

void generateFragments(FragmentationParams& settings, const PackedObjDB& mesh,
                       PackedObjDBArray& output, const Vector3& centre, const Bounds3D& bounds,
                       const FragmentLevel& level) {
    if (level.chopIndex > 0) {
        FragmentCall call(settings, mesh, output, centre, bounds, level);
        call.run();
        return;
    }
    // The top of the chops: the mesh welded, and the on-plane distance of its positions.
    const PackedObjDB welded = weldedPositions(mesh);
    FragmentLevel top = level;
    top.onPlane = std::max(kOnPlane, kRoundingsOnPlane * kFloatRounding * largestCoordinate(welded));
    FragmentCall call(settings, welded, output, centre, bounds, top);
    call.run();
}
