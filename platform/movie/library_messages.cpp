#include "platform/movie/library_messages.h"

#include "platform/movie/library_functions.h"

#include <cstdarg>
#include <cstring>
#include <mutex>

namespace platform::movie {

namespace {

thread_local char lastMessage[512] = "";

void keepErrorMessages(void* object, int level, const char* format, va_list args) {
    if (level > AV_LOG_ERROR) return;
    char line[sizeof lastMessage];
    int printPrefix = 0;
    if (ffmpeg().av_log_format_line2(object, level, format, args, line, sizeof line, &printPrefix) < 0)
        return;
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
    if (length == 0) return;
    line[length] = '\0';
    std::memcpy(lastMessage, line, length + 1);
}

}  // namespace

void quietLibraryLogging() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (const LibraryFunctions* functions = libraryFunctions())
            functions->av_log_set_callback(keepErrorMessages);
    });
}

void clearLibraryMessage() { lastMessage[0] = '\0'; }

std::string libraryErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    ffmpeg().av_strerror(code, text, sizeof text);
    std::string result = text;
    if (lastMessage[0] != '\0') result += std::string(" (") + lastMessage + ")";
    return result;
}

}  // namespace platform::movie
