#include "render/embree_ray_packets.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "objects/base/object_picking.h"
#include "render/scene_ray_query.h"

namespace {

// Rays per packet. Measured on the title's occlusion rays (the benchmark's occlusion rows), the
// widest kernel traced them fastest, even with half its lanes idle (a point's 16-ray set casts
// about 8): a fifth faster than eight wide, half again as fast as four. The context is left for
// incoherent rays: the hemisphere's directions spread, and marked coherent the same packets took
// half as long again.
constexpr int kDistancePacketWidth = 16;
using DistancePacket = RTCRayHit16;

// Where the packet kernel's answer may differ from the one-ray kernel's, the one-ray query takes
// the ray again. The two kernels test with arithmetic of their own: on an edge or a corner that
// triangles share the packet may name another of them (at the same distance), on an edge of a
// mesh's outline it may take a ray the one-ray kernel lets pass, and a hit at the ends of the
// ray's span may fall inside one's span and outside the other's. So the packet is given a span
// wider by a band at each end, and its hits near an edge of their triangle (in barycentric
// coordinates) or near an end of the one-ray span are taken again. The kernels' rounding differs
// far below these bands, which hold few of the hits: about one in a hundred and fifty of the
// title frame's occlusion hits.
constexpr float kPacketEdgeBand = 1e-3f;
constexpr float kPacketSpanBand = 1e-5f;

// What the packets trace: the rays by their place in the caller's lists, the query they answer
// and the span the one-ray query gives Embree (in its single floats).
struct DistanceLanes {
    const TraceRay* like;
    const Vector3* origins;
    const Vector3* directions;
    const int* rays;
    int count;
    double maxDistance;
    float nearest;
    float reach;
};

enum class PacketAnswer { missed, hit, askAlone };

// What the packet's hit at the distance t, at (u, v) on its triangle, answers for the one-ray
// span. A hit nearer than the span's start, which the one-ray query passes for what lies behind
// it, is asked alone; the nearest hit beyond the span's end leaves nothing within it.
PacketAnswer packetAnswer(const DistanceLanes& lanes, float t, float u, float v) {
    if (std::min(std::min(u, v), 1.0f - u - v) < kPacketEdgeBand) return PacketAnswer::askAlone;
    if (t <= lanes.nearest * (1.0f + kPacketSpanBand) ||
        std::fabs(t - lanes.reach) <= kPacketSpanBand * lanes.reach)
        return PacketAnswer::askAlone;
    return t > lanes.reach ? PacketAnswer::missed : PacketAnswer::hit;
}

// Traces up to a packet's width of the rays as one packet and puts each lane's hit in its answer as
// the one-ray query puts a distance-only hit. Each lane gets the single floats the one-ray query
// gives Embree, so that the kernel meets the same numbers.
void castDistancePacket(const DistanceLanes& lanes, RayTracedScene& scene,
                        const EmbreeSceneIndex& index, RayDistance* out) {
    alignas(64) DistancePacket packet;
    alignas(64) int valid[kDistancePacketWidth];
    for (int lane = 0; lane < kDistancePacketWidth; ++lane) {
        valid[lane] = lane < lanes.count ? -1 : 0;
        const int at = lane < lanes.count ? lanes.rays[lane] : lanes.rays[0];
        const Vector3& o = lanes.origins[at];
        const Vector3& d = lanes.directions[at];
        packet.ray.org_x[lane] = float(o[0]);
        packet.ray.org_y[lane] = float(o[1]);
        packet.ray.org_z[lane] = float(o[2]);
        packet.ray.dir_x[lane] = float(d[0]);
        packet.ray.dir_y[lane] = float(d[1]);
        packet.ray.dir_z[lane] = float(d[2]);
        packet.ray.tnear[lane] = lanes.nearest * (1.0f - 2.0f * kPacketSpanBand);
        packet.ray.tfar[lane] = lanes.reach * (1.0f + 2.0f * kPacketSpanBand);
        packet.ray.time[lane] = 0.0f;
        packet.ray.mask[lane] = 0xFFFFFFFFu;
        packet.ray.id[lane] = 0;
        packet.ray.flags[lane] = 0;
        packet.hit.geomID[lane] = RTC_INVALID_GEOMETRY_ID;
        packet.hit.instID[0][lane] = RTC_INVALID_GEOMETRY_ID;
    }
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    rtcIntersect16(valid, index.handle(), &context, &packet);

    for (int lane = 0; lane < lanes.count; ++lane) {
        const int at = lanes.rays[lane];
        out[at] = RayDistance();
        if (packet.hit.geomID[lane] == RTC_INVALID_GEOMETRY_ID) continue;
        const PacketAnswer answer =
            packetAnswer(lanes, packet.ray.tfar[lane], packet.hit.u[lane], packet.hit.v[lane]);
        if (answer == PacketAnswer::missed) continue;
        const float normal[3] = {packet.hit.Ng_x[lane], packet.hit.Ng_y[lane],
                                 packet.hit.Ng_z[lane]};
        // The one-ray query chooses among the hits tied with its nearest where another object
        // may lie as near: such a ray is asked alone. The packet's distance may differ from the
        // one-ray query's by the kernels' rounding, so the window is looked at twice as wide.
        if (answer == PacketAnswer::askAlone ||
            embreeHitMayTie(index,
                            EmbreeSceneIndex::positionOfHit(packet.hit.geomID[lane],
                                                            packet.hit.instID[0][lane]),
                            lanes.origins[at], lanes.directions[at], packet.ray.tfar[lane], normal,
                            2.0)) {
            out[at] = castSceneRayDistance(*lanes.like, lanes.origins[at], lanes.directions[at],
                                           scene, lanes.maxDistance);
            continue;
        }
        const int objectIndex =
            index.objectOfHit(packet.hit.geomID[lane], packet.hit.instID[0][lane]);
        RayTracedObject* object = scene.getRayObject(objectIndex);
        const EmbreeFaceScene* faces = object ? object->getRayEmbreeScene() : nullptr;
        if (!faces) continue;
        RayDistance& hit = out[at];
        hit.distance = packet.ray.tfar[lane];
        hit.object = object;
        hit.objectIndex = static_cast<uint32_t>(objectIndex);
        hit.face = static_cast<uint32_t>(faces->faceOf(packet.hit.primID[lane]));
    }
}

// The listed rays in packets.
void castDistancePackets(DistanceLanes lanes, RayTracedScene& scene, const EmbreeSceneIndex& index,
                         RayDistance* out) {
    const int total = lanes.count;
    const int* rays = lanes.rays;
    for (int first = 0; first < total; first += kDistancePacketWidth) {
        lanes.rays = rays + first;
        lanes.count = std::min(kDistancePacketWidth, total - first);
        castDistancePacket(lanes, scene, index, out);
    }
}

}  // namespace

void castEmbreeRayDistances(const TraceRay& like, const Vector3* origins, const Vector3* directions,
                            int count, RayTracedScene& scene, const EmbreeSceneIndex& index,
                            double maxDistance, RayDistance* out) {
    // Passing ignored objects takes the one-ray query's filter; a ray too deep finds nothing
    // there without looking.
    if (like.ignoreCount > 0 || like.depth > getMaxRayDepth()) {
        for (int i = 0; i < count; ++i)
            out[i] = castSceneRayDistance(like, origins[i], directions[i], scene, maxDistance);
        return;
    }
    int traced[kDistancePacketWidth * 4];
    for (int first = 0; first < count; first += int(std::size(traced))) {
        const int last = std::min(count, first + int(std::size(traced)));
        int n = 0;
        for (int i = first; i < last; ++i) {
            if (isTraceableRay(origins[i], directions[i]))
                traced[n++] = i;
            else
                out[i] = RayDistance();
        }
        castDistancePackets({&like, origins, directions, traced, n, maxDistance,
                             float(kRayFaceMinDistance), embreeRayFarEnd(maxDistance)},
                            scene, index, out);
    }
}
