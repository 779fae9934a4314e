#include "profiles/block_end.h"

#include <cstring>

#include "core/command_io.h"
#include "profiles/cubic_math.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"

namespace {

bool isProfileBlock(CommandEnabler* target) {
    return dynamic_cast<Curve2*>(target) || dynamic_cast<CompositeCurve2*>(target) ||
           dynamic_cast<InputProfile2*>(target) || dynamic_cast<Profile*>(target);
}

}  // namespace

int refuseNestedBlock(CommandIO& io, const char* className, const char* owner) {
    io.recordError("Profile error: unexpected block <<%s>> in <<%s>> at byte %lld; it is skipped.",
                   className, owner, static_cast<long long>(io.tokenPosition()));
    return skipBlock(io, className) == -3 ? -3 : -1;
}

bool acceptCoordinates(CommandIO& io, double x, double y) {
    if (cubic::isUsableCoordinate(x) && cubic::isUsableCoordinate(y)) return true;
    recordCommandError(
        "Profile error: the point at byte %lld lies outside the coordinates an outline can hold "
        "(%g, %g); it is passed over.",
        static_cast<long long>(io.tokenPosition()), x, y);
    return false;
}

void finishProfileBlock(CommandEnabler* target) {
    if (auto* curve = dynamic_cast<Curve2*>(target)) {
        curve->updateLength();
    } else if (auto* composite = dynamic_cast<CompositeCurve2*>(target)) {
        composite->finishReading();
    } else if (auto* profile = dynamic_cast<Profile*>(target)) {
        profile->finishReading();
    }
}

int readProfileBlockEnd(CommandIO& io, CommandEnabler& target) {
    char name[257];
    if (io.readToken(name, sizeof name) < 0) return -1;
    const char* own = target.getClassName();
    if (own && std::strcmp(name, own) == 0) {
        finishProfileBlock(&target);
        io.popTarget();
        return 0;
    }
    if (io.topTarget() != &target) return -1;

    // The name of an enclosing block of the family: the "end" lines of the blocks inside it are
    // missing. Only blocks of this family are passed on the way down.
    int found = -1;
    for (int i = io.targetDepth() - 2; i >= 0; --i) {
        CommandEnabler* enclosing = io.getTarget(i);
        if (!isProfileBlock(enclosing)) break;
        const char* className = enclosing->getClassName();
        if (className && std::strcmp(className, name) == 0) {
            found = i;
            break;
        }
    }
    if (found < 0) return -1;
    io.recordError(
        "Profile error: <<end %s>> at byte %lld also closes <<%s>>, whose end line is missing.",
        name, static_cast<long long>(io.tokenPosition()), own ? own : "");
    while (io.targetDepth() > found) {
        finishProfileBlock(io.topTarget());
        io.popTarget();
    }
    return 0;
}
