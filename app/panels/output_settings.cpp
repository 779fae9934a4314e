#include "app/panels/output_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace outputsettings {

namespace {

constexpr ResolutionPreset kPresets[] = {
    {1, "Web Video, 320 x 240", 320, 240, 1},
    {2, "Web Banner, 468 x 60", 468, 60, 1},
    {3, "NTSC DV, 720 x 480", 720, 480, 2},
    {4, "NTSC DV Widescreen, 720 x 480", 720, 480, 3},
    {5, "NTSC D1, 720 x 486", 720, 486, 2},
    {6, "NTSC D1 Widescreen, 720 x 486", 720, 486, 3},
    {7, "NTSC D1 Square Pix,  720 x 534", 720, 534, 1},
    {8, "PAL D1/DV , 720 x 576", 720, 576, 4},
    {9, "PAL D1/DV Square Pix, 788 x 576", 788, 576, 1},
    {10, "PAL D1/DV Widescreen, 720 x 576", 720, 576, 5},
    {11, "HDV/HDTV, 1280 x 720", 1280, 720, 1},
    {12, "HDV, 1440 x 1080", 1440, 1080, 6},
    {13, "DVCPRO HD, 960 x 720", 960, 720, 6},
    {14, "DVCPRO HD, 1280 x 1080", 1280, 1080, 7},
    {15, "HDTV, 1920 x 1080", 1920, 1080, 1},
    {16, "Cineon Half, 1828 x 1332", 1828, 1332, 1},
    {17, "Cineon Full, 3656 x 2664", 3656, 2664, 1},
    {18, "Film (2K), 2048 x 1556", 2048, 1556, 1},
    {19, "Film (4K), 4096 x 3112", 4096, 3112, 1},
};

constexpr int kListedPasses[] = {1, 4, 6, 8, 12, 16, 32};

// Units per inch of each size unit; pixels go by the resolution.
double unitsPerInch(int unit, double dpi) {
    switch (unit) {
        case kUnitPoints:
            return 72.0;
        case kUnitInches:
            return 1.0;
        case kUnitMillimetres:
            return 25.4;
        default:
            return dpi;
    }
}

constexpr size_t kLabelLimit = 20, kLabelKept = 17;

}  // namespace

std::span<const ResolutionPreset> resolutionPresets() {
    return kPresets;
}

const ResolutionPreset* findResolutionPreset(int value) {
    for (const ResolutionPreset& preset : kPresets)
        if (preset.value == value) return &preset;
    return nullptr;
}

int matchingResolutionPreset(double width, double height, int pixelAspect) {
    for (const ResolutionPreset& preset : kPresets)
        if (double(preset.width) == width && double(preset.height) == height &&
            preset.pixelAspect == pixelAspect)
            return preset.value;
    return kCustomPreset;
}

double convertRenderSize(double value, int fromUnit, int toUnit, double dpi) {
    if (dpi <= 0) dpi = 72.0;
    if (fromUnit == toUnit) return value;
    const double inches = value / unitsPerInch(fromUnit, dpi);
    return std::max(1.0, inches * unitsPerInch(toUnit, dpi));
}

std::string renderSizeMessage(bool width) {
    char text[96];
    std::snprintf(text, sizeof text, "\rRender %s must be between %d and %d",
                  width ? "width" : "height", kMinRenderSize, kMaxRenderSize);
    return text;
}

std::optional<double> parseTypedNumber(const char* text) {
    if (!text) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value)) return std::nullopt;
    while (*end == ' ') ++end;
    if (*end != '\0') return std::nullopt;
    return value;
}

bool isListedPassCount(int passes) {
    return std::find(std::begin(kListedPasses), std::end(kListedPasses), passes) !=
           std::end(kListedPasses);
}

std::string textFileButtonLabel(const char* path) {
    std::string name = path ? path : "";
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    if (name.empty()) return "Click to Choose...";
    if (name.size() > kLabelLimit) name = name.substr(0, kLabelKept) + "...";
    return name;
}

std::string batchCountText(int count) {
    return count >= 1 ? "of " + std::to_string(count) : std::string();
}

}  // namespace outputsettings
