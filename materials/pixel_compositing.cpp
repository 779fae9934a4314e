#include "materials/pixel_compositing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct ModeName {
    int mode;
    const char* name;
};

constexpr ModeName kModeNames[] = {
    {kBlendNormal, "Normal"},         {kBlendScreen, "Screen"},
    {kBlendMultiply, "Multiply"},     {kBlendOverlay, "Overlay"},
    {kBlendSoftLight, "SoftLight"},   {kBlendAdd, "Add"},
    {kBlendMagicGlue1, "MagicGlue1"}, {kBlendMagicGlue2, "MagicGlue2"},
    {kBlendMagicGlue3, "MagicGlue3"},
};

// The source as read before the call, so that source and destination may be one pixel.
struct Source {
    double c[3];
    double a;
    explicit Source(const float* s) : c{s[0], s[1], s[2]}, a(s[3]) {}
};

// Multiplies the colour by 1 / alpha when the call is straight and 0 < alpha < 1: the kernels
// give a premultiplied colour and hand back a straight one.
inline double unpremultiplied(double c, bool straight, float alpha) {
    return (straight && alpha > 0.0f && alpha < 1.0f) ? c * (1.0 / alpha) : c;
}

inline float newAlpha(double sa, double da) {
    return float(da * (1.0 - sa) + sa);
}

// What the Screen, Multiply, Overlay and SoftLight kernels start from: the source as read, the
// destination's alpha, the weights that premultiply straight colours (1 for premultiplied ones)
// and the result's alpha.
struct Operands {
    Source src;
    double da;
    double ks;
    double kd;
    float alpha;
    Operands(const float* s, const float* d, bool straight)
        : src(s),
          da(d[3]),
          ks(straight ? src.a : 1.0),
          kd(straight ? da : 1.0),
          alpha(newAlpha(src.a, da)) {}
};

// Multiply, Overlay, SoftLight and Add lay a source onto a destination of alpha 0 as a copy;
// true when that happened.
inline bool copiedOntoEmpty(const float* s, float* d) {
    if (d[3] != 0.0f) return false;
    copyFloatPixel(s, d);
    return true;
}

// The mode value of Overlay, chosen by the destination.
inline double overlayValue(double sc, double dc) {
    return dc <= 0.5 ? 2.0 * sc * dc : 1.0 - 2.0 * (1.0 - sc) * (1.0 - dc);
}

// The mode value of SoftLight, chosen by the source.
inline double softLightValue(double sc, double dc) {
    if (sc <= 0.5) return 2.0 * sc * dc + dc * dc * (1.0 - 2.0 * sc);
    const float root = float(std::sqrt(dc));
    return root * (2.0 * sc - 1.0) + 2.0 * dc * (1.0 - sc);
}

// Overlay and SoftLight share their two steps; only the mode value differs.
template <typename ModeValue>
void blendTwoStep(const float* s, float* d, bool straight, ModeValue modeValue) {
    if (copiedOntoEmpty(s, d)) return;
    const Operands o(s, d, straight);
    for (int i = 0; i < 3; ++i) {
        const double dc = d[i];
        const double m = modeValue(o.src.c[i], dc);
        const float c1 =
            float(unpremultiplied(dc * o.kd * (1.0 - o.src.a) + m * o.ks, straight, o.alpha));
        const double c2 = o.src.c[i] * o.ks * (1.0 - o.da) + c1 * o.kd;
        d[i] = float(unpremultiplied(c2, straight, o.alpha));
    }
    d[3] = o.alpha;
}

}  // namespace

const char* blendModeName(int mode) {
    for (const ModeName& entry : kModeNames) {
        if (entry.mode == mode) return entry.name;
    }
    return "Normal";
}

int parseBlendMode(const char* text) {
    if (!text) return kBlendNormal;
    for (const ModeName& entry : kModeNames) {
        if (std::strcmp(entry.name, text) == 0) return entry.mode;
    }
    if (std::strcmp(text, "Soft Light") == 0) return kBlendSoftLight;
    return kBlendNormal;
}

void blendPixel(const float* s, int mode, float* d, bool straight) {
    switch (mode) {
        case kBlendScreen:
            blendScreen(s, d, straight);
            break;
        case kBlendMultiply:
            blendMultiply(s, d, straight);
            break;
        case kBlendOverlay:
            blendOverlay(s, d, straight);
            break;
        case kBlendSoftLight:
            blendSoftLight(s, d, straight);
            break;
        case kBlendAdd:
            blendAdd(s, d, straight);
            break;
        case kBlendMagicGlue1:
        case kBlendMagicGlue2:
        case kBlendMagicGlue3: {
            // Each step lays the same source onto the previous step's result, alpha included.
            float source[4];
            copyFloatPixel(s, source);
            if (mode == kBlendMagicGlue3) {
                blendMultiply(source, d, straight);
                blendScreen(source, d, straight);
            } else {
                blendScreen(source, d, straight);
                if (mode == kBlendMagicGlue2) blendOverlay(source, d, straight);
                blendMultiply(source, d, straight);
            }
            break;
        }
        default:
            blendNormal(s, d, straight, straight);
            break;
    }
}

void blendNormal(const float* s, float* d, bool straight, bool unpremultiplyResult) {
    const float t = 1.0f - s[3];
    if (t >= 1.0f) return;
    const Source src(s);
    const double da = d[3];
    const float alpha = float(da * t + src.a);
    for (int i = 0; i < 3; ++i) {
        double c = straight ? d[i] * da * t + src.c[i] * src.a : d[i] * double(t) + src.c[i];
        if (unpremultiplyResult && alpha > 0.0f && alpha < 1.0f) c *= 1.0 / alpha;
        d[i] = float(c);
    }
    d[3] = alpha;
}

void blendScreen(const float* s, float* d, bool straight) {
    const Operands o(s, d, straight);
    for (int i = 0; i < 3; ++i) {
        const double c = 1.0 - (1.0 - o.src.c[i] * o.ks) * (1.0 - d[i] * o.kd);
        d[i] = float(unpremultiplied(c, straight, o.alpha));
    }
    d[3] = o.alpha;
}

void blendMultiply(const float* s, float* d, bool straight) {
    if (copiedOntoEmpty(s, d)) return;
    const Operands o(s, d, straight);
    for (int i = 0; i < 3; ++i) {
        const double dc = d[i];
        const float c1 = float(o.src.c[i] * o.ks * dc + dc * (1.0 - o.src.a));
        const double c2 = o.src.c[i] * o.ks * (1.0 - o.da) + c1 * o.kd;
        d[i] = float(unpremultiplied(c2, straight, o.alpha));
    }
    d[3] = o.alpha;
}

void blendOverlay(const float* s, float* d, bool straight) {
    blendTwoStep(s, d, straight, overlayValue);
}

void blendSoftLight(const float* s, float* d, bool straight) {
    blendTwoStep(s, d, straight, softLightValue);
}

void blendAdd(const float* s, float* d, bool straight) {
    if (copiedOntoEmpty(s, d)) return;
    const Source src(s);
    if (src.a <= 0.0) return;
    const double da = d[3];
    if (straight) {
        const float alpha = newAlpha(src.a, da);
        for (int i = 0; i < 3; ++i) {
            double c = src.c[i] * src.a + d[i] * da;
            // A result alpha of 0 or 1 needs no division.
            if (alpha != 0.0f && alpha != 1.0f) c /= alpha;
            d[i] = float(std::min(c, 1.0));
        }
        d[3] = alpha;
    } else {
        for (int i = 0; i < 3; ++i)
            d[i] = float(std::min(src.c[i] + d[i], 1.0));
        d[3] = float(std::min(src.a + da, 1.0));
    }
}

void premultiply(float* pixel) {
    const double a = pixel[3];
    if (a >= 1.0) return;
    for (int i = 0; i < 3; ++i)
        pixel[i] = float(pixel[i] * a);
}

void unpremultiply(float* pixel) {
    const double a = pixel[3];
    if (!(a > 0.0 && a < 1.0)) return;
    const double k = 1.0 / a;
    for (int i = 0; i < 3; ++i)
        pixel[i] = float(pixel[i] * k);
}

void compositeBehind(float* front, const float* behind) {
    const double t = 1.0 - front[3];
    if (!(t > 0.0)) return;
    for (int i = 0; i < 4; ++i)
        front[i] = float(front[i] + behind[i] * t);
}

void compositeBehindStraight(float* front, const float* behind) {
    const double t = 1.0 - front[3];
    if (!(t > 0.0)) return;
    const double fa = front[3];
    const double ba = behind[3];
    for (int i = 0; i < 3; ++i)
        front[i] = float(ba * behind[i] * t + front[i] * fa);
    front[3] = float(t * ba + fa);
    unpremultiply(front);
}

float* lerpColor(const float* a, float* out, const float* b, float t) {
    for (int i = 0; i < 4; ++i)
        out[i] = float(double(a[i]) * (1.0 - t) + double(b[i]) * t);
    return out;
}

bool colorsDiffer(const float* a, const float* b, double threshold) {
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(double(a[i]) * a[3] - double(b[i]) * b[3]) >= threshold) return true;
    }
    return false;
}

void bytesToFloat(const uint8_t* bytes, float* pixel) {
    for (int i = 0; i < 4; ++i)
        pixel[i] = float(bytes[i]) * kByteToFloat;
}

uint8_t floatToByte(float c) {
    const double v = std::trunc(double(c) * 256.0);
    if (!(v > 0.0)) return 0;  // below zero, or not a number
    return v >= 255.0 ? 255 : uint8_t(v);
}

uint8_t displayByte(float c) {
    const double v = std::trunc(double(c) * 255.0);
    if (!(v > 0.0)) return 0;
    return v >= 255.0 ? 255 : uint8_t(v);
}

void floatToBytes(const float* pixel, uint8_t* bytes) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = floatToByte(pixel[i]);
}

void copyFloatPixel(const float* from, float* to) {
    std::memmove(to, from, 4 * sizeof(float));
}

void copyBytePixel(const uint8_t* from, uint8_t* to) {
    std::memmove(to, from, 4);
}
