#pragma once
// GradientUnit: the settings of a gradient effect. Which part of a picture is the target (its
// alpha, its brightness, or a circle or square) and how that target is processed; where the colour
// ramp starts and how it is sized, turned, stretched, repeated, shifted and boosted; how the
// result is composited. It owns one Gradient. The gradient shader embeds a unit and colours
// surfaces from its gradient alone; the gradient presets are files of units, so shader, editor
// and effects share one preset list.
//
// Block "GradientUnit": "Name", then the gradient's nested block, then the settings in the order
// of the fields below. Assignment copies every setting but the name, and the gradient stop by
// stop (never shared).

#include <cstdint>

#include "core/a_string.h"
#include "core/command_enabler.h"
#include "core/vectors.h"
#include "materials/glint_options.h"
#include "materials/effect_target_fields.h"
#include "materials/gradient.h"

class GradientUnit : public CommandEnabler, public EffectTargetFields {
  public:
    static constexpr const char* kClassName = "GradientUnit";
    enum OuterEdges : int32_t { kRepeat = 1, kMirror, kClamp, kNone };

    GradientUnit();
    explicit GradientUnit(const char* name);
    GradientUnit(const GradientUnit& other);
    // Every field but the name.
    GradientUnit& operator=(const GradientUnit& other);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<GradientUnit>(); }
    const char* getClassName() override { return kClassName; }

    // "Repeat" for a value outside 1..4; an unknown name gives 1.
    static const char* outerEdgesName(int value);
    static int outerEdgesFromName(const char* name);

    Gradient& gradient() { return gradient_; }
    const Gradient& gradient() const { return gradient_; }

    AString Name{"Gradient"};
    Vector2 StartPosition{0.25, 0.5};  // fractions of the picture
    double Size = 100.0;
    double Rotation = 0.0;
    double Angle = 360.0;
    double Stretch = 100.0;
    int32_t OuterEdges = kRepeat;
    double ScaleRepeats = 100.0;
    double AsymDirection = 135.0;
    double AsymAmount = 0.0;
    bool Flip = false;
    double Shift = 0.0;
    int32_t Oversampling = 0;
    double Boost = 0.0;
    int32_t TransferMode = glint::kBlendNormal;
    bool CompositeOnOriginal = false;

  private:
    void registerCommands();
    void registerLayoutCommands();
    static int readBegin(CommandIO& io, GradientUnit& unit);
    static int writeGradient(CommandIO& io, GradientUnit& unit, const char* keyword);

    Gradient gradient_;
};
