#pragma once
// CurveChain: a composite's curves seen as runs of connected cubic segments. Flattening, the
// corner modification, mirroring and the automatic handles all work on chains: a chain is the
// longest run of consecutive curves in which each curve starts exactly where the one before it
// ended (within 1e-6), with its zero-length segments dropped. A composite whose curves break
// apart gives several chains (a gear and its hole), each flattened into a contour of its own.
//
// A chain is closed when it returns to its start, when it is the only chain of a closed composite,
// or when it is one curve marked closed; a chain closed by a flag but ending elsewhere gets a
// straight closing segment, so that every closed chain ends exactly at its start.

#include "core/ptr_array.h"
#include "geometry/bezier_segment2.h"
#include "profiles/curve2.h"

struct ChainSegment {
    CubicPiece c = {};
    bool linear = false;
    // The source: curve index in the composite and the index of the segment's first point in
    // that curve; -1 for segments made here (closing segments, corners, mirrored copies).
    int curve = -1;
    int firstPoint = -1;
};

// The corner attributes of the anchor at a junction.
struct ChainCorner {
    int32_t type = Curve2Point::NONE;
    double radius = 0.0;
};

class CurveChain {
  public:
    PtrArray<ChainSegment> segments;
    bool closed = false;

    int count() const { return segments.count(); }
    const Vector2& start() const { return segments[0].c[0]; }
    const Vector2& end() const { return segments[segments.count() - 1].c[3]; }

    // The end point record (anchor) of a source segment, or null for a made segment.
    static const Curve2Point* startRecord(const Curve2Array& curves, const ChainSegment& s);
    static const Curve2Point* endRecord(const Curve2Array& curves, const ChainSegment& s);
};

using CurveChainArray = PtrArray<CurveChain>;

// Splits the curves into chains (appended to out). compositeClosed is the composite's closed bit.
void extractChains(const Curve2Array& curves, bool compositeClosed, CurveChainArray& out);

// The corner of junction j: between segment j - 1 and segment j (for j = 0 of a closed chain,
// between the last segment and the first). The first of the two anchor records there whose
// corner type is not NONE and whose radius is above 0; NONE otherwise (and always for the ends of
// an open chain and for made segments).
ChainCorner junctionCorner(const Curve2Array& curves, const CurveChain& chain, int j);

// The chain with the corner modification applied at every junction that asks for one; see the
// construction notes in the implementation. True when any corner was built.
bool applyChainCorners(const Curve2Array& curves, const CurveChain& chain, CurveChain& out);

// The chain mirrored about the axis x = 0 and reversed (so that the mirror image runs the same
// way round as the original).
CurveChain mirroredChain(const CurveChain& chain);

// Appends the chain as curves: each run of straight segments one Linear curve, each run of
// cubic segments one Bezier curve, all points default anchors and handles (HANDLE_FIXED).
void appendChainCurves(const CurveChain& chain, Curve2Array& out);
