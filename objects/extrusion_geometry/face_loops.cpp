#include "objects/extrusion_geometry/face_loops.h"

void listFaceLoops(PolyShape2& face, const ObjectX::GeometrySettings& settings,
                   FaceLoopList& out) {
    out.loops.setCount(0);
    out.nestingCounts.setCount(0);
    face.getLoops(out.loops, out.nestingCounts, true);
    if (settings.meshingOn) {
        face.insertGridPoints(settings.tileResolutionX, settings.tileResolutionY, 0.0, 0.0,
                              PolyShape2::kGridInsertPoints);
        face.clearReadMarks();
    }
}

bool prepareFaceLoop(PolyShape2& face, int firstRecord, int nesting, bool holePass,
                     bool closeSeamU, const ObjectX::GeometrySettings& settings,
                     PreparedLoop& out) {
    ContourRing& ring = out.ring;
    ring.clear();
    out.nesting = nesting;
    out.length = 0.0;
    IntArray indices;
    if (face.getLoopPointIndices(firstRecord, indices, PolyShape2::kMaxLoopPoints) == 0)
        return false;
    for (int index : indices)
        ring.points.append(face.getPoint(index));
    Vector2Array normals;
    computeContourNormals(ring.points, normals);
    const bool closed = settings.faceClosed != 0;
    if (closed) {
        ring.points.append(Vector2(ring.points[0]));
        normals.append(Vector2(normals[0]));
    }
    const int n = ring.points.count();
    computeArcParameters(ring.points, ring.u, closed, &out.length);
    if (!closed || nesting % 2 != 0)
        for (double& u : ring.u)
            u = 1.0 - u;
    if (n == 2) {
        ring.u[0] = 1.0;
        ring.u[1] = 0.0;
    }
    for (const Vector2& normal : normals) {
        if (normal[0] * normal[0] + normal[1] * normal[1] < 1e-5) {
            ring.normals3.append({0.0, 1.0, 0.0});
            ring.tangents3.append({1.0, 0.0, 0.0});
        } else {
            ring.normals3.append({normal[0], normal[1], 0.0});
            ring.tangents3.append({-normal[1], normal[0], 0.0});
        }
    }
    ring.offsetPoints = ring.points;
    if (closeSeamU && closed && n > 2) ring.u[n - 1] = holePass ? 0.0 : 1.0;
    return true;
}
