#include "objects/extrusion_geometry/bevel_rings.h"

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/bevel_reach.h"
#include "objects/extrusion_geometry/ring_stitching.h"

namespace {

// A profile direction shorter than this is left as it is.
constexpr double kShortDirection = 0.001;
// A last ring this near (squared) the first, reached smoothly, closes onto it.
constexpr double kSeamSquared = 0.001;
constexpr double kSmoothSeam = 0.75;
// Blended ring edges shorter than this (that the far ring collapses) are collapsed at once: a
// weld at the mesh's tolerance would collapse them anyway, leaving its faces without an edge.
constexpr double kShortestBlendedEdge = 1e-4;
// Offset ring edges shorter than this are collapsed: the weld's length with room for the rounding
// of the mesh's float vertices.
constexpr double kShortestOffsetEdge = 1.5e-4;

Vector3 position(const PackedVertex& v) {
    return {v.x, v.y, v.z};
}

Vector3 unitBetween(const Vector3& a, const Vector3& b) {
    return normalizeVector3({b[0] - a[0], b[1] - a[1], b[2] - a[2]});
}

// An offset that could not place a point leaves it where the loop has it.
void keepFinite(const Vector2Array& points, Vector2Array& out) {
    for (int k = 0; k < out.count(); ++k)
        if (!std::isfinite(out[k][0]) || !std::isfinite(out[k][1])) out[k] = points[k];
}

// The loop offset by the distance, each point moved only its share of the way where the loop
// has shares. A loop closed by a copy of its first point is offset without the copy, which then
// takes the first point's offset: the offsetting reads a point next to its own copy as a corner
// with a very short edge and would place the seam as one.
void offsetLoop(const BevelRingContext& context, const Vector2Array& points,
                const DoubleArray& shares, double distance, Vector2Array& out) {
    const int n = points.count();
    if (n > 2 && points[0] == points[n - 1]) {
        Vector2Array open;
        open.appendAll(points.data(), n - 1);
        context.offset(open, distance, out);
        if (out.count() == n - 1) out.append(Vector2(out[0]));
    } else {
        context.offset(points, distance, out);
    }
    keepFinite(points, out);
    if (shares.count() == out.count()) {
        for (int k = 0; k < out.count(); ++k)
            out[k] = narrowedPoint(points[k], out[k], shares[k]);
    }
    // Points the offset brings about as close as a weld keeps (two corners of a short edge
    // pulled together) become one: the rings blended towards them then collapse the edge too,
    // and no wall gets an edge that its float vertices leave too short to weld.
    for (int k = 0; k + 1 < out.count(); ++k) {
        const double dx = out[k + 1][0] - out[k][0], dy = out[k + 1][1] - out[k][1];
        if (dx * dx + dy * dy < kShortestOffsetEdge * kShortestOffsetEdge) out[k + 1] = out[k];
    }
}

// The offset loop of one ring.
void offsetRing(const PreparedLoop& loop, double distance, double largest,
                const Vector2Array& far, const BevelRingContext& context, Vector2Array& out) {
    const Vector2Array& points = loop.ring.points;
    if (context.settings->mitreMethod == ObjectXStyle::kMitreComplex && distance != 0.0 &&
        context.offset) {
        offsetLoop(context, points, loop.shares, distance, out);
        if (out.count() == points.count()) return;
    }
    const double t = largest != 0.0 && far.count() == points.count() ? distance / largest : 0.0;
    out.setCount(points.count());
    for (int k = 0; k < points.count(); ++k) {
        if (t == 0.0) {
            out[k] = points[k];
        } else {
            out[k] = {points[k][0] * (1.0 - t) + far[k][0] * t,
                      points[k][1] * (1.0 - t) + far[k][1] * t};
        }
    }
    if (t == 0.0) return;
    // An edge the far ring collapses onto a point shrinks through every length on the way there
    // (a hole closing up under the bevel): once shorter than a weld keeps, its end takes its
    // start's place, as it does at the far ring.
    for (int k = 0; k + 1 < out.count(); ++k) {
        if (far[k][0] != far[k + 1][0] || far[k][1] != far[k + 1][1]) continue;
        const double dx = out[k + 1][0] - out[k][0], dy = out[k + 1][1] - out[k][1];
        if (dx * dx + dy * dy < kShortestBlendedEdge * kShortestBlendedEdge) out[k + 1] = out[k];
    }
}


// The texture aspect of a side: u or v squeezed so that the part's image keeps its proportions
// along a loop of length L and the depth.
void applySideAspect(const PreparedLoop& loop, const BevelRingContext& context, int part,
                     ContourRing& ring, double& v) {
    const double depth = context.settings->depth;
    if (context.lathe || !context.imageSize || !(depth != 0.0)) return;
    const double r0 = loop.length / depth;
    if (!(r0 > 0.0)) return;
    int w = 0, h = 0;
    if (!context.imageSize(part, w, h) || w <= 0 || h <= 0) return;
    const double r = r0 / (double(w) / h);
    if (r == 0.0 || r == 1.0 || !std::isfinite(r)) return;
    if (r >= 1.0) {
        v = (v - 0.5) / r + 0.5;
    } else {
        for (double& u : ring.u)
            u = 0.5 + (u - 0.5) * r;
    }
}

Vector3 latheNormal(Vector3 n, const BevelRingContext& context) {
    const int axis = context.settings->buildAxis;
    if (axis == ObjectXStyle::kAxisX || axis == ObjectXStyle::kAxisY) {
        n = transformVector(context.axisMatrix, n);
        n[axis == ObjectXStyle::kAxisX ? 0 : 1] = -n[axis == ObjectXStyle::kAxisX ? 0 : 1];
    } else {
        n[2] = -n[2];
    }
    return {-n[0], -n[1], -n[2]};
}

}  // namespace

Vector3 sideNormal(const Vector3& n3, const Vector3& t3, const Vector2& bisector, double xScale) {
    const Vector3 w = {-xScale * bisector[0] * n3[0], -xScale * bisector[0] * n3[1], bisector[1]};
    double length = 0.0;
    const Vector3 normal = normalizeVector3(crossVector3(t3, w), &length);
    // A profile point whose directions cancel (a step straight back) or a horizontal step
    // without sideways scale has no bisector to go by: the wall faces straight out.
    if (!(length > 1e-12) || !std::isfinite(length)) return normalizeVector3(n3);
    return normal;
}

bool isPartialRevolution(const ObjectX::GeometrySettings& settings) {
    return std::fabs(settings.buildAngleEnd - settings.buildAngleStart) < 360.0;
}

Vector2 profileBisector(const Vector2Array& points, int j, double xFactor) {
    const int m = points.count();
    auto direction = [&](int from, int to) -> Vector2 {
        if (from < 0 || to >= m) return {0.0, 0.0};
        Vector2 d = {(points[to][0] - points[from][0]) * xFactor,
                     points[to][1] - points[from][1]};
        const double len = std::hypot(d[0], d[1]);
        if (len > kShortDirection) d = {d[0] / len, d[1] / len};
        return d;
    };
    const Vector2 a = direction(j - 1, j), b = direction(j, j + 1);
    Vector2 s = {a[0] + b[0], a[1] + b[1]};
    const double len = std::hypot(s[0], s[1]);
    if (len > 0.0) s = {s[0] / len, s[1] / len};
    return s;
}

bool latheWindsInward(const Vector2Array& path) {
    const int m = path.count();
    if (m < 2) return false;
    // Twice the signed area, the open path closed along the axis (x = 0).
    double area = 0.0;
    auto add = [&area](const Vector2& a, const Vector2& b) { area += a[0] * b[1] - b[0] * a[1]; };
    for (int j = 0; j + 1 < m; ++j)
        add(path[j], path[j + 1]);
    add(path[m - 1], {0.0, path[m - 1][1]});
    add({0.0, path[m - 1][1]}, {0.0, path[0][1]});
    add({0.0, path[0][1]}, path[0]);
    return area > 0.0;
}

void stitchRing(const Vector2Array& points, int part, int previous, int ring, int firstRing,
                int secondRing, bool lastPoint, PackedObjDB& mesh, bool reversed) {
    int target = ring;
    if (lastPoint && secondRing >= 0 && ring != firstRing) {
        const Vector3 here = position(mesh.vertices[ring]);
        const Vector3 first = position(mesh.vertices[firstRing]);
        const Vector3 gap = {here[0] - first[0], here[1] - first[1], here[2] - first[2]};
        if (dotVector3(gap, gap) < kSeamSquared) {
            const Vector3 leaving = unitBetween(first, position(mesh.vertices[secondRing]));
            const Vector3 arriving = unitBetween(position(mesh.vertices[previous]), here);
            if (dotVector3(leaving, arriving) > kSmoothSeam) target = firstRing;
        }
    }
    if (reversed)
        emitRingQuads(points, part, target, previous, mesh);
    else
        emitRingQuads(points, part, previous, target, mesh);
    // A ring replaced by the first one is used by no face.
    if (target != ring && ring + points.count() == mesh.vertices.count())
        mesh.vertices.setCount(ring);
}

bool buildBevelRings(const PreparedLoop& loop, const SweepRecord& sweep,
                     const BevelRingContext& context, PackedObjDB& mesh) {
    const ObjectX::GeometrySettings& s = *context.settings;
    const Vector2Array& P = sweep.points;
    const int m = P.count();
    if (m == 0) return true;
    const double xscale = context.xScale;
    const double depth = s.depth;
    const Vector2 closing = {P[0][0] - P[m - 1][0], P[0][1] - P[m - 1][1]};
    const bool closedContour = closing[0] * closing[0] + closing[1] * closing[1] < 0.001;
    Vector2 centroid = {0.0, 0.0};
    if (closedContour) {
        for (const Vector2& p : P)
            centroid = {centroid[0] + p[0] / m, centroid[1] + p[1] / m};
    }

    // The fast mitre offsets the loop once, by the largest offset, and interpolates.
    double largest = 0.0;
    Vector2Array far;
    if (!context.lathe && s.mitreMethod != ObjectXStyle::kMitreComplex) {
        for (const Vector2& p : P) {
            const double o = depth * p[0] * xscale;
            if (std::fabs(o) > std::fabs(largest)) largest = o;
        }
        if (largest != 0.0 && context.offset)
            offsetLoop(context, loop.ring.points, loop.shares, largest, far);
        if (far.count() != loop.ring.points.count()) largest = 0.0;
    }

    const bool partial = isPartialRevolution(s);
    const bool turnToAxis = context.lathe && s.buildAxis != ObjectXStyle::kAxisZ;
    const bool inward = context.lathe && latheWindsInward(P);
    ContourRing ring;
    int firstRing = -1, secondRing = -1, previous = -1;
    for (int j = 0; j < m; ++j) {
        const double scale = context.lathe ? P[j][0] / 100.0 : 1.0;
        const double z = context.lathe ? P[j][1] : depth * 0.5 - P[j][1] * depth;
        const double offset = context.lathe ? 0.0 : depth * P[j][0] * xscale;
        double v = context.lathe ? 1.0 - sweep.params[j] : sweep.params[j];

        ring = loop.ring;
        offsetRing(loop, offset, largest, far, context, ring.offsetPoints);
        if (partial && ring.count() > 2)
            cutContourToWedge(closedContour, s.buildAngleStart, s.buildAngleEnd, ring);
        if (ring.count() == 0) return false;
        applySideAspect(loop, context, sweep.partIds[std::max(j - 1, 0)], ring, v);

        const Vector2 b = profileBisector(P, j);
        const int n = ring.count();
        const int first = mesh.vertices.count();
        for (int k = 0; k < n; ++k) {
            const Vector2& q = ring.offsetPoints[k];
            Vector3 p = {q[0] * scale, q[1] * scale, z};
            const bool cutEnd = partial && (k == 0 || k == n - 1);
            if (cutEnd && closedContour) {
                // Every ring's end meets at one point, so the cut face is a fan.
                if (context.lathe) {
                    p = {q[0] * centroid[0] / 100.0, q[1] * centroid[0] / 100.0, centroid[1]};
                } else {
                    p = {ring.points[k][0], ring.points[k][1], depth * 0.5 - centroid[1] * depth};
                }
            }
            Vector3 normal;
            if (partial && (k <= 1 || k >= n - 2)) {
                normal = ring.normals3[k];
            } else {
                normal = sideNormal(ring.normals3[k], ring.tangents3[k], b, xscale);
            }
            if (context.lathe) {
                p[0] += context.latheCentre[0];
                p[1] += context.latheCentre[1];
                if (turnToAxis) p = transformPoint(context.axisMatrix, p);
                normal = latheNormal(normal, context);
                if (inward) normal = {-normal[0], -normal[1], -normal[2]};
            }
            mesh.addPackedVertex(float(p[0]), float(p[1]), float(p[2]), float(ring.u[k]), float(v),
                                 float(normal[0]), float(normal[1]), float(normal[2]));
        }
        if (j == 0) firstRing = first;
        if (j == 1) secondRing = first;
        if (j > 0)
            stitchRing(ring.points, sweep.partIds[j - 1], previous, first, firstRing,
                       secondRing, j == m - 1, mesh, inward);
        previous = first;
    }
    return true;
}
