#pragma once
// The pose layout: moves the element nodes of a pose to the arrangement its layout settings
// (AnimPoseSettings) describe: their centre moved to the origin, spread apart, distributed over a
// shape (lines, circles, rectangles, filled discs and grids, a push away from the centre, a
// scatter on the ground or a wall, a wrap around a cylinder), displaced at random, moved, scaled
// and rotated as a whole and one by one. It also sets the pose's layout centre and the path
// action's centre, about which the action turns elements in common-centre mode.
//
// Everything is a function of the nodes' present transforms and bounds, the settings and the
// scene's camera count; the only random numbers come from the program's one stream restarted
// from the settings' seeds, so the same pose lays out the same way every time.
//
// The layout sees the nodes through PoseLayoutNodes, which the pose binds to the scene's nodes
// (its element list, the pose's groups and the segment's centre of a set of nodes).
//
// Bad input: no nodes change nothing; settings that are not finite numbers act as their
// defaults, and settings beyond 1e9 either way as 1e9 (so that no formula overflows); elements
// of no extent go to the start of their line or arc; shapes whose size is 0 put their elements
// at the shape's centre.

#include "core/bounds3d.h"
#include "core/transform.h"
#include "core/vectors.h"

class AnimPathAction;
class AnimPoseSettings;

// The nodes a layout arranges, in layout order.
class PoseLayoutNodes {
  public:
    virtual ~PoseLayoutNodes() = default;
    virtual int count() const = 0;
    // The node's transform, which the layout reads and writes.
    virtual Transform& transform(int i) = 0;
    // The box of the node and its descendants laid on the ground: x and z centred on 0, the base
    // at y = 0; centre receives the box's centre (0, h / 2, 0). lineFlag is set for the line
    // shapes. For data of animation version 4 and later.
    virtual void layoutBounds(int i, bool lineFlag, Bounds3D& box, Vector3& centre) = 0;
    // The node's own box at preview quality (older data).
    virtual void previewBounds(int i, Bounds3D& box) = 0;
    // The node's world box as it stands now.
    virtual void worldBounds(int i, Bounds3D& box) = 0;
    // The centre of all the nodes in the frame of their top-level ancestor.
    virtual Vector3 center() = 0;
    // Whether the node is a member of one of the pose's groups (a group moves as one).
    virtual bool inGroup(int i) = 0;
    // The number of cameras of the pose's scene.
    virtual int cameraCount() = 0;
};

// Arranges the nodes. olderRule selects the layout of data of animation version 3 or less.
// layoutCenter is recomputed when a global rotation, a global scale or the action's common
// centre needs it, and kept otherwise; the action's actionCenter becomes it. With no nodes
// nothing changes.
void arrangePoseElements(PoseLayoutNodes& nodes, const AnimPoseSettings& settings, bool olderRule,
                         AnimPathAction& action, Vector3& layoutCenter);
