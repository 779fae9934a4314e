#pragma once
// FragmentationParams: the settings of breaking an object into fragments: on or off, linear,
// radial or random cutting, local or global cutting frames, shell or solid pieces with the
// material of the closing faces, the division pattern, the extra slice count, the centre offset,
// and the chops (ChopParams), three by default, that the fragment generator applies one after the
// other (dynamics/fragment_generator.h). Every animation segment holds one; the object manager
// starts a fragmentation from one.
//
// Keyword block "FragmentationParams": "Enabled" 1/0, "Style" (Linear, Radial, Random),
// "GlobLoc" (Local, Global), "ShellSolid" (Shell, Solid), "SolidMtlIdx" (1-based), "DivisionType"
// (Normal, Brick, Recursive), "TrackFrame", "SliceIncrease", "CenterOffset" x y z, then one
// "ChopParams" block for each of the first three chops. Style texts are unquoted; unknown texts
// read as the first value, except "ShellSolid", where anything but "Shell" reads as Solid.
//
// Reading "Style" empties the chop list and every "begin ChopParams" appends a new default chop
// that the block fills: a written block reads back with exactly its chops, and a block without
// "Style" appends its chops after the three default ones. A "begin" of any other class fails.
// The writer writes at most three chops; a record that read fewer writes those it has, and the
// generator treats a missing chop as disabled.

#include <cstdint>

#include "animation/chop_params.h"
#include "core/command_enabler.h"
#include "core/matrix4.h"
#include "core/vectors.h"

class CommandIO;

enum FragmentStyle : int32_t { kFragmentLinear = 1, kFragmentRadial = 2, kFragmentRandom = 3 };
enum FragmentGlobLoc : int32_t { kFragmentLocal = 1, kFragmentGlobal = 2 };
enum FragmentShellSolid : int32_t { kFragmentShell = 1, kFragmentSolid = 2 };
enum FragmentDivision : int32_t {
    kDivisionNormal = 1,
    kDivisionBrick = 2,
    kDivisionRecursive = 3,
};

// The texts of the enumerations and their values (exact comparison). Unknown values write the
// first text ("Linear", "Local", "Normal"), except ShellSolid: anything but 2 writes "Shell".
// Unknown texts read as 1, except ShellSolid: anything but "Shell" reads as 2 (Solid).
const char* fragmentStyleName(int value);
int fragmentStyleFromName(const char* text);
const char* fragmentGlobLocName(int value);
int fragmentGlobLocFromName(const char* text);
const char* shellSolidName(int value);
int shellSolidFromName(const char* text);
const char* divisionTypeName(int value);
int divisionTypeFromName(const char* text);

// The stored settings of a fragmentation but its chops, each declared once with its default: copied
// and compared from this one list.
struct FragmentationSettings {
    uint8_t Enabled = 0;
    int32_t Style = kFragmentLinear;
    int32_t GlobLoc = kFragmentLocal;
    int32_t ShellSolid = kFragmentSolid;
    int32_t SolidMtlIdx = 1;  // 1-based material of the closing faces
    int32_t DivisionType = kDivisionNormal;
    double TrackFrame = 0.0;  // kept with the settings; the generator does not use it
    int32_t SliceIncrease = 0;
    Vector3 CenterOffset{0.0, 0.0, 0.0};

    bool operator==(const FragmentationSettings&) const = default;
};

class FragmentationParams : public CommandEnabler, public FragmentationSettings {
  public:
    // The chops the generator and the writer address.
    static constexpr int kChopCount = 3;

    // The defaults, with three chops: the first default, the second turned 90 degrees about z,
    // the third turned 90 degrees about y and disabled.
    FragmentationParams();
    FragmentationParams(const FragmentationParams&) = default;
    // Copies every field, the two object matrices and the chop list (each chop with its frames).
    FragmentationParams& operator=(const FragmentationParams&) = default;
    ~FragmentationParams() override = default;

    // Every stored setting and every chop equal (working matrices not compared).
    bool operator==(const FragmentationParams& other) const;

    // True when Enabled is set and one of the first three chops is enabled with at least one cut.
    bool isActive() const;
    // Chop i, or null when the list holds fewer.
    ChopParams* getChop(int i) { return i >= 0 && i < chops.count() ? &chops[i] : nullptr; }
    const ChopParams* getChop(int i) const {
        return i >= 0 && i < chops.count() ? &chops[i] : nullptr;
    }

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "FragmentationParams"; }

    FragmentationSettings& settings() { return *this; }
    const FragmentationSettings& settings() const { return *this; }

    // The object's world matrix and its inverse, set before a global fragmentation.
    Matrix4 objectFrame;
    Matrix4 objectFrameInverse;
    ChopParamsArray chops{0, 10};

  private:
    static void registerKeywords(CommandTable* table);
};
