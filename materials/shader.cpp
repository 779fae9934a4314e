#include "materials/shader.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"

bool rgbaNearlyEqual(const float* a, const float* b) {
    for (int i = 0; i < 4; ++i) {
        if (!(std::fabs(double(a[i]) - double(b[i])) <= 0.001)) return false;
    }
    return true;
}

int interpolationFromName(const char* name) {
    return name && std::strcmp(name, "Smooth") == 0 ? kInterpolationSmooth : kInterpolationLinear;
}

const char* interpolationName(int interpolation) {
    return interpolation == kInterpolationSmooth ? "Smooth" : "Linear";
}

// ------------------------------------------------------------------------------------ Shader

Shader::Shader(int32_t kind) : kind_(kind) {}

void Shader::registerCommands() {
    registerCommand(this, "transform", &Shader::readTransform, &Shader::writeTransform);
    registerCommand(this, "end", &readBlockEnd);
}

int Shader::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int Shader::writeTransform(CommandIO& io, Shader& shader, const char* keyword) {
    if (!shader.hasTransform_) return 0;
    const Transform& t = shader.mappingTransform_;
    io.formatLine("%s\n", keyword);
    for (const Vector3& v : {t.getOrigin(), t.getTranslate(), t.getRotate(), t.getScale()}) {
        io.appendLine("\t");
        appendNumbers(io, v.data(), 3);
        io.appendLine("\n");
    }
    return io.writeLine();
}

int Shader::readTransform(CommandIO& io, Shader& shader) {
    Vector3 parts[4];
    for (Vector3& v : parts) {
        if (io.readVector3(v) != 0) return -1;
        // A placement that is not a number would carry into every lookup of the texture.
        for (double c : v) {
            if (!std::isfinite(c)) {
                io.recordError("A texture placement holds a value that is not a number");
                return -1;
            }
        }
    }
    Transform t("trs", "xyz");
    t.setOrigin(parts[0]);
    t.setTranslate(parts[1]);
    t.setRotate(parts[2]);
    t.setScale(parts[3]);
    shader.setMappingTransform(t);
    return 0;
}

void Shader::setMappingTransform(const Transform& t) {
    mappingTransform_ = t;
    const Vector3 tr = t.getTranslate(), r = t.getRotate(), s = t.getScale();
    Matrix4 m = makeTranslationMatrix(-0.5, -0.5, 0.0);
    m = multiplyMatrices(m, makeTranslationMatrix(tr[0], tr[1], tr[2]));
    m = multiplyMatrices(m, makeEulerRotationMatrix(-r[0], -r[1], -r[2], "xyz"));
    m = multiplyMatrices(m, makeScaleMatrix(s[0], s[1], s[2]));
    m = multiplyMatrices(m, makeTranslationMatrix(0.5, 0.5, 0.0));
    mappingMatrix_ = m;
    hasTransform_ = !m.isIdentity();
}

Shader& Shader::assign(const Shader& other) {
    if (this == &other) return *this;
    kind_ = other.kind_;
    hasTransform_ = other.hasTransform_;
    mappingTransform_ = other.mappingTransform_;
    mappingMatrix_ = other.mappingMatrix_;
    return *this;
}

bool Shader::equalsBase(const Shader& other) const {
    return kind_ == other.kind_ && hasTransform_ == other.hasTransform_ &&
           mappingTransform_ == other.mappingTransform_;
}

// ------------------------------------------------------------------------------- the factory

namespace {

struct ShaderClasses {
    std::mutex lock;
    std::map<std::string, ShaderMaker> makers;
};

ShaderClasses& shaderClasses() {
    static ShaderClasses classes;
    return classes;
}

}  // namespace

void registerShaderClass(const char* className, ShaderMaker maker) {
    if (!className || !maker) return;
    ShaderClasses& classes = shaderClasses();
    std::lock_guard<std::mutex> hold(classes.lock);
    classes.makers[className] = maker;
}

std::unique_ptr<Shader> createShader(const char* className) {
    if (!className) return nullptr;
    ShaderMaker maker = nullptr;
    {
        ShaderClasses& classes = shaderClasses();
        std::lock_guard<std::mutex> hold(classes.lock);
        auto found = classes.makers.find(className);
        if (found != classes.makers.end()) maker = found->second;
    }
    return maker ? maker() : nullptr;
}
