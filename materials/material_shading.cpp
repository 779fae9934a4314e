// MaterialX::shade: the per-point lighting model of the software renderer and the ray tracer.
// It evaluates the channels the style and the channel mask select, applies opacity and
// transparency, traces transmitted rays when the surface lets light through and bends it, loops
// over the scene's lights with shadows, adds highlights and reflections, and applies the Cartoon
// tone steps, the ShadowCatcher's shadow alpha and the Fresnel blend of the two materials. The
// result is premultiplied: red, green and blue never exceed alpha.
//
// It keeps no state and writes only to its arguments (the point's normals through bump), so the
// renderers call it from parallel loops with a point per thread; it allocates nothing on its
// usual path.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "materials/material_services.h"
#include "materials/material_x.h"
#include "materials/pixel_compositing.h"
#include "materials/secondary_rays.h"
#include "materials/shading_helpers.h"
#include "materials/shading_interfaces.h"
#include "materials/surface_point.h"

namespace {

constexpr double kStaticTime = -10.0;
constexpr double kDegreesPerRadian = 57.2957786667;

void setColour(float out[4], float r, float g, float b, float a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

void scale4(float c[4], double k) {
    for (int i = 0; i < 4; ++i)
        c[i] = float(c[i] * k);
}

// The reflectivity map of a single-map request: with a transparency amount, the map is pulled
// towards its grey value (no channel brighter than it) by that amount.
void foldTransparency(float r[4], double amount) {
    if (!(amount > 0.0)) return;
    const float l = float(shaderGrey(r));
    const float grey[4] = {std::min(r[0], l), std::min(r[1], l), std::min(r[2], l), l};
    lerpColor(r, r, grey, float(amount));
}

}  // namespace

void MaterialX::shadeSingleMap(float result[4], const SurfacePoint& point, int mask,
                               double time) const {
    const bool second = mask & (ShadeOptions::kSecondColor | ShadeOptions::kSecondSpecular |
                                ShadeOptions::kSecondBump | ShadeOptions::kSecondReflectivity);
    const int m = second ? 1 : 0;
    const bool draft = Service<MaterialServices>::get().draftGLShaders();
    const MaterialChannelTransparency* t = transparencyChannel(m);
    const double amount = !draft && t->isActive() ? t->getAmount() : 0.0;
    if (mask & (ShadeOptions::kReflectivity | ShadeOptions::kSecondReflectivity)) {
        reflectivityChannel(m)->evaluateWithDefaults(result, false, point.u, point.v, time);
        if (!draft) foldTransparency(result, amount);
        return;
    }
    float c[4] = {0, 0, 0, 0};
    double ta = 1.0;
    double used = 0.0;
    if (mask & (ShadeOptions::kColor | ShadeOptions::kSecondColor)) {
        colorChannel(m)->evaluateWithDefaults(c, false, point.u, point.v, time);
        float alpha[4];
        t->evaluateWithDefaults(alpha, true, point.u, point.v, time);
        ta = alpha[3];
        used = amount;
    } else if (mask & (ShadeOptions::kSpecular | ShadeOptions::kSecondSpecular)) {
        specularChannel(m)->evaluateWithDefaults(c, false, point.u, point.v, time);
    } else if (mask & (ShadeOptions::kBump | ShadeOptions::kSecondBump)) {
        bumpChannel(m)->evaluateWithDefaults(c, true, point.u, point.v, time);
    }
    if (point.opacity < 1.0) scale4(c, point.opacity);
    scale4(c, ta * (1.0 - used));
    // Never lit and nothing traced: the map itself, premultiplied and within 0..1.
    for (int i = 0; i < 3; ++i)
        result[i] = std::min({c[i], c[3], 1.0f});
    result[3] = std::min(c[3], 1.0f);
}

float* MaterialX::shade(float F[4], SurfacePoint& point, const ShadeOptions& o) const {
    const int style = o.styleOverride >= 0 ? o.styleOverride : style_;
    if (style == kMatte) {
        setColour(F, 0, 0, 0, -1.0f);
        return F;
    }
    MaterialServices& services = Service<MaterialServices>::get();
    Scene* scene = getScene();
    const int mi = o.materialIndex == 1 ? 1 : 0;

    // The second material, shaded first at the same point with the normals put back after.
    float M2[4] = {0, 0, 0, 0};
    if (style_ == kFresnel && !o.singleMap && mi == 0) {
        const Vector3 objectNormal = point.objectNormal, normal = point.normal;
        Vector3 corners[4];
        std::copy(point.cornerNormals, point.cornerNormals + 4, corners);
        ShadeOptions second = o;
        second.materialIndex = 1;
        second.passA = second.passB = 0;
        second.singleMap = false;
        shade(M2, point, second);
        point.objectNormal = objectNormal;
        point.normal = normal;
        std::copy(corners, corners + 4, point.cornerNormals);
    }

    const int mask = o.channelMask ? o.channelMask : ShadeOptions::kAll;
    const bool lit = isLit(style) && point.passIndex >= 0;
    const double time = o.staticTime ? kStaticTime : services.sceneTimeSeconds();

    if (style == kAbsolute && o.singleMap) {
        shadeSingleMap(F, point, mask, time);
        return F;
    }

    double Ta = 1.0, amount = 0.0, refraction = 1.0, spread = 0.0;
    int numRays = 1;
    const Vector3Array* rayDirections = nullptr;
    float C[4] = {0, 0, 0, 0}, S[4] = {0, 0, 0, 0}, R[4] = {0, 0, 0, 0}, T[4] = {0, 0, 0, 0};
    bool colourEvaluated = false, specularEvaluated = false;
    float scratch[4];

    const MaterialChannelColor* colour = colorChannel(mi);
    const MaterialChannelSpecular* specular = specularChannel(mi);
    const MaterialChannelBump* bump = bumpChannel(mi);
    const MaterialChannelTransparency* transparency = transparencyChannel(mi);
    const MaterialChannelReflectivity* reflectivity = reflectivityChannel(mi);

    auto evaluateTransparency = [&] {
        transparency->evaluate(scratch, scene, point, time, lit, 0, 0);
        Ta = scratch[3];
        if (!transparency->isActive()) return;
        amount = transparency->getAmount();
        refraction = transparency->getRefraction();
        numRays = transparency->getNumRays();
        spread = transparency->getSpread();
        rayDirections = &transparency->getRayDirections();
    };

    switch (style) {
        case kStandard:
        case kCartoon:
        case kWireframe:
        case kHiddenLine:
        case kFresnel: {
            if (mask & ShadeOptions::kBump) bump->evaluate(scratch, scene, point, time, lit, 0, 0);
            const bool fill = style == kHiddenLine && point.passIndex < 0;
            if (mask & ShadeOptions::kColor) {
                if (fill) {
                    std::memcpy(C, hiddenFillColor_.data(), sizeof C);
                    Ta = hiddenFillColor_[3];
                } else {
                    colour->evaluate(C, scene, point, time, lit, 0, 0);
                }
                colourEvaluated = true;
            }
            if (mask & ShadeOptions::kSpecular) {
                specular->evaluate(S, scene, point, time, lit, 0, 0);
                specularEvaluated = true;
                if (style != kStandard || specular->countActiveLayers() == 0) S[3] *= C[3];
            }
            if ((mask & ShadeOptions::kColor) && !fill) evaluateTransparency();
            if (mask & ShadeOptions::kReflectivity)
                reflectivity->evaluate(R, scene, point, time, lit, 0, 0);
            break;
        }
        case kShadowCatcher:
            colourEvaluated = true;
            amount = 1.0;
            break;
        case kAbsolute:
            if (mask & ShadeOptions::kBump) bump->evaluate(scratch, scene, point, time, lit, 0, 0);
            if (mask & ShadeOptions::kColor) {
                colour->evaluate(C, scene, point, time, lit, o.passA, o.passB);
                colourEvaluated = true;
                evaluateTransparency();
            }
            if (mask & ShadeOptions::kReflectivity) {
                if (mask != ShadeOptions::kAll) {
                    reflectivity->evaluateWithDefaults(F, false, point.u, point.v, time);
                    foldTransparency(F, amount);
                    return F;
                }
                reflectivity->evaluate(R, scene, point, time, lit, 0, 0);
                setColour(S, 1, 1, 1, 1);
            }
            break;
        default:
            break;  // an unknown style evaluates nothing: transparent black below
    }

    // Opacity and transparency.
    if (point.opacity < 1.0) {
        scale4(C, point.opacity);
        scale4(S, point.opacity);
        scale4(R, point.opacity);
    }
    const double k = Ta * C[3];
    const double tr = Ta * (1.0 - amount);
    if (colourEvaluated)
        scale4(C, tr);
    else
        C[3] = float(tr);

    // Light passing through.
    Vector3 D = normalizeVector3({point.position[0] - point.eye[0],
                                  point.position[1] - point.eye[1],
                                  point.position[2] - point.eye[2]});
    const bool bends = (mask & ShadeOptions::kColor) &&
                       (point.traced || refraction != 1.0 || (numRays > 1 && spread > 0.0)) &&
                       (point.opacity < 1.0 || C[3] < 1.0f) && o.styleOverride == -1;
    if (bends && (mask & ShadeOptions::kBump)) bump->perturbNormal(point, time, D);
    if ((point.traced && style == kShadowCatcher) || bends) {
        const double transmittance = 1.0 - C[3];
        if (numRays <= 1 || spread <= 0.0 || !rayDirections) {
            traceSecondaryRays(T, scene, point, 0.0, transmittance, refraction, 0.0, 0.0, nullptr,
                               &D);
        } else {
            const Matrix4 turn = makeRotationBetweenVectors({0, 1, 0}, D);
            const int rays = std::min(numRays, rayDirections->count());
            for (int i = 0; i < rays; ++i) {
                const Vector3 sample =
                    refraction == 1.0 ? transformPoint(turn, (*rayDirections)[i])
                                      : (*rayDirections)[i];
                float one[4];
                traceSecondaryRays(one, scene, point, 0.0, transmittance, refraction, 0.0, 0.0,
                                   &sample, &D);
                for (int c = 0; c < 4; ++c)
                    T[c] += one[c];
            }
            if (rays > 0) scale4(T, 1.0 / rays);
        }
    }

    // Nothing to show.
    if (!(style == kFresnel || style == kShadowCatcher ||
          (colourEvaluated && (C[3] > 0.0f || R[3] > 0.0f || T[3] > 0.0f)) ||
          ((lit || (mask & ShadeOptions::kReflectivity)) && (S[3] != 0.0f || R[3] != 0.0f)))) {
        setColour(F, 0, 0, 0, 0);
        return F;
    }

    const double brightness = specularEvaluated ? specular->getBrightness() : 0.0;
    const double sharpness = specularEvaluated ? specular->getSharpness() : 0.0;

    // Lights.
    float A[4] = {0, 0, 0, 0}, L[4] = {0, 0, 0, 0}, Sp[4] = {0, 0, 0, 0};
    double dsum = 0.0;
    if (lit) {
        bool firstCartoonLight = true;
        const int lights = services.shadingLightCount(scene);
        const int shadowDepth = services.maxShadowBounces() + 1;
        const float white[4] = {1, 1, 1, 1};
        for (int i = 0; i < lights; ++i) {
            const ShadingLight* light = services.shadingLight(scene, i);
            if (!light) continue;
            const float* lc = light->getColor();
            if (light->getLightType() == ShadingLight::kAmbient) {
                if (style == kShadowCatcher) continue;
                const double intensity = light->getIntensity();
                for (int c = 0; c < 3; ++c)
                    A[c] += float(lc[c] * intensity);
                A[3] += float(lc[3] * intensity);
                for (int c = 0; c < 3; ++c)
                    A[c] *= C[c];
                if (point.opacity < 1.0) scale4(A, point.opacity);
                continue;
            }
            double s = 1.0;
            if (!point.noShadow && point.traceDepth < shadowDepth && isLit())
                s = light->computeShadow(point.position, point.normal);
            if (colourEvaluated) {
                const double d = s <= 0.0 ? 0.0 : light->computeAttenuation(point.position, point.normal) * s;
                if (style == kCartoon) {
                    dsum += d;
                    if (firstCartoonLight) std::memcpy(L, C, sizeof L);
                    firstCartoonLight = false;
                } else if (style == kShadowCatcher) {
                    if (s < 1.0) L[3] += float(1.0 - s);
                } else if (d > 0.0) {
                    for (int c = 0; c < 4; ++c)
                        L[c] += float(C[c] * lc[c] * d);
                }
            }
            if (!specularEvaluated) continue;
            const double w = s * brightness;
            if (!(w > 0.0) || !(S[3] > 0.0f)) continue;
            float h[4];
            light->computeHighlight(h, point.eye, point.position, point.normal, sharpness,
                                    style == kCartoon ? white : lc);
            float P[4];
            for (int c = 0; c < 4; ++c)
                P[c] = h[c] * S[c];
            if (style == kCartoon) {
                if (P[0] > 0.25f) {
                    setColour(Sp, 1, 1, 1, 1);
                } else if (P[0] >= 0.23f) {
                    const double t = std::clamp((0.25 - P[0]) * 50.0, 0.0, 1.0);
                    const float v = float(((1.0 - t) + t * Sp[3]) * S[3]);
                    setColour(Sp, v, v, v, v);
                }
            } else {
                for (int c = 0; c < 4; ++c)
                    Sp[c] += float(P[c] * w);
            }
        }
        if (style != kShadowCatcher) L[3] = C[3];
    } else {
        std::memcpy(L, C, sizeof L);
    }

    // Cartoon tones.
    if (style == kCartoon) {
        if (Sp[3] > 0.0f) {
            const double g = 1.0 - Sp[3] * brightness;
            for (int c = 0; c < 3; ++c)
                Sp[c] = float(1.0 - (1.0 - L[c]) * g);
            Sp[3] = L[3];
        }
        if (dsum < 0.42) {
            const double t = std::min((0.42 - dsum) * 50.0, 1.0);
            float dark[4];
            cartoonDarkTone(L, dark);
            for (int c = 0; c < 4; ++c)
                L[c] = float(L[c] * (1.0 - t) + dark[c] * t);
        } else if (dsum >= 0.75 && dsum <= 0.76) {
            const double q = std::clamp((0.76 - dsum) * 100.0, 0.0, 1.0);
            for (int c = 0; c < 3; ++c)
                L[c] = float(L[c] * q + (1.0 - (1.0 - L[c]) * 0.5) * (1.0 - q));
            L[3] = float(L[3] * q + (1.0 - q));
        } else if (dsum > 0.76) {
            for (int c = 0; c < 3; ++c)
                L[c] = float(1.0 - (1.0 - L[c]) * 0.5);
            L[3] = 1.0f;
        }
    }

    // The result.
    setColour(F, 0, 0, 0, 0);
    if (colourEvaluated && L[3] > 0.0f) {
        for (int c = 0; c < 3; ++c)
            L[c] += A[c];
        if (style != kCartoon) {
            for (int c = 0; c < 3; ++c)
                L[c] = std::min(L[c], C[c]);
            L[3] = std::min(L[3], 1.0f);
        }
        if (o.premultiply)
            for (int c = 0; c < 3; ++c)
                L[c] *= L[3];
        for (int c = 0; c < 4; ++c)
            F[c] += L[c];
    }
    float Rw[4];
    for (int c = 0; c < 4; ++c)
        Rw[c] = R[c] * S[3];
    if (Rw[3] > 0.0f) {
        float pre[4];
        std::memcpy(pre, Rw, sizeof pre);
        premultiply(pre);
        lerpColor(Rw, Rw, pre, float(amount));
        if (k < 1.0) scale4(Rw, k);
        blendPixel(Rw, services.reflectivityBlendingStyle(), F, false);
    }
    if (Sp[3] > 0.0f) {
        for (float& c : Sp)
            c = float(std::min(c * Ta, 1.0));
        if (o.premultiply)
            for (int c = 0; c < 3; ++c)
                Sp[c] *= Sp[3];
        for (int c = 0; c < 4; ++c)
            F[c] += Sp[c];
    }
    for (int c = 0; c < 4; ++c)
        F[c] = std::min(F[c], 1.0f);

    if (style == kFresnel && mi == 0) {
        const double cosine = std::clamp(dotVector3(point.normal, D), -1.0, 1.0);
        double a = std::acos(cosine) * kDegreesPerRadian;
        if (a > 90.0) a = 180.0 - a;
        double f = a / 90.0;
        if (fresnelScale_ != 1.0) f = std::clamp((f - fresnelStart_) * fresnelScale_, 0.0, 1.0);
        if (fresnelBlend_ > 0.0) f = std::pow(f, fresnelBlend_ * 10.0);
        for (int c = 0; c < 4; ++c)
            F[c] = float(F[c] * (1.0 - f) + M2[c] * f);
    }

    if (T[3] > 0.0f) {
        blendNormal(F, T, false, false);
        std::memcpy(F, T, sizeof T);
    }
    for (int c = 0; c < 3; ++c)
        F[c] = std::min(F[c], F[3]);
    // Settings that are not numbers (a damaged file) must not reach the picture as such.
    for (int c = 0; c < 4; ++c)
        if (!std::isfinite(F[c])) F[c] = 0.0f;
    return F;
}
