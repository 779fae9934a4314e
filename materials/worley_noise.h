#pragma once
// WorleyNoise: cellular (feature-point) noise. Space is cut into unit cubes; each cube holds 2 to
// 6 feature points placed by a generator seeded from the cube's integer coordinates and the seed,
// so the pattern needs no tables and is the same wherever and whenever it is evaluated. A sample
// measures its distance to the nearest feature points under one of four metrics and turns the
// distances into one of four looks: soft cells (the nearest distance), hard cell borders (the gap
// between the two nearest), rings (gradient noise read along the nearest distance) or flat cells
// (one random level per cell).
//
// The search visits the sample's cube and those of its 26 neighbours that a face, edge or corner
// test cannot rule out; the test compares squared distances to the cube's faces with the values
// kept, for every metric alike. Evaluation reads the record only: one record serves parallel
// samples.

#include <array>
#include <cstdint>

#include "materials/perlin_noise.h"

class WorleyNoise {
  public:
    enum CellType : int32_t { kSoft = 1, kHard, kRings, kFlat };
    enum Metric : int32_t { kEuclidean = 1, kManhattan, kChebyshev, kMinkowski };
    // Feature points per cube: 2 to 6.
    static constexpr double kDensity = 3.0;
    // The step between the flat look's supersamples, in cell units (a float constant).
    static constexpr float kFlatStep = 0.005f;
    // The flat look costs quality squared searches per sample: a larger quality from a bad file
    // is held at this.
    static constexpr int32_t kMaxFlatQuality = 32;

    // Soft cells, Euclidean, size 0.5, seed 1, ring complexity 5, exponent 0.5, flat quality 1.
    WorleyNoise();
    // The ring complexity is truncated; the exponent is the editor's 0..10 mapped to
    // exponent / 20 + 0.3; the rings are a signed sum of that many octaves at that frequency.
    WorleyNoise(int32_t cellType, int32_t metric, float size, uint32_t seed, float ringComplexity,
                float exponent, int32_t flatQuality);

    // The cellular value at the point, which is divided by the size in place; 0 where that is
    // not a finite point or lies too far out for the cube numbering.
    float evaluate(double point[3]) const;
    // The order-th smallest distance value (order 1 or 2) around the point, or for the flat look
    // the value of the winning cube's cell.
    float search(const double point[3], int order) const;
    // The feature points of a cube, in the order they are drawn.
    struct CubePoints {
        int count = 0;
        std::array<std::array<float, 3>, 7> point{};
    };
    CubePoints cubePoints(int32_t cx, int32_t cy, int32_t cz) const;
    // The distance value of an offset under the metric: squared for Euclidean, the sum of the
    // exponent powers (no root) for Minkowski, 0 for an unknown metric.
    double distanceValue(double dx, double dy, double dz) const;
    // One random level per cell, 0..1.
    static float cellValue(int32_t cx, int32_t cy, int32_t cz);

    int32_t cellType() const { return cellType_; }
    int32_t metric() const { return metric_; }
    float size() const { return size_; }
    uint32_t seed() const { return seed_; }
    int32_t ringComplexity() const { return ringComplexity_; }
    float exponent() const { return exponent_; }
    int32_t flatQuality() const { return flatQuality_; }

  private:
    struct Slots;
    // Inserts the cube's points into the sorted slots; true when one went in.
    bool addCubeSamples(int32_t cx, int32_t cy, int32_t cz, const double p[3], Slots& slots) const;
    float flatValue(const double point[3]) const;
    // The look's value at a point in cell units.
    float cellularValue(const double point[3]) const;

    PerlinNoise rings_;
    int32_t cellType_ = kSoft;
    int32_t metric_ = kEuclidean;
    float size_ = 0.5f;
    uint32_t seed_ = 1;
    int32_t ringComplexity_ = 5;
    float exponent_ = 0.5f;
    int32_t flatQuality_ = 1;
};
