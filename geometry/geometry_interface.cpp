#include "geometry/geometry_interface.h"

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
