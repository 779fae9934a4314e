#include "platform/movie/movie_availability.h"

#include "platform/movie/compression_settings.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace platform::movie {

namespace {

// -1: the real answer; 0 or 1: forced by a test.
std::atomic<int> forcedAvailability{-1};

thread_local char lastMessage[512] = "";

void keepErrorMessages(void* object, int level, const char* format, va_list args) {
    if (level > AV_LOG_ERROR) return;
    char line[sizeof lastMessage];
    int printPrefix = 0;
    if (av_log_format_line2(object, level, format, args, line, sizeof line, &printPrefix) < 0)
        return;
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
    if (length == 0) return;  // a message continued over several calls keeps its first line
    line[length] = '\0';
    std::memcpy(lastMessage, line, length + 1);
}

bool librariesCanWriteMovies() {
    return av_guess_format("mov", nullptr, nullptr) != nullptr &&
           codecAvailable(fourCC('r', 'l', 'e', ' '));
}

}  // namespace

bool available() {
    const int forced = forcedAvailability.load();
    if (forced >= 0) return forced == 1;
    static const bool real = librariesCanWriteMovies();
    return real;
}

void setAvailableForTesting(std::optional<bool> forced) {
    forcedAvailability.store(forced ? int(*forced) : -1);
}

bool codecAvailable(uint32_t code) {
    const MovieCodec* codec = findMovieCodec(code);
    return codec != nullptr && avcodec_find_encoder_by_name(codec->encoder) != nullptr;
}

void quietLibraryLogging() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(keepErrorMessages); });
}

const char* lastLibraryMessage() { return lastMessage; }

void clearLibraryMessage() { lastMessage[0] = '\0'; }

}  // namespace platform::movie
