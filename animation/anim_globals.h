#pragma once
// AnimGlobals: the scene-wide animation settings, one per scene under "Animation Globals": the
// frame range, the current time (a frame number that may fall between frames), the work area,
// the part of the timeline that is shown, the frame rate, whether times show as frame numbers or
// as timecode, and the motion-blur settings of the final renderers. It also converts between
// frame numbers and timecode text at its own frame rate.
//
// No setter orders or clamps the frame fields; the one coupling is that a new frameStart moves
// workFrameStart along when the work area started at the old frameStart.
//
// The block "AnimGlobals" is written only once the globals were changed (the modified mark, set
// by every setter and keyword): frameStart, frameEnd, currFrame, workFrameStart, workFrameEnd,
// visibleFrameStart, visibleFrameEnd and framesPerSecond as numbers, then displayAsFrames 1
// or 0. No name line; the motion-blur fields travel in the scene-settings block and are only read
// here. Reading truncates the frame numbers toward zero.
//
// Timecode: "h:mm:ss:ff", "mm:ss:ff" or "ss:ff" (frames last). A rate that is not a positive
// finite number would make the conversions divide by zero; they then use the default rate, 30,
// so that every result stays a finite frame number.

#include <cstdint>

#include "core/scene_member.h"

class CommandIO;
class SceneX;

class AnimGlobals : public SceneMember {
  public:
    static constexpr const char* kClassName = "AnimGlobals";
    static constexpr float kDefaultFramesPerSecond = 30.0f;

    AnimGlobals(Scene* scene, const char* name);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimGlobals>(); }
    const char* getClassName() override { return kClassName; }
    int getMemberType() const override { return kMemberTypeAnimGlobals; }
    bool isEqual(const SceneMember&) override { return true; }
    void markInUse() override { setInUse(true); }
    bool hasContentToWrite() const override { return modified_; }

    int getFrameStart() const { return settings_.frameStart; }
    int getFrameEnd() const { return settings_.frameEnd; }
    double getCurrFrame() const { return settings_.currFrame; }
    int getWorkFrameStart() const { return settings_.workFrameStart; }
    int getWorkFrameEnd() const { return settings_.workFrameEnd; }
    int getVisibleFrameStart() const { return settings_.visibleFrameStart; }
    int getVisibleFrameEnd() const { return settings_.visibleFrameEnd; }
    float getFramesPerSecond() const { return settings_.framesPerSecond; }
    bool getDisplayAsFrames() const { return settings_.displayAsFrames; }
    int getMotionBlurPasses() const { return settings_.motionBlurPasses; }
    double getMotionBlurShutter() const { return settings_.motionBlurShutter; }

    // Each stores the value, sets the modified mark and returns 0.
    int setFrameStart(int frame);
    int setFrameEnd(int frame);
    int setCurrFrame(double frame);
    int setWorkFrameStart(int frame);
    int setWorkFrameEnd(int frame);
    int setVisibleFrameStart(int frame);
    int setVisibleFrameEnd(int frame);
    int setFramesPerSecond(float fps);
    int setDisplayAsFrames(bool on);
    int setMotionBlurPasses(int passes);
    int setMotionBlurShutter(double degrees);

    bool isModified() const { return modified_; }
    int setModified(bool on) {
        modified_ = on;
        return 0;
    }
    // Whether the globals hold settings that a copy of the scene's members must carry: changed or
    // read (the modified mark), or copied from other globals. Copies need their own mark because
    // the modified mark travels with the settings: an undo state records settings that were never
    // changed as they are, mark and all, and copying that state back must still restore them.
    bool holdsSettings() const { return modified_ || copiedIn_; }

    // Copies every setting and the modified mark; the globals then hold settings.
    AnimGlobals& assign(const AnimGlobals& other);

    // Timecode text to a frame number; "" gives 0. Digits without a ':' are read in pairs from
    // the right (123456 is 12:34:56, 115 is 1:15); an empty field reads as 0; fields left of the
    // hours are ignored.
    int parseTimecode(const char* text) const;
    // The frame as timecode text into buffer (at least kTimecodeBufferSize bytes): with fullForm
    // or a frame of an hour or more "h:mm:ss:ff", else "mm:ss:ff" from a minute on, else "ss:ff".
    static constexpr int kTimecodeBufferSize = 48;
    int formatTimecode(int frame, char* buffer, bool fullForm) const;
    // The same in seconds: parseTimecode / rate, and the frame nearest to seconds x rate.
    double parseTimecodeSeconds(const char* text) const;
    int formatTimecodeSeconds(double seconds, char* buffer, bool fullForm) const;

    // The rate the conversions use: framesPerSecond, or the default when it is not a positive
    // finite number.
    double conversionRate() const;

  private:
    // The settings, each declared once with its default: copied from this one list (assign).
    struct FrameSettings {
        int32_t frameStart = 0;
        int32_t frameEnd = 300;
        double currFrame = 0.0;
        int32_t workFrameStart = 0;
        int32_t workFrameEnd = 0;
        int32_t visibleFrameStart = 0;
        int32_t visibleFrameEnd = 300;
        float framesPerSecond = kDefaultFramesPerSecond;
        bool displayAsFrames = false;
        int32_t motionBlurPasses = 1;
        double motionBlurShutter = 180.0;
    };

    void registerCommands();

    FrameSettings settings_;
    bool modified_ = false;
    bool copiedIn_ = false;
};

// The scene's globals (null when the scene has none).
AnimGlobals* getAnimGlobals(const SceneX* scene);

// Registers the "AnimGlobals" class with the scene's member factory: a new scene makes its
// globals through it, and a scene reading an "AnimGlobals" block gets its own globals back.
void registerAnimGlobalsClass();

// A double truncated toward zero into the int32 range; NaN gives 0. For frame numbers read from
// files, which may hold anything.
int32_t truncateToInt32(double value);
