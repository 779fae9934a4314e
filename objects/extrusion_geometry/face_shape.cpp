#include "objects/extrusion_geometry/face_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/thread_scratch.h"
#include "objects/extrusion_geometry/contour_offset.h"

namespace {

// Offset loops drop points this close (squared) to the point kept before them.
constexpr double kCleanDistanceSquared = 0.0001;
// Corners are doubled only between edges at least this long.
constexpr double kShortestHardEdge = 0.0001;
// How far each of the face's loops moves away from the others where they touch at a point, so
// that the walls standing on them share no edge: twice the caps' collinear tolerance, so that
// the caps keep the corner the move makes on a straight side.
constexpr double kTouchingLoopsMove = 0.002;
// Degrees to radians as the hard corner test has always converted them.
constexpr double kDegreesToRadians = 0.01745329278;

// The point with the smallest y, then the smallest x, the first of exact ties.
int lowestPoint(const Vector2Array& points) {
    int best = 0;
    for (int i = 1; i < points.count(); ++i) {
        const Vector2& p = points[i];
        const Vector2& b = points[best];
        if (p[1] < b[1] || (p[1] == b[1] && p[0] < b[0])) best = i;
    }
    return best;
}

// The loop's points without those within the cleaning distance of the point kept before them, and
// without a last point that closes onto the first; into `kept`.
void cleanLoop(const Vector2Array& loop, Vector2Array& kept) {
    kept.setCount(0);
    auto close = [](const Vector2& a, const Vector2& b) {
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        return !(dx * dx + dy * dy > kCleanDistanceSquared);
    };
    for (int i = 0; i < loop.count(); ++i) {
        if (kept.count() == 0 || !close(kept[kept.count() - 1], loop[i])) kept.append(loop[i]);
    }
    if (kept.count() > 1 && close(kept[kept.count() - 1], kept[0])) kept.setCount(kept.count() - 1);
}

// Doubles the corner point of every record pair turning by more than the angle.
void doubleHardCorners(PolyShape2& shape, double hardShadingAngle) {
    const double limit = std::cos(std::max(hardShadingAngle, 0.0) * kDegreesToRadians);
    const int records = shape.getRecordCount();
    for (int a = 0; a < records; ++a) {
        const PolyShape2::Record& ra = shape.getRecord(a);
        if (ra.isDeleted()) continue;
        const int b = ra.next;
        const int c = shape.getRecord(b).next;
        if (c < 0) continue;
        const Vector2& pa = shape.getPoint(ra.point);
        const Vector2& pb = shape.getPoint(shape.getRecord(b).point);
        const Vector2& pc = shape.getPoint(shape.getRecord(c).point);
        const double ux = pb[0] - pa[0], uy = pb[1] - pa[1];
        const double vx = pc[0] - pb[0], vy = pc[1] - pb[1];
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        if (!(lu >= kShortestHardEdge) || !(lv >= kShortestHardEdge)) continue;
        if ((ux * vx + uy * vy) / (lu * lv) < limit)
            shape.insertRecordAfter(a, shape.getRecord(b).point);
    }
}

}  // namespace

int offsetFaceOutline(PolyShape2& shape, double distance, double hardShadingAngle,
                      int foldRepairMode) {
    // Working arrays the thread keeps: faces are offset glyph after glyph.
    struct Scratch {
        IntArray loops, nesting, indices;
        Vector2Array points, moved, cleaned;
        PolyShape2 offset;
    };
    ScratchLease<Scratch> scratch;
    auto& [loops, nesting, indices, points, moved, cleaned, offset] = *scratch;
    shape.getLoops(loops, nesting, false);
    // A new shape's state: what the thread's last use left there does not pass to this shape.
    offset.clear();
    offset.setCuttingBudget(PolyShape2::kCuttingBudgetMs);
    for (int first : loops) {
        indices.setCount(0);
        if (shape.getLoopPointIndices(first, indices) == 0) break;
        points.setCount(0);
        for (int p : indices)
            points.append(shape.getPoint(p));
        offsetFaceContour(points, distance, moved, foldRepairMode);
        cleanLoop(moved, cleaned);
        if (cleaned.count() > 2) offset.addContour(cleaned);
    }
    offset.resolveOverlaps();
    // A point kept only because loops met there (a record too short to move, beside another that
    // moved) may now be a nearly straight corner of one loop, which the caps would drop and the
    // walls keep.
    if (offset.separateTouchingLoops(kTouchingLoopsMove))
        offset.removeNearCollinear(PolyShape2::kOverlapTolerance);
    doubleHardCorners(offset, hardShadingAngle);
    // The offset becomes the shape; the shape's old storage stays with the thread for the next.
    std::swap(shape, offset);
    return 0;
}

int buildFaceMesh(const FaceShapeOptions& options, const Geo2Interface& outline,
                  PolyShape2& target, int startIndex, int* outStart) {
    int kind = 0, tag = 0;
    IntArray pointIndices, normalIndices, thirds;
    Vector2Array loop;
    for (int c = 0; c < outline.getContourCount(); ++c) {
        outline.getContour(c, kind, tag, pointIndices, normalIndices, thirds);
        const int n = pointIndices.count();
        if (n <= (options.noodle ? 0 : 2)) continue;
        if (normalIndices.count() != n) {
            diagnostic("missing normals on profile.\n");
            continue;
        }
        Vector2Array points;
        bool readable = true;
        for (int i : pointIndices) {
            const Vector2* p = outline.getPoint(i);
            if (!p) {
                readable = false;
                break;
            }
            points.append(*p);
        }
        if (!readable) continue;
        const int start = startIndex >= 0 ? startIndex % n : lowestPoint(points);
        if (outStart) *outStart = start;
        loop.setCount(n);
        for (int i = 0; i < n; ++i)
            loop[i] = points[(start + i) % n];
        target.addContour(loop);
    }
    if (target.getLiveRecordCount() == 0) return 0;
    if (options.fillRule == FaceFillRule::kNonZero && !options.noodle) target.resolveNonZero();
    target.orientLoops();
    if (options.noodle) return 0;
    const double offset = std::fabs(options.frontFaceOffset) > kMinimumFaceOffset
                              ? options.frontFaceOffset
                              : kMinimumFaceOffset;
    offsetFaceOutline(target, offset, options.hardShadingAngle, options.foldRepairMode);
    if (options.spikeAngle != 0.0) target.bluntSpikes(options.spikeAngle, options.pullBackDistance);
    return 0;
}
