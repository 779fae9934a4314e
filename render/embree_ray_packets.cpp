#include "render/embree_ray_packets.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>

#include "objects/base/object_picking.h"
#include "render/scene_ray_query.h"

namespace {

// Rays per packet: Embree's widest kernel, which on the processors the program meets traced the
// occlusion hemispheres fastest (the benchmark's occlusion rows).
constexpr int kDistancePacketWidth = 16;
using DistancePacket = RTCRayHit16;

void intersectDistancePacket(const int* valid, RTCScene scene, RTCIntersectContext* context,
                             DistancePacket& packet) {
    rtcIntersect16(valid, scene, context, &packet);
}

// Whether the packets answer the ray as castSceneRay would: a distance-only nearest-hit query
// without an ignore list (passing ignored objects takes the one-ray query's filter) and within
// the maximum ray depth.
bool packetsAnswer(const TraceRay& ray) {
    return ray.flags[TraceRay::kFlagDistanceOnly] && !ray.flags[TraceRay::kFlagFirstHitOnly] &&
           ray.ignoreCount <= 0 && ray.depth <= getMaxRayDepth();
}

// A ray the one-ray query traces at all: finite, with a direction.
bool traceableDistanceRay(const TraceRay& ray) {
    bool anyDirection = false;
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(ray.origin[k]) || !std::isfinite(ray.direction[k])) return false;
        anyDirection = anyDirection || ray.direction[k] != 0.0;
    }
    return anyDirection;
}

// The ray in a packet's lane, in the single floats the one-ray query gives Embree, so that the
// kernel meets the same numbers.
void fillDistanceLane(DistancePacket& packet, int lane, const TraceRay& ray, float reach) {
    RTCRay16& r = packet.ray;
    r.org_x[lane] = float(ray.origin[0]);
    r.org_y[lane] = float(ray.origin[1]);
    r.org_z[lane] = float(ray.origin[2]);
    r.dir_x[lane] = float(ray.direction[0]);
    r.dir_y[lane] = float(ray.direction[1]);
    r.dir_z[lane] = float(ray.direction[2]);
    r.tnear[lane] = float(kRayFaceMinDistance);
    r.tfar[lane] = reach;
    r.time[lane] = 0.0f;
    r.mask[lane] = 0xFFFFFFFFu;
    r.id[lane] = 0;
    r.flags[lane] = 0;
    packet.hit.geomID[lane] = RTC_INVALID_GEOMETRY_ID;
    packet.hit.instID[0][lane] = RTC_INVALID_GEOMETRY_ID;
}

// Puts a lane's hit in its ray as the one-ray query puts a distance-only hit: false when nothing
// was hit or the object hit has no Embree scene to name the face.
bool takeDistanceHit(TraceRay& ray, RayTracedScene& scene, const EmbreeSceneIndex& index,
                     const DistancePacket& packet, int lane) {
    const RTCHit16& hit = packet.hit;
    if (hit.geomID[lane] == RTC_INVALID_GEOMETRY_ID) return false;
    const int objectIndex = index.objectOfHit(hit.geomID[lane], hit.instID[0][lane]);
    RayTracedObject* object = scene.getRayObject(objectIndex);
    const EmbreeFaceScene* faces = object ? object->getRayEmbreeScene() : nullptr;
    if (!faces) return false;
    ray.distance = packet.ray.tfar[lane];
    ray.hitObject = object;
    ray.objectIndex = static_cast<uint32_t>(objectIndex);
    ray.hitElement = static_cast<uint32_t>(faces->faceOf(hit.primID[lane]));
    return true;
}

// Traces the listed rays (at most a packet's width) as one packet.
void castDistancePacket(TraceRay* const* rays, int count, RayTracedScene& scene,
                        const EmbreeSceneIndex& index, float reach, bool* const* hits) {
    alignas(64) DistancePacket packet;
    alignas(64) int valid[kDistancePacketWidth];
    for (int lane = 0; lane < kDistancePacketWidth; ++lane) {
        valid[lane] = lane < count ? -1 : 0;
        if (lane < count) fillDistanceLane(packet, lane, *rays[lane], reach);
    }
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    // The rays of a packet leave one point together.
    context.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
    intersectDistancePacket(valid, index.handle(), &context, packet);
    for (int lane = 0; lane < count; ++lane)
        *hits[lane] = takeDistanceHit(*rays[lane], scene, index, packet, lane);
}

}  // namespace

void castEmbreeRayDistances(TraceRay* rays, int count, RayTracedScene& scene,
                            const EmbreeSceneIndex& index, double maxDistance, bool* hits) {
    const double reach =
        maxDistance > 0.0 ? std::min(maxDistance, kObjectReachFactor) : kObjectReachFactor;
    TraceRay* lanes[kDistancePacketWidth];
    bool* laneHits[kDistancePacketWidth];
    int filled = 0;
    for (int i = 0; i < count; ++i) {
        TraceRay& ray = rays[i];
        if (!packetsAnswer(ray)) {
            hits[i] = castSceneRay(ray, scene, maxDistance);
            continue;
        }
        hits[i] = false;
        if (!traceableDistanceRay(ray)) continue;
        lanes[filled] = &ray;
        laneHits[filled] = &hits[i];
        if (++filled == kDistancePacketWidth) {
            castDistancePacket(lanes, filled, scene, index, float(reach), laneHits);
            filled = 0;
        }
    }
    if (filled > 0) castDistancePacket(lanes, filled, scene, index, float(reach), laneHits);
}
