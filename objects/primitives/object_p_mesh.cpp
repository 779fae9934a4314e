// The imported mesh of an ObjectP: its own texture coordinates kept through mapping and saving,
// and the spherical coordinates given to a mesh imported without any.

#include <algorithm>
#include <cmath>

#include "geometry/packed_obj_db.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/object_p_ports.h"

namespace {

constexpr double kHalfTurn = 3.1415927;

bool fits(const std::vector<std::array<float, 2>>& coordinates, const PackedObjDB& mesh) {
    return !coordinates.empty() && coordinates.size() == size_t(mesh.getVertexCount());
}

void putInto(PackedObjDB& mesh, const std::vector<std::array<float, 2>>& coordinates) {
    for (int i = 0; i < mesh.getVertexCount(); ++i)
        mesh.setTexCoord(i, coordinates[size_t(i)][0], coordinates[size_t(i)][1]);
}

}  // namespace

void ObjectP::generateSphericalTexCoords() {
    PackedObjDB& mesh = getCustomMesh();
    if (mesh.flags & PackedObjDB::kHasNormals) return;
    for (PackedVertex& pv : mesh.vertices) {
        double x = pv.x, y = pv.y, z = pv.z;
        const double length = std::sqrt(x * x + y * y + z * z);
        if (length > 0.0 && std::isfinite(length)) {
            x /= length;
            y /= length;
            z /= length;
        } else {
            x = y = z = 0.0;
        }
        const double horizontal = std::sqrt(x * x + z * z);
        const double c = horizontal > 0.0 ? std::clamp(z / horizontal, -1.0, 1.0) : 0.0;
        const double angle = std::acos(c) / kHalfTurn * 0.5;
        pv.u = float(x > 0.0 ? 0.5 + angle : 0.5 - angle);
        pv.v = float(1.0 - (1.0 - y) * 0.5);
    }
    mesh.flags |= PackedObjDB::kHasNormals;
    // These are the mesh's own coordinates now: the next settings keep them.
    savedTexCoords_.clear();
    getCustomGeometryPort()->restamp();
    updatePortSettings();
}

void ObjectP::swapSavedTexCoords(std::vector<std::array<float, 2>>& held, bool before) {
    PackedObjDB& mesh = getCustomMesh();
    if (!fits(savedTexCoords_, mesh)) return;
    if (before) {
        held.clear();
        held.reserve(savedTexCoords_.size());
        for (const PackedVertex& pv : mesh.vertices)
            held.push_back({pv.u, pv.v});
        putInto(mesh, savedTexCoords_);
        return;
    }
    putInto(mesh, fits(held, mesh) ? held : savedTexCoords_);
}
