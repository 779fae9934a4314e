#include "materials/secondary_rays.h"

#include <atomic>
#include <chrono>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "materials/material_layer_shading.h"
#include "materials/material_services.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "materials/shading_interfaces.h"
#include "materials/surface_point.h"

namespace {

std::atomic<uint32_t> pollCount{0};
std::atomic<uint32_t> lastPollMs{0};
std::atomic<bool> cancelled{false};

uint32_t tickMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// True when the render was cancelled; polls on the first call, every 200 ms, and on every call
// while cancelled. The counters are shared without a lock: a race only moves the next poll.
bool renderCancelled() {
    const uint32_t now = tickMs();
    const uint32_t count = pollCount.load(std::memory_order_relaxed);
    const bool due = count % 10000 == 0 ||
                     uint32_t(now - lastPollMs.load(std::memory_order_relaxed)) > 200 ||
                     cancelled.load(std::memory_order_relaxed);
    if (!due) return false;
    lastPollMs.store(now, std::memory_order_relaxed);
    const bool stop = Service<MaterialServices>::get().pollCancelled();
    cancelled.store(stop, std::memory_order_relaxed);
    if (!stop) pollCount.store(count + 1, std::memory_order_relaxed);
    return stop;
}

Vector3 add(const Vector3& a, const Vector3& b, double s) {
    return {a[0] + b[0] * s, a[1] + b[1] * s, a[2] + b[2] * s};
}

// Casts one ray and adds the shaded colour of its hit, faded with distance.
void traceOne(TracedRay& ray, Scene* scene, double falloffStart, double falloffEnd, float sum[4]) {
    MaterialServices& services = Service<MaterialServices>::get();
    if (!services.castRay(ray, scene, falloffEnd > 0.0 ? falloffEnd : 0.0)) return;
    float colour[4] = {0, 0, 0, 0};
    shadeRayHit(ray, colour);
    if (colour[3] < 0.0f) return;
    if (falloffEnd > 0.0 && falloffStart != falloffEnd && ray.distance > falloffStart) {
        const double fade = 1.0 - (ray.distance - falloffStart) / (falloffEnd - falloffStart);
        for (float& c : colour)
            c = float(c * fade);
    }
    for (int i = 0; i < 4; ++i)
        sum[i] += colour[i];
}

}  // namespace

bool spreadsSecondaryRays(const SurfacePoint& point, int numRays, double spread) {
    return numRays > 1 && spread > 0.0 && point.traceDepth == 0;
}

Vector3 refractDirection(const Vector3& d, const Vector3& n, double refraction) {
    double cosI = -dotVector3(n, d);
    Vector3 normal = n;
    double eta = 1.0 / refraction;
    if (cosI < 0.0) {
        eta = refraction;
        normal = {-n[0], -n[1], -n[2]};
        cosI = -cosI;
    }
    const double k = 1.0 - eta * eta * (1.0 - cosI * cosI);
    if (k < 0.0) return normalizeVector3(add(d, normal, 2.0 * cosI));
    return normalizeVector3(add({d[0] * eta, d[1] * eta, d[2] * eta}, normal, eta * cosI - std::sqrt(k)));
}

float* traceSecondaryRays(float out[4], Scene* scene, SurfacePoint& point, double reflectWeight,
                          double refractWeight, double refraction, double falloffStart,
                          double falloffEnd, const Vector3* sampleDirection,
                          const Vector3* incomingDirection) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    if (renderCancelled() || point.traceDepth >= kMaxSecondaryRayDepth) return out;
    float sum[4] = {0, 0, 0, 0};
    const Vector3& n = point.normal;
    const Vector3 d = incomingDirection
                          ? *incomingDirection
                          : normalizeVector3({point.position[0] - point.eye[0],
                                              point.position[1] - point.eye[1],
                                              point.position[2] - point.eye[2]});
    const double cosI = -dotVector3(n, d);

    auto makeRay = [&](const Vector3& direction, double weight, TracedRay& ray) {
        ray.origin = add(point.position, direction, 0.1);
        ray.direction = direction;
        ray.depth = point.traceDepth + 1;
        ray.noShadow = point.noShadow;
        ray.weight = weight;
    };
    const double reflected = point.rayWeight * reflectWeight;
    const double refracted = point.rayWeight * refractWeight;

    if (reflectWeight > 0.0 && reflected >= kMinSecondaryRayWeight) {
        TracedRay ray;
        makeRay(normalizeVector3(cosI >= 0.0 ? add(d, n, 2.0 * cosI) : d), reflected, ray);
        ray.traced = true;
        traceOne(ray, scene, falloffStart, falloffEnd, sum);
    }
    if (refractWeight > 0.0 && refracted >= kMinSecondaryRayWeight) {
        Vector3 direction;
        if (refraction <= 0.0 || refraction == 1.0 || !std::isfinite(refraction)) {
            direction = sampleDirection ? *sampleDirection : d;
        } else {
            direction = refractDirection(d, n, refraction);
            if (sampleDirection)
                direction = transformPoint(makeRotationBetweenVectors({0, 1, 0}, direction),
                                           *sampleDirection);
        }
        TracedRay ray;
        makeRay(direction, refracted, ray);
        ray.traced = point.traced;
        ray.exclusions = point.exclusions;
        traceOne(ray, scene, falloffStart, falloffEnd, sum);
    }
    for (int i = 0; i < 4; ++i)
        out[i] = sum[i];
    return out;
}

void shadeRayHit(TracedRay& ray, float result[4]) {
    RayHitSurface* surface = ray.surface;
    if (!surface) return;
    const MaterialStack* stack = surface->elementMaterial(ray.part);
    if (!stack) return;
    bool shades = false, projected = false;
    for (int i = 0; i < stack->getItemCount(); ++i) {
        const MaterialStackItem* item = stack->getItem(i);
        shades = shades || asMaterial(item->getMaterial());
        projected = projected || item->isProjected();
    }
    // A part with no material leaves the result as it was.
    if (!shades) return;

    SurfacePoint point;
    point.traceDepth = ray.depth;
    point.rayWeight = ray.weight;
    point.traced = ray.traced;
    point.noShadow = ray.noShadow;
    point.eye = ray.origin;
    point.partIndex = point.partIndex2 = ray.part;
    point.passIndex = 0;
    point.flags = 0;
    point.rendererValue = 0;
    point.ua = point.ub = point.u = ray.texCoords[0];
    point.va = point.vb = point.v = ray.texCoords[1];
    point.w = ray.texCoords[2];
    point.Pu = {ray.texCoords[3], ray.texCoords[4], ray.texCoords[5]};
    point.Pv = {ray.texCoords[6], ray.texCoords[7], ray.texCoords[8]};
    point.position = ray.hitPoint;
    point.normal = ray.hitNormal;
    if (dotVector3(point.normal, ray.direction) > 0.0)
        point.normal = {-point.normal[0], -point.normal[1], -point.normal[2]};
    for (int i = 0; i < 4; ++i) {
        point.cornerPositions[i] = ray.hitPoint;
        point.cornerNormals[i] = point.normal;
    }
    if (projected) {
        point.objectPosition = transformPoint(surface->positionMappingMatrix(), ray.hitPoint);
        point.objectNormal = transformVector(surface->normalMappingMatrix(), ray.hitNormal);
    }
    point.opacity = surface->opacity();
    if (point.opacity < 1.0)
        if (SceneMember* excluded = surface->exclusionMember()) ray.exclusions.append(excluded);
    point.exclusions = ray.exclusions;

    // Every layer of the stack, with its mapping, tiling and blend, as the renderers shade it.
    MappingPoint mapping;
    mapping.surface = &point;
    mapping.position = point.objectPosition;
    mapping.normal = point.objectNormal;
    mapping.meshUVMin = mapping.meshUVMax = {ray.texCoords[0], ray.texCoords[1], ray.texCoords[2]};
    LayerShadingOptions options;
    options.b = -1;  // each material's own style
    shadeMaterialStack(*stack, result, mapping, options);
}
