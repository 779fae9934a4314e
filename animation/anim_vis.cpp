#include "animation/anim_vis.h"

#include <cstring>

#include "animation/anim_version.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

constexpr const char* kVisTypeNames[] = {"On", "Off", "FadeOn", "FadeOff"};
constexpr int kVisTypeCount = int(sizeof kVisTypeNames / sizeof kVisTypeNames[0]);

// The ramp ends are held to single precision, as they always were in stored files.
int readRampEnd(CommandIO& io, double& field) {
    double value = 0.0;
    if (io.readDouble(value) != 0) return -1;
    field = double(float(value));
    return 0;
}

int writeVisType(CommandIO& io, AnimVis& vis, const char* keyword) {
    return io.writeFormatted("%s %s\n", keyword, AnimVis::visTypeName(vis.getVisType()));
}

int readVisType(CommandIO& io, AnimVis& vis) {
    char token[256];
    if (io.readToken(token, sizeof token) < 0) return -1;
    vis.setVisType(AnimVis::visTypeOf(token));
    return 0;
}

int readVersionLine(CommandIO& io, AnimVis&) {
    return readAnimVersion(io);
}

}  // namespace

AnimVis::AnimVis() {
    registerOncePerClass(this, &AnimVis::registerCommands);
}

AnimVis::AnimVis(const AnimVis& other) : CommandEnabler() {
    registerOncePerClass(this, &AnimVis::registerCommands);
    assign(other);
}

AnimVis& AnimVis::operator=(const AnimVis& other) {
    assign(other);
    return *this;
}

void AnimVis::registerCommands() {
    registerCommand(this, "animVersion", &readVersionLine);
    registerCommand(this, "visType", &readVisType, &writeVisType);
    registerField<&AnimVis::startTime_>(this, "startTime", &readStartTime);
    registerField<&AnimVis::endTime_>(this, "endTime", &readEndTime);
    registerCommand(this, "end", &readBlockEnd);
}

int AnimVis::readStartTime(CommandIO& io, AnimVis& vis) {
    return readRampEnd(io, vis.startTime_);
}

int AnimVis::readEndTime(CommandIO& io, AnimVis& vis) {
    return readRampEnd(io, vis.endTime_);
}

int AnimVis::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void AnimVis::assign(const AnimVis& other) {
    visType_ = other.visType_;
    startTime_ = other.startTime_;
    endTime_ = other.endTime_;
}

void AnimVis::reset() {
    visType_ = kOn;
    startTime_ = 0.0;
    endTime_ = 100.0;
}

double AnimVis::valueAt(double fraction) const {
    switch (visType_) {
        case kOff:
            return 0.0;
        case kFadeOn:
            return fraction;
        case kFadeOff:
            return 1.0 - fraction;
        default:
            return 1.0;
    }
}

bool AnimVis::operator==(const AnimVis& other) const {
    return visType_ == other.visType_ && startTime_ == other.startTime_ &&
           endTime_ == other.endTime_;
}

const char* AnimVis::visTypeName(int type) {
    return type >= 0 && type < kVisTypeCount ? kVisTypeNames[type] : kVisTypeNames[kOn];
}

int AnimVis::visTypeOf(const char* name) {
    for (int i = 0; i < kVisTypeCount; ++i) {
        if (name && std::strcmp(name, kVisTypeNames[i]) == 0) return i;
    }
    return kOn;
}
