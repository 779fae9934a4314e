#include "materials/material_channel.h"

#include <algorithm>
#include <cstring>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "materials/inline_list.h"
#include "materials/pixel_compositing.h"
#include "materials/shader_color.h"
#include "materials/shader_noise_perlin.h"
#include "materials/surface_point.h"

namespace {

// One evaluated layer of the compositing.
struct CollectedLayer {
    float rgba[4];
    int32_t style;
    double amount;
};

// Layers collected without touching the heap while the stack is as deep as usual.
using CollectedLayers = InlineList<CollectedLayer, 10>;

}  // namespace

MaterialChannel::MaterialChannel(int32_t valueMode) : valueMode_(valueMode) {
    secondaryLayer_.setColorShader(createShader("ShaderImage"));
}

MaterialChannel::~MaterialChannel() {
    for (auto& layer : layers_)
        layer->releaseShaders(true);
}

void MaterialChannel::registerBaseCommands() {
    registerFlag<&MaterialChannel::active_>(this, "active");
    registerCommand(this, "begin", &MaterialChannel::readBegin, &MaterialChannel::writeLayers);
    registerCommand(this, "end", &readBlockEnd);
}

int MaterialChannel::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int MaterialChannel::readBegin(CommandIO& io, MaterialChannel& channel) {
    char className[Shader::kClassNameSize];
    if (io.readToken(className, sizeof className) < 0) return -1;
    if (std::strcmp(className, ShaderBlock::kClassName) != 0) {
        io.recordError("A %s holds \"%s\" where a ShaderBlock was expected",
                       channel.getClassName(), className);
        return skipBlock(io, className) == -3 ? -3 : -1;
    }
    return io.pushTarget(channel.addLayer(nullptr));
}

int MaterialChannel::writeLayers(CommandIO& io, MaterialChannel& channel, const char*) {
    int result = 0;
    for (auto& layer : channel.layers_) {
        const int written = writeBlock(layer.get(), io);
        if (result == 0) result = written;
    }
    return result;
}

// ------------------------------------------------------------------------------------- layers

ShaderBlock* MaterialChannel::addLayer(const ShaderBlock* layer) {
    auto added = std::make_unique<ShaderBlock>();
    if (layer) added->assign(*layer);
    layers_.push_back(std::move(added));
    return layers_.back().get();
}

void MaterialChannel::setLayers(const ShaderBlockStack& layers) {
    if (&layers == &layers_) return;
    ShaderBlockStack copy;
    copy.reserve(layers.size());
    for (const auto& layer : layers)
        copy.push_back(std::make_unique<ShaderBlock>(*layer));
    layers_ = std::move(copy);
}

void MaterialChannel::clearLayers() {
    layers_.clear();
}

void MaterialChannel::releaseLayerShaders() {
    for (auto& layer : layers_)
        layer->releaseShaders(true);
    layers_.clear();
    layers_.shrink_to_fit();
    active_ = true;
    restoreOwnDefaults();
}

ShaderBlock* MaterialChannel::getLayer(int index) const {
    return index >= 0 && index < getLayerCount() ? layers_[size_t(index)].get() : nullptr;
}

int MaterialChannel::countActiveLayers() const {
    return int(std::count_if(layers_.begin(), layers_.end(),
                             [](const auto& layer) { return layer->isActive(); }));
}

void MaterialChannel::setDefaultLayerColor(const float* rgba) {
    defaultLayer_.setColorShader(std::make_unique<ShaderColor>(ColorF{rgba[0], rgba[1], rgba[2],
                                                                      rgba[3]}));
}

ShaderBlock* MaterialChannel::bottomLayerWith(const char* shaderClass, bool force) {
    if (layers_.empty() || force) addLayer(nullptr);
    ShaderBlock* bottom = layers_.back().get();
    if (!bottom->getColorShader()) bottom->setColorShader(createShader(shaderClass));
    return bottom;
}

ShaderBlock* MaterialChannel::getImageLayer(bool force) {
    return bottomLayerWith("ShaderImage", force);
}
ShaderBlock* MaterialChannel::getLayerMapLayer() {
    return bottomLayerWith("ShaderLayerMap", false);
}
ShaderBlock* MaterialChannel::getGridLayer() {
    return bottomLayerWith("ShaderGrid", false);
}
ShaderBlock* MaterialChannel::getNoiseLayer() {
    return bottomLayerWith(ShaderNoisePerlin::kClassName, false);
}

// ---------------------------------------------------------------------- copies and comparison

void MaterialChannel::assignBase(const MaterialChannel& other) {
    active_ = other.active_;
    valueMode_ = other.valueMode_;
    setLayers(other.layers_);
}

bool MaterialChannel::isEqualBase(const MaterialChannel& other) const {
    if (active_ != other.active_ || layers_.size() != other.layers_.size()) return false;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (!layers_[i]->equalsSettings(*other.layers_[i])) return false;
    }
    return true;
}

bool MaterialChannel::isEquivalent(const MaterialChannel& other) const {
    if (layers_.size() != other.layers_.size()) return false;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (!layers_[i]->isEqual(*other.layers_[i])) return false;
    }
    return true;
}

void MaterialChannel::moveToScene(Scene* target, Scene* source, int copyMode) {
    // Each layer keeps its stored alpha-from-colour flag: a copy (an undo state's among them)
    // writes what the original wrote, and the evaluation takes the flag from the channel anyway.
    for (auto& layer : layers_)
        layer->moveToScene(target, source, copyMode);
}

// ------------------------------------------------------------------------------------ queries

bool MaterialChannel::isEmpty() const {
    return std::all_of(layers_.begin(), layers_.end(),
                       [](const auto& layer) { return layer->isEmpty(); });
}

void MaterialChannel::getResolution(int& width, int& height) const {
    if (!active_) return;
    for (const auto& layer : layers_)
        layer->getResolution(width, height);
}

double MaterialChannel::getTimeValue() const {
    double time = 0.0;
    for (const auto& layer : layers_)
        time = std::max(time, layer->getTimeValue());
    return time;
}

bool MaterialChannel::hasLayerMap() const {
    return std::any_of(layers_.begin(), layers_.end(),
                       [](const auto& layer) { return layer->hasLayerMap(); });
}

bool MaterialChannel::usesLayer(int index) const {
    return std::any_of(layers_.begin(), layers_.end(),
                       [index](const auto& layer) { return layer->usesLayer(index); });
}

bool MaterialChannel::hasMissingImage() const {
    return std::any_of(layers_.begin(), layers_.end(),
                       [](const auto& layer) { return layer->hasMissingImage(); });
}

void MaterialChannel::collectMissingImages(PtrArray<ImageFile*>& list) const {
    for (const auto& layer : layers_)
        layer->collectMissingImages(list);
}

void MaterialChannel::relinkImages(Scene* scene) {
    for (auto& layer : layers_)
        layer->relinkImages(scene);
}

void MaterialChannel::markSourcesInUse() {
    for (auto& layer : layers_)
        layer->markSourcesInUse();
}

// --------------------------------------------------------------------------------- evaluation

void MaterialChannel::evaluateLayers(float out[4], bool grayscale, double ua, double va,
                                     double ub, double vb, double time, const float* base,
                                     bool useLumForAlpha, int passA, int passB, bool ignoreBounds,
                                     bool pointSample) const {
    if (!active_) {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }

    // Collect from the top down; an opaque Normal layer hides everything beneath it.
    CollectedLayers collected;
    for (const auto& layer : layers_) {
        if (!layer->isActive()) continue;
        CollectedLayer c;
        layer->evaluate(c.rgba, grayscale, ua, va, ub, vb, time, useLumForAlpha, passA, passB,
                        ignoreBounds, pointSample);
        c.style = layer->getBlendingStyle();
        c.amount = layer->getBlendingAmount();
        collected.push(c);
        if (!ignoreBounds && double(c.rgba[3]) * c.amount >= 1.0 && c.style == kBlendNormal) break;
    }

    float result[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (base) std::copy(base, base + 4, result);
    const int n = collected.count();
    if (n == 1 && collected[0].style == kBlendNormal && collected[0].amount >= 1.0) {
        if (base) {
            blendPixel(collected[0].rgba, kBlendNormal, result, true);
        } else {
            std::copy(collected[0].rgba, collected[0].rgba + 4, result);
        }
    } else {
        // From the bottom layer up; without a base the bottom layer is the start.
        for (int i = n - 1; i >= 0; --i) {
            float colour[4];
            std::copy(collected[i].rgba, collected[i].rgba + 4, colour);
            if (collected[i].amount < 1.0) colour[3] = float(colour[3] * collected[i].amount);
            if (!base && i == n - 1) {
                std::copy(colour, colour + 4, result);
            } else {
                blendPixel(colour, collected[i].style, result, true);
            }
        }
    }

    if (grayscale) {
        if (result[3] != 1.0f) {
            for (int c = 0; c < 3; ++c)
                result[c] *= result[3];
        }
        result[3] = float(shaderGrey(result));
    } else if (!useLumForAlpha) {
        result[3] = std::min(result[3], 1.0f);
        for (int c = 0; c < 3; ++c)
            result[c] = std::min(result[c] * result[3], result[3]);
    }
    std::copy(result, result + 4, out);
}

void MaterialChannel::evaluateAtSurfacePoint(float out[4], const SurfacePoint& point, double time,
                                             const float* base, bool useLumForAlpha, int passA,
                                             int passB) const {
    evaluateLayers(out, valueMode_ == kValueSingle, point.ua, point.va, point.ub, point.vb, time,
                   base, useLumForAlpha, passA, passB, point.ignoreBounds, point.pointSample);
}

void MaterialChannel::evaluate(float out[4], Scene*, SurfacePoint& point, double time, bool,
                               int passA, int passB) const {
    evaluateAtSurfacePoint(out, point, time, nullptr, usesRaytracing(), passA, passB);
}

void MaterialChannel::evaluateWithDefaults(float out[4], bool grayscale, double u, double v,
                                           double time) const {
    evaluateLayers(out, grayscale, u, v, u, v, time, nullptr, usesRaytracing(), 0, 0, false,
                   true);
}
