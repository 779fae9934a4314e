#pragma once
// KdFacePickIndex: the picking index over one mesh's faces (objects/base/object_services.h), a
// kd-tree (render/kd_tree.h) over the faces' boxes in the mesh's own frame. Picking asks it for
// the faces a segment may meet instead of boxing every face of the mesh for every ray.
//
// The answer is a superset of the faces whose exact box the segment meets: the tree holds each
// box widened by a hair relative to the coordinates and walks its planes with a margin, so that
// rounding can only add a face, never lose one. A face whose box the tree cannot hold (a corner
// that is not finite) is handed out with every answer. Faces the picking never tests (fewer than
// three corners, not a face, a corner naming no vertex) are left out.
//
// Built once for a mesh state and then only read; the mesh itself is not kept.

#include <vector>

#include "objects/base/object_services.h"
#include "render/kd_tree.h"

class PackedObjDB;

class KdFacePickIndex final : public FacePickIndex {
  public:
    explicit KdFacePickIndex(const PackedObjDB& mesh);

    bool collectFaces(const Vector3& start, const Vector3& end,
                      std::vector<int>& out) const override;

    const KdTree& tree() const { return tree_; }

  private:
    std::vector<int> unindexed_;  // faces that every answer holds
    KdTree tree_;
};
