#pragma once
// The working values of one pose layout, shared by its steps (animation/pose_layout.cpp) and the
// distributions over shapes (pose_layout_lines.cpp, pose_layout_curves.cpp,
// pose_layout_areas.cpp). Nothing of it outlives the call.

#include <cstdint>
#include <vector>

#include "animation/anim_pose_settings.h"
#include "animation/pose_layout.h"

struct PoseLayoutWork {
    PoseLayoutWork(PoseLayoutNodes& n, const AnimPoseSettings& s, bool older);

    PoseLayoutNodes& nodes;
    // The settings with every number finite (see pose_layout.h).
    AnimPoseSettings settings;
    bool olderRule;
    int count;

    // Per node: its box, the box's extents and the centre the bounds query gave.
    std::vector<Bounds3D> boxes;
    std::vector<Vector3> sizes;
    std::vector<Vector3> centres;
    Vector3 totals{0, 0, 0};
    // The union of the nodes' world boxes before the distribution, and its centre.
    Bounds3D overall;
    Vector3 W{0, 0, 0};
    // The cylinder's radius (0 unless the cylinder wrapped the nodes).
    double cylinderRadius = 0.0;

    // The shape's size, its parameters and its two radii.
    double S() const { return settings.distributeSize; }
    double p1() const { return settings.distributeParam1; }
    double p2() const { return settings.distributeParam2; }
    double R1 = 0.0;
    double R2 = 0.0;
    // Start and length of an arc as fractions of a turn.
    double a0 = 0.0;
    double span = 1.0;

    // The height of element i's centre above its base.
    double E(int i) const { return centres[i][1] + boxes[i].minY; }
};

// The node's pivot (origin + translate).
Vector3 pivotOf(const Transform& t);
// Puts the node's pivot on p (translate = p - origin); the rotation, when given, replaces its
// angles; the scale stays.
void placeNode(Transform& t, const Vector3& p);
void placeNode(Transform& t, const Vector3& p, const Vector3& rotation);
// Restarts the program's random stream from the seed (the value it gives is not used).
void restartRandom(int32_t seed);
// The next value of the stream, in [0, 1).
double nextRandom();
// A seed from a setting: its integer part, kept within 32 bits.
int32_t seedOf(double value);

// The distributions over shapes; each places every node.
void distributeLines(PoseLayoutWork& work);
void distributeCircles(PoseLayoutWork& work);
void distributeRectangles(PoseLayoutWork& work);
void distributeFilled(PoseLayoutWork& work);
void pushOut(PoseLayoutWork& work);
void spreadOnPlane(PoseLayoutWork& work);
void wrapOnCylinder(PoseLayoutWork& work);
