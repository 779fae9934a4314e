#include "profiles/curve_chain.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/vector_helpers.h"
#include "profiles/cubic_math.h"

namespace {

constexpr double kPi = std::numbers::pi;

bool isDegenerate(const CubicPiece& c) {
    return !pointsDiffer2D(c[0], c[1]) && !pointsDiffer2D(c[0], c[2]) &&
           !pointsDiffer2D(c[0], c[3]);
}

ChainSegment makeLinear(const Vector2& a, const Vector2& b) {
    ChainSegment s;
    s.c = cubic::line(a, b);
    s.linear = true;
    return s;
}

// Where a segment is cut for a corner: searching from one end (its anchor) towards a limit
// parameter, the first parameter at which the segment lies `distance` from the anchor.
struct CutSearch {
    const CubicPiece& c;
    bool fromEnd;  // the anchor is the segment's end (search backwards from t = 1)
    double limit;  // the parameter the search may not pass

    static constexpr int kSamples = 64;

    double paramAt(double f) const { return fromEnd ? 1.0 - f * (1.0 - limit) : f * limit; }
    double distanceAt(double t) const {
        return distance2D(cubic::point(c, t), fromEnd ? c[3] : c[0]);
    }
    // The largest distance from the anchor over the searched range.
    double reach() const {
        double best = 0.0;
        for (int k = 1; k <= kSamples; ++k)
            best = std::max(best, distanceAt(paramAt(double(k) / kSamples)));
        return best;
    }
    // The first crossing of the distance; the limit when the distance is never reached.
    double find(double distance) const {
        double prev = 0.0;
        for (int k = 1; k <= kSamples; ++k) {
            const double f = double(k) / kSamples;
            if (distanceAt(paramAt(f)) >= distance) {
                double lo = prev, hi = f;
                for (int i = 0; i < 50; ++i) {
                    const double mid = 0.5 * (lo + hi);
                    if (distanceAt(paramAt(mid)) >= distance) {
                        hi = mid;
                    } else {
                        lo = mid;
                    }
                }
                return paramAt(hi);
            }
            prev = f;
        }
        return paramAt(1.0);
    }
};

// The parameter halfway along the segment by arc length.
double halfParameter(const ChainSegment& s) {
    if (s.linear) return 0.5;
    const double total = cubic::length(s.c);
    return cubic::parameterAtLength(s.c, 0.5 * total, total);
}

// The corner piece between the cut points p0 (on the incoming segment, travelling along d0) and
// p1 (on the outgoing segment, travelling along d1) around the anchor.
void appendCornerPieces(const ChainCorner& corner, const Vector2& anchor, double radius,
                        const Vector2& p0, const Vector2& d0, const Vector2& p1, const Vector2& d1,
                        PtrArray<ChainSegment>& out) {
    if (corner.type == Curve2Point::BEVEL) {
        out.append(makeLinear(p0, p1));
        return;
    }
    if (corner.type == Curve2Point::ROUND2) {
        // Inverted round: the arc of the corner circle itself, centred on the anchor, the short
        // way from one cut to the other, so the corner is scooped out.
        const double a0 = std::atan2(p0[1] - anchor[1], p0[0] - anchor[0]);
        const double a1 = std::atan2(p1[1] - anchor[1], p1[0] - anchor[0]);
        double sweep = a1 - a0;
        while (sweep > kPi)
            sweep -= 2.0 * kPi;
        while (sweep <= -kPi)
            sweep += 2.0 * kPi;
        if (std::fabs(sweep) > kPi - 1e-6 || std::fabs(sweep) < 1e-9) {
            out.append(makeLinear(p0, p1));
            return;
        }
        PtrArray<CubicPiece> arcs;
        cubic::appendCircleArc(anchor, radius, a0, a0 + sweep, arcs);
        for (int i = 0; i < arcs.count(); ++i) {
            ChainSegment s;
            s.c = arcs[i];
            // Pin the ends to the cut points exactly, so the chain stays connected.
            if (i == 0) s.c[0] = p0;
            if (i == arcs.count() - 1) s.c[3] = p1;
            out.append(s);
        }
        return;
    }
    // ROUND: a fillet tangent to both sides, a circular arc where the sides are straight.
    ChainSegment s;
    s.c = cubic::filletArc(p0, d0, p1, d1);
    out.append(s);
}

}  // namespace

const Curve2Point* CurveChain::startRecord(const Curve2Array& curves, const ChainSegment& s) {
    if (s.curve < 0 || s.curve >= curves.count()) return nullptr;
    return curves[s.curve].getPointRecord(s.firstPoint);
}

const Curve2Point* CurveChain::endRecord(const Curve2Array& curves, const ChainSegment& s) {
    if (s.curve < 0 || s.curve >= curves.count()) return nullptr;
    const Curve2& c = curves[s.curve];
    if (c.isLinear()) return c.getPointRecord(s.firstPoint + 1);
    // A cubic run ends three points on; the trailing quadratic run two.
    const int end = s.firstPoint + 3 < c.getPointCount() ? s.firstPoint + 3 : s.firstPoint + 2;
    return c.getPointRecord(end);
}

namespace {

// Appends an empty chain and returns its index; a slot that held a chain before keeps its
// storage.
int appendEmptyChain(CurveChainArray& out) {
    CurveChain& chain = *out.appendSlots(1);
    chain.segments.setCount(0);
    chain.closed = false;
    return out.count() - 1;
}

}  // namespace

void extractChains(const Curve2Array& curves, bool compositeClosed, CurveChainArray& out) {
    const int first = out.count();
    // The chain being built (an index: appending may move the chains), and how many source curves
    // it has taken.
    int building = -1;
    int buildingCurves = 0;
    for (int ci = 0; ci < curves.count(); ++ci) {
        const Curve2& curve = curves[ci];
        const int segments = curve.getSegmentCount();
        bool startedHere = false;
        for (int k = 0; k < segments; ++k) {
            const CubicPiece piece = curve.segmentAt(k);
            if (isDegenerate(piece)) continue;
            if (!startedHere) {
                startedHere = true;
                if (building >= 0 && pointsDiffer2D(out[building].end(), piece[0])) building = -1;
                if (building < 0) {
                    building = appendEmptyChain(out);
                    buildingCurves = 0;
                }
                ++buildingCurves;
                // Until every chain is known, `closed` holds whether the chain is one curve
                // marked closed.
                out[building].closed = buildingCurves == 1 && curve.hasFlag(Curve2::Closed);
            }
            // Filled where it lies: a whole record copied right after its fields were written
            // waits for those writes.
            PtrArray<ChainSegment>& segs = out[building].segments;
            ChainSegment& s = *segs.appendSlots(1);
            s.c = piece;
            // Join exactly onto the chain so that tiny gaps do not open between pieces.
            if (segs.count() > 1) s.c[0] = segs[segs.count() - 2].c[3];
            s.linear = curve.isLinear();
            s.curve = ci;
            s.firstPoint = curve.isLinear() ? k : 3 * k;
        }
    }

    const int chains = out.count() - first;
    for (int i = 0; i < chains; ++i) {
        CurveChain& chain = out[first + i];
        const bool returns = !pointsDiffer2D(chain.start(), chain.end());
        const bool byFlag = (chains == 1 && compositeClosed) || chain.closed;
        if (returns) {
            chain.segments[chain.count() - 1].c[3] = chain.start();
        } else if (byFlag) {
            chain.segments.append(makeLinear(chain.end(), chain.start()));
        }
        chain.closed = returns || byFlag;
    }
}

ChainCorner junctionCorner(const Curve2Array& curves, const CurveChain& chain, int j) {
    const int n = chain.count();
    ChainCorner none;
    if (n == 0) return none;
    if (!chain.closed && (j <= 0 || j >= n)) return none;
    const ChainSegment& in = chain.segments[(j - 1 + n) % n];
    const ChainSegment& out = chain.segments[j % n];
    for (const Curve2Point* p :
         {CurveChain::endRecord(curves, in), CurveChain::startRecord(curves, out)}) {
        if (p && p->pCornerType != Curve2Point::NONE && p->pCornerRadius > 0.0)
            return {p->pCornerType, p->pCornerRadius};
    }
    return none;
}

// Corner construction. The corner circle of an anchor (radius pCornerRadius, the circle the
// Corner tool shows) marks where the outline is cut: each of the two segments meeting at the
// anchor is cut where it first leaves that circle, going out from the anchor. Each segment gives
// at most half its length to a corner at either end (all of it when its other end has no corner),
// and the radius shrinks to what both sides can give, so both cuts lie at the same distance. The
// cut points are joined by
//   BEVEL  a straight chamfer;
//   ROUND  a fillet tangent to both cut segments (a true circular arc between straight sides);
//   ROUND2 an inverted round: the corner circle's own arc about the anchor, scooping the corner
//          out (the anchor's handles play no part, which is why the editors show none).
bool applyChainCorners(const Curve2Array& curves, const CurveChain& chain, CurveChain& out) {
    const int n = chain.count();
    std::vector<ChainCorner> corners(n + 1);
    bool any = false;
    for (int j = 0; j <= n; ++j) {
        corners[j] = junctionCorner(curves, chain, j);
        any = any || corners[j].type != Curve2Point::NONE;
    }
    if (!any) {
        out = chain;
        return false;
    }
    auto cornerAt = [&](int j) -> const ChainCorner& {
        return corners[chain.closed ? ((j % n) + n) % n : j];
    };
    auto hasCorner = [&](int j) { return cornerAt(j).type != Curve2Point::NONE; };

    // Each segment's halfway parameter, found once (a segment between two corners needs it twice).
    std::vector<double> halves(n, -1.0);
    auto half = [&](int s) {
        if (halves[s] < 0.0) halves[s] = halfParameter(chain.segments[s]);
        return halves[s];
    };
    std::vector<double> tStart(n, 0.0), tEnd(n, 1.0);
    struct Cut {
        bool made = false;
        double radius = 0.0;
        Vector2 p0, d0, p1, d1;
    };
    std::vector<Cut> cuts(n + 1);
    // The junctions between segments: every one of a closed chain, the inner ones of an open one.
    for (int j = chain.closed ? 0 : 1; j < n; ++j) {
        if (!hasCorner(j)) continue;
        const int inIdx = (j - 1 + n) % n, outIdx = j % n;
        const ChainSegment& in = chain.segments[inIdx];
        const ChainSegment& outSeg = chain.segments[outIdx];
        // The incoming segment is searched back from its end, the outgoing one on from its start.
        const double inLimit = hasCorner(j - 1) ? half(inIdx) : 0.0;
        const double outLimit = hasCorner(j + 1) ? half(outIdx) : 1.0;
        const CutSearch inSearch{in.c, true, inLimit};
        const CutSearch outSearch{outSeg.c, false, outLimit};
        const double radius = std::min({cornerAt(j).radius, inSearch.reach(), outSearch.reach()});
        if (!(radius > 1e-9)) continue;
        const double ti = inSearch.find(radius), to = outSearch.find(radius);
        tEnd[inIdx] = ti;
        tStart[outIdx] = to;
        Cut& cut = cuts[j];
        cut.made = true;
        cut.radius = radius;
        cut.p0 = cubic::point(in.c, ti);
        cut.d0 = cubic::tangent(in.c, ti);
        cut.p1 = cubic::point(outSeg.c, to);
        cut.d1 = cubic::tangent(outSeg.c, to);
    }

    out = CurveChain();
    out.closed = chain.closed;
    bool built = false;
    for (int s = 0; s < n; ++s) {
        const ChainSegment& seg = chain.segments[s];
        if (tEnd[s] - tStart[s] > 1e-12) {
            ChainSegment trimmed = seg;
            trimmed.c = seg.linear ? cubic::line(cubic::point(seg.c, tStart[s]),
                                                 cubic::point(seg.c, tEnd[s]))
                                   : cubic::subPiece(seg.c, tStart[s], tEnd[s]);
            // Trimmed pieces no longer start or end on their source anchors.
            if (tStart[s] > 0.0 || tEnd[s] < 1.0) trimmed.curve = -1;
            out.segments.append(trimmed);
        }
        const int j = chain.closed ? (s + 1) % n : s + 1;
        if (cuts[j].made) {
            const Cut& cut = cuts[j];
            appendCornerPieces(cornerAt(j), chain.segments[j % n].c[0], cut.radius, cut.p0, cut.d0,
                               cut.p1, cut.d1, out.segments);
            built = true;
        }
    }
    if (out.closed && out.count() > 0) out.segments[out.count() - 1].c[3] = out.start();
    return built;
}

CurveChain mirroredChain(const CurveChain& chain) {
    CurveChain m;
    m.closed = chain.closed;
    for (int i = chain.count() - 1; i >= 0; --i) {
        const ChainSegment& s = chain.segments[i];
        ChainSegment r;
        r.linear = s.linear;
        for (int k = 0; k < 4; ++k)
            r.c[k] = {-s.c[3 - k][0], s.c[3 - k][1]};
        m.segments.append(r);
    }
    return m;
}

void appendChainCurves(const CurveChain& chain, Curve2Array& out) {
    const int first = out.count();
    int i = 0;
    while (i < chain.count()) {
        const bool linear = chain.segments[i].linear;
        Curve2 curve(linear ? Curve2::Linear : Curve2::Bezier);
        curve.addPoint(chain.segments[i].c[0][0], chain.segments[i].c[0][1]);
        for (; i < chain.count() && chain.segments[i].linear == linear; ++i) {
            const CubicPiece& c = chain.segments[i].c;
            if (!linear) {
                for (int k = 1; k <= 2; ++k) {
                    Curve2Point h(c[k][0], c[k][1]);
                    h.pType = Curve2Point::HANDLE_FIXED;
                    curve.addPoint(h);
                }
            }
            curve.addPoint(c[3][0], c[3][1]);
        }
        out.append(std::move(curve));
    }
    const int made = out.count() - first;
    for (int k = 0; k < made; ++k) {
        Curve2& c = out[first + k];
        c.setFlag(Curve2::AttachedHead, k > 0);
        c.setFlag(Curve2::AttachedTail, k < made - 1);
        c.setFlag(Curve2::Closed, chain.closed && made == 1);
        c.updateLength();
    }
}
