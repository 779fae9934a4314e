#include "objects/extrusion_geometry/lathe_end_caps.h"

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/bevel_rings.h"
#include "objects/extrusion_geometry/face_loops.h"
#include "profiles/profile_geometry.h"

namespace {

// Twenty points along a quarter circle, then the rim; the rounded and domed profiles.
void appendRounded(double s, SweepRecord& out) {
    for (int i = 1; i <= 20; ++i) {
        const double t = (i - 1) / 19.0;
        const double a = t * M_PI / 2.0;
        out.append({(std::sin(a) * 0.95 + 0.05) * s, (std::cos(a) * 0.99 + 0.01) * s + 1.0 - s},
                   t * s, 0);
    }
}

// The point's scale by the profile about the loop's box centre.
Vector2 boxCentre(const Vector2Array& points) {
    if (points.count() == 0) return {0.0, 0.0};
    Vector2 lo = points[0], hi = points[0];
    for (const Vector2& p : points) {
        lo = {std::min(lo[0], p[0]), std::min(lo[1], p[1])};
        hi = {std::max(hi[0], p[0]), std::max(hi[1], p[1])};
    }
    return {(lo[0] + hi[0]) * 0.5, (lo[1] + hi[1]) * 0.5};
}

// The unit direction from a to b, or zero when they are one place.
Vector3 unitFrom(const Vector3& a, const Vector3& b) {
    double length = 0.0;
    const Vector3 d = normalizeVector3({b[0] - a[0], b[1] - a[1], b[2] - a[2]}, &length);
    return length > 1e-12 ? d : Vector3{0.0, 0.0, 0.0};
}

// The outward normal of a cap vertex, from the cap's own shape: the loop's direction of travel
// (t3, turned as the cap is) crossed with the direction along the profile at the vertex (the
// bisector of the directions to the rings before and after it, one of them alone where the other
// ring lies at the same place, so a doubled profile point keeps a hard edge). Its sign follows the
// winding of the strips (reversed ones wind the other way), which faces out of the solid.
template <typename Placed>
Vector3 capNormal(const Vector3& t3, const Placed& placed, int j, int m, const Vector2& lp,
                  const Matrix4& turn, const Matrix4* axis, bool reversed) {
    Vector3 t = transformVector(turn, t3);
    if (axis) t = transformVector(*axis, t);
    const Vector3 here = placed(j, lp);
    const Vector3 in = j > 0 ? unitFrom(placed(j - 1, lp), here) : Vector3{0.0, 0.0, 0.0};
    const Vector3 out = j + 1 < m ? unitFrom(here, placed(j + 1, lp)) : Vector3{0.0, 0.0, 0.0};
    const Vector3 along = {in[0] + out[0], in[1] + out[1], in[2] + out[2]};
    double length = 0.0;
    const Vector3 normal = normalizeVector3(crossVector3(t, along), &length);
    if (!(length > 1e-12)) return reversed ? Vector3{0.0, 0.0, 1.0} : Vector3{0.0, 0.0, -1.0};
    const double sign = reversed ? 1.0 : -1.0;
    return {sign * normal[0], sign * normal[1], sign * normal[2]};
}

}  // namespace

bool makeCapProfile(int capType, double capScale, SweepRecord& out) {
    out.clear();
    double s = capScale / 100.0;
    if (!std::isfinite(s)) s = 0.0;
    const double limited = std::min(s, 1.0);
    switch (capType) {
        case ObjectXStyle::kCapBeveled:
            out.append({0.0, 1.0}, 0.0, 0);
            out.append({limited, 1.0 - limited}, limited, 0);
            if (limited < 1.0) {
                out.append({limited, 1.0 - limited}, limited, 0);
                out.append({limited, 0.0}, 1.0, 0);
            }
            return true;
        case ObjectXStyle::kCapPointed:
        case ObjectXStyle::kCapNotchedHead:
            out.append({0.0, 1.0}, 0.0, 0);
            out.append({1.0, 0.0}, 1.0, 0);
            return true;
        case ObjectXStyle::kCapRounded:
        case ObjectXStyle::kCapDomed: {
            const double r = capType == ObjectXStyle::kCapDomed ? 1.0 : limited;
            out.append({0.0, 1.0}, 0.0, 0);
            appendRounded(r, out);
            out.append({r, 1.0 - r}, r, 0);
            if (r < 1.0) {
                out.append({r, 1.0 - r}, r, 0);
                out.append({r, 0.0}, 1.0, 0);
            }
            return true;
        }
        case ObjectXStyle::kCapNotchedTail:
            out.append({0.0, 1.0}, 0.0, 0);
            out.append({1.0, 1.0}, 0.5, 0);
            out.append({0.0, 0.0}, 1.0, 0);
            return true;
        default:
            return false;
    }
}

void buildEndCap(const ObjectX::GeometrySettings& settings, const EndCapPlacementFrame& frame,
                 const PolyShape2& face, bool isHead, const Transform* placement,
                 PackedObjDB& mesh) {
    const int bit = isHead ? ObjectXStyle::kBackPart : ObjectXStyle::kFrontPart;
    const int type = isHead ? settings.headCapType : settings.tailCapType;
    const double scale = isHead ? settings.headCapScale : settings.tailCapScale;
    const double offset = isHead ? settings.headCapOffset : settings.tailCapOffset;
    const int part = isHead ? settings.frontMtlidx : settings.backMtlidx;
    if (!(settings.partFlags & bit) || !placement) return;
    if (!std::isfinite(scale) || !std::isfinite(offset)) return;
    SweepRecord profile;
    if (!makeCapProfile(type, scale, profile)) return;
    const bool reverse = settings.reverseSections != 0;
    if (isHead == reverse) {
        profile.points.reverse();
        profile.params.reverse();
    }

    const Bounds2D box = face.getBounds();
    if (box.isEmpty()) return;
    const double capRadius = std::max(box.width(), box.height()) * 0.5;
    const double s = scale / 100.0;
    const bool bevelled = type == ObjectXStyle::kCapBeveled;
    const double height = bevelled || type == ObjectXStyle::kCapRounded ? capRadius : capRadius * s;
    const double sigma = (isHead ? -1.0 : 1.0) * (reverse ? -1.0 : 1.0);
    const Matrix4& place = placement->getMatrix();
    const Matrix4 turn = placement->getRotationMatrix();
    const bool toAxis = frame.lathe && (settings.buildAxis == ObjectXStyle::kAxisX ||
                                        settings.buildAxis == ObjectXStyle::kAxisY);

    PolyShape2 work = face;
    Vector2 centre;
    work.normalizeToBox(centre, 100.0, true);
    FaceLoopList list;
    listFaceLoops(work, settings, list);

    const Vector2Array& P = profile.points;
    const int m = P.count();
    const Vector2 closing = {P[0][0] - P[m - 1][0], P[0][1] - P[m - 1][1]};
    const bool closedProfile = closing[0] * closing[0] + closing[1] * closing[1] < 0.001;
    const bool partial = isPartialRevolution(settings);
    PreparedLoop loop;
    ContourRing ring;
    for (int i = 0; i < list.loops.count(); ++i) {
        const int nesting = list.nestingCounts[i];
        if (!prepareFaceLoop(work, list.loops[i], nesting, nesting != 0, false, settings, loop))
            continue;
        const Vector2 loopCentre = boxCentre(loop.ring.points);
        // The placed point of loop point lp on the ring of profile point j.
        auto placed = [&](int j, const Vector2& lp) {
            Vector3 p = {loopCentre[0] + (lp[0] - loopCentre[0]) * P[j][1],
                         loopCentre[1] + (lp[1] - loopCentre[1]) * P[j][1],
                         sigma * (offset + height * P[j][0])};
            p = transformPoint(place, p);
            return toAxis ? transformPoint(frame.axisMatrix, p) : p;
        };
        int firstRing = -1, secondRing = -1, previous = -1;
        for (int j = 0; j < m; ++j) {
            ring = loop.ring;
            if (partial && ring.count() > 2)
                cutContourToWedge(closedProfile, settings.buildAngleStart, settings.buildAngleEnd,
                                  ring);
            if (ring.count() == 0) return;
            const int n = ring.count();
            const int first = mesh.vertices.count();
            for (int q = 0; q < n; ++q) {
                const Vector3 p = placed(j, ring.points[q]);
                Vector3 normal;
                if (n == 2) {
                    // A loop of two points has no side: the cap faces along y, outward.
                    const double sign = (isHead ? -1.0 : 1.0) * (reverse ? -1.0 : 1.0);
                    normal = transformVector(turn, {0.0, isHead ? -sign : sign, 0.0});
                    if (toAxis) normal = transformVector(frame.axisMatrix, normal);
                } else {
                    normal = capNormal(ring.tangents3[q], placed, j, m, ring.points[q], turn,
                                       toAxis ? &frame.axisMatrix : nullptr, reverse);
                }
                const double u = isHead ? ring.u[q] : 1.0 - ring.u[q];
                mesh.addPackedVertex(float(p[0]), float(p[1]), float(p[2]), float(u),
                                     float(profile.params[j]), float(normal[0]), float(normal[1]),
                                     float(normal[2]));
            }
            if (j == 0) firstRing = first;
            if (j == 1) secondRing = first;
            if (j > 0)
                stitchRing(ring.points, part, previous, first, firstRing, secondRing, j == m - 1,
                           mesh, reverse);
            previous = first;
        }
    }
}

void buildLatheEndCaps(const ObjectX::GeometrySettings& settings, const ProfileGeometry* lathePath,
                       const PolyShape2& face, const EndCapPlacementFrame& frame,
                       PackedObjDB& mesh) {
    if (!lathePath) return;
    IntArray points, normals, thirds;
    for (int c = 0; c < lathePath->getContourCount(); ++c) {
        int kind = 0, tag = 0;
        lathePath->getContour(c, kind, tag, points, normals, thirds);
        if (kind != kContourOpen || points.count() < 2) continue;
        const Vector2* a = lathePath->getPoint(points[0]);
        const Vector2* b = lathePath->getPoint(points[points.count() - 1]);
        if (!a || !b) continue;
        const bool aLow = (*a)[1] <= (*b)[1];
        const Vector2 ends[2] = {aLow ? *a : *b, aLow ? *b : *a};
        for (int e = 0; e < 2; ++e) {
            // The sweep mirrors a path lying at negative x; so do its ends.
            const double radius = std::fabs(ends[e][0]) / 100.0;
            if (!std::isfinite(radius) || !std::isfinite(ends[e][1])) continue;
            Transform placement;
            placement.setTranslate({frame.latheCentre[0], frame.latheCentre[1], ends[e][1]});
            placement.setScale({radius, radius, 1.0});
            buildEndCap(settings, frame, face, e == 0, &placement, mesh);
        }
    }
}
