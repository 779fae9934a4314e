#pragma once
// seededRandom: the program's one pseudo-random stream, a subtractive generator (a table of 55
// entries, seed constant 161803398, modulus 1000000000).
//
// A non-zero seed (negative ones too) restarts the stream from that seed and returns its first
// number; 0 returns the next number of the running stream (a stream never seeded starts as if
// seeded with 0). Results are single-precision values in [0, 1). The stream is shared by every
// caller and guarded by a lock, so callers on several threads each get distinct numbers of the
// one sequence, in whatever order they arrive.

#include <cstdint>

float seededRandom(int32_t seed);
