// The pose's layout of its elements, over the scene's nodes (pose_layout_scene_nodes.h).

#include "animation/anim_pose.h"
#include "animation/pose_layout_scene_nodes.h"

void AnimPose::arrangeElements(const PtrArray<DAGNode*>& nodes) {
    arrangeSegmentNodes(*this, nodes, poseSettings_, pathAction_, layoutCenter_);
}
