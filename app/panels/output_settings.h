#pragma once
// What the Output panel knows about the render settings it shows, apart from its controls: the
// resolution presets (a size with the pixel shape it is meant for), the size units a document
// may show its output size in, the motion-blur pass counts the menu offers, the limits a typed
// value must keep, and how the text-substitution file is named on its button.

#include <optional>
#include <span>
#include <string>

class OrvikSceneRenderer;

namespace outputsettings {

// A resolution preset: its menu value and label, the size in pixels and the renderer's
// pixel-aspect preset index it goes with.
struct ResolutionPreset {
    int value;
    const char* label;
    int width;
    int height;
    int pixelAspect;
};

// The value of the preset menu's "Custom" item: any size without a preset of its own.
inline constexpr int kCustomPreset = -1;

// The presets in menu order (values 1 to 19).
std::span<const ResolutionPreset> resolutionPresets();
// The preset of the value; none for "Custom" and unknown values.
const ResolutionPreset* findResolutionPreset(int value);
// The first preset whose width, height (exactly) and pixel aspect are these; kCustomPreset
// when none is.
int matchingResolutionPreset(double width, double height, int pixelAspect);

// Size units of the renderer's resolutionPreset field.
inline constexpr int kUnitPixels = 0, kUnitPoints = 1, kUnitInches = 2, kUnitMillimetres = 3;
// A length converted between size units at the resolution (dots per inch). A unit outside 0 to
// 3 counts as pixels; a resolution of 0 or less as 72. Converted values are at least 1.
double convertRenderSize(double value, int fromUnit, int toUnit, double dpi);

// The typed width or height must lie in this range (in the unit shown), the batch number in
// 1 .. the number of batches.
inline constexpr int kMinRenderSize = 1, kMaxRenderSize = 4096;
// The message a refused width (or height) gives.
std::string renderSizeMessage(bool width);
// The leading number of a typed text; none when the text does not begin with one (letters,
// empty) or has letters after it.
std::optional<double> parseTypedNumber(const char* text);

// The motion-blur pass counts the menu lists (1 is "Off"), and the value of its item that asks
// for a count.
inline constexpr int kCustomMotionBlur = 1234;
inline constexpr int kMaxCustomPasses = 40;
bool isListedPassCount(int passes);

// The text-file button's label: the file name of the path, cut to 17 characters and "..." when
// longer than 20; "Click to Choose..." for no file.
std::string textFileButtonLabel(const char* path);
// "of N" for N >= 1 batches, else "".
std::string batchCountText(int count);

}  // namespace outputsettings
