// Launch sequencing: the order in which a transition's elements set off (by birth, by selection,
// by position, from the inside out, at random), the window of the transition each element's
// journey takes (overlap, fragments sharing out their object's window, random gaps, clumps) and
// the ease curve of each journey.

#include <algorithm>
#include <cmath>

#include "animation/anim_scene_lookup.h"
#include "animation/anim_seed.h"
#include "animation/anim_transition.h"
#include "animation/anim_vectors.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene.h"
#include "core/seeded_random.h"
#include "objects/base/object.h"

namespace {

using SP = AnimSequenceParams;

// The seed of the tie-breaks of the spatial orders: fixed, so equal places always break the
// same way.
constexpr int32_t kTieBreakSeed = 1122455;
// Values closer than this count as level.
constexpr double kLevel = 0.01;

// A setting that is not a finite number acts as its default; others are kept in range.
double usable(double v, double fallback, double lo, double hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// ---------------------------------------------------------------- spatial orders

struct Placed {
    int32_t element;
    Bounds3D box;
};

Vector3 centreOf(const Bounds3D& b) {
    return {(b.minX + b.maxX) * 0.5, (b.minY + b.maxY) * 0.5, (b.minZ + b.maxZ) * 0.5};
}

// The value each spatial order compares, and whether a difference d (later minus earlier) puts
// the later one first.
double comparedValue(int32_t type, const Bounds3D& b, const Vector3& centre) {
    switch (type) {
        case SP::kTopBottom:
            return b.maxY;
        case SP::kBottomTop:
            return b.minY;
        case SP::kLeftRight:
            return b.minX;
        case SP::kRightLeft:
            return b.maxX;
        case SP::kFrontBack:
            return b.maxZ;
        case SP::kBackFront:
            return b.minZ;
        default: {
            const Vector3 c = centreOf(b);
            const double dx = c[0] - centre[0], dy = c[1] - centre[1], dz = c[2] - centre[2];
            return std::sqrt(dx * dx + dy * dy + dz * dz);
        }
    }
}

bool laterComesFirst(int32_t type, double d, double tieLater, double tieEarlier) {
    const bool level = std::fabs(d) < kLevel;
    switch (type) {
        case SP::kTopBottom:
        case SP::kRightLeft:
        case SP::kFrontBack:
            return d >= kLevel || (level && tieLater < tieEarlier);
        case SP::kOutIn:
            return d >= kLevel || (level && tieLater >= tieEarlier);
        default:
            return d <= -kLevel || (level && tieLater < tieEarlier);
    }
}

bool isSpatial(int32_t type) {
    return type >= SP::kTopBottom && type <= SP::kOutIn;
}

}  // namespace

// ---------------------------------------------------------------- the launch order

void AnimTransition::computeLaunchOrder() {
    applyElementParents(elementCaches_);
    const int32_t type = sequencing_.launchType;
    if (launchOrder_.count() > 0 && SP::isSelectionType(type)) return;
    if (sequencing_.launchSeed < 2) {
        // A tick count below 2 would ask for a new seed again at the next preparation.
        sequencing_.launchSeed = std::max(newAnimSeed() & 0x7fffffff, 2);
    }
    launchOrder_.setCount(0);
    const int n = elementCaches_.count();
    if (!SP::isSelectionType(type)) {
        for (int k = 0; k < n; ++k) {
            if (elementCaches_[k]->isTopLevelElement(false)) launchOrder_.append(k);
        }
    }

    if (type == SP::kRevBirth) {
        launchOrder_.reverse();
    } else if (type == SP::kRandom) {
        seededRandom(int32_t(uint32_t(sequencing_.launchSeed) + 1u));
        for (int i = 1; i < launchOrder_.count(); ++i) {
            const int j = int(double(seededRandom(0)) * (i + 1));
            if (j != 0 && j <= i) std::swap(launchOrder_[i], launchOrder_[i - j]);
        }
    } else if (SP::isSelectionType(type)) {
        // The selected elements first, in selection order (reversed for RevSelection), then the
        // rest in element order (reversed too).
        const bool reversed = type == SP::kRevSelection;
        auto takesPart = [](const AnimElementCache* cache) {
            return cache->getGroupNode() || cache->isTopLevelElement(false);
        };
        const int selected = scene_ ? scene_->getSelectionCount() : 0;
        for (int s = 0; s < selected; ++s) {
            SceneMember* member = scene_->getSelected(reversed ? selected - 1 - s : s);
            DAGNode* node = DAGNode::fromMember(member);
            if (!node) continue;
            int index = -1;
            const AnimElementCache* cache = node->getMemberType() == kMemberTypeGroup
                                                ? findCacheByGroup(elementCaches_, node, &index)
                                                : findCacheByObject(elementCaches_, node, &index);
            if (cache && takesPart(cache)) launchOrder_.appendUnique(index);
        }
        for (int s = 0; s < n; ++s) {
            const int k = reversed ? n - 1 - s : s;
            if (takesPart(elementCaches_[k])) launchOrder_.appendUnique(k);
        }
    } else if (isSpatial(type)) {
        PtrArray<Placed> placed(0, 10);
        Bounds3D all;
        for (int32_t k : launchOrder_) {
            Placed p{k, Bounds3D()};
            if (Object* object = animlookup::asObject(elementCaches_[k]->getObject())) {
                object->getWorldBoundsAt(p.box, kQualityRender);
            }
            extendBox(all, p.box);
            placed.append(p);
        }
        const Vector3 centre = all.isEmpty() ? Vector3{0, 0, 0} : centreOf(all);
        const int m = placed.count();
        PtrArray<double> tie(0, 10);
        seededRandom(kTieBreakSeed);
        for (int k = 0; k < m; ++k)
            tie.append(double(seededRandom(0)));
        // Each later entry that comes first by the order's rule takes the earlier place; the
        // tie-breaks stay with the places.
        for (int i = 0; i + 1 < m; ++i) {
            for (int j = i + 1; j < m; ++j) {
                const double d = animvec::finiteOr(comparedValue(type, placed[j].box, centre) -
                                                       comparedValue(type, placed[i].box, centre),
                                                   0.0);
                if (laterComesFirst(type, d, tie[j], tie[i])) std::swap(placed[i], placed[j]);
            }
        }
        for (int k = 0; k < m; ++k)
            launchOrder_[k] = placed[k].element;
    }
}

// ---------------------------------------------------------------- the ease curve

bool AnimTransition::usesEaseCurve() const {
    return usable(sequencing_.startEase, 0.0, 0.0, 100.0) > 0.0 ||
           usable(sequencing_.endEase, 0.0, 0.0, 100.0) > 0.0;
}

void AnimTransition::buildEaseCurve() {
    easeCurve_.clearPoints();
    easeCurve_.setType(Curve2::Bezier);
    if (!usesEaseCurve()) return;
    // The factor 0.0099 keeps the ease-in and ease-out below the whole journey up to 100.
    const double S = usable(sequencing_.startEase, 0.0, 0.0, 100.0) * 0.0099;
    const double E = usable(sequencing_.endEase, 0.0, 0.0, 100.0) * 0.0099;
    const double A = usable(sequencing_.easeAmount, 50.0, -100.0, 100.0) * 0.0099;
    const double a = std::fabs(A);
    const double k = a <= 0.5 ? 0.33333 : a >= 0.66666 ? 0.25 : 0.33333 - 0.5 * (a - 0.5);
    Vector2 P{a * S, 0.0}, Q{1.0 - a * E, 1.0};
    if (A < 0.0) {
        P = {0.0, a * S};
        Q = {1.0, 1.0 - a * E};
    }
    // The straight line through P and Q (vertical lines do not occur: P.x < Q.x).
    auto onPQ = [&](double x) {
        const double run = Q[0] - P[0];
        return std::fabs(run) > 0.0 ? P[1] + (Q[1] - P[1]) * (x - P[0]) / run : P[1];
    };
    const double Y0 = onPQ(S), Y1 = onPQ(1.0 - E);
    const double d = (1.0 - E) - S;
    const double m = std::fabs(d) >= 1e-5 ? (Y1 - Y0) / d : 1.0;
    const double c = Y0 - m * S;
    auto middle = [&](double x) { return m * x + c; };
    if (S > 0.0) {
        easeCurve_.addPoint(0.0, 0.0);
        easeCurve_.addPoint(P[0], P[1]);
        easeCurve_.addPoint(S - k * (S - a * S), m * a * S + c);
        easeCurve_.addPoint(S, Y0);
    }
    if (d > 0.0) {
        if (S == 0.0) easeCurve_.addPoint(0.0, 0.0);
        easeCurve_.addPoint(S + d / 3.0, middle(S + d / 3.0));
        easeCurve_.addPoint((1.0 - E) - d / 3.0, middle((1.0 - E) - d / 3.0));
        if (E == 0.0) easeCurve_.addPoint(1.0 - E, Y1);
    }
    if (E > 0.0) {
        const double x3 = (1.0 - E) + k * ((1.0 - a * E) - (1.0 - E));
        easeCurve_.addPoint(1.0 - E, Y1);
        easeCurve_.addPoint(x3, m * x3 + c);
        easeCurve_.addPoint(Q[0], Q[1]);
        easeCurve_.addPoint(1.0, 1.0);
    }
}

// ---------------------------------------------------------------- launch windows

void AnimTransition::computeLaunchWindow(int, int e) {
    ElementRun& run = runs_[e];
    const double overlap = usable(sequencing_.overlap, 0.0, 0.0, 1e9);
    const double P = (100.0 - overlap) / 100.0;
    const int N = ownPathCount_;
    auto window = [P](int rank, int count, double& start, double& end) {
        const double D = P + (1.0 - P) * count;
        if (rank < 0 || !(D > 0.0)) {
            start = 0.0;
            end = 1.0;
            return;
        }
        start = rank * (1.0 - P) / D;
        end = (rank * (1.0 - P) + 1.0) / D;
    };

    // An element without a rank of its own moves with the nearest earlier one that has one.
    int rank = run.pathIndex;
    for (int k = e - 1; rank < 0 && k >= 0; --k)
        rank = runs_[k].pathIndex;
    if (rank < 0 && runs_.count() > 0) rank = runs_[0].pathIndex;
    window(rank, N, run.launchStart, run.launchEnd);

    // With a separate overlap, the fragments of an object share out its window.
    Object* object = animlookup::asObject(elementCaches_[e]->getObject());
    const bool fragments = sequencing_.fragOverlapCheck && fragmentationParams_.Enabled != 0;
    if (!fragments || !object || !object->hasStateFlag(Object::kStateIsFragment)) return;
    DAGNode* parent = object->getParent();
    PtrArray<DAGNode*> wholeObjects(0, 10);
    for (int32_t k : evaluationOrder_) {
        if (k >= 0 && k < elementCaches_.count() && elementCaches_[k]->isTopLevelElement(true)) {
            wholeObjects.append(elementCaches_[k]->getObject());
        }
    }
    const int M = wholeObjects.count();
    if (M == 0) return;
    const int p = std::max(wholeObjects.indexOf(parent), 0);
    double A0 = 0.0, B0 = 1.0;
    window(p, M, A0, B0);
    int before = 0;
    for (int32_t k : evaluationOrder_) {
        if (k == e) break;
        const DAGNode* other =
            k >= 0 && k < elementCaches_.count() ? elementCaches_[k]->getObject() : nullptr;
        if (other && other->getParent() == parent) ++before;
    }
    const Object* parentObject = dynamic_cast<const Object*>(parent);
    const int n = parentObject ? parentObject->getNumFragments() : 0;
    const double Q = (100.0 - usable(sequencing_.fragOverlap, 0.0, 0.0, 1e9)) / 100.0;
    const double D2 = Q + (1.0 - Q) * n;
    if (!(D2 > 0.0)) return;
    run.launchStart = A0 + (B0 - A0) * before * (1.0 - Q) / D2;
    run.launchEnd = A0 + (B0 - A0) * (before * (1.0 - Q) + 1.0) / D2;
}

void AnimTransition::applyGapsAndClumps(int slot, int e, double& clumpLeader, int& clumpCount) {
    ElementRun& run = runs_[e];
    const double overlap = usable(sequencing_.overlap, 0.0, 0.0, 1e9);
    const double P = (100.0 - overlap) / 100.0;
    const int N = ownPathCount_;
    const double D = P + (1.0 - P) * N;
    const double G = D > 0.0 ? P / D : 0.0;
    const double startGaps = usable(sequencing_.startGaps, 0.0, -1e9, 1e9);
    const double endGaps = usable(sequencing_.endGaps, 0.0, -1e9, 1e9);
    const double clumps = usable(sequencing_.clumps, 0.0, -1e9, 1e9);
    if (startGaps > 0.0) {
        seededRandom(int32_t(slot + 1000));
        const double r = double(seededRandom(0));
        run.launchStart = std::clamp(run.launchStart + (0.5 - 0.01 * startGaps * r) * G, 0.0, 1.0);
    }
    if (endGaps > 0.0) {
        seededRandom(int32_t(slot + 2000));
        const double r = double(seededRandom(0));
        run.launchEnd = std::clamp(run.launchEnd + (0.5 - 0.01 * endGaps * r) * G, 0.0, 1.0);
    }
    if (clumps > 1.0) {
        if (clumpCount > 0) {
            const double b = std::min(usable(sequencing_.blendingRange, 0.25, -1e9, 1e9), 0.49);
            run.launchStart = clumpLeader + (run.launchStart - clumpLeader) * b;
            --clumpCount;
        } else {
            seededRandom(int32_t(slot + 100000));
            const double r = double(seededRandom(0));
            const double size = std::trunc((0.5 * r + 0.75) * clumps);
            clumpLeader = run.launchStart;
            clumpCount = int(std::min(size, 1e9)) - 1;
        }
    }
}
