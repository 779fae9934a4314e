#pragma once
// PerlinNoise: lattice gradient noise in two dimensions and its fractal sum. A self-contained
// value: its parameters and the tables it fills from its seed through its own linear
// congruential generator, so that two records of the same parameters give bit-identical noise on
// every run (the stored seed of a noise shader reproduces its picture). All noise arithmetic is in
// single precision, as the tables are stored.
//
// Only the 2-D gradients are kept; the 1-D and 3-D gradients of the draw sequence are drawn
// (every 2-D gradient depends on them) but nothing reads them. The tables are filled when the
// record is made, so a record is only read afterwards and serves
// the renderers' parallel loops as it is; a copy copies the tables.
//
// noise2 is 0 at every lattice point (whole x and y) and within about +-0.7 elsewhere; it is
// continuous (the quintic fade has zero first and second derivatives at the lattice lines).
// Coordinates are taken modulo the lattice (1024 cells); values that are not finite give 0.

#include <array>
#include <cstddef>
#include <cstdint>

class PerlinNoise {
  public:
    static constexpr int kTableSize = 1024;
    static constexpr int kTableEntries = 2 * kTableSize + 2;
    enum SumType : int32_t { kSigned = 1, kAbsolute = 2, kAbsoluteToo = 3 };
    // More octaves add nothing a float can hold (the coordinates overflow, the weights vanish);
    // a larger count is held at this, so that a bad file cannot stall a render.
    static constexpr int32_t kMaxOctaves = 256;

    // Signed sum of 3 octaves, frequency 1, amplitude 1, persistence 0.5, lacunarity 2, seed 1.
    PerlinNoise();
    // Lacunarity 1 / persistence: each octave doubles the frequency at persistence 0.5.
    PerlinNoise(int32_t sumType, int32_t octaves, float frequency, float amplitude,
                float persistence, uint32_t seed);

    // Gradient noise at a point.
    float noise2(float x, float y) const;
    // The sum over the octaves of noise2 (signed for sum type 1, absolute values for 2 and 3,
    // nothing for any other type); 0 for fewer than one octave. The point is scaled in place: it
    // holds the last octave's coordinates afterwards.
    float fractal2(float point[2]) const;

    int32_t sumType() const { return sumType_; }
    int32_t octaves() const { return octaves_; }
    float frequency() const { return frequency_; }
    float amplitude() const { return amplitude_; }
    float persistence() const { return persistence_; }
    float lacunarity() const { return lacunarity_; }
    uint32_t seed() const { return seed_; }
    // The 2-D gradient of a table entry (unit length, or zero for a drawn zero vector).
    std::array<float, 2> gradient2(int entry) const { return gradients2_[std::size_t(entry)]; }
    int permutation(int entry) const { return permutation_[std::size_t(entry)]; }

  private:
    void buildTables();
    // The generator: 0..32767.
    int next();
    // A gradient component: a multiple of 1/1024 in [-1, 1023/1024].
    float component();

    uint32_t randomState_ = 1;
    int32_t sumType_ = kSigned;
    int32_t octaves_ = 3;
    float frequency_ = 1.0f;
    float amplitude_ = 1.0f;
    float persistence_ = 0.5f;
    float lacunarity_ = 2.0f;
    uint32_t seed_ = 1;
    std::array<int32_t, kTableEntries> permutation_{};
    std::array<std::array<float, 2>, kTableEntries> gradients2_{};
};
