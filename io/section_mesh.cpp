#include "io/section_mesh.h"

#include "geometry/packed_obj_db.h"

SectionMesh::SectionMesh(const PackedObjDB& working, int part) : working_(working) {
    const int packedCount = working.vertices.count();
    const int64_t cornerCount = working.corners.count();
    std::vector<int32_t> number(size_t(packedCount), -1);
    for (const PackedElement& e : working.elements) {
        if (part < 0 ? e.part >= 0 : e.part != part) continue;
        if (!isValidElementKind(e.kind)) continue;
        Element kept{e.kind, uint32_t(corners_.size()), 0};
        const bool tooMany = e.count > GeometryInterface::kMaxFaceCorners;
        for (uint32_t k = 0; !tooMany && k < e.count && int64_t(e.first) + k < cornerCount; ++k) {
            const int packed = working.corners[int(e.first + k)];
            if (packed < 0 || packed >= packedCount) continue;
            if (number[size_t(packed)] < 0) {
                number[size_t(packed)] = int32_t(used_.size());
                used_.push_back(uint32_t(packed));
            }
            corners_.push_back(uint32_t(number[size_t(packed)]));
        }
        kept.count = uint32_t(corners_.size()) - kept.first;
        elements_.push_back(kept);
    }
}

Vector3 SectionMesh::vertex(int i) const {
    const PackedVertex& p = working_.vertices[int(used_[size_t(i)])];
    return {p.x, p.y, p.z};
}

void SectionMesh::texCoord(int i, float& u, float& v) const {
    u = v = 0;
    if (!(working_.flags & PackedObjDB::kHasTexCoords)) return;
    const PackedVertex& p = working_.vertices[int(used_[size_t(i)])];
    u = p.u;
    v = p.v;
}
