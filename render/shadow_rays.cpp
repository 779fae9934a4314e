#include "render/shadow_rays.h"

#include "render/scene_ray_query.h"

bool traceShadowRay(RayTracedScene& scene, const Vector3& origin, const Vector3& direction,
                    double maxDistance, bool firstHitOnly, int depth, TraceRay& hit) {
    hit = TraceRay();
    hit.depth = depth;
    hit.flags[TraceRay::kFlagShadow] = 1;
    hit.flags[TraceRay::kFlagFirstHitOnly] = firstHitOnly ? 1 : 0;
    hit.origin = origin;
    hit.direction = direction;
    return castSceneRay(hit, scene, maxDistance);
}
