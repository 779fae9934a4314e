#include "materials/glint_options.h"

#include <cstring>
#include <span>

namespace {

constexpr const char* kTargetTypeNames[] = {
    "None",   "Alpha",       "Brightness", "BrightnessAlpha",
    "Circle", "CircleAlpha", "Square",     "SquareAlpha"};
constexpr const char* kProcessingNames[] = {"None", "Invert", "EdgesOnly", "InnerGlow",
                                            "OuterGlow"};
constexpr const char* kBlendNames[] = {"Normal", "Screen",     "Multiply",   "Overlay",
                                       "Add",    "MagicGlue1", "MagicGlue2", "MagicGlue3"};
constexpr const char* kWipeNames[] = {"None", "WipeOn", "WipeOff", "WipeOnOff", "WipeOffOn"};

// Every set numbers its texts from 1.
const char* glintOptionName(std::span<const char* const> names, int code, int defaultCode) {
    const bool known = code >= 1 && code <= int(names.size());
    return names[size_t((known ? code : defaultCode) - 1)];
}

int glintOptionCode(std::span<const char* const> names, const char* name, int defaultCode) {
    for (size_t i = 0; name && i < names.size(); ++i)
        if (std::strcmp(name, names[i]) == 0) return int(i) + 1;
    return defaultCode;
}

}  // namespace

const char* glintTargetTypeName(int code) {
    return glintOptionName(kTargetTypeNames, code, glint::kTargetAlpha);
}
int glintTargetTypeFromName(const char* name) {
    return glintOptionCode(kTargetTypeNames, name, glint::kTargetAlpha);
}
const char* glintProcessingName(int code) {
    return glintOptionName(kProcessingNames, code, glint::kProcessingNone);
}
int glintProcessingFromName(const char* name) {
    return glintOptionCode(kProcessingNames, name, glint::kProcessingNone);
}
const char* glintBlendName(int code) {
    return glintOptionName(kBlendNames, code, glint::kBlendNormal);
}
int glintBlendFromName(const char* name) {
    return glintOptionCode(kBlendNames, name, glint::kBlendNormal);
}
const char* glintWipeName(int code) {
    return glintOptionName(kWipeNames, code, glint::kWipeNone);
}
int glintWipeFromName(const char* name) {
    return glintOptionCode(kWipeNames, name, glint::kWipeNone);
}
