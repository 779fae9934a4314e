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
// | OrvikMaterialChannelTransparency  | amount 500, refraction menu 501,       | transparency        |
// |                                   | rays menu 502, fuzzy 503               |                     |
// | OrvikMaterialChannelReflectivity  | amount 600, ray trace 601, rays menu   | reflectivity        |
// |                                   | 602, blurry 603, falloff 604           |                     |
//
// Every change of a kind's control reaches the host as kSettingChanged, its begin before the
// value is taken; both sliders of the two-value row report under 300, so the host
// reads both values. The two ray-traced kinds grey the controls that only matter while rays are
// traced (the rays of a fuzzy or blurry look, the falloff of traced reflections) before they tell
// the host.

#include <memory>
#include <optional>

#include "app/materials_ui/orvik_material_channel.h"

class vqColorControl;
class vqDropper;
class vqMenu;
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

// The rays menus of the ray-traced rows: 1, 4, 16, 36, 64, 144 or 256 rays. A count that is no
// item's (a project may hold any) shows as the menu's title ("2 rays") until an item is chosen.
void showRayCount(vqMenu& menu, int count);
// The selected item's count; none while the menu shows a count of no item.
std::optional<int> chosenRayCount(vqMenu& menu);

// The transparency rows: how much of the object is seen through, how light bends through it (the
// refraction index, picked from presets or typed in), and how fuzzy what lies behind looks, traced
// with the rays of the rays menu.
class OrvikMaterialChannelTransparency : public OrvikMaterialChannel {
  public:
    static constexpr int kAmountSliderId = 500;
    static constexpr int kRefractionMenuId = 501;
    static constexpr int kRaysMenuId = 502;
    static constexpr int kFuzzySliderId = 503;
    // The tree lines start below the header's four controls.
    static constexpr int kConnectorOffset = 58;
    static constexpr const char* kRefractionRefused =
        "Refraction indices should be larger than zero.\r\rPlease try again.";

    OrvikMaterialChannelTransparency(const vqRect& rect, vqWindow* parent, int id,
                                     int closedHeight, bool grayscale);
    ~OrvikMaterialChannelTransparency() override;

    // The refraction menu sets the index (a preset, or one asked of the user: a cancelled or
    // refused entry changes nothing and tells the host nothing).
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The common rule, or on with an amount that is not 0.
    bool hasVisibleContent() override;

    // The index the row holds for its channel (1 at first), shown on the refraction menu under
    // its preset's name; set without a word to the host.
    double getRefractionIndex() const { return refractionIndex_; }
    void setRefractionIndex(double index);
    // The rays menu enabled only while the transparency is fuzzy (the fuzzy slider above 0).
    void enableRayControls();

    vqSlider* amountSlider() const { return amountSlider_.get(); }
    vqMenu* refractionMenu() const { return refractionMenu_.get(); }
    vqMenu* raysMenu() const { return raysMenu_.get(); }
    vqSlider* fuzzySlider() const { return fuzzySlider_.get(); }

  private:
    // True when the item changed the index.
    bool chooseRefraction(int item);
    bool askCustomRefraction();

    std::unique_ptr<vqSlider> amountSlider_;
    std::unique_ptr<vqMenu> refractionMenu_;
    double refractionIndex_ = 1.0;
    std::unique_ptr<vqMenu> raysMenu_;
    std::unique_ptr<vqSlider> fuzzySlider_;
};

// The reflectivity rows: a picture reflected in the surface (the layers, by the amount), the
// scene reflected by traced rays (the ray trace amount), how blurry those reflections look and
// with how many rays, and the distances over which reflected objects fade out (the two handles
// of the falloff slider, the first kept at most the second).
class OrvikMaterialChannelReflectivity : public OrvikMaterialChannel {
  public:
    static constexpr int kAmountSliderId = 600;
    static constexpr int kRaytraceSliderId = 601;
    static constexpr int kRaysMenuId = 602;
    static constexpr int kBlurrySliderId = 603;
    static constexpr int kFalloffSliderId = 604;
    // The falloff's distances: 0 to 1000, the first 200 over the track's left half.
    static constexpr double kFalloffMaximum = 1000.0;
    static constexpr double kFalloffKnee = 200.0;
    static constexpr int kConnectorOffset = 85;

    OrvikMaterialChannelReflectivity(const vqRect& rect, vqWindow* parent, int id,
                                     int closedHeight, bool grayscale);
    ~OrvikMaterialChannelReflectivity() override;

    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The common rule with an amount that is not 0, or on with a ray trace amount that is not 0.
    bool hasVisibleContent() override;
    // Without traced reflections (ray trace at 0 or less) the blurry and falloff sliders and the
    // rays menu are greyed; with them, the rays menu only while the reflections are blurry.
    void enableRayControls();

    vqSlider* amountSlider() const { return amountSlider_.get(); }
    vqSlider* raytraceSlider() const { return raytraceSlider_.get(); }
    vqMenu* raysMenu() const { return raysMenu_.get(); }
    vqSlider* blurrySlider() const { return blurrySlider_.get(); }
    vqSlider* falloffSlider() const { return falloffSlider_.get(); }

  private:
    std::unique_ptr<vqSlider> amountSlider_;
    std::unique_ptr<vqSlider> raytraceSlider_;
    std::unique_ptr<vqMenu> raysMenu_;
    std::unique_ptr<vqSlider> blurrySlider_;
    std::unique_ptr<vqSlider> falloffSlider_;
};
