#include "animation/anim_smoothing_params.h"

#include "animation/anim_version.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

using SmoothingParams = AnimSmoothingParams;

int readSmoothingVersion(CommandIO& io, SmoothingParams&) {
    return readAnimVersion(io);
}

}  // namespace

AnimSmoothingParams::AnimSmoothingParams() {
    static const bool registered =
        (registerKeywords(classCommandTable<AnimSmoothingParams>()), true);
    (void)registered;
}

void AnimSmoothingParams::registerKeywords(CommandTable* table) {
    registerCommand(table, "animVersion", &readSmoothingVersion);
    registerField<&SmoothingParams::startSmooth, SmoothingParams>(table, "startSmooth");
    registerField<&SmoothingParams::endSmooth, SmoothingParams>(table, "endSmooth");
    registerCommand(table, "end", &readBlockEnd);
}

void AnimSmoothingParams::resetToDefaults() {
    settings() = SmoothingSettings{};
}

int AnimSmoothingParams::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

Transform transformFromSmoothingPaths(const SmoothingPathList& paths, bool atStart) {
    Transform t("trs", "xyz");
    if (paths.count() != 4) return t;
    const int k = atStart ? 0 : 3;
    t.setOrigin(paths[0].getControlPoint(k));
    t.setTranslate(paths[1].getControlPoint(k));
    t.setRotate(paths[2].getControlPoint(k));
    t.setScale(paths[3].getControlPoint(k));
    return t;
}
