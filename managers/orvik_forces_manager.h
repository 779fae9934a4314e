#pragma once
// OrvikForcesManager: the scene-wide forces that drive the flags' cloth: the wind speed, the wind
// heading (an angle in the horizontal plane and an elevation, in degrees) and the gravity's
// magnitude, and optionally a wind-speed preset that replaces the constant speed with a series of
// gusts generated over the project's frames. Every flag rebuild reads them frame by frame through
// ObjectServices (windSpeedAt, windDirectionAngle, windDirectionElevation, gravity), which the
// application binds to its one manager.
//
// Keyword block "OrvikForcesManager", written inside the scene-settings block after the camera
// views, in this order:
//     WindSpeed, WindDirAngle, WindDirElevation, Gravity      numbers (shortest exact text)
//     WindGeneratorSeed                                       unsigned decimal
//     CurrentWindSpeedPreset                                  integer
// Reading "CurrentWindSpeedPreset" regenerates the gusts at once over the frame range and rate of
// the scene that is current then; the seed comes first, so the block's own seed is used. The gust
// series itself is derived from (preset, seed, frame range, rate) and never written.
//
// Presets: 1 (and any number outside 2 ... 9) is the constant WindSpeed; 2 ... 9 are the gust
// presets of kGustPresets. A preset outside 1 ... 9 is kept and written back as it was.

#include <cstdint>
#include <vector>

#include "core/command_enabler.h"

class OrvikForcesManager : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "OrvikForcesManager";
    static constexpr int kConstantWindPreset = 1;
    static constexpr int kFirstGustPreset = 2;
    static constexpr int kLastGustPreset = 9;
    // The gust series stops at this frame (over 90 hours at 30 frames a second): a damaged frame
    // range or frame rate must not make the generator run for ever or fill the memory.
    static constexpr int kMaxGustFrame = 10000000;

    // One gust preset: base speed, gust amplitude, ramp and return rates (speed units a second),
    // calm and gust duration ranges (seconds), and the Forces panel's menu label.
    struct GustPreset {
        double base, amplitude, rampRate, returnRate;
        double calmMin, calmMax, gustMin, gustMax;
        const char* label;
    };
    // The preset of a number 2 ... 9; null for any other.
    static const GustPreset* gustPreset(int preset);
    // The menu label of a preset 1 ... 9 ("Use Wind Speed Slider" for 1); null for any other.
    static const char* presetLabel(int preset);

    OrvikForcesManager();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

    // Sets the preset and, for a gust preset, generates the series over frames 0 ... frameEnd at
    // the rate with the current seed; any other preset leaves the series empty. A rate that is
    // not a positive finite number counts as 30 frames a second.
    void regenerateGusts(int preset, int frameEnd, double framesPerSecond);
    // The wind speed at a frame: WindSpeed without a series or for a negative frame, else the
    // series' keys with straight ramps between them (the first key's speed before it, the last
    // key's after it).
    double windSpeedAtFrame(int frame) const;

    int32_t CurrentWindSpeedPreset = kConstantWindPreset;
    double WindSpeed = 11.0;
    double WindDirAngle = -85.0;
    double WindDirElevation = 5.0;
    double Gravity = 9.8;  // the magnitude; the flags pull downwards with it
    uint32_t WindGeneratorSeed = 0;
    // The gust series, key frames in the order the generator made them and the speed at each;
    // always of one length.
    std::vector<int32_t> gustFrames;
    std::vector<double> gustSpeeds;

  private:
    void registerKeywords();
    static int readPreset(CommandIO& io, OrvikForcesManager& manager);
};
