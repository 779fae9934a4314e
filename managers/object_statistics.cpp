// The statistics report of an object's preview mesh: its vertex and element counts, its local
// and world bounds, and the corners of its first elements with their positions, normals and
// texture coordinates: a diagnostic of what the meshing made.

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/arrays.h"
#include "core/bounds3d.h"
#include "geometry/packed_obj_db.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"

namespace {

constexpr int kReportedElements = 20;

void appendFormatted(std::string& text, const char* format, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    text += line;
}

void appendBounds(std::string& text, const char* title, const Bounds3D& box, const char* end) {
    text += title;
    appendFormatted(text, "[%g,%g] [%g,%g] [%g,%g]", box.minX, box.maxX, box.minY, box.maxY,
                    box.minZ, box.maxZ);
    text += end;
}

}  // namespace

std::string objectStatisticsReport(Object& object) {
    PackedObjDB* mesh = object.getDynamicGeometry(0, nullptr);
    if (!mesh) return "";
    std::string text = "Object: ";
    text += object.getName();
    text += "\r\r";
    Bounds3D local, world;
    object.computeBounds(local, 0);
    object.getWorldBoundsAt(world, 0);
    appendFormatted(text, "  Verts: %d\r", mesh->getVertexCount());
    appendFormatted(text, "  Elems: %d\r\r", mesh->getFaceCount());
    appendBounds(text, "  Local Bounds: ", local, "\r\r");
    appendBounds(text, "  Global Bounds: ", world, "\r");

    const int reported = std::min(mesh->getFaceCount(), kReportedElements);
    for (int i = 0; i < reported; ++i) {
        IntArray corners(0, 8);
        int kind = 0, part = 0;
        const int count = std::max(0, mesh->getElementCorners(i, kind, part, corners));
        appendFormatted(text, "\r  Elem %d:\r    Verts: %d          Idx Start: %d\r", i, count,
                        int(mesh->getElement(i).first));
        for (int c = 0; c < corners.count(); ++c) {
            const int at = corners[c];
            const Vector3 p = mesh->getVertex(at), n = mesh->getNormal(at),
                          t = mesh->getTexCoord(at);
            appendFormatted(text, "      (%g, %g, %g)  (%g, %g, %g)  (%g, %g, %g)\r", p[0], p[1],
                            p[2], n[0], n[1], n[2], t[0], t[1], t[2]);
        }
    }
    return text;
}
