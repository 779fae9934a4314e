#pragma once
// AnimSmoothingParams: the two settings of a transition's automatic smoothing, how strongly the
// smoothed paths are shaped at the start and at the end of the transition (percent; 100 gives
// tangents of 0.3875 of the distance). Each transition embeds one.
//
// Block "AnimSmoothingParams": startSmooth and endSmooth (numbers). No animVersion line is written;
// one read that is newer than 5.5 fails the block after a message to the user.

#include "animation/smoothing_path.h"
#include "core/command_enabler.h"
#include "core/transform.h"

class CommandIO;

// The two values, each declared once with its default: copied and compared from this one list.
struct SmoothingSettings {
    double startSmooth = 100.0;
    double endSmooth = 100.0;

    bool operator==(const SmoothingSettings&) const = default;
};

class AnimSmoothingParams : public CommandEnabler, public SmoothingSettings {
  public:
    static constexpr const char* kClassName = "AnimSmoothingParams";

    AnimSmoothingParams();
    AnimSmoothingParams(const AnimSmoothingParams& other) = default;
    AnimSmoothingParams& operator=(const AnimSmoothingParams& other) = default;
    ~AnimSmoothingParams() override = default;
    bool operator==(const AnimSmoothingParams& other) const {
        return SmoothingSettings::operator==(other);
    }

    // Both back to 100.
    void resetToDefaults();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimSmoothingParams>(); }
    const char* getClassName() override { return kClassName; }

    SmoothingSettings& settings() { return *this; }
    const SmoothingSettings& settings() const { return *this; }

  private:
    static void registerKeywords(CommandTable* table);
};

// The transform an element's smoothing paths hold at their start (control point 0) or end
// (control point 3): origin, translate, rotate and scale from paths 0 to 3. The identity
// ("trs", "xyz") unless the list holds exactly four paths.
Transform transformFromSmoothingPaths(const SmoothingPathList& paths, bool atStart);
