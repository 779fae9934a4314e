#include "materials/gradient_unit.h"

#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

constexpr const char* kOuterEdgesNames[] = {"Repeat", "Mirror", "Clamp", "None"};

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
    static_cast<EffectTargetFields&>(*this) = other;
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
    registerEffectTargetFields(this);
    registerLayoutCommands();
    registerCommand(this, "end", &readBlockEnd);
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
