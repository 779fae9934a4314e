#include "core/vq_color.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t grey8(uint8_t v) {
    return static_cast<uint16_t>(v * 257);
}

struct SystemColor {
    uint16_t red, green, blue;
};

constexpr SystemColor greyEntry(uint16_t channel) {
    return {channel, channel, channel};
}
constexpr SystemColor rgbEntry(uint8_t r, uint8_t g, uint8_t b) {
    return {grey8(r), grey8(g), grey8(b)};
}

// The fixed interface colours. Entries given as 16-bit values are kept exactly (0xE600, 0x8000,
// ...); the others are 8-bit values widened by 257. The entries no panel names (18, 20-22,
// 26-28) are a neutral mid grey.
constexpr SystemColor kSystemColors[vqColor::kSystemColorCount] = {
    greyEntry(0xE600),        // 0 light grey
    greyEntry(0x8C8C),        // 1
    greyEntry(0xDFDF),        // 2
    greyEntry(0x6464),        // 3
    greyEntry(0x2828),        // 4 dark grey
    greyEntry(grey8(160)),    // 5
    greyEntry(0),             // 6 black
    greyEntry(0x8000),        // 7
    greyEntry(0xEEEE),        // 8
    greyEntry(0x6464),        // 9
    greyEntry(0xFFFF),        // 10 white
    greyEntry(0),             // 11 black
    rgbEntry(141, 141, 169),  // 12
    greyEntry(grey8(199)),    // 13
    rgbEntry(214, 214, 254),  // 14
    greyEntry(grey8(180)),    // 15
    greyEntry(grey8(225)),    // 16
    greyEntry(grey8(119)),    // 17
    greyEntry(grey8(128)),    // 18
    greyEntry(0),             // 19 black
    greyEntry(grey8(128)),    // 20
    greyEntry(grey8(128)),    // 21
    greyEntry(grey8(128)),    // 22
    greyEntry(grey8(128)),    // 23 highlight grey
    greyEntry(grey8(102)),    // 24
    rgbEntry(252, 0, 0),      // 25 red
    greyEntry(grey8(128)),    // 26
    greyEntry(grey8(128)),    // 27
    greyEntry(grey8(128)),    // 28
    greyEntry(grey8(109)),    // 29
};

// The standard greys run down from white in steps of 17 (0x11), except entry 2; the last five
// are black.
constexpr uint8_t kStandardGreys[20] = {255, 238, 180, 204, 187, 170, 153, 136, 119, 102,
                                        85,  68,  51,  34,  17,  0,   0,   0,   0,   0};

uint16_t roundChannel(double v) {
    return static_cast<uint16_t>(std::clamp(std::lround(v), 0L, 65535L));
}

}  // namespace

vqColor::vqColor(uint16_t c1, uint16_t c2, uint16_t c3, int space) {
    if (space == kHSV) {
        setHSV(c1, c2, c3);
    } else {
        setRGB(c1, c2, c3);
    }
}

vqColor::vqColor(int systemIndex) {
    setSystemColor(systemIndex);
}

bool vqColor::operator==(const vqColor& other) const {
    if (space_ != other.space_) return false;
    if (space_ == kHSV) {
        if (!isHSVValid() || !other.isHSVValid()) return false;
        return std::equal(hsv_, hsv_ + 3, other.hsv_);
    }
    if (!isRGBValid() || !other.isRGBValid()) return false;
    return std::equal(rgb_, rgb_ + 3, other.rgb_);
}

void vqColor::setSystemColor(int index) {
    if (index < 0 || index >= kSystemColorCount) {
        setRGB(0, 0, 0);
        return;
    }
    const SystemColor& c = kSystemColors[index];
    setRGB(c.red, c.green, c.blue);
}

void vqColor::setRGB(uint16_t red, uint16_t green, uint16_t blue) {
    space_ = kRGB;
    valid_ = kRGBValid;
    rgb_[0] = red;
    rgb_[1] = green;
    rgb_[2] = blue;
}

void vqColor::setHSV(uint16_t hue, uint16_t saturation, uint16_t value) {
    space_ = kHSV;
    valid_ = kHSVValid;
    hsv_[0] = hue;
    hsv_[1] = saturation;
    hsv_[2] = value;
}

void vqColor::ensureRGB() const {
    if (!isRGBValid() && isHSVValid()) {
        hsvToRgb(hsv_, rgb_);
        valid_ |= kRGBValid;
    }
}

void vqColor::ensureHSV() const {
    if (!isHSVValid() && isRGBValid()) {
        rgbToHsv(rgb_, hsv_);
        valid_ |= kHSVValid;
    }
}

uint16_t vqColor::getRed() const {
    ensureRGB();
    return rgb_[0];
}
uint16_t vqColor::getGreen() const {
    ensureRGB();
    return rgb_[1];
}
uint16_t vqColor::getBlue() const {
    ensureRGB();
    return rgb_[2];
}
uint16_t vqColor::getHue() const {
    ensureHSV();
    return hsv_[0];
}
uint16_t vqColor::getSaturation() const {
    ensureHSV();
    return hsv_[1];
}
uint16_t vqColor::getBrightness() const {
    ensureHSV();
    return hsv_[2];
}

// Hexcone model: value is the largest channel, saturation the spread relative to it, hue the
// position on the six-sector circle, scaled so that 65536 units make a full turn.
void vqColor::rgbToHsv(const uint16_t rgb[3], uint16_t hsv[3]) {
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const double maxC = std::max({r, g, b});
    const double minC = std::min({r, g, b});
    const double delta = maxC - minC;
    hsv[2] = static_cast<uint16_t>(maxC);
    hsv[1] = maxC > 0 ? roundChannel(delta * 65535.0 / maxC) : 0;
    if (delta <= 0) {
        hsv[0] = 0;
        return;
    }
    double sector;
    if (maxC == r) {
        sector = (g - b) / delta;
        if (sector < 0) sector += 6.0;
    } else if (maxC == g) {
        sector = 2.0 + (b - r) / delta;
    } else {
        sector = 4.0 + (r - g) / delta;
    }
    long hue = std::lround(sector * 65536.0 / 6.0);
    hsv[0] = static_cast<uint16_t>(hue & 0xFFFF);  // a full turn wraps to 0
}

void vqColor::hsvToRgb(const uint16_t hsv[3], uint16_t rgb[3]) {
    const double v = hsv[2];
    if (hsv[1] == 0) {
        rgb[0] = rgb[1] = rgb[2] = hsv[2];
        return;
    }
    const double s = hsv[1] / 65535.0;
    const double h6 = hsv[0] * 6.0 / 65536.0;  // [0, 6)
    const int sector = std::min(static_cast<int>(h6), 5);
    const double f = h6 - sector;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    double r, g, b;
    switch (sector) {
        case 0:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        default:
            r = v, g = p, b = q;
            break;
    }
    rgb[0] = roundChannel(r);
    rgb[1] = roundChannel(g);
    rgb[2] = roundChannel(b);
}

Rgb8 getStandardColor(int index) {
    if (index < 0 || index >= 20) return {};
    uint8_t v = kStandardGreys[index];
    return {v, v, v};
}
