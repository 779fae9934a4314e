#include "animation/anim_globals.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene_x.h"

namespace {

// Every value handler marks the globals changed and succeeds; a value that cannot be read leaves
// the field as it was.
template <int (AnimGlobals::*Set)(int)>
int readFrameField(CommandIO& io, AnimGlobals& globals) {
    double value = 0.0;
    if (io.readDouble(value) == 0) (globals.*Set)(truncateToInt32(value));
    globals.setModified(true);
    return 0;
}

template <int (AnimGlobals::*Get)() const>
int writeFrameField(CommandIO& io, AnimGlobals& globals, const char* keyword) {
    return writeField(io, keyword, double((globals.*Get)()));
}

int readCurrFrame(CommandIO& io, AnimGlobals& globals) {
    double value = 0.0;
    if (io.readDouble(value) == 0) globals.setCurrFrame(value);
    globals.setModified(true);
    return 0;
}
int writeCurrFrame(CommandIO& io, AnimGlobals& globals, const char* keyword) {
    return writeField(io, keyword, globals.getCurrFrame());
}

int readFramesPerSecond(CommandIO& io, AnimGlobals& globals) {
    double value = 0.0;
    if (io.readDouble(value) == 0) globals.setFramesPerSecond(float(value));
    globals.setModified(true);
    return 0;
}
int writeFramesPerSecond(CommandIO& io, AnimGlobals& globals, const char* keyword) {
    return writeField(io, keyword, double(globals.getFramesPerSecond()));
}

int readDisplayAsFrames(CommandIO& io, AnimGlobals& globals) {
    int value = 0;
    if (io.readOnOff(value) == 0) globals.setDisplayAsFrames(value != 0);
    globals.setModified(true);
    return 0;
}
int writeDisplayAsFrames(CommandIO& io, AnimGlobals& globals, const char* keyword) {
    return writeField(io, keyword, globals.getDisplayAsFrames() ? 1 : 0, "%d");
}

int readMotionBlurPasses(CommandIO& io, AnimGlobals& globals) {
    int value = 0;
    if (io.readOnOff(value) == 0) globals.setMotionBlurPasses(value);
    globals.setModified(true);
    return 0;
}

int readMotionBlurShutter(CommandIO& io, AnimGlobals& globals) {
    double value = 0.0;
    if (io.readDouble(value) == 0) globals.setMotionBlurShutter(value);
    globals.setModified(true);
    return 0;
}

// A field of decimal digits; very long runs saturate instead of overflowing.
double fieldValue(const std::string& digits) {
    double value = 0.0;
    for (char c : digits) {
        value = value * 10.0 + (c - '0');
        if (value > 1e12) return 1e12;
    }
    return value;
}

}  // namespace

int32_t truncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return int32_t(value);
}

AnimGlobals::AnimGlobals(Scene* scene, const char* name)
    : SceneMember(scene, kMemberTypeAnimGlobals, name) {
    registerOncePerClass(this, &AnimGlobals::registerCommands);
}

void AnimGlobals::registerCommands() {
    using G = AnimGlobals;
    registerCommand(this, "frameStart", &readFrameField<&G::setFrameStart>,
                    &writeFrameField<&G::getFrameStart>);
    registerCommand(this, "frameEnd", &readFrameField<&G::setFrameEnd>,
                    &writeFrameField<&G::getFrameEnd>);
    registerCommand(this, "currFrame", &readCurrFrame, &writeCurrFrame);
    registerCommand(this, "workFrameStart", &readFrameField<&G::setWorkFrameStart>,
                    &writeFrameField<&G::getWorkFrameStart>);
    registerCommand(this, "workFrameEnd", &readFrameField<&G::setWorkFrameEnd>,
                    &writeFrameField<&G::getWorkFrameEnd>);
    registerCommand(this, "visibleFrameStart", &readFrameField<&G::setVisibleFrameStart>,
                    &writeFrameField<&G::getVisibleFrameStart>);
    registerCommand(this, "visibleFrameEnd", &readFrameField<&G::setVisibleFrameEnd>,
                    &writeFrameField<&G::getVisibleFrameEnd>);
    registerCommand(this, "framesPerSecond", &readFramesPerSecond, &writeFramesPerSecond);
    registerCommand(this, "displayAsFrames", &readDisplayAsFrames, &writeDisplayAsFrames);
    // Read here, written with the scene settings.
    registerCommand(this, "motionBlurPasses", &readMotionBlurPasses);
    registerCommand(this, "motionBlurShutter", &readMotionBlurShutter);
    registerCommand(this, "end", &readBlockEnd);
}

int AnimGlobals::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int AnimGlobals::setFrameStart(int frame) {
    if (settings_.workFrameStart == settings_.frameStart) settings_.workFrameStart = frame;
    settings_.frameStart = frame;
    modified_ = true;
    return 0;
}

#define ANIM_GLOBALS_SETTER(Name, Type, field) \
    int AnimGlobals::Name(Type value) {        \
        field = value;                         \
        modified_ = true;                      \
        return 0;                              \
    }
ANIM_GLOBALS_SETTER(setFrameEnd, int, settings_.frameEnd)
ANIM_GLOBALS_SETTER(setCurrFrame, double, settings_.currFrame)
ANIM_GLOBALS_SETTER(setWorkFrameStart, int, settings_.workFrameStart)
ANIM_GLOBALS_SETTER(setWorkFrameEnd, int, settings_.workFrameEnd)
ANIM_GLOBALS_SETTER(setVisibleFrameStart, int, settings_.visibleFrameStart)
ANIM_GLOBALS_SETTER(setVisibleFrameEnd, int, settings_.visibleFrameEnd)
ANIM_GLOBALS_SETTER(setFramesPerSecond, float, settings_.framesPerSecond)
ANIM_GLOBALS_SETTER(setDisplayAsFrames, bool, settings_.displayAsFrames)
ANIM_GLOBALS_SETTER(setMotionBlurPasses, int, settings_.motionBlurPasses)
ANIM_GLOBALS_SETTER(setMotionBlurShutter, double, settings_.motionBlurShutter)
#undef ANIM_GLOBALS_SETTER

AnimGlobals& AnimGlobals::assign(const AnimGlobals& other) {
    settings_ = other.settings_;
    modified_ = other.modified_;
    copiedIn_ = true;
    return *this;
}

double AnimGlobals::conversionRate() const {
    const double fps = settings_.framesPerSecond;
    return std::isfinite(fps) && fps > 0.0 ? fps : double(kDefaultFramesPerSecond);
}

int AnimGlobals::parseTimecode(const char* text) const {
    if (!text || !*text) return 0;
    std::string code = text;
    if (code.find(':') == std::string::npos) {
        // Digits typed without separators are read in pairs from the right.
        std::string spaced;
        const size_t n = code.size();
        for (size_t i = 0; i < n; ++i) {
            spaced += code[i];
            const size_t following = n - 1 - i;
            if (following == 4 || following == 2) spaced += ':';
        }
        code = spaced;
    }
    // Fields from the right: frames, seconds, minutes, hours; every non-digit ends a field.
    double fields[4] = {0.0, 0.0, 0.0, 0.0};
    int field = 0;
    std::string digits;
    for (size_t i = code.size(); i-- > 0 && field < 4;) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (std::isdigit(c)) {
            digits.insert(digits.begin(), char(c));
            continue;
        }
        fields[field++] = fieldValue(digits);
        digits.clear();
    }
    if (field < 4) fields[field] = fieldValue(digits);
    const double fps = conversionRate();
    return truncateToInt32(fields[0] + fields[1] * fps + (fields[2] * 60.0) * fps +
                           (fields[3] * 3600.0) * fps + 0.5);
}

int AnimGlobals::formatTimecode(int frame, char* buffer, bool fullForm) const {
    if (!buffer) return 0;
    const double fps = conversionRate();
    const int hours = truncateToInt32(double(frame / 3600) / fps);
    const double r = frame - (hours * 3600.0) * fps;
    const int minutes = truncateToInt32(r / 60.0 / fps);
    const double r2 = r - (minutes * 60.0) * fps;
    const int seconds = truncateToInt32(r2 / fps);
    const int frames = truncateToInt32(r2 - seconds * fps);
    if (fullForm || hours != 0) {
        std::snprintf(buffer, kTimecodeBufferSize, "%d:%02d:%02d:%02d", hours, minutes, seconds,
                      frames);
    } else if (minutes != 0) {
        std::snprintf(buffer, kTimecodeBufferSize, "%02d:%02d:%02d", minutes, seconds, frames);
    } else {
        std::snprintf(buffer, kTimecodeBufferSize, "%02d:%02d", seconds, frames);
    }
    return 0;
}

double AnimGlobals::parseTimecodeSeconds(const char* text) const {
    return parseTimecode(text) / conversionRate();
}

int AnimGlobals::formatTimecodeSeconds(double seconds, char* buffer, bool fullForm) const {
    return formatTimecode(truncateToInt32(seconds * conversionRate() + 0.5), buffer, fullForm);
}

AnimGlobals* getAnimGlobals(const SceneX* scene) {
    return scene ? static_cast<AnimGlobals*>(scene->getAnimGlobals()) : nullptr;
}

void registerAnimGlobalsClass() {
    registerMemberClass(AnimGlobals::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        if (SceneMember* existing = scene.getAnimGlobals()) return existing;
        return new AnimGlobals(&scene, SceneX::kAnimGlobalsName);
    });
}
