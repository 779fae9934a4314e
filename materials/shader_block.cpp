#include "materials/shader_block.h"

#include <cmath>
#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"
#include "materials/image_filters.h"

namespace {

// The largest blur radius a block takes: a kernel of 513 x 513 samples, each a shader
// evaluation. Larger radii read from a file are refused; set in code they blur this much.
constexpr double kMaxBlurRadius = 256.0;

bool hasRgbBlur(const ShaderBlock& block) {
    return block.getRgbBlur() > 0.0;
}
bool hasAlphaBlur(const ShaderBlock& block) {
    return block.getAlphaBlur() > 0.0;
}

int readBlurRadius(CommandIO& io, double& radius) {
    if (io.readDouble(radius) != 0) return -1;
    if (!std::isfinite(radius) || radius > kMaxBlurRadius) {
        io.recordError("A blur radius of %g is refused: it must be a number of at most %g", radius,
                       kMaxBlurRadius);
        return -1;
    }
    return 0;
}

}  // namespace

ShaderBlock::ShaderBlock() {
    registerOncePerClass(this, &ShaderBlock::registerCommands);
}

ShaderBlock::~ShaderBlock() = default;

ShaderBlock::ShaderBlock(const ShaderBlock& other) : ShaderBlock() {
    assign(other);
}

ShaderBlock& ShaderBlock::operator=(const ShaderBlock& other) {
    return assign(other);
}

void ShaderBlock::registerCommands() {
    registerFlag<&ShaderBlock::active_>(this, "active");
    registerCommand(this, "blendingStyle", &ShaderBlock::readBlendingStyle,
                    &ShaderBlock::writeBlendingStyle);
    registerField<&ShaderBlock::blendingAmount_>(this, "blendingAmount");
    registerField<&ShaderBlock::rgbBlur_>(this, "rgbBlur", &ShaderBlock::readRgbBlur, {},
                                          &hasRgbBlur);
    registerField<&ShaderBlock::alphaBlur_>(this, "alphaBlur", &ShaderBlock::readAlphaBlur, {},
                                            &hasAlphaBlur);
    registerFlag<&ShaderBlock::rgbInverted_>(this, "rgbInverted");
    registerFlag<&ShaderBlock::alphaInverted_>(this, "alphaInverted");
    registerFlag<&ShaderBlock::rgbRepeat_>(this, "rgbRepeat");
    registerFlag<&ShaderBlock::alphaRepeat_>(this, "alphaRepeat");
    registerFlag<&ShaderBlock::useLumForAlpha_>(this, "useLumForAlpha");
    registerCommand(this, "begin", &ShaderBlock::readShaderBegin, &ShaderBlock::writeShaders);
    registerCommand(this, "end", &ShaderBlock::readEnd);
}

// ------------------------------------------------------------------------------ keyword lines

int ShaderBlock::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int ShaderBlock::readBlendingStyle(CommandIO& io, ShaderBlock& block) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    block.blendingStyle_ = parseBlendMode(name);
    return 0;
}

int ShaderBlock::writeBlendingStyle(CommandIO& io, ShaderBlock& block, const char* keyword) {
    return writeField(io, keyword, blendModeName(block.blendingStyle_));
}

int ShaderBlock::readRgbBlur(CommandIO& io, ShaderBlock& block) {
    double radius = 0.0;
    if (readBlurRadius(io, radius) != 0) return -1;
    block.setRgbBlur(radius);
    return 0;
}

int ShaderBlock::readAlphaBlur(CommandIO& io, ShaderBlock& block) {
    double radius = 0.0;
    if (readBlurRadius(io, radius) != 0) return -1;
    block.setAlphaBlur(radius);
    return 0;
}

int ShaderBlock::readShaderBegin(CommandIO& io, ShaderBlock& block) {
    char className[Shader::kClassNameSize];
    int slot = 0;
    if (io.readToken(className, sizeof className) < 0 || io.readOnOff(slot) != 0) return -1;
    std::unique_ptr<Shader> shader = createShader(className);
    if (!shader) {
        // Its lines belong to no shader here: passed over, so that none of them is read as the
        // block's own.
        io.recordError("Unknown shader class \"%s\" in a ShaderBlock", className);
        return skipBlock(io, className) == -3 ? -3 : -1;
    }
    Shader* target = shader.get();
    if (slot == 0) {
        block.setColorShader(std::move(shader));
    } else if (slot == 1) {
        block.setAlphaShader(std::move(shader));
    } else {
        block.discarded_ = std::move(shader);
    }
    return io.pushTarget(target);
}

int ShaderBlock::writeShaders(CommandIO& io, ShaderBlock& block, const char* /*keyword*/) {
    int result = 0;
    if (block.colorShader_) result = writeIndexedBlock(block.colorShader_.get(), io, 0);
    if (block.alphaShader_) {
        const int alpha = writeIndexedBlock(block.alphaShader_.get(), io, 1);
        if (result == 0) result = alpha;
    }
    return result;
}

int ShaderBlock::readEnd(CommandIO& io, ShaderBlock& block) {
    const int result = readBlockEnd(io, block);
    if (result == 0) block.discarded_.reset();
    return result;
}

// ---------------------------------------------------------------------- copies and comparison

ShaderBlock& ShaderBlock::assign(const ShaderBlock& other) {
    if (this == &other) return *this;
    active_ = other.active_;
    blendingStyle_ = other.blendingStyle_;
    blendingAmount_ = other.blendingAmount_;
    rgbBlur_ = other.rgbBlur_;
    rgbKernel_ = other.rgbKernel_;
    alphaBlur_ = other.alphaBlur_;
    alphaKernel_ = other.alphaKernel_;
    rgbInverted_ = other.rgbInverted_;
    alphaInverted_ = other.alphaInverted_;
    rgbRepeat_ = other.rgbRepeat_;
    alphaRepeat_ = other.alphaRepeat_;
    useLumForAlpha_ = other.useLumForAlpha_;
    colorShader_ = other.colorShader_ ? other.colorShader_->clone() : nullptr;
    alphaShader_ = other.alphaShader_ ? other.alphaShader_->clone() : nullptr;
    return *this;
}

bool ShaderBlock::equalsSettings(const ShaderBlock& other) const {
    return active_ == other.active_ && blendingStyle_ == other.blendingStyle_ &&
           blendingAmount_ == other.blendingAmount_ && rgbBlur_ == other.rgbBlur_ &&
           alphaBlur_ == other.alphaBlur_ && rgbInverted_ == other.rgbInverted_ &&
           alphaInverted_ == other.alphaInverted_ && rgbRepeat_ == other.rgbRepeat_ &&
           alphaRepeat_ == other.alphaRepeat_;
}

bool ShaderBlock::isEqual(const ShaderBlock& other) const {
    auto sameShader = [](const Shader* a, const Shader* b) {
        if (!a || !b) return a == b;
        return a->isEqual(*b);
    };
    return active_ == other.active_ && rgbBlur_ == other.rgbBlur_ &&
           alphaBlur_ == other.alphaBlur_ && rgbInverted_ == other.rgbInverted_ &&
           alphaInverted_ == other.alphaInverted_ && rgbRepeat_ == other.rgbRepeat_ &&
           alphaRepeat_ == other.alphaRepeat_ &&
           sameShader(colorShader_.get(), other.colorShader_.get()) &&
           sameShader(alphaShader_.get(), other.alphaShader_.get());
}

void ShaderBlock::moveToScene(Scene* target, Scene* source, int copyMode) {
    if (colorShader_) colorShader_->moveToScene(target, source, copyMode);
    if (alphaShader_) alphaShader_->moveToScene(target, source, copyMode);
}

// ------------------------------------------------------------------------------------ shaders

void ShaderBlock::setColorShader(std::unique_ptr<Shader> shader) {
    colorShader_ = std::move(shader);
}

void ShaderBlock::setAlphaShader(std::unique_ptr<Shader> shader) {
    alphaShader_ = std::move(shader);
}

bool ShaderBlock::setColorShaderCopy(const Shader& shader) {
    colorShader_ = shader.clone();
    return true;
}

bool ShaderBlock::setAlphaShaderCopy(const Shader& shader) {
    alphaShader_ = shader.clone();
    return true;
}

void ShaderBlock::releaseShaders(bool destroy, std::unique_ptr<Shader>* colorOut,
                                 std::unique_ptr<Shader>* alphaOut) {
    for (std::unique_ptr<Shader>* held : {&colorShader_, &alphaShader_}) {
        if (destroy && *held) (*held)->resetToDefaults();
    }
    if (!destroy && colorOut) *colorOut = std::move(colorShader_);
    if (!destroy && alphaOut) *alphaOut = std::move(alphaShader_);
    colorShader_.reset();
    alphaShader_.reset();
    active_ = true;
    blendingStyle_ = kBlendNormal;
    blendingAmount_ = 1.0;
    rgbBlur_ = alphaBlur_ = 0.0;
    rgbKernel_ = Kernel();
    alphaKernel_ = Kernel();
    rgbInverted_ = alphaInverted_ = false;
    rgbRepeat_ = alphaRepeat_ = true;
}

// ------------------------------------------------------------------------------------- blur

void ShaderBlock::buildKernel(Kernel& kernel, double radius) {
    // A radius that is not a positive number never blurs: the single weight 1.
    const double bounded = radius > kMaxBlurRadius ? kMaxBlurRadius : radius > 0.0 ? radius : 0.0;
    const int k = int(std::ceil(float(bounded)));
    kernel.n = 2 * k + 1;
    kernel.weights.assign(size_t(kernel.n) * kernel.n, 0.0f);
    buildBlurKernel(kernel.n, kernel.weights.data());
}

void ShaderBlock::setRgbBlur(double radius) {
    rgbBlur_ = radius;
    buildKernel(rgbKernel_, radius);
}

void ShaderBlock::setAlphaBlur(double radius) {
    alphaBlur_ = radius;
    buildKernel(alphaKernel_, radius);
}

// ------------------------------------------------------------------------------- evaluation

void ShaderBlock::mapFootprint(const Shader& shader, double ua, double va, double ub, double vb,
                               double mapped[4]) {
    mapped[0] = ua;
    mapped[1] = va;
    mapped[2] = ub;
    mapped[3] = vb;
    if (!shader.hasTransform()) return;
    const Vector3 a = transformPoint(shader.getMappingMatrix(), {ua, va, 0.0});
    const Vector3 b = transformPoint(shader.getMappingMatrix(), {ub, vb, 0.0});
    mapped[0] = std::min(a[0], b[0]);
    mapped[2] = std::max(a[0], b[0]);
    mapped[1] = std::min(a[1], b[1]);
    mapped[3] = std::max(a[1], b[1]);
}

void ShaderBlock::blurredLookup(const Shader& shader, const Kernel& kernel, const double f[4],
                                bool grayscale, double time, bool pointSample, int passA,
                                int passB, bool redOnly, float out[4]) {
    const int n = kernel.n;
    const float step = float(1.0 / shader.getDefaultSize());
    const float aspect = float(shader.getAspect());
    const float vstep = step * aspect;
    const float start = -0.5f * float(n) * step;
    const float vstart = start * aspect;
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    float dv = vstart;
    for (int j = 0; j < n; ++j, dv += vstep) {
        float du = start;
        for (int i = 0; i < n; ++i, du += step) {
            float sample[4];
            shader.evaluate(sample, grayscale, f[0] + du, f[1] + dv, f[2] + du, f[3] + dv, time,
                            pointSample, passA, passB);
            const float w = kernel.weights[size_t(j) * n + i];
            if (redOnly) {
                out[0] += sample[0] * w;
            } else {
                for (int c = 0; c < 4; ++c)
                    out[c] += sample[c] * w;
            }
        }
    }
}

void ShaderBlock::evaluate(float out[4], bool grayscale, double ua, double va, double ub,
                           double vb, double time, bool useLumForAlpha, int passA, int passB,
                           bool ignoreBounds, bool pointSample) const {
    out[0] = out[1] = out[2] = out[3] = 1.0f;
    auto insideTile = [](const double f[4]) {
        return 0.0 <= f[0] && f[0] <= 1.0 && 0.0 <= f[1] && f[1] <= 1.0;
    };

    // Colour.
    if (colorShader_) {
        double f[4];
        mapFootprint(*colorShader_, ua, va, ub, vb, f);
        if (ignoreBounds || rgbRepeat_ || insideTile(f)) {
            if (rgbBlur_ > 0.0 && rgbKernel_.n >= 2) {
                blurredLookup(*colorShader_, rgbKernel_, f, grayscale, time, pointSample, passA,
                              passB, false, out);
            } else {
                colorShader_->evaluate(out, grayscale, f[0], f[1], f[2], f[3], time, pointSample,
                                       passA, passB);
            }
            if (rgbInverted_) {
                if (grayscale) {
                    out[3] = out[0];
                    for (int c = 0; c < 4; ++c)
                        out[c] = 1.0f - out[c];
                } else {
                    for (int c = 0; c < 3; ++c)
                        out[c] = 1.0f - out[c];
                }
            }
        }
    }

    // Alpha.
    if (alphaShader_) {
        double f[4];
        mapFootprint(*alphaShader_, ua, va, ub, vb, f);
        float alpha = 0.0f;
        if (ignoreBounds || alphaRepeat_ || insideTile(f)) {
            float sample[4];
            if (alphaBlur_ > 0.0 && alphaKernel_.n >= 2) {
                blurredLookup(*alphaShader_, alphaKernel_, f, true, time, false, 0, 0, true,
                              sample);
            } else {
                alphaShader_->evaluate(sample, true, f[0], f[1], f[2], f[3], time, false, 0, 0);
            }
            alpha = sample[0];
        }
        out[3] = colorShader_ ? alpha * out[3] : alpha;
    } else if (useLumForAlpha) {
        out[3] = float(shaderGrey(out));
        premultiply(out);
        unpremultiply(out);
    }

    if (alphaInverted_) out[3] = 1.0f - out[3];
}

// ------------------------------------------------------------------------------------ queries

bool ShaderBlock::isEmpty() const {
    return !active_ || (!colorShader_ && !alphaShader_);
}

void ShaderBlock::getResolution(int& width, int& height) const {
    if (!active_) return;
    for (const Shader* shader : {colorShader_.get(), alphaShader_.get()}) {
        if (!shader) continue;
        int w = 0, h = 0;
        shader->getResolution(w, h);
        if (w > width) width = w;
        if (h > height) height = h;
    }
}

double ShaderBlock::getTimeValue() const {
    double time = 0.0;
    for (const Shader* shader : {colorShader_.get(), alphaShader_.get()}) {
        if (shader && shader->getTimeValue() > time) time = shader->getTimeValue();
    }
    return time;
}

bool ShaderBlock::hasLayerMap() const {
    return (colorShader_ && colorShader_->isLayerMap()) ||
           (alphaShader_ && alphaShader_->isLayerMap());
}

bool ShaderBlock::usesLayer(int layer) const {
    return (colorShader_ && colorShader_->usesLayer(layer)) ||
           (alphaShader_ && alphaShader_->usesLayer(layer));
}

bool ShaderBlock::hasMissingImage() const {
    return (colorShader_ && colorShader_->isImageMissing()) ||
           (alphaShader_ && alphaShader_->isImageMissing());
}

void ShaderBlock::collectMissingImages(PtrArray<ImageFile*>& list) const {
    if (colorShader_) colorShader_->collectMissingImages(list);
    if (alphaShader_) alphaShader_->collectMissingImages(list);
}

void ShaderBlock::relinkImages(Scene* scene) {
    if (colorShader_) colorShader_->relinkImage(scene);
    if (alphaShader_) alphaShader_->relinkImage(scene);
}

void ShaderBlock::markSourcesInUse() {
    if (colorShader_) colorShader_->markSourceInUse();
    if (alphaShader_) alphaShader_->markSourceInUse();
}
