#pragma once
// 2D lines and segments: EdgeLine, the directed line through two points that the outline
// offsetting works with, and intersectSegments2D, the segment crossing test of the outline and
// polygon code.

#include "core/vectors.h"

class EdgeLine {
  public:
    EdgeLine() = default;
    EdgeLine(const Vector2& start, const Vector2& end) { set(start, end); }

    // The line from start towards end: direction end - start; unit normal (-dir.y, dir.x), or
    // (1, 0) when |dir|^2 is at most 1e-5; the constant c of normal . p + c = 0.
    void set(const Vector2& start, const Vector2& end);

    const Vector2& start() const { return start_; }
    const Vector2& direction() const { return direction_; }
    const Vector2& normal() const { return normal_; }
    double constant() const { return constant_; }
    // start + direction.
    Vector2 end() const { return {start_[0] + direction_[0], start_[1] + direction_[1]}; }

    // |direction|.
    double length() const;
    // The same line moved by distance along its normal.
    [[nodiscard]] EdgeLine shifted(double distance) const;
    // start + t direction.
    [[nodiscard]] Vector2 pointAt(double t) const;
    // normal . p + c: positive on the normal's side (left of the direction).
    [[nodiscard]] double signedDistance(const Vector2& p) const;

    // Where this line, taken as the segment from start (t = 0) to end (t = 1), meets the line
    // other: 1 with t and the point (t may lie outside 0..1), or 0 when the implicit values of
    // other at the two ends differ by less than 1e-5 (parallel); t and point are then untouched.
    int intersectLine(const EdgeLine& other, double& t, Vector2& point) const;

  private:
    Vector2 start_ = {0, 0};
    Vector2 direction_ = {0, 0};
    Vector2 normal_ = {1, 0};
    double constant_ = 0.0;
};

// The crossing of the segments a-b and c-d. Not parallel: true with the point when both segment
// parameters lie in [0, 1], ends included. Parallel and collinear: true with the end of c-d of the
// lower x (c when the x are equal), whether or not the segments overlap. Otherwise false, and out
// is untouched.
bool intersectSegments2D(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d,
                         Vector2& out);
