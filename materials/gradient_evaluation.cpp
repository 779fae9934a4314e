// Gradient::evaluate and the readings built on it: a parameter brought onto the ramp by the edge
// mode, the two stops around it found, and the span blended through its midpoint.

#include <cmath>
#include <cstdint>

#include "materials/gradient.h"

namespace {

constexpr double kChannelScale = 1.0 / 65535.0;

// Repeat: the fraction of x, with whole numbers above 0 at the end of the ramp.
double repeatEdge(double x) {
    if (x > 0.0) {
        x -= std::trunc(x);
        // t - offset = 1, 2, ... shows the end of the ramp, not its start.
        return x == 0.0 ? 0.9999 : x;
    }
    return x < 0.0 ? x - std::trunc(x) + 1.0 : x;
}

// Mirror: a triangle wave of period 2, symmetric about 0.
double mirrorEdge(double x) {
    const double n = std::trunc(x);
    const bool odd = std::fmod(n, 2.0) != 0.0;
    const bool mirrored = n >= 0.0 ? odd : !odd;
    if (x < 0.0)
        x = x >= -1.0 ? -x : x - n + 1.0;
    else
        x -= n;
    return mirrored ? 1.0 - x : x;
}

// Whole turns added while below 0 and taken off while above 1: a result in 0..1.
double wrapIntoRamp(double x) {
    if (x < 0.0) return x - std::floor(x);
    if (x > 1.0) return x - std::ceil(x) + 1.0;
    return x;
}

// The ramp parameter of t under the edge mode; outside (with the segment set) when the None mode
// finds t off the ramp.
struct RampPoint {
    double x = 0.0;
    bool outside = false;  // the None mode: black
};

RampPoint rampPoint(double t, double offset, int edgeMode, int count, int* segment) {
    RampPoint p;
    switch (edgeMode) {
        case Gradient::kEdgeRepeat:
            p.x = repeatEdge(t - offset);
            break;
        case Gradient::kEdgeMirror:
            p.x = mirrorEdge(t - offset);
            break;
        case Gradient::kEdgeClamp:
        case Gradient::kEdgeNone:
            if (t < 0.0 || t > 1.0) {
                if (segment) *segment = t < 0.0 ? Gradient::kSegmentBefore : count + 2;
                if (edgeMode == Gradient::kEdgeNone) {
                    p.outside = true;
                    return p;
                }
            }
            p.x = wrapIntoRamp(t < 0.0 ? -offset : t > 1.0 ? 1.0 - offset : t - offset);
            break;
        default:
            p.x = t;
    }
    return p;
}

// A blended channel: truncated towards zero, its low 16 bits kept (neither rounded nor clamped).
uint16_t blendChannel(double from, double to, double w) {
    const double v = from * (1.0 - w) + to * w;
    if (!(std::fabs(v) < 9.0e18)) return 0;
    return uint16_t(uint64_t(int64_t(v)));
}

struct Channels {
    double c[3];
};

Channels rgbOf(const vqColor& c) {
    return {{double(c.getRed()), double(c.getGreen()), double(c.getBlue())}};
}

Channels hsvOf(const vqColor& c) {
    return {{double(c.getHue()), double(c.getSaturation()), double(c.getBrightness())}};
}

// The middle colour of "Special RGB": the channel averages, with the HSV value replaced by the
// average of the two values, so that the middle of two bright colours stays bright.
Channels specialMiddle(const vqColor& a, const vqColor& b) {
    const Channels ca = rgbOf(a), cb = rgbOf(b);
    vqColor m(uint16_t(int((ca.c[0] + cb.c[0]) / 2)), uint16_t(int((ca.c[1] + cb.c[1]) / 2)),
              uint16_t(int((ca.c[2] + cb.c[2]) / 2)), vqColor::kRGB);
    const int value = int((double(a.getBrightness()) + double(b.getBrightness())) / 2);
    m.setHSV(m.getHue(), m.getSaturation(), uint16_t(value));
    return rgbOf(m);
}

// The colour between stops A and B at the parameter x (strictly between their positions).
vqColor blendSpan(const ColorStop& A, const ColorStop& B, double x, int interp, double smoothness) {
    const double f = (x - A.Position) / (B.Position - A.Position);
    const double g = smoothness * (3 * f * f - 2 * f * f * f) + (1 - smoothness) * f;
    const double m = A.MidPoint;
    const double k1 = m == 0.0 ? 0.0 : 1.0 / m;
    const double k2 = m == 1.0 ? 1.0 : 1.0 / (1.0 - m);
    const bool hsv = interp == Gradient::kHSV || interp == Gradient::kColorWheel;
    const Channels a = hsv ? hsvOf(A.color) : rgbOf(A.color);
    const Channels b = hsv ? hsvOf(B.color) : rgbOf(B.color);
    Channels mid;
    if (interp == Gradient::kSpecialRGB) {
        mid = specialMiddle(A.color, B.color);
    } else {
        for (int i = 0; i < 3; ++i)
            mid.c[i] = (a.c[i] + b.c[i]) / 2;
    }
    const bool secondHalf = g > m;
    const double w = secondHalf ? (g - m) * k2 : g * k1;
    const Channels& from = secondHalf ? mid : a;
    const Channels& to = secondHalf ? b : mid;
    uint16_t out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = blendChannel(from.c[i], to.c[i], w);
    return vqColor(out[0], out[1], out[2], hsv ? vqColor::kHSV : vqColor::kRGB);
}

}  // namespace

vqColor& Gradient::evaluate(vqColor& out, const ColorStopList& stops, double t, bool opacity,
                            double offset, int edgeMode, int* segment) const {
    const int count = int(stops.size());
    const RampPoint p = rampPoint(t, offset, edgeMode, count, segment);
    if (p.outside) {
        out.setRGB(0, 0, 0);
        return out;
    }
    const double x = p.x;
    auto report = [segment](int s) {
        if (segment) *segment = s;
    };
    if (count == 0) {
        report(kSegmentEmpty);
        out.setRGB(65535, 65535, 65535);
        return out;
    }
    if (x <= stops.front().Position) {
        report(kSegmentBefore);
        return out = stops.front().color;
    }
    if (x >= stops.back().Position) {
        report(count + 2);
        return out = stops.back().color;
    }
    for (int i = 0; i + 1 < count; ++i)
        if (x == stops[size_t(i)].Position) {
            report(i);
            return out = stops[size_t(i)].color;
        }
    for (int i = 0; i + 1 < count; ++i) {
        const ColorStop& A = stops[size_t(i)];
        const ColorStop& B = stops[size_t(i) + 1];
        if (A.Position < x && x < B.Position) {
            report(i);
            return out = blendSpan(A, B, x, opacity ? kRGB : InterpType, InterpSmoothness);
        }
    }
    // Stops out of order or on one position leave no span around x.
    out.setRGB(0, 0, 0);
    return out;
}

uint16_t Gradient::evaluateColorAndAlpha(double t, vqColor& colour, double& alpha, double offset,
                                         int edgeMode) const {
    evaluate(colour, colorStops_, t, false, offset, edgeMode);
    vqColor opacity;
    evaluate(opacity, opacityStops_, t, true, offset, edgeMode);
    alpha = opacity.getRed() * kChannelScale;
    return opacity.getRed();
}

void Gradient::evaluateFloat(double t, float out[4], double offset, int edgeMode,
                             int* colourSegment, int* opacitySegment) const {
    vqColor colour, opacity;
    evaluate(colour, colorStops_, t, false, offset, edgeMode, colourSegment);
    evaluate(opacity, opacityStops_, t, true, offset, edgeMode, opacitySegment);
    out[0] = float(colour.getRed() * kChannelScale);
    out[1] = float(colour.getGreen() * kChannelScale);
    out[2] = float(colour.getBlue() * kChannelScale);
    out[3] = float(opacity.getRed() * kChannelScale);
}

void Gradient::evaluateOpacity(double t, float& out, double offset, int edgeMode,
                               int* segment) const {
    vqColor opacity;
    evaluate(opacity, opacityStops_, t, true, offset, edgeMode, segment);
    out = float(opacity.getRed() * kChannelScale);
}
