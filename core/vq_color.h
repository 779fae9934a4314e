#pragma once
// vqColor: the interface colour value. Three 16-bit channels held as RGB or as HSV; the other
// form is computed on demand and kept beside the stored one, so each colour carries six channels
// and a validity flag for each of its two triples. The 8-bit value of a channel is channel / 257,
// which maps 0xffff to 255 and every doubled byte 0xabab to 0xab exactly.
//
// Also the two fixed colour tables of the interface: the 30 system colours that vqColor (index)
// takes, and the 20 standard greys of getStandardColor.

#include <cstdint>

class vqColor {
  public:
    enum ColorSpace : int { kRGB = 0, kHSV = 1 };
    static constexpr int kSystemColorCount = 30;

    // No valid channels: every getter answers 0 and the colour equals nothing.
    vqColor() = default;
    // Three 16-bit channels in the given space (0 RGB, 1 HSV; anything else counts as RGB).
    vqColor(uint16_t c1, uint16_t c2, uint16_t c3, int space);
    // One of the fixed interface colours (setSystemColor).
    explicit vqColor(int systemIndex);
    vqColor(const vqColor& other) = default;
    virtual ~vqColor() = default;

    // Copies the space, the validity flags and all six channels.
    vqColor& operator=(const vqColor& other) = default;

    // Same space and equal channels of that space; false when that space's channels are not
    // valid on either side.
    bool operator==(const vqColor& other) const;
    bool operator!=(const vqColor& other) const { return !(*this == other); }

    // Sets one of the 30 fixed interface colours (RGB); an index outside the table gives black.
    void setSystemColor(int index);
    void setRGB(uint16_t red, uint16_t green, uint16_t blue);
    // Hue 0..65535 covers the full circle (65536 would be 360 degrees).
    void setHSV(uint16_t hue, uint16_t saturation, uint16_t value);

    // The RGB channels, converting from HSV first when only HSV is valid.
    uint16_t getRed() const;
    uint16_t getGreen() const;
    uint16_t getBlue() const;
    // The HSV channels, converting from RGB first when only RGB is valid.
    uint16_t getHue() const;
    uint16_t getSaturation() const;
    uint16_t getBrightness() const;

    // The stored channels, without conversion.
    uint16_t getStoredRed() const { return rgb_[0]; }
    uint16_t getStoredGreen() const { return rgb_[1]; }
    uint16_t getStoredBlue() const { return rgb_[2]; }
    uint16_t getStoredHue() const { return hsv_[0]; }
    uint16_t getStoredSaturation() const { return hsv_[1]; }
    uint16_t getStoredValue() const { return hsv_[2]; }

    int getColorSpace() const { return space_; }
    bool isRGBValid() const { return (valid_ & kRGBValid) != 0; }
    bool isHSVValid() const { return (valid_ & kHSVValid) != 0; }

    // The 8-bit value of a 16-bit channel.
    static uint8_t to8Bit(uint16_t channel) { return static_cast<uint8_t>(channel / 257); }
    // The 16-bit channel of an 8-bit value (the inverse of to8Bit).
    static uint16_t from8Bit(uint8_t value) { return static_cast<uint16_t>(value * 257); }

    // The conversions between the two forms, on 16-bit channels.
    static void rgbToHsv(const uint16_t rgb[3], uint16_t hsv[3]);
    static void hsvToRgb(const uint16_t hsv[3], uint16_t rgb[3]);

  private:
    enum : uint8_t { kRGBValid = 1, kHSVValid = 2 };

    // Conversions fill the other triple of a const colour, as a cache of the stored form.
    void ensureRGB() const;
    void ensureHSV() const;

    int space_ = kRGB;
    mutable uint8_t valid_ = 0;
    mutable uint16_t rgb_[3] = {0, 0, 0};
    mutable uint16_t hsv_[3] = {0, 0, 0};
};

// An 8-bit RGB triple, as the standard colour table holds it.
struct Rgb8 {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb8&) const = default;
};

// Entry of the table of 20 standard interface greys; an index outside the table gives black.
Rgb8 getStandardColor(int index);
