#pragma once
// The option sets of the glint and gradient effects as their records store them: the target type
// (which pixels the effect applies to), the target processing, the blending of the effect over the
// picture and the wipe. Text to code compares exactly (case-sensitive); an unknown code gives the
// set's default text and an unknown text its default code.

namespace glint {

enum TargetType : int {
    kTargetNone = 1,
    kTargetAlpha,
    kTargetBrightness,
    kTargetBrightnessAlpha,
    kTargetCircle,
    kTargetCircleAlpha,
    kTargetSquare,
    kTargetSquareAlpha,
};
enum TargetProcessing : int {
    kProcessingNone = 1,
    kProcessingInvert,
    kProcessingEdgesOnly,
    kProcessingInnerGlow,
    kProcessingOuterGlow,
};
enum Blend : int {
    kBlendNormal = 1,
    kBlendScreen,
    kBlendMultiply,
    kBlendOverlay,
    kBlendAdd,
    kBlendMagicGlue1,
    kBlendMagicGlue2,
    kBlendMagicGlue3,
};
enum Wipe : int { kWipeNone = 1, kWipeOn, kWipeOff, kWipeOnOff, kWipeOffOn };

}  // namespace glint

// Default "Alpha" / 2.
const char* glintTargetTypeName(int code);
int glintTargetTypeFromName(const char* name);
// Default "None" / 1.
const char* glintProcessingName(int code);
int glintProcessingFromName(const char* name);
// Default "Normal" / 1.
const char* glintBlendName(int code);
int glintBlendFromName(const char* name);
// Default "None" / 1.
const char* glintWipeName(int code);
int glintWipeFromName(const char* name);
