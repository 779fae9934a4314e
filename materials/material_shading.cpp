// MaterialX::shade: the per-point lighting model of the software renderer and the ray tracer.
// It runs in phases over Rgba colours: the Fresnel style's second material first; the channels
// the style and the channel mask select; opacity and transparency; the transmitted rays when the
// surface lets light through and bends it; the scene's lights with shadows, highlights and the
// ShadowCatcher's shadow alpha; the Cartoon tone steps; the composition of colour, reflection
// and highlight; the Fresnel blend of the two materials; and what lies behind. The result is
// premultiplied: red, green and blue never exceed alpha.
//
// It keeps no state and writes only to its arguments (the point's normals through bump), so the
// renderers call it from parallel loops with a point per thread; it allocates nothing on its
// usual path. Pictures are compared bit for bit, so each phase keeps the order and precision of
// its floating-point operations (see rgba.h).

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "materials/material_services.h"
#include "materials/material_x.h"
#include "materials/pixel_compositing.h"
#include "materials/rgba.h"
#include "materials/secondary_rays.h"
#include "materials/shading_helpers.h"
#include "materials/shading_interfaces.h"
#include "materials/surface_point.h"

namespace {

constexpr double kStaticTime = -10.0;
constexpr double kDegreesPerRadian = 57.2957786667;

using MX = MaterialX;

void setColour(float out[4], const Rgba& colour) {
    std::copy(colour.c.begin(), colour.c.end(), out);
}

// The reflectivity map of a single-map request: with a transparency amount, the map is pulled
// towards its grey value (no channel brighter than it) by that amount.
void foldTransparency(float r[4], double amount) {
    if (!(amount > 0.0)) return;
    const float l = float(shaderGrey(r));
    const float grey[4] = {std::min(r[0], l), std::min(r[1], l), std::min(r[2], l), l};
    lerpColor(r, r, grey, float(amount));
}

// What every phase of one shading call reads.
struct ShadeCall {
    const MaterialX& material;
    SurfacePoint& point;
    const ShadeOptions& options;
    MaterialServices& services;
    Scene* scene;
    int style;
    int materialIndex;  // 0 or 1
    int mask;           // the channel mask, never 0
    bool lit;
    double time;

    bool wants(int channel) const { return (mask & channel) != 0; }
    void evaluate(const MaterialChannel& channel, float* out) const {
        channel.evaluate(out, scene, point, time, lit, 0, 0);
    }
};

// The transparency channel's answer: its map's alpha and, when active, how much light passes and
// how it bends.
struct Transmission {
    double alpha = 1.0;
    double amount = 0.0;
    double refraction = 1.0;
    double spread = 0.0;
    int numRays = 1;
    const Vector3Array* rayDirections = nullptr;
};

// The channels' colours at the point.
struct ChannelValues {
    Rgba colour, specular, reflectivity;
    bool colourEvaluated = false, specularEvaluated = false;
};

// What the lights gave: the ambient sum, the lit colour, the highlight and (Cartoon) the total
// diffuse amount.
struct LightSums {
    Rgba ambient, lit, highlight;
    double diffuseSum = 0.0;
};

// ---------------------------------------------------------------- the second material

// The Fresnel style's second material, shaded first at the same point; the normals it bends are
// put back after.
Rgba shadeSecondMaterial(const MaterialX& material, SurfacePoint& point, const ShadeOptions& o) {
    const Vector3 objectNormal = point.objectNormal, normal = point.normal;
    Vector3 corners[4];
    std::copy(point.cornerNormals, point.cornerNormals + 4, corners);
    ShadeOptions second = o;
    second.materialIndex = 1;
    second.passA = second.passB = 0;
    second.singleMap = false;
    Rgba result;
    material.shade(result.data(), point, second);
    point.objectNormal = objectNormal;
    point.normal = normal;
    std::copy(corners, corners + 4, point.cornerNormals);
    return result;
}

// ---------------------------------------------------------------- channels

void evaluateTransparency(const ShadeCall& call, Transmission& t) {
    const MaterialChannelTransparency& transparency =
        *call.material.transparencyChannel(call.materialIndex);
    float scratch[4];
    call.evaluate(transparency, scratch);
    t.alpha = scratch[3];
    if (!transparency.isActive()) return;
    t.amount = transparency.getAmount();
    t.refraction = transparency.getRefraction();
    t.numRays = transparency.getNumRays();
    t.spread = transparency.getSpread();
    t.rayDirections = &transparency.getRayDirections();
}

// The lit styles (Standard, Cartoon, Wireframe, HiddenLine, Fresnel). A HiddenLine fill sample
// takes the fill colour, and no transparency.
void evaluateLitChannels(const ShadeCall& call, ChannelValues& v, Transmission& t) {
    const MaterialX& m = call.material;
    const int mi = call.materialIndex;
    float scratch[4];
    if (call.wants(ShadeOptions::kBump)) call.evaluate(*m.bumpChannel(mi), scratch);
    const bool fill = call.style == MX::kHiddenLine && call.point.passIndex < 0;
    if (call.wants(ShadeOptions::kColor)) {
        if (fill) {
            v.colour = Rgba(m.hiddenFillColor());
            t.alpha = m.hiddenFillColor()[3];
        } else {
            call.evaluate(*m.colorChannel(mi), v.colour.data());
        }
        v.colourEvaluated = true;
    }
    if (call.wants(ShadeOptions::kSpecular)) {
        const MaterialChannelSpecular& specular = *m.specularChannel(mi);
        call.evaluate(specular, v.specular.data());
        v.specularEvaluated = true;
        if (call.style != MX::kStandard || specular.countActiveLayers() == 0)
            v.specular[3] *= v.colour[3];
    }
    if (call.wants(ShadeOptions::kColor) && !fill) evaluateTransparency(call, t);
    if (call.wants(ShadeOptions::kReflectivity))
        call.evaluate(*m.reflectivityChannel(mi), v.reflectivity.data());
}

// The Absolute style; false when a reflectivity map alone was asked for, which is then the
// whole result (into out).
bool evaluateAbsoluteChannels(const ShadeCall& call, ChannelValues& v, Transmission& t,
                              float out[4]) {
    const MaterialX& m = call.material;
    const int mi = call.materialIndex;
    float scratch[4];
    if (call.wants(ShadeOptions::kBump)) call.evaluate(*m.bumpChannel(mi), scratch);
    if (call.wants(ShadeOptions::kColor)) {
        m.colorChannel(mi)->evaluate(v.colour.data(), call.scene, call.point, call.time, call.lit,
                                     call.options.passA, call.options.passB);
        v.colourEvaluated = true;
        evaluateTransparency(call, t);
    }
    if (call.wants(ShadeOptions::kReflectivity)) {
        const MaterialChannelReflectivity& reflectivity = *m.reflectivityChannel(mi);
        if (call.mask != ShadeOptions::kAll) {
            reflectivity.evaluateWithDefaults(out, false, call.point.u, call.point.v, call.time);
            foldTransparency(out, t.amount);
            return false;
        }
        call.evaluate(reflectivity, v.reflectivity.data());
        v.specular = {1, 1, 1, 1};
    }
    return true;
}

// The channels of the style; false when the result is already final (into out). An unknown
// style evaluates nothing: transparent black.
bool evaluateChannels(const ShadeCall& call, ChannelValues& v, Transmission& t, float out[4]) {
    switch (call.style) {
        case MX::kStandard:
        case MX::kCartoon:
        case MX::kWireframe:
        case MX::kHiddenLine:
        case MX::kFresnel:
            evaluateLitChannels(call, v, t);
            return true;
        case MX::kShadowCatcher:
            v.colourEvaluated = true;
            t.amount = 1.0;
            return true;
        case MX::kAbsolute:
            return evaluateAbsoluteChannels(call, v, t, out);
        default:
            return true;
    }
}

// Opacity and transparency scale the channels; the colour's alpha becomes what the surface
// covers. Returns the transparency map's alpha times the colour's, before the amount.
double applyOpacity(const SurfacePoint& point, ChannelValues& v, const Transmission& t) {
    if (point.opacity < 1.0) {
        v.colour = v.colour * point.opacity;
        v.specular = v.specular * point.opacity;
        v.reflectivity = v.reflectivity * point.opacity;
    }
    const double coverage = t.alpha * v.colour[3];
    const double passed = t.alpha * (1.0 - t.amount);
    if (v.colourEvaluated)
        v.colour = v.colour * passed;
    else
        v.colour[3] = float(passed);
    return coverage;
}

// ---------------------------------------------------------------- transmission

// The light passing through the surface: one traced ray, or the mean of the spread rays turned
// about the view direction. A bending surface first tilts the view direction by its bump.
Rgba traceTransmission(const ShadeCall& call, const Transmission& t, float alpha, Vector3& view) {
    SurfacePoint& point = call.point;
    const bool bends = call.wants(ShadeOptions::kColor) &&
                       (point.traced || t.refraction != 1.0 || (t.numRays > 1 && t.spread > 0.0)) &&
                       (point.opacity < 1.0 || alpha < 1.0f) && call.options.styleOverride == -1;
    if (bends && call.wants(ShadeOptions::kBump))
        call.material.bumpChannel(call.materialIndex)->perturbNormal(point, call.time, view);
    Rgba through;
    if (!(point.traced && call.style == MX::kShadowCatcher) && !bends) return through;
    const double transmittance = 1.0 - alpha;
    if (!spreadsSecondaryRays(point, t.numRays, t.spread) || !t.rayDirections) {
        traceSecondaryRays(through.data(), call.scene, point, 0.0, transmittance, t.refraction, 0.0,
                           0.0, nullptr, &view);
        return through;
    }
    const Matrix4 turn = makeRotationBetweenVectors({0, 1, 0}, view);
    const int rays = std::min(t.numRays, t.rayDirections->count());
    for (int i = 0; i < rays; ++i) {
        const Vector3 sample = t.refraction == 1.0 ? transformPoint(turn, (*t.rayDirections)[i])
                                                   : (*t.rayDirections)[i];
        Rgba one;
        traceSecondaryRays(one.data(), call.scene, point, 0.0, transmittance, t.refraction, 0.0,
                           0.0, &sample, &view);
        through += one;
    }
    if (rays > 0) through = through * (1.0 / rays);
    return through;
}

// ---------------------------------------------------------------- lights

// An ambient light: its colour times the intensity added to the sum, whose colour is then
// multiplied by the surface colour (once per ambient light, as the lighting always did).
void addAmbient(const ShadeCall& call, const ShadingLight& light, const Rgba& colour,
                Rgba& ambient) {
    ambient += Rgba::from(light.getColor()) * light.getIntensity();
    ambient = ambient.rgbTimes(colour);
    if (call.point.opacity < 1.0) ambient = ambient * call.point.opacity;
}

// The diffuse share of a light of the shadow factor s.
void addDiffuse(const ShadeCall& call, const ShadingLight& light, double s, const Rgba& colour,
                bool& firstCartoonLight, LightSums& sums) {
    const SurfacePoint& point = call.point;
    const double d = s <= 0.0 ? 0.0 : light.computeAttenuation(point.position, point.normal) * s;
    if (call.style == MX::kCartoon) {
        sums.diffuseSum += d;
        if (firstCartoonLight) sums.lit = colour;
        firstCartoonLight = false;
    } else if (call.style == MX::kShadowCatcher) {
        if (s < 1.0) sums.lit[3] += float(1.0 - s);
    } else if (d > 0.0) {
        sums.lit += colour * Rgba::from(light.getColor()) * d;
    }
}

// The Cartoon highlight: white once its red passes 0.25, a narrow ramp below that, else nothing.
void stepCartoonHighlight(const Rgba& highlight, const Rgba& specular, Rgba& sum) {
    if (highlight[0] > 0.25f) {
        sum = {1, 1, 1, 1};
    } else if (highlight[0] >= 0.23f) {
        const double t = std::clamp((0.25 - highlight[0]) * 50.0, 0.0, 1.0);
        const float v = float(((1.0 - t) + t * sum[3]) * specular[3]);
        sum = {v, v, v, v};
    }
}

// The highlight of a light of the shadow factor s, weighted by the specular brightness.
void addHighlight(const ShadeCall& call, const ShadingLight& light, double s, double brightness,
                  double sharpness, const Rgba& specular, Rgba& sum) {
    static const float kWhite[4] = {1, 1, 1, 1};
    const double w = s * brightness;
    if (!(w > 0.0) || !(specular[3] > 0.0f)) return;
    const SurfacePoint& point = call.point;
    const bool cartoon = call.style == MX::kCartoon;
    Rgba h;
    light.computeHighlight(h.data(), point.eye, point.position, point.normal, sharpness,
                           cartoon ? kWhite : light.getColor());
    const Rgba lit = h * specular;
    if (cartoon)
        stepCartoonHighlight(lit, specular, sum);
    else
        sum += lit * w;
}

// Every light of the scene in turn; unlit, the colour as it is.
LightSums gatherLights(const ShadeCall& call, const ChannelValues& v, double brightness,
                       double sharpness) {
    LightSums sums;
    if (!call.lit) {
        sums.lit = v.colour;
        return sums;
    }
    const SurfacePoint& point = call.point;
    bool firstCartoonLight = true;
    const int lights = call.services.shadingLightCount(call.scene);
    const int shadowDepth = call.services.maxShadowBounces() + 1;
    for (int i = 0; i < lights; ++i) {
        const ShadingLight* light = call.services.shadingLight(call.scene, i);
        if (!light) continue;
        if (light->getLightType() == ShadingLight::kAmbient) {
            if (call.style != MX::kShadowCatcher) addAmbient(call, *light, v.colour, sums.ambient);
            continue;
        }
        double s = 1.0;
        if (!point.noShadow && point.traceDepth < shadowDepth && call.material.isLit())
            s = light->computeShadow(point.position, point.normal);
        if (v.colourEvaluated) addDiffuse(call, *light, s, v.colour, firstCartoonLight, sums);
        if (v.specularEvaluated)
            addHighlight(call, *light, s, brightness, sharpness, v.specular, sums.highlight);
    }
    if (call.style != MX::kShadowCatcher) sums.lit[3] = v.colour[3];
    return sums;
}

// ---------------------------------------------------------------- cartoon tones

// Halfway to white.
double lightenHalf(float c) {
    return 1.0 - (1.0 - c) * 0.5;
}

// The Cartoon steps: the highlight screens the lit colour; a small total diffuse amount gives
// the dark tone, a large one the colour lightened halfway to white, with narrow ramps between.
void applyCartoonTones(LightSums& sums, double brightness) {
    Rgba& lit = sums.lit;
    if (sums.highlight[3] > 0.0f) {
        const double g = 1.0 - sums.highlight[3] * brightness;
        sums.highlight = lit.mapRgb([g](float c) { return 1.0 - (1.0 - c) * g; });
    }
    const double dsum = sums.diffuseSum;
    if (dsum < 0.42) {
        const double t = std::min((0.42 - dsum) * 50.0, 1.0);
        Rgba dark;
        cartoonDarkTone(lit.data(), dark.data());
        lit = mix(lit, dark, t);
    } else if (dsum >= 0.75 && dsum <= 0.76) {
        const double q = std::clamp((0.76 - dsum) * 100.0, 0.0, 1.0);
        const float alpha = float(lit[3] * q + (1.0 - q));
        lit = lit.mapRgb([q](float c) { return c * q + lightenHalf(c) * (1.0 - q); });
        lit[3] = alpha;
    } else if (dsum > 0.76) {
        lit = lit.mapRgb(lightenHalf);
        lit[3] = 1.0f;
    }
}

// ---------------------------------------------------------------- composition

// The lit colour with the ambient, the reflection over it, then the highlight added; each
// component at most 1.
Rgba compose(const ShadeCall& call, const ChannelValues& v, const Transmission& t,
             const LightSums& sums, double coverage) {
    const bool premultiplied = call.options.premultiply;
    Rgba result{0, 0, 0, 0};
    if (v.colourEvaluated && sums.lit[3] > 0.0f) {
        Rgba lit = sums.lit.rgbPlus(sums.ambient);
        if (call.style != MX::kCartoon) {
            lit = lit.rgbAtMost(v.colour);
            lit[3] = std::min(lit[3], 1.0f);
        }
        if (premultiplied) lit = lit.timesAlpha();
        result += lit;
    }
    Rgba reflection = v.reflectivity * v.specular[3];
    if (reflection[3] > 0.0f) {
        Rgba pre = reflection;
        premultiply(pre.data());
        lerpColor(reflection.data(), reflection.data(), pre.data(), float(t.amount));
        if (coverage < 1.0) reflection = reflection * coverage;
        blendPixel(reflection.data(), call.services.reflectivityBlendingStyle(), result.data(),
                   false);
    }
    if (sums.highlight[3] > 0.0f) {
        Rgba highlight = sums.highlight;
        for (float& c : highlight.c)
            c = float(std::min(c * t.alpha, 1.0));
        if (premultiplied) highlight = highlight.timesAlpha();
        result += highlight;
    }
    return result.atMost(1.0f);
}

// The Fresnel blend: the second material shows more the further the view turns from the
// normal, mapped through the start and end of the range and the blend exponent.
Rgba mixFresnel(const MaterialX& m, const Rgba& first, const Rgba& second, const Vector3& normal,
                const Vector3& view) {
    const double cosine = std::clamp(dotVector3(normal, view), -1.0, 1.0);
    double a = std::acos(cosine) * kDegreesPerRadian;
    if (a > 90.0) a = 180.0 - a;
    double f = a / 90.0;
    if (m.getFresnelScale() != 1.0)
        f = std::clamp((f - m.getFresnelStart()) * m.getFresnelScale(), 0.0, 1.0);
    if (m.getFresnelBlend() > 0.0) f = std::pow(f, m.getFresnelBlend() * 10.0);
    return mix(first, second, f);
}

// What lies behind shows through; colours never above alpha; settings that are not numbers (a
// damaged file) must not reach the picture as such.
Rgba finish(Rgba result, Rgba behind) {
    if (behind[3] > 0.0f) {
        blendNormal(result.data(), behind.data(), false, false);
        result = behind;
    }
    result = result.rgbAtMost(Rgba{result[3], result[3], result[3], result[3]});
    for (float& c : result.c)
        if (!std::isfinite(c)) c = 0.0f;
    return result;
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
    Rgba c{0, 0, 0, 0};
    double ta = 1.0;
    double used = 0.0;
    if (mask & (ShadeOptions::kColor | ShadeOptions::kSecondColor)) {
        colorChannel(m)->evaluateWithDefaults(c.data(), false, point.u, point.v, time);
        float alpha[4];
        t->evaluateWithDefaults(alpha, true, point.u, point.v, time);
        ta = alpha[3];
        used = amount;
    } else if (mask & (ShadeOptions::kSpecular | ShadeOptions::kSecondSpecular)) {
        specularChannel(m)->evaluateWithDefaults(c.data(), false, point.u, point.v, time);
    } else if (mask & (ShadeOptions::kBump | ShadeOptions::kSecondBump)) {
        bumpChannel(m)->evaluateWithDefaults(c.data(), true, point.u, point.v, time);
    }
    if (point.opacity < 1.0) c = c * point.opacity;
    c = c * (ta * (1.0 - used));
    // Never lit and nothing traced: the map itself, premultiplied and within 0..1.
    for (int i = 0; i < 3; ++i)
        result[i] = std::min({c[i], c[3], 1.0f});
    result[3] = std::min(c[3], 1.0f);
}

float* MaterialX::shade(float out[4], SurfacePoint& point, const ShadeOptions& o) const {
    const int style = o.styleOverride >= 0 ? o.styleOverride : style_;
    if (style == kMatte) {
        setColour(out, {0, 0, 0, -1.0f});
        return out;
    }
    MaterialServices& services = Service<MaterialServices>::get();
    const int mi = o.materialIndex == 1 ? 1 : 0;
    Rgba second;
    if (style_ == kFresnel && !o.singleMap && mi == 0)
        second = shadeSecondMaterial(*this, point, o);

    const int mask = o.channelMask ? o.channelMask : ShadeOptions::kAll;
    const bool lit = isLit(style) && point.passIndex >= 0;
    const double time = o.staticTime ? kStaticTime : services.sceneTimeSeconds();
    if (style == kAbsolute && o.singleMap) {
        shadeSingleMap(out, point, mask, time);
        return out;
    }
    const ShadeCall call{*this, point, o, services, getScene(), style, mi, mask, lit, time};

    ChannelValues v;
    Transmission t;
    if (!evaluateChannels(call, v, t, out)) return out;
    const double coverage = applyOpacity(point, v, t);

    Vector3 view =
        normalizeVector3({point.position[0] - point.eye[0], point.position[1] - point.eye[1],
                          point.position[2] - point.eye[2]});
    const Rgba behind = traceTransmission(call, t, v.colour[3], view);

    const bool shows = style == kFresnel || style == kShadowCatcher ||
                       (v.colourEvaluated &&
                        (v.colour[3] > 0.0f || v.reflectivity[3] > 0.0f || behind[3] > 0.0f)) ||
                       ((lit || call.wants(ShadeOptions::kReflectivity)) &&
                        (v.specular[3] != 0.0f || v.reflectivity[3] != 0.0f));
    if (!shows) {
        setColour(out, {0, 0, 0, 0});
        return out;
    }

    const MaterialChannelSpecular* specular = specularChannel(mi);
    const double brightness = v.specularEvaluated ? specular->getBrightness() : 0.0;
    const double sharpness = v.specularEvaluated ? specular->getSharpness() : 0.0;
    LightSums sums = gatherLights(call, v, brightness, sharpness);
    if (style == kCartoon) applyCartoonTones(sums, brightness);

    Rgba result = compose(call, v, t, sums, coverage);
    if (style == kFresnel && mi == 0)
        result = mixFresnel(*this, result, second, point.normal, view);
    setColour(out, finish(result, behind));
    return out;
}
