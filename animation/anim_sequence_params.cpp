#include "animation/anim_sequence_params.h"

#include "animation/anim_code_names.h"
#include "animation/anim_version.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

using SP = AnimSequenceParams;

constexpr AnimCodeName kLaunchTypes[] = {
    {SP::kBirth, "Birth"},
    {SP::kRevBirth, "RevBirth"},
    {SP::kRandom, "Random"},
    {SP::kSelection, "Selection"},
    {SP::kRevSelection, "RevSelection"},
    {SP::kTopBottom, "TopBottom"},
    {SP::kBottomTop, "BottomTop"},
    {SP::kLeftRight, "LeftRight"},
    {SP::kRightLeft, "RightLeft"},
    {SP::kFrontBack, "FrontBack"},
    {SP::kBackFront, "BackFront"},
    {SP::kInOut, "InOut"},
    {SP::kOutIn, "OutIn"},
};

int readVersion(CommandIO& io, SP&) {
    return readAnimVersion(io);
}

int readLaunchType(CommandIO& io, SP& params) {
    char token[CommandIO::kKeywordSize + 1];
    if (io.readToken(token, sizeof token) < 0) return -1;
    params.launchType = SP::launchTypeFromName(token);
    return 0;
}

int writeLaunchType(CommandIO& io, SP& params, const char* keyword) {
    return io.writeFormatted("%s \"%s\"\n", keyword, SP::launchTypeName(params.launchType));
}

}  // namespace

AnimSequenceParams::AnimSequenceParams() {
    static const bool registered =
        (registerKeywords(classCommandTable<AnimSequenceParams>()), true);
    (void)registered;
}

void AnimSequenceParams::registerKeywords(CommandTable* table) {
    registerCommand<SP>(table, "animVersion", &readVersion);
    registerFlag<&SP::minimizeRotations, SP>(table, "minimizeRotations");
    registerField<&SP::blendingRange, SP>(table, "blendingRange");
    registerCommand(table, "launchType", &readLaunchType, &writeLaunchType);
    registerField<&SP::launchSeed, SP>(table, "launchSeed");
    registerField<&SP::overlap, SP>(table, "overlap");
    registerFlag<&SP::fragOverlapCheck, SP>(table, "fragOverlapCheck");
    registerField<&SP::fragOverlap, SP>(table, "fragOverlap");
    registerField<&SP::startGaps, SP>(table, "startGaps");
    registerField<&SP::endGaps, SP>(table, "endGaps");
    registerField<&SP::clumps, SP>(table, "clumps");
    registerField<&SP::startEase, SP>(table, "startEase");
    registerField<&SP::endEase, SP>(table, "endEase");
    registerField<&SP::easeAmount, SP>(table, "easeAmount");
    registerCommand(table, "end", &readBlockEnd);
}

void AnimSequenceParams::resetToDefaults() {
    settings() = SequenceSettings{};
}

int AnimSequenceParams::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

const char* AnimSequenceParams::launchTypeName(int32_t code) {
    return animCodeName(kLaunchTypes, code, "Birth");
}

int32_t AnimSequenceParams::launchTypeFromName(const char* name) {
    return animCodeOf(kLaunchTypes, name, kBirth);
}
