#pragma once
// Whether this system can write movies: FFmpeg's libraries are linked in, but a build of them may
// lack the QuickTime container or an encoder. The answer is worked out once; tests switch it off
// to see how the program behaves on a system without movies.

#include <cstdint>
#include <optional>

namespace platform::movie {

// Whether movies can be written (the libraries present and the codec list usable); tests can switch it off.
bool available();
void setAvailableForTesting(std::optional<bool> forced);  // nullopt: back to the real answer

// Whether the libraries hold the encoder of a codec code (false for an unknown code). Not
// affected by setAvailableForTesting().
bool codecAvailable(uint32_t code);

}  // namespace platform::movie
