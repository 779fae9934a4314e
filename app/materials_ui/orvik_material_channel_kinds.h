#pragma once
// The kinds of channel row (OrvikMaterialChannel): what each adds to the common header and how it
// decides that its channel shows anything. The host reads and writes the kinds' controls through
// the operations here and writes the channel's own values itself; the setters never notify.
//
// | kind                              | header controls (ids)                 | rows of the editor  |
// |-----------------------------------|---------------------------------------|---------------------|
// | OrvikMaterialChannelColor         | Base Color box 100, swatch 101,        | colour              |
// |                                   | dropper 102                            |                     |
// | OrvikMaterialChannelSingleSlider  | one slider 200                         | bump                |
// | OrvikMaterialChannelDoubleSlider  | two sliders, both 300                  | specular            |
//
// Every change of a kind's control reaches the host as kSettingChanged (after kAboutToChange
// where a change starts an edit); both sliders of the two-value row report under 300, so the host
// reads both values.

#include <memory>

#include "app/materials_ui/orvik_material_channel.h"

class vqColorControl;
class vqDropper;
class vqSlider;

// The colour row: a base colour under the stack, switched on and off by its box.
class OrvikMaterialChannelColor : public OrvikMaterialChannel {
  public:
    static constexpr int kBaseColorBoxId = 100;
    static constexpr int kSwatchId = 101;
    static constexpr int kDropperId = 102;

    OrvikMaterialChannelColor(const vqRect& rect, vqWindow* parent, int id, int closedHeight,
                              bool grayscale);
    ~OrvikMaterialChannelColor() override;

    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // On, and the Base Color box checked or an active entry.
    bool hasVisibleContent() override;
    // The base colour when the row is on and its Base Color box checked; else the checkerboard.
    Rgba getThumbnailBackground(int x, int y) override;

    void setBaseColorOn(bool on);
    bool isBaseColorOn() const;
    // The swatch takes each channel (0..1) times 65535, truncated to 16 bits (clamped first).
    void setBaseColor(const float rgb[3]);
    // The swatch's channels / 65535, alpha 1.
    Rgba getBaseColor() const;

    vqCheckbox* baseColorBox() const { return baseColorBox_.get(); }
    vqColorControl* colorSwatch() const { return colorSwatch_.get(); }
    vqDropper* dropper() const { return dropper_.get(); }

  private:
    std::unique_ptr<vqCheckbox> baseColorBox_;
    std::unique_ptr<vqColorControl> colorSwatch_;
    std::unique_ptr<vqDropper> dropper_;
};

// A channel of one value (the bump rows): the slider beside the header.
class OrvikMaterialChannelSingleSlider : public OrvikMaterialChannel {
  public:
    static constexpr int kSliderId = 200;

    OrvikMaterialChannelSingleSlider(const vqRect& rect, vqWindow* parent, int id,
                                     int closedHeight, bool grayscale);
    ~OrvikMaterialChannelSingleSlider() override;

    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The common rule, and the slider's value is not 0.
    bool hasVisibleContent() override;

    void setSliderRange(double minimum, double maximum);
    void setSliderLabel(const char* label);
    void setSliderValue(double value);
    double getSliderValue() const;
    vqSlider* slider() const { return slider_.get(); }

  private:
    std::unique_ptr<vqSlider> slider_;
};

// A channel of two values (the specular rows): two sliders one above the other.
class OrvikMaterialChannelDoubleSlider : public OrvikMaterialChannel {
  public:
    static constexpr int kSliderId = 300;

    OrvikMaterialChannelDoubleSlider(const vqRect& rect, vqWindow* parent, int id,
                                     int closedHeight, bool grayscale);
    ~OrvikMaterialChannelDoubleSlider() override;

    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // On, and the second slider's value is not 0 (no entry needed: the composite then shows the
    // checkerboard).
    bool hasVisibleContent() override;

    void setFirstLabel(const char* label);
    void setFirstValue(double value);
    double getFirstValue() const;
    void setSecondLabel(const char* label);
    void setSecondValue(double value);
    double getSecondValue() const;
    // Each slider's range (both 0..100 at first).
    void setFirstRange(double minimum, double maximum);
    void setSecondRange(double minimum, double maximum);
    vqSlider* firstSlider() const { return firstSlider_.get(); }
    vqSlider* secondSlider() const { return secondSlider_.get(); }

  private:
    std::unique_ptr<vqSlider> firstSlider_;
    std::unique_ptr<vqSlider> secondSlider_;
};
