#include "animation/anim_path.h"

#include <algorithm>
#include <cmath>

#include "animation/anim_code_names.h"
#include "animation/anim_seed.h"
#include "animation/anim_version.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"
#include "core/seeded_random.h"
#include "geometry/vector_helpers.h"

namespace {

constexpr AnimCodeName kStyles[] = {
    {AnimPath::kSame, "same"},
    {AnimPath::kEven, "even"},
    {AnimPath::kReverse, "reverse"},
    {AnimPath::kTwoPoint, "two_point"},
    {AnimPath::kThreePoint, "three_point"},
    {AnimPath::kRandom, "random"},
};

// Degrees to radians as the animation has always turned them.
constexpr double kDegrees = 0.01745329278;
// The angle whose sine is 0.25, in degrees: the inner points' start on the straight path.
constexpr double kStraightAngle = 14.47751218403955;
// The largest magnitude a setting takes in the formulas.
constexpr double kLargest = 1e9;

double usable(double v, double fallback = 0.0) {
    return std::isfinite(v) ? std::clamp(v, -kLargest, kLargest) : fallback;
}

double single(double v) {
    return double(float(v));
}

// Turns (x, y) about the z axis by the angle in degrees.
Vector2 turned(double x, double y, double degrees) {
    const Vector3 p =
        transformPoint(makeAxisAngleMatrix({0, 0, 1}, usable(degrees) * kDegrees), {x, y, 0});
    return {p[0], p[1]};
}

// Turns the point about the x axis by the angle in degrees, as the path's twist and direction
// turn it. No turn leaves the point exactly as it is.
Vector3 aboutX(const Vector3& p, double degrees) {
    const double angle = usable(degrees);
    if (angle == 0.0) return p;
    return transformPointTransposed(makeAxisAngleMatrix({1, 0, 0}, angle * kDegrees), p);
}

int readVersion(CommandIO& io, AnimPath&) {
    return readAnimVersion(io);
}

// The numbers of the block are kept in single precision, as stored files always held them.
template <double PathShapeSettings::*Field>
int readSingleField(CommandIO& io, AnimPath& path) {
    double v = 0.0;
    if (io.readDouble(v) != 0) return -1;
    path.*Field = single(v);
    return 0;
}

template <int32_t PathShapeSettings::*Field>
int readStyle(CommandIO& io, AnimPath& path) {
    char token[CommandIO::kKeywordSize + 1];
    if (io.readToken(token, sizeof token) < 0) return -1;
    path.*Field = AnimPath::parseStyle(token);
    return 0;
}

template <int32_t PathShapeSettings::*Field>
int writeStyle(CommandIO& io, AnimPath& path, const char* keyword) {
    return io.writeFormatted("%s \"%s\"\n", keyword, AnimPath::styleName(path.*Field));
}

// The end of the block rebuilds the curve for a single element (no random orders drawn).
int readEnd(CommandIO& io, AnimPath& path) {
    const int r = readBlockEnd(io, path);
    if (r != 0) return r;
    path.resetBowCurve();
    path.applyBowAmount(0, 0);
    path.applyBowCenter();
    path.applyOvershoot();
    path.applyPinch();
    return 0;
}

// Draws the shuffled order of n elements for the random style from the seed.
void drawOrder(PtrArray<int32_t>& order, int32_t seed, int n) {
    seededRandom(int32_t(uint32_t(seed) + 1u));
    order.setCount(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    for (int i = 1; i < n; ++i) {
        const int j = int(double(seededRandom(0)) * (i + 1));
        if (j != 0 && j <= i) std::swap(order[i], order[i - j]);
    }
}

void prepareOrder(PtrArray<int32_t>& order, int32_t& seed, int32_t style, bool newSeed, int n) {
    if (!newSeed && order.count() == n) return;
    if (style != AnimPath::kRandom) return;
    if (n == -1) {
        seed = 0;
        return;
    }
    if (newSeed) seed = newAnimSeed();
    drawOrder(order, seed, std::max(n, 0));
}

}  // namespace

AnimPath::AnimPath() {
    static const bool registered = (registerKeywords(classCommandTable<AnimPath>()), true);
    (void)registered;
    resetBowCurve();
}

AnimPath::AnimPath(const AnimPath& other) : CommandEnabler() {
    *this = other;
}

AnimPath& AnimPath::operator=(const AnimPath& other) {
    if (this == &other) return *this;
    settings() = other.settings();
    amountOrder = other.amountOrder;
    directionOrder = other.directionOrder;
    transform = other.transform;
    bowCurve_ = other.bowCurve_;
    piece_ = other.piece_;
    length_ = other.length_;
    knotLength_ = other.knotLength_;
    knotSpeed_ = other.knotSpeed_;
    holdSinglePrecision();
    return *this;
}

void AnimPath::holdSinglePrecision() {
    for (double* v : {&bowAmount, &bowAmount2, &bowCenter, &bowDirection, &bowDirection2,
                      &startOvershoot, &endOvershoot, &startPinch, &endPinch, &twist})
        *v = single(*v);
}

void AnimPath::resetToDefaults() {
    settings() = PathShapeSettings{};
    amountOrder.setCount(0);
    directionOrder.setCount(0);
    transform = Transform("trs", "xyz");
    resetBowCurve();
}

void AnimPath::registerKeywords(CommandTable* table) {
    using P = AnimPath;
    registerCommand<AnimPath>(table, "animVersion", &readVersion);
    registerField<&P::bowAmount, P>(table, "bowAmount", &readSingleField<&P::bowAmount>);
    registerField<&P::bowAmount2, P>(table, "bowAmount2", &readSingleField<&P::bowAmount2>);
    registerCommand(table, "bowAmountStyle", &readStyle<&P::bowAmountStyle>,
                    &writeStyle<&P::bowAmountStyle>);
    registerField<&P::bowAmountStyleSeed, P>(table, "bowAmountStyleSeed");
    registerField<&P::bowCenter, P>(table, "bowCenter", &readSingleField<&P::bowCenter>);
    registerField<&P::bowDirection, P>(table, "bowDirection", &readSingleField<&P::bowDirection>);
    registerField<&P::bowDirection2, P>(table, "bowDirection2",
                                        &readSingleField<&P::bowDirection2>);
    registerCommand(table, "bowDirectionStyle", &readStyle<&P::bowDirectionStyle>,
                    &writeStyle<&P::bowDirectionStyle>);
    registerField<&P::bowDirectionStyleSeed, P>(table, "bowDirectionStyleSeed");
    registerField<&P::startOvershoot, P>(table, "startOvershoot",
                                         &readSingleField<&P::startOvershoot>);
    registerField<&P::endOvershoot, P>(table, "endOvershoot", &readSingleField<&P::endOvershoot>);
    registerField<&P::startPinch, P>(table, "startPinch", &readSingleField<&P::startPinch>);
    registerField<&P::endPinch, P>(table, "endPinch", &readSingleField<&P::endPinch>);
    registerField<&P::twist, P>(table, "twist", &readSingleField<&P::twist>);
    registerCommand(table, "end", &readEnd);
}

int AnimPath::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

const char* AnimPath::styleName(int32_t style) {
    return animCodeName(kStyles, style, "same");
}

int32_t AnimPath::parseStyle(const char* name) {
    return animCodeOf(kStyles, name, kSame);
}

void AnimPath::setAll(double amount, double amount2, int32_t amountStyle, double center,
                      double direction, double direction2, int32_t directionStyle,
                      double overshootStart, double overshootEnd, double pinchStart,
                      double pinchEnd, double twistAngle) {
    bowAmount = amount;
    bowAmount2 = amount2;
    bowAmountStyle = amountStyle;
    bowCenter = center;
    bowDirection = direction;
    bowDirection2 = direction2;
    bowDirectionStyle = directionStyle;
    startOvershoot = overshootStart;
    endOvershoot = overshootEnd;
    startPinch = pinchStart;
    endPinch = pinchEnd;
    twist = twistAngle;
    holdSinglePrecision();
}

// ---------------------------------------------------------------- the bow curve

double AnimPath::styleValue(int32_t style, int i, int n, double first, double second,
                            const PtrArray<int32_t>& order) {
    if (n <= 1 || i < 0 || style < kEven || style > kRandom) return first;
    const double D = second - first;
    const double m = n - 1;
    switch (style) {
        case kEven:
            return first + D * i / m;
        case kReverse:
            return first + D * (n - i - 1) / m;
        case kTwoPoint:
            return i % 2 == 0 ? first : second;
        case kThreePoint:
            return i % 3 == 0 ? first : i % 3 == 1 ? first + D * 0.5 : second;
        default:
            // An order that was not drawn for these elements spreads them in their own order.
            return first + D * (i < order.count() ? order[i] : i) / m;
    }
}

void AnimPath::resetBowCurve() {
    bowCurve_.clearPoints();
    bowCurve_.setType(Curve2::Bezier);
    bowCurve_.addPoint(0.0, 0.0);
    bowCurve_.addPoint(0.25, 0.0);
    bowCurve_.addPoint(0.75, 0.0);
    bowCurve_.addPoint(1.0, 0.0);
    measure();
}

void AnimPath::prepareRandomOrders(bool newAmountSeed, bool newDirectionSeed, int n) {
    prepareOrder(amountOrder, bowAmountStyleSeed, bowAmountStyle, newAmountSeed, n);
    prepareOrder(directionOrder, bowDirectionStyleSeed, bowDirectionStyle, newDirectionSeed, n);
}

void AnimPath::applyBowAmount(int index, int count) {
    const double a =
        usable(styleValue(bowAmountStyle, index, count, bowAmount, bowAmount2, amountOrder));
    const Vector2 p = turned(1.0, 0.0, a * 0.9 - kStraightAngle);
    double d = 0.0, h = p[1] + (0.75 - p[0]) + 0.25;
    if (p[0] >= 0.75) {
        d = p[0] - 0.75;
        h = p[1] + 0.25;
    }
    bowCurve_.setPoint(1, d, h);
    bowCurve_.setPoint(2, 1.0 - d, h);
    measure();
}

void AnimPath::applyBowCenter() {
    const double c = usable(bowCenter);
    const Vector2 p1 = bowCurve_.getPoint(1), p2 = bowCurve_.getPoint(2);
    const double room = c >= 0.0 ? 1.0 - p1[0] : p2[0];
    const double shift = single(c * 0.01 * room);
    bowCurve_.setPoint(1, std::clamp(p1[0] + shift, 0.0, 1.0), p1[1]);
    bowCurve_.setPoint(2, std::clamp(p2[0] + shift, 0.0, 1.0), p2[1]);
    measure();
}

void AnimPath::applyOvershoot() {
    const Vector2 p1 = bowCurve_.getPoint(1), p2 = bowCurve_.getPoint(2);
    const Vector2 a = turned(p1[0], p1[1], startOvershoot);
    const Vector2 b = turned(p2[0] - 1.0, p2[1], -usable(endOvershoot));
    bowCurve_.setPoint(1, a[0], a[1]);
    bowCurve_.setPoint(2, b[0] + 1.0, b[1]);
    measure();
}

void AnimPath::applyPinch() {
    const Vector2 p1 = bowCurve_.getPoint(1), p2 = bowCurve_.getPoint(2);
    bowCurve_.setPoint(1, p1[0], single(p1[1] - usable(startPinch) * 0.01 * p1[1]));
    bowCurve_.setPoint(2, p2[0], single(p2[1] - usable(endPinch) * 0.01 * p2[1]));
    measure();
}

void AnimPath::prepareForElement(int index, int count) {
    resetBowCurve();
    prepareRandomOrders(bowAmountStyleSeed == 0, bowDirectionStyleSeed == 0, count);
    applyBowAmount(index, count);
    applyBowCenter();
    applyOvershoot();
    applyPinch();
}

void AnimPath::measure() {
    piece_ = {};
    bowCurve_.getSegment(0, piece_);
    knotLength_[0] = 0.0;
    for (int k = 0; k <= kLengthKnots; ++k) {
        const double u = double(k) / kLengthKnots;
        if (k > 0) {
            knotLength_[k] =
                knotLength_[k - 1] + cubic::length(piece_, double(k - 1) / kLengthKnots, u);
        }
        knotSpeed_[k] = vectorLength2D(cubic::derivative(piece_, u));
    }
    length_ = knotLength_[kLengthKnots];
}

double AnimPath::parameterAtFraction(double t) const {
    if (!(length_ > 0.0)) return 0.0;
    const double s = std::clamp(t, 0.0, 1.0) * length_;
    // The stretch of the table that holds the length.
    const auto above = std::upper_bound(knotLength_.begin(), knotLength_.end(), s);
    const int k = std::clamp(int(above - knotLength_.begin()) - 1, 0, kLengthKnots - 1);
    const double h = 1.0 / kLengthKnots;
    const double u0 = k * h, s0 = knotLength_[k], ds = knotLength_[k + 1] - s0;
    if (!(ds > 0.0)) return u0;
    // The parameter by the cubic through both knots with their slopes (1 / speed), where the
    // curve moves at both; then one Newton step on the stretch's own length.
    const double x = (s - s0) / ds;
    double u = u0 + x * h;
    const double v0 = knotSpeed_[k], v1 = knotSpeed_[k + 1];
    if (v0 > 1e-9 && v1 > 1e-9) {
        const double m0 = ds / v0, m1 = ds / v1;
        const double x2 = x * x, x3 = x2 * x;
        u = u0 + (-2 * x3 + 3 * x2) * h + (x3 - 2 * x2 + x) * m0 + (x3 - x2) * m1;
    }
    // Newton steps on the stretch's own length, kept inside a bisection bracket. From the
    // interpolated guess one step suffices; where the curve stops at a knot (a pinched end) the
    // guess is poor and the steps go on until the length agrees.
    double lo = u0, hi = u0 + h;
    u = std::clamp(u, lo, hi);
    const double tolerance = 1e-12 * std::max(1.0, length_);
    for (int i = 0; i < 40; ++i) {
        const double f = s0 + cubic::length(piece_, u0, u) - s;
        if (std::fabs(f) <= tolerance) break;
        if (f < 0.0) {
            lo = u;
        } else {
            hi = u;
        }
        const double speed = vectorLength2D(cubic::derivative(piece_, u));
        double next = speed > 1e-12 ? u - f / speed : 0.5 * (lo + hi);
        if (!(next >= lo && next <= hi)) next = 0.5 * (lo + hi);
        u = next;
        // Close enough for the step just taken to have landed: its error is of the order f^2.
        if (std::fabs(f) <= 1e-6 * std::max(1.0, length_) || hi - lo < 1e-15) break;
    }
    return u;
}

Vector3 AnimPath::evaluate(double t, int index, int count, Vector3* tangentOut, Vector3* normalOut,
                           bool plainDirections, double tangentScale, bool reversed,
                           double heightScale) const {
    const double u = parameterAtFraction(std::isfinite(t) ? t : 0.0);
    const Vector2 point = cubic::point(piece_, u);
    const Vector2 tangent = cubic::tangent(piece_, u);
    Vector3 out{point[0], point[1] * usable(heightScale, 1.0), 0.0};
    double tx = tangent[0], ty = tangent[1];
    if (tangentScale != 1.0) {
        tx *= usable(tangentScale, 1.0);
        const double len = std::sqrt(tx * tx + ty * ty);
        if (len > 0.0) {
            tx /= len;
            ty /= len;
        }
    }
    const double twistAngle = usable(twist) * usable(t);
    const double direction = styleValue(bowDirectionStyle, index, count, usable(bowDirection),
                                        usable(bowDirection2), directionOrder);
    const double reversedDirection =
        styleValue(bowDirectionStyle, index, count, -usable(bowDirection), -usable(bowDirection2),
                   directionOrder);
    out = aboutX(aboutX(out, twistAngle), reversed ? reversedDirection : direction);
    auto turn = [&](const Vector3& v) {
        return plainDirections ? v : aboutX(aboutX(v, twistAngle), direction);
    };
    if (tangentOut) *tangentOut = turn({tx, ty, 0.0});
    if (normalOut) *normalOut = turn({ty, -tx, 0.0});
    return out;
}
