#pragma once
// ShaderLayerMap: samples one of the external layer maps the image cache holds ("|ExtMap<n>"),
// chosen by its layer index, so a channel can show a picture the program receives from outside.
// Where the cache has nothing for the index it shows a shared placeholder picture (bitmap
// resource 339). Its kind is 8 plus its index once one is set.
//
// Block "ShaderLayerMap": the base lines, then "index <n>".

#include <string>

#include "materials/shader.h"

class RasterImage;

class ShaderLayerMap : public Shader {
  public:
    static constexpr const char* kClassName = "ShaderLayerMap";
    static constexpr int kPlaceholderResource = 339;

    ShaderLayerMap();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<ShaderLayerMap>(); }
    const char* getClassName() override { return kClassName; }

    Shader& assign(const Shader& other) override;
    bool isEqual(const Shader& other) const override { return equalsSettings(other); }
    bool equalsSettings(const Shader& other) const override;
    std::unique_ptr<Shader> clone() const override;

    const char* getTypeName() const override { return typeName_.c_str(); }
    const char* getDisplayName() const override { return displayName_.c_str(); }
    const char* getHelpText() const override { return "Layer Map"; }
    void resetToDefaults() override;
    bool hasEditor() const override { return false; }
    bool hasTransparency() const override { return true; }
    void evaluate(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                  double time, bool pointSample, int passA, int passB) const override;
    // The size of the layer map's picture, or of the placeholder.
    void getResolution(int& width, int& height) const override;
    bool isLayerMap() const override { return true; }
    bool usesLayer(int layer) const override { return layer == layerIndex_; }

    int getLayerIndex() const { return layerIndex_; }
    // Index, kind (8 + n) and both names.
    void setLayer(int n);
    // The index alone.
    void setLayerIndex(int n) { layerIndex_ = n; }

    // The shared placeholder picture (null when the program has no such resource).
    static const RasterImage* placeholder();

  private:
    void registerCommands();
    static int readIndex(CommandIO& io, ShaderLayerMap& shader);

    std::string displayName_ = "Layer Map";
    std::string typeName_ = "Layer Map";
    int32_t layerIndex_ = -1;
};
