#include "materials/gradient_unit.h"

#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

constexpr const char* kOuterEdgesNames[] = {"Repeat", "Mirror", "Clamp", "None"};

// A field stored as a code and written as the name of its option set.
template <auto Field, int (*FromName)(const char*), const char* (*NameOf)(int)>
void registerNamedOption(GradientUnit* unit, const char* keyword) {
    registerCommand(
        unit, keyword,
        +[](CommandIO& io, GradientUnit& u) {
            char name[256];
            if (io.readToken(name, sizeof name) < 0) return -1;
            u.*Field = FromName(name);
            return 0;
        },
        +[](CommandIO& io, GradientUnit& u, const char* kw) {
            return writeField(io, kw, NameOf(u.*Field));
        });
}

}  // namespace

GradientUnit::GradientUnit() {
    registerOncePerClass(this, &GradientUnit::registerCommands);
    gradient_.makeBandGradient();
}

GradientUnit::GradientUnit(const char* name) : GradientUnit() {
    Name = name ? name : "";
}

GradientUnit::GradientUnit(const GradientUnit& other) : GradientUnit() {
    Name = other.Name;
    *this = other;
}

GradientUnit& GradientUnit::operator=(const GradientUnit& other) {
    if (this == &other) return *this;
    const AString name = Name;
    // Every setting is a plain value; the gradient copies its stops.
    TargetType = other.TargetType;
    TargetProcessing = other.TargetProcessing;
    TargetBrightCutoff = other.TargetBrightCutoff;
    TargetDarkCutoff = other.TargetDarkCutoff;
    TargetThickness = other.TargetThickness;
    TargetFeather = other.TargetFeather;
    TargetSizeH = other.TargetSizeH;
    TargetSizeV = other.TargetSizeV;
    TargetShear = other.TargetShear;
    TargetPosition = other.TargetPosition;
    TargetShowTarget = other.TargetShowTarget;
    StartPosition = other.StartPosition;
    Size = other.Size;
    Rotation = other.Rotation;
    Angle = other.Angle;
    Stretch = other.Stretch;
    OuterEdges = other.OuterEdges;
    ScaleRepeats = other.ScaleRepeats;
    AsymDirection = other.AsymDirection;
    AsymAmount = other.AsymAmount;
    Flip = other.Flip;
    Shift = other.Shift;
    Oversampling = other.Oversampling;
    Boost = other.Boost;
    TransferMode = other.TransferMode;
    CompositeOnOriginal = other.CompositeOnOriginal;
    gradient_ = other.gradient_;
    Name = name;
    return *this;
}

const char* GradientUnit::outerEdgesName(int value) {
    return value >= kRepeat && value <= kNone ? kOuterEdgesNames[value - 1] : kOuterEdgesNames[0];
}

int GradientUnit::outerEdgesFromName(const char* name) {
    for (int i = 0; i < 4; ++i)
        if (name && std::strcmp(name, kOuterEdgesNames[i]) == 0) return i + 1;
    return kRepeat;
}

void GradientUnit::registerCommands() {
    registerField<&GradientUnit::Name>(this, "Name");
    registerCommand(this, "begin", &GradientUnit::readBegin, &GradientUnit::writeGradient);
    registerTargetCommands();
    registerLayoutCommands();
    registerCommand(this, "end", &readBlockEnd);
}

void GradientUnit::registerTargetCommands() {
    registerNamedOption<&GradientUnit::TargetType, glintTargetTypeFromName, glintTargetTypeName>(
        this, "TargetType");
    registerNamedOption<&GradientUnit::TargetProcessing, glintProcessingFromName,
                        glintProcessingName>(this, "TargetProcessing");
    registerField<&GradientUnit::TargetBrightCutoff>(this, "TargetBrightCutoff");
    registerField<&GradientUnit::TargetDarkCutoff>(this, "TargetDarkCutoff");
    registerField<&GradientUnit::TargetThickness>(this, "TargetThickness");
    registerField<&GradientUnit::TargetFeather>(this, "TargetFeather");
    registerField<&GradientUnit::TargetSizeH>(this, "TargetSizeH");
    registerField<&GradientUnit::TargetSizeV>(this, "TargetSizeV");
    registerField<&GradientUnit::TargetShear>(this, "TargetShear");
    registerField<&GradientUnit::TargetPosition>(this, "TargetPosition");
    registerFlag<&GradientUnit::TargetShowTarget>(this, "TargetShowTarget");
}

void GradientUnit::registerLayoutCommands() {
    registerField<&GradientUnit::StartPosition>(this, "StartPosition");
    registerField<&GradientUnit::Size>(this, "Size");
    registerField<&GradientUnit::Rotation>(this, "Rotation");
    registerField<&GradientUnit::Angle>(this, "Angle");
    registerField<&GradientUnit::Stretch>(this, "Stretch");
    registerNamedOption<&GradientUnit::OuterEdges, outerEdgesFromName, outerEdgesName>(
        this, "OuterEdges");
    registerField<&GradientUnit::ScaleRepeats>(this, "ScaleRepeats");
    registerField<&GradientUnit::AsymDirection>(this, "AsymDirection");
    registerField<&GradientUnit::AsymAmount>(this, "AsymAmount");
    registerFlag<&GradientUnit::Flip>(this, "Flip");
    registerField<&GradientUnit::Shift>(this, "Shift");
    registerField<&GradientUnit::Oversampling>(this, "Oversampling");
    registerField<&GradientUnit::Boost>(this, "Boost");
    registerNamedOption<&GradientUnit::TransferMode, glintBlendFromName, glintBlendName>(
        this, "TransferMode");
    registerFlag<&GradientUnit::CompositeOnOriginal>(this, "CompositeOnOriginal");
}

int GradientUnit::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int GradientUnit::readBegin(CommandIO& io, GradientUnit& unit) {
    char name[65];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (std::strcmp(name, Gradient::kClassName) != 0) return -1;
    // The nested block replaces the stops; a unit read without one keeps its gradient.
    unit.gradient_.colorStops().clear();
    unit.gradient_.opacityStops().clear();
    return io.pushTarget(&unit.gradient_);
}

int GradientUnit::writeGradient(CommandIO& io, GradientUnit& unit, const char*) {
    return writeBlock(&unit.gradient_, io);
}
