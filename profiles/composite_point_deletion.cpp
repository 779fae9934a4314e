// Deleting the selected anchors of a path.
//
// The path is taken apart into runs of segments (anchor, handle, handle, anchor; a straight
// segment has no handles of its own), each segment remembering the curve it came from. Deleting
// an anchor either merges the two segments at it into one (joinNeighbours) or cuts the run
// there; the runs are then put back together as curves, consecutive segments of one source curve
// and one kind forming one curve again, so that an edit away from a curve leaves it as it was.
// Curves that are not whole segments (a pen curve of one anchor, a dangling handle) are carried
// through as they are, unless one of their anchors is deleted.

#include <utility>

#include "profiles/composite_curve2.h"

namespace {

struct EditSegment {
    Curve2Point a, h1, h2, b;
    bool linear = true;
    int curve = -1;
};
using EditSegments = PtrArray<EditSegment>;

// A run of joined segments, or a curve carried through whole (opaque).
struct EditRun {
    EditSegments segments;
    bool closed = false;
    bool opaque = false;
    Curve2 curve;
};
using EditRuns = PtrArray<EditRun>;

bool isWholeSegmentCurve(const Curve2& c) {
    const int n = c.getPointCount();
    if (c.isLinear()) return n >= 2;
    return c.isBezier() && n >= 4 && (n - 1) % 3 == 0;
}

void appendCurveSegments(const Curve2& c, int index, EditSegments& out) {
    const PtrArray<Curve2Point>& p = c.points();
    if (c.isLinear()) {
        for (int i = 0; i + 1 < p.count(); ++i)
            out.append({p[i], p[i], p[i + 1], p[i + 1], true, index});
        return;
    }
    for (int i = 0; i + 3 < p.count(); i += 3)
        out.append({p[i], p[i + 1], p[i + 2], p[i + 3], false, index});
}

EditRuns takeApart(const Curve2Array& curves) {
    EditRuns runs;
    for (int c = 0; c < curves.count(); ++c) {
        Curve2 curve = curves[c];
        if (curve.isBezier() && Curve2::endsInQuadraticRun(curve.getPointCount()))
            curve.raiseTrailingQuadratic();
        if (!isWholeSegmentCurve(curve)) {
            EditRun opaque;
            opaque.opaque = true;
            opaque.curve = curve;
            runs.append(std::move(opaque));
            continue;
        }
        const bool joins =
            runs.count() > 0 && !runs[runs.count() - 1].opaque &&
            samePosition(&runs[runs.count() - 1].segments.fromEnd(0)->b, curve.getFirstAnchor());
        if (!joins) runs.append(EditRun{});
        appendCurveSegments(curve, c, runs[runs.count() - 1].segments);
    }
    for (EditRun& r : runs) {
        if (!r.opaque) r.closed = samePosition(&r.segments.fromEnd(0)->b, &r.segments[0].a);
    }
    return runs;
}

// Anchor j of a run: the start of segment j, or the end of the last segment for j = count. A
// joint of two curves holds two records; either one selected deletes it.
bool anchorDeleted(const EditRun& run, int j) {
    const int m = run.segments.count();
    const bool atStart = j < m && run.segments[j].a.selected;
    const bool atEnd = j > 0 && run.segments[j - 1].b.selected;
    const bool wrapEnd = run.closed && j == 0 && run.segments[m - 1].b.selected;
    return atStart || atEnd || wrapEnd;
}

Curve2Point thirdHandle(const Curve2Point& from, const Curve2Point& to, double fraction) {
    Curve2Point h(from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction);
    h.pType = Curve2Point::HANDLE_FIXED;
    return h;
}

// One segment from anchor p across the deleted anchors to anchor q (segment indices taken round
// a closed run): the leaving handle of p's segment and the entering handle of q's.
EditSegment mergedSegment(const EditRun& run, int p, int q) {
    const int m = run.segments.count();
    const EditSegment& first = run.segments[p % m];
    const EditSegment& last = run.segments[(q - 1 + m) % m];
    EditSegment s{first.a, first.h1, last.h2, last.b, true, first.curve};
    for (int k = p; k < q || (q <= p && k < p + m); ++k)
        s.linear &= run.segments[k % m].linear;
    if (s.linear) return s;
    if (first.linear) s.h1 = thirdHandle(s.a, s.b, 1.0 / 3.0);
    if (last.linear) s.h2 = thirdHandle(s.a, s.b, 2.0 / 3.0);
    return s;
}

// The kept anchors of the run, in order (open) or from the first kept one round (closed).
PtrArray<int> keptAnchors(const EditRun& run) {
    const int m = run.segments.count();
    const int anchors = run.closed ? m : m + 1;
    PtrArray<int> kept;
    for (int j = 0; j < anchors; ++j) {
        if (!anchorDeleted(run, j)) kept.append(j);
    }
    return kept;
}

// The record of anchor j of the run and whether the segment at it is straight.
const Curve2Point& anchorRecord(const EditRun& run, int j) {
    const int m = run.segments.count();
    return j < m ? run.segments[j].a : run.segments[m - 1].b;
}

// A kept anchor left without segments stays as a path of its own (a pen start), so that
// deleting points never takes an unselected anchor with it.
EditRun loneAnchor(const EditRun& run, int j) {
    const int m = run.segments.count();
    EditRun lone;
    lone.opaque = true;
    lone.curve = Curve2(run.segments[j < m ? j : m - 1].linear ? Curve2::Linear : Curve2::Bezier);
    lone.curve.addPoint(anchorRecord(run, j));
    return lone;
}

// Joining: consecutive kept anchors are linked by their segment or by a merged one.
void deleteJoining(const EditRun& run, EditRuns& out) {
    const PtrArray<int> kept = keptAnchors(run);
    const int m = run.segments.count();
    if (kept.count() == 1) out.append(loneAnchor(run, kept[0]));
    if (kept.count() < 2) return;
    EditRun result;
    result.closed = run.closed;
    const int links = run.closed ? kept.count() : kept.count() - 1;
    for (int i = 0; i < links; ++i) {
        const int p = kept[i];
        int q = kept[(i + 1) % kept.count()];
        if (q <= p) q += m;
        result.segments.append(q == p + 1 ? run.segments[p % m] : mergedSegment(run, p, q));
    }
    out.append(std::move(result));
}

// Cutting: the segments between two kept anchors stay, each unbroken stretch a run of its own;
// a closed run is walked from just after a deleted anchor.
void deleteCutting(const EditRun& run, EditRuns& out) {
    const int m = run.segments.count();
    int deleted = 0;
    while (run.closed && deleted < m && !anchorDeleted(run, deleted))
        ++deleted;
    if (run.closed && deleted == m) {
        out.append(run);
        return;
    }
    const int first = run.closed ? deleted + 1 : 0;
    const int anchors = run.closed ? m : m + 1;
    EditRun piece;
    for (int k = 0; k < anchors; ++k) {
        const int j = (first + k) % (run.closed ? m : m + 1);
        const bool kept = !anchorDeleted(run, j);
        const int next = run.closed ? (j + 1) % m : j + 1;
        if (kept && j < m && !anchorDeleted(run, next)) {
            piece.segments.append(run.segments[j]);
            continue;
        }
        if (piece.segments.count() > 0) {
            out.append(std::move(piece));
            piece = EditRun{};
        } else if (kept) {
            out.append(loneAnchor(run, j));
        }
    }
}

bool runHasDeletion(const EditRun& run) {
    const int anchors = run.closed ? run.segments.count() : run.segments.count() + 1;
    for (int j = 0; j < anchors; ++j) {
        if (anchorDeleted(run, j)) return true;
    }
    return false;
}

bool opaqueHasDeletion(const Curve2& c) {
    for (const Curve2Point& p : c.points()) {
        if (p.selected && p.isAnchor()) return true;
    }
    return false;
}

// A selected handle of a kept anchor goes back onto its anchor (the handle is deleted, the
// anchor stays).
bool collapseSelectedHandles(EditRun& run) {
    bool changed = false;
    for (EditSegment& s : run.segments) {
        if (s.linear) continue;
        if (s.h1.selected && !s.a.selected) {
            s.h1.setPosition(s.a.position());
            s.h1.selected = 0;
            changed = true;
        }
        if (s.h2.selected && !s.b.selected) {
            s.h2.setPosition(s.b.position());
            s.h2.selected = 0;
            changed = true;
        }
    }
    return changed;
}

void appendRunCurves(const EditRun& run, Curve2Array& out) {
    if (run.opaque) {
        out.append(run.curve);
        return;
    }
    Curve2* current = nullptr;
    const EditSegment* previous = nullptr;
    for (const EditSegment& s : run.segments) {
        if (!previous || s.curve != previous->curve || s.linear != previous->linear) {
            current = &out[out.append(Curve2(s.linear ? Curve2::Linear : Curve2::Bezier))];
            current->addPoint(s.a);
        }
        if (!s.linear) {
            current->addPoint(s.h1);
            current->addPoint(s.h2);
        }
        current->addPoint(s.b);
        previous = &s;
    }
}

}  // namespace

bool CompositeCurve2::deleteSelectedPoints(bool joinNeighbours) {
    if (isParametric() || curves_.count() == 0) return false;
    EditRuns runs = takeApart(curves_);
    EditRuns result;
    bool changed = false;
    for (EditRun& run : runs) {
        if (run.opaque) {
            if (opaqueHasDeletion(run.curve)) {
                changed = true;
            } else {
                result.append(run);
            }
            continue;
        }
        changed |= collapseSelectedHandles(run);
        if (!runHasDeletion(run)) {
            result.append(run);
            continue;
        }
        changed = true;
        if (joinNeighbours) {
            deleteJoining(run, result);
        } else {
            deleteCutting(run, result);
        }
    }
    if (!changed) return false;
    Curve2Array rebuilt;
    for (const EditRun& run : result)
        appendRunCurves(run, rebuilt);
    for (Curve2& c : rebuilt) {
        c.setFlags(0);
        c.updateLength();
    }
    curves_ = std::move(rebuilt);
    modified_.clear();
    updateConnections();
    return true;
}
