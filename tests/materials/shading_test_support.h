#pragma once
// Fakes for the tests of the material shading: lights with chosen answers, a ray caster that
// returns chosen hits, a surface that carries a material stack, and the services that hand them
// to the shading.

#include <functional>
#include <memory>
#include <vector>

#include "core/matrix_ops.h"
#include "materials/material_stack.h"
#include "materials/shading_interfaces.h"
#include "tests/materials/material_test_support.h"

// A light whose shadow factor, diffuse amount and highlight are fixed numbers.
class FakeLight final : public ShadingLight {
  public:
    FakeLight(int type, ColorF colour, double intensity, double shadow, double diffuse,
              float highlight = 0.0f)
        : type_(type), colour_(colour), intensity_(intensity), shadow_(shadow),
          diffuse_(diffuse), highlight_(highlight) {}

    int getLightType() const override { return type_; }
    const float* getColor() const override { return colour_.data(); }
    double getIntensity() const override { return intensity_; }
    float computeShadow(const Vector3&, const Vector3&) const override {
        ++shadowTests;
        return float(shadow_);
    }
    float computeAttenuation(const Vector3&, const Vector3&) const override {
        return float(diffuse_);
    }
    void computeHighlight(float out[4], const Vector3&, const Vector3&, const Vector3&,
                          double sharpness, const float* tint) const override {
        lastSharpness = sharpness;
        for (int i = 0; i < 4; ++i)
            out[i] = highlight_ * (tint ? tint[i] : colour_[i]);
    }

    mutable int shadowTests = 0;
    mutable double lastSharpness = 0.0;

  private:
    int type_;
    ColorF colour_;
    double intensity_, shadow_, diffuse_;
    float highlight_;
};

inline FakeLight ambientLight(double intensity) {
    return FakeLight(ShadingLight::kAmbient, {1, 1, 1, 1}, intensity, 1, 0);
}
inline FakeLight directionalLight(double diffuse, double shadow = 1.0, float highlight = 0.0f) {
    return FakeLight(1, {1, 1, 1, 1}, 1, shadow, diffuse, highlight);
}

// A surface hit by rays: one material stack for every part.
class FakeSurface : public RayHitSurface {
  public:
    const MaterialStack* elementMaterial(int part) const override {
        return part == missingPart ? nullptr : &stack;
    }
    double opacity() const override { return surfaceOpacity; }
    SceneMember* exclusionMember() override { return excluded; }
    Matrix4 positionMappingMatrix() const override { return makeTranslationMatrix(1, 2, 3); }
    Matrix4 normalMappingMatrix() const override { return makeIdentityMatrix(); }

    MaterialStack stack;
    double surfaceOpacity = 1.0;
    SceneMember* excluded = nullptr;
    int missingPart = -1;
};

class ShadingServices : public TestMaterialServices {
  public:
    int shadingLightCount(Scene*) override { return int(lights.size()); }
    const ShadingLight* shadingLight(Scene*, int index) override { return lights[size_t(index)]; }
    bool castRay(TracedRay& ray, Scene* scene, double maxDistance) override {
        ++casts;
        rays.push_back(ray);
        maxDistances.push_back(maxDistance);
        return caster && caster(ray, scene, maxDistance);
    }
    bool pollCancelled() override {
        ++polls;
        return cancelled;
    }

    std::vector<const ShadingLight*> lights;
    std::function<bool(TracedRay&, Scene*, double)> caster;
    std::vector<TracedRay> rays;
    std::vector<double> maxDistances;
    int casts = 0;
    int polls = 0;
    bool cancelled = false;
};

// A hit on the surface at the distance along the ray, facing back along it.
inline bool hitSurface(TracedRay& ray, FakeSurface& surface, double distance) {
    ray.surface = &surface;
    ray.distance = distance;
    for (int i = 0; i < 3; ++i) {
        ray.hitPoint[i] = ray.origin[i] + ray.direction[i] * distance;
        ray.hitNormal[i] = -ray.direction[i];
    }
    return true;
}
