#pragma once
// AnimSequenceParams: how the elements of a transition set off: in which order (by birth, by
// selection, by position, from the inside out, at random), how much their journeys overlap, the
// random gaps at the start and end, clumping, the easing of each journey, and whether the turns
// between start and end rotations are kept short. Each transition embeds one; the launch order,
// the launch windows and the ease curve made from these settings are the transition's
// (launch_sequencing.cpp).
//
// Block "AnimSequenceParams": minimizeRotations (1/0), blendingRange, launchType (by name, in
// double quotes), launchSeed, overlap, fragOverlapCheck (1/0), fragOverlap, startGaps, endGaps,
// clumps, startEase, endEase, easeAmount. No animVersion line is written; one read that is newer
// than 5.5 fails the block after a message to the user. A launch type name that matches none
// reads as "Birth", and a code without a name is written as "Birth".

#include <cstdint>

#include "core/command_enabler.h"

class CommandIO;

// The launch settings, each declared once with its default: copied and compared from this one
// list.
struct SequenceSettings {
    enum LaunchType : int32_t {
        kBirth = 10111,
        kRevBirth = 10112,
        kRandom = 10113,
        kSelection = 10114,
        kRevSelection = 10115,
        kTopBottom = 10116,
        kBottomTop = 10117,
        kLeftRight = 10118,
        kRightLeft = 10119,
        kFrontBack = 10120,
        kBackFront = 10121,
        kInOut = 10122,
        kOutIn = 10123,
    };

    bool minimizeRotations = true;
    // How far a clump's followers are pulled toward their leader's start, and where the facing
    // actions take their start and end rotations (at most 0.49 where used).
    double blendingRange = 0.25;
    int32_t launchType = kBirth;
    int32_t launchSeed = 0;  // below 2: a new seed is drawn at the next preparation
    double overlap = 0.0;    // 0: all together; 100: one after another
    bool fragOverlapCheck = false;
    double fragOverlap = 0.0;
    double startGaps = 0.0;
    double endGaps = 0.0;
    double clumps = 0.0;
    double startEase = 0.0;    // percent
    double endEase = 0.0;      // percent
    double easeAmount = 50.0;  // percent

    bool operator==(const SequenceSettings&) const = default;
};

class AnimSequenceParams : public CommandEnabler, public SequenceSettings {
  public:
    static constexpr const char* kClassName = "AnimSequenceParams";

    AnimSequenceParams();
    AnimSequenceParams(const AnimSequenceParams& other) = default;
    AnimSequenceParams& operator=(const AnimSequenceParams& other) = default;
    ~AnimSequenceParams() override = default;
    bool operator==(const AnimSequenceParams& other) const {
        return SequenceSettings::operator==(other);
    }

    // Every setting back to its default.
    void resetToDefaults();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimSequenceParams>(); }
    const char* getClassName() override { return kClassName; }

    // "Birth" for a code without a name; Birth for a name that matches none.
    static const char* launchTypeName(int32_t code);
    static int32_t launchTypeFromName(const char* name);
    // The two orders taken from the scene's selection.
    static bool isSelectionType(int32_t code) {
        return code == kSelection || code == kRevSelection;
    }

    SequenceSettings& settings() { return *this; }
    const SequenceSettings& settings() const { return *this; }

  private:
    static void registerKeywords(CommandTable* table);
};
