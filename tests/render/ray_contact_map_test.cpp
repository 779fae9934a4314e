// The contact map tells where one object's surface comes near another's: it must say so wherever
// another object's triangle lies within the asked reach of a point (or the tie rule would miss
// ties there), and say no away from the other objects (or every ray would pay for a second look).

#include <gtest/gtest.h>

#include <vector>

#include "render/ray_contact_map.h"

namespace {

// Triangles as the engines keep them: x, y, z floats and three corners each.
struct Mesh {
    std::vector<float> vertices;
    std::vector<uint32_t> corners;
    Bounds3D box;

    void add(const Vector3& a, const Vector3& b, const Vector3& c) {
        for (const Vector3& p : {a, b, c}) {
            corners.push_back(uint32_t(vertices.size() / 3));
            for (int k = 0; k < 3; ++k)
                vertices.push_back(float(p[k]));
            box.extend(p);
        }
    }
    // The square [x0, x1] x [z0, z1] at height y, in two triangles.
    Mesh& square(double x0, double x1, double z0, double z1, double y) {
        add({x0, y, z0}, {x1, y, z0}, {x1, y, z1});
        add({x0, y, z0}, {x1, y, z1}, {x0, y, z1});
        return *this;
    }
    RayContactMap::Member member() const {
        return {box, vertices.data(), corners.data(), int(corners.size() / 3)};
    }
};

}  // namespace

TEST(RayContactMap, MarksWhereAnotherObjectsSurfaceComesNear) {
    Mesh floor, block, hanging, far;
    floor.square(-100, 100, -100, 100, 0);
    // A block's foot on the floor, a plate hanging well above it, an object far from both.
    block.square(10, 14, 20, 23, 0).square(10, 14, 20, 23, 5);
    hanging.square(-50, -40, -50, -40, 30);
    far.square(500, 510, 500, 510, 0);
    const RayContactMap map({floor.member(), block.member(), hanging.member(), far.member()});
    EXPECT_TRUE(map.hasContacts(0));
    EXPECT_TRUE(map.hasContacts(1));
    EXPECT_FALSE(map.hasContacts(2)) << "the plate hangs farther than the margin over the floor";
    EXPECT_FALSE(map.hasContacts(3));

    const Vector3 hair = {1e-4, 1e-4, 1e-4};
    struct Case {
        const char* label;
        uint32_t member;
        Vector3 point;
        Vector3 reach;
        bool near;
    };
    const Case cases[] = {
        {"the floor under the block's foot", 0, {12.0, 0.0, 21.5}, hair, true},
        {"the block's foot over the floor", 1, {12.0, 0.0, 21.5}, hair, true},
        {"the floor far from the block", 0, {-70.0, 0.0, 60.0}, hair, false},
        {"the floor under the hanging plate", 0, {-45.0, 0.0, -45.0}, hair, false},
        {"the block's top, away from the floor", 1, {12.0, 5.0, 21.5}, hair, false},
        // A reach along the floor that runs onto the block's foot, and one that stays clear.
        {"a long reach along the floor to the foot", 0, {9.6, 0.0, 21.5}, {0.6, 1e-4, 1e-4}, true},
        {"a long reach along the floor short of it", 0, {8.6, 0.0, 21.5}, {0.6, 1e-4, 1e-4}, false},
        {"a reach out of the floor's grid", 0, {99.99, 0.0, 0.0}, {1.0, 1e-4, 1e-4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const bool near = c.reach[0] <= map.markPad(c.member) &&
                                  c.reach[1] <= map.markPad(c.member) &&
                                  c.reach[2] <= map.markPad(c.member)
                              ? map.markedAt(c.member, c.point)
                              : map.nearAnother(c.member, c.point, c.reach);
        EXPECT_EQ(near, c.near);
        // The cells around the point answer alike wherever the point's own cell may be asked.
        EXPECT_EQ(map.nearAnother(c.member, c.point, c.reach), c.near);
    }
}
