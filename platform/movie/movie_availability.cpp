#include "platform/movie/movie_availability.h"

#include "platform/movie/compression_settings.h"
#include "platform/movie/library_functions.h"

#include <atomic>

namespace platform::movie {

namespace {

// -1: the real answer; 0 or 1: forced by a test.
std::atomic<int> forcedAvailability{-1};

bool librariesCanWriteMovies() {
    return libraryFunctions() != nullptr && ffmpeg().av_guess_format("mov", nullptr, nullptr) != nullptr &&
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
    return codec != nullptr && libraryFunctions() != nullptr &&
           ffmpeg().avcodec_find_encoder_by_name(codec->encoder) != nullptr;
}

}  // namespace platform::movie
