// The object base member: its keyword lines, scenes of objects saved and reloaded, damaged
// blocks, material stacks per part, copies in every mode, flags and settings.

#include "objects/base/object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/objects/test_meshes.h"
#include "tests/support/fake_materials.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/keyword_fixtures.h"

namespace {

class ObjectTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerTestMeshObjectClass(); }

    ObjectTest() { new FakeMaterial(&scene, "defaultMtl"); }

    TestMeshObject* make(const char* name) { return new TestMeshObject(&scene, name); }

    // The object's own lines: after the node's transform lines, before its stacks.
    static std::string objectLines(TestMeshObject& o) {
        const std::string text = blockText(o);
        const size_t from = text.find(" scale ");
        const size_t start = text.find('\n', from) + 1;
        const size_t end = text.find(" begin MaterialStack");
        return text.substr(start, end - start);
    }

    ScopedFakeMaterials materials;
    SceneX scene;
};

// Reads a scene as a tolerant loader does: a failing command is counted and the read goes on.
LoadResult loadSceneTolerantly(const std::string& text, SceneX& scene) {
    SceneLoader loader(&scene);
    LoadResult result = loadText(text, loader);
    if (result.finalDepth > 1) scene.finishLoading();
    return result;
}

TestMeshObject* objectNamed(SceneX& scene, const char* name) {
    return dynamic_cast<TestMeshObject*>(scene.findMember(kMemberTypeObject, name));
}

}  // namespace

TEST_F(ObjectTest, NewObjectTakesTheDefaults) {
    setDefaultHardShadingAngle(33.0);
    TestMeshObject* o = make("New");
    setDefaultHardShadingAngle(40.0);
    EXPECT_EQ(o->getMemberType(), kMemberTypeObject);
    EXPECT_EQ(o->getHardShadingAngle(), 33.0);
    EXPECT_EQ(o->getStateFlags(), 136u);
    EXPECT_TRUE(o->hasFlag(DAGNode::kLinkChildren));
    EXPECT_FALSE(o->hasFlag(DAGNode::kOpenHierarchy));
    EXPECT_EQ(o->getSmoothness(), 100.0);
    EXPECT_EQ(o->getSmoothnessPreview(), 20.0);
    EXPECT_EQ(o->getSmoothnessRender(), 50.0);
    EXPECT_EQ(o->getOpacity(), 1.0);
    EXPECT_EQ(o->getPlacementScale(), (Vector3{1, 1, 1}));
    EXPECT_TRUE(o->getWarpMatrix().isIdentity());
    EXPECT_EQ(o->getRayTree(), nullptr);
    EXPECT_EQ(o->getObjectKind(), Object::kKindPlain);
}

TEST_F(ObjectTest, ObjectLinesFollowTheFragmentRoleAndTheAngle) {
    struct Case {
        const char* label;
        uint32_t stateBits;
        double angle;
        const char* lines;
    } cases[] = {
        {"plain", 0, 40.0, " hardShadingAngle 40\n"},
        {"fragmented", Object::kStateHasFragments, 12.5,
         " has_fragments 1\n num_fragments 4\n hardShadingAngle 12.5\n"},
        {"fragment", Object::kStateIsFragment, 0.0,
         " is_fragment 1\n fragment_index 2\n hardShadingAngle 0\n"},
        {"both", Object::kStateHasFragments | Object::kStateIsFragment, 40.0,
         " has_fragments 1\n num_fragments 4\n hardShadingAngle 40\n"},
        {"negative angle", 0, -7.25, " hardShadingAngle -1.0\n"},
        {"angle not a number", 0, std::nan(""), " hardShadingAngle -1.0\n"},
    };
    for (const Case& c : cases) {
        TestMeshObject* o = make(c.label);
        o->setStateFlag(c.stateBits, true);
        o->setNumFragments(4);
        o->setFragmentIndex(2);
        o->setHardShadingAngle(c.angle, false);
        EXPECT_EQ(objectLines(*o), c.lines) << c.label;
    }
}

TEST_F(ObjectTest, ObjectKeywordsSetTheirFieldsAndIgnoreAnimateFragments) {
    TestMeshObject* o = make("Read");
    o->setStateFlag(Object::kStateAnimateFragments, false);
    LoadResult load = readBlockInto(
        "begin TestMeshObject\n"
        " has_fragments on\n num_fragments 9\n is_fragment 1\n fragment_index 3\n"
        " animate_fragments on\n hardShadingAngle -1.0\n"
        "end TestMeshObject\n",
        *o);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_TRUE(o->hasStateFlag(Object::kStateHasFragments));
    EXPECT_TRUE(o->hasStateFlag(Object::kStateIsFragment));
    EXPECT_FALSE(o->hasStateFlag(Object::kStateAnimateFragments));
    EXPECT_EQ(o->getNumFragments(), 9);
    EXPECT_EQ(o->getFragmentIndex(), 3);
    EXPECT_EQ(o->getHardShadingAngle(), -1.0);
    // Zero clears the role bits again.
    readBlockInto("begin TestMeshObject\n has_fragments 0\n is_fragment off\nend TestMeshObject\n",
                  *o);
    EXPECT_FALSE(o->hasStateFlag(Object::kStateHasFragments | Object::kStateIsFragment));
}

TEST_F(ObjectTest, SceneOfObjectsSavesAndReloadsEqual) {
    auto* gold = new FakeMaterial(&scene, "Gold");
    gold->shine = 0.5;
    new FakeMaterial(&scene, "Glass \"clear\"");
    TestMeshObject* base = make("Base");
    TestMeshObject* arm = make("Arm");
    TestMeshObject* hand = make("Hand");
    arm->setParentByName("Base");
    hand->setParentByName("Arm");
    base->getTransform().setTranslate({1, 2, 3});
    arm->getTransform().setRotate({0, 0, 45});
    hand->getTransform().setScale({-1, 1, 1});
    arm->setStateFlag(Object::kStateHasFragments, true);
    arm->setNumFragments(4);
    hand->setStateFlag(Object::kStateIsFragment, true);
    hand->setFragmentIndex(3);
    hand->setHardShadingAngle(-3, false);
    base->setHardShadingAngle(22.5, false);

    MaterialStack layered;
    MaterialStackItem* top = layered.appendItem();
    top->setMaterialName(scene.getNameTable(), "Gold");
    top->mappingStyle = kMappingUV;
    MaterialStackItem* under = layered.appendItem();
    under->setMaterialName(scene.getNameTable(), "Glass \"clear\"");
    under->mappingStyle = kMappingCylindricalZ;
    under->blendingStyle = 3;
    under->blendingAmount = 0.25;
    Transform t;
    t.setRotate({0, 0, 30});
    under->setTextureTransform(t);
    under->applyObjectMatrix = makeTranslationMatrix(5, 6, 7);
    base->setMaterialStack(0, &layered, Object::kFront);
    base->setMaterialStack(2, &layered, Object::kFront);  // part 1 in between, empty
    hand->getMaterialStack(1, Object::kFront);            // a default stack per part
    // Warps are the animation's, evaluated per frame: not part of the saved object.
    WarpInstance warp;
    base->addWarpInstance(warp);

    const std::string text = writeSceneText(scene);
    SceneX copy;
    std::string error;
    ASSERT_EQ(loadSceneText(text, copy, &error), 0) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(writeSceneText(copy), text);

    TestMeshObject* base2 = objectNamed(copy, "Base");
    TestMeshObject* arm2 = objectNamed(copy, "Arm");
    TestMeshObject* hand2 = objectNamed(copy, "Hand");
    ASSERT_TRUE(base2 && arm2 && hand2);
    EXPECT_EQ(arm2->getParent(), base2);
    EXPECT_EQ(hand2->getParent(), arm2);
    EXPECT_EQ(hand2->getTransform().getScale(), (Vector3{-1, 1, 1}));
    EXPECT_TRUE(arm2->hasStateFlag(Object::kStateHasFragments));
    EXPECT_EQ(arm2->getNumFragments(), 4);
    EXPECT_TRUE(hand2->hasStateFlag(Object::kStateIsFragment));
    EXPECT_EQ(hand2->getFragmentIndex(), 3);
    EXPECT_EQ(hand2->getHardShadingAngle(), -1.0);
    EXPECT_EQ(base2->getHardShadingAngle(), 22.5);
    EXPECT_EQ(base2->getWarpInstances().count(), 0);

    ASSERT_EQ(base2->savedFront.count(), 3);
    EXPECT_EQ(base2->savedFront[1].getItemCount(), 0);
    const MaterialStack& read = base2->savedFront[2];
    ASSERT_EQ(read.getItemCount(), 2);
    EXPECT_EQ(read.getItem(0)->getMaterial(), copy.findMember(kMemberTypeMaterial, "Gold"));
    EXPECT_EQ(read.getItem(1)->getMaterial(),
              copy.findMember(kMemberTypeMaterial, "Glass \"clear\""));
    EXPECT_EQ(read.getItem(1)->mappingStyle, kMappingCylindricalZ);
    EXPECT_EQ(read.getItem(1)->blendingStyle, 3);
    EXPECT_TRUE(read.getItem(1)->hasTextureTransform());
    EXPECT_EQ(read.getItem(1)->applyObjectMatrix.getTranslation(), (Vector3{5, 6, 7}));
    // The working stacks are refilled from the saved ones when the block ends.
    ASSERT_EQ(base2->workingFront.count(), 3);
    EXPECT_TRUE(base2->workingFront[2].sameMaterialNames(read));
    ASSERT_EQ(hand2->savedFront.count(), 2);
    EXPECT_TRUE(hand2->savedFront[1].firstIsDefaultMaterial());

    // The world placement of the reloaded hierarchy is the same.
    const Matrix4& w1 = hand->getWorldMatrix();
    const Matrix4& w2 = hand2->getWorldMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(w1[i], w2[i], 1e-9) << i;
}

TEST_F(ObjectTest, HandWrittenSceneReadsBack) {
    SceneX read;
    std::string error;
    ASSERT_EQ(loadSceneText(keywordFixture("object_scene.txt"), read, &error), 0) << error;
    EXPECT_EQ(error, "");
    TestMeshObject* lamp = objectNamed(read, "Lamp");
    TestMeshObject* shade = objectNamed(read, "Shade");
    ASSERT_TRUE(lamp && shade);
    EXPECT_EQ(shade->getParent(), lamp);
    EXPECT_EQ(lamp->getTransform().getTranslate(), (Vector3{0, 50, 0}));
    EXPECT_EQ(lamp->getHardShadingAngle(), 30.0);
    EXPECT_TRUE(shade->hasStateFlag(Object::kStateIsFragment));
    EXPECT_EQ(shade->getFragmentIndex(), 1);
    ASSERT_EQ(shade->savedFront.count(), 2);
    const MaterialStackItem* brass = shade->savedFront[1].getItem(0);
    ASSERT_NE(brass, nullptr);
    EXPECT_EQ(brass->getMaterial(), read.findMember(kMemberTypeMaterial, "Brass"));
    EXPECT_EQ(brass->mappingStyle, kMappingSpherical);
    EXPECT_EQ(brass->tilingX, 2.0);
    EXPECT_EQ(static_cast<FakeMaterial*>(brass->getMaterial())->shine, 0.75);
    // The written form of what was read reads back to the same text.
    const std::string text = writeSceneText(read);
    SceneX again;
    ASSERT_EQ(loadSceneText(text, again, &error), 0) << error;
    EXPECT_EQ(writeSceneText(again), text);
}

TEST_F(ObjectTest, DamagedObjectBlocksLeaveTheRestOfTheSceneLoaded) {
    struct Case {
        const char* label;
        const char* body;   // lines inside the damaged object's block
        const char* error;  // part of the first error
    } cases[] = {
        {"negative stack index", "  begin MaterialStack -1\n  end MaterialStack\n", "-1"},
        {"stack index past the parts", "  begin MaterialStack 6\n  end MaterialStack\n", "6"},
        {"foreign block", "  begin Curve2\n   pCount 3\n  end Curve2\n", "Curve2"},
        {"unreadable angle", "  hardShadingAngle steep\n", ""},
        {"unknown keyword", "  glow 1\n", "glow"},
        {"stack of a missing material",
         "  begin MaterialStack 0\n   begin MaterialStackItem\n    material \"Nowhere\"\n"
         "   end MaterialStackItem\n  end MaterialStack\n",
         nullptr},
        {"block cut short", "  begin MaterialStack 0\n   begin MaterialStackItem\n", ""},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(
                                     "begin SceneX\n"
                                     " begin TestMeshObject\n  name \"Broken\"\n") +
                                 c.body +
                                 " end TestMeshObject\n"
                                 " begin TestMeshObject\n  name \"Fine\"\n  parent \"Broken\"\n"
                                 "  hardShadingAngle 10\n end TestMeshObject\n"
                                 "end SceneX\n";
        SceneX read;
        const std::string error = loadSceneTolerantly(text, read).firstError;
        if (c.error) {
            EXPECT_NE(error, "") << c.label;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.label << ": " << error;
        } else {
            EXPECT_EQ(error, "") << c.label;
        }
        TestMeshObject* broken = objectNamed(read, "Broken");
        ASSERT_NE(broken, nullptr) << c.label;
        // A block cut short inside the object ends at the object's end line, so the next object
        // loads too (the rest of the file once went into the open block).
        TestMeshObject* fine = objectNamed(read, "Fine");
        ASSERT_NE(fine, nullptr) << c.label << ": " << error;
        EXPECT_EQ(fine->getHardShadingAngle(), 10.0) << c.label;
        EXPECT_EQ(fine->getParent(), broken) << c.label;
        EXPECT_LE(broken->savedFront.count(), Object::kPartCount) << c.label;
    }
    // A stack naming a missing material holds the name until a material of that name exists.
    SceneX read;
    loadSceneTolerantly(
        "begin SceneX\n begin TestMeshObject\n  name \"O\"\n  begin MaterialStack 0\n"
        "   begin MaterialStackItem\n    material \"Later\"\n   end MaterialStackItem\n"
        "  end MaterialStack\n end TestMeshObject\nend SceneX\n",
        read);
    TestMeshObject* o = objectNamed(read, "O");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->savedFront[0].getFirstMaterial(), nullptr);
    auto* later = new FakeMaterial(&read, "Later");
    EXPECT_EQ(o->savedFront[0].getFirstMaterial(), later);
}

TEST_F(ObjectTest, StacksOfPartsAreMadeOnDemandWithinSixParts) {
    TestMeshObject* o = make("Parts");
    ASSERT_EQ(o->savedFront.count(), 1);
    MaterialStack* third = o->getMaterialStack(3, Object::kFront);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(o->savedFront.count(), 4);
    for (int part = 0; part < 4; ++part) {
        ASSERT_EQ(o->savedFront[part].getItemCount(), 1) << part;
        EXPECT_TRUE(o->savedFront[part].firstIsDefaultMaterial()) << part;
    }
    EXPECT_EQ(o->getMaterialStack(6, Object::kFront), nullptr);
    EXPECT_EQ(o->getMaterialStack(-1, Object::kFront), nullptr);
    EXPECT_EQ(o->savedFront.count(), 4);
    EXPECT_NE(o->getWorkingMaterialStack(5, Object::kBack), nullptr);
    EXPECT_EQ(o->workingBack.count(), 6);

    // A stack set from the array it lands in survives the array's growth.
    MaterialStack two;
    two.appendItem()->setMaterialName(scene.getNameTable(), "defaultMtl");
    two.appendItem()->tilingX = 8;
    o->setMaterialStack(0, &two, Object::kBack);
    o->setMaterialStack(5, &o->savedBack[0], Object::kBack);
    ASSERT_EQ(o->savedBack.count(), 6);
    EXPECT_EQ(o->savedBack[5], two);
    EXPECT_EQ(o->savedBack[3].getItemCount(), 0);  // grown with empty stacks
    o->setMaterialStack(9, &two, Object::kBack);
    EXPECT_EQ(o->savedBack.count(), 6);
    EXPECT_EQ(o->getMaxLayerCount(), 2);

    // Syncing copies every saved stack into the working one and asks for a rebuild.
    o->clearUpdateFlag(0xffffffff);
    const int updates = o->portSettingUpdates;
    o->syncMaterialStacks();
    EXPECT_EQ(o->workingBack[5], two);
    EXPECT_TRUE(o->hasUpdateFlag(Object::kUpdateRebuild));
    EXPECT_TRUE(o->hasUpdateFlag(Object::kUpdateShading));
    EXPECT_EQ(o->portSettingUpdates, updates + 1);

    MaterialStack single = Object::makeDefaultMaterialStack(NameRef(scene.getNameTable(), "X"));
    ASSERT_EQ(single.getItemCount(), 1);
    EXPECT_EQ(single.getItem(0)->mappingStyle, kMappingUV);
    EXPECT_STREQ(single.getItem(0)->getMaterialName(), "X");
}

TEST_F(ObjectTest, PartImageSizeComesFromTheFirstLayersMaterial) {
    auto* photo = new FakeMaterial(&scene, "Photo");
    photo->width = 300;
    photo->height = 150;
    TestMeshObject* o = make("Picture");
    MaterialStack stack;
    stack.appendItem()->setMaterialName(scene.getNameTable(), "Photo");
    o->setMaterialStack(1, &stack, Object::kFront);
    struct Case {
        int part;
        int mapping;
        bool force;
        bool result;
        int width, height;
    } cases[] = {
        {1, kMappingUVP, false, true, 300, 150},
        {1, kMappingUV, false, false, 1, 1},
        {1, kMappingUV, true, true, 300, 150},
        {0, kMappingUVP, false, true, 1, 1},  // the default material has no texture
        {7, kMappingUVP, true, false, 1, 1},
    };
    for (const Case& c : cases) {
        o->savedFront[1].getItem(0)->mappingStyle = c.mapping;
        int w = -5, h = -5;
        EXPECT_EQ(o->getPartImageSize(c.part, w, h, c.force), c.result) << c.part << c.mapping;
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    o->savedFront[1].clear();
    int w = 0, h = 0;
    EXPECT_FALSE(o->getPartImageSize(1, w, h, true));
}

TEST_F(ObjectTest, CopiesInEachModeKeepOrRenameTheirStacks) {
    auto* gold = new FakeMaterial(&scene, "Gold");
    gold->shine = 0.9;
    TestMeshObject* source = make("Statue");
    MaterialStack stack;
    stack.appendItem()->setMaterialName(scene.getNameTable(), "Gold");
    source->setMaterialStack(0, &stack, Object::kFront);
    source->setWorkingMaterialStack(0, &stack, Object::kFront);
    source->setHardShadingAngle(15, false);
    source->setSmoothnessPreview(33);
    source->setStateFlag(Object::kStateHasFragments, true);
    source->setNumFragments(5);
    source->setOpacity(0.5);
    source->setProjected2D(1);
    source->addWarpInstance(WarpInstance());

    struct Case {
        int mode;
        const char* objectName;
        const char* materialName;
        double targetGoldShine;
    } cases[] = {{0, "Statue", "Gold", 0.9},
                 {1, "Statue.1", "Gold", 0.1},
                 {2, "Statue.1", "Gold.1", 0.1},
                 {5, "Statue.1", "Gold", 0.1}};
    for (const Case& c : cases) {
        SceneX target;
        new FakeMaterial(&target, "defaultMtl");
        auto* targetGold = new FakeMaterial(&target, "Gold");
        targetGold->shine = 0.1;
        if (c.mode != 0) new TestMeshObject(&target, "Statue");  // the name is taken
        auto* copy = new TestMeshObject(&target, *source, c.mode);
        EXPECT_STREQ(copy->getName(), c.objectName) << c.mode;
        ASSERT_EQ(copy->savedFront.count(), 1) << c.mode;
        const MaterialStackItem* item = copy->savedFront[0].getItem(0);
        EXPECT_STREQ(item->getMaterialName(), c.materialName) << c.mode;
        EXPECT_EQ(item->material.getTable(), target.getNameTable()) << c.mode;
        EXPECT_EQ(targetGold->shine, c.targetGoldShine) << c.mode;
        EXPECT_STREQ(copy->workingFront[0].getItem(0)->getMaterialName(), c.materialName);
        // The settings come along; the warps and the ray tree do not.
        EXPECT_EQ(copy->getHardShadingAngle(), 15.0);
        EXPECT_EQ(copy->getSmoothnessPreview(), 33.0);
        EXPECT_TRUE(copy->hasStateFlag(Object::kStateHasFragments));
        EXPECT_EQ(copy->getNumFragments(), 5);
        EXPECT_EQ(copy->getOpacity(), 0.5);
        EXPECT_TRUE(copy->isProjected2D());
        EXPECT_EQ(copy->getWarpInstances().count(), 0);
    }

    // A copy within the scene shares the scene's materials.
    auto* twin = new TestMeshObject(&scene, "Twin", *source);
    EXPECT_EQ(twin->savedFront[0].getFirstMaterial(), gold);
    EXPECT_EQ(twin->getNumFragments(), 5);
    EXPECT_NE(twin->getBoundsPort(kQualityPreview)->getOutput(), nullptr);
}

TEST_F(ObjectTest, CopyingSettingsLeavesTheObjectsOwnRole) {
    TestMeshObject* from = make("From");
    TestMeshObject* to = make("To");
    from->getTransform().setTranslate({4, 5, 6});
    from->setStateFlag(Object::kStateCullBack, true);
    from->setFlagPart(1);
    from->setAuxFlag(1);
    from->setPlacementOffset(1, 2, 3);
    from->setNumFragments(8);
    from->setGroupType(2);
    from->setUpdateFlag(Object::kUpdateDeformation);
    struct Tree : ObjectRayTree {
        void clear() override {}
    };
    to->setRayTree(std::make_unique<Tree>());
    to->setUpdateFlag(Object::kUpdateTrackMembership);
    to->copyObjectSettings(*from);
    EXPECT_EQ(to->getTransform().getTranslate(), (Vector3{4, 5, 6}));
    EXPECT_TRUE(to->hasStateFlag(Object::kStateCullBack));
    EXPECT_EQ(to->getFlagPart(), 1);
    EXPECT_EQ(to->getAuxFlag(), 1);
    EXPECT_EQ(to->getPlacementOffset(), (Vector3{1, 2, 3}));
    EXPECT_EQ(to->getRayTree(), nullptr);
    EXPECT_EQ(to->getNumFragments(), 0);
    EXPECT_EQ(to->getGroupType(), 0);
    EXPECT_TRUE(to->hasUpdateFlag(Object::kUpdateTrackMembership));
    EXPECT_FALSE(to->hasUpdateFlag(Object::kUpdateDeformation));
}

TEST_F(ObjectTest, FragmentsStandInForTheirObjectOnlyWhenAnimated) {
    struct Case {
        const char* label;
        uint32_t parentBits;  // beyond the defaults, which animate fragments
        bool parentAnimates;
        uint32_t ownBits;
        bool ownAnimates;
        bool shown;
    } cases[] = {
        {"plain object", 0, true, 0, true, true},
        {"fragmented, animating its fragments", 0, true, Object::kStateHasFragments, true, false},
        {"fragmented, not animating them", 0, true, Object::kStateHasFragments, false, true},
        {"fragment of an animating parent", 0, true, Object::kStateIsFragment, true, true},
        {"fragment of a still parent", 0, false, Object::kStateIsFragment, true, false},
    };
    for (const Case& c : cases) {
        TestMeshObject* parent = make("P");
        TestMeshObject* child = make("C");
        child->setParentByName(parent->getName());
        parent->setStateFlag(Object::kStateAnimateFragments, c.parentAnimates);
        child->setStateFlag(c.ownBits, true);
        child->setStateFlag(Object::kStateAnimateFragments, c.ownAnimates);
        EXPECT_EQ(child->isShownGivenFragments(), c.shown) << c.label;
        delete child;
        delete parent;
    }
    // A fragment with no object above it is hidden.
    TestMeshObject* loose = make("Loose");
    loose->setStateFlag(Object::kStateIsFragment, true);
    EXPECT_FALSE(loose->isShownGivenFragments());
}

TEST_F(ObjectTest, PlacementMapsOnlyProjectedObjects) {
    TestMeshObject* o = make("Flat");
    o->setPlacementScale(0, 4, 1);
    o->setPlacementOffset(2, 1, 0);
    EXPECT_EQ(o->mapPlacementX(5), 5.0);
    o->setProjected2D(1);
    EXPECT_EQ(o->mapPlacementX(5), 3.0);  // a zero scale is not divided by
    EXPECT_EQ(o->mapPlacementY(8), 1.0);
    o->setPlacementScale(1e-6, -1e-5, 1);
    EXPECT_EQ(o->mapPlacementX(5), 3.0);
    EXPECT_DOUBLE_EQ(o->mapPlacementY(8), -800001.0);
}

TEST_F(ObjectTest, ShadingSettersUpdateThePortsOnlyForChanges) {
    TestMeshObject* o = make("Smooth");
    int updates = o->portSettingUpdates;
    o->restoreSmoothness(77.0);  // puts the preview value (20) in force; 77 is not used
    EXPECT_EQ(o->getSmoothness(), 20.0);
    EXPECT_EQ(o->portSettingUpdates, ++updates);
    o->restoreSmoothness(77.0);
    o->setSmoothnessPreview(20.0);  // the current values
    o->setSmoothnessRender(50.0);
    EXPECT_EQ(o->portSettingUpdates, updates);
    o->setSmoothnessPreview(60.0);
    EXPECT_EQ(o->getSmoothness(), 60.0);
    o->setSmoothnessRender(90.0);
    EXPECT_EQ(o->getSmoothness(), 60.0);
    EXPECT_EQ(o->portSettingUpdates, updates + 2);

    // Applying an angle at once recomputes the preview geometry's normals with it.
    PackedObjDB mesh;
    addTestFace(mesh, {{{0, 0, 0}, {0, 0}, {1, 0, 0}},
                       {{1, 0, 0}, {0, 0}, {1, 0, 0}},
                       {{0, 1, 0}, {0, 0}, {1, 0, 0}}});
    o->setMesh(mesh);
    o->clearUpdateFlag(0xffffffff);
    o->setHardShadingAngle(25, true);
    EXPECT_TRUE(o->hasUpdateFlag(Object::kUpdateShading));
    const PackedObjDB* preview = o->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_EQ(preview->getNormal(0), (Vector3{0, 0, 1}));
    EXPECT_EQ(o->getDynamicGeometry(kQualityRender, nullptr)->getNormal(0), (Vector3{1, 0, 0}));
}

TEST_F(ObjectTest, HierarchyAndQualityTests) {
    TestMeshObject* top = make("Top");
    TestMeshObject* middle = make("Middle");
    TestMeshObject* leaf = make("Leaf");
    EXPECT_EQ(findTopLevelAncestor(top), nullptr);  // not yet under the root
    top->setParentByName("root");
    middle->setParentByName("Top");
    leaf->setParentByName("Middle");
    EXPECT_EQ(findTopLevelAncestor(leaf), top);
    EXPECT_EQ(findTopLevelAncestor(scene.getRoot()), scene.getRoot());
    EXPECT_EQ(findTopLevelAncestor(nullptr), nullptr);
    EXPECT_TRUE(top->isTopLevel());
    EXPECT_FALSE(leaf->isTopLevel());
    SceneX other;
    auto* detached = new TestMeshObject(&other, "Detached");
    detached->linkParent(nullptr);
    EXPECT_EQ(findTopLevelAncestor(detached), nullptr);

    struct Case {
        int quality;
        uint32_t flags;
        bool other;
    } cases[] = {{1, 0, true},    {1, 0x10, false}, {0, 0x10, true},
                 {2, 0x10, true}, {0, 0, false},    {5, 0x10, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Object::isBuiltForOtherQuality(c.quality, c.flags), c.other)
            << c.quality << " " << c.flags;
}

TEST_F(ObjectTest, DeletingASelectedObjectTakesItOutOfTheSelection) {
    TestMeshObject* o = make("Picked");
    scene.addToSelection(o, 0);
    ASSERT_TRUE(o->isSelected());
    delete o;
    EXPECT_EQ(scene.getSelectionCount(), 0);
    EXPECT_EQ(Object::fromMember(scene.findMemberByName("defaultMtl")), nullptr);
}
