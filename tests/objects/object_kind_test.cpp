// Which scene members answer as objects: every object class, and no other node or member, whatever
// member type code it carries. The answer stands in for a dynamic cast on the hot paths, so the
// cast is the oracle here.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/groups/group.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/fake_object_services.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/support/fake_materials.h"

namespace {

struct MemberCase {
    const char* what;
    std::function<SceneMember*(SceneX&)> make;
    bool isObject;
};

class ObjectKindTest : public ::testing::Test {
  protected:
    ObjectKindTest() : services_(fake) { new FakeMaterial(&scene, "defaultMtl"); }

    ScopedFakeMaterials materials;
    FakeObjectServices fake;
    ScopedService<ObjectServices> services_;
    SceneX scene;
};

TEST_F(ObjectKindTest, EveryMemberClassAnswersWhetherItIsAnObject) {
    const std::vector<MemberCase> cases = {
        {"primitive", [](SceneX& s) { return new ObjectP(&s, "P"); }, true},
        {"extruded", [](SceneX& s) { return new ObjectX(&s, "X"); }, true},
        {"cluster", [](SceneX& s) { return new ObjectC(&s, "C"); }, true},
        {"mesh object", [](SceneX& s) { return new TestMeshObject(&s, "M"); }, true},
        {"group", [](SceneX& s) { return new Group(&s, "G"); }, false},
        {"camera", [](SceneX& s) { return new CameraX(&s, "Cam"); }, false},
        {"light", [](SceneX& s) { return new LightX(&s, "L"); }, false},
        // A node filed under the object type code is still no object.
        {"plain node of the object type",
         [](SceneX& s) { return new TestNode(&s, "N", kMemberTypeObject); }, false},
        {"style, no node", [](SceneX& s) { return new ObjectXStyle(&s, "S"); }, false},
    };
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneMember* member = c.make(scene);
        auto* expected = dynamic_cast<Object*>(member);
        ASSERT_EQ(expected != nullptr, c.isObject);
        EXPECT_EQ(Object::fromMember(member), expected);
        DAGNode* node = DAGNode::fromMember(member);
        if (!node) continue;
        const DAGNode* constNode = node;
        EXPECT_EQ(node->asObject(), expected);
        EXPECT_EQ(constNode->asObject(), expected);
        EXPECT_EQ(Object::fromNode(node), expected);
        EXPECT_EQ(Object::fromNode(constNode), expected);
    }
    EXPECT_EQ(Object::fromMember(nullptr), nullptr);
    EXPECT_EQ(Object::fromNode(static_cast<DAGNode*>(nullptr)), nullptr);
    EXPECT_EQ(Object::fromNode(scene.getRoot()), nullptr);
}

}  // namespace
