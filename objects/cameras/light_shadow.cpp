// A light's shadow at a surface point: looked up in the light's shadow buffer, or traced with one
// or many shadow rays spread over the light.

#include <cmath>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "geometry/vector_helpers.h"
#include "materials/ray_directions.h"
#include "objects/base/object_services.h"
#include "objects/cameras/light.h"

namespace {

// The shared sample tables: one sample at the light's centre and the disks of the soft-shadow
// counts. Built once, on first use, and only read afterwards.
struct LightSampleTables {
    static constexpr int kDiskCounts[] = {4, 16, 36, 64, 144, 256};
    Vector3Array single;
    Vector3Array disks[std::size(kDiskCounts)];

    LightSampleTables() {
        single.append({0, 1, 0});
        for (std::size_t i = 0; i < std::size(kDiskCounts); ++i)
            makeRayDirections(disks[i], kDiskCounts[i], false, 0.0);
    }
};

const LightSampleTables& sampleTables() {
    static const LightSampleTables tables;
    return tables;
}

}  // namespace

const Vector3Array& getLightSampleTable(int rayCount) {
    const LightSampleTables& tables = sampleTables();
    if (rayCount == 1) return tables.single;
    for (std::size_t i = 0; i < std::size(LightSampleTables::kDiskCounts); ++i)
        if (LightSampleTables::kDiskCounts[i] == rayCount) return tables.disks[i];
    return tables.disks[2];
}

void buildLightSampleTables() {
    sampleTables();
}

float Light::computeShadow(const Vector3& point, const Vector3& normal) const {
    const LightShadowSettings settings = objectServices().lightShadowSettings();
    if (!settings.renderShadows || !castsShadows()) return 1.0f;
    if (!settings.rayTraceShadows) return shadowFromBuffer(point);
    return tracedShadow(point, normal, settings.numShadowRays, settings.shadowsHaveTransparency);
}

float Light::shadowFromBuffer(const Vector3& point) const {
    const LightShadowMap* buffer = shadowBuffer_;
    if (!buffer) return 1.0f;
    const Vector3 q = transformPoint(buffer->getLightMatrix(), point);
    const double depth = -q[2];
    const double width = buffer->getMapWidth();
    const double height = buffer->getMapHeight();
    double x, y;
    if (type_ == kDirectional) {
        double bounds[6];
        buffer->getProjectionBounds(bounds);
        const double u = (q[0] - bounds[0]) / (bounds[3] - bounds[0]);
        const double v = (q[1] - bounds[1]) / (bounds[4] - bounds[1]);
        x = std::trunc(width * u + 0.5);
        y = std::trunc(height * v + 0.5);
    } else {
        double f = buffer->getFocalValue();
        if (depth > 0.001) f /= depth;
        x = std::trunc(width * q[0] * f + width * 0.5 + 0.5);
        y = std::trunc(height * q[1] * f + height * 0.5 + 0.5);
    }
    // Also a position that is not a number lies outside.
    if (!(x >= 0.0 && x < width && y >= 0.0 && y < height)) return 1.0f;
    const double lit = buffer->shadowFactor(int(x), int(y), depth);
    return float(lit >= 1.0 ? lit : 1.0 - (1.0 - lit) * shadowDarkness_);
}

float Light::tracedShadow(const Vector3& point, const Vector3& normal, int rayCount,
                          bool transparent) const {
    const Vector3Array& samples = getLightSampleTable(shadowSoftness_ <= 1 ? 1 : rayCount);
    const bool spread = samples.count() > 1;
    const double radius = 5.0 * shadowSoftness_;
    const double shadowed = 1.0 - shadowDarkness_;
    ObjectServices& services = objectServices();
    Scene* scene = getScene();

    double sum = 0.0;
    for (int i = 0; i < samples.count(); ++i) {
        const Vector3& o = samples[i];
        if (type_ == kAmbient) {
            sum += 1.0;
            continue;
        }
        Vector3 toLight;
        double reach = 0.0;  // no limit
        double cone = 1.0;
        if (type_ == kDirectional) {
            toLight = spread ? normalizeVector3(transformVector(
                                   worldRotation_, {o[0] * radius, o[1] * radius, 1000.0}))
                             : worldDirection_;
        } else {
            Vector3 source = worldPosition_;
            if (spread) {
                const Vector3 offset = transformVector(worldRotation_, o);
                for (int k = 0; k < 3; ++k)
                    source[k] += radius * offset[k];
            }
            toLight = normalizeVector3(subtractVectors3(source, point), &reach);
            if (type_ == kSpot) {
                const double c =
                    -dotVector3(worldDirection_, normalizeVector3(subtractVectors3(point, source)));
                if (c < outerCone_) return float(shadowed);
                cone = coneFactor(c);
            }
        }
        if (!(dotVector3(normal, toLight) > 0.0)) return float(shadowed);

        const Vector3 origin = {point[0] + 0.1 * toLight[0], point[1] + 0.1 * toLight[1],
                                point[2] + 0.1 * toLight[2]};
        double hitDistance = 0.0;
        double opacity = 1.0;
        const bool hit = services.traceShadowRay(scene, origin, toLight, reach, !transparent,
                                                 hitDistance, transparent ? &opacity : nullptr);
        double value = 1.0;
        if (hit && (type_ == kDirectional || hitDistance < reach)) value = shadowed * cone;
        if (value < 1.0 && transparent)
            value = opacity <= 0.0 ? 1.0 : (1.0 - opacity) * (1.0 - value) + value;
        sum += value;
    }
    return float(sum / samples.count());
}
