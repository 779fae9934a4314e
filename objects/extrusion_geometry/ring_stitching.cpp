#include "objects/extrusion_geometry/ring_stitching.h"

#include <cmath>

namespace {

constexpr double kSamePosition = 1e-6;

bool samePosition(const PackedVertex& a, const PackedVertex& b) {
    return std::fabs(double(a.x) - b.x) <= kSamePosition &&
           std::fabs(double(a.y) - b.y) <= kSamePosition &&
           std::fabs(double(a.z) - b.z) <= kSamePosition;
}

}  // namespace

int emitRingQuads(const Vector2Array& loop, int part, int ringA, int ringB, PackedObjDB& mesh) {
    const int n = loop.count();
    if (n == 0) return 0;
    const Vector2& first = loop[0];
    const Vector2& last = loop[n - 1];
    const bool open = n > 1 && (std::fabs(first[0] - last[0]) >= 1e-6 ||
                                std::fabs(first[1] - last[1]) >= 1e-6);
    const int quads = open ? n - 1 : n;
    const int vertexCount = mesh.vertices.count();
    if (ringA < 0 || ringB < 0 || ringA + n > vertexCount || ringB + n > vertexCount) return 0;
    for (int i = 1; i <= quads; ++i) {
        const int candidates[4] = {ringB + i - 1, ringB + i % n, ringA + i % n, ringA + i - 1};
        int kept[4];
        int count = 0;
        for (int c : candidates) {
            if (count > 0 && samePosition(mesh.vertices[c], mesh.vertices[kept[count - 1]]))
                continue;
            kept[count++] = c;
        }
        if (count > 1 && samePosition(mesh.vertices[kept[count - 1]], mesh.vertices[kept[0]]))
            --count;
        if (count >= 3) mesh.addElement(count, kept, part, part, -1);
    }
    return 0;
}
