#pragma once
// The pose layout's view of the scene: the element nodes of a pose in layout order, measured by
// the objects' own bounds queries, the pose's groups (a member of one moves with its group and is
// left out of the global scale and rotation) and the camera count of the scene. The centre of a
// set of nodes is the segment's (AnimTrackSegment::computeCenter), handed in by the pose.

#include <functional>
#include <unordered_set>

#include "animation/pose_layout.h"
#include "core/ptr_array.h"

class AnimGroup;
class AnimPathAction;
class AnimPoseSettings;
class AnimTrackSegment;
class DAGNode;
class Scene;

class ScenePoseLayoutNodes : public PoseLayoutNodes {
  public:
    // The centre of the nodes in the frame of their top-level ancestor.
    using CenterOfNodes = std::function<Vector3(const PtrArray<DAGNode*>& nodes)>;

    // Null entries (elements whose nodes were deleted) are left out. Group membership is looked
    // up once, here.
    ScenePoseLayoutNodes(Scene* scene, const PtrArray<DAGNode*>& nodes,
                         const PtrArray<AnimGroup*>& groups, CenterOfNodes centerOfNodes);

    int count() const override { return nodes_.count(); }
    Transform& transform(int i) override;
    // Objects answer with their hierarchy's box standing on y = 0; other nodes with their world
    // box moved the same way.
    void layoutBounds(int i, bool lineFlag, Bounds3D& box, Vector3& centre) override;
    void previewBounds(int i, Bounds3D& box) override;
    void worldBounds(int i, Bounds3D& box) override;
    Vector3 center() override;
    bool inGroup(int i) override;
    int cameraCount() override;

  private:
    Scene* scene_;
    PtrArray<DAGNode*> nodes_{0, 10};
    std::unordered_set<const DAGNode*> grouped_;
    CenterOfNodes centerOfNodes_;
};

// Arranges the segment's element nodes (in layout order) by the settings: the segment's groups,
// its centre of a set of nodes, its scene's cameras, and the older layout for data of animation
// version 3 or less. The pose's layoutCenter and its action's centre are set as
// arrangePoseElements sets them.
void arrangeSegmentNodes(AnimTrackSegment& segment, const PtrArray<DAGNode*>& nodes,
                         const AnimPoseSettings& settings, AnimPathAction& action,
                         Vector3& layoutCenter);
