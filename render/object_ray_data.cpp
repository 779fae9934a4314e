#include "render/object_ray_data.h"

#include <algorithm>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/element_interp.h"
#include "objects/base/object.h"
#include "objects/base/object_picking.h"
#include "objects/base/object_ports.h"
#include "render/embree_ray_query.h"
#include "render/scene_ray_query.h"
#include "render/trace_ray.h"

namespace {

void putVector(std::array<double, 16>& data, int at, const Vector3& v) {
    for (int k = 0; k < 3; ++k)
        data[size_t(at + k)] = v[k];
}

// The hit data after the point: the normal, texture coordinate, gradients and value.
void putHitDetail(std::array<double, 16>& data, const ObjectRayHit& hit) {
    putVector(data, TraceRay::kHitNormal, hit.hitNormal);
    putVector(data, TraceRay::kHitTexCoord, hit.hitTexCoord);
    putVector(data, TraceRay::kHitGradientU, hit.gradientU);
    putVector(data, TraceRay::kHitGradientV, hit.gradientV);
    data[TraceRay::kHitValue] = hit.hitValue;
}

Vector3 getVector(const std::array<double, 16>& data, int at) {
    return {data[size_t(at)], data[size_t(at + 1)], data[size_t(at + 2)]};
}

}  // namespace

ObjectRayData::ObjectRayData(Object& object, RayEngine engine)
    : object_(object), geometry_(object.getDynamicGeometry(kQualityRender, nullptr)) {
    // The object's box in the world is the union of its faces' boxes: tighter than its local box
    // carried through the world matrix, and exactly what the face tree covers.
    for (const Bounds3D& box : object_.getFaceBoxes())
        extendBox(worldBounds_, box);
    prepareEngine(engine);
    // The per-pass record is left to refreshForPass: this runs in the parallel build of many
    // objects' ray data, where the parent's ray data and a shared style may be in the making.
}

ObjectRayData::~ObjectRayData() = default;

void ObjectRayData::prepareEngine(RayEngine engine) {
    if (engine == RayEngine::kdTree && !faces_) faces_ = buildObjectKdTree(*this);
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    if (engine == RayEngine::embree && !embreeFaces_) embreeFaces_ = buildObjectEmbreeScene(*this);
#endif
}

bool ObjectRayData::hasRayIndex(RayEngine engine) const {
    return engine == RayEngine::kdTree ? faces_ != nullptr : getRayEmbreeScene() != nullptr;
}

const EmbreeFaceScene* ObjectRayData::getRayEmbreeScene() const {
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    return embreeFaces_.get();
#else
    return nullptr;
#endif
}

void ObjectRayData::getRayTriangles(RayTriangles& out) const {
    out = RayTriangles();
    const PackedObjDB* mesh = geometry_;
    if (!mesh) return;
    const int vertexCount = mesh->worldVertices.count();
    out.vertices.reserve(size_t(vertexCount) * 3);
    for (int v = 0; v < vertexCount; ++v) {
        const Vector3F& p = mesh->worldVertices[v];
        out.vertices.insert(out.vertices.end(), {p[0], p[1], p[2]});
    }
    // The fans the face test walks (Object::intersectRayFace): corner 0 with each later pair.
    const int faceCount = std::min(mesh->getFaceCount(), getRayFaceCount());
    size_t triangles = 0;
    for (int face = 0; face < faceCount; ++face)
        triangles += mesh->elements[face].count >= 3 ? mesh->elements[face].count - 2 : 0;
    out.corners.reserve(3 * triangles);
    out.faces.reserve(triangles);
    for (int face = 0; face < faceCount; ++face) {
        const PackedElement& element = mesh->elements[face];
        const int first = int(element.first);
        const int count = int(element.count);
        if (count < 3 || first + count > mesh->corners.count()) continue;
        for (int k = 0; k + 2 < count; ++k) {
            const int ids[3] = {mesh->corners[first], mesh->corners[first + k + 1],
                                mesh->corners[first + k + 2]};
            if (ids[0] < 0 || ids[1] < 0 || ids[2] < 0) continue;
            for (int id : ids)
                out.corners.push_back(uint32_t(id));
            out.faces.push_back(face);
        }
    }
}

ObjectRayData* ObjectRayData::of(const Object* object) {
    return object ? dynamic_cast<ObjectRayData*>(object->getRayTree()) : nullptr;
}

void ObjectRayData::refreshForPass() {
    fragment_ = object_.hasStateFlag(Object::kStateIsFragment);
    const auto* parent = dynamic_cast<const Object*>(object_.getParent());
    fragmentParent_ = fragment_ ? of(parent) : nullptr;
    fade_ = object_.getOpacity();
    frontStacks_ = object_.getStyleMaterialStacks(Object::kFront);
    worldToObject_ = invertMatrix(object_.renderWorldMatrix());
    normalToObject_ = transposeMatrix(object_.renderWorldMatrix());
}

int ObjectRayData::facePart(int face) const {
    const int part = elementPartIndex(geometry_, face, true);
    return part < 0 ? 0 : part;
}

void ObjectRayData::describeHit(const TraceRay& hit, TracedRay& out) {
    out.distance = hit.distance;
    out.surface = this;
    out.part = facePart(int(hit.hitElement));
    out.hitPoint = getVector(hit.hitData, TraceRay::kHitPoint);
    out.hitNormal = normalizeVector3(getVector(hit.hitData, TraceRay::kHitNormal));
    const Vector3 uv = getVector(hit.hitData, TraceRay::kHitTexCoord);
    const Vector3 pu = getVector(hit.hitData, TraceRay::kHitGradientU);
    const Vector3 pv = getVector(hit.hitData, TraceRay::kHitGradientV);
    for (int k = 0; k < 3; ++k) {
        out.texCoords[k] = uv[k];
        out.texCoords[3 + k] = pu[k];
        out.texCoords[6 + k] = pv[k];
    }
}

void ObjectRayData::clear() {
    faces_.reset();
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    embreeFaces_.reset();
#endif
}

int ObjectRayData::getRayFaceCount() const {
    return object_.getFaceBoxes().count();
}

const Bounds3D& ObjectRayData::getRayFaceBounds(int face) const {
    return object_.getFaceBoxes()[face];
}

bool ObjectRayData::getRayFaceClippedBounds(int face, const KdBox& clip, KdBox& out) const {
    const KdBox own = kdBoxFromBounds(getRayFaceBounds(face));
    const PackedObjDB* mesh = geometry_;
    const int vertexCount = mesh ? mesh->worldVertices.count() : 0;
    const PackedElement* element =
        mesh && face >= 0 && face < mesh->getFaceCount() ? &mesh->elements[face] : nullptr;
    const int first = element ? int(element->first) : 0;
    const int count = element ? int(element->count) : 0;
    const int i0 = count >= 3 && first + count <= mesh->corners.count() ? mesh->corners[first] : -1;
    // A face the ray test cannot read keeps its box: the tree holds nothing it could not before.
    if (i0 < 0 || i0 >= vertexCount) return boxIntersect(own, clip, out);
    auto corner = [&](int v) {
        const Vector3F& p = mesh->worldVertices[v];
        return Vector3{p[0], p[1], p[2]};
    };
    const double pad = clippingPad(own);
    bool any = false;
    for (int k = 0; k + 2 < count; ++k) {
        const int i1 = mesh->corners[first + k + 1];
        const int i2 = mesh->corners[first + k + 2];
        if (i1 < 0 || i1 >= vertexCount || i2 < 0 || i2 >= vertexCount) continue;
        KdBox part;
        if (!clippedTriangleBox(corner(i0), corner(i1), corner(i2), clip, pad, part)) continue;
        if (any)
            boxUnion(out, part, out);
        else
            out = part;
        any = true;
    }
    return any;
}

bool ObjectRayData::intersectRayFace(int face, TraceRay& ray, double nearest) const {
    ObjectRayHit hit;
    hit.origin = ray.origin;
    hit.direction = ray.direction;
    hit.skipDetail = ray.flags[TraceRay::kFlagFirstHitOnly] |
                     ray.flags[TraceRay::kFlagDistanceOnly];
    if (!object_.intersectRayFace(face, hit, nearest) || !(hit.distance < nearest)) return false;
    ray.distance = hit.distance;
    ray.hitElement = uint32_t(face);
    if (hit.skipDetail) return true;
    putVector(ray.hitData, TraceRay::kHitPoint, hit.hitPoint);
    putHitDetail(ray.hitData, hit);
    return true;
}

bool ObjectRayData::describeRayTriangleHit(const RayTriangleHit& onFace, TraceRay& ray) const {
    const uint32_t* corners = onFace.corners;
    const PackedObjDB* mesh = geometry_;
    if (!mesh) return false;
    const uint32_t vertexCount = uint32_t(mesh->worldVertices.count());
    if (corners[0] >= vertexCount || corners[1] >= vertexCount || corners[2] >= vertexCount)
        return false;
    const int ids[3] = {int(corners[0]), int(corners[1]), int(corners[2])};
    ObjectRayHit hit;
    describeRayHitAt(object_, *mesh, ids, onFace.weights, hit);
    putHitDetail(ray.hitData, hit);
    return true;
}

const MaterialStack* ObjectRayData::elementMaterial(int part) const {
    return stackAtPart(const_cast<MaterialStackArray*>(frontStacks_), part);
}

SceneMember* ObjectRayData::exclusionMember() {
    if (fragment_)
        if (auto* parent = dynamic_cast<Object*>(object_.getParent())) return parent;
    return &object_;
}
