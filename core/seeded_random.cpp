#include "core/seeded_random.h"

#include <cstdlib>
#include <mutex>

namespace {

constexpr int64_t kModulus = 1000000000;
constexpr int64_t kSeedConstant = 161803398;

// Entries 1..55 of the table are used; entry 0 stays unused so the indices read as in the
// classic description of the generator.
struct SubtractiveStream {
    int64_t table[56] = {};
    int next = 0;
    int nextPrime = 0;
    bool seeded = false;

    void seed(int32_t seedValue) {
        // |seed| in 64 bits, so the most negative 32-bit seed has a magnitude too.
        int64_t mj = std::llabs(kSeedConstant - std::llabs(int64_t{seedValue})) % kModulus;
        table[55] = mj;
        int64_t mk = 1;
        // Spread the seed over the table in the order 21, 42, 8, ... (21 i mod 55).
        for (int i = 1; i <= 54; ++i) {
            int ii = (21 * i) % 55;
            table[ii] = mk;
            mk = mj - mk;
            if (mk < 0) mk += kModulus;
            mj = table[ii];
        }
        // Warm the table up: four rounds of subtracting the entry 31 places on.
        for (int round = 0; round < 4; ++round) {
            for (int i = 1; i <= 55; ++i) {
                table[i] -= table[1 + (i + 30) % 55];
                if (table[i] < 0) table[i] += kModulus;
            }
        }
        next = 0;
        nextPrime = 31;
        seeded = true;
    }

    int64_t draw() {
        if (++next == 56) next = 1;
        if (++nextPrime == 56) nextPrime = 1;
        int64_t mj = table[next] - table[nextPrime];
        if (mj < 0) mj += kModulus;
        table[next] = mj;
        return mj;
    }
};

std::mutex streamLock;
SubtractiveStream stream;

}  // namespace

float seededRandom(int32_t seed) {
    int64_t value;
    {
        std::lock_guard<std::mutex> hold(streamLock);
        if (seed != 0 || !stream.seeded) stream.seed(seed);
        value = stream.draw();
    }
    auto result = static_cast<float>(static_cast<double>(value) * (1.0 / kModulus));
    // Values within 3e-8 of the modulus round up to 1.0f in single precision; keep the result
    // below 1 as callers scale it into index ranges.
    constexpr float kBelowOne = 0.99999994f;  // the largest float below 1
    return result < 1.0f ? result : kBelowOne;
}
