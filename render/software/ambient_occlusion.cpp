// Ambient occlusion: a fixed set of rays over the hemisphere above a surface point, cast through
// the scene's prepared ray tree, and the per-vertex values the renderers interpolate in its place.

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/matrix_ops.h"
#include "core/parallel_chunks.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "materials/ray_directions.h"
#include "objects/base/object.h"
#include "objects/base/object_ports.h"
#include "render/object_ray_data.h"
#include "render/sampling_scene.h"
#include "render/scene_ray_distances.h"
#include "render/scene_ray_query.h"
#include "render/software/ray_tracer.h"

namespace {

// Rays start this far off the surface, so that they do not find the surface they leave.
constexpr double kRayOffset = 0.01;
// A normal this close to +y or -y takes the set as it is, or negated, without a rotation.
constexpr double kAxisTolerance = 0.00001;

// The largest set's size: a point's visibilities fit on the stack.
constexpr int kMostOcclusionRays = 256;

// The six sets over the hemisphere around +y, built once (the first call is made on the interface
// thread before any loop) and only read afterwards. The generator's hemisphere rings are not of
// unit length; they are made so here, so that ray parameters are distances in scene units, as
// the occlusion distance is.
struct DirectionSets {
    static constexpr int kCounts[] = {4, 16, 36, 64, 144, kMostOcclusionRays};
    Vector3Array sets[std::size(kCounts)];

    DirectionSets() {
        for (size_t i = 0; i < std::size(kCounts); ++i) {
            makeRayDirections(sets[i], kCounts[i], true, 0.0);
            for (Vector3& d : sets[i])
                d = normalizeVector3(d);
        }
    }
};

const DirectionSets& directionSets() {
    static const DirectionSets made;
    return made;
}

// The directions of the set turned so that +y becomes the normal.
Vector3 orient(const Vector3& r, const Matrix4* turn, bool negate) {
    if (negate) return {-r[0], -r[1], -r[2]};
    return turn ? transformVector(*turn, r) : r;
}

// The rays of one point, gathered and cast together (they leave one point: the engine may trace
// them as packets); each ray's visibility, its occluder's distance over the limit, goes to its
// direction's place.
class OcclusionRayGroup {
  public:
    OcclusionRayGroup(SceneRayTree& rays, const ObjectRayData* self, int excludedFace, double limit,
                      double* visibility)
        : rays_(rays),
          self_(self),
          excludedFace_(excludedFace),
          limit_(limit),
          visibility_(visibility) {}

    // The ray from the point, just off the surface, along the unit direction r.
    void add(int direction, const Vector3& point, const Vector3& r) {
        origins_[count_] = {point[0] + kRayOffset * r[0], point[1] + kRayOffset * r[1],
                            point[2] + kRayOffset * r[2]};
        directions_[count_] = r;
        direction_[count_] = direction;
        if (++count_ == kSize) cast();
    }
    // Casts the rays still gathered.
    void cast() {
        if (count_ == 0) return;
        castSceneRayDistances(kOcclusionQuery, origins_, directions_, count_, rays_, limit_,
                              answers_);
        for (int i = 0; i < count_; ++i)
            visibility_[direction_[i]] = occluderDistance(answers_[i]) / limit_;
        count_ = 0;
    }

  private:
    // A packet's worth of the Embree engine: the group is made for every shaded point.
    static constexpr int kSize = 16;
    // Distance-only queries at depth 0 without an ignore list, as occlusion rays are cast.
    static constexpr TraceRay kOcclusionQuery = [] {
        TraceRay query;
        query.flags[TraceRay::kFlagDistanceOnly] = 1;
        return query;
    }();

    // The distance along the ray to the nearest surface within the limit that counts as
    // occluding: the limit itself when there is none.
    double occluderDistance(const RayDistance& hit) const {
        if (!hit.object || !(hit.distance < limit_)) return limit_;
        if (hit.object == self_ && int(hit.face) == excludedFace_) return limit_;
        return hit.distance;
    }

    SceneRayTree& rays_;
    const ObjectRayData* self_;
    int excludedFace_;
    double limit_;
    double* visibility_;
    Vector3 origins_[kSize];
    Vector3 directions_[kSize];
    int direction_[kSize];
    RayDistance answers_[kSize];
    int count_ = 0;
};

}  // namespace

const Vector3Array& occlusionDirectionSet(int rayCount) {
    const DirectionSets& made = directionSets();
    for (size_t i = 0; i < std::size(DirectionSets::kCounts); ++i)
        if (DirectionSets::kCounts[i] == rayCount) return made.sets[i];
    return made.sets[1];
}

double sampleOcclusion(int rayCount, double distance, const Object* object,
                       const Vector3& surfaceNormal, const Vector3& point, int excludedFace,
                       bool* hitOut, bool /*debug*/) {
    if (hitOut) *hitOut = false;
    if (!objectServices().lightShadowSettings().renderShadows) return 1.0;
    const Vector3Array& directions = occlusionDirectionSet(rayCount);
    if (!object) return 0.0;
    SamplingScene* prepared = findSamplingScene(object->getScene());
    SceneRayTree* rays = prepared ? prepared->rays.get() : nullptr;
    const Vector3 normal = normalizeVector3(surfaceNormal);

    const double d = normal[1];
    const bool asIs = std::fabs(d - 1.0) < kAxisTolerance;
    const bool negate = std::fabs(d + 1.0) < kAxisTolerance;
    Matrix4 turn;
    if (!asIs && !negate) turn = makeRotationBetweenVectors({0, 1, 0}, normal);
    const ObjectRayData* self = ObjectRayData::of(object);

    // The rays are gathered and cast in groups; the sum then runs over the set in its order, as
    // one ray at a time added it up.
    const int count = directions.count();
    std::array<double, kMostOcclusionRays> visibility;
    std::fill_n(visibility.begin(), count, 1.0);
    if (rays && distance > 0.0) {
        OcclusionRayGroup group(*rays, self, excludedFace, distance, visibility.data());
        for (int i = 0; i < count; ++i) {
            const Vector3 r = orient(directions[i], asIs || negate ? nullptr : &turn, negate);
            if (dotVector3(normal, r) > 0.0) group.add(i, point, r);
        }
        group.cast();
    }
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += visibility[size_t(i)];
    const double mean = sum / double(directions.count());
    return mean * mean;
}

void computeVertexOcclusion(bool compute, Object* object, int rayCount, double distance) {
    PackedObjDB* mesh = object ? object->getDynamicGeometry(kQualityRender, nullptr) : nullptr;
    if (!mesh || mesh->getVertexCount() == 0) return;
    // Emptied first, so that rays hitting this object meanwhile read no half-filled list.
    mesh->vertexValues.setCount(0);
    if (!compute) return;

    // The vertices where the ray tracer sees them: the ray data's world copy when there is one,
    // else the object's world matrix.
    const int count = mesh->getVertexCount();
    const bool prepared =
        mesh->worldVertices.count() == count && mesh->worldNormals.count() == count;
    const Matrix4 world = object->getWorldMatrix();
    const Matrix4 normals = transposeMatrix(invertMatrix(world));
    std::vector<double> values(size_t(count), 1.0);
    forEachChunk(count, ChunkPlan{10, 0, 0}, [&](int64_t first, int64_t last) {
        for (int i = int(first); i < last; ++i) {
            Vector3 p, n;
            if (prepared) {
                const Vector3F& wp = mesh->worldVertices[i];
                const Vector3F& wn = mesh->worldNormals[i];
                p = {wp[0], wp[1], wp[2]};
                n = {wn[0], wn[1], wn[2]};
            } else {
                const PackedVertex& v = mesh->vertices[i];
                p = transformPoint(world, {v.x, v.y, v.z});
                n = transformVector(normals, {v.nx, v.ny, v.nz});
            }
            values[size_t(i)] = sampleOcclusion(rayCount, distance, object, normalizeVector3(n), p,
                                                -1, nullptr, false);
        }
    });
    mesh->vertexValues.setCount(count);
    for (int i = 0; i < count; ++i)
        mesh->vertexValues[i] = values[size_t(i)];
}
