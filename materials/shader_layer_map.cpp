#include "materials/shader_layer_map.h"

#include <atomic>
#include <mutex>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "materials/image_cache.h"
#include "materials/material_services.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"
#include "materials/resource_images.h"
#include "materials/texture_sampler.h"

namespace {

std::mutex placeholderLock;
std::unique_ptr<RasterImage> placeholderImage;
std::atomic<const RasterImage*> placeholderReady{nullptr};

CachedTexture* externalEntry(int index) {
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    return cache ? cache->findExternalMap(index, true) : nullptr;
}

}  // namespace

// Made once; while the program's resources are not there yet (a shader made before start-up
// finished) it is asked for again.
const RasterImage* ShaderLayerMap::placeholder() {
    if (const RasterImage* ready = placeholderReady.load(std::memory_order_acquire)) return ready;
    std::lock_guard<std::mutex> hold(placeholderLock);
    if (!placeholderImage) makeProxyLayerMapImage(placeholderImage);
    placeholderReady.store(placeholderImage.get(), std::memory_order_release);
    return placeholderImage.get();
}

ShaderLayerMap::ShaderLayerMap() : Shader(kKindLayerMap) {
    registerOncePerClass(this, &ShaderLayerMap::registerCommands);
    placeholder();
}

void ShaderLayerMap::registerCommands() {
    Shader::registerCommands();
    registerField<&ShaderLayerMap::layerIndex_>(this, "index", &ShaderLayerMap::readIndex);
}

int ShaderLayerMap::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int ShaderLayerMap::readIndex(CommandIO& io, ShaderLayerMap& shader) {
    int n = 0;
    if (io.readOnOff(n) != 0) return -1;
    shader.setLayer(n);
    return 0;
}

void ShaderLayerMap::setLayer(int n) {
    setKind(kKindLayerMap + n);
    layerIndex_ = n;
    displayName_ = "Layer Map " + std::to_string(n);
    typeName_ = "Layer " + std::to_string(n);
}

void ShaderLayerMap::resetToDefaults() {
    setKind(kKindLayerMap);
    displayName_ = typeName_ = "Layer Map";
    layerIndex_ = -1;
}

Shader& ShaderLayerMap::assign(const Shader& other) {
    Shader::assign(other);
    if (const auto* map = dynamic_cast<const ShaderLayerMap*>(&other)) {
        displayName_ = map->displayName_;
        typeName_ = map->typeName_;
        layerIndex_ = map->layerIndex_;
    }
    return *this;
}

bool ShaderLayerMap::equalsSettings(const Shader& other) const {
    const auto* map = dynamic_cast<const ShaderLayerMap*>(&other);
    return map && equalsBase(other) && layerIndex_ == map->layerIndex_;
}

std::unique_ptr<Shader> ShaderLayerMap::clone() const {
    auto copy = std::make_unique<ShaderLayerMap>();
    copy->assign(*this);
    return copy;
}

void ShaderLayerMap::getResolution(int& width, int& height) const {
    CachedTexture* entry = externalEntry(layerIndex_);
    const RasterImage* image = entry ? entry->getImage(true) : nullptr;
    if (!image) image = placeholder();
    if (!image) return;
    width = image->getWidth();
    height = image->getHeight();
}

void ShaderLayerMap::evaluate(float out[4], bool grayscale, double ua, double va, double ub,
                              double vb, double, bool pointSample, int, int) const {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    CachedTexture* entry = externalEntry(layerIndex_);
    float grey = 0.0f;
    if (entry && (!pointSample || (!entry->hasImage() && entry->hasSampler()))) {
        const TextureSampler* sampler = entry->getSampler();
        if (!sampler) return;
        const double w = sampler->getWidth() - 1, h = sampler->getHeight() - 1;
        sampler->sample(ua * w, va * h, ub * w, vb * h, out);
        if (grayscale) sampler->selectChannel(out, 4, &grey);
    } else {
        const RasterImage* picture =
            pointSample && entry && entry->hasImage() ? entry->getImage(false) : placeholder();
        if (!picture || !picture->hasPixels()) return;
        const int w = picture->getWidth(), h = picture->getHeight();
        picture->getPixel(int(ua * (w - 1)), int(va * (h - 1)), out);
        grey = float(shaderGrey(out));
    }
    if (grayscale) {
        out[0] = out[1] = out[2] = grey;
        out[3] = 1.0f;
        return;
    }
    unpremultiply(out);
}
