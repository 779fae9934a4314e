// The preview's warp guides: for each selected warp track behind an object track, a limit line
// with end ticks across the warp's reach, for bends and folds a line across the warped extent,
// and a small cross at the warp centre, each bent by the warps of its object track so that the
// user sees the deformation. The guides go to the scene renderer as coloured segments.

#include <memory>
#include <vector>

#include "animation/anim_scene_lookup.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "animation/segment_parent_lookup.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/scene_member.h"
#include "core/timeline_playback.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object_services.h"
#include "objects/warps/warp_instance.h"
#include "objects/warps/warp_unit.h"

namespace {

// Points along a guide line, its ticks and the cross's arms.
constexpr int kLinePoints = 99;
constexpr double kTick = 5.0;
constexpr double kCrossArm = 10.0;

enum GuideList { kLimitLines = 0, kBendLines = 1, kCentreCrosses = 2, kGuideListCount = 3 };

// The guides of one object track: the warps of the selected warp tracks behind it, in track
// order, and the meshes they bend.
struct GuideRecord {
    DAGNode* node = nullptr;
    Matrix4 frame;
    WarpInstanceArray warps{0, 4};
    std::vector<PackedObjDB> meshes[kGuideListCount];
};

Vector3 add(const Vector3& a, const Vector3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
Vector3 scaled(const Vector3& v, double s) {
    return {v[0] * s, v[1] * s, v[2] * s};
}

bool isShownNode(const DAGNode* node) {
    return node && node->isVisible(true);
}

// The guide axes: u along the line the warp acts along, v across it (the ticks).
void guideAxes(const WarpInstance& warp, const Bounds3D& bounds, Vector3& u, Vector3& v) {
    const Vector3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    const bool wide = (bounds.maxY - bounds.minY) <= (bounds.maxX - bounds.minX);
    const bool shallowX = (bounds.maxZ - bounds.minZ) <= (bounds.maxX - bounds.minX);
    const bool shallowY = (bounds.maxZ - bounds.minZ) <= (bounds.maxY - bounds.minY);
    const int axis = warp.axis;
    auto set = [&](const Vector3& a, const Vector3& b) {
        u = a;
        v = b;
    };
    switch (warp.style) {
        case kWarpTwistFromCenter:
        case kWarpTwistOneSide:
        case kWarpBulge:
        case kWarpFlatten:
        case kWarpTaper:
            if (axis == kWarpAxisX) set(X, Y);
            else if (axis == kWarpAxisY) set(Y, X);
            else set(Z, wide ? Y : X);
            break;
        case kWarpHump:
        case kWarpLinearWave:
            if (axis == kWarpAxisX) set(Y, X);
            else if (axis == kWarpAxisY) set(X, Y);
            else if (wide) set(X, Y);
            else set(Y, X);
            break;
        case kWarpRadialWave:
            if (axis == kWarpAxisX) shallowY ? set(Y, Z) : set(Z, Y);
            else if (axis == kWarpAxisY) shallowX ? set(X, Z) : set(Z, X);
            else if (wide) set(X, Y);
            else set(Y, X);
            break;
        case kWarpSpherify:
        case kWarpSpherifyCustom: set(X, Y); break;
        default:  // bends, folds, Spherify_800x600, Adventure
            if (axis == kWarpAxisX) set(Y, X);
            else if (axis == kWarpAxisY) set(X, Y);
            // Deeper than wide leaves v along u: the ticks then lie along the line.
            else set(X, wide ? Y : X);
            break;
    }
}

// The frame the guide points are written in, and the offset a along u from the warp position.
struct GuideFrame {
    Matrix4 R;
    Vector3 u, v;
    double a = 0.0;
    double b = 0.0;
    Vector3 at(const Vector3& p) const { return add(transformPoint(R, p), scaled(u, -a)); }
};

GuideFrame guideFrame(const WarpInstance& warp, const Vector3& P, const Vector3& u,
                      const Vector3& v) {
    GuideFrame g;
    Matrix4 E;
    switch (warp.axis) {
        case kWarpAxisX: E = makeEulerRotationMatrix(warp.direction, 0, warp.rotation); break;
        case kWarpAxisY: E = makeEulerRotationMatrix(0, warp.direction, warp.rotation); break;
        default: E = makeEulerRotationMatrix(warp.rotation, 0, warp.direction); break;
    }
    g.R = multiplyMatrices(invertMatrix(E), makeTranslationMatrix(warp.center[0], warp.center[1],
                                                                  warp.center[2]));
    g.u = u;
    g.v = v;
    g.a = warp.axis == kWarpAxisY ? P[0] : P[1];
    g.b = warp.axis == kWarpAxisX ? P[0] : warp.axis == kWarpAxisY ? P[1] : P[2];
    return g;
}

PackedObjDB positionsMesh(const std::vector<Vector3>& points) {
    PackedObjDB mesh;
    for (const Vector3& p : points)
        mesh.addPackedVertex(float(p[0]), float(p[1]), float(p[2]), 0, 0, 0, 0, 0);
    return mesh;
}

// A line of 99 points with ticks of +-5 v at both ends, s running over the line.
PackedObjDB tickedLine(const GuideFrame& g, const Vector3& along, double first, double step) {
    std::vector<Vector3> line;
    for (int j = 0; j < kLinePoints; ++j)
        line.push_back(g.at(scaled(along, first + j * step)));
    std::vector<Vector3> points{add(line.front(), scaled(g.v, kTick)),
                                add(line.front(), scaled(g.v, -kTick))};
    points.insert(points.end(), line.begin(), line.end());
    points.push_back(add(line.back(), scaled(g.v, kTick)));
    points.push_back(add(line.back(), scaled(g.v, -kTick)));
    return positionsMesh(points);
}

PackedObjDB centreCross(const GuideFrame& g) {
    const Vector3 c = g.at({0, 0, 0});
    std::vector<Vector3> points;
    for (int axis = 0; axis < 3; ++axis) {
        for (double side : {-kCrossArm, kCrossArm}) {
            Vector3 d{0, 0, 0};
            d[axis] = side;
            points.push_back(add(c, d));
        }
    }
    return positionsMesh(points);
}

// The guides of one warp into the record.
void addWarpGuides(GuideRecord& record, AnimTrack& warpTrack, const WarpInstance& warp,
                   const Matrix4& M) {
    const Matrix4 T = warpTrack.getWarpObjectTransform().getMatrix();
    const Vector3 P = warp.globLoc == kWarpGlobal ? T.getTranslation() : Vector3{0, 0, 0};
    record.frame = M;
    WarpInstance& copy = record.warps[record.warps.append(warp)];
    copy.whatToWarp = kWarpGeo;

    Vector3 u, v;
    guideAxes(warp, warpTrack.getWarpBounds(), u, v);
    const GuideFrame g = guideFrame(warp, P, u, v);
    double L = warp.limits;
    if (warp.style == kWarpSpherify || warp.style == kWarpSpherifyCustom) L *= 2.0;
    record.meshes[kLimitLines].push_back(tickedLine(g, u, g.a - L, 2.0 * L / (kLinePoints - 1)));
    if (warp.style >= kWarpBendFromCenter && warp.style <= kWarpFoldOneSide) {
        const double first = -warp.extentBottom + (warp.hasTarget ? 0.0 : g.b);
        const double step = (warp.extentTop + warp.extentBottom) / (kLinePoints - 1);
        record.meshes[kBendLines].push_back(tickedLine(g, v, first, step));
    }
    record.meshes[kCentreCrosses].push_back(centreCross(g));
}

// The frame of the warp's guides: the warped object's transform, or for a local warp with a
// target its target frame carried by the object's motion under its parent. (The frame is taken
// before the style is looked at: the evaluations it asks for move the scene either way.)
void warpGuideFrame(OrvikTrackManager& manager, AnimTrack& objectTrack, AnimTrack& warpTrack,
                    const WarpInstance& warp, double time, Matrix4& M) {
    M = warpTrack.getWarpObjectTransform().getMatrix();
    if (!warp.hasTarget || warp.globLoc != kWarpLocal) return;
    M = warp.targetMatrix;
    DAGNode* parent = animlookup::parentNodeOf(objectTrack.findSegmentAtFrame(int(time), true));
    DAGNode* objectNode = objectTrack.getTrackNode();
    if (!parent || !objectNode) return;
    if (AnimTrack* parentTrack = manager.findTrackOfNode(parent))
        parentTrack->evaluateAtTime(time, false, false, false);
    objectTrack.evaluateAtTime(time, false, false, false);
    objectTrack.evaluateAtTime(time, false, false, true);
    const Matrix4 W = objectNode->getWorldMatrix();
    M = multiplyMatrices(W, M);
}

// Bends a guide mesh by the record's warps in order (leaving out Spherify on the limit lines).
void bendGuide(PackedObjDB& mesh, const GuideRecord& record, const WarpUnit& unit,
               bool skipSpherify) {
    WarpDeformer& deformer = Service<WarpDeformer>::get();
    const PackedObjDB input = mesh;
    Matrix4Array elements;
    const Matrix4 identity;
    for (const WarpInstance& warp : record.warps) {
        if (skipSpherify && (warp.style == kWarpSpherify || warp.style == kWarpSpherifyCustom))
            continue;
        deformer.deform(unit, warp, mesh, input, elements, record.frame, record.frame, identity,
                        Vector3{0, 0, 0});
    }
}

void emitSegment(Vector3Array& points, ColorFArray& colors, const Matrix4& M, const Vector3& a,
                 const Vector3& b, const ColorF& colour) {
    points.append(transformPoint(M, a));
    points.append(transformPoint(M, b));
    colors.append(colour);
    colors.append(colour);
}

// The deformation contexts of the three kinds of guide, made once and kept.
const WarpUnit& guideUnit(int list) {
    static const WarpUnit units[kGuideListCount];
    return units[list];
}

// Every record that has a node: its guide meshes bent by its warps, as segments in world space.
void emitGuides(const std::vector<std::unique_ptr<GuideRecord>>& records, Vector3Array& points,
                ColorFArray& colors) {
    AnimationServices& services = animationServices();
    const ColorF limitColour = services.getWarpGuideColor(1);
    const ColorF bendColour = services.getWarpGuideColor(2);
    const ColorF crossColour = services.getWarpGuideColor(3);
    for (const std::unique_ptr<GuideRecord>& record : records) {
        if (!record || !record->node) continue;
        const GuideRecord& r = *record;
        for (int list : {kLimitLines, kBendLines}) {
            const ColorF& colour = list == kLimitLines ? limitColour : bendColour;
            for (PackedObjDB mesh : r.meshes[list]) {
                bendGuide(mesh, r, guideUnit(list), list == kLimitLines);
                for (int i = 1; i < mesh.getVertexCount(); ++i)
                    emitSegment(points, colors, r.frame, mesh.getVertex(i - 1), mesh.getVertex(i),
                                colour);
            }
        }
        for (PackedObjDB mesh : r.meshes[kCentreCrosses]) {
            bendGuide(mesh, r, guideUnit(kCentreCrosses), false);
            for (int i = 0; i + 1 < mesh.getVertexCount(); i += 2)
                emitSegment(points, colors, r.frame, mesh.getVertex(i), mesh.getVertex(i + 1),
                            crossColour);
        }
    }
}

}  // namespace

void OrvikTrackManager::buildWarpGuides(double time) {
    AnimationServices& services = animationServices();
    Vector3Array points;
    ColorFArray colors;
    if (!services.isRenderingFinalOutput() && !timelinePlayback().isPlaying()) {
        // One record per track position; a warp track's guides join the object track before it.
        PtrArray<AnimTrack*> tracks;
        collectSceneTracks(tracks);
        std::vector<std::unique_ptr<GuideRecord>> records(size_t(tracks.count()));
        AnimTrack* objectTrack = nullptr;
        int k = -1;
        for (int i = 0; i < tracks.count(); ++i) {
            AnimTrack* track = tracks[i];
            if (track->getTrackType() == AnimTrack::kObjectTrack) {
                objectTrack = track;
                k = i;
                records[size_t(k)] = std::make_unique<GuideRecord>();
                records[size_t(k)]->node = track->getTrackNode();
                continue;
            }
            if (track->getTrackType() != AnimTrack::kWarpTrack || !objectTrack) continue;
            if (!isShownNode(objectTrack->getTrackNode()) || !isShownNode(track->getTrackNode()) ||
                !track->isSelected())
                continue;
            const WarpInstance* warp = track->getWarpInstance();
            if (!warp) continue;
            Matrix4 M;
            warpGuideFrame(*this, *objectTrack, *track, *warp, time, M);
            if (warp->style == kWarpNone) continue;
            addWarpGuides(*records[size_t(k)], *track, *warp, M);
        }
        emitGuides(records, points, colors);
    }
    services.setWarpGuides(points, colors);
}
