#include <algorithm>
#include <memory>
#include <vector>

#include "core/matrix_ops.h"
#include "core/scene.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_mapping.h"
#include "objects/base/object.h"

namespace {

// What one part of the mesh is mapped with.
struct PartMapping {
    MaterialStack* stack = nullptr;
    Object* owner = nullptr;
    Matrix4 toOwner;  // this object's local points into the owner's local space
    MappingPoint point;
};

bool isObjectNode(DAGNode* node) {
    return node && node->getMemberType() == kMemberTypeObject;
}

}  // namespace

// The wrapping mappings leave u = 0 at the poles: such a corner takes a neighbour's u.
void repairMappingPoles(PackedObjDB& mesh, const IntArray& c) {
    const int n = c.count();
    auto u = [&](int k) -> float& { return mesh.vertices[c[k]].u; };
    auto v = [&](int k) { return mesh.vertices[c[k]].v; };
    for (int k = 0; k < n; ++k) {
        if (u(k) != 0.0f) continue;
        if (k < n - 1) {
            const int next = k + 1;
            const int previous = k == 0 ? n - 1 : k - 1;
            u(k) = v(next) == v(k) || u(next) == 0.0f ? u(previous) : u(next);
        } else {
            const int previous = k - 1;
            if (previous >= 0 && v(previous) != v(k) && u(previous) != 0.0f)
                u(k) = u(previous);
            else
                u(k) = u(0) != 0.0f || n < 2 ? u(0) : u(1);
        }
    }
}

// A face whose corners straddle the wrap (some near 0, some near 1) is moved to one side.
void repairMappingSeams(PackedObjDB& mesh, const IntArray& c) {
    bool lowU = false, highU = false, lowV = false, highV = false;
    for (int k = 0; k < c.count(); ++k) {
        const PackedVertex& pv = mesh.vertices[c[k]];
        lowU = lowU || pv.u < 0.15f;
        highU = highU || pv.u >= 0.85f;
        lowV = lowV || pv.v < 0.15f;
        highV = highV || pv.v >= 0.85f;
        if ((lowU && highU) || (lowV && highV)) break;
    }
    for (int k = 0; k < c.count(); ++k) {
        PackedVertex& pv = mesh.vertices[c[k]];
        if (lowU && highU && pv.u < 0.5f) pv.u += 1.0f;
        if (lowV && highV && pv.v < 0.5f) pv.v += 1.0f;
    }
}

namespace {

// The mapping of each part: the stack it takes (with inherited mapping, the stack of the nearest
// ancestor that has a material of its own) and that ancestor; the mesh keeps each part's own
// coordinates, and a selected parent's spread sizes the first layer to the mesh.
std::vector<PartMapping> preparePartMappings(Object& object, PackedObjDB& mesh, int partCount) {
    const Matrix4 world = object.getWorldMatrix();
    Scene* scene = object.getScene();
    DAGNode* root = scene ? scene->getRoot() : nullptr;
    DAGNode* parent = object.getParent();
    const bool parentSelected = parent && scene && scene->isInSelection(parent);

    std::vector<PartMapping> parts(static_cast<size_t>(partCount));
    for (int i = 0; i < partCount; ++i) {
        PartMapping& part = parts[size_t(i)];
        MaterialStack* stack = object.getMaterialStack(i, Object::kFront);
        Object* owner = &object;
        if (object.getAuxFlag()) {
            for (DAGNode* up = owner->getParent();
                 isObjectNode(up) && up != root && stack && !stack->hasOwnMaterial();
                 up = owner->getParent()) {
                owner = static_cast<Object*>(up);
                stack = owner->getMaterialStack(i, Object::kFront);
                if (!owner->getAuxFlag()) break;
            }
        }
        if (owner != &object)
            part.toOwner = multiplyMatrices(world, invertMatrix(owner->getWorldMatrix()));
        part.stack = stack;
        part.owner = owner;
        if (stack) object.setWorkingMaterialStack(i, stack, Object::kFront);

        Vector3FArray coordinates;
        for (int k = 0; k < mesh.getVertexCount(); ++k) {
            const Vector3 t = mesh.getTexCoord(k);
            coordinates.append({float(t[0]), float(t[1]), float(t[2])});
        }
        mesh.partTexCoords.append(coordinates);

        MaterialStackItem* first = stack ? stack->getItem(0) : nullptr;
        if (!object.hasStateFlag(Object::kStateIsFragment) && parentSelected && first &&
            first->applySpread == 0) {
            Bounds3D box;
            for (int k = 0; k < mesh.getVertexCount(); ++k)
                box.extend(mesh.getVertex(k));
            const double sides[6] = {box.minX, box.maxX, box.minY, box.maxY, box.minZ, box.maxZ};
            int w = 0, h = 0;
            getMappingExtent(first->mappingStyle, sides, w, h);
            first->applyWidth = first->applyHeight = double(std::max(w, h));
        }
    }
    return parts;
}

// Every corner's coordinates through its part's first layer, once per vertex; true when a
// mapping that wraps round the object was used.
bool mapCornerCoordinates(const Object& object, PackedObjDB& mesh,
                          std::vector<PartMapping>& parts) {
    const int partCount = int(parts.size());
    std::vector<uint8_t> done(size_t(mesh.getVertexCount()), 0);
    bool wrapSeen = false;
    IntArray corners;
    for (int f = 0; f < mesh.getFaceCount(); ++f) {
        int kind = 0, p = 0;
        corners.removeAll();
        if (mesh.getElementCorners(f, kind, p, corners) < 0) continue;
        if (p < 0 || p >= partCount || !parts[size_t(p)].stack) continue;
        PartMapping& part = parts[size_t(p)];
        const int flags = part.stack->getMappingStyleFlags();
        const MaterialStackItem* first = part.stack->getItem(0);
        MappingPoint& point = part.point;
        for (int c : corners) {
            if (c < 0 || c >= mesh.getVertexCount() || done[size_t(c)]) continue;
            done[size_t(c)] = 1;
            const Vector3 position = mesh.getVertex(c);
            const Vector3 t = mesh.getTexCoord(c);
            point.meshUVMin = point.meshUVMax = {t[0], t[1], 0.0};
            // The first bit decides what the mapping reads; the mesh's own coordinates need no
            // position.
            if (flags & 0x01) {
                // nothing more
            } else if (flags & 0x02) {
                point.position = position;
                wrapSeen = true;
            } else if (flags & 0x04) {
                point.position = position;
            } else if (flags & 0x08) {
                point.position = position;
                wrapSeen = true;
            } else if (flags & 0x10) {
                point.position = position;
                point.normal = mesh.getNormal(c);
                wrapSeen = true;
            } else if (flags & 0x20) {
                point.position = position;
            }
            if (part.owner != &object)
                point.position = transformPoint(part.toOwner, point.position);
            if (first) {
                copyLayerPlacement(*first, point);
                computeMappingCoordinate(*first, point, false);
                mesh.setTexCoord(c, float(point.uvMin[0]), float(point.uvMin[1]));
            }
        }
    }
    return wrapSeen;
}

// Faces of a wrapping mapping that reach a pole or straddle the wrap are mended.
void repairMappingWraps(PackedObjDB& mesh) {
    IntArray corners;
    for (int f = 0; f < mesh.getFaceCount(); ++f) {
        int kind = 0, p = 0;
        corners.removeAll();
        if (mesh.getElementCorners(f, kind, p, corners) < 0 || p < 0) continue;
        repairMappingPoles(mesh, corners);
        repairMappingSeams(mesh, corners);
    }
}

}  // namespace

void Object::finishObjectGeometry(PackedObjDB& mesh) {
    if (mesh.getFaceCount() == 0) return;
    MaterialStackArray* saved = getMaterialStacks(kFront);
    const int partCount = saved ? std::min(saved->count(), int(kPartCount)) : 0;
    mesh.partTexCoords.removeAll();
    std::vector<PartMapping> parts = preparePartMappings(*this, mesh, partCount);
    if (mapCornerCoordinates(*this, mesh, parts)) repairMappingWraps(mesh);
}
