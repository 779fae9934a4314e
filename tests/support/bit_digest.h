#pragma once
// Guards of evaluators that must give the same bits after a rewrite: a seeded stream of inputs
// that reads the same on every compiler and library (no std distributions), and a digest of the
// exact bit patterns of the results (a sign of zero or a different NaN counts as a change).

#include <cstdint>
#include <cstring>

// splitmix64: a tiny generator whose sequence depends on nothing but the seed.
class BitSweepRandom {
  public:
    explicit BitSweepRandom(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return int(next() % uint64_t(n)); }
    bool chance(double p) { return unit() < p; }

  private:
    uint64_t state_;
};

// FNV-1a over the bytes of each value added.
class BitDigest {
  public:
    void add(const void* bytes, size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001B3ull;
        }
    }
    void add(double v) { add(&v, sizeof v); }
    void add(float v) { add(&v, sizeof v); }
    void add(int v) { add(&v, sizeof v); }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};
