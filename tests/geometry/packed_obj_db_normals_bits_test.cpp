// Smooth vertex normals over a seeded sweep of meshes (height fields of triangles and quads in
// both windings, packed vertices sharing a position, degenerate faces, faces touching a position
// twice, lines and point sets among the faces, per-vertex values and saved texture coordinates),
// every kind of crease angle, with and without splitting, digested bit for bit: a rewrite of the
// normals must give exactly the same mesh.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "geometry/packed_obj_db.h"
#include "tests/support/bit_digest.h"

namespace {

constexpr int kNormalsMeshes = 400;

// Crease angles: the ones read specially (none, zero, not a number, all smooth, beyond) and
// ordinary ones.
double randomCrease(BitSweepRandom& rnd) {
    static const double special[] = {-10.0, 0.0,   std::numeric_limits<double>::quiet_NaN(),
                                     180.0, 400.0, 89.9};
    if (rnd.chance(0.3)) return special[rnd.below(int(std::size(special)))];
    return rnd.range(0.5, 179.5);
}

// A grid of heights whose points each hold one to three packed vertices (a seam of texture
// coordinates); cells become quads, two triangles or nothing, in either winding, with the odd
// degenerate face, line, point set and face that comes back to a corner.
PackedObjDB randomNormalsMesh(BitSweepRandom& rnd) {
    PackedObjDB m;
    const int side = 2 + rnd.below(5);
    std::vector<std::vector<int>> at(size_t(side * side));
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const float z = rnd.chance(0.4) ? 0.0f : float(rnd.below(5)) * 0.25f;
            const int copies = 1 + (rnd.chance(0.3) ? rnd.below(3) : 0);
            for (int c = 0; c < copies; ++c) {
                const float n = rnd.chance(0.5) ? 1.0f : 0.0f;
                // Drawn apart, v before u: the order in which the recorded digest drew them (a
                // call's arguments may be evaluated in any order).
                const float v = float(rnd.unit()), u = float(rnd.unit());
                at[size_t(j * side + i)].push_back(
                    m.addPackedVertex(float(i), float(j), z, u, v, 0, 0, n));
            }
        }
    }
    auto pick = [&](int i, int j) {
        const std::vector<int>& here = at[size_t(j * side + i)];
        return here[size_t(rnd.below(int(here.size())))];
    };
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            int q[4] = {pick(i, j), pick(i + 1, j), pick(i + 1, j + 1), pick(i, j + 1)};
            if (rnd.chance(0.25)) std::swap(q[1], q[3]);
            const int part = rnd.below(2);
            switch (rnd.below(6)) {
                case 0:
                    break;
                case 1:
                case 2: {
                    const int t1[3] = {q[0], q[1], q[2]}, t2[3] = {q[0], q[2], q[3]};
                    m.addElement(3, t1, part, 0, -1);
                    m.addElement(3, t2, part, 0, -1);
                    break;
                }
                case 3: {
                    // Comes back to its first position through another packed vertex.
                    const int five[5] = {q[0], q[1], q[2], pick(i, j), q[3]};
                    m.addElement(5, five, part, 0, -1);
                    break;
                }
                default:
                    m.addElement(4, q, part, 0, -1);
                    break;
            }
        }
    }
    const int extras = rnd.below(4);
    for (int k = 0; k < extras; ++k) {
        // Row before column, as the recorded digest drew them.
        const int row = rnd.below(side), column = rnd.below(side);
        const int a = pick(column, row), b = pick(rnd.below(side), 0);
        const int corners[3] = {a, a, b};
        const int count = 1 + rnd.below(3);
        const int e = m.addElement(count, corners, 0, 0, -1);
        if (rnd.chance(0.5)) m.getElement(e).kind = uint16_t(kElementPolyline + rnd.below(2));
    }
    const int vertexCount = m.vertices.count();
    if (rnd.chance(0.4)) {
        for (int v = 0; v < vertexCount; ++v)
            m.vertexValues.append(rnd.unit());
    }
    const int savedLists = rnd.below(3);
    for (int p = 0; p < savedLists; ++p) {
        Vector3FArray saved;
        const int count = rnd.chance(0.7) ? vertexCount : rnd.below(vertexCount + 1);
        for (int v = 0; v < count; ++v)
            saved.append({float(rnd.unit()), float(rnd.unit()), 0.0f});
        m.partTexCoords.append(saved);
    }
    return m;
}

uint64_t digestOfNormals(const PackedObjDB& m) {
    BitDigest d;
    d.add(m.flags);
    d.add(m.vertices.count());
    for (const PackedVertex& v : m.vertices)
        d.add(&v, sizeof v);
    for (int c : m.corners)
        d.add(c);
    for (double v : m.vertexValues)
        d.add(v);
    for (const Vector3FArray& saved : m.partTexCoords) {
        d.add(saved.count());
        for (const Vector3F& t : saved)
            d.add(&t, sizeof t);
    }
    return d.value();
}

}  // namespace

// The digest was taken of the normals as they were computed before the computation was split
// into its steps.
TEST(PackedObjDBNormalsBitsTest, SweepGivesTheRecordedNormals) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digest was recorded on x86-64 (SSE, no fused multiply-add)";
#endif
    BitSweepRandom rnd(0x0A4D1E5u);
    BitDigest all;
    int split = 0;
    for (int i = 0; i < kNormalsMeshes; ++i) {
        PackedObjDB m = randomNormalsMesh(rnd);
        const int before = m.vertices.count();
        const double crease = randomCrease(rnd);
        const bool keep = rnd.chance(0.3);
        m.computeVertexNormals(crease, keep);
        // Every corner names a vertex, splitting only appends, and the lists beside the vertices
        // grow with them.
        ASSERT_EQ(m.flags & PackedObjDB::kHasNormals, PackedObjDB::kHasNormals) << "mesh " << i;
        for (int c : m.corners)
            ASSERT_TRUE(c >= 0 && c < m.vertices.count()) << "mesh " << i;
        if (keep) {
            ASSERT_EQ(m.vertices.count(), before) << "mesh " << i;
        }
        if (m.vertexValues.count() > 0) {
            ASSERT_EQ(m.vertexValues.count(), m.vertices.count()) << "mesh " << i;
        }
        split += m.vertices.count() > before;
        const uint64_t one = digestOfNormals(m);
        all.add(&one, sizeof one);
    }
    // The sweep reaches the splitting of vertices at creases, not only the smooth paths.
    EXPECT_GT(split, kNormalsMeshes / 10);
    EXPECT_EQ(all.value(), 0x4ad9c161fe0e89f3ull) << "0x" << std::hex << all.value();
}
