// The channels that do more than composite their layers: the bump channel's height field and the
// reflectivity channel's environment look-up and traced reflections.

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "materials/material_channel_kinds.h"
#include "materials/pixel_compositing.h"
#include "materials/secondary_rays.h"
#include "materials/surface_point.h"

namespace {

// The texture-space offset of the point bump samples and the footprint width used when it is 0,
// both single-precision values.
constexpr double kBumpStep = double(0.002f);
constexpr double kFootprintFallback = double(0.001f);
constexpr double kBumpSlope = 15.0;
constexpr double kBumpAmount = 3.0;

void clear(float out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
}

// n + s du (n x pv) - s dv (n x pu), normalised.
Vector3 tilt(const Vector3& n, const Vector3& pu, const Vector3& pv, double sdu, double sdv) {
    const Vector3 a = crossVector3(n, pv), b = crossVector3(n, pu);
    return normalizeVector3({n[0] + sdu * a[0] - sdv * b[0], n[1] + sdu * a[1] - sdv * b[1],
                             n[2] + sdu * a[2] - sdv * b[2]});
}

}  // namespace

// ------------------------------------------------------------------------------------ bump

double MaterialChannelBump::heightAt(double ua, double va, double ub, double vb, double time,
                                     float* rgba) const {
    float sample[4];
    evaluateLayers(sample, true, ua, va, ub, vb, time, nullptr, false, 0, 0, false, false);
    if (rgba) std::copy(sample, sample + 4, rgba);
    return sample[3];
}

void MaterialChannelBump::evaluate(float out[4], Scene*, SurfacePoint& point, double time, bool,
                                   int, int) const {
    if (!isActive() || amount_ == 0.0 || getLayerCount() == 0) return clear(out);
    const double u = point.ua, v = point.va;
    const double h1 = heightAt(u - kBumpStep, v, u - kBumpStep, v, time, nullptr);
    const double h2 = heightAt(u, v - kBumpStep, u, v - kBumpStep, time, nullptr);
    const double h0 = heightAt(u, v, u, v, time, out);
    const double du = float(kBumpSlope * (h0 - h1));
    const double dv = float(kBumpSlope * (h0 - h2));
    const double s = kBumpAmount * amount_;
    point.normal = tilt(point.normal, point.Pu, point.Pv, s * du, s * dv);
    if (point.flags & SurfacePoint::kHasCorners)
        for (Vector3& corner : point.cornerNormals)
            corner = tilt(corner, point.Pu, point.Pv, s * du, s * dv);
}

void MaterialChannelBump::perturbNormal(const SurfacePoint& point, double time,
                                        Vector3& normal) const {
    if (amount_ == 0.0 || getLayerCount() == 0) return;
    double wu = float(point.ub - point.ua), wv = float(point.vb - point.va);
    if (wu == 0.0) wu = kFootprintFallback;
    if (wv == 0.0) wv = kFootprintFallback;
    const double ha = heightAt(point.ua - wu, point.va, point.ub - wu, point.vb, time, nullptr);
    const double hb = heightAt(point.ua, point.va - wv, point.ub, point.vb - wv, time, nullptr);
    const double hc = heightAt(point.ua, point.va, point.ub, point.vb, time, nullptr);
    const double s = kBumpAmount * amount_;
    normal = tilt(normal, point.Pu, point.Pv, s * (hc - ha), s * (hc - hb));
}

// ---------------------------------------------------------------------------- reflectivity

namespace {

// The environment picture's coordinates of a reflected direction: u around the vertical from
// -z, v from straight down (0) to straight up (1).
void directionToUV(const Vector3& r, double& u, double& v) {
    double theta = (r[0] == 0.0 && r[2] == 0.0) ? 0.0 : std::atan2(-r[0], -r[2]);
    if (theta < 0.0) theta += 6.2831854;
    u = theta * 0.1591549;
    v = std::min((std::asin(std::clamp(r[1], -1.0, 1.0)) + 1.5707963) * 0.3183098, 1.0);
}

Vector3 reflectedView(const Vector3& eye, const Vector3& position, const Vector3& normal) {
    if (std::isnan(position[0]) || std::isnan(position[1]) || std::isnan(position[2]))
        return normalizeVector3(Vector3{0, 0, 0});
    const Vector3 view = normalizeVector3(
        {eye[0] - position[0], eye[1] - position[1], eye[2] - position[2]});
    const double k = 2.0 * dotVector3(normal, view);
    return normalizeVector3(
        {k * normal[0] - view[0], k * normal[1] - view[1], k * normal[2] - view[2]});
}

// The environment picture (the channel's layers) over the box of directions the point and its
// corners reflect the view into; a box that straddles the picture's seam is looked up in two
// pieces weighted by their areas.
void lookUpEnvironment(const MaterialChannel& channel, const SurfacePoint& point, double time,
                       float environment[4]) {
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    const int samples = point.traced ? 1 : 5;
    for (int i = 0; i < samples; ++i) {
        const bool own = i == samples - 1;
        const Vector3 r =
            own ? reflectedView(point.eye, point.position, point.normal)
                : reflectedView(point.eye, point.cornerPositions[i], point.cornerNormals[i]);
        double u, v;
        directionToUV(r, u, v);
        if (i == 0) {
            umin = umax = u;
            vmin = vmax = v;
        } else if (!own) {
            umin = std::min(umin, u);
            umax = std::max(umax, u);
            vmin = std::min(vmin, v);
            vmax = std::max(vmax, v);
        }
        if (own && samples > 1) {
            // The point outside the corners' box, or a box over half the picture, means the
            // corners straddle the seam: the box runs the other way round.
            if (u < umin || u > umax || umax - umin > 0.5) std::swap(umin, umax);
            if (v < vmin || v > vmax || vmax - vmin > 0.5) std::swap(vmin, vmax);
        }
    }
    auto lookUp = [&](double u0, double v0, double u1, double v1, float* c) {
        channel.evaluateLayers(c, false, u0, v0, u1, v1, time, nullptr, true, 0, 0, false, false);
    };
    if (umin <= umax && vmin <= vmax) {
        lookUp(umin, vmin, umax, vmax, environment);
    } else {
        const bool uWraps = umin > umax, vWraps = vmin > vmax;
        const double a0u = uWraps ? 0.0 : umin, a0v = vWraps ? 0.0 : vmin;
        const double b1u = uWraps ? 1.0 : umax, b1v = vWraps ? 1.0 : vmax;
        float ca[4], cb[4];
        lookUp(a0u, a0v, umax, vmax, ca);
        lookUp(umin, vmin, b1u, b1v, cb);
        const double aA = (umax - a0u) * (vmax - a0v);
        const double aB = (b1u - umin) * (b1v - vmin);
        if (aA + aB != 0.0)
            for (int i = 0; i < 4; ++i)
                environment[i] = float(ca[i] * aA / (aA + aB) + cb[i] * aB / (aA + aB));
    }
}

}  // namespace

void MaterialChannelReflectivity::evaluate(float out[4], Scene* scene, SurfacePoint& point,
                                           double time, bool, int, int) const {
    clear(out);
    if (!isActive() || (amount_ == 0.0 && raytraceAmount_ == 0.0) ||
        (raytraceAmount_ == 0.0 && getLayerCount() == 0))
        return;

    float environment[4] = {0, 0, 0, 0};
    if (amount_ > 0.0) {
        // A channel without an active layer has no picture to look up: wherever the reflected
        // view points, the look-up gives transparent black, so the directions are not made.
        if (countActiveLayers() > 0) lookUpEnvironment(*this, point, time, environment);
        for (float& c : environment)
            c = float(c * amount_);
    }

    float traced[4] = {0, 0, 0, 0};
    if (raytraceAmount_ > 0.0) {
        const Vector3 normal = point.normal;
        const Vector3Array& directions = getRayDirections();
        const int rays = std::min(getNumRays(), directions.count());
        // The amount is the most a reflected ray's colour adds: the tracer's weight.
        if (spreadsSecondaryRays(point, getNumRays(), getSpread()) && rays > 0) {
            const Matrix4 turn = makeRotationBetweenVectors({0, 1, 0}, normal);
            for (int i = 0; i < rays; ++i) {
                point.normal = transformPoint(turn, directions[i]);
                float one[4];
                traceSecondaryRays(one, scene, point, raytraceAmount_, 0.0, 1.0, falloffStart_,
                                   falloffEnd_, nullptr, nullptr);
                for (int c = 0; c < 4; ++c)
                    traced[c] += one[c];
            }
            // The direction set may hold fewer rays than asked (k x k of them): average what ran.
            for (float& c : traced)
                c = float(c * (1.0 / rays));
            point.normal = normal;
        } else {
            traceSecondaryRays(traced, scene, point, raytraceAmount_, 0.0, 1.0, falloffStart_,
                               falloffEnd_, nullptr, nullptr);
        }
        for (float& c : traced)
            c = float(c * raytraceAmount_);
    }

    if (amount_ > 0.0) {
        blendNormal(traced, environment, true, true);
        std::copy(environment, environment + 4, out);
    } else {
        std::copy(traced, traced + 4, out);
    }
}
