#include "geometry/geometry_interface.h"

#include <algorithm>

namespace {

bool allNonNegative(const int* list, int count) {
    return std::all_of(list, list + count, [](int i) { return i >= 0; });
}

}  // namespace

bool GeometryInterface::checkCornerLists(int& vertexCount, const int* vertices, int& texCount,
                                         const int* texCoords, int& normalCount,
                                         const int* normals) {
    vertexCount = vertices ? std::max(vertexCount, 0) : 0;
    texCount = texCoords ? std::max(texCount, 0) : 0;
    normalCount = normals ? std::max(normalCount, 0) : 0;
    return allNonNegative(vertices, vertexCount) && allNonNegative(texCoords, texCount) &&
           allNonNegative(normals, normalCount);
}

void GeometryElement::clear() {
    vertices_.removeAll();
    texCoords_.removeAll();
    normals_.removeAll();
    part_ = -1;
}

int GeometryElement::addToGeometry() {
    if (!target_) return -1;
    return target_->addFace(kind_, part_, vertices_, texCoords_, normals_, -1);
}
