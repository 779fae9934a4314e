#include "animation/anim_version.h"

#include <cmath>

#include "animation/anim_globals.h"
#include "core/command_io.h"
#include "core/user_messages.h"

namespace {

// The version's major and minor numbers; the minor to the nearest tenth.
void splitVersion(double version, int& major, int& minor) {
    const double whole = std::trunc(version);
    major = truncateToInt32(whole);
    minor = truncateToInt32(std::floor((version - whole) * 10.0 + 1e-6));
}

}  // namespace

bool isAnimVersionTooNew(double version) {
    if (!std::isfinite(version)) return true;
    int major = 0, minor = 0;
    splitVersion(version, major, minor);
    return major >= 6 || (major == 5 && minor > 5);
}

int readAnimVersion(CommandIO& io, int* major, int* minor) {
    double v = 0.0;
    if (io.readDouble(v) != 0 || !std::isfinite(v)) return -1;
    if (isAnimVersionTooNew(v)) {
        showMessage(kAnimIncompatibleMessage);
        io.recordError("The animation information (version %g) is newer than this program reads.",
                       v);
        return -1;
    }
    int a = 0, b = 0;
    splitVersion(v, a, b);
    if (major) *major = a;
    if (minor) *minor = b;
    return 0;
}
