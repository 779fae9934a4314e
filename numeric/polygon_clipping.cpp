#include "numeric/polygon_clipping.h"

#include <cstring>

namespace numeric {

void insertClipPoints(Vector3D* corners, int& count, int leave, int enter, bool hasLeaving,
                      const Vector3D& leaving, bool hasEntering, const Vector3D& entering) {
    const int made = int(hasLeaving) + int(hasEntering);
    int at = 0;  // where the new points go
    if (enter > leave) {
        // The run lies inside the array: the tail from `enter` follows the new points.
        std::memmove(corners + leave + made, corners + enter, sizeof(Vector3D) * (count - enter));
        count = leave + made + (count - enter);
        at = leave;
    } else if (enter == 0) {
        // The run is the array's tail: the new points follow the kept corners.
        count = leave + made;
        at = leave;
    } else {
        // The run wraps past the end: the kept corners move to the front behind the new points.
        std::memmove(corners + made, corners + enter, sizeof(Vector3D) * (leave - enter));
        count = made + (leave - enter);
        at = 0;
    }
    if (hasLeaving) corners[at++] = leaving;
    if (hasEntering) corners[at] = entering;
}

bool clipPolygonToHalfSpace(int& count, Vector3D* corners, const Vector3D& n, double d,
                            int& added) {
    int leave = -1, enter = -1;
    bool hasLeaving = false, hasEntering = false;
    Vector3D leaving, entering;
    bool anyInside = false;
    int previous = count - 1;
    double sPrevious = dot(n, corners[previous]) - d;
    for (int i = 0; i < count; previous = i++) {
        const double s = dot(n, corners[i]) - d;
        anyInside = anyInside || s <= 0;
        if (sPrevious <= 0 && s > 0) {
            leave = i;
            hasLeaving = sPrevious != 0;
            if (hasLeaving)
                leaving =
                    lerpFromNearerEnd(corners[previous], corners[i], sPrevious / (sPrevious - s));
        } else if (sPrevious > 0 && s <= 0) {
            enter = i;
            hasEntering = s != 0;
            if (hasEntering)
                entering = lerpFromNearerEnd(corners[i], corners[previous], s / (s - sPrevious));
        }
        sPrevious = s;
    }
    if (enter < 0) {
        added = anyInside ? 0 : -1;
        if (anyInside) return false;
        count = 0;
        return true;
    }
    insertClipPoints(corners, count, leave, enter, hasLeaving, leaving, hasEntering, entering);
    added = int(hasLeaving) + int(hasEntering);
    return true;
}

namespace {

enum SlabSide { below, onLower, between, onUpper, above };

SlabSide slabSide(double s, double d1, double d2) {
    if (s < d1) return below;
    if (s == d1) return onLower;
    if (s < d2) return between;
    if (s == d2) return onUpper;
    return above;
}

// Where the polygon's boundary enters or leaves the slab: at the corner `index` (the end of the
// crossing edge), with the crossing point when one was made.
struct SlabCrossing {
    int index = 0;
    bool entry = false;
    bool hasPoint = false;
    Vector3D point;
};

struct SlabCrossings {
    SlabCrossing at[4];
    int size = 0;
    void add(int index, bool entry, bool hasPoint, const Vector3D& point = {}) {
        if (size < 4) at[size++] = {index, entry, hasPoint, point};
    }
};

// The point where the edge from p (value sp) to q (value sq) meets the plane n . x = plane,
// measured from q as the half-space clip does.
Vector3D crossing(const Vector3D& q, const Vector3D& p, double sq, double sp, double plane) {
    return lerpFromNearerEnd(q, p, (sq - plane) / (sq - sp));
}

// Splices the outside run from the exit record to the entry record.
void spliceRun(Vector3D* corners, int& count, const SlabCrossing& exit, const SlabCrossing& entry) {
    insertClipPoints(corners, count, exit.index, entry.index, exit.hasPoint, exit.point,
                     entry.hasPoint, entry.point);
}

}  // namespace

bool clipPolygonToSlab(int& count, Vector3D* corners, const Vector3D& n, double d1, double d2) {
    SlabCrossings records;
    bool strictlyOutside = false, aboveLower = false, belowUpper = false;
    int previous = count - 1;
    double sp = dot(n, corners[previous]);
    SlabSide from = slabSide(sp, d1, d2);
    for (int i = 0; i < count; previous = i++) {
        const double sq = dot(n, corners[i]);
        const SlabSide to = slabSide(sq, d1, d2);
        strictlyOutside = strictlyOutside || to == below || to == above;
        aboveLower = aboveLower || sq > d1;
        belowUpper = belowUpper || sq < d2;
        const Vector3D& p = corners[previous];
        const Vector3D& q = corners[i];
        if (to > from) {
            // Rising: in across the lower plane, out across the upper one.
            if (from == below) {
                const bool made = to != onLower;
                records.add(i, true, made, made ? crossing(q, p, sq, sp, d1) : Vector3D{});
                if (to == above) records.add(i, false, true, crossing(q, p, sq, sp, d2));
            } else if (to == above) {
                const bool made = from != onUpper;
                records.add(i, false, made, made ? crossing(q, p, sq, sp, d2) : Vector3D{});
            }
        } else if (to < from) {
            // Falling: the mirror image.
            if (from == above) {
                const bool made = to != onUpper;
                records.add(i, true, made, made ? crossing(q, p, sq, sp, d2) : Vector3D{});
                if (to == below) records.add(i, false, true, crossing(q, p, sq, sp, d1));
            } else if (to == below) {
                const bool made = from != onLower;
                records.add(i, false, made, made ? crossing(q, p, sq, sp, d1) : Vector3D{});
            }
        }
        sp = sq;
        from = to;
    }
    if (records.size == 0) {
        if (!strictlyOutside) return false;
        count = 0;
        return true;
    }
    // A slab of no thickness keeps nothing of a polygon that leaves it, and a polygon that meets
    // the slab in one of its planes only vanishes.
    if ((d1 == d2 && strictlyOutside) || !aboveLower || !belowUpper || records.size % 2 != 0) {
        count = 0;
        return true;
    }
    const SlabCrossing* r = records.at;
    const bool four = records.size == 4;
    if (!r[1].entry) {
        // entry, exit (, entry, exit): the inner run first, then the one wrapping to the start.
        SlabCrossing lastExit = four ? r[3] : r[1];
        if (four) {
            const int before = count;
            spliceRun(corners, count, r[1], r[2]);
            lastExit.index += count - before;
        }
        spliceRun(corners, count, lastExit, r[0]);
    } else {
        // exit, entry (, exit, entry): the later run first, so the earlier indices hold.
        if (four) spliceRun(corners, count, r[2], r[3]);
        spliceRun(corners, count, r[0], r[1]);
    }
    return true;
}

namespace {

double axisValue(const Vector3D& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vector3D unitAxis(int axis) {
    return {double(axis == 0), double(axis == 1), double(axis == 2)};
}

int clipToSlabsInOrder(int count, Vector3D* corners, const int (&axes)[3], const Vector3D& boxMin,
                       const Vector3D& boxMax) {
    if (count < 3) return 0;
    for (int axis : axes) {
        clipPolygonToSlab(count, corners, unitAxis(axis), axisValue(boxMin, axis),
                          axisValue(boxMax, axis));
        if (count < 3) return 0;
    }
    return count;
}

}  // namespace

int clipPolygonToBox(int count, Vector3D* corners, const Vector3D& normal, const Vector3D& boxMin,
                     const Vector3D& boxMax) {
    // The dominant axis of the normal, ties going to the later axis, is cut last.
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    const int k = az >= ax && az >= ay ? 2 : ay >= ax ? 1 : 0;
    const int axes[3] = {(k + 2) % 3, (k + 1) % 3, k};
    return clipToSlabsInOrder(count, corners, axes, boxMin, boxMax);
}

int clipPolygonToBoxInAxisOrder(int count, Vector3D* corners, const Vector3D& boxMin,
                                const Vector3D& boxMax) {
    const int axes[3] = {0, 1, 2};
    return clipToSlabsInOrder(count, corners, axes, boxMin, boxMax);
}

}  // namespace numeric
