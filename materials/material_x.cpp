#include "materials/material_x.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/change_notices.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/file_names.h"
#include "core/keyword_fields.h"
#include "core/scene.h"
#include "core/vq_color.h"
#include "materials/image_cache.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_services.h"
#include "materials/raster_image.h"
#include "materials/shader.h"
#include "materials/shader_block.h"
#include "materials/shader_grid.h"
#include "materials/shader_image.h"
#include "materials/shader_layer_map.h"
#include "materials/shading_helpers.h"

// ------------------------------------------------------------------------------------ Material

Material::Material(Scene* scene, const char* name)
    : SceneMember(scene, kMemberTypeMaterial, name) {}
Material::Material(Scene* scene, const char* name, const SceneMember& source)
    : SceneMember(scene, name, source) {}
Material::Material(Scene* scene, const SceneMember& source, int copyMode)
    : SceneMember(scene, source, copyMode) {}

// ----------------------------------------------------------------------------------- the styles

namespace {

constexpr const char* kStyleNames[] = {"Standard",      "Absolute",  "Cartoon",    "Matte",
                                       "ShadowCatcher", "Wireframe", "HiddenLine", "Fresnel"};
constexpr const char* kLegacyStyleNames[] = {"STANDARD",       "ABSOLUTE",  "CARTOON",
                                             "MATTE",          "SHADOW_CATCHER", "WIREFRAME",
                                             "HIDDENLINE"};
constexpr const char* kChannelClasses[] = {
    MaterialChannelColor::kClassName, MaterialChannelSpecular::kClassName,
    MaterialChannelBump::kClassName, MaterialChannelTransparency::kClassName,
    MaterialChannelReflectivity::kClassName};

template <size_t N>
int indexOfName(const char* const (&names)[N], const char* name) {
    for (size_t i = 0; i < N; ++i)
        if (name && std::strcmp(names[i], name) == 0) return int(i);
    return -1;
}

// A colour channel carries alpha when its base colour is off and it has no layer, or a layer has
// an alpha shader or a colour shader that is transparent.
bool carriesAlpha(const MaterialChannelColor& channel) {
    if (!channel.getUseBaseColor() && channel.getLayerCount() == 0) return true;
    for (const auto& layer : channel.getLayers()) {
        if (layer->getAlphaShader()) return true;
        if (layer->getColorShader() && layer->getColorShader()->hasTransparency()) return true;
    }
    return false;
}

bool channelTraces(const MaterialChannelTransparency& t, const MaterialChannelReflectivity& r) {
    return t.getRefraction() != 1.0 || t.getNumRays() > 1 || r.getRaytraceAmount() > 0.0;
}

}  // namespace

const char* MaterialX::styleName(int style) {
    return style >= 0 && style <= kFresnel ? kStyleNames[style] : kStyleNames[0];
}

int MaterialX::styleFromName(const char* name) {
    const int found = indexOfName(kStyleNames, name);
    return found < 0 ? kStandard : found;
}

int MaterialX::styleFromLegacyName(const char* name) {
    const int found = indexOfName(kLegacyStyleNames, name);
    return found < 0 ? kStandard : found;
}

int MaterialX::styleChannels(int style, int channels[kChannelCount], int materials[kChannelCount]) {
    int count = 0;
    auto add = [&](int channel) {
        channels[count] = channel;
        materials[count++] = channel >= 5 ? 1 : 0;
    };
    switch (style) {
        case kMatte:
        case kShadowCatcher:
            break;
        case kAbsolute:
            for (int c : {0, 2, 3, 4}) add(c);
            break;
        case kFresnel:
            for (int c = 0; c < kChannelCount; ++c) add(c);
            break;
        default:
            for (int c = 0; c < 5; ++c) add(c);
            break;
    }
    return count;
}

// ------------------------------------------------------------------------------- construction

MaterialX::MaterialX(Scene* scene, const char* name) : Material(scene, name) {
    registerOncePerClass(this, &MaterialX::registerCommands);
    createChannels();
    resetToDefaults();
}

MaterialX::MaterialX(Scene* scene, const char* name, const MaterialX& source)
    : Material(scene, name, source) {
    registerOncePerClass(this, &MaterialX::registerCommands);
    copyOptions(source);
    shaderTextureWidth_ = source.shaderTextureWidth_;
    shaderTextureHeight_ = source.shaderTextureHeight_;
    cloneChannels(source, source.getScene(), 2);
}

MaterialX::MaterialX(Scene* scene, const MaterialX& source, int copyMode)
    : Material(scene, source, copyMode) {
    registerOncePerClass(this, &MaterialX::registerCommands);
    copyOptions(source);
    shaderTextureWidth_ = source.shaderTextureWidth_;
    shaderTextureHeight_ = source.shaderTextureHeight_;
    cloneChannels(source, source.getScene(), copyMode);
}

MaterialX::~MaterialX() {
    releaseTextures();
}

void MaterialX::createChannels() {
    for (int m = 0; m < 2; ++m) {
        channels_[m * 5 + kColor] = std::make_unique<MaterialChannelColor>();
        channels_[m * 5 + kSpecular] = std::make_unique<MaterialChannelSpecular>();
        channels_[m * 5 + kBump] = std::make_unique<MaterialChannelBump>();
        channels_[m * 5 + kTransparency] = std::make_unique<MaterialChannelTransparency>();
        channels_[m * 5 + kReflectivity] = std::make_unique<MaterialChannelReflectivity>();
    }
}

void MaterialX::cloneChannels(const MaterialX& source, Scene* sourceScene, int copyMode) {
    for (int i = 0; i < kChannelCount; ++i)
        channels_[i] = source.channels_[i]->clone(getScene(), sourceScene, copyMode);
}

void MaterialX::copyOptions(const MaterialX& source) {
    style_ = source.style_;
    fresnelStart_ = source.fresnelStart_;
    fresnelEnd_ = source.fresnelEnd_;
    fresnelBlend_ = source.fresnelBlend_;
    fresnelScale_ = source.fresnelScale_;
    lineWidth_ = source.lineWidth_;
    useHiddenFillMaterial_ = source.useHiddenFillMaterial_;
    hiddenFillColor_ = source.hiddenFillColor_;
    noLighting_ = source.noLighting_;
}

void MaterialX::resetToDefaults() {
    style_ = kStandard;
    fresnelStart_ = 0.0;
    fresnelEnd_ = 1.0;
    fresnelScale_ = 1.0;
    fresnelBlend_ = 0.5;
    lineWidth_ = 1.0;
    useHiddenFillMaterial_ = false;
    hiddenFillColor_ = {1.0f, 1.0f, 1.0f, 1.0f};
    noLighting_ = false;
    for (auto& channel : channels_)
        channel->releaseLayerShaders();
    releaseTextures();
    resetShaderTextures();
}

MaterialX& MaterialX::copyFrom(const MaterialX& source) {
    if (&source == this) return *this;
    copyOptions(source);
    for (int i = 0; i < kChannelCount; ++i) {
        channels_[i]->assign(*source.channels_[i]);
        channels_[i]->moveToScene(getScene(), source.getScene(), 1);
    }
    releaseTextures();
    resetShaderTextures();
    return *this;
}

// ---------------------------------------------------------------------------------- channels

MaterialChannel* MaterialX::getChannel(int index) const {
    return index >= 0 && index < kChannelCount ? channels_[index].get() : nullptr;
}

MaterialChannelColor* MaterialX::colorChannel(int m) const {
    return static_cast<MaterialChannelColor*>(channels_[m * 5 + kColor].get());
}
MaterialChannelSpecular* MaterialX::specularChannel(int m) const {
    return static_cast<MaterialChannelSpecular*>(channels_[m * 5 + kSpecular].get());
}
MaterialChannelBump* MaterialX::bumpChannel(int m) const {
    return static_cast<MaterialChannelBump*>(channels_[m * 5 + kBump].get());
}
MaterialChannelTransparency* MaterialX::transparencyChannel(int m) const {
    return static_cast<MaterialChannelTransparency*>(channels_[m * 5 + kTransparency].get());
}
MaterialChannelReflectivity* MaterialX::reflectivityChannel(int m) const {
    return static_cast<MaterialChannelReflectivity*>(channels_[m * 5 + kReflectivity].get());
}

// ---------------------------------------------------------------------------------- settings

void MaterialX::setColor(const float rgba[4]) {
    colorChannel()->setColor({rgba[0], rgba[1], rgba[2], rgba[3]});
    announceChange(ChangeKind::appearance);
}

void MaterialX::getColor(float rgba[4]) const {
    const MaterialChannelColor* c = colorChannel();
    for (int i = 0; i < 4; ++i)
        rgba[i] = c->getUseBaseColor() ? c->getColor()[i] : 0.0f;
}

void MaterialX::setSpecular(double sharpness, double brightness) {
    specularChannel()->setSharpness(sharpness);
    specularChannel()->setBrightness(brightness);
    announceChange(ChangeKind::appearance);
}

void MaterialX::getSpecular(double& sharpness, double& brightness, bool first) const {
    const MaterialChannelSpecular* s = specularChannel(first ? 0 : 1);
    sharpness = s->getSharpness();
    brightness = s->getBrightness();
}

void MaterialX::setTransparency(double amount) {
    transparencyChannel()->setAmount(amount);
    announceChange(ChangeKind::appearance);
}

double MaterialX::getTransparency(bool first) const {
    const MaterialChannelTransparency* t = transparencyChannel(first ? 0 : 1);
    return t->isActive() ? t->getAmount() : 0.0;
}

void MaterialX::setReflectivity(double amount) {
    reflectivityChannel()->setAmount(amount);
    announceChange(ChangeKind::appearance);
}

double MaterialX::getReflectivity(bool first) const {
    return reflectivityChannel(first ? 0 : 1)->getAmount();
}

void MaterialX::setBumpAmount(double amount) {
    bumpChannel()->setAmount(amount);
    announceChange(ChangeKind::appearance);
}

double MaterialX::getBumpAmount(bool first) const {
    return bumpChannel(first ? 0 : 1)->getAmount();
}

bool MaterialX::hasReflectivity(bool first) const {
    if (style_ == kMatte || style_ == kShadowCatcher) return false;
    return !reflectivityChannel(first ? 0 : 1)->isEmpty();
}

void MaterialX::getHiddenFillColor(float rgba[4]) const {
    for (int i = 0; i < 4; ++i)
        rgba[i] = hiddenFillColor_[i];
}

void MaterialX::setHiddenFillColor(const vqColor& color) {
    hiddenFillColor_ = {float(color.getRed() / 65535.0), float(color.getGreen() / 65535.0),
                        float(color.getBlue() / 65535.0), 1.0f};
    announceChange(ChangeKind::appearance);
}

void MaterialX::setHiddenFillColor(const ColorF& color) {
    hiddenFillColor_ = color;
    announceChange(ChangeKind::appearance);
}

void MaterialX::setUseHiddenFillMaterial(bool on) {
    useHiddenFillMaterial_ = on;
    announceChange(ChangeKind::appearance);
}

void MaterialX::setFresnelBlend(double value) {
    fresnelBlend_ = value;
    announceChange(ChangeKind::appearance);
}

void MaterialX::setLineWidth(double width) {
    lineWidth_ = width;
    announceChange(ChangeKind::appearance);
}

void MaterialX::setNoLighting(bool on) {
    noLighting_ = on;
    announceChange(ChangeKind::appearance);
}

void MaterialX::recomputeFresnelScale() {
    fresnelScale_ = fresnelEnd_ == fresnelStart_ ? 1.0 : 1.0 / (fresnelEnd_ - fresnelStart_);
}

void MaterialX::setFresnelStart(double value) {
    fresnelStart_ = value;
    recomputeFresnelScale();
    announceChange(ChangeKind::appearance);
}

void MaterialX::setFresnelEnd(double value) {
    fresnelEnd_ = value;
    recomputeFresnelScale();
    announceChange(ChangeKind::appearance);
}

void MaterialX::setShaderTextureSize(int width, int height) {
    shaderTextureWidth_ = width;
    shaderTextureHeight_ = height;
}

void MaterialX::setStyle(int style) {
    style_ = style;
    announceChange(ChangeKind::appearance);
}

bool MaterialX::resetStyle() {
    if (style_ == kStandard) return false;
    setStyle(kStandard);
    return true;
}

bool MaterialX::isLit(int style) const {
    if (style < 0) style = style_;
    return !noLighting_ && style != kAbsolute && style != kMatte;
}

// ------------------------------------------------------------------ over the style's channels

namespace {

template <typename Visit>
void forStyleChannels(const MaterialX& m, Visit visit) {
    int channels[MaterialX::kChannelCount], materials[MaterialX::kChannelCount];
    const int count = MaterialX::styleChannels(m.getStyle(), channels, materials);
    for (int i = 0; i < count; ++i)
        if (visit(*m.getChannel(channels[i]))) return;
}

}  // namespace

double MaterialX::getTimeValue() const {
    double time = 0.0;
    forStyleChannels(*this, [&](const MaterialChannel& c) {
        time = std::max(time, c.getTimeValue());
        return false;
    });
    return time;
}

bool MaterialX::hasLayerMap() const {
    bool found = false;
    forStyleChannels(*this, [&](const MaterialChannel& c) { return found = c.hasLayerMap(); });
    return found;
}

bool MaterialX::usesLayer(int layer) const {
    bool found = false;
    forStyleChannels(*this, [&](const MaterialChannel& c) { return found = c.usesLayer(layer); });
    return found;
}

bool MaterialX::hasMissingImage() const {
    bool found = false;
    forStyleChannels(*this, [&](const MaterialChannel& c) { return found = c.hasMissingImage(); });
    return found;
}

void MaterialX::collectMissingImages(PtrArray<ImageFile*>& list) const {
    forStyleChannels(*this, [&](const MaterialChannel& c) {
        c.collectMissingImages(list);
        return false;
    });
}

// ------------------------------------------------------------------------ over all channels

void MaterialX::relinkImages() {
    for (auto& channel : channels_)
        channel->relinkImages(getScene());
}

void MaterialX::collectImageShaders(PtrArray<Shader*>& list) const {
    for (const auto& channel : channels_)
        for (const auto& layer : channel->getLayers())
            for (Shader* shader : {layer->getColorShader(), layer->getAlphaShader()})
                if (shader && shader->getKind() == Shader::kKindImage) list.append(shader);
}

void MaterialX::getChannelTextureSize(int& width, int& height, int channel) const {
    if (channel < 0 || channel >= kChannelCount) return;
    const int base = channel - channel % 5;
    if (channel % 5 == kColor || channel % 5 == kTransparency) {
        int w = width, h = height;
        channels_[base + kColor]->getResolution(w, h);
        width = w == 0 ? 8 : w;
        height = h == 0 ? 8 : h;
        channels_[base + kTransparency]->getResolution(width, height);
        return;
    }
    channels_[channel]->getResolution(width, height);
}

bool MaterialX::needsRayTracing() const {
    if (style_ == kMatte || style_ == kShadowCatcher) return false;
    if (style_ == kFresnel && channelTraces(*transparencyChannel(1), *reflectivityChannel(1)))
        return true;
    return channelTraces(*transparencyChannel(0), *reflectivityChannel(0));
}

void MaterialX::limitRayCount(int maxRays) {
    const int materials = style_ == kFresnel ? 2 : 1;
    for (int m = 0; m < materials; ++m)
        for (RayTracedChannel* c :
             {static_cast<RayTracedChannel*>(transparencyChannel(m)),
              static_cast<RayTracedChannel*>(reflectivityChannel(m))})
            if (c->getNumRays() > maxRays) c->setNumRays(maxRays);
}

bool MaterialX::hasTransparency(bool checkRefraction, bool& refracts) const {
    if (checkRefraction && transparencyChannel()->getRefraction() != 1.0) {
        refracts = true;
        return false;
    }
    refracts = false;
    if (style_ == kShadowCatcher || style_ == kWireframe || style_ == kHiddenLine) return true;
    const int materials = style_ == kFresnel ? 2 : 1;
    for (int m = 0; m < materials; ++m)
        if (!transparencyChannel(m)->isEmpty() || carriesAlpha(*colorChannel(m))) return true;
    return false;
}

// ---------------------------------------------------------------------------------- editing

void MaterialX::assignMap(int channel, const char* mapName, double amount, bool newLayer,
                          bool clearFirst) {
    if (channel < 0 || channel > 4 || !mapName) return;
    if (channel == kBump) bumpChannel()->setAmount(amount);
    if (channel == kReflectivity) reflectivityChannel()->setAmount(amount);
    MaterialChannel* target = channels_[channel].get();
    if (clearFirst) target->clearLayers();
    const size_t prefix = std::strlen(ImageCache::kExternalMapPrefix);
    if (std::strncmp(mapName, ImageCache::kExternalMapPrefix, prefix) == 0) {
        ShaderBlock* layer = target->getLayerMapLayer();
        if (auto* shader = dynamic_cast<ShaderLayerMap*>(layer ? layer->getColorShader() : nullptr))
            shader->setLayer(std::atoi(mapName + prefix));
        return;
    }
    ShaderBlock* layer = target->getImageLayer(newLayer);
    auto* shader = dynamic_cast<ShaderImage*>(layer ? layer->getColorShader() : nullptr);
    if (!shader || !getScene()) return;
    shader->setImageMap(NameRef(getScene()->getNameTable(), mapName));
}

void MaterialX::makeGridBackground() {
    ShaderBlock* layer = colorChannel()->getGridLayer();
    auto* grid = dynamic_cast<ShaderGrid*>(layer ? layer->getColorShader() : nullptr);
    if (!grid) return;
    GridPreset& g = grid->settings();
    g.hColor = g.vColor = {1.0f, 1.0f, 1.0f, 1.0f};
    g.hWidth = 3.0;
    g.hLineSpacing = 25.0;
    g.vWidth = 5.0;
    g.vLineSpacing = 27.0;
    g.vCenter = -12.5;
    g.fillColor = {0.5f, 0.5f, 0.5f, 1.0f};
}

void MaterialX::makePictureMaterial() {
    Scene* scene = getScene();
    if (!scene) return;
    char name[Scene::kNameBufferSize];
    makeUniqueSceneName(scene, "ImageMap.1", name);
    style_ = kAbsolute;
    auto* map = new ImageMap(scene, name);
    map->setImagePath("");
    map->setThumbnail(nullptr);
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    ImageFile* file = map->getImageFile();
    if (cache && file) {
        auto* entry = new CachedTexture(makePreviewPicture().release(), false, true);
        cache->addEntry(entry);
        entry->setOwner(file);
        file->setCachedTexture(entry);
    }
    assignMap(kColor, name);
}

// -------------------------------------------------------------------------------- comparisons

bool MaterialX::isEqual(const SceneMember& other) {
    const auto* m = dynamic_cast<const MaterialX*>(&other);
    if (!m || m->style_ != style_) return false;
    int a[kChannelCount], b[kChannelCount], ma[kChannelCount], mb[kChannelCount];
    const int na = styleChannels(style_, a, ma);
    const int nb = styleChannels(m->style_, b, mb);
    if (na != nb) return false;
    for (int i = 0; i < na; ++i)
        if (!channels_[a[i]]->isEquivalent(*m->channels_[b[i]])) return false;
    return true;
}

void MaterialX::markInUse() {
    SceneMember::markInUse();
    for (auto& channel : channels_)
        channel->markSourcesInUse();
}

void MaterialX::requiredAttributes(AttributeRequest& request) const {
    if (style_ == kMatte || style_ == kShadowCatcher) return;
    int channels[kChannelCount], materials[kChannelCount];
    const int count = styleChannels(style_, channels, materials);
    for (int i = 0; i < count; ++i) {
        const MaterialChannel& c = *channels_[channels[i]];
        if (c.isEmpty()) continue;
        switch (channels[i] % 5) {
            case kBump:
                request.attributeBits |= kNeedsTexCoords | kNeedsTexDerivatives;
                if (style_ == kStandard || style_ == kAbsolute) request.attributeBits |= kNeedsMore;
                break;
            case kReflectivity:
                request.attributeBits |= kNeedsMore;
                break;
            default:
                request.attributeBits |= kNeedsTexCoords;
                break;
        }
    }
}

// ------------------------------------------------------------------------- preview textures

int MaterialX::textureSlot(int channel) {
    switch (channel) {
        case 0: case 5: return 0;
        case 1: case 6: return 1;
        case 2: case 7: return 2;
        case 4: case 9: return 3;
        default: return -1;
    }
}

void MaterialX::setSlotTexture(int slot, CachedTexture* texture, bool first) {
    if (slot < 0 || slot > 3) return;
    textures_[first ? 0 : 1][slot] = texture;
    stale_[first ? 0 : 1][slot] = false;
    if (!texture) return;
    texture->setTime(getTimeValue());
    // The cache tells the owner when it frees the entry, so the slot never outlives it.
    if (!texture->owner()) texture->setOwner(this);
}

void MaterialX::setCachedTexture(int channel, CachedTexture* texture) {
    setSlotTexture(textureSlot(channel), texture, channel < 5);
}

CachedTexture* MaterialX::getSlotTexture(int slot, bool first) const {
    return slot >= 0 && slot < 4 ? textures_[first ? 0 : 1][slot] : nullptr;
}

bool MaterialX::isSlotStale(int slot, bool first) const {
    return slot >= 0 && slot < 4 && stale_[first ? 0 : 1][slot];
}

void MaterialX::markSlotStale(int slot, bool first) {
    if (slot >= 0 && slot < 4) stale_[first ? 0 : 1][slot] = true;
}

void MaterialX::forgetCachedTexture(CachedTexture* texture) {
    for (int m = 0; m < 2; ++m)
        for (int s = 0; s < 4; ++s)
            if (textures_[m][s] == texture) {
                textures_[m][s] = nullptr;
                stale_[m][s] = false;
                break;
            }
}

void MaterialX::releaseTextures() {
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    for (auto& set : textures_)
        for (CachedTexture*& texture : set) {
            if (!texture) continue;
            CachedTexture* held = texture;
            texture = nullptr;
            if (held->owner() == this) held->setOwner(nullptr);
            if (cache) cache->removeEntry(held);
        }
}

void MaterialX::releaseBakedTextures(ImageCache&) {
    releaseTextures();
    resetShaderTextures();
}

void MaterialX::resetShaderTextures() {
    for (int m = 0; m < 2; ++m)
        for (int s = 0; s < 4; ++s) {
            textures_[m][s] = nullptr;
            stale_[m][s] = true;
        }
}

void MaterialX::markTexturesStale(bool stale) {
    for (auto& set : stale_)
        for (bool& s : set)
            s = stale;
}

bool MaterialX::hasCachedTextures() const {
    for (const auto& set : textures_)
        for (CachedTexture* t : set)
            if (t) return true;
    return false;
}

// ------------------------------------------------------------------------------ keyword block

namespace {

bool isWireframe(const MaterialX& m) {
    return m.getStyle() == MaterialX::kWireframe || m.getStyle() == MaterialX::kHiddenLine;
}
bool isHiddenLine(const MaterialX& m) {
    return m.getStyle() == MaterialX::kHiddenLine;
}
bool isFresnel(const MaterialX& m) {
    return m.getStyle() == MaterialX::kFresnel;
}

// Old flat values read and dropped.
template <int Count>
int readIgnoredNumbers(CommandIO& io, MaterialX&) {
    for (int i = 0; i < Count; ++i) {
        double ignored;
        if (io.readDouble(ignored) != 0) return -1;
    }
    return 0;
}

int readIgnoredOnOff(CommandIO& io, MaterialX&) {
    int ignored;
    return io.readOnOff(ignored) != 0 ? -1 : 0;
}

int readNumbers(CommandIO& io, double* out, int count) {
    for (int i = 0; i < count; ++i)
        if (io.readDouble(out[i]) != 0) return -1;
    return 0;
}

// A map name of an older file becomes a layer of the channel; "bumpMap" also carries the amount.
template <int Channel>
int readLegacyMap(CommandIO& io, MaterialX& m) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    double amount = 0.0;
    if (Channel == MaterialX::kBump && io.readDouble(amount) != 0) return -1;
    m.assignMap(Channel, name, amount);
    return 0;
}

// Switches the bottom layer of the channel, which gets an image shader when it has none.
template <int Channel>
int readLegacyMapFlag(CommandIO& io, MaterialX& m) {
    int on = 0;
    if (io.readOnOff(on) != 0) return -1;
    MaterialChannel* channel = m.getChannel(Channel);
    if (channel->getLayerCount() == 0) return 0;
    ShaderBlock* layer = channel->getImageLayer(false);
    if (layer) layer->setActive(on != 0);
    return 0;
}

}  // namespace

void MaterialX::registerCommands() {
    SceneMember::registerCommands();
    registerCommand(this, "materialStyle", &MaterialX::readStyle, &MaterialX::writeStyle);
    registerField<&MaterialX::shaderTextureWidth_>(this, "shaderTextureWidth");
    registerField<&MaterialX::shaderTextureHeight_>(this, "shaderTextureHeight");
    registerFlag<&MaterialX::useHiddenFillMaterial_>(this, "useHiddenFillMaterial",
                                                    FlagForm::digit, &isHiddenLine);
    registerField<&MaterialX::hiddenFillColor_>(this, "hiddenFillColor", {}, &isHiddenLine);
    registerCommand(this, "respondToLighting", &MaterialX::readRespondToLighting,
                    &MaterialX::writeRespondToLighting);
    registerField<&MaterialX::lineWidth_>(this, "lineWidth", {}, &isWireframe);
    registerField<&MaterialX::fresnelStart_>(this, "fresnelStart", &MaterialX::readFresnelStart, {},
                                             &isFresnel);
    registerField<&MaterialX::fresnelEnd_>(this, "fresnelEnd", &MaterialX::readFresnelEnd, {},
                                           &isFresnel);
    registerField<&MaterialX::fresnelBlend_>(this, "fresnelBlend", {}, &isFresnel);
    registerCommand(this, "begin", &MaterialX::readBegin, &MaterialX::writeChannels);
    registerCommand(this, "end", &MaterialX::readEnd);

    // Older files.
    registerCommand(this, "ambient", &readIgnoredNumbers<3>);
    registerCommand(this, "diffuse", +[](CommandIO& io, MaterialX& m) {
        double rgb[3];
        if (readNumbers(io, rgb, 3) != 0) return -1;
        const float rgba[4] = {float(rgb[0]), float(rgb[1]), float(rgb[2]), 1.0f};
        m.setColor(rgba);
        return 0;
    });
    registerCommand(this, "specular", +[](CommandIO& io, MaterialX& m) {
        double v[2];
        if (readNumbers(io, v, 2) != 0) return -1;
        m.setSpecular(v[0], v[1]);
        return 0;
    });
    registerCommand(this, "transparency", +[](CommandIO& io, MaterialX& m) {
        double v;
        if (io.readDouble(v) != 0) return -1;
        m.setTransparency(v);
        return 0;
    });
    registerCommand(this, "reflectivity", +[](CommandIO& io, MaterialX& m) {
        double v;
        if (io.readDouble(v) != 0) return -1;
        m.setReflectivity(v);
        return 0;
    });
    registerCommand(this, "colorMap", &readLegacyMap<kColor>);
    registerCommand(this, "specularMap", &readLegacyMap<kSpecular>);
    registerCommand(this, "transparencyMap", &readLegacyMap<kTransparency>);
    registerCommand(this, "reflectionMap", &readLegacyMap<kReflectivity>);
    registerCommand(this, "bumpMap", &readLegacyMap<kBump>);
    registerCommand(this, "style", &MaterialX::readLegacyStyle);
    for (const char* flag : {"ambientFlag", "diffuseFlag", "specularFlag", "transparencyFlag"})
        registerCommand(this, flag, &readIgnoredOnOff);
    registerCommand(this, "colorMapFlag", &readLegacyMapFlag<kColor>);
    registerCommand(this, "specularMapFlag", &readLegacyMapFlag<kSpecular>);
    registerCommand(this, "reflectionMapFlag", &readLegacyMapFlag<kReflectivity>);
    registerCommand(this, "transparencyMapFlag", &readLegacyMapFlag<kTransparency>);
    registerCommand(this, "bumpMapFlag", &readLegacyMapFlag<kBump>);
    registerCommand(this, "lineWidth2", &readIgnoredNumbers<1>);
    registerCommand(this, "thickenSilhouette", &readIgnoredOnOff);
}

int MaterialX::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int MaterialX::readStyle(CommandIO& io, MaterialX& m) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    m.style_ = styleFromName(name);
    return 0;
}

int MaterialX::writeStyle(CommandIO& io, MaterialX& m, const char* keyword) {
    return writeField(io, keyword, styleName(m.style_));
}

int MaterialX::readLegacyStyle(CommandIO& io, MaterialX& m) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    m.style_ = styleFromLegacyName(name);
    return 0;
}

int MaterialX::readRespondToLighting(CommandIO& io, MaterialX& m) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    if (isWireframe(m)) m.noLighting_ = value == 0;
    return 0;
}

int MaterialX::writeRespondToLighting(CommandIO& io, MaterialX& m, const char* keyword) {
    if (!isWireframe(m)) return 0;
    return writeField(io, keyword, m.noLighting_ ? 0 : 1);
}

int MaterialX::readFresnelStart(CommandIO& io, MaterialX& m) {
    double v;
    if (io.readDouble(v) != 0) return -1;
    m.setFresnelStart(v);
    return 0;
}

int MaterialX::readFresnelEnd(CommandIO& io, MaterialX& m) {
    double v;
    if (io.readDouble(v) != 0) return -1;
    m.setFresnelEnd(v);
    return 0;
}

int MaterialX::readBegin(CommandIO& io, MaterialX& m) {
    char className[65];
    int number = 0;
    if (io.readToken(className, sizeof className) < 0) return -1;
    const int kind = indexOfName(kChannelClasses, className);
    if (kind < 0) {
        io.recordError("A MaterialX holds \"%s\" where a material channel was expected", className);
        return -1;
    }
    if (io.readOnOff(number) != 0) return -1;
    MaterialChannel* channel = m.channels_[(number > 0 ? 5 : 0) + kind].get();
    channel->releaseLayerShaders();
    return io.pushTarget(channel);
}

int MaterialX::writeChannels(CommandIO& io, MaterialX& m, const char*) {
    int channels[kChannelCount], materials[kChannelCount];
    const int count = styleChannels(m.style_, channels, materials);
    int result = 0;
    for (int i = 0; i < count; ++i) {
        const int written = writeIndexedBlock(m.channels_[channels[i]].get(), io, materials[i]);
        if (result == 0) result = written;
    }
    return result;
}

int MaterialX::readEnd(CommandIO& io, MaterialX& m) {
    const int result = readBlockEnd(io, m);
    if (result == 0) m.relinkImages();
    return result;
}

// ------------------------------------------------------------------- material stack services

namespace {

class MaterialXStackServices final : public MaterialStackServices {
  public:
    int materialStyle(SceneMember& material) override {
        auto* m = dynamic_cast<MaterialX*>(&material);
        return m ? m->getStyle() : 0;
    }
    void setMaterialStyle(SceneMember& material, int style) override {
        if (auto* m = dynamic_cast<MaterialX*>(&material)) m->setStyle(style);
    }
    void copySettings(SceneMember& target, SceneMember& source) override {
        auto* t = dynamic_cast<MaterialX*>(&target);
        auto* s = dynamic_cast<MaterialX*>(&source);
        if (t && s) t->copyFrom(*s);
    }
    SceneMember* copyIntoScene(Scene& target, SceneMember& source, int copyMode) override {
        auto* s = dynamic_cast<MaterialX*>(&source);
        return s ? new MaterialX(&target, *s, copyMode) : nullptr;
    }
    void raiseToTextureSize(SceneMember& material, int channel, int& width, int& height) override {
        auto* m = dynamic_cast<MaterialX*>(&material);
        if (!m) return;
        if (channel >= 0) return m->getChannelTextureSize(width, height, channel);
        for (int c = 0; c < MaterialX::kChannelCount; ++c)
            m->getChannelTextureSize(width, height, c);
    }
    // A see-through material is drawn in the blending pass; out tells that it refracts.
    bool needsBlendPass(SceneMember& material, int, uint8_t* out) override {
        auto* m = dynamic_cast<MaterialX*>(&material);
        if (!m) return false;
        bool refracts = false;
        const bool transparent = m->hasTransparency(false, refracts);
        if (out) *out = m->getChannel(MaterialX::kTransparency)->isEmpty() ? 0 : 1;
        return transparent;
    }
    void requiredAttributes(SceneMember& material, AttributeRequest& request) override {
        if (auto* m = dynamic_cast<MaterialX*>(&material)) m->requiredAttributes(request);
    }
    bool hasMovie(SceneMember& material) override {
        PtrArray<SceneMember*> movies;
        collectMovies(material, movies);
        return movies.count() > 0;
    }
    void collectMovies(SceneMember& material, PtrArray<SceneMember*>& out) override {
        auto* m = dynamic_cast<MaterialX*>(&material);
        if (!m) return;
        int channels[MaterialX::kChannelCount], materials[MaterialX::kChannelCount];
        const int count = MaterialX::styleChannels(m->getStyle(), channels, materials);
        for (int i = 0; i < count; ++i)
            for (const auto& layer : m->getChannel(channels[i])->getLayers())
                for (Shader* shader : {layer->getColorShader(), layer->getAlphaShader()}) {
                    auto* image = dynamic_cast<ShaderImage*>(shader);
                    ImageMap* map = image ? image->getImageMap() : nullptr;
                    if (map && map->getImagePath() && hasMovieExtension(map->getImagePath()) &&
                        std::find(out.begin(), out.end(), map) == out.end())
                        out.append(map);
                }
    }
};

}  // namespace

MaterialStackServices& materialXStackServices() {
    static MaterialXStackServices services;
    return services;
}
