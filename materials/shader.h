#pragma once
// Shader: a texture generator. Asked for a footprint (a small rectangle of texture space) it
// answers one RGBA colour. Every layer of a material channel (ShaderBlock) holds up to two
// shaders, one for the layer's colour and one for its alpha.
//
// The base carries what every shader class shares: its kind code, the mapping transform that
// places the texture on the unit square with the matrix derived from it, the keyword lines
// "transform" and "end", and the virtual operations a class supplies. Texture space: the unit
// square u, v in [0, 1] is one tile, (0.5, 0.5) its centre.
//
// Classes are made by name through the shader factory, where each class registers itself
// (registerShaderClass); a ShaderBlock's "begin" line asks it for the class it names.
//
// Threads: evaluate and the queries run in the renderers' parallel loops and change nothing;
// everything else runs on the interface thread.

#include <cstdint>
#include <memory>

#include "core/command_enabler.h"
#include "core/matrix4.h"
#include "core/ptr_array.h"
#include "core/transform.h"

class ImageFile;
class Scene;
class ShaderParamEntries;
class vqWindow;

// The shader grey value of a colour: 28/75 r + 24/75 g + 23/75 b in single precision (the weights
// sum to 1). The single-valued reading of shaders, shader blocks and channels.
inline constexpr float kGreyWeightR = 28.0f / 75.0f;
inline constexpr float kGreyWeightG = 24.0f / 75.0f;
inline constexpr float kGreyWeightB = 23.0f / 75.0f;
inline double shaderGrey(const float* rgb) {
    return double(kGreyWeightR) * rgb[0] + double(kGreyWeightG) * rgb[1] +
           double(kGreyWeightB) * rgb[2];
}

// True when every channel differs by at most 0.001.
bool rgbaNearlyEqual(const float* a, const float* b);

// Interpolation names of the noise shaders: "Smooth" is 2, any other text 1 ("Linear").
inline constexpr int kInterpolationLinear = 1;
inline constexpr int kInterpolationSmooth = 2;
int interpolationFromName(const char* name);
const char* interpolationName(int interpolation);

class Shader : public CommandEnabler {
  public:
    // Kind codes; every code from kKindLayerMap up is a layer map (8 plus its layer index).
    enum Kind : int32_t {
        kKindBase = 1,
        kKindColor = 2,
        kKindImage = 3,
        kKindGradient = 4,
        kKindNoisePerlin = 5,
        kKindNoiseWorley = 6,
        kKindGrid = 7,
        kKindLayerMap = 8,
    };
    // Class names are read into buffers of this size.
    static constexpr int kClassNameSize = 65;

    explicit Shader(int32_t kind);
    ~Shader() override = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // ---------------------------------------------------------------- keyword text
    // Writes "transform" (four lines of three numbers: origin, translate, rotate, scale) when the
    // mapping is not the identity; classes call it first, then write their own lines.
    int writeCommands(CommandIO& io) override;
    // "transform" and "end"; each class registers these first, then its own keywords.
    void registerCommands();

    // ---------------------------------------------------------------- copies and comparison
    // Copies the kind and the mapping; classes copy their parameters after the base.
    virtual Shader& assign(const Shader& other);
    // Equal kinds, equal hasTransform and exactly equal mapping transforms.
    bool equalsBase(const Shader& other) const;
    virtual bool isEqual(const Shader& other) const { return equalsBase(other); }
    // equalsBase and the class's parameters.
    virtual bool equalsSettings(const Shader& other) const = 0;
    // A new shader of the same class with the same base fields and parameters.
    virtual std::unique_ptr<Shader> clone() const = 0;
    // Rebinds what the shader refers to in the scene that now holds it; nothing in the base.
    virtual void moveToScene(Scene* /*target*/, Scene* /*source*/, int /*copyMode*/) {}

    // ---------------------------------------------------------------- names
    virtual const char* getTypeName() const = 0;
    virtual const char* getDisplayName() const = 0;
    virtual const char* getHelpText() const = 0;

    // ---------------------------------------------------------------- editing
    // Restores the class defaults and its kind; releases what the shader holds.
    virtual void resetToDefaults() {}
    // The shader settings dialog hands its entries after each change.
    virtual void applyEditorParams(ShaderParamEntries& /*entries*/) {}
    virtual bool hasEditor() const = 0;
    // Opens the class's editor modally; true when the user accepted a change.
    virtual bool openEditor(vqWindow* /*caller*/, int /*commandId*/, int /*word1*/, int /*word2*/) {
        return false;
    }

    // ---------------------------------------------------------------- evaluation
    // Width over height of the source.
    virtual double getAspect() const { return 1.0; }
    // Pixels of one texture tile: the blur sample spacing of ShaderBlock.
    virtual double getDefaultSize() const { return 200.0; }
    virtual bool hasTransparency() const = 0;
    // The colour at the footprint (ua, va) - (ub, vb), already mapped and sorted by the block.
    // With grayscale the single-valued reading goes into r, g and b alike (alpha as the class
    // says). pointSample asks an image for one lookup at (ua, va); passA and passB are handed
    // through from the channel.
    virtual void evaluate(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                          double time, bool pointSample, int passA, int passB) const = 0;
    // Natural resolution in pixels.
    virtual void getResolution(int& width, int& height) const {
        width = 100000;
        height = 100000;
    }
    virtual double getTimeValue() const { return 0.0; }

    // ---------------------------------------------------------------- sources
    virtual bool isLayerMap() const { return false; }
    virtual bool usesLayer(int /*layer*/) const { return false; }
    virtual bool isImageMissing() const { return false; }
    virtual void collectMissingImages(PtrArray<ImageFile*>& /*list*/) const {}
    virtual void relinkImage(Scene* /*scene*/) {}
    virtual void markSourceInUse() {}

    // ---------------------------------------------------------------- mapping
    int32_t getKind() const { return kind_; }
    bool hasTransform() const { return hasTransform_; }
    const Transform& getMappingTransform() const { return mappingTransform_; }
    // Meaningful only while hasTransform is true.
    const Matrix4& getMappingMatrix() const { return mappingMatrix_; }
    // Copies t and derives the matrix: the tile centre moved to the origin, translated, rotated
    // backwards (axis order "xyz"), scaled and moved back; the origin does not enter it.
    // hasTransform becomes "the matrix is not the identity".
    void setMappingTransform(const Transform& t);

  protected:
    void setKind(int32_t kind) { kind_ = kind; }

  private:
    static int readTransform(CommandIO& io, Shader& shader);
    static int writeTransform(CommandIO& io, Shader& shader, const char* keyword);

    int32_t kind_;
    bool hasTransform_ = false;
    Transform mappingTransform_{"trs", "xyz"};
    Matrix4 mappingMatrix_;
};

// ------------------------------------------------------------------------- the factory

using ShaderMaker = std::unique_ptr<Shader> (*)();

// Registers the maker of a block keyword (a later registration of the name replaces it).
void registerShaderClass(const char* className, ShaderMaker maker);
// A new shader of the class named exactly (case-sensitive); null for a name nobody registered.
std::unique_ptr<Shader> createShader(const char* className);
