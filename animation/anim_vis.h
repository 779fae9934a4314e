#pragma once
// AnimVis: how the elements of a segment appear over the segment: always shown, hidden, or
// fading in or out over a ramp that runs from startTime to endTime (percentages of the segment's
// progress). Poses and transitions each embed one and write it as their "AnimVis" child block.
//
// Block "AnimVis": visType On/Off/FadeOn/FadeOff (unquoted; a code outside them is written
// "On"), startTime and endTime (numbers). Reading: an unknown visType name reads as On; the two
// times are kept to single precision, as the stored format has always held them; an
// "animVersion" line newer than 5.5 refuses the block with the incompatibility message, as every
// animation block does (anim_version.h).

#include <cstdint>

#include "core/command_enabler.h"

class CommandIO;

class AnimVis : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "AnimVis";

    enum VisType : int32_t { kOn = 0, kOff = 1, kFadeOn = 2, kFadeOff = 3 };

    AnimVis();
    ~AnimVis() override = default;
    AnimVis(const AnimVis& other);
    AnimVis& operator=(const AnimVis& other);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimVis>(); }
    const char* getClassName() override { return kClassName; }

    void assign(const AnimVis& other);
    // On, over the whole segment (0 to 100).
    void reset();

    // The visibility at a fraction of the ramp (0 at startTime, 1 at endTime; not clamped, the
    // caller places the fraction): On 1, Off 0, FadeOn the fraction, FadeOff 1 - fraction; an
    // unknown type counts as On.
    double valueAt(double fraction) const;

    int getVisType() const { return visType_; }
    void setVisType(int type) { visType_ = type; }
    double getStartTime() const { return startTime_; }
    void setStartTime(double percent) { startTime_ = percent; }
    double getEndTime() const { return endTime_; }
    void setEndTime(double percent) { endTime_ = percent; }

    bool operator==(const AnimVis& other) const;

    // The name a code is written as ("On" for codes outside the four), and the code of a name
    // (On for names outside them).
    static const char* visTypeName(int type);
    static int visTypeOf(const char* name);

    static int readStartTime(CommandIO& io, AnimVis& vis);
    static int readEndTime(CommandIO& io, AnimVis& vis);

  private:
    void registerCommands();

    int32_t visType_ = kOn;
    double startTime_ = 0.0;
    double endTime_ = 100.0;
};
