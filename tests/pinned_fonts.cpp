// Built into every test program: fontconfig reads the project's own configuration, never the
// machine's (tests/support/pinned_fonts.h). Set while the program starts, before any test or
// library asks fontconfig for a font; the display tests' programs and helpers inherit it.

#include "tests/support/pinned_fonts.h"

#include <stdlib.h>

#include "tests/test_folders.h"

std::string pinnedFontConfiguration() {
    return testDataFolder() + "/fonts/fonts.conf";
}

namespace {

[[maybe_unused]] const bool kPinned = [] {
    setenv("FONTCONFIG_FILE", pinnedFontConfiguration().c_str(), 1);
    return true;
}();

}  // namespace
