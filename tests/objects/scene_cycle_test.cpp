// Save/load cycles of whole scenes with every member class registered: a scene written, read and
// written again gives the same bytes, and further cycles change nothing; a damaged load leaves
// the scene as its next load would give it.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/scene_x.h"
#include "profiles/profile.h"
#include "profiles/profile_i.h"
#include "profiles/profile_m.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/support/fake_materials.h"
#include "tests/support/keyword_fixtures.h"
#include "tests/text/text_block_support.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

class SceneCycleTest : public ::testing::Test {
  protected:
    SceneCycleTest() {
        registerTestMemberClasses();
        registerTestMeshObjectClass();
        registerTextBlockClass();
        registerProfileClasses();
    }

    ScopedFakeMaterials materials_;
    textblocks::EmptyCatalogue catalogue_;
};

// Every member's name, and whether two members share one.
::testing::AssertionResult namesAreUnique(const SceneX& scene) {
    std::set<std::string> seen;
    for (int type = 0; type < kMemberTypeCount; ++type) {
        for (int i = 0; i < scene.getMemberCount(type); ++i) {
            const std::string name = scene.getMember(type, i)->getName();
            if (name.empty()) continue;
            if (!seen.insert(name).second) {
                return ::testing::AssertionFailure() << "two members are named " << name;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

int memberTotal(const SceneX& scene) {
    int total = 0;
    for (int type = 0; type < kMemberTypeCount; ++type)
        total += scene.getMemberCount(type);
    return total;
}

// Reads the text, then reads each written form back three times: every written form must be the
// text of the cycle before, with the same members and no shared names.
void expectStableCycles(const std::string& text, const std::string& what) {
    SceneX first;
    std::string error;
    ASSERT_EQ(loadSceneText(text, first, &error), 0) << what << ": " << error;
    const std::string written = writeSceneText(first);
    const int members = memberTotal(first);
    EXPECT_TRUE(namesAreUnique(first)) << what;
    std::string previous = written;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SceneX scene;
        error.clear();
        ASSERT_EQ(loadSceneText(previous, scene, &error), 0) << what << ": " << error;
        EXPECT_EQ(error, "") << what << ", cycle " << cycle;
        EXPECT_EQ(memberTotal(scene), members) << what << ", cycle " << cycle;
        EXPECT_TRUE(namesAreUnique(scene)) << what << ", cycle " << cycle;
        const std::string again = writeSceneText(scene);
        EXPECT_EQ(again, previous) << what << ", cycle " << cycle;
        previous = again;
    }
}

// A scene with a member of each kind the registered classes give, built through their
// constructors: nodes under nodes, a group, a camera, materials, a mesh object, text blocks with
// runs and characters (one named as a companion would be), character profiles and profiles.
void buildEveryKind(SceneX& scene) {
    auto* group = new TestNode(&scene, "Group", kMemberTypeGroup);
    auto* camera = new TestNode(&scene, "Cam", kMemberTypeCamera);
    camera->getTransform().setTranslate({0, 0, 40});
    auto* shiny = new TestMaterial(&scene, "Gold \"24k\"");
    shiny->shine = 0.1;
    auto* node = new TestNode(&scene, "Child");
    node->setParentByName("Group");
    node->material.set(scene.getNameTable(), shiny->getName());
    node->getTransform().setRotate({10, 20, 30});
    auto* grandchild = new TestNode(&scene, "Grandchild");
    grandchild->setParentByName("Child");
    auto* mesh = new TestMeshObject(&scene, "Mesh");
    mesh->setParentByName(group->getName());
    auto* fake = new FakeMaterial(&scene, "Brass");
    fake->shine = 0.75;

    // The block named as the first block's companion would be named when read.
    for (const char* name : {"TextBlock - Editor TextBlock", "Hello Block", "TextBlock"}) {
        auto* block = new TextBlock(&scene, name);
        block->addAttr();
        TextAttr* big = block->addAttr();
        big->Size = 20;
        textblocks::appendText(*block, "Hi", 0);
        textblocks::appendText(*block, "\r", 0);
        textblocks::appendText(*block, "there", 1);
        block->findEditorBlock()->copyContents(*block);
        new ProfileT(&scene, (std::string(name) + " H").c_str(), block, 0);
    }
    new ProfileI(&scene, "Stored outline");
    new ProfileM(&scene, "Animated outline");
    (void)grandchild;
}

TEST_F(SceneCycleTest, FixturesAndEveryKindComeBackByteForByte) {
    expectStableCycles(keywordFixture("nested_nodes_scene.txt"), "nested_nodes_scene.txt");
    expectStableCycles(keywordFixture("object_scene.txt"), "object_scene.txt");

    SceneX built;
    buildEveryKind(built);
    ASSERT_TRUE(namesAreUnique(built));
    const std::string text = writeSceneText(built);
    expectStableCycles(text, "every kind");
    // The first read already gives the scene as built.
    SceneX read;
    std::string error;
    ASSERT_EQ(loadSceneText(text, read, &error), 0) << error;
    EXPECT_EQ(memberTotal(read), memberTotal(built));
    EXPECT_EQ(writeSceneText(read), text);
}

TEST_F(SceneCycleTest, BlockNamedLikeACompanionKeepsItsEditor) {
    // Read from a file, a block starts under the class name, and its companion takes the name
    // "TextBlock - Editor TextBlock", which the block itself bears in the file.
    SceneX built;
    auto* block = new TextBlock(&built, "TextBlock - Editor TextBlock");
    textblocks::appendText(*block, "A", 0);
    block->addAttr();
    const std::string text = writeSceneText(built);

    SceneX read;
    std::string error;
    ASSERT_EQ(loadSceneText(text, read, &error), 0) << error;
    EXPECT_EQ(getTextBlockCount(&read), 2);
    TextBlock* object = findTextBlock(&read, "TextBlock - Editor TextBlock");
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->findEditorBlock(), nullptr);
    EXPECT_STREQ(object->findEditorBlock()->getName(),
                 "TextBlock - Editor TextBlock - Editor TextBlock");
    EXPECT_EQ(object->findEditorBlock()->findObjectBlock(), object);
    EXPECT_TRUE(namesAreUnique(read));
    EXPECT_EQ(writeSceneText(read), text);
}

TEST_F(SceneCycleTest, MemberNamedLikeTheRootIsRenamed) {
    const std::string text =
        "begin SceneX\n begin TestNode\n  name \"root\"\n  parent \"root\"\n end TestNode\nend SceneX\n";
    SceneX read;
    std::string error;
    ASSERT_EQ(loadSceneText(text, read, &error), 0);
    EXPECT_NE(error.find("duplicate member name <<root>>"), std::string::npos) << error;
    EXPECT_EQ(read.findMemberByName("root"), read.getRoot());
    SceneMember* node = read.findMemberByName("root.1");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(DAGNode::fromMember(node)->getParent(), read.getRoot());
    EXPECT_TRUE(namesAreUnique(read));
    expectStableCycles(writeSceneText(read), "root");
}

TEST_F(SceneCycleTest, DamagedLoadIsRepairedAtOnce) {
    // Each block ends the file without its "end" lines: a character names a run that does not
    // exist, and the link names an editor (or an object block) that the file never holds.
    const std::string head =
        "begin SceneX\n"
        " begin TextBlock\n"
        "  name \"Broken Block\"\n";
    const std::string tail =
        "  begin TextAttr\n"
        "  end TextAttr\n"
        "  begin TextChar\n"
        "   Char 65\n"
        "   AttrIndex 7\n"
        "  end TextChar\n";
    for (const std::string link :
         {"  EditorTextBlock \"Missing editor\"\n", "  ObjectTextBlock \"Missing object\"\n",
          "  EditorTextBlock \"Broken Block\"\n"}) {
        SceneX read;
        std::string error;
        loadSceneText(head + link + tail, read, &error);
        TextBlock* block = findTextBlock(&read, "Broken Block");
        ASSERT_NE(block, nullptr) << link;
        EXPECT_TRUE(textblocks::runsAreConsistent(*block)) << link;
        TextBlock* editor = block->findEditorBlock();
        ASSERT_NE(editor, nullptr) << link;
        EXPECT_EQ(editor->findObjectBlock(), block) << link;
        EXPECT_EQ(textblocks::textOf(*editor), "A") << link;
        EXPECT_TRUE(namesAreUnique(read)) << link;
        // What the next load gives is what this one gave.
        const std::string text = writeSceneText(read);
        expectStableCycles(text, link);
    }
}

}  // namespace
