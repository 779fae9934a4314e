#pragma once
// The keyword plumbing the two noise shaders share: each parameter lives in the shader's
// parameter block (params()), is read and written as a plain field, and a successful read
// rebuilds the shader's noise record and tone curve. A colour is read with its premultiplied copy;
// "PointSmooth" also accepts the words of older files.

#include <cctype>

#include "core/c_locale_numbers.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "materials/pixel_compositing.h"

namespace noisefields {

template <auto Field, typename NoiseShader>
void registerParam(NoiseShader* shader, const char* keyword) {
    registerCommand(
        shader, keyword,
        +[](CommandIO& io, NoiseShader& s) {
            if (readField(io, s.params().*Field) != 0) return -1;
            s.rebuild();
            return 0;
        },
        +[](CommandIO& io, NoiseShader& s, const char* kw) {
            return writeField(io, kw, s.params().*Field);
        });
}

// The straight colour and its premultiplied copy are set together.
template <auto Straight, auto Premultiplied, typename NoiseShader>
void registerColor(NoiseShader* shader, const char* keyword) {
    registerCommand(
        shader, keyword,
        +[](CommandIO& io, NoiseShader& s) {
            ColorF c;
            if (io.readFloats(c.data(), 4) != 0) return -1;
            s.params().*Straight = c;
            s.params().*Premultiplied = c;
            if (c[3] < 1.0f) premultiply((s.params().*Premultiplied).data());
            s.rebuild();
            return 0;
        },
        +[](CommandIO& io, NoiseShader& s, const char* kw) {
            return writeField(io, kw, s.params().*Straight);
        });
}

// A number when the token starts with a digit; older files hold a word ("Linear", "Smooth")
// there, and any word reads as 1.
inline int readPointSmooth(CommandIO& io, double& value) {
    char token[256];
    if (io.readToken(token, sizeof token) < 0) return -1;
    value = std::isdigit(static_cast<unsigned char>(token[0])) ? strtodInC(token, nullptr) : 1.0;
    return 0;
}

template <typename NoiseShader>
void registerPointSmooth(NoiseShader* shader, const char* keyword) {
    registerCommand(
        shader, keyword,
        +[](CommandIO& io, NoiseShader& s) {
            if (readPointSmooth(io, s.params().PointSmooth) != 0) return -1;
            s.rebuild();
            return 0;
        },
        +[](CommandIO& io, NoiseShader& s, const char* kw) {
            return writeField(io, kw, s.params().PointSmooth);
        });
}

// A code written as the name of its option set and read back from it.
template <auto Field, int (*FromName)(const char*), const char* (*NameOf)(int),
          typename NoiseShader>
void registerNamed(NoiseShader* shader, const char* keyword) {
    registerCommand(
        shader, keyword,
        +[](CommandIO& io, NoiseShader& s) {
            char name[256];
            if (io.readToken(name, sizeof name) < 0) return -1;
            s.params().*Field = FromName(name);
            s.rebuild();
            return 0;
        },
        +[](CommandIO& io, NoiseShader& s, const char* kw) {
            return writeField(io, kw, NameOf(s.params().*Field));
        });
}

}  // namespace noisefields
