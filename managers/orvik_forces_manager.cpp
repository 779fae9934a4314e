#include "managers/orvik_forces_manager.h"

#include <algorithm>
#include <cmath>

#include "animation/current_scene_animation.h"
#include "core/class_registration.h"
#include "core/keyword_fields.h"
#include "core/seeded_random.h"

namespace {

using Forces = OrvikForcesManager;

// Presets 2 ... 9, in menu order.
constexpr Forces::GustPreset kGustPresets[] = {
    {6, 4, 2, 4, 0, 0, 2, 6, "Lazy - Variable"},
    {5, 4, 1, 1, 0, 0, 4, 8, "Lazy - Steady"},
    {10, 7, 3, 5, 0, 0, 2, 6, "Breezy - Variable"},
    {10, 4, 1, 3, 0, 0, 4, 8, "Breezy - Steady"},
    {14, 10, 10, 6, 0, 0, 1, 2, "Windy - Variable"},
    {16, 6, 4, 4, 0, 0, 2, 4, "Windy - Steady"},
    {20, 15, 20, 20, 0, 0, 1, 4, "Gusty - Variable"},
    {20, 8, 10, 10, 0, 0, 3, 5, "Gusty - Steady"},
};

constexpr double kDefaultFramesPerSecond = 30.0;

// The gust generator's state: the series it appends to and where it stands.
class GustGenerator {
  public:
    GustGenerator(const Forces::GustPreset& preset, double fps, std::vector<int32_t>& frames,
                  std::vector<double>& speeds)
        : p_(preset), fps_(fps), r_(preset.rampRate / fps), q_(preset.returnRate / fps),
          frames_(frames), speeds_(speeds) {}

    void run(uint32_t seed, int64_t frameEnd) {
        // The negated seed restarts the stream; negated modulo 2^32, so every seed has one.
        seededRandom(int32_t(0u - seed));
        speed_ = p_.base;
        frame_ = 0;
        bool gust = draw() <= 0.5;
        append(0, p_.base);
        while (frame_ <= frameEnd) {
            if (gust) {
                runGust();
            } else {
                const int64_t n = durationFrames(p_.calmMin, p_.calmMax);
                if (n > 0) {
                    frame_ = std::min(frame_ + n, int64_t{Forces::kMaxGustFrame});
                    append(frame_, speed_);
                }
            }
            gust = !gust;
            ++frame_;
        }
    }

  private:
    static double draw() { return double(seededRandom(0)); }

    // A duration of a random length within the range (seconds), in whole frames (truncated).
    int64_t durationFrames(double low, double high) {
        const double frames = std::trunc((draw() * (high - low) + low) * fps_);
        if (!(frames > 0.0)) return 0;
        return frames < double(Forces::kMaxGustFrame) ? int64_t(frames)
                                                       : int64_t{Forces::kMaxGustFrame};
    }

    // One gust: a ramp up (or down) toward the base plus (or minus) the amplitude, turning back
    // in time to reach the base at the gust's end at the return rate. Keys only at the turns.
    void runGust() {
        const bool rising = draw() >= 0.5;
        const int64_t n = durationFrames(p_.gustMin, p_.gustMax);
        if (n <= 0) return;
        const int64_t end = std::min(frame_ + n, int64_t{Forces::kMaxGustFrame});
        const double peak = p_.base + p_.amplitude, trough = p_.base - p_.amplitude;
        for (; frame_ < end; ++frame_) {
            const double k = double(end - frame_);
            const bool returnNow = rising ? speed_ - k * q_ >= p_.base : speed_ + k * q_ <= p_.base;
            if (returnNow) {
                append(frame_, speed_);
                append(end, p_.base);
                speed_ = p_.base;
                frame_ = end;
                return;
            }
            if (rising && speed_ < peak) {
                speed_ = std::min(speed_ + r_, peak);
                if (speed_ >= peak) append(frame_, speed_);
            } else if (!rising && speed_ > trough) {
                speed_ = std::max(speed_ - r_, trough);
                if (speed_ <= trough) append(frame_, speed_);
            }
        }
        append(end, speed_);
    }

    void append(int64_t frame, double speed) {
        frames_.push_back(int32_t(frame));
        speeds_.push_back(speed);
    }

    const Forces::GustPreset& p_;
    const double fps_, r_, q_;
    std::vector<int32_t>& frames_;
    std::vector<double>& speeds_;
    double speed_ = 0.0;
    int64_t frame_ = 0;
};

}  // namespace

const OrvikForcesManager::GustPreset* OrvikForcesManager::gustPreset(int preset) {
    if (preset < kFirstGustPreset || preset > kLastGustPreset) return nullptr;
    return &kGustPresets[preset - kFirstGustPreset];
}

const char* OrvikForcesManager::presetLabel(int preset) {
    if (preset == kConstantWindPreset) return "Use Wind Speed Slider";
    const GustPreset* gusts = gustPreset(preset);
    return gusts ? gusts->label : nullptr;
}

OrvikForcesManager::OrvikForcesManager() {
    registerOncePerClass(this, &OrvikForcesManager::registerKeywords);
}

// Registered in the written order; the preset comes last so that its regeneration reads the seed
// of its own block.
void OrvikForcesManager::registerKeywords() {
    registerField<&Forces::WindSpeed>(this, "WindSpeed");
    registerField<&Forces::WindDirAngle>(this, "WindDirAngle");
    registerField<&Forces::WindDirElevation>(this, "WindDirElevation");
    registerField<&Forces::Gravity>(this, "Gravity");
    registerField<&Forces::WindGeneratorSeed>(this, "WindGeneratorSeed");
    registerField<&Forces::CurrentWindSpeedPreset>(this, "CurrentWindSpeedPreset", &readPreset);
    registerCommand(this, "end", &readBlockEnd);
}

CommandTable* OrvikForcesManager::getCommandTable() {
    return classCommandTable<OrvikForcesManager>();
}

int OrvikForcesManager::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int OrvikForcesManager::readPreset(CommandIO& io, OrvikForcesManager& manager) {
    int32_t preset = manager.CurrentWindSpeedPreset;
    if (readField(io, preset) < 0) return -1;
    manager.regenerateGusts(preset, getSceneFrameEnd(), getSceneFramesPerSecond());
    return 0;
}

void OrvikForcesManager::regenerateGusts(int preset, int frameEnd, double framesPerSecond) {
    CurrentWindSpeedPreset = preset;
    gustFrames.clear();
    gustSpeeds.clear();
    const GustPreset* gusts = gustPreset(preset);
    if (!gusts) return;
    // The same rule as the timecode's: a rate that is no positive finite number is the default.
    const double fps = std::isfinite(framesPerSecond) && framesPerSecond > 0.0
                           ? framesPerSecond
                           : kDefaultFramesPerSecond;
    GustGenerator(*gusts, fps, gustFrames, gustSpeeds)
        .run(WindGeneratorSeed, std::min(int64_t{frameEnd}, int64_t{kMaxGustFrame}));
}

double OrvikForcesManager::windSpeedAtFrame(int frame) const {
    const size_t n = gustFrames.size();
    if (n == 0 || frame < 0) return WindSpeed;
    if (frame <= gustFrames.front()) return gustSpeeds.front();
    if (frame >= gustFrames.back()) return gustSpeeds.back();
    for (size_t i = 0; i + 1 < n; ++i) {
        if (frame == gustFrames[i]) return gustSpeeds[i];
        if (frame < gustFrames[i + 1]) {
            const double span = double(gustFrames[i + 1]) - double(gustFrames[i]);
            return gustSpeeds[i] +
                   (double(frame) - gustFrames[i]) / span * (gustSpeeds[i + 1] - gustSpeeds[i]);
        }
    }
    return gustSpeeds.back();
}
