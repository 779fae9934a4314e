#include "objects/extrusion_sides.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/matrix_ops.h"
#include "objects/face_loops.h"
#include "objects/lathe_end_caps.h"
#include "objects/object_x_style.h"
#include "objects/sweep_profile.h"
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

void buildExtrusionSides(const ObjectX::GeometrySettings& settings,
                         const ExtrusionSideInputs& inputs, const PolyShape2Array& faces,
                         PackedObjDB& mesh) {
    if (faces.count() == 0) return;
    // Values that are not finite would only make vertices that are not: nothing is built.
    if (!std::isfinite(settings.depth) || !std::isfinite(settings.perimXScale) ||
        !std::isfinite(settings.holeXScale) || !std::isfinite(settings.buildAngleStart) ||
        !std::isfinite(settings.buildAngleEnd))
        return;
    const bool noodle = inputs.kind == ObjectXStyle::kNoodle;
    const bool lathe = inputs.kind == ObjectXStyle::kLathe;
    const bool perimPart = (settings.partFlags & ObjectXStyle::kPerimPart) != 0;
    const bool holePart = (settings.partFlags & ObjectXStyle::kHolePart) != 0;

    PolyShape2 face = faces[0];
    EndCapPlacementFrame frame;
    frame.lathe = lathe;
    if (lathe) {
        Vector2 centre;
        face.normalizeToBox(centre, kLatheHalfExtent, true);
        frame.latheCentre = centre;
        frame.axisMatrix = latheAxisMatrix(settings.buildAxis);
    }

    if (perimPart || holePart) {
        FaceLoopList list;
        listFaceLoops(face, settings, list);
        BevelRingContext context;
        context.settings = &settings;
        context.lathe = lathe;
        context.latheCentre = frame.latheCentre;
        context.axisMatrix = frame.axisMatrix;
        context.offset = inputs.offset;
        context.imageSize = inputs.imageSize;
        std::vector<SweepRecord> records;
        PreparedLoop loop;
        for (int pass = 0; pass < 2; ++pass) {
            const bool holePass = pass == 1;
            const bool usePerimeter = !holePass || lathe;
            const double xScale = usePerimeter ? settings.perimXScale : settings.holeXScale;
            if (noodle) {
                // A noodle sweeps one point per section; without sections there is nothing.
                records.assign(1, SweepRecord());
            } else if (!sweepSide(usePerimeter ? inputs.perimeter : inputs.hole, settings, xScale,
                                  lathe, !usePerimeter, records)) {
                std::printf("bad hole path.\n");
                return;
            }
            if (!(holePass ? holePart : perimPart)) continue;
            context.xScale = xScale;
            for (int i = 0; i < list.loops.count(); ++i) {
                if ((list.nestingCounts[i] != 0) != holePass) continue;
                if (!prepareFaceLoop(face, list.loops[i], list.nestingCounts[i], holePass, true,
                                     settings, loop))
                    break;
                for (const SweepRecord& record : records)
                    if (!buildBevelRings(loop, record, context, mesh)) return;
            }
        }
    }

    if (settings.buildCaps && lathe)
        buildLatheEndCaps(settings, inputs.perimeter.flattened, faces[0], frame, mesh);
}
