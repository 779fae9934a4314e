#pragma once
// Nodes for the pose layout without a scene: each is a box of a given size centred on its pivot,
// with its own transform; its world box is that box's corners through the transform, the centre
// of several nodes the centre of their world boxes' union. Used by the layout's tests and its
// benchmark.

#include <vector>

#include "animation/pose_layout.h"
#include "core/matrix_ops.h"

class FakeLayoutNodes : public PoseLayoutNodes {
  public:
    struct Node {
        Transform transform;
        Vector3 size{1, 1, 1};
        bool grouped = false;
    };

    // count nodes of the size, their pivots along x from the given start, step apart.
    static FakeLayoutNodes row(int count, const Vector3& size, double start = 0.0,
                               double step = 0.0) {
        FakeLayoutNodes nodes;
        nodes.nodes.resize(size_t(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i) {
            nodes.nodes[size_t(i)].size = size;
            nodes.nodes[size_t(i)].transform.setTranslate({start + step * i, 0.0, 0.0});
        }
        return nodes;
    }

    int count() const override { return int(nodes.size()); }
    Transform& transform(int i) override { return nodes[size_t(i)].transform; }
    void layoutBounds(int i, bool /*lineFlag*/, Bounds3D& box, Vector3& centre) override {
        const Vector3& s = nodes[size_t(i)].size;
        box = Bounds3D({-s[0] / 2, 0.0, -s[2] / 2}, {s[0] / 2, s[1], s[2] / 2});
        centre = {0.0, s[1] / 2, 0.0};
        ++boundsQueries;
    }
    void previewBounds(int i, Bounds3D& box) override {
        const Vector3& s = nodes[size_t(i)].size;
        box = Bounds3D({-s[0] / 2, -s[1] / 2, -s[2] / 2}, {s[0] / 2, s[1] / 2, s[2] / 2});
        ++boundsQueries;
    }
    void worldBounds(int i, Bounds3D& box) override {
        const Node& node = nodes[size_t(i)];
        const Matrix4& m = node.transform.getMatrix();
        const Vector3 o = node.transform.getOrigin();
        box = Bounds3D();
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 p;
            for (int k = 0; k < 3; ++k)
                p[k] = o[k] + ((corner >> k) & 1 ? 0.5 : -0.5) * node.size[k];
            box.extend(transformPoint(m, p));
        }
    }
    Vector3 center() override {
        if (nodes.size() == 1) {
            const Transform& t = nodes[0].transform;
            return transformPoint(t.getMatrix(), t.getOrigin());
        }
        Bounds3D all;
        for (int i = 0; i < count(); ++i) {
            Bounds3D box;
            worldBounds(i, box);
            extendBox(all, box);
        }
        return boxCenter(all);
    }
    bool inGroup(int i) override { return nodes[size_t(i)].grouped; }
    int cameraCount() override { return cameras; }

    // The pivot of node i.
    Vector3 pivot(int i) const {
        const Transform& t = nodes[size_t(i)].transform;
        const Vector3 o = t.getOrigin(), tr = t.getTranslate();
        return {o[0] + tr[0], o[1] + tr[1], o[2] + tr[2]};
    }

    std::vector<Node> nodes;
    int cameras = 1;
    int boundsQueries = 0;
};
