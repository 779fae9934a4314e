#include "render/embree_ray_query.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>

#include "core/errors.h"
#include "core/vector_ops.h"
#include "geometry/vector_helpers.h"
#include "objects/base/object_picking.h"
#include "render/ray_hit_ties.h"
#include "render/scene_ray_query.h"

namespace {

// The process's one Embree device, made by the first scene built (from whichever thread) and
// released at exit; the scenes hold references of their own, so a scene that outlives it stays
// valid.
class SharedDevice {
  public:
    ~SharedDevice() {
        if (device_) rtcReleaseDevice(device_);
    }
    // Null when Embree cannot make a device (an unsupported processor).
    RTCDevice get() {
        std::call_once(made_, [this] { device_ = rtcNewDevice(nullptr); });
        return device_;
    }

  private:
    std::once_flag made_;
    RTCDevice device_ = nullptr;
};

SharedDevice sharedDevice;

// Whether the device's last operation succeeded; running out of memory is the program's
// allocation failure.
bool succeeded(RTCDevice device) {
    const RTCError error = rtcGetDeviceError(device);
    if (error == RTC_ERROR_OUT_OF_MEMORY) throwAllocationFailure();
    return error == RTC_ERROR_NONE;
}

// The ray's parameter where it meets the plane of an object's triangle, in double precision as
// the face test takes it, so that hits agree with the kd-tree query's far below Embree's
// single-precision distance; Embree's distance where the plane gives nothing sound (a ray along
// it, a triangle without area). The plane's normal (not of unit length) goes to planeNormal.
double distanceOnPlane(const TraceRay& ray, const EmbreeFaceScene& faces, const uint32_t* corners,
                       float embree, Vector3& planeNormal) {
    Vector3 p[3];
    for (int i = 0; i < 3; ++i) {
        const float* v = faces.vertex(corners[i]);
        p[i] = {v[0], v[1], v[2]};
    }
    planeNormal = crossVector3(subtractVectors3(p[1], p[0]), subtractVectors3(p[2], p[0]));
    const double t = dotVector3(planeNormal, subtractVectors3(p[0], ray.origin)) /
                     dotVector3(planeNormal, ray.direction);
    const bool sound =
        std::isfinite(t) && std::fabs(t - embree) <= 1e-3 * std::max(1.0, std::fabs(double(embree)));
    return sound ? t : double(embree);
}

// A hit a window query met, as Embree reports it.
struct WindowHit {
    unsigned geometry = 0;
    unsigned instance = 0;
    unsigned triangle = 0;
    float distance = 0;
    float u = 0, v = 0;
    float normal[3] = {0, 0, 0};
};

// A query's context: Embree hands it to the filter below with every triangle a ray meets.
struct QueryContext {
    RTCIntersectContext embree;  // first, so that Embree's pointer is this record's
    RayTracedScene* scene = nullptr;
    const EmbreeSceneIndex* index = nullptr;
    const TraceRay* ray = nullptr;
    // Any-hit queries learn which triangle ended them here: Embree's occlusion answer says only
    // that one did.
    bool recordHit = false;
    bool recorded = false;
    // The ray's reach, and the float from which on a hit may lie at or beyond it in double
    // precision: such a hit is measured again on its triangle's plane.
    double reach = 0;
    float nearReach = 0;
    float distance = 0;
    unsigned geometry = 0;
    unsigned instance = 0;
    unsigned triangle = 0;
    // A window query (chooseAmongTied) records here every hit it meets and passes it, so that
    // Embree goes on to the others.
    std::vector<WindowHit>* gathered = nullptr;
};

// Whether a hit near the ray's reach lies before it on its triangle's plane.
bool reachesBefore(const QueryContext& context, unsigned geometry, unsigned instance,
                   unsigned triangle, float distance) {
    const RayTracedObject* object =
        context.scene->getRayObject(context.index->objectOfHit(geometry, instance));
    const EmbreeFaceScene* faces = object ? object->getRayEmbreeScene() : nullptr;
    if (!faces) return false;
    Vector3 normal;
    return distanceOnPlane(*context.ray, *faces, faces->cornersOf(triangle), distance, normal) <
           context.reach;
}

// Passes the triangles of objects the ray ignores, records the hit of an any-hit query (which
// must lie before the ray's reach), and records and passes every hit of a window query.
void filterHit(const RTCFilterFunctionNArguments* args) {
    auto* context = reinterpret_cast<QueryContext*>(args->context);
    for (unsigned i = 0; i < args->N; ++i) {
        if (args->valid[i] != -1) continue;
        const unsigned geometry = RTCHitN_geomID(args->hit, args->N, i);
        const unsigned instance = RTCHitN_instID(args->hit, args->N, i, 0);
        if (context->ray->ignoreCount > 0) {
            const RayTracedObject* object =
                context->scene->getRayObject(context->index->objectOfHit(geometry, instance));
            if (object && isRayIgnored(*context->ray, *object)) {
                args->valid[i] = 0;
                continue;
            }
        }
        if (context->gathered) {
            WindowHit met;
            met.geometry = geometry;
            met.instance = instance;
            met.triangle = RTCHitN_primID(args->hit, args->N, i);
            met.distance = RTCRayN_tfar(args->ray, args->N, i);
            met.u = RTCHitN_u(args->hit, args->N, i);
            met.v = RTCHitN_v(args->hit, args->N, i);
            met.normal[0] = RTCHitN_Ng_x(args->hit, args->N, i);
            met.normal[1] = RTCHitN_Ng_y(args->hit, args->N, i);
            met.normal[2] = RTCHitN_Ng_z(args->hit, args->N, i);
            context->gathered->push_back(met);
            args->valid[i] = 0;
            continue;
        }
        if (context->recordHit) {
            const float distance = RTCRayN_tfar(args->ray, args->N, i);
            const unsigned triangle = RTCHitN_primID(args->hit, args->N, i);
            if (distance >= context->nearReach && !reachesBefore(*context, geometry, instance,
                                                                 triangle, distance)) {
                args->valid[i] = 0;
                continue;
            }
            context->recorded = true;
            context->distance = distance;
            context->geometry = geometry;
            context->instance = instance;
            context->triangle = triangle;
        }
    }
}

// Fills Embree's record where the query reads it: a record built apart and copied in is written
// as single floats and read back as whole vectors, which stalls every query on the copy.
void fillEmbreeRay(RTCRay& out, const TraceRay& ray, double maxDistance) {
    out.org_x = float(ray.origin[0]);
    out.org_y = float(ray.origin[1]);
    out.org_z = float(ray.origin[2]);
    out.dir_x = float(ray.direction[0]);
    out.dir_y = float(ray.direction[1]);
    out.dir_z = float(ray.direction[2]);
    out.tnear = float(kRayFaceMinDistance);
    out.tfar = embreeRayFarEnd(maxDistance);
    out.time = 0.0f;
    out.mask = 0xFFFFFFFFu;
    out.id = 0;
    out.flags = 0;
}

// Describes the hit on the face when the object cannot describe it at Embree's coordinates: the
// object's own face test runs; when that does not take the ray (it passed over the face's
// outline, where the two tests may round differently) the hit keeps the distance and the face's
// plane.
void describeByFaceTest(TraceRay& ray, const RayTracedObject& object, int face,
                        const float* planeNormal) {
    const double distance = ray.distance;
    // The face test leaves the ray as it is when it does not take it, and otherwise sets the
    // distance, the face and the hit data: it can work on the caller's record itself.
    if (object.intersectRayFace(face, ray, std::numeric_limits<double>::max())) return;
    ray.hitData = {};
    const double length = std::sqrt(double(planeNormal[0]) * planeNormal[0] +
                                    double(planeNormal[1]) * planeNormal[1] +
                                    double(planeNormal[2]) * planeNormal[2]);
    for (int k = 0; k < 3; ++k) {
        ray.hitData[size_t(TraceRay::kHitPoint + k)] = ray.origin[k] + distance * ray.direction[k];
        ray.hitData[size_t(TraceRay::kHitNormal + k)] =
            length > 0.0 ? double(planeNormal[k]) / length : 0.0;
    }
    ray.hitData[TraceRay::kHitValue] = -1.0;
}

// Embree's hit: an instance's triangle at a distance, at barycentric coordinates (u, v) of its
// second and third corners.
struct EmbreeHit {
    unsigned geometry = 0;
    unsigned instance = 0;
    unsigned triangle = 0;
    float distance = 0;
    float u = 0, v = 0;
    const float* planeNormal = nullptr;
};

// Embree's hit on its triangle as the object reads it, and the distance on the triangle's plane.
RayTriangleHit onTriangle(const TraceRay& ray, const EmbreeFaceScene& faces, int face,
                          const EmbreeHit& found, double& distance) {
    RayTriangleHit hit;
    hit.face = face;
    hit.corners = faces.cornersOf(found.triangle);
    hit.weights = {1.0 - double(found.u) - double(found.v), double(found.u), double(found.v)};
    distance = distanceOnPlane(ray, faces, hit.corners, found.distance, hit.planeNormal);
    return hit;
}

// Puts Embree's hit in the ray. The object describes it at Embree's coordinates on the triangle,
// which is what its face test would find there, without testing the face again.
bool takeHit(TraceRay& ray, RayTracedScene& scene, const EmbreeSceneIndex& index,
             const EmbreeHit& found, double reach) {
    const int objectIndex = index.objectOfHit(found.geometry, found.instance);
    RayTracedObject* object = scene.getRayObject(objectIndex);
    const EmbreeFaceScene* faces = object ? object->getRayEmbreeScene() : nullptr;
    if (!faces) return false;
    const int face = faces->faceOf(found.triangle);
    auto take = [&] {
        ray.distance = found.distance;
        ray.hitObject = object;
        ray.objectIndex = static_cast<uint32_t>(objectIndex);
        ray.hitElement = static_cast<uint32_t>(face);
    };
    // Embree's single-precision distance is then the answer.
    if (ray.flags[TraceRay::kFlagFirstHitOnly] || ray.flags[TraceRay::kFlagDistanceOnly]) {
        take();
        return true;
    }

    double distance = 0.0;
    const RayTriangleHit onFace = onTriangle(ray, *faces, face, found, distance);
    // Embree's hit came before the limit in single precision; on the triangle's plane it may
    // reach it. Being the nearest, nothing else is hit then.
    if (!(distance < reach)) return false;
    take();
    if (!object->describeRayTriangleHit(onFace, ray)) {
        describeByFaceTest(ray, *object, face, found.planeNormal);
        return true;
    }
    ray.distance = distance;
    for (int k = 0; k < 3; ++k)
        ray.hitData[size_t(TraceRay::kHitPoint + k)] =
            ray.origin[k] + ray.distance * ray.direction[k];
    return true;
}

}  // namespace

// ------------------------------------------------------------------------------ EmbreeFaceScene

namespace {

static_assert(EmbreeSceneIndex::kNoInstance == RTC_INVALID_GEOMETRY_ID);

// Every scene a query walks: the filter that passes ignored objects runs on its triangles; robust,
// so that a ray through an edge or a vertex shared by triangles meets at least one of them, as the
// face test's rule has it (the faster test lets such rays slip through the crack).
constexpr RTCSceneFlags kQuerySceneFlags =
    RTCSceneFlags(int(RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION) | int(RTC_SCENE_FLAG_ROBUST));

// The triangles whose corners all lie in the vertex list, as Embree's index buffer, and the face
// of each.
void keepReadableTriangles(const RayTriangles& triangles, std::vector<uint32_t>& corners,
                           std::vector<int>& faces) {
    const size_t vertexCount = triangles.vertices.size() / 3;
    const size_t listed = std::min(triangles.corners.size() / 3, triangles.faces.size());
    corners.reserve(listed * 3);
    faces.reserve(listed);
    for (size_t t = 0; t < listed; ++t) {
        const uint32_t* c = &triangles.corners[3 * t];
        if (c[0] >= vertexCount || c[1] >= vertexCount || c[2] >= vertexCount) continue;
        corners.insert(corners.end(), c, c + 3);
        faces.push_back(triangles.faces[t]);
    }
}

}  // namespace

EmbreeFaceScene::EmbreeFaceScene(const RayTriangles& triangles) {
    RTCDevice device = sharedDevice.get();
    if (!device) return;
    std::vector<uint32_t> corners;
    keepReadableTriangles(triangles, corners, faces_);
    if (faces_.empty()) return;
    const size_t vertexCount = triangles.vertices.size() / 3;
    RTCGeometry mesh = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    if (!succeeded(device) || !mesh) {
        faces_.clear();
        return;
    }
    auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
        mesh, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), vertexCount));
    auto* indices = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
        mesh, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), faces_.size()));
    if (!succeeded(device) || !vertices || !indices) {
        rtcReleaseGeometry(mesh);
        faces_.clear();
        return;
    }
    std::copy(triangles.vertices.begin(), triangles.vertices.begin() + 3 * vertexCount, vertices);
    std::copy(corners.begin(), corners.end(), indices);
    rtcCommitGeometry(mesh);
    if (!succeeded(device)) {
        rtcReleaseGeometry(mesh);
        faces_.clear();
        return;
    }
    geometry_ = mesh;
    vertices_ = vertices;
    corners_ = indices;
}

EmbreeFaceScene::~EmbreeFaceScene() {
    if (ownScene_) rtcReleaseScene(ownScene_);
    if (geometry_) rtcReleaseGeometry(geometry_);
}

RTCScene EmbreeFaceScene::ownScene() const {
    std::call_once(ownSceneMade_, [this] {
        RTCDevice device = sharedDevice.get();
        if (!geometry_ || !device) return;
        RTCScene scene = rtcNewScene(device);
        if (!succeeded(device) || !scene) return;
        rtcSetSceneFlags(scene, kQuerySceneFlags);
        rtcAttachGeometryByID(scene, geometry_, 0);
        rtcCommitScene(scene);
        if (!succeeded(device)) {
            rtcReleaseScene(scene);
            return;
        }
        ownScene_ = scene;
    });
    return ownScene_;
}

std::unique_ptr<EmbreeFaceScene> buildObjectEmbreeScene(const RayTracedObject& object) {
    RayTriangles triangles;
    object.getRayTriangles(triangles);
    auto scene = std::make_unique<EmbreeFaceScene>(triangles);
    if (!scene->geometry() || scene->triangleCount() == 0) return nullptr;
    return scene;
}

// ------------------------------------------------------------------------------ EmbreeSceneIndex

struct EmbreeSceneIndex::Member {
    int object;
    const EmbreeFaceScene* faces;
};

EmbreeSceneIndex::EmbreeSceneIndex(RayTracedScene& scene, const int* objectIndices, int count,
                                   int instancedAbove) {
    std::vector<Member> members;
    for (int i = 0; i < count; ++i) {
        const RayTracedObject* object = scene.getRayObject(objectIndices[i]);
        const EmbreeFaceScene* faces = object ? object->getRayEmbreeScene() : nullptr;
        if (faces && faces->geometry() && faces->triangleCount() > 0)
            members.push_back({objectIndices[i], faces});
    }
    if (members.size() == 1) {
        // A pass of one object walks that object's own scene: kept from pass to pass while the
        // object's geometry lasts, and without an instance level. Its geometry ID 0 is the
        // object's position in the list.
        scene_ = members[0].faces->ownScene();
        if (!scene_) return;
        rtcRetainScene(scene_);
        objects_.push_back(members[0].object);
        return;
    }
    if (!members.empty()) attachAll(members, instancedAbove);
    mapContacts(scene);
}

void EmbreeSceneIndex::mapContacts(RayTracedScene& scene) {
    std::vector<RayContactMap::Member> members(objects_.size());
    for (size_t p = 0; p < objects_.size(); ++p) {
        const RayTracedObject* object = scene.getRayObject(objects_[p]);
        const EmbreeFaceScene* faces = object ? object->getRayEmbreeScene() : nullptr;
        if (!faces || faces->triangleCount() == 0) continue;
        object->getRayWorldBounds(members[p].box);
        members[p].vertices = faces->vertex(0);
        members[p].corners = faces->cornersOf(0);
        members[p].triangleCount = faces->triangleCount();
    }
    contacts_ = RayContactMap(members);
}

// Attaches each member at its position in the list: its geometry, or an instance of its own
// scene when it is large.
void EmbreeSceneIndex::attachAll(const std::vector<Member>& members, int instancedAbove) {
    RTCDevice device = sharedDevice.get();
    if (!device) return;
    scene_ = rtcNewScene(device);
    if (!succeeded(device) || !scene_) return;
    // Built every pass for one frame's rays, at Embree's default quality: the quick build
    // (RTC_BUILD_QUALITY_LOW) gave a frame of the title 1% faster (907 ms against 919 ms, 1920 x
    // 1080 on two threads) but lost hits the kd-trees find (a ray through a cylinder's side went
    // on to the floor behind it) under the robust test; a scene marked as built often
    // (RTC_SCENE_FLAG_DYNAMIC) gave the frame nothing (927 ms against 927 ms).
    rtcSetSceneFlags(scene_, kQuerySceneFlags);
    // The objects' triangles are already in the world: every instance is placed as it is.
    static constexpr float kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (const Member& member : members) {
        const unsigned position = unsigned(objects_.size());
        const bool instanced = member.faces->triangleCount() > instancedAbove;
        if (!instanced) {
            rtcAttachGeometryByID(scene_, member.faces->geometry(), position);
        } else {
            RTCScene own = member.faces->ownScene();
            if (!own) continue;
            RTCGeometry instance = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_INSTANCE);
            rtcSetGeometryInstancedScene(instance, own);
            rtcSetGeometryTransform(instance, 0, RTC_FORMAT_FLOAT3X4_COLUMN_MAJOR, kIdentity);
            rtcCommitGeometry(instance);
            rtcAttachGeometryByID(scene_, instance, position);
            rtcReleaseGeometry(instance);
        }
        if (!succeeded(device)) continue;
        objects_.push_back(member.object);
        instanced_ += instanced ? 1 : 0;
    }
    rtcCommitScene(scene_);
    if (!succeeded(device)) {
        objects_.clear();
        instanced_ = 0;
    }
}

EmbreeSceneIndex::~EmbreeSceneIndex() {
    if (scene_) rtcReleaseScene(scene_);
}

std::unique_ptr<EmbreeSceneIndex> buildSceneEmbreeIndex(RayTracedScene& scene,
                                                        const int* objectIndices, int count,
                                                        int instancedAbove) {
    if (!objectIndices || count <= 0) return nullptr;
    auto index = std::make_unique<EmbreeSceneIndex>(scene, objectIndices, count, instancedAbove);
    if (!index->handle() || index->objectCount() == 0) return nullptr;
    return index;
}

// ------------------------------------------------------------------------------ the query

double embreeRayReach(double maxDistance) {
    return maxDistance > 0.0 ? std::min(maxDistance, kObjectReachFactor) : kObjectReachFactor;
}

float embreeRayFarEnd(double maxDistance) {
    // Embree takes hits at its far end too, and the reach's nearest float may lie beyond it.
    const double reach = embreeRayReach(maxDistance);
    const float far = float(reach);
    return double(far) >= reach ? std::nextafter(far, 0.0f) : far;
}

namespace {

// Below this cosine between a ray and its face the tie window stays as wide as at it: a ray that
// close to running along a face is refused by both engines' tests, and the window must stay finite.
constexpr double kLeastTieCosine = 1e-6;

// What a window query gathered, kept by each thread from ray to ray so that it grows once. The
// window query runs to its end before anything that could cast another ray on the thread.
struct TieGathering {
    std::vector<WindowHit> hits;
    std::vector<RayHitCandidate> candidates;
    std::vector<size_t> hitOf;  // each candidate's hit
};
thread_local TieGathering tieGathering;

// Looks again along the window of the ray around Embree's nearest hit (found) for every hit there,
// and puts the one the tie rule chooses in found (its normal in normal): the rule weighs them by
// their distances on their triangles' planes, and a full hit keeps only those before the ray's
// reach. False when no hit is left.
bool chooseAmongTied(const TraceRay& ray, RayTracedScene& scene, const EmbreeSceneIndex& index,
                     QueryContext& context, double maxDistance, EmbreeHit& found,
                     float (&normal)[3]) {
    TieGathering& gathered = tieGathering;
    gathered.hits.clear();
    gathered.candidates.clear();
    gathered.hitOf.clear();
    // The nearest hit itself, should the second walk round its distance out of the window.
    WindowHit nearest;
    nearest.geometry = found.geometry;
    nearest.instance = found.instance;
    nearest.triangle = found.triangle;
    nearest.distance = found.distance;
    nearest.u = found.u;
    nearest.v = found.v;
    std::copy(normal, normal + 3, nearest.normal);
    gathered.hits.push_back(nearest);

    const double window = embreeTieWindow(ray.origin, ray.direction, found.distance, normal);
    RTCRayHit query;
    fillEmbreeRay(query.ray, ray, maxDistance);
    query.ray.tnear = std::max(query.ray.tnear, float(double(found.distance) - window));
    query.ray.tfar = std::min(query.ray.tfar, float(double(found.distance) + window));
    query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    query.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    context.gathered = &gathered.hits;
    context.embree.filter = filterHit;
    rtcIntersect1(index.handle(), &context.embree, &query);
    context.gathered = nullptr;

    const bool fullHit =
        !ray.flags[TraceRay::kFlagFirstHitOnly] && !ray.flags[TraceRay::kFlagDistanceOnly];
    const double reach = embreeRayReach(maxDistance);
    for (size_t i = 0; i < gathered.hits.size(); ++i) {
        const WindowHit& met = gathered.hits[i];
        const int objectIndex = index.objectOfHit(met.geometry, met.instance);
        const RayTracedObject* object = scene.getRayObject(objectIndex);
        const EmbreeFaceScene* faces = object ? object->getRayEmbreeScene() : nullptr;
        if (!faces) continue;
        Vector3 plane;
        const double distance =
            distanceOnPlane(ray, *faces, faces->cornersOf(met.triangle), met.distance, plane);
        if (fullHit && !(distance < reach)) continue;
        gathered.candidates.push_back({distance, uint32_t(objectIndex),
                                       uint32_t(faces->faceOf(met.triangle)), met.triangle});
        gathered.hitOf.push_back(i);
    }
    if (gathered.candidates.empty()) return false;
    const size_t winner = chooseTiedHit(ray.origin, ray.direction, gathered.candidates.data(),
                                        gathered.candidates.size());
    const WindowHit& chosen = gathered.hits[gathered.hitOf[winner]];
    found.geometry = chosen.geometry;
    found.instance = chosen.instance;
    found.triangle = chosen.triangle;
    found.distance = chosen.distance;
    found.u = chosen.u;
    found.v = chosen.v;
    std::copy(chosen.normal, chosen.normal + 3, normal);
    return true;
}

}  // namespace

double embreeTieWindow(const Vector3& origin, const Vector3& direction, double t,
                       const float ng[3]) {
    const Vector3 normal = {ng[0], ng[1], ng[2]};
    const double lengths = std::sqrt(dotVector3(normal, normal) * dotVector3(direction, direction));
    const double cosine = lengths > 0.0 ? std::fabs(dotVector3(normal, direction)) / lengths : 0.0;
    return kEmbreeTieWindow * rayDistanceScale(origin, direction, t) /
           std::max(cosine, kLeastTieCosine);
}

bool embreeHitMayTie(const EmbreeSceneIndex& index, uint32_t position, const Vector3& origin,
                     const Vector3& direction, double t, const float ng[3], double widen) {
    const RayContactMap& contacts = index.contacts();
    if (!contacts.hasContacts(position)) return false;
    // The window's stretch of the ray lies in the box around the hit point that reaches the
    // window times the direction along each axis. This runs for every hit on an object near
    // another, so the window is bounded from above without a root (the cosine's denominator
    // |ng| |direction| is at most the product of the sums of their magnitudes), and without a
    // division where the box is narrow enough for the point's cell to tell.
    const Vector3 point = {origin[0] + t * direction[0], origin[1] + t * direction[1],
                           origin[2] + t * direction[2]};
    const double along[3] = {std::fabs(direction[0]), std::fabs(direction[1]),
                             std::fabs(direction[2])};
    const double largest = std::max(std::max(along[0], along[1]), along[2]);
    const double coordinates =
        std::max(std::max(std::max(std::fabs(origin[0]), std::fabs(origin[1])),
                          std::max(std::fabs(origin[2]), std::fabs(point[0]))),
                 std::max(std::fabs(point[1]), std::fabs(point[2])));
    const double scale = std::max(coordinates, std::fabs(t) * largest);
    const double lengths = (std::fabs(ng[0]) + std::fabs(ng[1]) + std::fabs(ng[2])) *
                           (along[0] + along[1] + along[2]);
    const double facing = std::max(std::fabs(double(ng[0]) * direction[0] +
                                             double(ng[1]) * direction[1] +
                                             double(ng[2]) * direction[2]),
                                   kLeastTieCosine * lengths);
    // The box's widest reach, times facing.
    const double spread = widen * kEmbreeTieWindow * scale * lengths;
    if (spread <= contacts.markPad(position) * facing) return contacts.markedAt(position, point);
    const double perAlong = spread / (largest * facing);
    return contacts.nearAnother(position, point,
                                {perAlong * along[0], perAlong * along[1], perAlong * along[2]});
}

bool castEmbreeSceneRay(TraceRay& ray, RayTracedScene& scene, const EmbreeSceneIndex& index,
                        double maxDistance) {
    if (!isTraceableRay(ray.origin, ray.direction)) return false;
    QueryContext context;
    rtcInitIntersectContext(&context.embree);
    context.scene = &scene;
    context.index = &index;
    context.ray = &ray;
    const bool anyHit = ray.flags[TraceRay::kFlagFirstHitOnly] != 0;
    // The filter costs a call per triangle met: it is set only when it has something to do.
    if (anyHit || ray.ignoreCount > 0) context.embree.filter = filterHit;

    if (anyHit) {
        context.recordHit = true;
        context.reach = embreeRayReach(maxDistance);
        context.nearReach = float(context.reach * (1.0 - 1e-5));
        RTCRay query;
        fillEmbreeRay(query, ray, maxDistance);
        rtcOccluded1(index.handle(), &context.embree, &query);
        if (!context.recorded || !(query.tfar < 0.0f)) return false;
        static constexpr float kNoNormal[3] = {0, 0, 0};
        EmbreeHit found;
        found.geometry = context.geometry;
        found.instance = context.instance;
        found.triangle = context.triangle;
        found.distance = context.distance;
        found.planeNormal = kNoNormal;
        return takeHit(ray, scene, index, found, embreeRayReach(maxDistance));
    }
    RTCRayHit query;
    fillEmbreeRay(query.ray, ray, maxDistance);
    query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    query.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(index.handle(), &context.embree, &query);
    if (query.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
    float normal[3] = {query.hit.Ng_x, query.hit.Ng_y, query.hit.Ng_z};
    EmbreeHit found;
    found.geometry = query.hit.geomID;
    found.instance = query.hit.instID[0];
    found.triangle = query.hit.primID;
    found.distance = query.ray.tfar;
    found.u = query.hit.u;
    found.v = query.hit.v;
    found.planeNormal = normal;
    // Embree's nearest is the first hit its walk met at the least float distance; where another
    // object may lie as near, the tie rule chooses among all hits around it.
    if (embreeHitMayTie(index, EmbreeSceneIndex::positionOfHit(found.geometry, found.instance),
                        ray.origin, ray.direction, found.distance, normal) &&
        !chooseAmongTied(ray, scene, index, context, maxDistance, found, normal))
        return false;
    return takeHit(ray, scene, index, found, embreeRayReach(maxDistance));
}
