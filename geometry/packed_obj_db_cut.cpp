// PackedObjDB: segment crossing, splitting by a plane and the clean-up after a cut.

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/parallel_chunks.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "geometry/polygon_triangulator.h"

namespace {

// Moller-Trumbore in single precision for the segment orig + t dir, t in [0, 1].
bool segmentCrossesTriangle(const Vector3F& orig, const Vector3F& dir, const PackedVertex& a,
                            const PackedVertex& b, const PackedVertex& c, float& t) {
    const float e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const float p[3] = {dir[1] * e2[2] - dir[2] * e2[1], dir[2] * e2[0] - dir[0] * e2[2],
                        dir[0] * e2[1] - dir[1] * e2[0]};
    const float det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    const float s[3] = {orig[0] - a.x, orig[1] - a.y, orig[2] - a.z};
    const float u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    const float q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                        s[0] * e1[1] - s[1] * e1[0]};
    const float v = (dir[0] * q[0] + dir[1] * q[1] + dir[2] * q[2]) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv;
    return t >= 0.0f && t <= 1.0f;
}

bool lessByPosition(const PackedVertex& a, const PackedVertex& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// The state of one split: the packed vertices made in each output and the cut points.
class MeshSplitter {
  public:
    MeshSplitter(const PackedObjDB& source, const Plane& plane, PackedObjDB& out1,
                 PackedObjDB& out2, double onPlane)
        : src_(source), plane_(plane), out_{&out1, &out2} {
        const int n = source.vertices.count();
        side_.resize(n);
        for (int i = 0; i < n; ++i) {
            const PackedVertex& v = source.vertices[i];
            double s = plane.signedDistance({v.x, v.y, v.z});
            if (std::fabs(s) < onPlane) s = 0.0;  // on the plane: belongs to both sides
            side_[i] = s;
        }
        map_[0].assign(n, -1);
        map_[1].assign(n, -1);
    }

    int split() {
        int crossed = 0;
        std::vector<int> poly[2];
        for (int f = 0; f < src_.elements.count(); ++f) {
            const PackedElement& e = src_.elements[f];
            const int* c = src_.corners.data() + e.first;
            double lo = 0.0, hi = 0.0, sum = 0.0;
            for (int k = 0; k < e.count; ++k) {
                lo = std::min(lo, side_[c[k]]);
                hi = std::max(hi, side_[c[k]]);
                sum += side_[c[k]];
            }
            if (e.kind != kElementFace || e.count < 3 || lo >= 0.0 || hi <= 0.0) {
                // Whole on one side (faces in the plane and lines by their mean go with out1).
                const int s =
                    (e.kind != kElementFace || e.count < 3) ? (sum >= 0.0 ? 0 : 1) : (lo >= 0.0 ? 0 : 1);
                poly[s].clear();
                for (int k = 0; k < e.count; ++k)
                    poly[s].push_back(vertexIn(s, c[k]));
                addElement(s, e, poly[s]);
                if (s == 0 && e.kind == kElementFace) notePlaneEdges(e, c);
                continue;
            }
            crossed = 1;
            clipFace(e, c, poly);
        }
        return crossed;
    }

    // Closes both outputs with faces of the given part over the cut.
    void closeCut(int materialIndex) {
        // Edges in the plane of whole out1 faces bound the cut where no out1 face runs them back
        // (their neighbour went to out2).
        std::set<std::pair<int, int>> inPlane(planeEdges_.begin(), planeEdges_.end());
        for (const auto& [a, b] : planeEdges_) {
            if (!inPlane.count({b, a})) segments_.push_back({b, a});
        }
        std::vector<std::vector<int>> loops = chainLoops();
        if (loops.empty()) return;
        // A frame in the plane whose normal is -n, the outward direction of out1's cut face.
        const Vector3 n = plane_.normal();
        const Vector3 w = {-n[0], -n[1], -n[2]};
        Vector3 u, v;
        planeAxes(w, u, v);
        std::vector<Vector2> flat(cutPoints_.size());
        double minU = 1e300, maxU = -1e300, minV = 1e300, maxV = -1e300;
        for (size_t i = 0; i < cutPoints_.size(); ++i) {
            flat[i] = {dotVector3(cutPoints_[i], u), dotVector3(cutPoints_[i], v)};
            minU = std::min(minU, flat[i][0]);
            maxU = std::max(maxU, flat[i][0]);
            minV = std::min(minV, flat[i][1]);
            maxV = std::max(maxV, flat[i][1]);
        }
        // Loops that run counter-clockwise in this frame bound the cut face; the others are holes
        // and go to the smallest outer loop around them.
        std::vector<int> outers;
        std::vector<std::vector<std::vector<int>>> holes;
        std::vector<double> areas(loops.size());
        for (size_t i = 0; i < loops.size(); ++i) {
            areas[i] = loopArea2(flat, loops[i]);
            if (areas[i] > 0.0) outers.push_back(int(i));
        }
        holes.resize(outers.size());
        for (size_t i = 0; i < loops.size(); ++i) {
            if (areas[i] >= 0.0) continue;
            int owner = -1;
            for (size_t k = 0; k < outers.size(); ++k) {
                if (!pointInLoop(flat, loops[outers[k]], flat[loops[i][0]])) continue;
                if (owner < 0 || areas[outers[k]] < areas[outers[owner]]) owner = int(k);
            }
            if (owner >= 0) holes[owner].push_back(loops[i]);
        }
        std::vector<std::array<int, 3>> triangles;
        for (size_t k = 0; k < outers.size(); ++k) {
            triangulatePolygon2D(flat, loops[outers[k]], holes[k], triangles, true);
        }
        if (triangles.empty()) return;

        const double du = maxU > minU ? maxU - minU : 1.0, dv = maxV > minV ? maxV - minV : 1.0;
        for (int s = 0; s < 2; ++s) {
            const float sign = s == 0 ? 1.0f : -1.0f;
            std::vector<int> made(cutPoints_.size(), -1);
            for (const auto& t : triangles) {
                int tri[3];
                for (int k = 0; k < 3; ++k) {
                    const int p = t[s == 0 ? k : 2 - k];
                    if (made[p] < 0) {
                        const Vector3& q = cutPoints_[p];
                        made[p] = out_[s]->addPackedVertex(
                            float(q[0]), float(q[1]), float(q[2]), float((flat[p][0] - minU) / du),
                            float((flat[p][1] - minV) / dv), sign * float(w[0]), sign * float(w[1]),
                            sign * float(w[2]));
                    }
                    tri[k] = made[p];
                }
                out_[s]->addElement(3, tri, materialIndex, materialIndex, -1);
            }
        }
    }

  private:
    int vertexIn(int s, int i) {
        int& m = map_[s][i];
        if (m < 0) {
            const PackedVertex& v = src_.vertices[i];
            m = out_[s]->addPackedVertex(v.x, v.y, v.z, v.u, v.v, v.nx, v.ny, v.nz);
        }
        return m;
    }

    // The cut vertex on the edge between packed vertices i and j, made once per edge in both
    // outputs. The point is computed from the endpoints in position order, so that faces whose
    // edges join the same positions through other packed vertices get the very same point.
    std::pair<int, int> cutVertex(int i, int j) {
        const uint64_t key = (uint64_t(std::min(i, j)) << 32) | uint32_t(std::max(i, j));
        auto found = edgeCuts_.find(key);
        if (found != edgeCuts_.end()) return found->second;
        const PackedVertex* a = &src_.vertices[i];
        const PackedVertex* b = &src_.vertices[j];
        double sa = side_[i], sb = side_[j];
        if (lessByPosition(*b, *a)) {
            std::swap(a, b);
            std::swap(sa, sb);
        }
        const float t = float(sa / (sa - sb));
        PackedVertex v;
        v.x = a->x + t * (b->x - a->x);
        v.y = a->y + t * (b->y - a->y);
        v.z = a->z + t * (b->z - a->z);
        v.u = a->u + t * (b->u - a->u);
        v.v = a->v + t * (b->v - a->v);
        const Vector3 n =
            normalizeVector3({a->nx + t * (b->nx - a->nx), a->ny + t * (b->ny - a->ny),
                              a->nz + t * (b->nz - a->nz)});
        v.nx = float(n[0]);
        v.ny = float(n[1]);
        v.nz = float(n[2]);
        std::pair<int, int> made;
        made.first = out_[0]->addPackedVertex(v.x, v.y, v.z, v.u, v.v, v.nx, v.ny, v.nz);
        made.second = out_[1]->addPackedVertex(v.x, v.y, v.z, v.u, v.v, v.nx, v.ny, v.nz);
        edgeCuts_.emplace(key, made);
        return made;
    }

    // A point on the plane by its position, shared by every face that reaches it.
    int cutPointId(float x, float y, float z) {
        const int next = int(cutPoints_.size());
        const int found = pointIds_.findOrInsert(positionKey(x, y, z), next);
        if (found >= 0) return found;
        cutPoints_.push_back({x, y, z});
        return next;
    }

    // Sutherland-Hodgman against both half-spaces at once. Walking out1's polygon from a vertex
    // on the positive side, a run through negative vertices is replaced by the cut from the exit
    // point to the entry point: that edge borders out1's cut face, which runs it the other way.
    void clipFace(const PackedElement& e, const int* c, std::vector<int>* poly) {
        const int n = e.count;
        int start = 0;
        while (side_[c[start]] <= 0.0)
            ++start;
        poly[0].clear();
        poly[1].clear();
        int lastOnPlane = -1;  // cut point id of the last on-plane point of out1's polygon
        bool passedNegative = false;
        auto onPlane = [&](int id) {
            if (lastOnPlane >= 0 && passedNegative && id != lastOnPlane) {
                segments_.push_back({id, lastOnPlane});
            }
            lastOnPlane = id;
            passedNegative = false;
        };
        for (int k = 0; k < n; ++k) {
            const int i = c[(start + k) % n];
            const int j = c[(start + k + 1) % n];
            const double si = side_[i], sj = side_[j];
            if (si >= 0.0) poly[0].push_back(vertexIn(0, i));
            if (si <= 0.0) poly[1].push_back(vertexIn(1, i));
            if (si == 0.0) {
                const PackedVertex& v = src_.vertices[i];
                onPlane(cutPointId(v.x, v.y, v.z));
            } else if (si < 0.0) {
                passedNegative = true;
            } else {
                lastOnPlane = -1;
            }
            if ((si > 0.0 && sj < 0.0) || (si < 0.0 && sj > 0.0)) {
                const auto made = cutVertex(i, j);
                poly[0].push_back(made.first);
                poly[1].push_back(made.second);
                const PackedVertex& v = out_[0]->vertices[made.first];
                onPlane(cutPointId(v.x, v.y, v.z));
                if (si < 0.0) passedNegative = false;
            }
        }
        addElement(0, e, poly[0]);
        addElement(1, e, poly[1]);
    }

    // Records the edges of a whole out1 face that lie in the plane, as cut point ids.
    void notePlaneEdges(const PackedElement& e, const int* c) {
        for (int k = 0; k < e.count; ++k) {
            const int i = c[k], j = c[(k + 1) % e.count];
            if (side_[i] != 0.0 || side_[j] != 0.0) continue;
            const PackedVertex& a = src_.vertices[i];
            const PackedVertex& b = src_.vertices[j];
            const int ia = cutPointId(a.x, a.y, a.z), ib = cutPointId(b.x, b.y, b.z);
            if (ia != ib) planeEdges_.push_back({ia, ib});
        }
    }

    void addElement(int s, const PackedElement& e, const std::vector<int>& poly) {
        if (e.kind == kElementFace && poly.size() < 3) return;
        PackedObjDB& out = *out_[s];
        PackedElement copy;
        copy.kind = e.kind;
        copy.count = uint16_t(poly.size());
        copy.first = uint32_t(out.corners.count());
        copy.part = e.part;
        copy.part2 = e.part2;
        copy.extra = e.extra;
        copy.flagA = e.flagA;
        copy.flagB = e.flagB;
        for (int i : poly)
            out.corners.append(i);
        out.elements.append(std::move(copy));
    }

    // Joins the cut segments into closed loops; open chains (from meshes that are not closed)
    // are dropped.
    std::vector<std::vector<int>> chainLoops() {
        std::unordered_multimap<int, int> startingAt;
        for (size_t k = 0; k < segments_.size(); ++k)
            startingAt.emplace(segments_[k].first, int(k));
        std::vector<uint8_t> used(segments_.size(), 0);
        std::vector<std::vector<int>> loops;
        for (size_t k = 0; k < segments_.size(); ++k) {
            if (used[k]) continue;
            std::vector<int> loop;
            int s = int(k);
            bool closed = false;
            while (s >= 0 && !used[s]) {
                used[s] = 1;
                loop.push_back(segments_[s].first);
                const int to = segments_[s].second;
                if (to == segments_[k].first) {
                    closed = true;
                    break;
                }
                int nextSegment = -1;
                auto range = startingAt.equal_range(to);
                for (auto it = range.first; it != range.second; ++it) {
                    if (!used[it->second]) {
                        nextSegment = it->second;
                        break;
                    }
                }
                s = nextSegment;
            }
            if (closed && loop.size() >= 3) loops.push_back(std::move(loop));
        }
        return loops;
    }

    const PackedObjDB& src_;
    Plane plane_;
    PackedObjDB* out_[2];
    std::vector<double> side_;
    std::vector<int> map_[2];
    std::unordered_map<uint64_t, std::pair<int, int>> edgeCuts_;
    UnifiedVertexTable pointIds_;
    std::vector<Vector3> cutPoints_;
    // Edges of out1's cut face, (from, to) as cut point ids.
    std::vector<std::pair<int, int>> segments_;
    // In-plane edges of whole out1 faces, as those faces run them.
    std::vector<std::pair<int, int>> planeEdges_;
};

}  // namespace

bool PackedObjDB::intersectSegment(const Vector3F& from, const Vector3F& to, Vector3F& hit) const {
    if (from == to) return false;
    const Vector3F dir = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    std::atomic<int> best{INT_MAX};
    float bestT = 0.0f;
    const int n = elements.count();
#pragma omp parallel for schedule(dynamic, 64)
    for (int f = 0; f < n; ++f) {
        // Faces above one already crossed cannot win: the search stops there.
        if (f > best.load(std::memory_order_relaxed)) continue;
        const PackedElement& e = elements[f];
        if (e.kind != kElementFace || e.count < 3) continue;
        const int* c = corners.data() + e.first;
        for (int k = 1; k + 1 < e.count; ++k) {
            float t = 0.0f;
            if (!segmentCrossesTriangle(from, dir, vertices[c[0]], vertices[c[k]],
                                        vertices[c[k + 1]], t)) {
                continue;
            }
#pragma omp critical(packedSegmentHit)
            {
                if (f < best.load()) {
                    best.store(f);
                    bestT = t;
                }
            }
            break;
        }
    }
    if (best.load() == INT_MAX) return false;
    hit = {from[0] + bestT * dir[0], from[1] + bestT * dir[1], from[2] + bestT * dir[2]};
    return true;
}

int PackedObjDB::splitByPlane(bool solid, int materialIndex, const Plane& plane, PackedObjDB& out1,
                              PackedObjDB& out2, double onPlane) const {
    out1 = PackedObjDB();
    out2 = PackedObjDB();
    out1.flags = out2.flags = flags;
    MeshSplitter splitter(*this, plane, out1, out2, onPlane);
    const int crossed = splitter.split();
    // A plane that runs only along edges and through vertices crosses no face, yet it still
    // parts a closed mesh into two open halves that need their cut faces.
    const bool parted = out1.elements.count() > 0 && out2.elements.count() > 0;
    if (solid && (crossed || parted)) splitter.closeCut(materialIndex);
    out1.computeBounds();
    out2.computeBounds();
    return crossed;
}

bool PackedObjDB::rebuildAfterCut(PackedObjDB& out, int flag) const {
    const int elementCount = elements.count();
    const int vertexCount = vertices.count();
    std::vector<uint8_t> dropFace(elementCount, 0);
    if (flag & 1) {
        forEachChunk(elementCount, ChunkPlan{256, 0, 0}, [&](int64_t first, int64_t last) {
            for (int f = int(first); f < last; ++f) {
                const PackedElement& e = elements[f];
                if (e.kind != kElementFace) continue;
                const int* c = corners.data() + e.first;
                int distinct = 0;
                for (int k = 0; k < e.count; ++k) {
                    bool seen = false;
                    for (int m = 0; m < k && !seen; ++m)
                        seen = c[m] == c[k];
                    if (!seen) ++distinct;
                }
                const Vector3 normal = getFaceNormal(f);
                dropFace[f] =
                    distinct < 3 || (normal[0] == 0.0 && normal[1] == 0.0 && normal[2] == 0.0);
            }
        });
    }
    std::vector<int> remap(vertexCount, -1);
    bool dropsSomething = false;
    for (int f = 0; f < elementCount; ++f) {
        if (dropFace[f]) {
            dropsSomething = true;
            continue;
        }
        const PackedElement& e = elements[f];
        for (int k = 0; k < e.count; ++k)
            remap[corners[e.first + k]] = 0;
    }
    int kept = 0;
    for (int i = 0; i < vertexCount; ++i) {
        if (remap[i] < 0) {
            dropsSomething = true;
        } else {
            remap[i] = kept++;
        }
    }
    if (!dropsSomething) return false;

    out = PackedObjDB();
    out.flags = flags;
    out.vertices.setCapacity(kept);
    for (int i = 0; i < vertexCount; ++i) {
        if (remap[i] < 0) continue;
        out.vertices.append(vertices[i]);
        if (vertexValues.count() == vertexCount) out.vertexValues.append(vertexValues[i]);
    }
    for (int f = 0; f < elementCount; ++f) {
        if (dropFace[f]) continue;
        PackedElement e = elements[f];
        const int first = out.corners.count();
        for (int k = 0; k < e.count; ++k)
            out.corners.append(remap[corners[e.first + k]]);
        e.first = uint32_t(first);
        out.elements.append(std::move(e));
    }
    out.computeBounds();
    return true;
}
