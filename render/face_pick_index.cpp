#include "render/face_pick_index.h"

#include <algorithm>
#include <cmath>

#include "geometry/packed_obj_db.h"

namespace {

// The widening of each face's box, relative to the size of its coordinates: far beyond the
// rounding of a segment-box test, far below anything a user could aim at.
constexpr double kRelativePad = 1e-6;
// Segments whose coordinates exceed the mesh's size by more than this are left to the caller's
// scan: their own rounding could outgrow the widening.
constexpr double kFarSegment = 1e6;
// The walk runs a hair past the segment's end, for the same reason as the widening.
constexpr double kEndSlack = 1e-9;
// The cost of a face against a step down the tree. An index serves a few picks per state of the
// geometry, so its build is what counts: leaves of a dozen or so faces build four times faster
// than the renderer's fine trees (0.23 s against 0.85 s over 200,978 faces) and still answer a
// pick in microseconds.
constexpr double kPickFaceCost = 0.1;

// The build's callbacks read the widened boxes, indexed by face.
const KdBox& boxOf(void* boxes, int face) {
    return (*static_cast<const std::vector<KdBox>*>(boxes))[size_t(face)];
}

void faceBox(void* boxes, int face, KdBox& box) {
    box = boxOf(boxes, face);
}

bool clippedFaceBox(void* boxes, int face, const KdBox& clip, KdBox& box) {
    return boxIntersect(boxOf(boxes, face), clip, box);
}

double magnitude(const Vector3& p) {
    return std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
}

}  // namespace

KdFacePickIndex::KdFacePickIndex(const PackedObjDB& mesh) {
    const int faceCount = mesh.getFaceCount();
    const int vertexCount = mesh.getVertexCount();
    // Widened boxes by face, and the faces the tree holds (its index table).
    std::vector<KdBox> boxes(size_t(std::max(faceCount, 0)));
    std::vector<int> faces;
    faces.reserve(boxes.size());
    for (int f = 0; f < faceCount; ++f) {
        const PackedElement& element = mesh.elements[f];
        const int n = element.count;
        const int first = int(element.first);
        if (n < 3 || element.kind != kElementFace || first + n > mesh.corners.count()) continue;
        KdBox box{HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        bool valid = true;
        for (int i = 0; i < n && valid; ++i) {
            const int c = mesh.corners[first + i];
            valid = c >= 0 && c < vertexCount;
            if (!valid) break;
            const PackedVertex& v = mesh.vertices[c];
            const double p[3] = {v.x, v.y, v.z};
            for (int axis = 0; axis < 3; ++axis) {
                box[size_t(axis)] = std::min(box[size_t(axis)], p[axis]);
                box[size_t(axis + 3)] = std::max(box[size_t(axis + 3)], p[axis]);
            }
        }
        if (!valid) continue;
        if (!boxIsUsable(box)) {
            unindexed_.push_back(f);
            continue;
        }
        double reach = 0.0;
        for (double value : box)
            reach = std::max(reach, std::fabs(value));
        const double pad = kRelativePad * (1.0 + reach);
        for (int axis = 0; axis < 3; ++axis) {
            box[size_t(axis)] -= pad;
            box[size_t(axis + 3)] += pad;
        }
        boxes[size_t(f)] = box;
        faces.push_back(f);
    }
    // The boxes are only read while building: the walk (KdTree::traverse with a visitor of its
    // own) reads the tree alone and never the context.
    tree_.setObjects(&boxes, faces.data(), int(faces.size()));
    tree_.setFixedCost(kPickFaceCost);
    tree_.build(int(faces.size()), faceBox, clippedFaceBox);
}

bool KdFacePickIndex::collectFaces(const Vector3& start, const Vector3& end,
                                   std::vector<int>& out) const {
    const KdBox& root = tree_.getRootBox();
    double size = 0.0;
    if (boxIsUsable(root)) {
        for (double value : root)
            size = std::max(size, std::fabs(value));
    }
    const Vector3 d{end[0] - start[0], end[1] - start[1], end[2] - start[2]};
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(start[axis]) || !std::isfinite(end[axis])) return false;
    }
    if (d[0] == 0.0 && d[1] == 0.0 && d[2] == 0.0) return false;
    const double far = kFarSegment * (1.0 + size);
    if (magnitude(start) > far || magnitude(end) > far) return false;

    out.insert(out.end(), unindexed_.begin(), unindexed_.end());
    KdStack stack;
    tree_.traverse(stack, start, d, 1.0 + kEndSlack, true, false,
                   [&](const int* faces, int count, double&) {
                       out.insert(out.end(), faces, faces + count);
                       return false;
                   });
    return true;
}
