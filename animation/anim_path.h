#pragma once
// AnimPath: the shape of the path along which a transition carries each element from its start
// to its end: how far it bows out of the straight line, where along the way the bow peaks, in
// which direction about the line it bows, how it overshoots or is pinched at its ends and how
// much it twists. The shape lives in a unit frame: the path runs from (0, 0, 0) to (1, 0, 0), the
// bow lies in the x-y plane and is then turned about the x axis. The transition keeps one AnimPath
// of its own and, when it prepares its elements, one copy per element with the per-element values
// resolved (prepareForElement); the transition maps the unit frame onto each element's start and
// end.
//
// Styles let the bow amount and the bow direction vary across the elements of a transition: the
// same value for all (1 "same"), spread evenly (2 "even"), reversed (3 "reverse"), alternating
// between two or three values (4 "two_point", 5 "three_point"), or spread in a shuffled order
// (6 "random", drawn from the stored seed; a seed of 0 draws a new one, which is then kept).
//
// The bow curve is a cubic Bezier from (0, 0) to (1, 0) whose two inner control points carry the
// bow; it is rebuilt, never stored. A table of its length at evenly spaced parameters is kept with
// it, so that the point at a fraction of the length is found by interpolating the table and
// refining once on the short stretch around it, not by measuring the whole curve again.
//
// Block "AnimPath": bowAmount, bowAmount2 (numbers), bowAmountStyle (by name, quoted),
// bowAmountStyleSeed, bowCenter, bowDirection, bowDirection2, bowDirectionStyle,
// bowDirectionStyleSeed, startOvershoot, endOvershoot, startPinch, endPinch, twist. Numbers are
// kept in single precision as read; a style name that matches none reads as "same". The "end"
// line rebuilds the bow curve for a single element.
//
// Bad input: numbers that are not finite act as their defaults and magnitudes beyond 1e9 as 1e9
// when the curve is built and evaluated, so a path is always finite.

#include <array>
#include <cstdint>

#include "core/command_enabler.h"
#include "core/ptr_array.h"
#include "core/transform.h"
#include "core/vectors.h"
#include "profiles/curve2.h"

class CommandIO;

// The stored settings of a path's shape, each declared once with its default: copied and compared
// from this one list.
struct PathShapeSettings {
    enum Style : int32_t {
        kSame = 1,
        kEven = 2,
        kReverse = 3,
        kTwoPoint = 4,
        kThreePoint = 5,
        kRandom = 6,
    };

    double bowAmount = 0.0;
    double bowAmount2 = 100.0;
    int32_t bowAmountStyle = kSame;
    int32_t bowAmountStyleSeed = 0;
    double bowCenter = 0.0;     // -100 toward the start, 100 toward the end
    double bowDirection = 0.0;  // degrees about the path's x axis
    double bowDirection2 = 360.0;
    int32_t bowDirectionStyle = kSame;
    int32_t bowDirectionStyleSeed = 0;
    double startOvershoot = 0.0;  // degrees
    double endOvershoot = 0.0;
    double startPinch = 0.0;  // percent
    double endPinch = 0.0;
    double twist = 0.0;  // degrees from start to end

    bool operator==(const PathShapeSettings&) const = default;
};

class AnimPath : public CommandEnabler, public PathShapeSettings {
  public:
    static constexpr const char* kClassName = "AnimPath";

    // The defaults, and the straight bow curve.
    AnimPath();
    AnimPath(const AnimPath& other);
    // Every setting (the doubles then held in single precision), the curve and both orders.
    AnimPath& operator=(const AnimPath& other);
    ~AnimPath() override = default;
    // Every stored setting equal.
    bool operator==(const AnimPath& other) const { return PathShapeSettings::operator==(other); }

    // Every setting back to its default, the orders emptied, the straight curve.
    void resetToDefaults();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimPath>(); }
    const char* getClassName() override { return kClassName; }

    static const char* styleName(int32_t style);  // "same" for a code without a name
    static int32_t parseStyle(const char* name);  // kSame for a name that matches none

    // The twelve settings the animation panel edits, as it gives them (single precision kept).
    void setAll(double bowAmount, double bowAmount2, int32_t bowAmountStyle, double bowCenter,
                double bowDirection, double bowDirection2, int32_t bowDirectionStyle,
                double startOvershoot, double endOvershoot, double startPinch, double endPinch,
                double twist);

    // Rebuilds the bow curve for element index of count elements: the random orders drawn (a
    // seed of 0 takes a new one), the styled bow amount, the bow's centre, the overshoots and
    // the pinches.
    void prepareForElement(int index, int count);
    // The point of the path at fraction t of its length; the tangent and the normal when asked
    // (turned by the plain directions even when reversed; not twisted or turned at all with
    // plainDirections). tangentScale weighs the tangent's x before it is normalised; reversed
    // turns the point by the negated directions; heightScale scales the bow's height.
    Vector3 evaluate(double t, int index, int count, Vector3* tangentOut, Vector3* normalOut,
                     bool plainDirections, double tangentScale, bool reversed,
                     double heightScale) const;

    // The value of a styled setting for element i of n: first for one element or none, a
    // negative i or a style outside 2 to 6.
    static double styleValue(int32_t style, int i, int n, double first, double second,
                             const PtrArray<int32_t>& order);

    // The steps of prepareForElement, also used on their own by the reader.
    void resetBowCurve();
    // The shuffled orders of the random style for n elements (n -1 clears a random style's
    // seed); with a new seed asked for, or an order of another size, drawn afresh.
    void prepareRandomOrders(bool newAmountSeed, bool newDirectionSeed, int n);
    void applyBowAmount(int index, int count);
    void applyBowCenter();
    void applyOvershoot();
    void applyPinch();
    const Curve2& getBowCurve() const { return bowCurve_; }

    PathShapeSettings& settings() { return *this; }
    const PathShapeSettings& settings() const { return *this; }

    PtrArray<int32_t> amountOrder{0, 10};
    PtrArray<int32_t> directionOrder{0, 10};
    // Kept with the path and copied with it; not otherwise used.
    Transform transform;

  private:
    static void registerKeywords(CommandTable* table);
    static constexpr int kLengthKnots = 32;

    // The curve's length table, after the curve changed.
    void measure();
    // The curve's parameter at a fraction of its length.
    double parameterAtFraction(double t) const;
    void holdSinglePrecision();

    Curve2 bowCurve_{Curve2::Bezier};
    CubicPiece piece_{};
    double length_ = 0.0;
    // The length from the start to parameter k / kLengthKnots, and the speed there.
    std::array<double, kLengthKnots + 1> knotLength_{};
    std::array<double, kLengthKnots + 1> knotSpeed_{};
};
