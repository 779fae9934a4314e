#include "materials/material_channel_kinds.h"

#include <cmath>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "materials/pixel_compositing.h"
#include "materials/ray_directions.h"
#include "materials/surface_point.h"

namespace {

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};

bool near(double a, double b) {
    return std::fabs(a - b) <= 0.001;
}

void setColour(float out[4], const float* colour) {
    for (int i = 0; i < 4; ++i)
        out[i] = colour[i];
}

}  // namespace

// ----------------------------------------------------------------------- MaterialChannelColor

MaterialChannelColor::MaterialChannelColor() : MaterialChannelKind(kValueColor) {
    releaseLayerShaders();
    setDefaultLayerColor(color_.data());
    static const bool registered = [this] {
        registerField<&MaterialChannelColor::color_>(this, "color");
        registerFlag<&MaterialChannelColor::useBaseColor_>(this, "useBaseColor");
        registerBaseCommands();
        return true;
    }();
    (void)registered;
}

void MaterialChannelColor::restoreOwnDefaults() {
    useBaseColor_ = true;
    color_ = {0.8f, 0.8f, 0.8f, 1.0f};
}

void MaterialChannelColor::copyFrom(const MaterialChannelColor& other) {
    if (this == &other) return;
    assignBase(other);
    useBaseColor_ = other.useBaseColor_;
    color_ = other.color_;
}

bool MaterialChannelColor::isEqual(const MaterialChannel& other) const {
    const auto* same = dynamic_cast<const MaterialChannelColor*>(&other);
    return same && isEqualBase(other) && useBaseColor_ == same->useBaseColor_ &&
           rgbaNearlyEqual(color_.data(), same->color_.data());
}

bool MaterialChannelColor::isEquivalent(const MaterialChannel& other) const {
    const auto* same = dynamic_cast<const MaterialChannelColor*>(&other);
    return same && rgbaNearlyEqual(color_.data(), same->color_.data()) &&
           MaterialChannel::isEquivalent(other);
}

ShaderBlock* MaterialChannelColor::getDefaultLayer() {
    setDefaultLayerColor(color_.data());
    return MaterialChannel::getDefaultLayer();
}

void MaterialChannelColor::evaluate(float out[4], Scene*, SurfacePoint& point, double time, bool,
                                    int passA, int passB) const {
    if (!isActive()) return setColour(out, kClear);
    evaluateAtSurfacePoint(out, point, time, useBaseColor_ ? color_.data() : nullptr, false,
                           passA, passB);
}

void MaterialChannelColor::evaluateWithDefaults(float out[4], bool grayscale, double u, double v,
                                                double time) const {
    if (!isActive()) return setColour(out, kClear);
    MaterialChannel::evaluateWithDefaults(out, grayscale, u, v, time);
    if (useBaseColor_ && out[3] < 1.0f) compositeBehind(out, color_.data());
}

// -------------------------------------------------------------------- MaterialChannelSpecular

MaterialChannelSpecular::MaterialChannelSpecular() : MaterialChannelKind(kValueColor) {
    releaseLayerShaders();
    setDefaultLayerColor(kWhite);
    MaterialChannel::getDefaultLayer()->setUseLumForAlpha(false);
    static const bool registered = [this] {
        registerField<&MaterialChannelSpecular::brightness_>(this, "brightness");
        registerField<&MaterialChannelSpecular::sharpness_>(this, "sharpness");
        registerBaseCommands();
        return true;
    }();
    (void)registered;
}

void MaterialChannelSpecular::restoreOwnDefaults() {
    brightness_ = 0.2;
    sharpness_ = 80.0;
}

void MaterialChannelSpecular::copyFrom(const MaterialChannelSpecular& other) {
    if (this == &other) return;
    assignBase(other);
    brightness_ = other.brightness_;
    sharpness_ = other.sharpness_;
}

bool MaterialChannelSpecular::isEqual(const MaterialChannel& other) const {
    const auto* same = dynamic_cast<const MaterialChannelSpecular*>(&other);
    return same && isEqualBase(other) && brightness_ == same->brightness_ &&
           sharpness_ == same->sharpness_;
}

bool MaterialChannelSpecular::isEquivalent(const MaterialChannel& other) const {
    const auto* same = dynamic_cast<const MaterialChannelSpecular*>(&other);
    return same && near(brightness_, same->brightness_) && near(sharpness_, same->sharpness_) &&
           MaterialChannel::isEquivalent(other);
}

bool MaterialChannelSpecular::isEmpty() const {
    return brightness_ == 0.0 || MaterialChannel::isEmpty();
}

void MaterialChannelSpecular::evaluate(float out[4], Scene*, SurfacePoint& point, double time,
                                       bool lit, int, int) const {
    if (!isActive() || !lit) return setColour(out, kClear);
    if (countActiveLayers() == 0) return setColour(out, kWhite);
    evaluateAtSurfacePoint(out, point, time, nullptr, false, 0, 0);
}

void MaterialChannelSpecular::evaluateWithDefaults(float out[4], bool grayscale, double u,
                                                   double v, double time) const {
    if (!isActive() || countActiveLayers() == 0) return setColour(out, kWhite);
    evaluateLayers(out, grayscale, u, v, u, v, time, kClear, usesRaytracing(), 0, 0, false, true);
}

// ------------------------------------------------------------------------ MaterialChannelBump

MaterialChannelBump::MaterialChannelBump() : MaterialChannelKind(kValueSingle) {
    releaseLayerShaders();
    setDefaultLayerColor(kClear);
    static const bool registered = [this] {
        registerField<&MaterialChannelBump::amount_>(this, "amount");
        registerBaseCommands();
        return true;
    }();
    (void)registered;
}

void MaterialChannelBump::restoreOwnDefaults() {
    amount_ = 0.0;
}

void MaterialChannelBump::copyFrom(const MaterialChannelBump& other) {
    if (this == &other) return;
    assignBase(other);
    amount_ = other.amount_;
}

bool MaterialChannelBump::isEqual(const MaterialChannel& other) const {
    const auto* same = dynamic_cast<const MaterialChannelBump*>(&other);
    return same && isEqualBase(other) && amount_ == same->amount_;
}

bool MaterialChannelBump::isEquivalent(const MaterialChannel& other) const {
    const auto* same = dynamic_cast<const MaterialChannelBump*>(&other);
    return same && near(amount_, same->amount_) && MaterialChannel::isEquivalent(other);
}

bool MaterialChannelBump::isEmpty() const {
    return amount_ == 0.0 || MaterialChannel::isEmpty();
}

// --------------------------------------------------------------------------- RayTracedChannel

RayTracedChannel::RayTracedChannel(int32_t valueMode) : MaterialChannel(valueMode) {
    rebuildDirections();
}

void RayTracedChannel::rebuildDirections() {
    makeRayDirections(directions_, numRays_, true, spread_);
}

void RayTracedChannel::setNumRays(int32_t count) {
    numRays_ = count;
    rebuildDirections();
}

void RayTracedChannel::setSpread(double spread) {
    spread_ = spread;
    rebuildDirections();
}

void RayTracedChannel::copyRays(const RayTracedChannel& other) {
    numRays_ = other.numRays_;
    spread_ = other.spread_;
    rebuildDirections();
}

bool RayTracedChannel::raysEqual(const RayTracedChannel& other) const {
    return numRays_ == other.numRays_ && spread_ == other.spread_;
}

bool RayTracedChannel::raysEquivalent(const RayTracedChannel& other) const {
    return numRays_ == other.numRays_ && near(spread_, other.spread_);
}

void RayTracedChannel::restoreRayDefaults() {
    numRays_ = 1;
    spread_ = 0.0;
    rebuildDirections();
}

int RayTracedChannel::readNumRays(CommandIO& io, RayTracedChannel& channel) {
    int count = 0;
    if (io.readOnOff(count) != 0) return -1;
    if (count < 0 || count > kMaxRays) {
        io.recordError("numRays %d is refused: it must lie between 0 and %d", count, kMaxRays);
        return -1;
    }
    channel.setNumRays(count);
    return 0;
}

int RayTracedChannel::readSpread(CommandIO& io, RayTracedChannel& channel) {
    double spread = 0.0;
    if (io.readDouble(spread) != 0) return -1;
    channel.setSpread(spread);
    return 0;
}

void RayTracedChannel::registerNumRays() {
    registerField<&RayTracedChannel::numRays_>(this, "numRays", &RayTracedChannel::readNumRays);
}

void RayTracedChannel::registerSpread() {
    registerField<&RayTracedChannel::spread_>(this, "spread", &RayTracedChannel::readSpread);
}

// ---------------------------------------------------------------- MaterialChannelTransparency

MaterialChannelTransparency::MaterialChannelTransparency() : MaterialChannelKind(kValueSingle) {
    releaseLayerShaders();
    setDefaultLayerColor(kWhite);
    static const bool registered = [this] {
        registerField<&MaterialChannelTransparency::amount_>(this, "amount");
        registerField<&MaterialChannelTransparency::refraction_>(this, "refraction");
        registerNumRays();
        registerSpread();
        registerBaseCommands();
        return true;
    }();
    (void)registered;
}

void MaterialChannelTransparency::restoreOwnDefaults() {
    amount_ = 0.0;
    refraction_ = 1.0;
    restoreRayDefaults();
}

void MaterialChannelTransparency::copyFrom(const MaterialChannelTransparency& other) {
    if (this == &other) return;
    assignBase(other);
    amount_ = other.amount_;
    refraction_ = other.refraction_;
    copyRays(other);
}

bool MaterialChannelTransparency::isEqual(const MaterialChannel& other) const {
    const auto* same = dynamic_cast<const MaterialChannelTransparency*>(&other);
    return same && isEqualBase(other) && amount_ == same->amount_ &&
           refraction_ == same->refraction_ && raysEqual(*same);
}

bool MaterialChannelTransparency::isEquivalent(const MaterialChannel& other) const {
    const auto* same = dynamic_cast<const MaterialChannelTransparency*>(&other);
    return same && near(amount_, same->amount_) && near(refraction_, same->refraction_) &&
           raysEquivalent(*same) && MaterialChannel::isEquivalent(other);
}

bool MaterialChannelTransparency::isEmpty() const {
    return amount_ <= 0.0 && refraction_ == 1.0 && MaterialChannel::isEmpty();
}

void MaterialChannelTransparency::evaluate(float out[4], Scene*, SurfacePoint& point, double time,
                                           bool, int, int) const {
    if (!isActive() || countActiveLayers() == 0) return setColour(out, kWhite);
    evaluateAtSurfacePoint(out, point, time, nullptr, false, 0, 0);
}

void MaterialChannelTransparency::evaluateWithDefaults(float out[4], bool grayscale, double u,
                                                       double v, double time) const {
    if (!isActive() || countActiveLayers() == 0) return setColour(out, kWhite);
    evaluateLayers(out, grayscale, u, v, u, v, time, kClear, usesRaytracing(), 0, 0, false, true);
}

// ---------------------------------------------------------------- MaterialChannelReflectivity

MaterialChannelReflectivity::MaterialChannelReflectivity() : MaterialChannelKind(kValueColor) {
    releaseLayerShaders();
    const float tint[4] = {0.8f, 0.8f, 1.0f, 1.0f};
    setDefaultLayerColor(tint);
    MaterialChannel::getDefaultLayer()->setUseLumForAlpha(false);
    static const bool registered = [this] {
        registerField<&MaterialChannelReflectivity::amount_>(this, "amount");
        registerField<&MaterialChannelReflectivity::raytraceAmount_>(this, "raytraceAmount");
        registerNumRays();
        registerSpread();
        registerField<&MaterialChannelReflectivity::falloffStart_>(this, "falloffStart");
        registerField<&MaterialChannelReflectivity::falloffEnd_>(this, "falloffEnd");
        registerBaseCommands();
        return true;
    }();
    (void)registered;
}

void MaterialChannelReflectivity::restoreOwnDefaults() {
    amount_ = raytraceAmount_ = falloffStart_ = falloffEnd_ = 0.0;
    restoreRayDefaults();
}

void MaterialChannelReflectivity::copyFrom(const MaterialChannelReflectivity& other) {
    if (this == &other) return;
    assignBase(other);
    amount_ = other.amount_;
    raytraceAmount_ = other.raytraceAmount_;
    falloffStart_ = other.falloffStart_;
    falloffEnd_ = other.falloffEnd_;
    copyRays(other);
}

bool MaterialChannelReflectivity::isEqual(const MaterialChannel& other) const {
    const auto* same = dynamic_cast<const MaterialChannelReflectivity*>(&other);
    return same && isEqualBase(other) && amount_ == same->amount_ &&
           raytraceAmount_ == same->raytraceAmount_ && falloffStart_ == same->falloffStart_ &&
           falloffEnd_ == same->falloffEnd_ && raysEqual(*same);
}

bool MaterialChannelReflectivity::isEquivalent(const MaterialChannel& other) const {
    const auto* same = dynamic_cast<const MaterialChannelReflectivity*>(&other);
    return same && near(amount_, same->amount_) && near(raytraceAmount_, same->raytraceAmount_) &&
           near(falloffStart_, same->falloffStart_) && near(falloffEnd_, same->falloffEnd_) &&
           raysEquivalent(*same) && MaterialChannel::isEquivalent(other);
}

bool MaterialChannelReflectivity::isEmpty() const {
    if (amount_ == 0.0 && raytraceAmount_ == 0.0) return true;
    if (raytraceAmount_ != 0.0) return false;
    return MaterialChannel::isEmpty();
}
