#include "animation/pose_layout.h"

#include <algorithm>
#include <cmath>

#include "animation/anim_globals.h"
#include "animation/anim_path_action.h"
#include "animation/anim_vectors.h"
#include "animation/pose_layout_work.h"
#include "core/matrix_ops.h"
#include "core/seeded_random.h"

using animvec::finiteOr;
using animvec::mul;

namespace {

using S = AnimPoseSettings;

const Vector3 kZero{0, 0, 0};
const Vector3 kHundred{100, 100, 100};

// The largest magnitude a layout setting takes: far beyond any scene, small enough that the
// products of the shapes' formulas stay finite.
constexpr double kLargestSetting = 1e9;

double usable(double v, double fallback) {
    return std::isfinite(v) ? std::clamp(v, -kLargestSetting, kLargestSetting) : fallback;
}

Vector3 usable(const Vector3& v, const Vector3& fallback) {
    return {usable(v[0], fallback[0]), usable(v[1], fallback[1]), usable(v[2], fallback[2])};
}

// The settings with each number that is not finite replaced by its default and each number
// kept within the largest magnitude.
AnimPoseSettings usableSettings(const AnimPoseSettings& given) {
    const AnimPoseSettings d;
    AnimPoseSettings s(given);
    s.spread = usable(s.spread, d.spread);
    s.distributeSize = usable(s.distributeSize, d.distributeSize);
    s.distributeParam1 = usable(s.distributeParam1, d.distributeParam1);
    s.distributeParam2 = usable(s.distributeParam2, d.distributeParam2);
    // An end angle that is not set (or not a number) is a whole turn from the start.
    if (!(s.distributeParam2b > S::kEndAngleUnset) || !std::isfinite(s.distributeParam2b)) {
        s.distributeParam2b =
            s.distributeParam2 > 0.0 ? s.distributeParam2 - 360.0 : s.distributeParam2 + 360.0;
    }
    s.distributeParam2b = usable(s.distributeParam2b, 0.0);
    s.randomizeDistance = usable(s.randomizeDistance, d.randomizeDistance);
    s.moveDistance = usable(s.moveDistance, d.moveDistance);
    s.moveDirectionVector = usable(s.moveDirectionVector, d.moveDirectionVector);
    s.localScale = usable(s.localScale, d.localScale);
    s.globalScale = usable(s.globalScale, d.globalScale);
    s.globalCenterRotation = usable(s.globalCenterRotation, d.globalCenterRotation);
    s.localCenterRotation = usable(s.localCenterRotation, d.localCenterRotation);
    return s;
}

// A box that cannot be measured (empty, or not finite) counts as a point at the origin.
Bounds3D measurable(const Bounds3D& box) {
    const double v[6] = {box.minX, box.maxX, box.minY, box.maxY, box.minZ, box.maxZ};
    bool ok = !box.isEmpty();
    for (double x : v)
        ok = ok && std::isfinite(x);
    return ok ? box : Bounds3D(kZero, kZero);
}

Vector3 extents(const Bounds3D& b) {
    return {b.maxX - b.minX, b.maxY - b.minY, b.maxZ - b.minZ};
}

Vector3 finiteCenter(PoseLayoutNodes& nodes) {
    return finiteOr(nodes.center(), kZero);
}

bool isLine(int32_t type) {
    return type == S::kHorizontalLine || type == S::kVerticalLine || type == S::kDepthLine;
}
bool isCircle(int32_t type) {
    return type == S::kCircleX || type == S::kCircleY || type == S::kCircleZ;
}
bool isRectangle(int32_t type) {
    return type == S::kSquareX || type == S::kSquareY || type == S::kSquareZ;
}
bool isFilled(int32_t type) {
    return (type >= S::kFilledCircleX && type <= S::kFilledCircleZ) ||
           (type >= S::kFilledSquareX && type <= S::kFilledSquareZ);
}

// Step 1: the boxes, their extents and centres, once per node.
void measureNodes(PoseLayoutWork& w) {
    const int32_t type = w.settings.distributeType;
    if (type == S::kDistributeNone) return;
    for (int i = 0; i < w.count; ++i) {
        Bounds3D box;
        Vector3 centre = kZero;
        if (w.olderRule) {
            w.nodes.previewBounds(i, box);
        } else {
            w.nodes.layoutBounds(i, isLine(type), box, centre);
        }
        box = measurable(box);
        w.boxes[i] = box;
        w.sizes[i] = extents(box);
        w.centres[i] = finiteOr(centre, kZero);
        w.totals = addVectors3(w.totals, w.sizes[i]);
    }
}

// The union of the world boxes and its centre, for the shapes that measure from it.
void measureOverall(PoseLayoutWork& w) {
    Bounds3D all;
    for (int i = 0; i < w.count; ++i) {
        Bounds3D box;
        w.nodes.worldBounds(i, box);
        box = measurable(box);
        extendBox(all, box);
    }
    w.overall = all;
    w.W = boxCenter(all);
}

// Step 4 (step 5 for older data): the distribution over the shape.
void distribute(PoseLayoutWork& w) {
    const int32_t type = w.settings.distributeType;
    if (w.olderRule) {
        // Older data knows the lines, the circles and the rectangle in the XY plane; the other
        // two rectangles had no placement there and take the current one.
        if (isLine(type)) distributeLines(w);
        if (isCircle(type)) distributeCircles(w);
        if (isRectangle(type)) distributeRectangles(w);
        return;
    }
    if (type == S::kPushOut || type == S::kSpreadOnGround || type == S::kSpreadOnWall ||
        type == S::kCylinder) {
        measureOverall(w);
    }
    if (isLine(type)) {
        distributeLines(w);
    } else if (isCircle(type)) {
        distributeCircles(w);
    } else if (isRectangle(type)) {
        distributeRectangles(w);
    } else if (isFilled(type)) {
        distributeFilled(w);
    } else if (type == S::kPushOut) {
        pushOut(w);
    } else if (type == S::kSpreadOnGround || type == S::kSpreadOnWall) {
        spreadOnPlane(w);
    } else if (type == S::kCylinder) {
        wrapOnCylinder(w);
    }
}

// Step 8: the centre the whole arrangement scales and turns about.
Vector3 layoutCentreOf(PoseLayoutWork& w, const Vector3& move) {
    if (w.olderRule) return finiteCenter(w.nodes);
    switch (w.settings.distributeType) {
        case S::kCircleX:
        case S::kCircleZ:
        case S::kSquareX:
        case S::kSquareZ:
            return move;
        case S::kCircleY:
        case S::kSquareY:
            return {move[0], finiteCenter(w.nodes)[1], move[2]};
        case S::kCylinder:
            if (w.settings.distributeCheck1) {
                return {move[0], move[1], move[2] - w.cylinderRadius};
            }
            return move;
        default:
            return finiteCenter(w.nodes);
    }
}

// A percentage scale with zero components counted as 0.1 percent, as a factor.
Vector3 scaleFactor(const Vector3& percent) {
    Vector3 f;
    for (int i = 0; i < 3; ++i)
        f[i] = (percent[i] == 0.0 ? 0.1 : percent[i]) / 100.0;
    return f;
}

Matrix4 aboutPoint(const Vector3& c, const Matrix4& m) {
    return multiplyMatrices(multiplyMatrices(makeTranslationMatrix(-c[0], -c[1], -c[2]), m),
                            makeTranslationMatrix(c[0], c[1], c[2]));
}

}  // namespace

// ---------------------------------------------------------------- shared helpers

PoseLayoutWork::PoseLayoutWork(PoseLayoutNodes& n, const AnimPoseSettings& s, bool older)
    : nodes(n),
      settings(usableSettings(s)),
      olderRule(older),
      count(n.count()),
      boxes(size_t(count)),
      sizes(size_t(count), kZero),
      centres(size_t(count), kZero) {
    const double size = settings.distributeSize;
    const double p1 = settings.distributeParam1;
    const double e = 4e-06 * p1 * p1 * p1;
    R1 = e < 0.0 ? size / (1.0 - 0.04 * e) : size;
    R2 = e > 0.0 ? size / (1.0 + 0.04 * e) : size;
    a0 = settings.distributeParam2 / 360.0;
    span = (settings.distributeParam2b - settings.distributeParam2) / 360.0;
}

Vector3 pivotOf(const Transform& t) {
    return addVectors3(t.getOrigin(), t.getTranslate());
}

void placeNode(Transform& t, const Vector3& p) {
    t.setTranslate(subtractVectors3(p, t.getOrigin()));
}

void placeNode(Transform& t, const Vector3& p, const Vector3& rotation) {
    placeNode(t, p);
    t.setRotate(rotation);
}

void restartRandom(int32_t seed) {
    seededRandom(seed);
}

double nextRandom() {
    return double(seededRandom(0));
}

int32_t seedOf(double value) {
    return truncateToInt32(value);
}

// ---------------------------------------------------------------- the layout

void arrangePoseElements(PoseLayoutNodes& nodes, const AnimPoseSettings& given, bool olderRule,
                         AnimPathAction& action, Vector3& layoutCenter) {
    if (nodes.count() <= 0) return;
    PoseLayoutWork w(nodes, given, olderRule);
    const AnimPoseSettings& s = w.settings;
    const int n = w.count;

    measureNodes(w);

    if (s.moveToCenter && nodes.cameraCount() >= 1) {
        const Vector3 c = finiteCenter(nodes);
        for (int i = 0; i < n; ++i) {
            Transform& t = nodes.transform(i);
            t.setTranslate(subtractVectors3(t.getTranslate(), c));
        }
    }

    if (s.spread != 0.0) {
        const Vector3 c = finiteCenter(nodes);
        for (int i = 0; i < n; ++i) {
            Transform& t = nodes.transform(i);
            Vector3 d = subtractVectors3(pivotOf(t), c);
            for (int k = 0; k < 3; ++k) {
                if (!s.spreadXYZ[k]) d[k] = 0.0;
            }
            t.setTranslate(addVectors3(t.getTranslate(), mul(d, s.spread / 100.0)));
        }
    }

    distribute(w);

    if (s.randomizeDistance > 0.0) {
        const double D = s.randomizeDistance;
        for (int i = 0; i < n; ++i) {
            restartRandom(int32_t(uint32_t(s.randomizeSeed) + uint32_t(i) + 1u));
            Vector3 offset;
            for (int k = 0; k < 3; ++k) {
                offset[k] = 2.0 * D * nextRandom() - D;
                if (!s.randomizeXYZ[k]) offset[k] = 0.0;
            }
            Transform& t = nodes.transform(i);
            t.setTranslate(addVectors3(t.getTranslate(), offset));
        }
    }

    Vector3 move = kZero;
    if (s.moveDistance > 0.0) {
        move = mul(s.moveDirectionVector, s.moveDistance);
        for (int i = 0; i < n; ++i) {
            Transform& t = nodes.transform(i);
            t.setTranslate(addVectors3(t.getTranslate(), move));
        }
    }

    const bool turnsAll = s.globalCenterRotation != kZero;
    const bool scalesAll = s.globalScale != kHundred;
    if (turnsAll || scalesAll ||
        (action.actionType != AnimPathAction::kPoseNone && action.useCommonCenter)) {
        layoutCenter = layoutCentreOf(w, move);
    }
    action.actionCenter = layoutCenter;
    const Vector3& C = layoutCenter;

    if (scalesAll) {
        const Vector3 g = scaleFactor(s.globalScale);
        const Matrix4 m = aboutPoint(C, makeScaleMatrix(g[0], g[1], g[2]));
        for (int i = 0; i < n; ++i) {
            if (nodes.inGroup(i)) continue;
            Transform& t = nodes.transform(i);
            placeNode(t, transformPoint(m, pivotOf(t)));
            t.setScale(animvec::mul(t.getScale(), g));
        }
    }

    if (s.localScale != kHundred) {
        const Vector3 l = scaleFactor(s.localScale);
        for (int i = 0; i < n; ++i) {
            Transform& t = nodes.transform(i);
            t.setScale(animvec::mul(t.getScale(), l));
        }
    }

    if (turnsAll) {
        const Vector3& r = s.globalCenterRotation;
        const Matrix4 m = aboutPoint(C, makeEulerRotationMatrix(r[0], r[1], r[2], "xyz"));
        for (int i = 0; i < n; ++i) {
            if (nodes.inGroup(i)) continue;
            Transform& t = nodes.transform(i);
            t.setMatrix(multiplyMatrices(t.getMatrix(), m));
        }
    }

    if (s.localCenterRotation != kZero) {
        for (int i = 0; i < n; ++i) {
            Transform& t = nodes.transform(i);
            t.setRotate(addVectors3(t.getRotate(), s.localCenterRotation));
        }
    }
}
