#pragma once
// The picture target the glint and gradient effect records share, as they store it: which pixels
// the effect applies to (the picture's alpha, its brightness, or a circle or square), how that
// target is processed, and where the shapes stand. Both records derive from it and register its
// keywords through registerEffectTargetFields, so the two write and read the target alike. (The
// mask built from it is glint_target.h's.)

#include <cstdint>
#include <cstring>

#include "core/command_enabler.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/vectors.h"
#include "materials/glint_options.h"

struct EffectTargetFields {
    int32_t TargetType = glint::kTargetAlpha;
    int32_t TargetProcessing = glint::kProcessingNone;
    double TargetBrightCutoff = 1.0;
    double TargetDarkCutoff = 0.25;
    double TargetThickness = 1.0;
    double TargetFeather = 0.0;
    double TargetSizeH = 150.0;
    double TargetSizeV = 150.0;
    double TargetShear = 0.0;
    Vector2 TargetPosition{0.5, 0.5};  // fractions of the picture
    bool TargetShowTarget = false;
};

// A field stored as a code and written as the name of its option set (read as one token of up to
// 255 bytes; an unknown name gives the set's default code).
template <auto Field, int (*FromName)(const char*), const char* (*NameOf)(int), typename Unit>
void registerNamedOption(Unit* unit, const char* keyword) {
    registerCommand(
        unit, keyword,
        +[](CommandIO& io, Unit& u) {
            char name[256];
            if (io.readToken(name, sizeof name) < 0) return -1;
            u.*Field = FromName(name);
            return 0;
        },
        +[](CommandIO& io, Unit& u, const char* kw) {
            return writeField(io, kw, NameOf(u.*Field));
        });
}

// The target's eleven keywords, in the order the effect records write them.
template <typename Unit>
void registerEffectTargetFields(Unit* unit) {
    using T = EffectTargetFields;
    registerNamedOption<&T::TargetType, glintTargetTypeFromName, glintTargetTypeName>(
        unit, "TargetType");
    registerNamedOption<&T::TargetProcessing, glintProcessingFromName, glintProcessingName>(
        unit, "TargetProcessing");
    registerField<&T::TargetBrightCutoff, Unit>(unit, "TargetBrightCutoff");
    registerField<&T::TargetDarkCutoff, Unit>(unit, "TargetDarkCutoff");
    registerField<&T::TargetThickness, Unit>(unit, "TargetThickness");
    registerField<&T::TargetFeather, Unit>(unit, "TargetFeather");
    registerField<&T::TargetSizeH, Unit>(unit, "TargetSizeH");
    registerField<&T::TargetSizeV, Unit>(unit, "TargetSizeV");
    registerField<&T::TargetShear, Unit>(unit, "TargetShear");
    registerField<&T::TargetPosition, Unit>(unit, "TargetPosition");
    registerFlag<&T::TargetShowTarget, Unit>(unit, "TargetShowTarget");
}
