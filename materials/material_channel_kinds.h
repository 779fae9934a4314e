#pragma once
// The five kinds of material channel, each with its own values, defaults, keyword lines and
// comparisons. The values are not applied here: the material shading reads them.
//
// | kind                          | own values (defaults)                                      |
// |-------------------------------|------------------------------------------------------------|
// | MaterialChannelColor          | useBaseColor (on), color (0.8, 0.8, 0.8, 1)                |
// | MaterialChannelSpecular       | brightness 0.2, sharpness 80                               |
// | MaterialChannelBump           | amount 0 (a single-valued channel)                         |
// | MaterialChannelTransparency   | amount 0, refraction 1, numRays 1, spread 0 (single-valued)|
// | MaterialChannelReflectivity   | amount, raytraceAmount 0, numRays 1, spread, falloffStart, |
// |                               | falloffEnd 0                                               |
//
// The transparency and reflectivity kinds keep the set of ray directions that numRays and spread
// describe (makeRayDirections, hemisphere mode), rebuilt whenever either is set, read or copied.

#include <cstdint>
#include <memory>

#include "core/arrays.h"
#include "core/vectors.h"
#include "materials/material_channel.h"

// What every kind answers the same way: its keyword table and class name, assign from a channel
// of the same kind (others change nothing), and clone.
template <typename Kind, typename Base = MaterialChannel>
class MaterialChannelKind : public Base {
  public:
    CommandTable* getCommandTable() override { return classCommandTable<Kind>(); }
    const char* getClassName() override { return Kind::kClassName; }
    MaterialChannel& assign(const MaterialChannel& other) override {
        if (const auto* same = dynamic_cast<const Kind*>(&other))
            static_cast<Kind*>(this)->copyFrom(*same);
        return *this;
    }
    std::unique_ptr<MaterialChannel> clone(Scene* target, Scene* source,
                                           int copyMode) const override {
        auto copy = std::make_unique<Kind>();
        copy->copyFrom(static_cast<const Kind&>(*this));
        copy->moveToScene(target, source, copyMode);
        return copy;
    }

  protected:
    using Base::Base;
};

class MaterialChannelColor : public MaterialChannelKind<MaterialChannelColor> {
  public:
    static constexpr const char* kClassName = "MaterialChannelColor";

    MaterialChannelColor();

    void copyFrom(const MaterialChannelColor& other);
    bool isEqual(const MaterialChannel& other) const override;
    bool isEquivalent(const MaterialChannel& other) const override;

    // Gives the default layer a new ShaderColor of the channel's colour first.
    ShaderBlock* getDefaultLayer() override;
    bool usesBaseColor() const override { return useBaseColor_; }
    // Never empty: the colour shows whatever the layers hold.
    bool isEmpty() const override { return false; }

    // Inactive: (0, 0, 0, 0); else the layers over the colour when useBaseColor is set.
    void evaluate(float out[4], Scene* scene, SurfacePoint& point, double time, bool lit,
                  int passA, int passB) const override;
    // The layers, with the colour showing through where they are not opaque when useBaseColor
    // is set.
    void evaluateWithDefaults(float out[4], bool grayscale, double u, double v,
                              double time) const override;

    const ColorF& getColor() const { return color_; }
    void setColor(const ColorF& color) { color_ = color; }
    bool getUseBaseColor() const { return useBaseColor_; }
    void setUseBaseColor(bool on) { useBaseColor_ = on; }

  protected:
    void restoreOwnDefaults() override;

  private:
    bool useBaseColor_ = true;
    ColorF color_{0.8f, 0.8f, 0.8f, 1.0f};
};

class MaterialChannelSpecular : public MaterialChannelKind<MaterialChannelSpecular> {
  public:
    static constexpr const char* kClassName = "MaterialChannelSpecular";

    MaterialChannelSpecular();

    void copyFrom(const MaterialChannelSpecular& other);
    bool isEqual(const MaterialChannel& other) const override;
    bool isEquivalent(const MaterialChannel& other) const override;
    // brightness exactly 0, else every layer empty.
    bool isEmpty() const override;

    // Inactive or unlit: (0, 0, 0, 0); no active layer: (1, 1, 1, 1); else the layers.
    void evaluate(float out[4], Scene* scene, SurfacePoint& point, double time, bool lit,
                  int passA, int passB) const override;
    // Inactive or no active layer: (1, 1, 1, 1); else the layers over (0, 0, 0, 0).
    void evaluateWithDefaults(float out[4], bool grayscale, double u, double v,
                              double time) const override;

    double getBrightness() const { return brightness_; }
    void setBrightness(double value) { brightness_ = value; }
    double getSharpness() const { return sharpness_; }
    void setSharpness(double value) { sharpness_ = value; }

  protected:
    void restoreOwnDefaults() override;

  private:
    double brightness_ = 0.2;
    double sharpness_ = 80.0;
};

class MaterialChannelBump : public MaterialChannelKind<MaterialChannelBump> {
  public:
    static constexpr const char* kClassName = "MaterialChannelBump";

    MaterialChannelBump();

    void copyFrom(const MaterialChannelBump& other);
    bool isEqual(const MaterialChannel& other) const override;
    bool isEquivalent(const MaterialChannel& other) const override;
    // amount exactly 0, else every layer empty.
    bool isEmpty() const override;

    // The layers' grey value is a height field. Tilts the point's normal (and its corner normals
    // when it carries them) by the slope at the footprint's first corner, and gives the layers'
    // value there; an inactive channel, amount 0 or no layer gives (0, 0, 0, 0) and leaves the
    // normals untouched. (surface_effects.cpp)
    void evaluate(float out[4], Scene* scene, SurfacePoint& point, double time, bool lit,
                  int passA, int passB) const override;
    // Tilts the given normal by the slope across the point's whole footprint (the material
    // shading tilts its view direction with it). Nothing for amount 0 or no layer.
    void perturbNormal(const SurfacePoint& point, double time, Vector3& normal) const;

    double getAmount() const { return amount_; }
    void setAmount(double value) { amount_ = value; }

  protected:
    void restoreOwnDefaults() override;

  private:
    // The height (grey value of the composite) over a footprint.
    double heightAt(double ua, double va, double ub, double vb, double time, float* rgba) const;

    double amount_ = 0.0;
};

// The kinds that trace rays: numRays and spread with the ray directions they describe.
class RayTracedChannel : public MaterialChannel {
  public:
    // numRays read from a file beyond this is refused (the editors offer up to 256).
    static constexpr int kMaxRays = 1024;

    int32_t getNumRays() const { return numRays_; }
    void setNumRays(int32_t count);
    double getSpread() const { return spread_; }
    // Stores the spread and rebuilds the directions.
    void setSpread(double spread);
    const Vector3Array& getRayDirections() const { return directions_; }

  protected:
    explicit RayTracedChannel(int32_t valueMode);
    void copyRays(const RayTracedChannel& other);
    bool raysEqual(const RayTracedChannel& other) const;
    bool raysEquivalent(const RayTracedChannel& other) const;
    void restoreRayDefaults();
    // "numRays" and "spread", in the kind's order of lines.
    void registerNumRays();
    void registerSpread();

  private:
    static int readNumRays(CommandIO& io, RayTracedChannel& channel);
    static int readSpread(CommandIO& io, RayTracedChannel& channel);
    void rebuildDirections();

    int32_t numRays_ = 1;
    double spread_ = 0.0;
    Vector3Array directions_;
};

class MaterialChannelTransparency
    : public MaterialChannelKind<MaterialChannelTransparency, RayTracedChannel> {
  public:
    static constexpr const char* kClassName = "MaterialChannelTransparency";

    MaterialChannelTransparency();

    void copyFrom(const MaterialChannelTransparency& other);
    bool isEqual(const MaterialChannel& other) const override;
    bool isEquivalent(const MaterialChannel& other) const override;
    // amount not above 0, refraction exactly 1 and every layer empty.
    bool isEmpty() const override;

    // Inactive or no active layer: (1, 1, 1, 1); else the layers (one value, in alpha).
    void evaluate(float out[4], Scene* scene, SurfacePoint& point, double time, bool lit,
                  int passA, int passB) const override;
    void evaluateWithDefaults(float out[4], bool grayscale, double u, double v,
                              double time) const override;

    double getAmount() const { return amount_; }
    void setAmount(double value) { amount_ = value; }
    double getRefraction() const { return refraction_; }
    void setRefraction(double value) { refraction_ = value; }

  protected:
    void restoreOwnDefaults() override;

  private:
    double amount_ = 0.0;
    double refraction_ = 1.0;
};

class MaterialChannelReflectivity
    : public MaterialChannelKind<MaterialChannelReflectivity, RayTracedChannel> {
  public:
    static constexpr const char* kClassName = "MaterialChannelReflectivity";

    MaterialChannelReflectivity();

    void copyFrom(const MaterialChannelReflectivity& other);
    bool isEqual(const MaterialChannel& other) const override;
    bool isEquivalent(const MaterialChannel& other) const override;
    bool usesRaytracing() const override { return true; }
    // amount and raytraceAmount both exactly 0: empty; raytraceAmount not 0: not empty; else
    // every layer empty.
    bool isEmpty() const override;

    // The reflection at the point, premultiplied: the layers read as an environment picture
    // looked up by the reflected view direction (times amount), under the traced reflection of
    // the scene (times raytraceAmount, blurred over numRays rays when spread is above 0, faded
    // between falloffStart and falloffEnd). (surface_effects.cpp)
    void evaluate(float out[4], Scene* scene, SurfacePoint& point, double time, bool lit,
                  int passA, int passB) const override;

    double getAmount() const { return amount_; }
    void setAmount(double value) { amount_ = value; }
    double getRaytraceAmount() const { return raytraceAmount_; }
    void setRaytraceAmount(double value) { raytraceAmount_ = value; }
    double getFalloffStart() const { return falloffStart_; }
    void setFalloffStart(double value) { falloffStart_ = value; }
    double getFalloffEnd() const { return falloffEnd_; }
    void setFalloffEnd(double value) { falloffEnd_ = value; }

  protected:
    void restoreOwnDefaults() override;

  private:
    double amount_ = 0.0;
    double raytraceAmount_ = 0.0;
    double falloffStart_ = 0.0;
    double falloffEnd_ = 0.0;
};
