#pragma once
// A parallelepiped: a corner p and three edge vectors a, b, c.

#include <array>

#include "numeric/vectors.h"

namespace numeric {

struct Parallelepiped {
    Vector3D p, a, b, c;

    // The unit normals of the faces spanned by (a, b), (b, c) and (c, a).
    std::array<Vector3D, 3> faceNormals() const {
        return {normalized(cross(a, b)), normalized(cross(b, c)), normalized(cross(c, a))};
    }
    // The six faces' corners, four each, in the order the faces are listed by their spans: the
    // (a, b) face at p and opposite, the (b, c) faces, then the (c, a) faces.
    std::array<std::array<Vector3D, 4>, 6> faceCorners() const {
        return {{{p, p + a, p + a + b, p + b},
                 {p + c, p + c + b, p + c + a + b, p + c + a},
                 {p, p + b, p + b + c, p + c},
                 {p + a, p + a + c, p + a + b + c, p + a + b},
                 {p, p + c, p + c + a, p + a},
                 {p + b, p + b + a, p + b + a + c, p + b + c}}};
    }
};

}  // namespace numeric
