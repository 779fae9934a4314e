#pragma once
// ChopParams: one family of cuts of a fragmentation: how many cuts, where the cutting frame is
// centred and how it is turned, how far each cut is shifted or tilted from the regular pattern,
// which cuts are left out, and the seeds of those random choices. A FragmentationParams holds
// three of them, applied one after the other (dynamics/fragment_generator.h).
//
// Keyword block "ChopParams" (inside a "FragmentationParams" block): "Enabled" 1/0, "NumSlices",
// "CenterOffset" x y z, "PositionOffsetStyle" (None, Constant, Random, Alternating, unquoted),
// "PositionOffset", "PositionOffset2", "PositionOffsetSeed", "RotationOffsetStyle",
// "RotationOffset", "RotationOffset2", "RotationOffsetSeed", "SliceSkip", "SliceSkipSeed",
// "Direction" x y z (degrees). Numbers are written in their shortest exact text. An unrecognised style text reads as
// None. The two frame matrices are working values of the generator, never written.

#include <cstdint>

#include "core/command_enabler.h"
#include "core/matrix4.h"
#include "core/ptr_array.h"
#include "core/vectors.h"

class CommandIO;

// How the cuts of a chop are shifted or tilted.
enum OffsetStyle : int32_t {
    kOffsetNone = 1,
    kOffsetConstant = 2,
    kOffsetRandom = 3,
    kOffsetAlternating = 4,
};

// "None", "Constant", "Random", "Alternating"; "None" for any other value.
const char* offsetStyleName(int value);
// The value of a text, compared exactly; 1 (None) for any other text.
int offsetStyleFromName(const char* text);

// The stored settings of a chop, each declared once with its default: copied and compared from this
// one list.
struct ChopSettings {
    uint8_t Enabled = 1;
    int32_t NumSlices = 3;
    Vector3 CenterOffset{0.0, 0.0, 0.0};
    int32_t PositionOffsetStyle = kOffsetNone;
    double PositionOffset = 0.0;
    double PositionOffset2 = 0.25;
    uint32_t PositionOffsetSeed = 123;
    int32_t RotationOffsetStyle = kOffsetNone;
    double RotationOffset = 0.0;  // degrees
    double RotationOffset2 = 45.0;
    uint32_t RotationOffsetSeed = 321;
    double SliceSkip = 0.0;  // the probability with which a cut is left out
    uint32_t SliceSkipSeed = 231;
    Vector3 Direction{0.0, 0.0, 0.0};  // Euler angles x, y, z in degrees

    bool operator==(const ChopSettings&) const = default;
};

class ChopParams : public CommandEnabler, public ChopSettings {
  public:
    ChopParams();
    ChopParams(const ChopParams&) = default;
    // Copies every field, the two frame matrices included.
    ChopParams& operator=(const ChopParams&) = default;
    ~ChopParams() override = default;

    // Every stored setting equal (the frame matrices, which the generator sets, not compared).
    bool operator==(const ChopParams& other) const { return ChopSettings::operator==(other); }

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "ChopParams"; }

    ChopSettings& settings() { return *this; }
    const ChopSettings& settings() const { return *this; }

    // The rotation of Direction and its inverse, set by the generator.
    Matrix4 chopFrame;
    Matrix4 chopFrameInverse;

  private:
    static void registerKeywords(CommandTable* table);
};

using ChopParamsArray = PtrArray<ChopParams>;
