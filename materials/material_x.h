#pragma once
// Material: the scene member (type 8) that says how a surface looks; object parts name it through
// their material stacks and every renderer asks it for the attributes it needs and for the colour
// of each point. MaterialX: the one concrete material, a style (one of eight lighting models), a
// few style options and ten channels: colour, specular, bump, transparency and reflectivity of
// the first material, then the same five of a second material that only the Fresnel style shows.
//
// Block "MaterialX": the member's name, "materialStyle", the two preview texture limits, the
// style's options, then one "begin <channel class> <material number>" block per channel the
// style uses. Older files also hold flat values and map names ("diffuse", "colorMap",
// "bumpMap"...), read into the channels and never written.
//
// Threads: shade runs in the renderers' parallel loops (see material_shading.cpp); everything
// else runs on the interface thread.

#include <cstdint>
#include <memory>
#include <typeinfo>

#include "core/ptr_array.h"
#include "core/scene_member.h"
#include "core/vectors.h"
#include "materials/cached_texture.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_stack_services.h"

class ImageFile;
class Shader;
struct SurfacePoint;
class vqColor;

// The choices of one shading call.
struct ShadeOptions {
    // Bits of channelMask; 0 means every channel.
    static constexpr int kSpecular = 2, kBump = 4, kColor = 8, kReflectivity = 16, kAll = 31;
    // Single-map requests of the second material's channels.
    static constexpr int kSecondSpecular = 512, kSecondBump = 1024, kSecondColor = 2048,
                         kSecondReflectivity = 4096;

    bool staticTime = false;  // evaluate at time -10 instead of the scene time
    int styleOverride = -1;   // a style to shade with, or -1
    int channelMask = 0;
    bool premultiply = false;
    int materialIndex = 0;  // 1: the second material (the Fresnel pre-pass)
    int passA = 0, passB = 0;
    int depthArgument = 0;
    bool singleMap = false;  // Absolute style: raw channel maps at the point's (u, v)
};

class Material : public SceneMember, public CachedTextureOwner {
  public:
    Material(Scene* scene, const char* name);
    Material(Scene* scene, const char* name, const SceneMember& source);
    Material(Scene* scene, const SceneMember& source, int copyMode);

    int getMemberType() const override { return kMemberTypeMaterial; }
    // Adds to the request the per-point attributes the material needs.
    virtual void requiredAttributes(AttributeRequest& request) const = 0;
    // The premultiplied colour of one surface point; returns result. Alpha -1 marks a hold-out.
    virtual float* shade(float result[4], SurfacePoint& point, const ShadeOptions& options) const = 0;
};

class MaterialX : public Material {
  public:
    static constexpr const char* kClassName = "MaterialX";
    static constexpr int kChannelCount = 10;
    enum Channel : int { kColor = 0, kSpecular = 1, kBump = 2, kTransparency = 3, kReflectivity = 4 };
    enum Style : int32_t {
        kStandard = 0,
        kAbsolute = 1,
        kCartoon = 2,
        kMatte = 3,
        kShadowCatcher = 4,
        kWireframe = 5,
        kHiddenLine = 6,
        kFresnel = 7,
    };
    // Attribute bits a material adds to a request.
    static constexpr uint32_t kNeedsTexCoords = 1, kNeedsTexDerivatives = 2, kNeedsMore = 4;

    MaterialX(Scene* scene, const char* name);
    // A copy in the scene under the name: every field, each channel cloned (mode 2); no textures.
    MaterialX(Scene* scene, const char* name, const MaterialX& source);
    // A copy into the scene under its name and the copy mode.
    MaterialX(Scene* scene, const MaterialX& source, int copyMode);
    ~MaterialX() override;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<MaterialX>(); }
    const char* getClassName() override { return kClassName; }
    // Same style and each used channel equivalent; the style options take no part.
    bool isEqual(const SceneMember& other) override;
    void markInUse() override;
    void setPermanent(bool on) override { SceneMember::setPermanent(on); }
    void requiredAttributes(AttributeRequest& request) const override;
    float* shade(float result[4], SurfacePoint& point, const ShadeOptions& options) const override;

    // ---------------------------------------------------------------- styles
    static const char* styleName(int style);
    // Exact comparison; unknown: Standard.
    static int styleFromName(const char* name);
    static int styleFromLegacyName(const char* name);
    int getStyle() const { return style_; }
    void setStyle(int style);
    // Standard again; true when it was not.
    bool resetStyle();
    // Lighting applies in the style (-1: the own style) and is not switched off.
    bool isLit(int style = -1) const;
    // The channel indices the style uses and their material numbers; the count.
    static int styleChannels(int style, int channels[kChannelCount], int materials[kChannelCount]);

    // ---------------------------------------------------------------- channels
    MaterialChannel* getChannel(int index) const;
    // The channel of the kind in the first (materialIndex 0) or second material.
    MaterialChannelColor* colorChannel(int materialIndex = 0) const;
    MaterialChannelSpecular* specularChannel(int materialIndex = 0) const;
    MaterialChannelBump* bumpChannel(int materialIndex = 0) const;
    MaterialChannelTransparency* transparencyChannel(int materialIndex = 0) const;
    MaterialChannelReflectivity* reflectivityChannel(int materialIndex = 0) const;

    // ---------------------------------------------------------------- settings
    void setColor(const float rgba[4]);
    // Zeros when the colour channel does not use its base colour.
    void getColor(float rgba[4]) const;
    void setSpecular(double sharpness, double brightness);
    void getSpecular(double& sharpness, double& brightness, bool first) const;
    void setTransparency(double amount);
    // 0 when the channel is not active.
    double getTransparency(bool first) const;
    void setReflectivity(double amount);
    double getReflectivity(bool first) const;
    void setBumpAmount(double amount);
    double getBumpAmount(bool first) const;
    bool hasReflectivity(bool first) const;
    bool getUseHiddenFillMaterial() const { return useHiddenFillMaterial_; }
    void setUseHiddenFillMaterial(bool on);
    void getHiddenFillColor(float rgba[4]) const;
    const ColorF& hiddenFillColor() const { return hiddenFillColor_; }
    void setHiddenFillColor(const vqColor& color);
    void setHiddenFillColor(const ColorF& color);
    void setFresnelStart(double value);
    void setFresnelEnd(double value);
    void setFresnelBlend(double value);
    double getFresnelStart() const { return fresnelStart_; }
    double getFresnelEnd() const { return fresnelEnd_; }
    double getFresnelBlend() const { return fresnelBlend_; }
    double getFresnelScale() const { return fresnelScale_; }
    double getLineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    bool getNoLighting() const { return noLighting_; }
    void setNoLighting(bool on);
    int getShaderTextureWidth() const { return shaderTextureWidth_; }
    int getShaderTextureHeight() const { return shaderTextureHeight_; }
    void setShaderTextureSize(int width, int height);

    // ---------------------------------------------------------------- over the style's channels
    double getTimeValue() const;
    bool hasLayerMap() const;
    bool usesLayer(int layer) const;
    bool hasMissingImage() const;
    void collectMissingImages(PtrArray<ImageFile*>& list) const;

    // ---------------------------------------------------------------- over all channels
    void relinkImages();
    // Every image shader (kind 3) found as colour or alpha shader of a layer.
    void collectImageShaders(PtrArray<Shader*>& list) const;
    void getChannelTextureSize(int& width, int& height, int channel) const;
    bool needsRayTracing() const;
    void limitRayCount(int maxRays);
    // See the transparency test of the shading; refracts tells a refraction index other than 1.
    bool hasTransparency(bool checkRefraction, bool& refracts) const;

    // ---------------------------------------------------------------- editing
    // Puts a map on a channel of the first material (0..4): an image map by name, or an external
    // layer map "|ExtMap<n>". The bump and reflectivity channels take the amount.
    void assignMap(int channel, const char* mapName, double amount = 0.0, bool newLayer = false,
                   bool clearFirst = false);
    // Copies style, options and channels (re-bound in this scene); the preview texture size stays.
    MaterialX& copyFrom(const MaterialX& source);
    void resetToDefaults();
    // The swatch preview set-ups: a grid background; an Absolute material showing a built-in
    // picture.
    void makeGridBackground();
    void makePictureMaterial();

    // ---------------------------------------------------------------- preview textures
    // Slot of a channel index: colour 0, specular 1, bump 2, reflectivity 3; -1 for transparency.
    static int textureSlot(int channel);
    void setCachedTexture(int channel, CachedTexture* texture);
    void setSlotTexture(int slot, CachedTexture* texture, bool first);
    CachedTexture* getSlotTexture(int slot, bool first) const;
    bool isSlotStale(int slot, bool first) const;
    // The slot's texture is made again before its next use (nothing outside the slots).
    void markSlotStale(int slot, bool first);
    void forgetCachedTexture(CachedTexture* texture) override;
    void releaseBakedTextures(ImageCache& cache) override;
    void resetShaderTextures();
    void markTexturesStale(bool stale);
    bool hasCachedTextures() const;

  private:
    void registerCommands();
    void createChannels();
    void cloneChannels(const MaterialX& source, Scene* sourceScene, int copyMode);
    void copyOptions(const MaterialX& source);
    void recomputeFresnelScale();
    void releaseTextures();
    void shadeSingleMap(float result[4], const SurfacePoint& point, int mask, double time) const;

    static int readStyle(CommandIO& io, MaterialX& m);
    static int writeStyle(CommandIO& io, MaterialX& m, const char* keyword);
    static int readLegacyStyle(CommandIO& io, MaterialX& m);
    static int readBegin(CommandIO& io, MaterialX& m);
    static int writeChannels(CommandIO& io, MaterialX& m, const char* keyword);
    static int readEnd(CommandIO& io, MaterialX& m);
    static int readRespondToLighting(CommandIO& io, MaterialX& m);
    static int writeRespondToLighting(CommandIO& io, MaterialX& m, const char* keyword);
    static int readFresnelStart(CommandIO& io, MaterialX& m);
    static int readFresnelEnd(CommandIO& io, MaterialX& m);

    int32_t style_ = kStandard;
    double fresnelStart_ = 0.0;
    double fresnelEnd_ = 1.0;
    double fresnelScale_ = 1.0;
    double fresnelBlend_ = 0.5;
    int32_t shaderTextureWidth_ = -1;
    int32_t shaderTextureHeight_ = -1;
    double lineWidth_ = 1.0;
    bool useHiddenFillMaterial_ = false;
    ColorF hiddenFillColor_{1.0f, 1.0f, 1.0f, 1.0f};
    bool noLighting_ = false;
    std::unique_ptr<MaterialChannel> channels_[kChannelCount];
    CachedTexture* textures_[2][4] = {};
    bool stale_[2][4] = {};
};

// The member as a material, or null. The shading asks this of every layer of every sample it
// shades: the program's own material class is told by one comparison of the object's type, which
// the general dynamic cast, walking the class tree and comparing type names, would cost many
// times over; any other class still takes that cast.
inline const Material* asMaterial(const SceneMember* member) {
    if (!member) return nullptr;
    if (typeid(*member) == typeid(MaterialX)) return static_cast<const MaterialX*>(member);
    return dynamic_cast<const Material*>(member);
}

// The material stack services answered by MaterialX; installed by the start-up.
MaterialStackServices& materialXStackServices();

class LayerMaterialShading;
// The material layers' shading answered by Material::shade; installed by the start-up.
LayerMaterialShading& materialXLayerShading();

