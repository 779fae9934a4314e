#pragma once
// The corner list of a packed mesh element as a vector, for comparing and walking in tests.

#include <vector>

#include "geometry/packed_obj_db.h"

inline std::vector<int> cornersOf(const PackedObjDB& mesh, int element) {
    const PackedElement& e = mesh.elements[element];
    std::vector<int> corners;
    for (int k = 0; k < e.count; ++k)
        corners.push_back(mesh.corners[int(e.first) + k]);
    return corners;
}
