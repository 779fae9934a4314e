#pragma once
// MaterialChannel: one of the five surface channels of a material (colour, specular, bump,
// transparency, reflectivity): a value of its own kind and an ordered stack of ShaderBlock layers
// composited into one RGBA value with the blend modes. Element 0 of the stack is the top layer.
//
// Compositing (evaluateLayers): the active layers are evaluated from the top down, stopping below
// the first opaque Normal layer (unless bounds are ignored); then they are laid from the bottom up
// onto the base colour (or, without one, onto the bottom layer itself) with each layer's mode, its
// alpha scaled by an amount below 1. The result is premultiplied and clamped, or read as one grey
// value in alpha for the single-valued channels, or left straight when alpha comes from the
// colour's grey value.
//
// The channel owns its layers and two spare layers handed to the editors: the default layer (a
// ShaderColor of the kind's neutral colour) and the secondary layer (an image shader, when that
// class is registered).
//
// Block: the kind's own lines, "active", then one "ShaderBlock" block per layer from the top down;
// a "begin ShaderBlock" line read appends a layer at the bottom. The material writes the channel's
// own "begin"/"end" lines.
//
// Threads: the evaluations run in the renderers' parallel loops and change nothing; everything
// else runs on the interface thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/command_enabler.h"
#include "core/ptr_array.h"
#include "materials/shader_block.h"

class ImageFile;
class Scene;
struct SurfacePoint;

using ShaderBlockStack = std::vector<std::unique_ptr<ShaderBlock>>;

class MaterialChannel : public CommandEnabler {
  public:
    enum ValueMode : int32_t {
        kValueSingle = 1,  // one number, carried as the grey value in alpha
        kValueColor = 4,
    };

    ~MaterialChannel() override;
    MaterialChannel(const MaterialChannel&) = delete;
    MaterialChannel& operator=(const MaterialChannel&) = delete;

    int writeCommands(CommandIO& io) override;

    // ---------------------------------------------------------------- evaluation
    // The composite of the layers at the footprint (see the file comment); an inactive channel
    // gives (0, 0, 0, 0). base is straight RGBA or null.
    void evaluateLayers(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                        double time, const float* base, bool useLumForAlpha, int passA, int passB,
                        bool ignoreBounds, bool pointSample) const;
    // evaluateLayers over the point's footprint, grey when the channel holds one number, with the
    // point's ignoreBounds and pointSample flags.
    void evaluateAtSurfacePoint(float out[4], const SurfacePoint& point, double time,
                                const float* base, bool useLumForAlpha, int passA,
                                int passB) const;
    // The channel's value at a surface point for the material shading; lit tells whether lighting
    // applies there. The base gives the plain composite of the layers.
    virtual void evaluate(float out[4], Scene* scene, SurfacePoint& point, double time, bool lit,
                          int passA, int passB) const;
    // The value at one texture coordinate (preview textures, editors): a point sample of the
    // layers without base.
    virtual void evaluateWithDefaults(float out[4], bool grayscale, double u, double v,
                                      double time) const;

    // ---------------------------------------------------------------- copies and comparison
    // copyFrom of a channel of the same kind; returns this channel.
    virtual MaterialChannel& assign(const MaterialChannel& other) = 0;
    // isEqualBase and every own field equal (colours within 0.001).
    virtual bool isEqual(const MaterialChannel& other) const = 0;
    // active, valueMode and a copy of the layer stack.
    void assignBase(const MaterialChannel& other);
    // active equal, same layer count and each pair of layers equalsSettings.
    bool isEqualBase(const MaterialChannel& other) const;
    // Own values within 0.001 and the same number of layers, each pair isEqual; active is not
    // compared.
    virtual bool isEquivalent(const MaterialChannel& other) const;
    // A new channel of the same kind, copied from this one and moved to the target scene.
    virtual std::unique_ptr<MaterialChannel> clone(Scene* target, Scene* source,
                                                   int copyMode) const = 0;
    // Moves every layer's shaders to the target scene; each layer keeps its useLumForAlpha.
    virtual void moveToScene(Scene* target, Scene* source, int copyMode);

    // ---------------------------------------------------------------- layers
    virtual ShaderBlock* getDefaultLayer() { return &defaultLayer_; }
    virtual ShaderBlock* getSecondaryLayer() { return &secondaryLayer_; }
    virtual bool usesRaytracing() const { return false; }
    virtual bool usesBaseColor() const { return false; }
    // Appends at the bottom a copy of the layer, or a new default layer; the new bottom layer.
    virtual ShaderBlock* addLayer(const ShaderBlock* layer = nullptr);
    // The stack becomes a copy of the given one.
    virtual void setLayers(const ShaderBlockStack& layers);
    // Removes every layer.
    virtual void clearLayers();
    // Every layer's shaders reset and destroyed, the stack emptied, active set, and the kind's own
    // values back to their defaults.
    virtual void releaseLayerShaders();

    int getLayerCount() const { return int(layers_.size()); }
    // The layer at the index; null outside the stack.
    ShaderBlock* getLayer(int index) const;
    const ShaderBlockStack& getLayers() const { return layers_; }
    int countActiveLayers() const;

    // The bottom layer (a new default layer first when the stack is empty, or always for
    // getImageLayer with force), given a new shader of the kind when it has no colour shader:
    // an image shader, a layer map, a grid or a Perlin noise shader. The shader is made through
    // the shader factory; a class not registered leaves the layer without one.
    ShaderBlock* getImageLayer(bool force);
    ShaderBlock* getLayerMapLayer();
    ShaderBlock* getGridLayer();
    ShaderBlock* getNoiseLayer();

    // ---------------------------------------------------------------- queries
    bool isActive() const { return active_; }
    void setActive(bool on) { active_ = on; }
    int32_t getValueMode() const { return valueMode_; }
    // True when every layer is empty (also with no layers).
    virtual bool isEmpty() const;
    // When active, raises width and height to each layer's resolution (inactive layers too).
    void getResolution(int& width, int& height) const;
    // The largest of 0 and every layer's time value.
    double getTimeValue() const;
    bool hasLayerMap() const;
    bool usesLayer(int layer) const;
    bool hasMissingImage() const;
    void collectMissingImages(PtrArray<ImageFile*>& list) const;
    void relinkImages(Scene* scene);
    void markSourcesInUse();

  protected:
    explicit MaterialChannel(int32_t valueMode);
    // Registers "active", "begin" and "end"; each kind calls it after registering its own lines.
    void registerBaseCommands();
    // The kind's own values back to their defaults (releaseLayerShaders).
    virtual void restoreOwnDefaults() = 0;
    // The default layer's colour shader becomes a new ShaderColor of the colour.
    void setDefaultLayerColor(const float* rgba);

  private:
    static int readBegin(CommandIO& io, MaterialChannel& channel);
    static int writeLayers(CommandIO& io, MaterialChannel& channel, const char* keyword);
    ShaderBlock* bottomLayerWith(const char* shaderClass, bool force);

    bool active_ = true;
    int32_t valueMode_ = kValueColor;
    ShaderBlockStack layers_;
    ShaderBlock defaultLayer_;
    ShaderBlock secondaryLayer_;
};
