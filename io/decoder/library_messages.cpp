#include "io/decoder/library_messages.h"

#include <FreeImage.h>
#include <strings.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

thread_local LibraryMessages* active = nullptr;

bool containsIgnoringCase(const char* text, const char* word) {
    const size_t n = std::strlen(word);
    for (const char* p = text; *p; ++p) {
        if (strncasecmp(p, word, n) == 0) return true;
    }
    return false;
}

// The JPEG decoder's note about stray bytes between markers and anything the library calls a
// warning are not errors, unless they say the picture may be incomplete.
void libraryMessage(FREE_IMAGE_FORMAT, const char* message) {
    if (!message) return;
    const bool warning = containsIgnoringCase(message, "warning") ||
                         containsIgnoringCase(message, "extraneous bytes");
    if (warning && !containsIgnoringCase(message, "incomplete")) return;
    LibraryMessages::noteError(message);
}

void tiffError(const char* module, const char* format, va_list args) {
    char message[512];
    std::vsnprintf(message, sizeof message, format, args);
    if (module && std::strcmp(module, "TIFFFieldWithTag") == 0 &&
        std::strstr(message, "unknown tag")) {
        return;
    }
    char text[600];
    std::snprintf(text, sizeof text, "%s%s%s", module ? module : "", module ? ": " : "", message);
    LibraryMessages::noteError(text);
}

}  // namespace

void installLibraryMessageHandlers() {
    FreeImage_SetOutputMessage(libraryMessage);
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(tiffError);
}

LibraryMessages::LibraryMessages() : previous_(active) {
    active = this;
}

LibraryMessages::~LibraryMessages() {
    active = previous_;
}

void LibraryMessages::noteError(const char* text) {
    if (!active || !text) return;
    if (!active->failed_) {
        std::string line = text;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        active->firstError_ = line.empty() ? "the image library reported an error" : line;
    }
    active->failed_ = true;
}
