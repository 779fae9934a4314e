#include "numeric/stream_output.h"

namespace numeric {

std::ostream& operator<<(std::ostream& out, const Vector2D& v) {
    return out << '<' << v.x << ',' << v.y << '>';
}

std::ostream& operator<<(std::ostream& out, const Vector3D& v) {
    return out << '<' << v.x << ',' << v.y << ',' << v.z << '>';
}

std::ostream& operator<<(std::ostream& out, const Vector4D& v) {
    return out << '<' << v.x << ',' << v.y << ',' << v.z << ',' << v.w << '>';
}

std::ostream& operator<<(std::ostream& out, const Matrix3x3& m) {
    for (const auto& row : m.m)
        out << " <" << row[0] << ", " << row[1] << ", " << row[2] << ">\n";
    return out;
}

std::ostream& operator<<(std::ostream& out, const Affine3D& a) {
    const double t[3] = {a.t.x, a.t.y, a.t.z};
    for (int i = 0; i < 3; ++i)
        out << " <" << a.r.m[i][0] << ", " << a.r.m[i][1] << ", " << a.r.m[i][2] << "; " << t[i]
            << ">\n";
    return out;
}

}  // namespace numeric
