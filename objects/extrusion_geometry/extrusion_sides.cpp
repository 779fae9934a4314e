#include "objects/extrusion_geometry/extrusion_sides.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/diagnostics.h"
#include "core/matrix_ops.h"
#include "core/thread_scratch.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/bevel_reach.h"
#include "objects/extrusion_geometry/face_loops.h"
#include "objects/extrusion_geometry/lathe_end_caps.h"
#include "objects/extrusion_geometry/sweep_profile.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_geometry.h"

namespace {

// The lathe face is brought to this larger extent about its box centre.
constexpr double kLatheHalfExtent = 100.0;

// The sweep records of one side. A contour whose sweep fails is left out, or with stopOnFailure
// ends the sweep with false.
bool sweepSide(const SideProfileInput& side, const ObjectX::GeometrySettings& settings,
               double xScale, bool lathe, bool stopOnFailure, std::vector<SweepRecord>& out) {
    out.clear();
    if (!side.flattened) return true;
    const int contours = side.outline ? side.outline->getCompositeCount()
                                      : side.flattened->getContourCount();
    for (int i = 0; i < contours; ++i) {
        SweepProfileSource source;
        source.flattened = side.flattened;
        source.outline = side.outline;
        source.property = side.property ? side.property(i) : nullptr;
        source.mergeIndex = side.mergeIndex ? side.mergeIndex(i) : -1;
        source.depth = settings.depth;
        source.xScale = xScale;
        source.lathe = lathe;
        source.meshingOn = settings.meshingOn != 0;
        source.edgeMeshing = settings.edgeMeshing;
        SweepRecord record;
        if (prepareSweepProfile(source, i, record) < 0) {
            if (stopOnFailure) return false;
            continue;
        }
        out.push_back(std::move(record));
    }
    return true;
}

// The sweep records of both sides: the perimeter's (its failing contours left out) and the
// hole's (a lathe sweeps its path for both; a noodle one empty record per side).
struct SideSweeps {
    std::vector<SweepRecord> perimeter;
    std::vector<SweepRecord> hole;
};

// False when a contour of the hole's sweep fails (the perimeter is still swept).
bool sweepSides(const ExtrusionSideInputs& inputs, const ObjectX::GeometrySettings& settings,
                bool noodle, bool lathe, SideSweeps& out) {
    if (noodle) {
        // A noodle sweeps one point per section; without sections there is nothing.
        out.perimeter.assign(1, SweepRecord());
        out.hole.assign(1, SweepRecord());
        return true;
    }
    sweepSide(inputs.perimeter, settings, settings.perimXScale, lathe, false, out.perimeter);
    if (lathe) {
        out.hole = out.perimeter;
        return true;
    }
    return sweepSide(inputs.hole, settings, settings.holeXScale, false, true, out.hole);
}

// A face loop made ready for its rings, with the pass that builds it; prepared is false when the
// loop yielded no point (its pass builds no loop from there on).
struct PreparedSideLoop {
    PreparedLoop loop;
    bool holePass = false;
    bool prepared = false;
};

// Every loop of the passes that are built, in list order, into `loops` (whose entries' storage
// is reused).
void prepareSideLoops(PolyShape2& face, const FaceLoopList& list, bool perimPart, bool holePart,
                      const ObjectX::GeometrySettings& settings,
                      std::vector<PreparedSideLoop>& loops) {
    size_t used = 0;
    for (int i = 0; i < list.loops.count(); ++i) {
        const bool holePass = list.nestingCounts[i] != 0;
        if (!(holePass ? holePart : perimPart)) continue;
        if (used == loops.size()) loops.emplace_back();
        PreparedSideLoop& loop = loops[used++];
        loop.holePass = holePass;
        loop.prepared = prepareFaceLoop(face, list.loops[i], list.nestingCounts[i], holePass, true,
                                        settings, loop.loop);
    }
    loops.resize(used);
}

// The largest outward and inward offsets of the records (depth x profile x x scale).
void recordReach(const std::vector<SweepRecord>& records, double depth, double xScale,
                 double& outward, double& inward) {
    outward = inward = 0.0;
    for (const SweepRecord& record : records) {
        for (const Vector2& p : record.points) {
            const double o = depth * p[0] * xScale;
            outward = std::max(outward, o);
            inward = std::min(inward, o);
        }
    }
}

// The flat steps of the records (consecutive points at one depth with different offsets), each
// once, as offsets (depth x profile x x scale).
void recordSteps(const std::vector<SweepRecord>& records, double depth, double xScale,
                 std::vector<BevelStep>& steps) {
    steps.clear();
    for (const SweepRecord& record : records) {
        for (int k = 0; k + 1 < record.points.count(); ++k) {
            const Vector2& p = record.points[k];
            const Vector2& q = record.points[k + 1];
            if (p[1] != q[1] || p[0] == q[0]) continue;
            BevelStep step = {depth * std::min(p[0], q[0]) * xScale,
                              depth * std::max(p[0], q[0]) * xScale};
            if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
        }
    }
}

// What the side walls of one face work in, kept by the thread from glyph to glyph.
struct SideWork {
    PolyShape2 face;
    FaceLoopList list;
    std::vector<PreparedSideLoop> loops;
    // The loops without their closing points, their reach, and the shares of the bevel their
    // points keep.
    std::vector<Vector2Array> open;
    std::vector<ReachLoop> reach;
    std::vector<int> reachLoop;  // the prepared loop of each reach loop
    std::vector<BevelStep> perimSteps, holeSteps;
    BevelShares shares;
};

// Gives every prepared loop the shares of the side offsets its points keep, so that the walls
// keep clear where they would collide; what the loops keep of the bevel.
BevelKept narrowCollidingBevels(std::vector<PreparedSideLoop>& loops, const SideSweeps& sweeps,
                                const ObjectX::GeometrySettings& settings,
                                const ContourOffsetter& offset, SideWork& work) {
    for (PreparedSideLoop& loop : loops)
        loop.loop.shares.setCount(0);
    double perimOut, perimIn, holeOut, holeIn;
    recordReach(sweeps.perimeter, settings.depth, settings.perimXScale, perimOut, perimIn);
    recordReach(sweeps.hole, settings.depth, settings.holeXScale, holeOut, holeIn);
    if (perimOut == 0.0 && perimIn == 0.0 && holeOut == 0.0 && holeIn == 0.0) return BevelKept();
    recordSteps(sweeps.perimeter, settings.depth, settings.perimXScale, work.perimSteps);
    recordSteps(sweeps.hole, settings.depth, settings.holeXScale, work.holeSteps);
    std::vector<Vector2Array>& open = work.open;
    open.resize(loops.size());
    std::vector<ReachLoop>& reach = work.reach;
    reach.clear();
    std::vector<int>& reachLoop = work.reachLoop;
    reachLoop.clear();
    for (size_t i = 0; i < loops.size(); ++i) {
        if (!loops[i].prepared) continue;
        const Vector2Array& points = loops[i].loop.ring.points;
        const int n = points.count();
        // The closing copy of the first point is left out, as the rings' offsetting does.
        const int kept = n > 2 && points[0] == points[n - 1] ? n - 1 : n;
        open[i].setCount(0);
        open[i].appendAll(points.data(), kept);
        const bool hole = loops[i].holePass;
        const std::vector<BevelStep>& steps = hole ? work.holeSteps : work.perimSteps;
        reach.push_back({&open[i], hole ? holeOut : perimOut, hole ? holeIn : perimIn,
                         steps.empty() ? nullptr : &steps});
        reachLoop.push_back(int(i));
    }
    BevelShares& shares = work.shares;
    findBevelShares(reach, offset, shares);
    if (!shares.kept.narrowed()) return shares.kept;
    for (size_t r = 0; r < reach.size(); ++r) {
        PreparedLoop& loop = loops[reachLoop[r]].loop;
        const DoubleArray& s = shares.loops[r];
        loop.shares = s;
        // The closing copy keeps the first point's share.
        if (loop.ring.points.count() == s.count() + 1) loop.shares.append(s.count() ? s[0] : 1.0);
    }
    return shares.kept;
}

}  // namespace

Matrix4 latheAxisMatrix(int buildAxis) {
    switch (buildAxis) {
        case ObjectXStyle::kAxisX:
            return makeEulerRotationMatrix(0.0, 90.0, 0.0);
        case ObjectXStyle::kAxisY:
            return makeEulerRotationMatrix(-90.0, 0.0, 0.0);
        default:
            return Matrix4();
    }
}

BevelKept buildExtrusionSides(const ObjectX::GeometrySettings& settings,
                              const ExtrusionSideInputs& inputs, const PolyShape2Array& faces,
                              PackedObjDB& mesh) {
    BevelKept kept;
    if (faces.count() == 0) return kept;
    // Values that are not finite would only make vertices that are not: nothing is built.
    if (!std::isfinite(settings.depth) || !std::isfinite(settings.perimXScale) ||
        !std::isfinite(settings.holeXScale) || !std::isfinite(settings.buildAngleStart) ||
        !std::isfinite(settings.buildAngleEnd))
        return kept;
    const bool noodle = inputs.kind == ObjectXStyle::kNoodle;
    const bool lathe = inputs.kind == ObjectXStyle::kLathe;
    const bool perimPart = (settings.partFlags & ObjectXStyle::kPerimPart) != 0;
    const bool holePart = (settings.partFlags & ObjectXStyle::kHolePart) != 0;

    ScratchLease<SideWork> lease;
    SideWork& work = *lease;
    PolyShape2& face = work.face;
    face = faces[0];
    EndCapPlacementFrame frame;
    frame.lathe = lathe;
    if (lathe) {
        Vector2 centre;
        face.normalizeToBox(centre, kLatheHalfExtent, true);
        frame.latheCentre = centre;
        frame.axisMatrix = latheAxisMatrix(settings.buildAxis);
    }

    if (perimPart || holePart) {
        FaceLoopList& list = work.list;
        listFaceLoops(face, settings, list);
        BevelRingContext context;
        context.settings = &settings;
        context.lathe = lathe;
        context.latheCentre = frame.latheCentre;
        context.axisMatrix = frame.axisMatrix;
        context.offset = inputs.offset;
        context.imageSize = inputs.imageSize;
        SideSweeps sweeps;
        const bool holeSwept = sweepSides(inputs, settings, noodle, lathe, sweeps);
        const std::vector<PreparedSideLoop>& loops = work.loops;
        prepareSideLoops(face, list, perimPart, holePart, settings, work.loops);
        if (!lathe && !noodle)
            kept = narrowCollidingBevels(work.loops, sweeps, settings, inputs.offset, work);
        for (int pass = 0; pass < 2; ++pass) {
            const bool holePass = pass == 1;
            if (holePass && !holeSwept) {
                diagnostic("bad hole path.\n");
                return kept;
            }
            if (!(holePass ? holePart : perimPart)) continue;
            const bool usePerimeter = !holePass || lathe;
            const double xScale = usePerimeter ? settings.perimXScale : settings.holeXScale;
            context.xScale = xScale;
            for (const PreparedSideLoop& loop : loops) {
                if (loop.holePass != holePass) continue;
                if (!loop.prepared) break;
                for (const SweepRecord& record : holePass ? sweeps.hole : sweeps.perimeter)
                    if (!buildBevelRings(loop.loop, record, context, mesh)) return kept;
            }
        }
    }

    if (settings.buildCaps && lathe)
        buildLatheEndCaps(settings, inputs.perimeter.flattened, faces[0], frame, mesh);
    return kept;
}
