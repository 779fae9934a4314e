#pragma once
// The cross-section that the side walls sweep around every face loop: one contour of a flattened
// bevel profile turned into sweep units, with the texture v of each point and the part (material)
// index of the stretch that starts at it.

#include "core/arrays.h"

class InputProfile2;
class ProfileGeometry;
struct ProfilePropertyPart;

// Three parallel arrays. points: x the sideways offset and y the position through the depth, both
// as fractions of the depth (0 at the front, 1 at the back); for a lathe the raw profile units (x
// the scale in percent, y the height). params: v = 1 - the arc-length fraction. partIds: the part
// index of the stretch starting at the point.
struct SweepRecord {
    Vector2Array points;
    DoubleArray params;
    IntArray partIds;

    int count() const { return points.count(); }
    void clear();
    void append(const Vector2& p, double v, int part);
};

// What one sweep reads besides the contour index.
struct SweepProfileSource {
    // The bevel profile as flattened for the mesh; null when the style's flattening failed.
    const ProfileGeometry* flattened = nullptr;
    // The profile's outline: its first composite decides the shoulder points at flat ends. Null
    // skips that test.
    const InputProfile2* outline = nullptr;
    // The material intervals of the contour, or null (every point part 0).
    const ProfilePropertyPart* property = nullptr;
    // The interval joined with the one after it (-1 when none).
    int mergeIndex = -1;
    double depth = 0.0;
    double xScale = 1.0;
    bool lathe = false;
    // Segments longer than edgeMeshing (in object units) are subdivided when meshingOn.
    bool meshingOn = false;
    double edgeMeshing = 0.0;
};

// Fills the record from contour `contourIndex` of the flattened profile: the ends of an open
// contour (not a lathe's) that lie within 1% of its reach of the face or within 0.05 of the
// front or back (percent of the depth) are put on them, so that the walls meet the caps; a
// closed contour gets its first point repeated at the end, a lathe profile lying mostly at negative x is mirrored,
// long segments are subdivided, an end leaving flat gets a shoulder point, and a split point is
// added wherever the material changes. Points with a coordinate that is not finite are left out,
// and subdivision stops at the contour size limit. 0; -1 when there is no flattened profile
// (after printing "bad sweep profile (1)!"), the contour index is out of range, or the material
// intervals end before the contour (the record then keeps what was emitted).
int prepareSweepProfile(const SweepProfileSource& source, int contourIndex, SweepRecord& out);
