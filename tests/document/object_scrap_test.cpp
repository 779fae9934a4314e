// The program's own clipboard: copying objects with their texts, pasting them into the same or
// another scene (unique names, text characters linked to their own pasted blocks, parents
// rebuilt at the same world placement, the selection kept), the outline and curve lists that
// replace copied objects, and the material-layer store.

#include "document/object_scrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "materials/shader_block.h"
#include "materials/shader_color.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile_i.h"
#include "tests/document/text_objects.h"
#include "tests/document/undo_copy_program.h"
#include "tests/support/user_messages_recorder.h"
#include "text/profile_t.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace object_scrap_test {

ScrapObjectList listOf(std::initializer_list<Object*> objects) {
    ScrapObjectList list;
    for (Object* object : objects)
        list.append(object);
    return list;
}

std::vector<std::string> namesOf(const ScrapObjectList& objects) {
    std::vector<std::string> names;
    for (Object* object : objects)
        names.push_back(object->getName());
    return names;
}

std::vector<int> valuesOf(const IntArray& array) {
    return std::vector<int>(array.begin(), array.end());
}

TextBlock* blockShownBy(Object* object) {
    auto* face = dynamic_cast<ProfileT*>(object->getFaceProfile());
    return face ? face->getTextBlock() : nullptr;
}

::testing::AssertionResult sameWorldMatrix(DAGNode& a, DAGNode& b) {
    const Matrix4 ma = a.getWorldMatrix();
    const Matrix4& mb = b.getWorldMatrix();
    for (int i = 0; i < 16; ++i)
        if (std::fabs(ma[i] - mb[i]) > 1e-9)
            return ::testing::AssertionFailure()
                   << a.getName() << " and " << b.getName() << " differ at " << i << ": " << ma[i]
                   << " against " << mb[i];
    return ::testing::AssertionSuccess();
}

class ObjectScrapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        new ProfileI(&source, "Outline");
        new ObjectXStyle(&source, "Style");
        block = texttest::addTextObjects(source, "Hi", "Hi!", "Style", false, &characters);
        block->Origin = {1, 2, 3};
        ball = ObjectP::createSphereObject(&source, "Ball", 1);

        // A small arm: base turned a quarter about z, arm raised on it, hand out along the arm.
        base = ObjectP::createNullObject(&source, "Base", ObjectP::kNull3D);
        base->getTransform().setTranslate({10, 0, 0});
        base->getTransform().setRotate({0, 0, 90});
        arm = ObjectP::createCubeObject(&source, "Arm", 1, 4, 1);
        arm->setParentByName("Base");
        arm->getTransform().setTranslate({0, 5, 0});
        hand = ObjectP::createSphereObject(&source, "Hand", 0.5);
        hand->setParentByName("Arm");
        hand->getTransform().setTranslate({1, 0, 0});
        hand->getTransform().setScale({2, 2, 2});
    }

    undocopy::StartedDocumentProgram program;
    UserMessagesRecorder messages;
    SceneX source;
    SceneX other;
    ObjectScrap scrap;
    TextBlock* block = nullptr;
    std::vector<ObjectX*> characters;
    ObjectP* ball = nullptr;
    ObjectP* base = nullptr;
    ObjectP* arm = nullptr;
    ObjectP* hand = nullptr;
};

// Two characters of one text copy the text once, whole, with its block and editor companion.
TEST_F(ObjectScrapTest, CopyingTextTakesItsBlockOnceAndEveryCharacter) {
    EXPECT_FALSE(scrap.hasObjects());
    scrap.copyObjects(listOf({characters[2], characters[0], ball}));
    ASSERT_TRUE(scrap.hasObjects());
    ScrapObjectList copied;
    EXPECT_EQ(namesOf(scrap.getObjects(copied)),
              (std::vector<std::string>{"Hi H", "Hi i", "Hi !", "Ball"}));
    EXPECT_EQ(valuesOf(scrap.getTextBlockIndices()), (std::vector<int>{0, 0, 0, -1}));
    EXPECT_EQ(valuesOf(scrap.getParentIndices()), (std::vector<int>{-1, -1, -1, -1}));

    SceneX& scene = *scrap.getScene();
    EXPECT_STREQ(scene.getSceneName(), "Object Scrap");
    ASSERT_EQ(getTextBlockCount(&scene), 2);
    TextBlock* objectBlock = getTextBlock(&scene, 0);
    TextBlock* editor = getTextBlock(&scene, 1);
    EXPECT_EQ(objectBlock->findEditorBlock(), editor);
    EXPECT_EQ(editor->findObjectBlock(), objectBlock);
    EXPECT_EQ(objectBlock->getCharCount(), 3);
    // The originals are left as they were.
    EXPECT_EQ(block->findEditorBlock(), getTextBlock(&source, 1));
    EXPECT_EQ(source.getMemberCount(kMemberTypeObject), 7);
}

// Each paste makes a new set: unique names, its own linked block pair, every character showing
// the block of its own paste; pasting into the source scene leaves the originals alone.
TEST_F(ObjectScrapTest, EachPasteGetsUniqueNamesAndItsOwnBlocks) {
    scrap.copyObjects(listOf({characters[1], ball}));
    for (SceneX* target : {&other, &source}) {
        SCOPED_TRACE(target == &other ? "another scene" : "the same scene");
        const int objectsBefore = target->getMemberCount(kMemberTypeObject);
        const int blocksBefore = getTextBlockCount(target);
        std::set<TextBlock*> blocksSeen;
        for (int paste = 0; paste < 2; ++paste) {
            ScrapObjectList pasted;
            scrap.pasteObjects(pasted, *target, false);
            ASSERT_EQ(pasted.count(), 4);
            TextBlock* pastedBlock = blockShownBy(pasted[0]);
            ASSERT_NE(pastedBlock, nullptr);
            EXPECT_NE(pastedBlock, block);
            EXPECT_EQ(pastedBlock->getScene(), target);
            EXPECT_TRUE(blocksSeen.insert(pastedBlock).second) << "a block shared by two pastes";
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(blockShownBy(pasted[i]), pastedBlock) << pasted[i]->getName();
            // The official name is made unique among the member names, the block named after
            // it, the characters after the block's official name.
            const std::string suffix = paste == 0 ? "" : ".1";
            EXPECT_EQ(pastedBlock->getOfficialName(true), "Hi.1");
            EXPECT_EQ(pastedBlock->getName(), "Hi.1 Block" + suffix);
            EXPECT_EQ(namesOf(pasted), (std::vector<std::string>{
                                           "Hi.1 H" + suffix, "Hi.1 i" + suffix, "Hi.1 !" + suffix,
                                           std::string(pasted[3]->getName())}));
            TextBlock* editor = pastedBlock->findEditorBlock();
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->findObjectBlock(), pastedBlock);
        }
        std::set<std::string> names;
        for (int i = 0; i < target->getMemberCount(kMemberTypeObject); ++i)
            names.insert(target->getMember(kMemberTypeObject, i)->getName());
        EXPECT_EQ(int(names.size()), target->getMemberCount(kMemberTypeObject));
        EXPECT_EQ(target->getMemberCount(kMemberTypeObject), objectsBefore + 8);
        EXPECT_EQ(getTextBlockCount(target), blocksBefore + 4);
    }
    for (ObjectX* character : characters)
        EXPECT_EQ(blockShownBy(character), block);
    EXPECT_EQ(block->findEditorBlock()->findObjectBlock(), block);
    EXPECT_TRUE(messages.messages.empty());
}

// With the offset each pasted block moves by the preferences' duplication offset.
TEST_F(ObjectScrapTest, TheOffsetMovesPastedBlocks) {
    scrap.copyObjects(listOf({characters[0]}));
    for (bool offset : {false, true}) {
        ScrapObjectList pasted;
        scrap.pasteObjects(pasted, other, offset);
        TextBlock* pastedBlock = blockShownBy(pasted[0]);
        ASSERT_NE(pastedBlock, nullptr);
        const Vector3 expected = offset ? Vector3{51, -48, 3} : Vector3{1, 2, 3};
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(pastedBlock->Origin[k], expected[k]) << offset << " " << k;
    }
}

// A pasted object stands where its original stood: a child under its pasted parent, an object
// copied without its parent at the top level. In the source scene too, where the original
// parents still bear their names.
TEST_F(ObjectScrapTest, PastedObjectsKeepTheirWorldPlacement) {
    struct Case {
        const char* what;
        std::vector<ObjectP*> copied;
        std::vector<int> parentIndices;
    };
    const Case cases[] = {
        {"parent and child", {base, arm}, {-1, 0}},
        {"child alone", {arm}, {-1}},
        {"children before parents", {hand, arm, base}, {1, 2, -1}},
        {"grandchild without the middle", {hand, base}, {-1, -1}},
    };
    for (const Case& c : cases) {
        for (SceneX* target : {&other, &source}) {
            SCOPED_TRACE(std::string(c.what) + (target == &other ? ", another scene" : ", same"));
            ScrapObjectList list;
            for (ObjectP* object : c.copied)
                list.append(object);
            scrap.copyObjects(list);
            EXPECT_EQ(valuesOf(scrap.getParentIndices()), c.parentIndices);
            ScrapObjectList pasted;
            scrap.pasteObjects(pasted, *target, false);
            ASSERT_EQ(pasted.count(), int(c.copied.size()));
            for (size_t i = 0; i < c.copied.size(); ++i) {
                EXPECT_TRUE(sameWorldMatrix(*pasted[int(i)], *c.copied[i]));
                const int parent = c.parentIndices[i];
                DAGNode* expectedParent =
                    parent >= 0 ? static_cast<DAGNode*>(pasted[parent]) : target->getRootNode();
                EXPECT_EQ(pasted[int(i)]->getParent(), expectedParent) << pasted[int(i)]->getName();
            }
        }
    }
    // The originals did not move.
    EXPECT_EQ(arm->getParent(), base);
    EXPECT_EQ(hand->getParent(), arm);
}

// A character whose block is gone from the scrap is told once and pasted as it is.
TEST_F(ObjectScrapTest, ACharacterWithoutItsBlockIsToldAndPastedAsItIs) {
    scrap.copyObjects(listOf({characters[0], ball}));
    delete getTextBlock(scrap.getScene(), 0);  // the object block takes its editor with it
    ScrapObjectList pasted;
    scrap.pasteObjects(pasted, other, false);
    EXPECT_EQ(pasted.count(), 4);
    EXPECT_EQ(messages.messages, std::vector<std::string>(3, ObjectScrap::kLinkupErrorMessage));
    EXPECT_EQ(getTextBlockCount(&other), 0);
}

// A paste leaves the target's selection as it found it.
TEST_F(ObjectScrapTest, PastingKeepsTheSelection) {
    auto* chosen = ObjectP::createCubeObject(&other, "Chosen", 1, 1, 1);
    other.addToSelection(chosen, 0, false);
    scrap.copyObjects(listOf({ball, characters[0]}));
    ScrapObjectList pasted;
    scrap.pasteObjects(pasted, other, false);
    EXPECT_EQ(pasted.count(), 4);
    ASSERT_EQ(other.getSelectionCount(), 1);
    EXPECT_EQ(other.getFirstSelected(), chosen);
}

// Objects, outlines and curves replace each other; pasting with no objects changes nothing.
TEST_F(ObjectScrapTest, OutlinesCurvesAndObjectsReplaceEachOther) {
    InputProfile2Array outlines;
    outlines.append(InputProfile2());
    outlines[0].rotAngle = 30;
    CompositeCurve2Array curves;
    curves.append(CompositeCurve2());
    curves.append(CompositeCurve2());

    scrap.copyObjects(listOf({ball}));
    scrap.setCopiedOutlines(outlines);
    EXPECT_FALSE(scrap.hasObjects());
    EXPECT_EQ(scrap.getScene(), nullptr);
    ASSERT_EQ(scrap.getCopiedOutlines().count(), 1);
    EXPECT_EQ(scrap.getCopiedOutlines()[0].rotAngle, 30);
    outlines[0].rotAngle = 60;  // the scrap holds a copy
    EXPECT_EQ(scrap.getCopiedOutlines()[0].rotAngle, 30);

    const int before = other.getMemberCount(kMemberTypeObject);
    ScrapObjectList pasted;
    scrap.pasteObjects(pasted, other, true);
    EXPECT_EQ(pasted.count(), 0);
    EXPECT_EQ(other.getMemberCount(kMemberTypeObject), before);
    ScrapObjectList none;
    EXPECT_EQ(scrap.getObjects(none).count(), 0);

    scrap.setCopiedCurves(curves);
    EXPECT_EQ(scrap.getCopiedCurves().count(), 2);
    EXPECT_EQ(scrap.getCopiedOutlines().count(), 0);
    scrap.setCopiedOutlines(outlines);
    EXPECT_EQ(scrap.getCopiedCurves().count(), 0);

    scrap.copyObjects(listOf({ball}));
    EXPECT_TRUE(scrap.hasObjects());
    EXPECT_EQ(scrap.getCopiedOutlines().count(), 0);
    EXPECT_EQ(scrap.getCopiedCurves().count(), 0);
}

// One layer, one shader or a list of layers: each replaces the others; the store keeps copies
// and is left alone by copying objects or outlines.
TEST_F(ObjectScrapTest, TheMaterialLayerStoreHoldsOneKindAtATime) {
    ShaderBlock layer;
    layer.setBlendingAmount(0.25);
    ShaderColor shader(ColorF{1, 0, 0, 1});
    ShaderBlockArray layers;
    layers.append(layer);
    layers.append(ShaderBlock());

    struct Step {
        const char* what;
        void (*apply)(ObjectScrap&, const ShaderBlock&, const Shader&, const ShaderBlockArray&);
        bool hasLayer, hasShader;
        int layerCount;
    };
    const Step steps[] = {
        {"layers",
         [](ObjectScrap& s, const ShaderBlock&, const Shader&, const ShaderBlockArray& l) {
             s.setCopiedLayers(l);
         },
         false, false, 2},
        {"layer",
         [](ObjectScrap& s, const ShaderBlock& b, const Shader&, const ShaderBlockArray&) {
             s.setCopiedLayer(&b);
         },
         true, false, 0},
        {"shader",
         [](ObjectScrap& s, const ShaderBlock&, const Shader& h, const ShaderBlockArray&) {
             s.setCopiedShader(&h);
         },
         false, true, 0},
        {"layers again",
         [](ObjectScrap& s, const ShaderBlock&, const Shader&, const ShaderBlockArray& l) {
             s.setCopiedLayers(l);
         },
         false, false, 2},
        {"no layer",
         [](ObjectScrap& s, const ShaderBlock&, const Shader&, const ShaderBlockArray&) {
             s.setCopiedLayer(nullptr);
         },
         false, false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply(scrap, layer, shader, layers);
        scrap.copyObjects(listOf({ball}));
        scrap.setCopiedCurves({});
        EXPECT_EQ(scrap.getCopiedLayer() != nullptr, step.hasLayer);
        EXPECT_EQ(scrap.getCopiedShader() != nullptr, step.hasShader);
        ShaderBlockArray stored;
        EXPECT_EQ(scrap.getCopiedLayers(stored).count(), step.layerCount);
        if (step.hasLayer) {
            EXPECT_NE(scrap.getCopiedLayer(), &layer);
            EXPECT_TRUE(scrap.getCopiedLayer()->isEqual(layer));
            EXPECT_EQ(scrap.getCopiedLayer()->getBlendingAmount(), 0.25);
        }
        if (step.hasShader) {
            EXPECT_NE(scrap.getCopiedShader(), &shader);
            EXPECT_TRUE(scrap.getCopiedShader()->equalsSettings(shader));
        }
        if (step.layerCount > 0) {
            EXPECT_EQ(stored[0].getBlendingAmount(), 0.25);
        }
    }
}

}  // namespace object_scrap_test
