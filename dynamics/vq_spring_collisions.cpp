// The collision pass of vqSpringSystem: particles against particles, against the system's own
// triangles, and against rigid collider meshes, and the geometry tests they use.

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "dynamics/vq_spring_system.h"
#include "geometry/vector_helpers.h"

namespace {

constexpr auto sub = subtractVectors3;
constexpr auto add = addVectors3;
constexpr auto dot = dotVector3;
Vector3 scale(const Vector3& a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}

// Grid cells are addressed by 21 bits an axis; coordinates beyond are clamped, which only puts
// far particles into shared cells (more candidates, never fewer).
constexpr int64_t kCellLimit = (int64_t(1) << 20) - 2;

int64_t cellOf(double coordinate, double cell) {
    const double c = std::floor(coordinate / cell);
    if (!(c > -double(kCellLimit))) return -kCellLimit;  // NaN too
    if (c > double(kCellLimit)) return kCellLimit;
    return int64_t(c);
}

uint64_t cellKey(int64_t x, int64_t y, int64_t z) {
    const uint64_t bias = uint64_t(1) << 20;
    return (uint64_t(x + int64_t(bias)) << 42) | (uint64_t(y + int64_t(bias)) << 21) |
           uint64_t(z + int64_t(bias));
}

}  // namespace

// ---------------------------------------------------------------------------- geometry

bool vqSpringSystem::pointInBox(const Bounds3D& box, const Vector3& p) {
    return p[0] >= box.minX && p[0] <= box.maxX && p[1] >= box.minY && p[1] <= box.maxY &&
           p[2] >= box.minZ && p[2] <= box.maxZ;
}

vqSpringSystem::SphereHit vqSpringSystem::sweptSphereHit(const Vector3& p0, const Vector3& p1,
                                                         const Vector3& q, double r2) {
    SphereHit out;
    const Vector3 endOffset = sub(p1, q);
    const double endDistance = dot(endOffset, endOffset);
    if (!(endDistance < r2)) return out;
    const Vector3 startOffset = sub(p0, q);
    const double startDistance = dot(startOffset, startOffset);
    if (startDistance <= r2 && !(startDistance > endDistance)) return out;
    double length = 0.0;
    const Vector3 u = normalizeVector3(sub(p1, p0), &length);
    const Vector3 w = sub(q, p0);
    const double proj = dot(u, w);
    if (proj < 0.0) return out;
    const double m2 = dot(w, w) - proj * proj;
    if (m2 >= r2) return out;
    const double h = proj - std::sqrt(r2 - m2);
    if (length <= h) return out;
    out.hit = true;
    out.direction = u;
    out.entryDistance = h;
    out.length = length;
    out.entry = add(p0, scale(u, h));
    return out;
}

vqSpringSystem::SegmentPoint vqSpringSystem::closestPointOnSegment(const Vector3& p,
                                                                   const Vector3& a,
                                                                   const Vector3& b) {
    SegmentPoint out;
    const Vector3 ab = sub(b, a);
    const double lengthSquared = dot(ab, ab);
    if (!(lengthSquared > 0.0)) return out;
    const double tau = dot(sub(p, a), ab) / lengthSquared;
    if (tau < 0.0 || tau > 1.0) return out;
    out.on = true;
    out.point = add(a, scale(ab, tau));
    const Vector3 d = sub(p, out.point);
    out.distanceSquared = dot(d, d);
    return out;
}

vqSpringSystem::TriangleHit vqSpringSystem::segmentHitsTriangle(const Vector3& p0,
                                                                const Vector3& p1,
                                                                const Vector3& a, const Vector3& b,
                                                                const Vector3& c) {
    TriangleHit out;
    const Vector3 e1 = sub(b, a), e2 = sub(c, a);
    const Vector3 n = crossVector3(e1, e2);
    if (dot(n, n) == 0.0) return out;
    const Vector3 motion = sub(p1, p0);
    const double den = dot(n, motion);
    if (!(std::fabs(den) >= 1e-5)) return out;
    const double tau = -dot(n, sub(p0, a)) / den;
    if (!(tau >= 0.0 && tau <= 1.0)) return out;
    const Vector3 point = add(p0, scale(motion, tau));
    const Vector3 w = sub(point, a);
    const double e12 = dot(e1, e2), e11 = dot(e1, e1), e22 = dot(e2, e2);
    const double e2w = dot(e2, w), e1w = dot(e1, w);
    const double D = e12 * e12 - e11 * e22;
    if (D == 0.0) return out;
    const double sigma = (e12 * e2w - e22 * e1w) / D;
    const double rho = (e12 * e1w - e11 * e2w) / D;
    if (!(sigma >= 0.0 && sigma <= 1.0 && rho >= 0.0 && sigma + rho <= 1.0)) return out;
    out.hit = true;
    out.point = point;
    out.nearEnd = tau < 0.5 ? scale(motion, -tau) : scale(motion, 1.0 - tau);
    return out;
}

bool vqSpringSystem::segmentEndsNear(const Vector3& a, const Vector3& b, const Vector3& p,
                                     double r2) {
    const Vector3 da = sub(a, p), db = sub(b, p);
    return dot(da, da) < r2 || dot(db, db) < r2;
}

void vqSpringSystem::addCollisionDisplacement(vqParticle& particle, const Vector3& d) {
    for (int k = 0; k < 3; ++k)
        particle.collisionSum[k] += d[k];
    particle.collisionCount += 1;
}

void vqSpringSystem::updateBounds(vqTriangle& triangle, double skin) {
    triangle.box = Bounds3D();
    for (int v : {triangle.i0, triangle.i1, triangle.i2}) {
        const vqParticle& p = workingParticles[v];
        triangle.box.extend(add(p.start, scale(p.normal, skin)));
        triangle.box.extend(sub(p.start, scale(p.normal, skin)));
    }
}

bool vqSpringSystem::pushParticle(const vqTriangle& t, int i, Vector3& cand, double skin,
                                  double r2) {
    if (i == t.i0 || i == t.i1 || i == t.i2) return false;
    if (t.edgeMask == 0 && t.vertexMask == 0 && !pointInBox(t.box, cand)) return false;
    vqParticle& self = workingParticles[i];
    const int ids[3] = {t.i0, t.i1, t.i2};
    // Corners of the cloth.
    bool pushed = false;
    for (int k = 0; k < 3; ++k) {
        if (!(t.vertexMask & (1 << k))) continue;
        vqParticle& corner = workingParticles[ids[k]];
        const Vector3 d = sub(cand, corner.position);
        if (dot(d, d) < r2) {
            cand = add(corner.start, scale(normalizeVector3(sub(cand, corner.start)), skin));
            self.collided = 1;
            corner.touched = 1;
            pushed = true;
        }
    }
    // Border edges.
    static constexpr int kEdgeEnds[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (int e = 0; e < 3; ++e) {
        if (!(t.edgeMask & (1 << e))) continue;
        vqParticle& pa = workingParticles[ids[kEdgeEnds[e][0]]];
        vqParticle& pb = workingParticles[ids[kEdgeEnds[e][1]]];
        const SegmentPoint near = closestPointOnSegment(cand, pa.start, pb.start);
        if (near.on && near.distanceSquared < r2) {
            cand = add(near.point, scale(normalizeVector3(sub(cand, near.point)), skin));
            self.collided = 1;
            pa.touched = 1;
            pb.touched = 1;
            pushed = true;
        }
    }
    if (pushed) return true;
    // The faces of the skin above and below the triangle.
    vqParticle& p0 = workingParticles[t.i0];
    vqParticle& p1 = workingParticles[t.i1];
    vqParticle& p2 = workingParticles[t.i2];
    for (double side : {1.0, -1.0}) {
        const Vector3 u0 = add(p0.start, scale(p0.normal, side * skin));
        const Vector3 u1 = add(p1.start, scale(p1.normal, side * skin));
        const Vector3 u2 = add(p2.start, scale(p2.normal, side * skin));
        const Vector3 n = normalizeVector3(crossVector3(sub(u1, u0), sub(u2, u0)));
        const TriangleHit hit =
            segmentHitsTriangle(cand, add(cand, scale(n, side * skin)), u0, u1, u2);
        if (hit.hit) {
            cand = hit.point;
            self.collided = 1;
            p0.touched = p1.touched = p2.touched = 1;
            return true;
        }
    }
    return false;
}

void vqSpringSystem::pushAwayFromPinned(vqTriangle& t, int i, double skin) {
    if (i == t.i0 || i == t.i1 || i == t.i2) return;
    vqParticle& self = workingParticles[i];
    const Vector3 p = self.position;
    if (!pointInBox(t.box, p)) return;
    vqParticle* v[3] = {&workingParticles[t.i0], &workingParticles[t.i1], &workingParticles[t.i2]};
    const Vector3 n = normalizeVector3(
        crossVector3(sub(v[1]->position, v[0]->position), sub(v[2]->position, v[0]->position)));
    for (double side : {1.0, -1.0}) {
        const Vector3 end = add(p, scale(n, side * skin));
        const TriangleHit hit =
            segmentHitsTriangle(p, end, v[0]->position, v[1]->position, v[2]->position);
        if (!hit.hit) continue;
        const Vector3 move = sub(end, hit.point);
        for (vqParticle* q : v) {
            if (!q->pinned) q->moveBy(move[0], move[1], move[2], false);
            q->touched = 1;
        }
        self.collided = 1;
        if (side > 0.0) updateBounds(t, skin);
        return;
    }
}

// ---------------------------------------------------------------------------- the pass

void vqSpringSystem::buildParticleGrid() {
    gridValid_ = false;
    const double radius = std::sqrt(squaredRadius);
    if (!collisionGrid || !(radius > 0.0) || !std::isfinite(radius)) return;
    const int n = workingParticles.count();
    gridCell_ = radius;
    gridKeys_.setCount(n);
    gridOrder_.setCount(n);
    for (int i = 0; i < n; ++i) {
        const Vector3& s = workingParticles[i].start;
        gridKeys_[i] = cellKey(cellOf(s[0], radius), cellOf(s[1], radius), cellOf(s[2], radius));
        gridOrder_[i] = i;
    }
    // Sorted by cell, ascending particle numbers within a cell.
    std::sort(gridOrder_.begin(), gridOrder_.end(), [this](int x, int y) {
        return gridKeys_[x] != gridKeys_[y] ? gridKeys_[x] < gridKeys_[y] : x < y;
    });
    PtrArray<uint64_t> sortedKeys;
    sortedKeys.setCount(n);
    for (int i = 0; i < n; ++i)
        sortedKeys[i] = gridKeys_[gridOrder_[i]];
    gridKeys_ = std::move(sortedKeys);
    gridValid_ = true;
}

void vqSpringSystem::particleCandidates(const Vector3& p, IntArray& out) const {
    out.setCount(0);
    const int64_t cx = cellOf(p[0], gridCell_), cy = cellOf(p[1], gridCell_),
                  cz = cellOf(p[2], gridCell_);
    const uint64_t* keys = gridKeys_.data();
    const int n = gridKeys_.count();
    for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const uint64_t key = cellKey(cx + dx, cy + dy, cz + dz);
                const uint64_t* first = std::lower_bound(keys, keys + n, key);
                for (const uint64_t* k = first; k != keys + n && *k == key; ++k)
                    out.append(gridOrder_[int(k - keys)]);
            }
        }
    }
    std::sort(out.begin(), out.end());
}

bool vqSpringSystem::pushPass(int i, Vector3& candidate) {
    bool pushed = false;
    if (!triangleGridValid_) {
        for (const vqTriangle& t : triangles) {
            if (pushParticle(t, i, candidate, thickness, squaredRadius)) pushed = true;
        }
        return pushed;
    }
    IntArray list;
    int after = -1;
    for (;;) {
        triangleCandidates(candidate, after, list);
        bool moved = false;
        for (int t : list) {
            if (pushParticle(triangles[t], i, candidate, thickness, squaredRadius)) {
                pushed = moved = true;
                after = t;
                break;
            }
        }
        if (!moved) return pushed;
    }
}

void vqSpringSystem::buildTriangleGrid() {
    triangleGridValid_ = false;
    const int n = workingParticles.count();
    if (!collisionGrid || triangles.isEmpty() || !(thickness > 0.0) || !std::isfinite(thickness))
        return;
    // The reach, with a margin for the rounding of the push tests.
    double largest = thickness;
    for (const vqParticle& p : workingParticles) {
        for (double c : p.start)
            if (std::isfinite(c)) largest = std::max(largest, std::fabs(c));
    }
    triangleReach_ = 2.0 * thickness + 1e-9 * largest + 1e-12;
    triangleCell_ = triangleReach_;
    triangleKeys_.setCount(0);
    triangleCells_.setCount(0);
    alwaysTriangles_.setCount(0);
    // (key, triangle) pairs, sorted together through an index.
    PtrArray<uint64_t> keys;
    IntArray owners;
    constexpr int64_t kMostCellsAnAxis = 8;
    for (int t = 0; t < triangles.count(); ++t) {
        const vqTriangle& tri = triangles[t];
        const int ids[3] = {tri.i0, tri.i1, tri.i2};
        bool valid = true;
        for (int v : ids)
            valid = valid && v >= 0 && v < n;
        if (!valid) continue;  // pushParticle would not read it either way; keep the plain order
        if (tri.vertexMask != 0) {
            alwaysTriangles_.append(t);
            continue;
        }
        Bounds3D box;
        for (int v : ids)
            box.extend(workingParticles[v].start);
        const int64_t x0 = cellOf(box.minX, triangleCell_), x1 = cellOf(box.maxX, triangleCell_);
        const int64_t y0 = cellOf(box.minY, triangleCell_), y1 = cellOf(box.maxY, triangleCell_);
        const int64_t z0 = cellOf(box.minZ, triangleCell_), z1 = cellOf(box.maxZ, triangleCell_);
        const bool finite = std::isfinite(box.minX + box.maxX + box.minY + box.maxY + box.minZ +
                                          box.maxZ);
        if (!finite || x1 - x0 >= kMostCellsAnAxis || y1 - y0 >= kMostCellsAnAxis ||
            z1 - z0 >= kMostCellsAnAxis) {
            alwaysTriangles_.append(t);
            continue;
        }
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t z = z0; z <= z1; ++z) {
                    keys.append(cellKey(x, y, z));
                    owners.append(t);
                }
    }
    IntArray order;
    order.setCount(keys.count());
    for (int k = 0; k < keys.count(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&keys, &owners](int a, int b) {
        return keys[a] != keys[b] ? keys[a] < keys[b] : owners[a] < owners[b];
    });
    triangleKeys_.setCount(keys.count());
    triangleCells_.setCount(keys.count());
    for (int k = 0; k < keys.count(); ++k) {
        triangleKeys_[k] = keys[order[k]];
        triangleCells_[k] = owners[order[k]];
    }
    triangleGridValid_ = true;
}

void vqSpringSystem::triangleCandidates(const Vector3& point, int after, IntArray& out) const {
    out.setCount(0);
    const int64_t x0 = cellOf(point[0] - triangleReach_, triangleCell_);
    const int64_t x1 = cellOf(point[0] + triangleReach_, triangleCell_);
    const int64_t y0 = cellOf(point[1] - triangleReach_, triangleCell_);
    const int64_t y1 = cellOf(point[1] + triangleReach_, triangleCell_);
    const int64_t z0 = cellOf(point[2] - triangleReach_, triangleCell_);
    const int64_t z1 = cellOf(point[2] + triangleReach_, triangleCell_);
    const uint64_t* keys = triangleKeys_.data();
    const int n = triangleKeys_.count();
    if (x1 - x0 <= 3 && y1 - y0 <= 3 && z1 - z0 <= 3) {
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t z = z0; z <= z1; ++z) {
                    const uint64_t key = cellKey(x, y, z);
                    for (const uint64_t* k = std::lower_bound(keys, keys + n, key);
                         k != keys + n && *k == key; ++k) {
                        const int t = triangleCells_[int(k - keys)];
                        if (t > after) out.append(t);
                    }
                }
    } else {
        // A point the cells cannot place (not a number, or beyond the cells' range): every
        // triangle.
        for (int k = 0; k < n; ++k)
            if (triangleCells_[k] > after) out.append(triangleCells_[k]);
    }
    for (int t : alwaysTriangles_)
        if (t > after) out.append(t);
    std::sort(out.begin(), out.end());
    int* last = std::unique(out.begin(), out.end());
    out.setCount(int(last - out.begin()));
}

void vqSpringSystem::refreshTrianglesOf(int i) {
    if (triangleIndexCount_ != triangles.count() || i + 1 >= triangleStarts_.count()) {
        for (vqTriangle& t : triangles) {
            if (t.i0 == i || t.i1 == i || t.i2 == i) updateBounds(t, thickness);
        }
        return;
    }
    for (int k = triangleStarts_[i]; k < triangleStarts_[i + 1]; ++k)
        updateBounds(triangles[triangleList_[k]], thickness);
}

void vqSpringSystem::collideWithColliders(Vector3& out, int i, const Vector3& start) {
    for (int c = 0; c < colliderMeshes.count(); ++c) {
        const Vector3F from{float(start[0]), float(start[1]), float(start[2])};
        const Vector3F to{float(out[0]), float(out[1]), float(out[2])};
        const Vector3F a = transformPointF(colliderInverseMatrices[c], from);
        const Vector3F b = transformPointF(colliderInverseMatrices[c], to);
        if (!segmentIntersectsBox({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, colliderBoxes[c]))
            continue;
        Vector3F hit{};
        if (!colliderMeshes[c].intersectSegment(a, b, hit)) continue;
        out = transformPoint(colliderMatrices[c], {hit[0], hit[1], hit[2]});
        workingParticles[i].position = out;
    }
}

void vqSpringSystem::resolveCollisions(Vector3& out, int i, const Vector3& start,
                                       const Vector3& current, bool& changed) {
    out = current;
    if (preRolling || isPinnedAt(i)) return;
    vqParticle& self = workingParticles[i];
    if (collisionMode == kCollideParticles) {
        IntArray candidates;
        if (gridValid_) {
            particleCandidates(current, candidates);
        } else {
            candidates.setCount(workingParticles.count());
            for (int j = 0; j < candidates.count(); ++j)
                candidates[j] = j;
        }
        for (int j : candidates) {
            if (!canCollide(i, j)) continue;
            vqParticle& other = workingParticles[j];
            const SphereHit hit = sweptSphereHit(start, current, other.start, squaredRadius);
            if (!hit.hit) continue;
            const double depth = hit.length - hit.entryDistance;
            addCollisionDisplacement(self, scale(hit.direction, -0.5 * depth));
            if (!isPinnedAt(j)) addCollisionDisplacement(other, scale(hit.direction, 0.5 * depth));
            self.collided = 1;
            other.touched = 1;
            out = hit.entry;
        }
    } else if (collisionMode == kCollideTriangles && triangles.count() > 0) {
        bool pushedInPass = true;
        for (int pass = 0; pass < 5 && pushedInPass; ++pass) {
            pushedInPass = pushPass(i, out);
            if (pushedInPass) changed = true;
        }
        // The particle's own triangles take their boxes from the frame's normals; the pushes
        // above never read them (a particle is never pushed by its own triangles).
        refreshTrianglesOf(i);
        self.position = out;
    }
    collideWithColliders(out, i, start);
}
