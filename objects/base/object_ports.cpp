#include "objects/base/object_ports.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/matrix_ops.h"
#include "objects/warps/warp_unit.h"

namespace {

// Element ids above this get no outline entry: ids index the outline array, and a damaged or
// wildly tiled mesh must not make it enormous.
constexpr int kMaxOutlinedElementId = 1 << 20;

bool componentsDiffer(const Vector3& a, const Vector3& b) {
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(a[i] - b[i]) < 1e-6)) return true;  // a NaN differs
    }
    return false;
}

// Copies what drawing reads of a mesh: the packed vertices, corners and elements, with the flag
// word and bounds that go with them.
void copyPackedLists(const PackedObjDB& from, PackedObjDB& to) {
    to.vertices = from.vertices;
    to.corners = from.corners;
    to.elements = from.elements;
    to.flags = from.flags;
    to.bounds = from.bounds;
}

Vector3F toFloat(const Vector3& v) {
    return {float(v[0]), float(v[1]), float(v[2])};
}

Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector3 minus(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double lengthSquared(const Vector3& v) {
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

// A face whose every corner is flat (the two edges at it span no area) adds nothing.
bool isDegenerateFace(const std::vector<Vector3>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3& prev = p[(i + n - 1) % n];
        const Vector3& next = p[(i + 1) % n];
        if (lengthSquared(cross(minus(p[i], next), minus(p[i], prev))) > 1e-5) return false;
    }
    return true;
}

void addTo(Vector3F& sum, const Vector3& v) {
    sum[0] += float(v[0]);
    sum[1] += float(v[1]);
    sum[2] += float(v[2]);
}

void normalizeInPlace(Vector3F& v) {
    const double length =
        std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    if (length > 0.0) {
        v[0] = float(v[0] / length);
        v[1] = float(v[1] / length);
        v[2] = float(v[2] / length);
    }
}

// The boundary edges of each element id (faces with id -1 have none): an edge met twice in
// opposite directions is inside the element.
void buildElementOutlines(const PackedObjDB& mesh,
                          PtrArray<Object::DisplayGeometry::EdgeList>& outlines) {
    std::vector<std::pair<int, int>> faces;  // (element id, face index)
    for (int f = 0; f < mesh.elements.count(); ++f) {
        const int id = mesh.elements[f].extra;
        if (id >= 0 && id <= kMaxOutlinedElementId) faces.emplace_back(id, f);
    }
    std::sort(faces.begin(), faces.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    IntArray corners;
    for (size_t run = 0; run < faces.size();) {
        const int id = faces[run].first;
        const int oldCount = outlines.count();
        if (oldCount <= id) {
            outlines.setCount(id + 1);
            for (int i = oldCount; i <= id; ++i)
                outlines[i].removeAll();
        }
        Object::DisplayGeometry::EdgeList& edges = outlines[id];
        for (; run < faces.size() && faces[run].first == id; ++run) {
            int kind = 0, part = 0;
            corners.removeAll();
            if (mesh.getElementCorners(faces[run].second, kind, part, corners) <= 0) continue;
            for (int c = 0; c < corners.count(); ++c) {
                const int to = corners[c];
                const int from = corners[(c + corners.count() - 1) % corners.count()];
                int found = -1;
                for (int e = 0; e < edges.count(); ++e) {
                    if (edges[e][0] == to && edges[e][1] == from) {
                        found = e;
                        break;
                    }
                }
                if (found >= 0) {
                    edges.remove(found);
                } else {
                    edges.append({from, to});
                }
            }
        }
    }
}

}  // namespace

// ==================================================================================== settings

bool Object::DisplayGeometrySettings::differs(const Settings& other) const {
    const auto* o = dynamic_cast<const DisplayGeometrySettings*>(&other);
    if (!o) return true;
    if ((flags & kForce) != 0 || flags != o->flags) return true;
    const bool rotationDiffers = linearPartDistanceSquared(viewMatrix, o->viewMatrix) != 0.0;
    if ((flags & kViewShading) != 0 &&
        (componentsDiffer(lightDirection, o->lightDirection) || rotationDiffers))
        return true;
    if ((flags & kSortBackToFront) != 0 &&
        (rotationDiffers || componentsDiffer(eyePoint, o->eyePoint)))
        return true;
    return false;
}

bool Object::WorldCoordinateSettings::differs(const Settings& other) const {
    const auto* o = dynamic_cast<const WorldCoordinateSettings*>(&other);
    if (!o) return true;
    return !(hardShadingAngle == o->hardShadingAngle) || worldMatrix != o->worldMatrix;
}

bool Object::ObjectDynSettings::differs(const Settings& other) const {
    const auto* o = dynamic_cast<const ObjectDynSettings*>(&other);
    if (!o) return true;
    if (springSystem != o->springSystem) return true;
    if (springSystem && springSystem->getChangeCounter() != o->springStamp) return true;
    if (warps.count() != o->warps.count()) return true;
    if (warps.isEmpty()) return false;
    if (warpMatrix != o->warpMatrix) return true;
    for (int i = 0; i < warps.count(); ++i) {
        if (warps[i] != o->warps[i]) return true;
    }
    return false;
}

// ======================================================================================= ports

PackedObjDB* ObjectPortBase::fetchGeometry() {
    ++computeCount_;
    return input_.fetchAs<PackedObjDB>();
}

// ---------------------------------------------------------------------------------- bounds

bool Object::BoundsPort::compute(const Settings* /*settings*/) {
    owner()->dropRayTracingCaches();
    box_ = Bounds3D();
    const PackedObjDB* geometry = fetchGeometry();
    if (!geometry) return false;
    const int n = geometry->getVertexCount();
    if (n == 0) {
        box_ = Bounds3D(Vector3{0.0, 0.0, 0.0}, Vector3{0.0, 0.0, 0.0});
        return true;
    }
    for (int i = n - 1; i >= 0; --i)
        box_.extend(geometry->getVertex(i));
    return true;
}

// ------------------------------------------------------------------------ display geometry

void Object::DisplayGeometryPort::clearResult() {
    record_.elementOutlines.removeAll();
    record_.silhouette.clear();
    record_.mesh.clear();
    record_.drawMesh = nullptr;
}

bool Object::DisplayGeometryPort::compute(const Settings* settings) {
    const PackedObjDB* geometry = fetchGeometry();
    if (!geometry) return false;
    clearResult();

    // The force bit asks for this one computation: it is cleared in the port's own copy, so that
    // the same settings without it find the port up to date.
    static const DisplayGeometrySettings kNone;
    const auto* given = dynamic_cast<const DisplayGeometrySettings*>(settings);
    if (given)
        const_cast<DisplayGeometrySettings*>(given)->flags &= ~DisplayGeometrySettings::kForce;
    const DisplayGeometrySettings& s = given ? *given : kNone;
    if (s.flags == 0) {
        record_.drawMesh = geometry;
        return true;
    }

    PackedObjDB& mesh = record_.mesh;
    copyPackedLists(*geometry, mesh);
    if (s.flags & DisplayGeometrySettings::kElementOutlines)
        buildElementOutlines(mesh, record_.elementOutlines);
    if (s.flags & DisplayGeometrySettings::kSilhouette)
        record_.silhouette.build(*geometry, s.silhouetteInput);
    if (s.flags & DisplayGeometrySettings::kViewShading) {
        // The parts whose front stack shades by the view (material style 2).
        ByteArray shadedParts;
        if (MaterialStackArray* stacks = owner()->getStyleMaterialStacks(kFront)) {
            shadedParts.setCount(stacks->count());
            for (int p = 0; p < stacks->count(); ++p)
                shadedParts[p] = (*stacks)[p].usesMaterialStyle(2) ? 1 : 0;
        }
        mesh.applyViewShading(s.viewMatrix, s.lightDirection, shadedParts);
    }
    if (s.flags & DisplayGeometrySettings::kSortBackToFront) {
        const Vector3 eye = transformPoint(invertMatrix(s.viewMatrix), s.eyePoint);
        mesh.sortElementsBackToFront(eye);
    } else {
        mesh.sortElementsByPart();
    }
    record_.drawMesh = &mesh;
    return true;
}

// ------------------------------------------------------------------- world vertices, normals

namespace {

const Matrix4& worldMatrixOf(const Settings* settings) {
    static const Matrix4 kIdentity;
    const auto* s = dynamic_cast<const Object::WorldCoordinateSettings*>(settings);
    return s ? s->worldMatrix : kIdentity;
}

}  // namespace

bool Object::WorldVertexPort::compute(const Settings* settings) {
    const PackedObjDB* geometry = fetchGeometry();
    if (!geometry) return false;
    const Matrix4& world = worldMatrixOf(settings);
    const int n = geometry->getVertexCount();
    points_.setCount(n);
    for (int i = 0; i < n; ++i)
        points_[i] = toFloat(transformPoint(world, geometry->getVertex(i)));
    return true;
}

bool Object::WorldNormalPort::compute(const Settings* settings) {
    const PackedObjDB* geometry = fetchGeometry();
    if (!geometry) return false;
    const Matrix4 inverse = invertMatrix(worldMatrixOf(settings));
    const int n = geometry->getNormalCount();
    normals_.setCount(n);
    for (int i = 0; i < n; ++i) {
        const Vector3 v = geometry->getNormal(i);
        Vector3 turned;
        for (int row = 0; row < 3; ++row)
            turned[row] =
                v[0] * inverse.at(row, 0) + v[1] * inverse.at(row, 1) + v[2] * inverse.at(row, 2);
        normals_[i] = toFloat(turned);
    }
    return true;
}

// -------------------------------------------------------------------------------- gradients

bool triangleGradients(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector2& t0,
                       const Vector2& t1, const Vector2& t2, Vector3& gradU, Vector3& gradV) {
    const Vector3 e1 = minus(p1, p0);
    const Vector3 e2 = minus(p2, p0);
    const Vector3 n = cross(e1, e2);
    const double n2 = lengthSquared(n);
    if (!(n2 > 0.0) || std::sqrt(n2) < 1e-5) return false;
    Matrix4 frame;
    for (int c = 0; c < 3; ++c) {
        frame.at(0, c) = e1[c];
        frame.at(1, c) = e2[c];
        frame.at(2, c) = n[c];
    }
    if (frame.invert() != 0) return false;
    const Vector3 du{t1[0] - t0[0], t2[0] - t0[0], 0.0};
    const Vector3 dv{t1[1] - t0[1], t2[1] - t0[1], 0.0};
    for (int row = 0; row < 3; ++row) {
        gradU[row] = frame.at(row, 0) * du[0] + frame.at(row, 1) * du[1] + frame.at(row, 2) * du[2];
        gradV[row] = frame.at(row, 0) * dv[0] + frame.at(row, 1) * dv[1] + frame.at(row, 2) * dv[2];
    }
    return true;
}

void Object::GradientsPort::clearResult() {
    gradients_.u.clear();
    gradients_.v.clear();
}

bool Object::GradientsPort::compute(const Settings* /*settings*/) {
    const PackedObjDB* geometry = fetchGeometry();
    if (!geometry) return false;
    const int n = geometry->getTexCoordCount();
    gradients_.u.setCount(n);
    gradients_.v.setCount(n);
    for (int i = 0; i < n; ++i) {
        gradients_.u[i] = Vector3F{0.0f, 0.0f, 0.0f};
        gradients_.v[i] = Vector3F{0.0f, 0.0f, 0.0f};
    }
    if (n > 0) {
        IntArray corners;
        std::vector<Vector3> positions;
        for (int f = 0; f < geometry->getFaceCount(); ++f) {
            int kind = 0, part = 0;
            corners.removeAll();
            if (geometry->getElementCorners(f, kind, part, corners) <= 0) continue;
            positions.clear();
            for (int c : corners)
                positions.push_back(geometry->getVertex(c));
            if (isDegenerateFace(positions)) continue;
            auto tex = [&](int corner) {
                const Vector3 t = geometry->getTexCoord(corner);
                return Vector2{t[0], t[1]};
            };
            for (int k = 0; k + 2 < corners.count(); ++k) {
                const int c0 = corners[0], c1 = corners[k + 1], c2 = corners[k + 2];
                Vector3 gu, gv;
                if (!triangleGradients(positions[0], positions[size_t(k) + 1],
                                       positions[size_t(k) + 2], tex(c0), tex(c1), tex(c2), gu, gv))
                    continue;
                for (int c : {c0, c1, c2}) {
                    if (c < 0 || c >= n) continue;
                    addTo(gradients_.u[c], gu);
                    addTo(gradients_.v[c], gv);
                }
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        normalizeInPlace(gradients_.u[i]);
        normalizeInPlace(gradients_.v[i]);
    }
    return true;
}

// -------------------------------------------------------------------------- dynamic geometry

bool Object::ObjectDynPort::compute(const Settings* settings) {
    PackedObjDB* source = fetchGeometry();
    if (!source) return false;
    static const ObjectDynSettings kNone;
    const auto* given = dynamic_cast<const ObjectDynSettings*>(settings);
    const ObjectDynSettings& s = given ? *given : kNone;

    // A source that lost its vertices (a reseeded custom mesh) takes back the previous result.
    if (s.reseedFromResult && source->vertices.isEmpty() && !mesh_.vertices.isEmpty()) {
        *source = mesh_;
        if (s.springSystem) s.springSystem->computeBounds(*source);
    } else {
        mesh_ = *source;
    }
    const PackedObjDB& reference = *source;

    Object* object = owner();
    if (!object->isShownGivenFragments()) return true;

    bool changed = false;
    if (!s.warps.isEmpty()) {
        WarpDeformer& deformer = Service<WarpDeformer>::get();
        const Matrix4 world = object->getWorldMatrix();
        Transform& transform = object->getTransform();
        const Matrix4 local = transform.getMatrix();
        const Vector3 translate = transform.getTranslate();
        const Vector3 origin = transform.getOrigin();
        const Vector3 pivot{translate[0] + origin[0], translate[1] + origin[1],
                            translate[2] + origin[2]};
        Matrix4Array elementMatrices;
        for (const WarpInstance& warp : s.warps)
            changed = deformer.deform(defaultWarpUnit(), warp, mesh_, reference, elementMatrices,
                                      s.warpMatrix, world, local, pivot) || changed;
    }
    if (s.springSystem) {
        s.springSystem->deformVertices(mesh_);
    } else if (!changed) {
        return true;
    }
    mesh_.computeVertexNormals(getDefaultHardShadingAngle());
    return true;
}
