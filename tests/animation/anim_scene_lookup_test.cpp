// The members animation's records make by class name, with the real primitive class registered:
// a unit null or a preset's placeholder must be a plain null, not the primitive class's default
// custom mesh.

#include <gtest/gtest.h>

#include "animation/anim_scene_lookup.h"
#include "core/scene_x.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"

namespace {

class AnimSceneLookupTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerObjectPClass(); }
    SceneX scene;
};

TEST_F(AnimSceneLookupTest, MadeNullsAndPlaceholdersArePlainNullPrimitives) {
    for (DAGNode* node : {animlookup::makeNullObject(&scene, "Word Group"),
                          animlookup::makePlaceholderObject(&scene, "Missing")}) {
        auto* primitive = dynamic_cast<ObjectP*>(node);
        ASSERT_NE(primitive, nullptr);
        EXPECT_TRUE(primitive->isNullObject());
        EXPECT_FALSE(primitive->isTextBlockNull());
        EXPECT_EQ(primitive->getPrimitiveType(), kPrimitiveNull);
    }
    EXPECT_NE(animlookup::findObject(&scene, "Word Group"), nullptr);
}

}  // namespace
