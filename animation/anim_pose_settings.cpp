#include "animation/anim_pose_settings.h"

#include <cstring>
#include <utility>

#include "animation/anim_code_names.h"
#include "animation/anim_seed.h"
#include "animation/anim_version.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

using S = AnimPoseSettings;

constexpr AnimCodeName kDistributeTypes[] = {
    {S::kDistributeNone, "None"},
    {S::kHorizontalLine, "HorizontalLine"},
    {S::kVerticalLine, "VerticalLine"},
    {S::kCircleX, "CircleX"},
    {S::kCircleY, "CircleY"},
    {S::kCircleZ, "CircleZ"},
    {S::kFilledCircleX, "FilledCircleX"},
    {S::kFilledCircleY, "FilledCircleY"},
    {S::kFilledCircleZ, "FilledCircleZ"},
    {S::kSquareX, "SquareX"},
    {S::kSquareY, "SquareY"},
    {S::kSquareZ, "SquareZ"},
    {S::kFilledSquareX, "FilledSquareX"},
    {S::kFilledSquareY, "FilledSquareY"},
    {S::kFilledSquareZ, "FilledSquareZ"},
    {S::kSphereVolume, "SphereVolume"},
    {S::kSphereShell, "SphereShell"},
    {S::kPushOut, "PushOut"},
    {S::kSpreadOnGround, "SpreadOnGround"},
    {S::kSpreadOnWall, "SpreadOnWall"},
    {S::kCylinder, "Cylinder"},
    {S::kDepthLine, "DepthLine"},
    // Older names, read only: the table is searched from the start, so codes find the names above.
    {S::kCircleZ, "Circle"},
    {S::kSquareZ, "Square"},
};

constexpr AnimCodeName kSides[] = {
    {S::kSideTop, "Top"},
    {S::kSideTopConstrained, "TopConstrained"},
    {S::kSideBottom, "Bottom"},
    {S::kSideBottomConstrained, "BottomConstrained"},
    {S::kSideFront, "Front"},
    {S::kSideFrontConstrained, "FrontConstrained"},
    {S::kSideBack, "Back"},
    {S::kSideBackConstrained, "BackConstrained"},
    {S::kSideLeft, "Left"},
    {S::kSideLeftConstrained, "LeftConstrained"},
    {S::kSideRight, "Right"},
    {S::kSideRightConstrained, "RightConstrained"},
};

int writeQuoted(CommandIO& io, const char* keyword, const char* text) {
    return writeField(io, keyword, text);
}

int writeAxes(CommandIO& io, const char* keyword, const std::array<bool, 3>& axes) {
    return io.writeFormatted("%s %d %d %d\n", keyword, axes[0] ? 1 : 0, axes[1] ? 1 : 0,
                             axes[2] ? 1 : 0);
}

template <std::array<bool, 3> PoseLayoutSettings::*Field>
int readAxes(CommandIO& io, S& settings) {
    Vector3 v;
    if (io.readVector3(v) != 0) return -1;
    for (int i = 0; i < 3; ++i)
        (settings.*Field)[i] = v[i] != 0.0;
    return 0;
}

template <std::array<bool, 3> PoseLayoutSettings::*Field>
int writeAxesField(CommandIO& io, S& settings, const char* keyword) {
    return writeAxes(io, keyword, settings.*Field);
}

int readVersion(CommandIO& io, S&) {
    return readAnimVersion(io);
}

int readMoveToCenter(CommandIO& io, S& settings) {
    char token[CommandIO::kKeywordSize + 1];
    if (io.readToken(token, sizeof token) < 0) return -1;
    settings.moveToCenter = std::strcmp(token, "false") != 0;
    return 0;
}

int writeMoveToCenter(CommandIO& io, S& settings, const char* keyword) {
    return writeQuoted(io, keyword, settings.moveToCenter ? "true" : "false");
}

int readDistributeType(CommandIO& io, S& settings) {
    char token[CommandIO::kKeywordSize + 1];
    if (io.readToken(token, sizeof token) < 0) return -1;
    settings.distributeType = S::distributeTypeFromName(token);
    return 0;
}

int writeDistributeType(CommandIO& io, S& settings, const char* keyword) {
    return writeQuoted(io, keyword, S::distributeTypeName(settings.distributeType));
}

int readMenu1(CommandIO& io, S& settings) {
    char token[CommandIO::kKeywordSize + 1];
    if (io.readToken(token, sizeof token) < 0) return -1;
    settings.distributeMenu1 = std::strcmp(token, "YAxis") == 0 ? S::kYAxis : S::kXAxis;
    return 0;
}

int writeMenu1(CommandIO& io, S& settings, const char* keyword) {
    return writeQuoted(io, keyword, settings.distributeMenu1 == S::kYAxis ? "YAxis" : "XAxis");
}

int readMenu2(CommandIO& io, S& settings) {
    char token[CommandIO::kKeywordSize + 1];
    if (io.readToken(token, sizeof token) < 0) return -1;
    settings.distributeMenu2 = animCodeOf(kSides, token, settings.distributeMenu2);
    return 0;
}

// A side without a name cannot be read back as itself; it is written as the default side.
int writeMenu2(CommandIO& io, S& settings, const char* keyword) {
    const char* name = S::distributeSideName(settings.distributeMenu2);
    return writeQuoted(io, keyword, name ? name : "Front");
}

}  // namespace

int AnimPoseSettings::readEndAngle(CommandIO& io, AnimPoseSettings& settings) {
    if (readField(io, settings.distributeParam2b) != 0) return -1;
    settings.endAngleRead_ = true;
    return 0;
}

int AnimPoseSettings::readEnd(CommandIO& io, AnimPoseSettings& settings) {
    const bool endAngleRead = std::exchange(settings.endAngleRead_, false);
    if (readBlockEnd(io, settings) != 0) return -1;
    if (!endAngleRead && !(settings.distributeParam2b > S::kEndAngleUnset)) {
        settings.distributeParam2b = settings.distributeParam2 > 0.0
                                         ? settings.distributeParam2 - 360.0
                                         : settings.distributeParam2 + 360.0;
    }
    return 0;
}

AnimPoseSettings::AnimPoseSettings() {
    static const bool registered =
        (registerKeywords(classCommandTable<AnimPoseSettings>()), true);
    (void)registered;
}

void AnimPoseSettings::registerKeywords(CommandTable* table) {
    registerCommand<S>(table, "animVersion", &readVersion);
    registerCommand(table, "moveToCenter", &readMoveToCenter, &writeMoveToCenter);
    registerField<&S::spread, S>(table, "spread");
    registerCommand(table, "spreadXYZ", &readAxes<&S::spreadXYZ>, &writeAxesField<&S::spreadXYZ>);
    registerField<&S::shuffleSeed, S>(table, "shuffleSeed");
    registerField<&S::shuffleType, S>(table, "shuffleType");
    registerField<&S::distributeSeed, S>(table, "distributeSeed");
    registerCommand(table, "distributeType", &readDistributeType, &writeDistributeType);
    registerField<&S::distributeSize, S>(table, "distributeSize");
    registerField<&S::distributeParam1, S>(table, "distributeParam1");
    registerField<&S::distributeParam2, S>(table, "distributeParam2");
    registerField<&S::distributeParam2b, S>(table, "distributeParam2b", &readEndAngle);
    registerCommand(table, "distributeMenu1", &readMenu1, &writeMenu1);
    registerCommand(table, "distributeMenu2", &readMenu2, &writeMenu2);
    registerFlag<&S::distributeCheck1, S>(table, "distributeCheck1");
    registerField<&S::randomizeSeed, S>(table, "randomizeSeed");
    registerField<&S::randomizeDistance, S>(table, "randomizeDistance");
    registerCommand(table, "randomizeXYZ", &readAxes<&S::randomizeXYZ>,
                    &writeAxesField<&S::randomizeXYZ>);
    registerFlag<&S::moveXYZ, S>(table, "moveXYZ");
    registerField<&S::moveDistance, S>(table, "moveDistance");
    registerField<&S::moveDirection, S>(table, "moveDirection");
    registerField<&S::moveDirectionVector, S>(table, "moveDirectionVector");
    registerField<&S::localScale, S>(table, "localScale");
    registerField<&S::globalScale, S>(table, "globalScale");
    registerField<&S::globalCenterRotation, S>(table, "globalCenterRotation");
    registerField<&S::localCenterRotation, S>(table, "localCenterRotation");
    registerCommand(table, "end", &readEnd);
}

AnimPoseSettings& AnimPoseSettings::operator=(const AnimPoseSettings& other) {
    if (this != &other) layout() = other.layout();
    // A seed of 0 asks for a new one; the copy keeps the one it takes.
    drawMissingSeeds();
    return *this;
}

void AnimPoseSettings::drawMissingSeeds() {
    if (shuffleSeed == 0) shuffleSeed = newAnimSeed();
    if (distributeSeed == 0) distributeSeed = newAnimSeed();
    if (randomizeSeed == 0) randomizeSeed = newAnimSeed();
}

void AnimPoseSettings::reset() {
    layout() = PoseLayoutSettings{};
}

int AnimPoseSettings::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

const char* AnimPoseSettings::distributeTypeName(int32_t code) {
    return animCodeName(kDistributeTypes, code, "None");
}

int32_t AnimPoseSettings::distributeTypeFromName(const char* name) {
    return animCodeOf(kDistributeTypes, name, kDistributeNone);
}

const char* AnimPoseSettings::distributeSideName(int32_t code) {
    return animCodeName(kSides, code, nullptr);
}
