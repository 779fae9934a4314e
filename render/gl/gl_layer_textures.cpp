// The channel textures of material layers: built on demand from the material's channels, kept in
// the material's texture slots and the image cache while they stay current, and bound to the
// texture units of the surface program or of the fixed-function drawing.

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "materials/cached_texture.h"
#include "materials/image_cache.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_services.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "materials/raster_image.h"
#include "materials/shading_helpers.h"
#include "objects/base/object.h"
#include "render/gl/gl_entry_points.h"
#include "render/gl/gl_frame_state.h"
#include "render/gl/gl_layer_setup.h"
#include "render/gl/gl_programs.h"
#include "render/render_services.h"
#include "render/view_render_params.h"

namespace {

constexpr int kSmallestChannelTexture = 8;
constexpr double kSameTextureTime = 0.001;

// The program's texture units of the channel slots.
constexpr int kShadowMapUnit = 4;
struct SlotUnit {
    int slot, unit;
};
constexpr SlotUnit kFirstMaterialUnits[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}};
constexpr SlotUnit kSecondMaterialUnits[] = {{5, 5}, {6, 6}, {7, 7}, {9, 8}};

// A channel slot (0..9) as the material's texture slot of its material.
int materialSlot(int slot) {
    return MaterialX::textureSlot(slot % 5);
}
bool isFirstMaterial(int slot) {
    return slot < 5;
}

// Channel slots that have a texture: 0, 1, 2, 4 of the first material, 5, 6, 7, 9 of the second.
bool isChannelSlot(int slot) {
    const int channel = slot % 5;
    return slot >= 0 && slot < 10 && channel != MaterialX::kTransparency;
}

double currentTextureTime() {
    return Service<MaterialServices>::get().sceneTimeSeconds();
}

// A texture of a material whose textures change with time, made at another time.
bool isOutOfDate(const MaterialX& m, const CachedTexture& texture) {
    const bool timeDependent = m.getTimeValue() > 0.0 || texture.isAnimated();
    return timeDependent && std::fabs(texture.time() - currentTextureTime()) > kSameTextureTime;
}

// Takes the texture off the slot and out of the image cache, which frees it.
void dropTexture(MaterialX& m, int slot, CachedTexture* texture) {
    m.setSlotTexture(materialSlot(slot), nullptr, isFirstMaterial(slot));
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    if (cache) cache->removeEntry(texture);
}

// Stores a new texture in the slot and the image cache, stamped with the current texture time.
void keepTexture(MaterialX& m, int slot, CachedTexture* texture, ImageCache& cache) {
    texture->setOwner(&m);
    m.setSlotTexture(materialSlot(slot), texture, isFirstMaterial(slot));
    texture->setTime(currentTextureTime());
    cache.addEntry(texture);
}

// One texel of a channel, straight. The colour carries the transparency channel's map (its
// amount reaches the surface program as the opacity amount); a bump map its height in alpha.
void channelTexel(const MaterialX& m, int slot, double u, double v, double time, float out[4]) {
    const int material = slot < 5 ? 0 : 1;
    switch (slot % 5) {
        case MaterialX::kColor: {
            m.colorChannel(material)->evaluateWithDefaults(out, false, u, v, time);
            float opacity[4];
            m.transparencyChannel(material)->evaluateWithDefaults(opacity, true, u, v, time);
            out[3] *= opacity[3];
            break;
        }
        case MaterialX::kSpecular:
            m.specularChannel(material)->evaluateWithDefaults(out, false, u, v, time);
            break;
        case MaterialX::kBump:
            m.bumpChannel(material)->evaluateWithDefaults(out, true, u, v, time);
            break;
        default:
            m.reflectivityChannel(material)->evaluateWithDefaults(out, false, u, v, time);
            break;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = std::clamp(out[i], 0.0f, 1.0f);
}

// The channel in texture space, one point sample a texel.
std::unique_ptr<RasterImage> renderChannelImage(const MaterialX& m, int slot, int width,
                                                int height) {
    auto image = std::make_unique<RasterImage>(width, height, RasterImage::kByteRGBA);
    const double time = currentTextureTime();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float texel[4] = {0, 0, 0, 0};
            channelTexel(m, slot, (x + 0.5) / width, (y + 0.5) / height, time, texel);
            image->setPixel(x, y, texel);
        }
    }
    return image;
}

// The Cartoon shading ramp as a 1D texture of its own.
void buildCartoonRamp(MaterialX& m, ImageCache& cache) {
    float colour[4];
    m.getColor(colour);
    float ramp[kCartoonRampSize * 3];
    makeCartoonRamp(colour, kCartoonRampSize, ramp);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_1D, name);
    glTexImage1D(GL_TEXTURE_1D, 0, 3, kCartoonRampSize, 0, GL_RGB, GL_FLOAT, ramp);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    keepTexture(m, 0, new CachedTexture(name, kCartoonRampSize, 1, false, true), cache);
}

void buildChannelTexture(MaterialX& m, int slot, ImageCache& cache) {
    int width = 0, height = 0;
    m.getChannelTextureSize(width, height, slot);
    if (width <= 0 || height <= 0) return;
    int preferredWidth = 0, preferredHeight = 0;
    renderServices().previewTextureSize(preferredWidth, preferredHeight);
    limitChannelTextureSize(width, height, m.getShaderTextureWidth(), m.getShaderTextureHeight(),
                            preferredWidth, preferredHeight);
    std::unique_ptr<RasterImage> image = renderChannelImage(m, slot, width, height);
    keepTexture(m, slot, new CachedTexture(image.release(), false, true), cache);
}

void enableOnly(GLenum target) {
    disableTextureTargets();
    glEnable(target);
}

void setActiveUnit(int unit) {
    const GLEntryPoints& e = glEntryPoints();
    if (e.activeTextureARB) e.activeTextureARB(GL_TEXTURE0_ARB + unit);
}

GLint wrapOfTiling(int tilingStyle) {
    switch (tilingStyle) {
        case kTilingRepeat:
            return GL_REPEAT;
        case kTilingMirror:
            return GL_MIRRORED_REPEAT;
        case kTilingNoneClip:
            return GL_CLAMP_TO_BORDER;
        default:
            return GL_CLAMP_TO_EDGE;
    }
}

void setFilterAndWrap(const MaterialStackItem& item) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    const GLint wrap = wrapOfTiling(item.tilingStyle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void setDiffuse(float r, float g, float b, float a) {
    const GLfloat diffuse[4] = {r, g, b, a};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
}

// The surface program's textures on units 0 to 8.
void bindProgramTextures(const MaterialX& m, const MaterialStackItem& item,
                         const ViewRenderParams& params, double visibility) {
    enableOnly(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, float(visibility));
    setDiffuse(1, 1, 1, 1);
    for (const SlotUnit& s : kFirstMaterialUnits)
        bindChannelTexture(params, item, s.unit, channelTexture(m, s.slot), true);
    if (params.shadowMapTexture != 0) {
        setActiveUnit(kShadowMapUnit);
        glBindTexture(GL_TEXTURE_2D, params.shadowMapTexture);
    }
    if (m.getStyle() == MaterialX::kFresnel)
        for (const SlotUnit& s : kSecondMaterialUnits)
            bindChannelTexture(params, item, s.unit, channelTexture(m, s.slot), true);
    setActiveUnit(0);
}

// The colour texture of the fixed-function drawing: the Cartoon ramp (1D) or the colour map.
bool bindFixedFunctionTexture(const MaterialX& m, const MaterialStackItem& item,
                              double visibility) {
    CachedTexture* texture = channelTexture(m, 0);
    const GLuint name = texture ? texture->getTextureName() : 0;
    if (name == 0) return false;
    if (m.getStyle() == MaterialX::kCartoon) {
        const float opacity = float((1.0 - m.getTransparency(true)) * visibility);
        enableOnly(GL_TEXTURE_1D);
        glColor4f(1, 1, 1, opacity);
        glBindTexture(GL_TEXTURE_1D, name);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        setDiffuse(1, 1, 1, opacity);
        return true;
    }
    enableOnly(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, float(visibility));
    setDiffuse(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, name);
    setFilterAndWrap(item);
    return true;
}

}  // namespace

CachedTexture* channelTexture(const MaterialX& material, int slot) {
    return material.getSlotTexture(materialSlot(slot), isFirstMaterial(slot));
}

void limitChannelTextureSize(int& width, int& height, int materialWidth, int materialHeight,
                             int preferredWidth, int preferredHeight) {
    if (materialWidth > 0) {
        width = std::clamp(std::min(width, materialWidth), kSmallestChannelTexture,
                           kLargestChannelTexture);
        height = std::clamp(std::min(height, materialHeight), kSmallestChannelTexture,
                            kLargestChannelTexture);
    } else {
        width = std::max(std::min(width, preferredWidth), kSmallestChannelTexture);
        height = std::max(std::min(height, preferredHeight), kSmallestChannelTexture);
    }
}

void prepareChannelTexture(MaterialStackItem& item, int slot, bool wanted) {
    MaterialX* m = layerMaterial(item);
    if (!m || !isChannelSlot(slot)) return;
    CachedTexture* texture = channelTexture(*m, slot);
    const bool rebuild = m->isSlotStale(materialSlot(slot), isFirstMaterial(slot));
    if (texture && (!wanted || rebuild || isOutOfDate(*m, *texture))) {
        dropTexture(*m, slot, texture);
        texture = nullptr;
    }
    if (!wanted) return;
    if (texture) {
        if (texture->hasImage() || texture->hasSampler() || texture->texture() != 0) return;
        dropTexture(*m, slot, texture);
    }
    // Textures live in the image cache, which frees them; without one none is made.
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    if (!cache) return;
    if (m->getStyle() == MaterialX::kCartoon && slot == 0)
        buildCartoonRamp(*m, *cache);
    else
        buildChannelTexture(*m, slot, *cache);
}

void prepareLayerTextures(MaterialStackItem& item, const ViewRenderParams& params) {
    const MaterialX* m = layerMaterial(item);
    if (!m) return;
    struct Want {
        int slot;
        bool wanted;
    };
    auto ask = [&item](std::initializer_list<Want> wants) {
        for (const Want& w : wants)
            prepareChannelTexture(item, w.slot, w.wanted);
    };
    if (!isShaderShadingEnabled(params) || !usesSurfaceProgram(*m)) {
        ask({{0, true}, {4, true}});
        return;
    }
    switch (m->getStyle()) {
        case MaterialX::kStandard:
            ask({{0, true}, {1, true}, {2, true}, {4, true}});
            break;
        case MaterialX::kAbsolute:
            ask({{0, true}, {1, false}, {2, true}, {4, true}});
            break;
        case MaterialX::kShadowCatcher:
            ask({{0, false}});
            break;
        case MaterialX::kFresnel:
            ask({{0, true},
                 {1, true},
                 {2, true},
                 {4, true},
                 {5, true},
                 {6, true},
                 {7, true},
                 {9, true}});
            break;
        default:
            break;
    }
}

void bindChannelTexture(const ViewRenderParams& /*params*/, const MaterialStackItem& item, int unit,
                        CachedTexture* texture, bool is2D) {
    setActiveUnit(unit);
    const GLuint name = texture ? texture->getTextureName() : 0;
    if (name == 0) {
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    if (!is2D) {
        glBindTexture(GL_TEXTURE_1D, name);
        return;
    }
    // Bound first, so that the filter and the wrap go to this texture and not to the one bound
    // before it.
    glBindTexture(GL_TEXTURE_2D, name);
    setFilterAndWrap(item);
}

bool layerUsesTextures(const MaterialX* material, const ViewRenderParams& params) {
    if (!material) return false;
    const bool shaders = isShaderShadingEnabled(params);
    switch (material->getStyle()) {
        case MaterialX::kShadowCatcher:
            if (!shaders) return false;
            break;
        case MaterialX::kMatte:
            return false;
        case MaterialX::kCartoon:
            return params.displayMode != 0;
        default:
            break;
    }
    return params.displayMode == 2;
}

bool bindLayerTextures(Object& object, MaterialStackItem& item, const ViewRenderParams& params) {
    const MaterialX* m = layerMaterial(item);
    // The surface program takes its colour from the colour texture alone: it gets its textures
    // in the shaded display too, where a layer without them would come out black.
    const bool program = m && !params.draw2D && usesSurfaceProgram(*m) &&
                         isShaderShadingEnabled(params);
    if (!program && !layerUsesTextures(m, params)) {
        disableTextureTargets();
        return false;
    }
    const double visibility = layerVisibility(object, params);
    if (program) {
        bindProgramTextures(*m, item, params, visibility);
        return false;
    }
    return bindFixedFunctionTexture(*m, item, visibility);
}
