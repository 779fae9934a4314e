// Picking with rays and marquee volumes, and the ray data an object keeps for the tracer.

#include "objects/base/object_picking.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/matrix_ops.h"
#include "core/parallel_chunks.h"
#include "core/transform.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "geometry/vector_helpers.h"
#include "objects/base/object.h"
#include "objects/base/object_ports.h"

namespace {

// Edges shorter than this (squared) say nothing about the side a segment passes on.
constexpr double kMinEdgeLengthSquared = 0.001;

Vector3 positionOf(const PackedVertex& v) {
    return {v.x, v.y, v.z};
}

Vector3 scaled(const Vector3& v, double s) {
    return {v[0] * s, v[1] * s, v[2] * s};
}

// Whether the line of the segment (s, direction d) passes inside the polygon: the side of every
// edge (a, b), a each corner and b the one before it, is the sign of ((a - b) x d) . (b - s),
// zero counting as positive; the line passes outside when both signs occur.
bool linePassesInside(const Vector3* p, const int* order, int count, const Vector3& s,
                      const Vector3& d) {
    bool positive = false;
    bool negative = false;
    for (int i = 0; i < count; ++i) {
        const Vector3& a = p[order[i]];
        const Vector3& b = p[order[(i + count - 1) % count]];
        const Vector3 edge = subtractVectors3(a, b);
        if (dotVector3(edge, edge) < kMinEdgeLengthSquared) continue;
        const double side = dotVector3(crossVector3(edge, d), subtractVectors3(b, s));
        // A line through an edge or a corner is inside: it must not turn a face that meets
        // it head on into a miss and let a face behind it be picked instead.
        if (side < 0.0) {
            negative = true;
        } else if (side > 0.0) {
            positive = true;
        }
        if (positive && negative) return false;
    }
    return true;
}

// The parameter along the segment where it crosses the plane of the points, when the points
// span a plane, the segment is not parallel to it and the crossing lies within the segment.
bool segmentPlaneParameter(const Vector3* points, int count, const Vector3& s, const Vector3& e,
                           double& t) {
    const Plane plane = computePolygonPlane(points, count);
    if (plane.a == 0.0 && plane.b == 0.0 && plane.c == 0.0) return false;
    const double d0 = plane.signedDistance(s);
    const double d1 = plane.signedDistance(e);
    if (d0 == d1) return false;
    t = d0 / (d0 - d1);
    return t >= 0.0 && t <= 1.0;
}

// A face's box a little wider than its corners: a ray through a corner that stands on the box's
// edge must not be turned away by the rounding of the box test, or it would slip between the
// faces that share the corner.
Bounds3D paddedFaceBox(Bounds3D box) {
    if (box.isEmpty()) return box;
    const double reach = std::max({std::fabs(box.minX), std::fabs(box.maxX), std::fabs(box.minY),
                                   std::fabs(box.maxY), std::fabs(box.minZ), std::fabs(box.maxZ)});
    const double pad = 1e-6 * (1.0 + reach);
    box.minX -= pad;
    box.minY -= pad;
    box.minZ -= pad;
    box.maxX += pad;
    box.maxY += pad;
    box.maxZ += pad;
    return box;
}

// A ray seen along its own direction: the axis it runs most along becomes depth (kz) and the
// other two are sheared so that the ray is the depth axis through the origin. A triangle's
// corners carried into this frame give the signed areas (edge functions) that tell on which side
// of each edge the ray passes. Each corner is carried alone, so two triangles that share an
// edge compute its function from the same numbers and get exactly opposite values: no ray slips
// between them.
struct RayFrame {
    int kx = 0, ky = 1, kz = 2;
    double sx = 0.0, sy = 0.0, sz = 0.0;
    Vector3 origin{0, 0, 0};
};

RayFrame makeRayFrame(const Vector3& origin, const Vector3& direction) {
    RayFrame f;
    f.origin = origin;
    const double ax = std::fabs(direction[0]), ay = std::fabs(direction[1]),
                 az = std::fabs(direction[2]);
    f.kz = ax > ay ? (ax > az ? 0 : 2) : (ay > az ? 1 : 2);
    f.kx = (f.kz + 1) % 3;
    f.ky = (f.kx + 1) % 3;
    // Looking down a negative axis mirrors the picture: the other two axes swap to undo it.
    if (direction[f.kz] < 0.0) std::swap(f.kx, f.ky);
    f.sx = direction[f.kx] / direction[f.kz];
    f.sy = direction[f.ky] / direction[f.kz];
    f.sz = 1.0 / direction[f.kz];
    return f;
}

struct FramedCorner {
    double x, y, z;
};

FramedCorner inRayFrame(const RayFrame& f, const Vector3F& p) {
    const double dx = double(p[f.kx]) - f.origin[f.kx];
    const double dy = double(p[f.ky]) - f.origin[f.ky];
    const double dz = double(p[f.kz]) - f.origin[f.kz];
    return {dx - f.sx * dz, dy - f.sy * dz, f.sz * dz};
}

// The signed area for the directed edge a -> b, seen from the ray.
double edgeFunction(const FramedCorner& a, const FramedCorner& b) {
    return b.x * a.y - b.y * a.x;
}

// Whether a ray passing exactly over the edge a -> b counts it as inside the triangle, for a
// triangle whose areas have the sign `sign`. The neighbour across the edge runs it the other way
// with the same sign, so exactly one of the two takes the ray (for a vertex shared by a fan of
// triangles, exactly one of the fan).
bool takesEdge(const FramedCorner& a, const FramedCorner& b, double sign) {
    const double dx = sign * (b.x - a.x), dy = sign * (b.y - a.y);
    return dy > 0.0 || (dy == 0.0 && dx > 0.0);
}

// The ray's parameter where it meets the triangle (in units of its direction), when it does.
bool rayMeetsTriangle(const RayFrame& f, const Vector3F& p0, const Vector3F& p1,
                      const Vector3F& p2, double& t) {
    const FramedCorner a = inRayFrame(f, p0), b = inRayFrame(f, p1), c = inRayFrame(f, p2);
    const double u = edgeFunction(b, c), v = edgeFunction(c, a), w = edgeFunction(a, b);
    const double det = u + v + w;
    // Seen edge-on, or not a number (a ray or a corner that is not): no hit.
    if (det == 0.0 || !std::isfinite(det)) return false;
    const double sign = det > 0.0 ? 1.0 : -1.0;
    auto inside = [&](double e, const FramedCorner& from, const FramedCorner& to) {
        const double signed_ = sign * e;
        return signed_ > 0.0 || (signed_ == 0.0 && takesEdge(from, to, sign));
    };
    if (!inside(u, b, c) || !inside(v, c, a) || !inside(w, a, b)) return false;
    t = (u * a.z + v * b.z + w * c.z) / det;
    return std::isfinite(t);
}

}  // namespace

// ------------------------------------------------------------------------------ ConvexVolume

ConvexVolume::ConvexVolume(const Vector3 nearPoints[4], const Vector3 farPoints[4]) {
    for (int i = 0; i < 4; ++i) {
        corners[i] = nearPoints[i];
        corners[i + 4] = farPoints[i];
    }
    computePlanes();
}

void ConvexVolume::computePlanes() {
    static constexpr int kTriples[kPlaneCount][3] = {{1, 0, 2}, {7, 6, 4}, {6, 2, 0},
                                                     {7, 5, 1}, {5, 4, 0}, {7, 3, 2}};
    for (int k = 0; k < kPlaneCount; ++k) {
        planes[k] = Plane();
        (void)planes[k].setFromPoints(corners[kTriples[k][0]], corners[kTriples[k][1]],
                                      corners[kTriples[k][2]]);
    }
}

int ConvexVolume::insideCode(const Vector3& p) const {
    int code = 0;
    for (int k = 0; k < kPlaneCount; ++k) {
        if (planes[k].signedDistance(p) <= 0.0) code |= 1 << k;
    }
    return code;
}

bool ConvexVolume::intersectsGeometry(const PackedObjDB* mesh) const {
    if (!mesh || mesh->getVertexCount() == 0) return false;
    const int vertexCount = mesh->getVertexCount();
    IntArray codes;
    codes.setCount(vertexCount);
    int any = 0;
    for (int i = 0; i < vertexCount; ++i) {
        const int code = insideCode(positionOf(mesh->vertices[i]));
        if (code == kAllInside) return true;
        codes[i] = code;
        any |= code;
    }
    // Some plane has every vertex outside it.
    if (any != kAllInside) return false;
    IntArray corners;
    Vector3Array points;
    for (int f = 0; f < mesh->getFaceCount(); ++f) {
        int kind = 0, part = 0;
        corners.setCount(0);
        if (mesh->getElementCorners(f, kind, part, corners) < 3 || kind != kElementFace) continue;
        // A corner naming no vertex (a damaged mesh) leaves the face out.
        int faceCode = 0;
        bool valid = true;
        for (int c : corners) {
            valid = valid && c >= 0 && c < vertexCount;
            if (valid) faceCode |= codes[c];
        }
        if (!valid || faceCode != kAllInside) continue;
        points.setCount(0);
        for (int c : corners)
            points.append(positionOf(mesh->vertices[c]));
        if (clipPolygon(points.data(), points.count())) return true;
    }
    return false;
}

bool ConvexVolume::clipPolygon(const Vector3* points, int count) const {
    if (!points || count < 3) return false;
    Vector3Array current;
    for (int i = 0; i < count; ++i)
        current.append(points[i]);
    Vector3Array next;
    for (const Plane& plane : planes) {
        next.setCount(0);
        const int n = current.count();
        Vector3 prev = current[n - 1];
        double vPrev = plane.signedDistance(prev);
        for (int i = 0; i < n; ++i) {
            const Vector3 cur = current[i];
            const double vCur = plane.signedDistance(cur);
            if (vPrev * vCur < 0.0)
                next.append(addVectors3(
                    prev, scaled(subtractVectors3(cur, prev), vPrev / (vPrev - vCur))));
            if (vCur < 0.0) next.append(cur);
            prev = cur;
            vPrev = vCur;
        }
        if (next.count() < 3) return false;
        std::swap(current, next);
    }
    return true;
}

std::array<double, 3> triangleWeights(const Vector3& p, const Vector3& p0, const Vector3& p1,
                                      const Vector3& p2) {
    const Vector3 e1 = subtractVectors3(p1, p0);
    const Vector3 e2 = subtractVectors3(p2, p0);
    const Vector3 r = subtractVectors3(p, p0);
    const double a11 = dotVector3(e1, e1), a12 = dotVector3(e1, e2), a22 = dotVector3(e2, e2);
    const double b1 = dotVector3(r, e1), b2 = dotVector3(r, e2);
    double det = a11 * a22 - a12 * a12;
    if (std::fabs(det) < 1e-5) det = 1.0;
    const double w1 = (a22 * b1 - a12 * b2) / det;
    const double w2 = (a11 * b2 - a12 * b1) / det;
    return {1.0 - w1 - w2, w1, w2};
}

// ------------------------------------------------------------------------------ picking

bool Object::hitTestRay(const Vector3& start, const Vector3& end, double& inOutT) {
    int face = -1;
    hitTestRayDetailed(start, end, face, inOutT, nullptr, nullptr, nullptr, false, false);
    return face >= 0;
}

namespace {

// Below this many faces a scan costs less than asking an index.
constexpr int kMinIndexedFaces = 256;
// Building the index costs about as much as this many scans of every face (on one core: one wavy
// sheet of 1k, 10k, 100k faces, 0.76, 11.5, 149 ms against 25 us, 0.22, 2.5 ms a scan; two sheets
// of 200,978 faces, 0.25 s against 6.6 ms); once the scans of one state have cost as much, the
// index is built, so that picking never spends much more than twice what the better of the two
// would have cost. A view that knows its geometry will stay (a picking mode) builds at once with
// Object::preparePickIndex.
constexpr double kScansPerBuild = 64.0;

// The object's cache, emptied when it was kept for another state of the geometry.
PickIndexCache& cacheForState(std::shared_ptr<PickIndexCache>& cache, const PackedObjDB& mesh,
                              uint64_t stamp, int quality) {
    if (!cache) cache = std::make_shared<PickIndexCache>();
    PickIndexCache& c = *cache;
    const bool same = c.mesh == &mesh && c.stamp == stamp && c.quality == quality &&
                      c.vertexCount == mesh.getVertexCount() &&
                      c.faceCount == mesh.getFaceCount() &&
                      c.vertexData == mesh.vertices.data() && c.cornerData == mesh.corners.data();
    if (same) return c;
    c.index.reset();
    c.built = false;
    c.scannedFaces = 0;
    c.mesh = &mesh;
    c.stamp = stamp;
    c.quality = quality;
    c.vertexCount = mesh.getVertexCount();
    c.faceCount = mesh.getFaceCount();
    c.vertexData = mesh.vertices.data();
    c.cornerData = mesh.corners.data();
    return c;
}

// The faces to test for the segment, in ascending order without repeats, from the object's index
// of this geometry state (built once the state has been scanned long enough); null: test every
// face.
const std::vector<int>* indexedCandidates(std::shared_ptr<PickIndexCache>& cache,
                                          const PackedObjDB& mesh, uint64_t stamp, int quality,
                                          const Vector3& s, const Vector3& e) {
    const int faceCount = mesh.getFaceCount();
    // A geometry without a stamp may change unseen: it is never indexed.
    if (stamp == 0) return nullptr;
    if (!cache && faceCount < kMinIndexedFaces) return nullptr;
    PickIndexCache& c = cacheForState(cache, mesh, stamp, quality);
    if (!c.built && faceCount >= kMinIndexedFaces && c.scannedFaces >= kScansPerBuild * faceCount) {
        c.built = true;
        c.index = objectServices().buildPickIndex(mesh);
    }
    c.candidates.clear();
    if (!c.index || !c.index->collectFaces(s, e, c.candidates)) {
        c.scannedFaces += faceCount;
        return nullptr;
    }
    std::sort(c.candidates.begin(), c.candidates.end());
    c.candidates.erase(std::unique(c.candidates.begin(), c.candidates.end()),
                       c.candidates.end());
    return &c.candidates;
}

}  // namespace

void Object::hitTestRayDetailed(const Vector3& start, const Vector3& end, int& outFace,
                                double& inOutT, Vector3* outPoint, Vector3* outTexCoord,
                                Vector3* outNormal, bool useIdentity, bool usePreview2D) {
    outFace = -1;
    Vector3 s = start;
    Vector3 e = end;
    if (!useIdentity) {
        const Matrix4 inverse = invertMatrix(getWorldMatrix());
        s = transformPoint(inverse, start);
        e = transformPoint(inverse, end);
    }
    const int quality = usePreview2D ? kQualityPreview2D : kQualityPreview;
    Bounds3D box;
    computeBounds(box, quality);
    if (!segmentIntersectsBox(s, e, box) || isNullPrimitive()) return;
    uint64_t stamp = 0;
    PackedObjDB* mesh = getDynamicGeometry(quality, &stamp);
    if (!mesh || mesh->getFaceCount() == 0) return;

    const Vector3 d = subtractVectors3(e, s);
    IntArray corners;
    Vector3Array points;
    const int vertexCount = mesh->getVertexCount();
    auto testFace = [&](int f) {
        // The face's box first, straight from the packed lists: most faces end here.
        const PackedElement& element = mesh->elements[f];
        const int n = element.count;
        const int first = int(element.first);
        if (n < 3 || element.kind != kElementFace || first + n > mesh->corners.count()) return;
        Bounds3D faceBox;
        bool valid = true;
        for (int i = 0; i < n && valid; ++i) {
            const int c = mesh->corners[first + i];
            valid = c >= 0 && c < vertexCount;
            if (valid) faceBox.extend(positionOf(mesh->vertices[c]));
        }
        if (!valid || !segmentIntersectsBox(s, e, faceBox)) return;
        corners.setCount(0);
        points.setCount(0);
        for (int i = 0; i < n; ++i) {
            corners.append(mesh->corners[first + i]);
            points.append(positionOf(mesh->vertices[corners[i]]));
        }

        if (!outPoint) {
            static thread_local IntArray order;
            order.setCount(n);
            for (int i = 0; i < n; ++i)
                order[i] = i;
            double t = 0.0;
            if (linePassesInside(points.data(), order.data(), n, s, d) &&
                segmentPlaneParameter(points.data(), n, s, e, t) && t < inOutT) {
                outFace = f;
                inOutT = t;
            }
            return;
        }
        for (int k = 0; k + 2 < n; ++k) {
            const int order[3] = {0, k + 1, k + 2};
            const Vector3 triangle[3] = {points[0], points[k + 1], points[k + 2]};
            double t = 0.0;
            if (!linePassesInside(points.data(), order, 3, s, d) ||
                !segmentPlaneParameter(triangle, 3, s, e, t) || t >= inOutT)
                continue;
            outFace = f;
            inOutT = t;
            *outPoint = addVectors3(start, scaled(subtractVectors3(end, start), t));
            const Vector3 local = addVectors3(s, scaled(d, t));
            const auto w = triangleWeights(local, triangle[0], triangle[1], triangle[2]);
            Vector3 uv{0, 0, 0};
            Vector3 normal{0, 0, 0};
            for (int i = 0; i < 3; ++i) {
                const PackedVertex& v = mesh->vertices[corners[order[i]]];
                uv[0] += w[i] * v.u;
                uv[1] += w[i] * v.v;
                normal = addVectors3(normal, scaled({v.nx, v.ny, v.nz}, w[i]));
            }
            if (outTexCoord) *outTexCoord = uv;
            if (outNormal) {
                Transform world;
                *outNormal = transformVector(getWorldTransform(world).getRotationMatrix(), normal);
            }
        }
    };
    // The faces in ascending order either way, so that of faces met at the same parameter the
    // first still wins.
    if (const std::vector<int>* candidates =
            indexedCandidates(pickIndex_, *mesh, stamp, quality, s, e)) {
        for (int f : *candidates)
            testFace(f);
    } else {
        for (int f = 0; f < mesh->getFaceCount(); ++f)
            testFace(f);
    }
}

bool Object::preparePickIndex(bool usePreview2D) {
    const int quality = usePreview2D ? kQualityPreview2D : kQualityPreview;
    uint64_t stamp = 0;
    PackedObjDB* mesh = isNullPrimitive() ? nullptr : getDynamicGeometry(quality, &stamp);
    if (!mesh || stamp == 0 || mesh->getFaceCount() == 0) return false;
    PickIndexCache& c = cacheForState(pickIndex_, *mesh, stamp, quality);
    if (!c.index) c.index = objectServices().buildPickIndex(*mesh);
    c.built = true;
    return c.index != nullptr;
}

bool Object::intersectsVolume(const Vector3 corners[8], bool useIdentity) {
    const Matrix4 m = useIdentity ? Matrix4() : invertMatrix(getWorldMatrix());
    ConvexVolume volume;
    for (int i = 0; i < ConvexVolume::kCornerCount; ++i)
        volume.corners[i] = transformPoint(m, corners[i]);
    volume.computePlanes();
    return volume.intersectsGeometry(getDynamicGeometry(kQualityPreview, nullptr));
}

// ------------------------------------------------------------------------------ ray tracing

void Object::updateRenderMatrices() {
    Transform world;
    getWorldTransform(world);
    renderWorldMatrix_ = world.getMatrix();
    renderWorldRotation_ = world.getRotationMatrix();
}

ObjectRayTree* Object::prepareForRayTracing() {
    updateRenderMatrices();
    PackedObjDB* mesh = getDynamicGeometry(kQualityRender, nullptr);
    rayGeometry_ = mesh;
    if (!mesh) return nullptr;
    // The gradients are computed now, so that the face tests only read them.
    (void)getGradientsPort(kQualityRender)->getOutput();

    // Every packed vertex is carried into the world once, before the faces, which share them.
    mesh->transformWorldCopy(renderWorldMatrix_, renderWorldRotation_);
    const int faceCount = mesh->getFaceCount();
    faceBoxes_.setCount(0);
    faceBoxes_.setCapacity(faceCount);
    faceBoxes_.setCount(faceCount);
    const PackedObjDB& geometry = *mesh;
    BoxArray& boxes = faceBoxes_;
    forEachChunk(faceCount, ChunkPlan{256, 0, 0}, [&](int64_t first, int64_t last) {
        for (int f = int(first); f < last; ++f) {
            Bounds3D box;
            const PackedElement& e = geometry.elements[f];
            const int last = int(e.first) + int(e.count);
            if (last <= geometry.corners.count()) {
                for (int c = int(e.first); c < last; ++c) {
                    const int v = geometry.corners[c];
                    if (v < 0 || v >= geometry.worldVertices.count()) continue;
                    const Vector3F& p = geometry.worldVertices[v];
                    box.extend({p[0], p[1], p[2]});
                }
            }
            boxes[f] = paddedFaceBox(box);
        }
    });
    setRayTree(objectServices().buildRayTree(*this));
    return getRayTree();
}

void describeRayHitAt(const Object& object, const PackedObjDB& mesh, const int ids[3],
                      const std::array<double, 3>& w, ObjectRayHit& hit) {
    hit.hitNormal = {0, 0, 0};
    hit.hitTexCoord = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const Vector3F& n =
            ids[i] < mesh.worldNormals.count() ? mesh.worldNormals[ids[i]] : Vector3F{};
        hit.hitNormal = addVectors3(hit.hitNormal, scaled({n[0], n[1], n[2]}, w[i]));
        const PackedVertex& corner = mesh.vertices[ids[i]];
        hit.hitTexCoord[0] += w[i] * corner.u;
        hit.hitTexCoord[1] += w[i] * corner.v;
    }
    const Object::GradientsPort::Gradients& g =
        object.getGradientsPort(kQualityRender)->gradients();
    hit.gradientU = {0, 0, 0};
    hit.gradientV = {0, 0, 0};
    if (g.u.count() == mesh.getVertexCount() && g.v.count() == mesh.getVertexCount()) {
        for (int i = 0; i < 3; ++i) {
            const Vector3F& gu = g.u[ids[i]];
            const Vector3F& gv = g.v[ids[i]];
            hit.gradientU = addVectors3(hit.gradientU, scaled({gu[0], gu[1], gu[2]}, w[i]));
            hit.gradientV = addVectors3(hit.gradientV, scaled({gv[0], gv[1], gv[2]}, w[i]));
        }
        hit.gradientU = normalizeVector3(hit.gradientU);
        hit.gradientV = normalizeVector3(hit.gradientV);
    }
    hit.hitValue = -1.0;
    if (mesh.vertexValues.count() == mesh.getVertexCount()) {
        hit.hitValue = 0.0;
        for (int i = 0; i < 3; ++i)
            hit.hitValue += w[i] * mesh.vertexValues[ids[i]];
    }
}

bool Object::intersectRayFace(int face, ObjectRayHit& hit, double limit) const {
    const PackedObjDB* mesh = rayGeometry_;
    if (!mesh || face < 0 || face >= mesh->getFaceCount() || face >= faceBoxes_.count())
        return false;
    const Vector3 reach = addVectors3(hit.origin, scaled(hit.direction, 100000.0));
    if (!segmentIntersectsBox(hit.origin, reach, faceBoxes_[face])) return false;

    const PackedElement& e = mesh->elements[face];
    const int first = int(e.first);
    const int count = int(e.count);
    if (count < 3 || first + count > mesh->corners.count()) return false;
    const int vertexCount = mesh->worldVertices.count();
    const RayFrame frame = makeRayFrame(hit.origin, hit.direction);
    const int i0 = mesh->corners[first];
    if (i0 < 0 || i0 >= vertexCount) return false;
    for (int k = 0; k + 2 < count; ++k) {
        const int i1 = mesh->corners[first + k + 1];
        const int i2 = mesh->corners[first + k + 2];
        if (i1 < 0 || i1 >= vertexCount || i2 < 0 || i2 >= vertexCount) continue;
        const Vector3F& p0 = mesh->worldVertices[i0];
        const Vector3F& p1 = mesh->worldVertices[i1];
        const Vector3F& p2 = mesh->worldVertices[i2];
        double t = 0.0;
        if (!rayMeetsTriangle(frame, p0, p1, p2, t) || !(t >= kRayFaceMinDistance)) continue;

        if (limit >= 0.0 && limit < 1e6 && limit < double(t)) return false;
        hit.distance = t;
        hit.hitObject = const_cast<Object*>(this);
        hit.hitFace = face;
        if (hit.skipDetail) return true;

        hit.hitPoint = addVectors3(hit.origin, scaled(hit.direction, double(t)));
        const int ids[3] = {i0, i1, i2};
        const Vector3 wp[3] = {{p0[0], p0[1], p0[2]}, {p1[0], p1[1], p1[2]},
                               {p2[0], p2[1], p2[2]}};
        describeRayHitAt(*this, *mesh, ids,
                         triangleWeights(hit.hitPoint, wp[0], wp[1], wp[2]), hit);
        return true;
    }
    return false;
}
