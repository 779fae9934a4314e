// The cluster object: members named, bounds as the union of the members' boxes, materials per
// part pushed to the members, renaming with its members, the keyword block saved and reloaded,
// and damaged scenes (missing members, members in a ring, NaN placements).

#include "objects/groups/object_c.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "objects/groups/group.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/fake_object_services.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/objects/test_meshes.h"
#include "tests/support/fake_materials.h"
#include "tests/support/keyword_blocks.h"

namespace {

class ObjectCTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        registerTestMeshObjectClass();
        registerObjectCClass();
        registerGroupClass();
    }

    ObjectCTest() : services_(fake) {
        new FakeMaterial(&scene, "defaultMtl");
        new FakeMaterial(&scene, "Gold");
        new FakeMaterial(&scene, "Silver");
    }

    // A member of the cluster: a unit cube (-1 to 1) under the cluster.
    TestMeshObject* member(ObjectC* cluster, const char* name, SceneX* in = nullptr) {
        auto* o = new TestMeshObject(in ? in : &scene, name);
        o->setMesh(makeTestCube());
        o->setParentByName(cluster->getName());
        cluster->addMember(name);
        return o;
    }

    static const MaterialStack& frontStack(Object& o, int part) {
        return (*o.getMaterialStacks(Object::kFront))[part];
    }
    static const char* firstMaterialName(const MaterialStack& stack) {
        return stack.getItemCount() > 0 ? stack.getItem(0)->getMaterialName() : "";
    }

    ScopedFakeMaterials materials;
    FakeObjectServices fake;
    ScopedService<ObjectServices> services_;
    SceneX scene;
};

Bounds3D box(double x0, double x1, double y0, double y1, double z0, double z1) {
    return Bounds3D({x0, y0, z0}, {x1, y1, z1});
}

void expectBox(const Bounds3D& got, const Bounds3D& want, const char* label = "") {
    EXPECT_NEAR(got.minX, want.minX, 1e-9) << label;
    EXPECT_NEAR(got.maxX, want.maxX, 1e-9) << label;
    EXPECT_NEAR(got.minY, want.minY, 1e-9) << label;
    EXPECT_NEAR(got.maxY, want.maxY, 1e-9) << label;
    EXPECT_NEAR(got.minZ, want.minZ, 1e-9) << label;
    EXPECT_NEAR(got.maxZ, want.maxZ, 1e-9) << label;
}

}  // namespace

TEST_F(ObjectCTest, NewClusterHasNoMembersAndOneDefaultStack) {
    auto* c = new ObjectC(&scene, "Sign");
    EXPECT_EQ(c->getObjectKind(), Object::kKindCluster);
    EXPECT_EQ(c->getMemberType(), kMemberTypeObject);
    EXPECT_EQ(c->getClusterType(), ObjectC::kClusterNone);
    EXPECT_EQ(c->getHardShadingAngle(), -1.0);
    EXPECT_EQ(c->getUpdateFlags(), 3u);
    EXPECT_EQ(c->getChangeStamp(), 1u);
    EXPECT_STREQ(c->getTransform().getTransformOrder(), "trs");
    ASSERT_EQ(c->getMaterialStacks(Object::kFront)->count(), 1);
    ASSERT_EQ(c->getStyleMaterialStacks(Object::kFront)->count(), 1);
    EXPECT_TRUE(frontStack(*c, 0).firstIsDefaultMaterial());
    EXPECT_EQ(c->getMaterialStacks(Object::kBack)->count(), 0);
    EXPECT_TRUE(c->hasCompleteCaps());

    // Without members the bounds are the empty box, and after a rebuild nothing is stale.
    Bounds3D b;
    c->computeBounds(b, kQualityPreview);
    EXPECT_EQ(b, Bounds3D());
    EXPECT_FALSE(c->isDynamicGeometryStale(kQualityPreview));
    uint64_t stamp = 0;
    EXPECT_EQ(c->getDynamicGeometry(kQualityPreview, &stamp), nullptr);
    EXPECT_EQ(stamp, c->getChangeStamp());
}

TEST_F(ObjectCTest, BoundsAreTheUnionOfTheMembersInTheClusterFrame) {
    auto* c = new ObjectC(&scene, "Sign");
    // The cluster's own placement is not applied: the box is in its frame.
    c->getTransform().setTranslate({100, 0, 0});
    member(c, "Sign|A")->getTransform().setTranslate({5, 0, 0});
    TestMeshObject* b = member(c, "Sign|B");
    b->getTransform().setScale({1, 3, 1});
    b->getTransform().setTranslate({0, -10, 0});
    // A nested cluster brings its own members' union, carried by its own transform.
    auto* inner = new ObjectC(&scene, "Sign|Inner");
    inner->setParentByName("Sign");
    inner->getTransform().setTranslate({0, 0, 5});
    c->addMember("Sign|Inner");
    member(inner, "Sign|Inner|D")->getTransform().setTranslate({0, 0, 20});

    Bounds3D got;
    c->computeBounds(got, kQualityPreview);
    expectBox(got, box(-1, 6, -13, 1, -1, 26));
    EXPECT_FALSE(c->hasUpdateFlag(ObjectC::kUpdateBounds));
    expectBox(inner->getClusterBounds(), box(-1, 1, -1, 1, 19, 21), "inner");

    // A member whose geometry changes makes the cluster stale; the next bounds computation
    // rebuilds the cluster and gathers the boxes again.
    EXPECT_FALSE(c->isDynamicGeometryStale(kQualityPreview));
    PackedObjDB bigger = makeTestCube();
    bigger.transform(makeScaleMatrix(2, 2, 2));
    b->setMesh(bigger);
    EXPECT_TRUE(c->isDynamicGeometryStale(kQualityPreview));
    const uint32_t stamp = c->getChangeStamp();
    EXPECT_EQ(c->computeClusterBounds(kQualityPreview), 0);
    EXPECT_EQ(c->getChangeStamp(), stamp + 1);
    expectBox(c->getClusterBounds(), box(-2, 6, -16, 1, -2, 26));

    // A member deleted from the scene is skipped, and keeps the cluster stale.
    deleteSceneMember(scene.findMember(kMemberTypeObject, "Sign|A"));
    EXPECT_TRUE(c->isDynamicGeometryStale(kQualityPreview));
    EXPECT_TRUE(c->isDynamicGeometryStale(kQualityRender));
    c->markBoundsStale();
    c->computeBounds(got, kQualityPreview);
    expectBox(got, box(-2, 2, -16, 1, -2, 26));
}

TEST_F(ObjectCTest, MembersWithoutGeometryOrWithNaNPlacementsAddNothing) {
    auto* c = new ObjectC(&scene, "Sign");
    member(c, "Sign|A")->getTransform().setTranslate({3, 0, 0});
    // An empty nested cluster: its empty box must not be carried into the union as corners.
    auto* empty = new ObjectC(&scene, "Sign|Empty");
    empty->getTransform().setTranslate({50, 50, 50});
    c->addMember("Sign|Empty");
    // A member placed at NaN: its corners are not numbers and widen nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    member(c, "Sign|Lost")->getTransform().setTranslate({nan, 0, 0});
    // A mesh with a NaN vertex beside real ones.
    PackedObjDB mesh = makeTestCube();
    mesh.setVertexPosition(0, {nan, nan, nan});
    member(c, "Sign|Torn")->setMesh(mesh);

    EXPECT_EQ(c->computeClusterBounds(kQualityPreview), 0);
    expectBox(c->getClusterBounds(), box(-1, 4, -1, 1, -1, 1));
}

TEST_F(ObjectCTest, StalenessAndReadyQualityFollowTheLastBuild) {
    auto* c = new ObjectC(&scene, "Sign");
    struct Step {
        const char* label;
        int rebuildQuality;  // -1: no rebuild
        int ask;
        bool stale;
        int ready;
    };
    const Step steps[] = {
        {"new: bit 0x1", -1, kQualityPreview, true, kQualityPreview},
        {"built for preview", kQualityPreview, kQualityPreview, false, kQualityPreview},
        {"render asked of a preview build", kQualityPreview, kQualityRender, true,
         kQualityPreview},
        {"preview2D ready from preview", kQualityPreview, kQualityPreview2D, false,
         kQualityPreview2D},
        {"built for render", kQualityRender, kQualityRender, false, kQualityRender},
        {"preview falls back to render", kQualityRender, kQualityPreview, true, kQualityRender},
        {"preview2D falls back to render", kQualityRender, kQualityPreview2D, true,
         kQualityRender},
    };
    for (const Step& s : steps) {
        if (s.rebuildQuality >= 0) {
            EXPECT_EQ(c->rebuildGeometry(s.rebuildQuality), 0);
        }
        EXPECT_EQ(c->isDynamicGeometryStale(s.ask), s.stale) << s.label;
        EXPECT_EQ(c->chooseReadyQuality(s.ask), s.ready) << s.label;
    }
    EXPECT_TRUE(c->hasUpdateFlag(ObjectC::kUpdateRebuilt | ObjectC::kUpdateBounds));

    // A member that does not resolve keeps every quality stale: both fall back to Preview.
    c->addMember("Nobody");
    EXPECT_EQ(c->chooseReadyQuality(kQualityPreview2D), kQualityPreview);
    EXPECT_EQ(c->chooseReadyQuality(kQualityRender), kQualityPreview);

    // The change stamp wraps from the largest value to 1, never 0.
    c->setChangeStamp(UINT32_MAX);
    EXPECT_EQ(c->rebuildGeometry(kQualityPreview), 0);
    EXPECT_EQ(c->getChangeStamp(), 1u);
}

TEST_F(ObjectCTest, PartMaterialsAreSetByNameAndPushedToTheMembers) {
    auto* c = new ObjectC(&scene, "Sign");
    TestMeshObject* one = member(c, "Sign|One");
    TestMeshObject* three = member(c, "Sign|Three");
    three->getMaterialStack(2, Object::kFront);  // three parts of its own
    member(c, "Sign|Gone");
    deleteSceneMember(scene.findMember(kMemberTypeObject, "Sign|Gone"));

    c->setPartMaterial(1, "Gold", Object::kFront);
    c->setPartMaterial(0, "Silver", Object::kFront);
    // Unknown names and parts outside 0..5 change nothing.
    c->setPartMaterial(0, "Nope", Object::kFront);
    c->setPartMaterial(-1, "Gold", Object::kFront);
    c->setPartMaterial(6, "Gold", Object::kFront);
    ASSERT_EQ(c->getMaterialStacks(Object::kFront)->count(), 2);
    EXPECT_STREQ(firstMaterialName(frontStack(*c, 0)), "Silver");
    EXPECT_STREQ(firstMaterialName(frontStack(*c, 1)), "Gold");

    c->syncMaterialStacks();
    EXPECT_STREQ(firstMaterialName((*c->getStyleMaterialStacks(Object::kFront))[1]), "Gold");
    ASSERT_EQ(one->savedFront.count(), 1);
    EXPECT_STREQ(firstMaterialName(one->savedFront[0]), "Silver");
    ASSERT_EQ(three->savedFront.count(), 3);
    EXPECT_STREQ(firstMaterialName(three->savedFront[0]), "Silver");
    EXPECT_STREQ(firstMaterialName(three->savedFront[1]), "Gold");
    EXPECT_STREQ(firstMaterialName(three->savedFront[2]), "defaultMtl");
    // The members draw with what they were given.
    EXPECT_STREQ(firstMaterialName(three->workingFront[1]), "Gold");
    // The cluster made its part 2 on demand for the member's part 2.
    EXPECT_EQ(c->getMaterialStacks(Object::kFront)->count(), 3);

    // The referenced materials, side by side.
    const NameRefArray refs = c->collectReferencedMembers(Object::kFront);
    ASSERT_EQ(refs.count(), 3);
    EXPECT_STREQ(refs[1].getName(), "Gold");
    EXPECT_EQ(c->collectReferencedMembers(Object::kBack).count(), 0);

    c->setPartMaterial(1, "Gold", Object::kBack);
    c->resetMaterials();
    for (int side : {Object::kFront, Object::kBack}) {
        for (const MaterialStack& s : *c->getMaterialStacks(side))
            EXPECT_TRUE(s.firstIsDefaultMaterial()) << side;
    }
}

TEST_F(ObjectCTest, UseMarksReachMaterialsAndMembers) {
    auto* c = new ObjectC(&scene, "Sign");
    TestMeshObject* pole = member(c, "Sign|Pole1");
    c->setPartMaterial(1, "Gold", Object::kBack);
    SceneMember* gold = scene.findMember(kMemberTypeMaterial, "Gold");
    gold->setInUse(false);
    pole->setInUse(false);
    c->setInUse(false);
    c->markInUse();
    EXPECT_TRUE(c->isInUse());
    EXPECT_TRUE(gold->isInUse());
    EXPECT_TRUE(pole->isInUse());
}

TEST_F(ObjectCTest, MaterialEquivalenceComparesStacksAndToleratesDefaultExtras) {
    auto* a = new ObjectC(&scene, "A");
    auto* b = new ObjectC(&scene, "B");
    auto* plain = new TestMeshObject(&scene, "Plain");
    EXPECT_TRUE(a->isEquivalentTo(1, *b));
    EXPECT_FALSE(a->isEquivalentTo(0, *b));
    EXPECT_FALSE(a->isEquivalentTo(1, *plain));
    b->getMaterialStack(3, Object::kFront);  // default stacks up to part 3
    EXPECT_TRUE(a->isEquivalentTo(1, *b));
    EXPECT_TRUE(b->isEquivalentTo(1, *a));
    b->setPartMaterial(2, "Gold", Object::kFront);
    EXPECT_FALSE(a->isEquivalentTo(1, *b));
    EXPECT_FALSE(b->isEquivalentTo(1, *a));

    // The same part given the same material on both: equal stacks index by index (the empty
    // stack grown in before it included).
    auto* c = new ObjectC(&scene, "C");
    auto* d = new ObjectC(&scene, "D");
    c->setPartMaterial(2, "Gold", Object::kFront);
    d->setPartMaterial(2, "Gold", Object::kFront);
    EXPECT_TRUE(c->isEquivalentTo(1, *d));
    c->setPartMaterial(0, "Silver", Object::kBack);
    EXPECT_FALSE(c->isEquivalentTo(1, *d));
    EXPECT_FALSE(d->isEquivalentTo(1, *c));
}

TEST_F(ObjectCTest, RenameCarriesTheMembersThatBearTheClusterName) {
    struct Case {
        const char* label;
        const char* cluster;
        std::vector<const char*> members;  // made as objects unless they start with '!'
        const char* newName;
        const char* wantCluster;
        std::vector<const char*> wantMembers;
        std::vector<std::string> wantMessages;
    };
    const std::string long250(250, 'L');
    const std::string long255 = long250 + "|Pole";
    const Case cases[] = {
        {"prefix replaced", "Sign", {"Sign|Pole1", "Sign|Flag"}, "Banner", "Banner",
         {"Banner|Pole1", "Banner|Flag"}, {}},
        {"same name", "Sign", {"Sign|Pole1"}, "Sign", "Sign", {"Sign|Pole1"}, {}},
        {"cleans to the same name", "Sign_", {"Sign_|Pole1"}, "Sign\t", "Sign_",
         {"Sign_|Pole1"}, {}},
        {"only the cluster's length compared", "Flag1", {"Flag10|Pole1"}, "Banner", "Banner",
         {"Banner0|Pole1"}, {}},
        {"tab and quote become _", "Sign", {"Sign|Cap1"}, "A\tB\"C", "A_B_C", {"A_B_C|Cap1"},
         {}},
        {"member outside the prefix reported and kept",
         "Sign",
         {"Sign|Pole1", "Other"},
         "Banner",
         "Banner",
         {"Banner|Pole1", "Other"},
         {"\rSerious error during object rename:\r\rCurr: 'Other'\rNew Prefix: 'Banner'"}},
        {"missing member skipped", "Sign", {"!Sign|Gone", "Sign|Here"}, "Banner", "Banner",
         {"Sign|Gone", "Banner|Here"}, {}},
        {"names cut at 255 bytes", "Sign", {"Sign|Pole1"}, long250.c_str(), long250.c_str(),
         {long255.c_str()}, {}},
    };
    for (const Case& k : cases) {
        SceneX s;
        fake.messages.clear();
        auto* c = new ObjectC(&s, k.cluster);
        for (const char* name : k.members) {
            if (name[0] == '!') {
                c->addMember(name + 1);
            } else {
                new TestMeshObject(&s, name);
                c->addMember(name);
            }
        }
        c->setName(k.newName);
        EXPECT_STREQ(c->getName(), k.wantCluster) << k.label;
        ASSERT_EQ(c->getMembers().count(), int(k.wantMembers.size())) << k.label;
        for (size_t i = 0; i < k.wantMembers.size(); ++i) {
            EXPECT_STREQ(c->getMembers()[int(i)].getName(), k.wantMembers[i]) << k.label;
            if (k.members[i][0] != '!') {
                EXPECT_NE(s.findMember(kMemberTypeObject, k.wantMembers[i]), nullptr) << k.label;
            }
        }
        EXPECT_EQ(fake.messages, k.wantMessages) << k.label;
    }
}

TEST_F(ObjectCTest, RenameMovesOnlyTheNestedClusterNotItsMembers) {
    auto* c = new ObjectC(&scene, "Sign");
    auto* inner = new ObjectC(&scene, "Sign|Inner");
    c->addMember("Sign|Inner");
    new TestMeshObject(&scene, "Sign|Inner|D");
    inner->addMember("Sign|Inner|D");
    c->setName("Banner");
    EXPECT_STREQ(inner->getName(), "Banner|Inner");
    EXPECT_STREQ(inner->getMembers()[0].getName(), "Sign|Inner|D");
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ObjectCTest, BlockWritesItsLinesInOrder) {
    auto* c = new ObjectC(&scene, "Sign");
    member(c, "Sign|Pole1");
    c->addMember("Sign|Flag");
    c->setPartMaterial(1, "Gold", Object::kFront);
    c->setPartMaterial(0, "Silver", Object::kBack);  // back stacks are never written
    c->setClusterType(ObjectC::kClusterFlag);
    c->setSmoothnessRender(30.0);
    scene.addToSelection(c);
    const std::string text = blockText(*c);
    const char* order[] = {"name \"Sign\"",        "hardShadingAngle -1.0", "clusterType \"Flag\"",
                           "selected 1",           "smoothnessPreview 20",
                           "smoothnessRender 30", "begin MaterialStack 0",
                           "begin MaterialStack 1", "object \"Sign|Pole1\"",
                           "object \"Sign|Flag\"",  "end ObjectC"};
    size_t at = 0;
    for (const char* line : order) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << text;
        at = found;
    }
    EXPECT_EQ(text.find("begin MaterialStack 2"), std::string::npos);
    EXPECT_EQ(text.find("Silver"), std::string::npos);
}

TEST_F(ObjectCTest, SceneWithClustersSavesAndReloadsEqual) {
    auto* c = new ObjectC(&scene, "Sign");
    member(c, "Sign|Pole1")->getTransform().setTranslate({4, 0, 0});
    member(c, "Sign|Flag");
    c->getTransform().setTranslate({1, 2, 3});  // the members move with it
    auto* inner = new ObjectC(&scene, "Sign|Inner");
    inner->setParentByName("Sign");
    c->addMember("Sign|Inner");
    c->setPartMaterial(1, "Gold", Object::kFront);
    c->setPartMaterial(2, "Silver", Object::kFront);
    c->setClusterType(ObjectC::kClusterFlag);
    c->setHardShadingAngle(12.5, false);
    c->setSmoothnessPreview(7.0);
    c->setStateFlag(Object::kStateHasFragments, true);
    c->setNumFragments(3);
    scene.addToSelection(c);

    const std::string text = writeSceneText(scene);
    SceneX copy;
    std::string error;
    ASSERT_EQ(loadSceneText(text, copy, &error), 0) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(writeSceneText(copy), text);

    auto* c2 = ObjectC::fromMember(copy.findMember(kMemberTypeObject, "Sign"));
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->getClusterType(), ObjectC::kClusterFlag);
    EXPECT_EQ(c2->getHardShadingAngle(), 12.5);
    EXPECT_EQ(c2->getSmoothnessPreview(), 7.0);
    EXPECT_EQ(c2->getNumFragments(), 3);
    EXPECT_TRUE(c2->isSelected());
    ASSERT_EQ(c2->getMembers().count(), 3);
    PtrArray<Object*> objects;
    c2->getMemberObjects(objects);
    ASSERT_EQ(objects.count(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(objects[i], nullptr) << i;
        EXPECT_EQ(objects[i]->getParent(), c2) << i;
    }
    EXPECT_NE(ObjectC::fromMember(objects[2]), nullptr);
    ASSERT_EQ(c2->getMaterialStacks(Object::kFront)->count(), 3);
    EXPECT_EQ(frontStack(*c2, 1).getFirstMaterial(), copy.findMember(kMemberTypeMaterial, "Gold"));
    EXPECT_EQ(frontStack(*c2, 2).getFirstMaterial(),
              copy.findMember(kMemberTypeMaterial, "Silver"));
    EXPECT_TRUE(frontStack(*c2, 0).firstIsDefaultMaterial());
    // The working stacks follow the saved ones read.
    EXPECT_TRUE((*c2->getStyleMaterialStacks(Object::kFront))[1] == frontStack(*c2, 1));
    // The members' meshes are their own kind's to keep; given them again, the box is as before.
    for (int i = 0; i < 2; ++i)
        static_cast<TestMeshObject*>(objects[i])->setMesh(makeTestCube());
    expectBox(c2->getBounds(kQualityPreview), box(-1, 5, -1, 1, -1, 1));
}

TEST_F(ObjectCTest, OlderAndAlternativeKeywordsRead) {
    struct Case {
        const char* label;
        const char* lines;
        double preview;
        double render;
        int32_t type;
        bool hasFragments;
        const char* part1;  // the first material of front part 1, or null for no part 1
    };
    const Case cases[] = {
        {"flatPreview 0.5", "flatPreview 0.5\n", 17.222222, 50.0, 0, false, nullptr},
        {"flatPreview 3", "flatPreview 3\n", 10.0, 50.0, 0, false, nullptr},
        {"flatPreview 5", "flatPreview 5\n", 5.5555555, 50.0, 0, false, nullptr},
        {"flatRender 20 is negative", "flatRender 20\n", 20.0, 50.0, 0, false, nullptr},
        {"flatRender 2", "flatRender 2\n", 20.0, 10.0, 0, false, nullptr},
        {"clusterType Flag", "clusterType \"Flag\"\n", 20.0, 50.0, 1, false, nullptr},
        {"clusterType None", "clusterType \"Flag\"\nclusterType \"None\"\n", 20.0, 50.0, 0,
         false, nullptr},
        {"clusterType other word", "clusterType \"flag\"\n", 20.0, 50.0, 0, false, nullptr},
        {"hasFragments", "hasFragments 1\n", 20.0, 50.0, 0, true, nullptr},
        {"has_fragments", "has_fragments 1\n", 20.0, 50.0, 0, true, nullptr},
        {"material line", "material 1 \"Gold\"\n", 20.0, 50.0, 0, false, "Gold"},
        {"material negative part", "material -1 \"Gold\"\n", 20.0, 50.0, 0, false, nullptr},
        {"material unknown", "material 1 \"Brass\"\n", 20.0, 50.0, 0, false, nullptr},
        {"map lines dropped",
         "mapAutoFit 1\nmapType \"Planar\"\nmapScale 1 2 3\nmapPosition 0 0 0\n"
         "mapRotation 0 0 0\nmapRepeatX on\nmapRepeatY 0\nmapMirrorX 1\nmapMirrorY 0\n"
         "mapProportional 1\n",
         20.0, 50.0, 0, false, nullptr},
    };
    for (const Case& k : cases) {
        ObjectC c(&scene, "Reader");
        const std::string text =
            std::string("begin ObjectC\n") + k.lines + "end ObjectC\n";
        const LoadResult r = readBlockInto(text, c);
        EXPECT_EQ(r.failures, 0) << k.label << ": " << r.errors;
        EXPECT_EQ(r.finalDepth, 1) << k.label;
        EXPECT_NEAR(c.getSmoothnessPreview(), k.preview, 1e-5) << k.label;
        EXPECT_NEAR(c.getSmoothnessRender(), k.render, 1e-5) << k.label;
        EXPECT_EQ(c.getClusterType(), k.type) << k.label;
        EXPECT_EQ(c.hasStateFlag(Object::kStateHasFragments), k.hasFragments) << k.label;
        const MaterialStackArray& front = *c.getMaterialStacks(Object::kFront);
        if (k.part1) {
            ASSERT_GE(front.count(), 2) << k.label;
            EXPECT_STREQ(firstMaterialName(front[1]), k.part1) << k.label;
        } else {
            EXPECT_EQ(front.count(), 1) << k.label;
        }
    }
}

TEST_F(ObjectCTest, DamagedBlocksFailTheirLineAndTheRestReads) {
    ObjectC c(&scene, "Reader");
    const std::string text =
        "begin ObjectC\n"
        "begin MaterialStack 9\n"  // beyond the six parts: passed over whole
        "end MaterialStack\n"
        "begin Mystery 0\n"
        "end Mystery\n"
        "object \"Sign|Pole1\"\n"
        "end Object\n"  // not this class: fails, the cluster stays the target
        "smoothnessRender 12\n"
        "end ObjectC\n";
    const LoadResult r = readBlockInto(text, c);
    EXPECT_EQ(r.failures, 3) << r.errors;
    EXPECT_EQ(r.finalDepth, 1);
    EXPECT_EQ(c.getMaterialStacks(Object::kFront)->count(), 1);
    ASSERT_EQ(c.getMembers().count(), 1);
    EXPECT_STREQ(c.getMembers()[0].getName(), "Sign|Pole1");
    EXPECT_EQ(c.getSmoothnessRender(), 12.0);
}

TEST_F(ObjectCTest, MissingAndCyclicMembersLoadAndNothingLoops) {
    // Ring names itself and Loop; Loop names Ring; both name an object that does not exist.
    auto* ring = new ObjectC(&scene, "Ring");
    auto* loop = new ObjectC(&scene, "Loop");
    ring->addMember("Ring");
    ring->addMember("Loop");
    ring->addMember("Missing");
    loop->addMember("Ring");
    member(loop, "Loop|Cube")->getTransform().setTranslate({0, 7, 0});
    new TestMeshObject(&scene, "After");
    const std::string text = writeSceneText(scene);

    SceneX copy;
    std::string error;
    ASSERT_EQ(loadSceneText(text, copy, &error), 0) << error;
    EXPECT_EQ(error, "");
    EXPECT_NE(copy.findMember(kMemberTypeObject, "After"), nullptr);
    auto* ring2 = ObjectC::fromMember(copy.findMember(kMemberTypeObject, "Ring"));
    auto* loop2 = ObjectC::fromMember(copy.findMember(kMemberTypeObject, "Loop"));
    ASSERT_TRUE(ring2 && loop2);
    EXPECT_EQ(ring2->getMembers().count(), 3);

    static_cast<TestMeshObject*>(copy.findMember(kMemberTypeObject, "Loop|Cube"))
        ->setMesh(makeTestCube());
    EXPECT_TRUE(ring2->isDynamicGeometryStale(kQualityPreview));  // the missing member
    EXPECT_EQ(ring2->computeClusterBounds(kQualityPreview), 0);
    expectBox(ring2->getClusterBounds(), box(-1, 1, 6, 8, -1, 1));
    Bounds3D b;
    loop2->computeBounds(b, kQualityPreview);
    EXPECT_FALSE(b.isEmpty());
    EXPECT_EQ(ring2->chooseReadyQuality(kQualityRender), kQualityPreview);
    copy.updateMemberLinks(1, false);
    EXPECT_TRUE(ring2->isInUse());
    ring2->syncMaterialStacks();
    ring2->setName("Circle");
    EXPECT_STREQ(ring2->getName(), "Circle");

    // Destroying one destroys the other with it, once.
    deleteSceneMember(ring2);
    EXPECT_EQ(copy.findMember(kMemberTypeObject, "Loop"), nullptr);
    EXPECT_EQ(copy.findMember(kMemberTypeObject, "Loop|Cube"), nullptr);
    EXPECT_NE(copy.findMember(kMemberTypeObject, "After"), nullptr);
}

// Runs the work on a thread of a small stack (256 KiB), where a call per level of a long chain
// would run out of stack.
void onASmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// A chain of two thousand clusters, each the only member of the one before, read from a file of
// 100 KB: every walk down the members (bounds, staleness, use marks, materials, destruction)
// goes once through the chain, in time proportional to its length and without a call per level.
TEST_F(ObjectCTest, LongChainsOfNestedClustersAreWalkedOnceWithoutDepth) {
    constexpr int kDepth = 2000;
    std::string text = "begin SceneX\n";
    for (int i = 0; i < kDepth; ++i) {
        text += "begin ObjectC\nname \"C" + std::to_string(i) + "\"\nobject \"" +
                (i + 1 < kDepth ? "C" + std::to_string(i + 1) : std::string("Leaf")) +
                "\"\nend ObjectC\n";
    }
    text += "begin TestMeshObject\nname \"Leaf\"\nend TestMeshObject\nend SceneX\n";
    SceneX copy;
    new FakeMaterial(&copy, "defaultMtl");
    new FakeMaterial(&copy, "Gold");
    std::string error;
    ASSERT_EQ(loadSceneText(text, copy, &error), 0) << error;
    auto* top = ObjectC::fromMember(copy.findMember(kMemberTypeObject, "C0"));
    auto* leaf = static_cast<TestMeshObject*>(copy.findMember(kMemberTypeObject, "Leaf"));
    ASSERT_TRUE(top && leaf);
    leaf->setMesh(makeTestCube());
    leaf->getTransform().setTranslate({0, 3, 0});

    const auto start = std::chrono::steady_clock::now();
    onASmallStack([&] {
        EXPECT_TRUE(top->isDynamicGeometryStale(kQualityPreview));  // read from a file: not built
        Bounds3D b;
        top->computeBounds(b, kQualityPreview);
        expectBox(b, box(-1, 1, 2, 4, -1, 1));
        EXPECT_FALSE(top->isDynamicGeometryStale(kQualityPreview));
        auto* middle = ObjectC::fromMember(copy.findMember(kMemberTypeObject, "C1000"));
        ASSERT_NE(middle, nullptr);
        expectBox(middle->getClusterBounds(), box(-1, 1, 2, 4, -1, 1));
        EXPECT_EQ(top->chooseReadyQuality(kQualityPreview), kQualityPreview);
        uint64_t stamp = 0;
        EXPECT_EQ(top->getDynamicGeometry(kQualityPreview, &stamp), nullptr);
        EXPECT_NE(stamp, 0u);
        // A change at the bottom is seen at the top.
        leaf->setMesh(makeTestCube());
        EXPECT_TRUE(top->isDynamicGeometryStale(kQualityRender));

        // Every object asked to mark itself (each cluster's members below it included).
        copy.updateMemberLinks(1, false);
        EXPECT_TRUE(leaf->isInUse());
        top->setPartMaterial(0, "Gold", Object::kFront);
        top->syncMaterialStacks();
        EXPECT_STREQ(firstMaterialName(frontStack(*leaf, 0)), "Gold");

        // Destroying the top destroys the whole chain, the leaf included.
        deleteSceneMember(top);
        EXPECT_EQ(copy.findMember(kMemberTypeObject, "C1999"), nullptr);
        EXPECT_EQ(copy.findMember(kMemberTypeObject, "Leaf"), nullptr);
    });
    // Each walk once through the chain: a walk per level would take minutes.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              5.0);
}

TEST_F(ObjectCTest, DestroyingAClusterDestroysItsMembersOnly) {
    auto* c = new ObjectC(&scene, "Sign");
    TestMeshObject* pole = member(c, "Sign|Pole1");
    TestMeshObject* child = new TestMeshObject(&scene, "Sign|Pole1|Child");
    child->setParentByName("Sign|Pole1");
    member(c, "Sign|Flag");
    deleteSceneMember(scene.findMember(kMemberTypeObject, "Sign|Flag"));
    auto* bystander = new TestMeshObject(&scene, "Bystander");
    bystander->setParentByName("Sign");
    (void)pole;
    deleteSceneMember(c);
    EXPECT_EQ(scene.findMember(kMemberTypeObject, "Sign|Pole1"), nullptr);
    // Not a member: handed up to the root as the cluster's node goes.
    ASSERT_NE(scene.findMember(kMemberTypeObject, "Bystander"), nullptr);
    EXPECT_TRUE(bystander->getParent() == nullptr || bystander->getParent()->isRoot());
    ASSERT_NE(scene.findMember(kMemberTypeObject, "Sign|Pole1|Child"), nullptr);
    EXPECT_TRUE(child->getParent() == nullptr || child->getParent()->isRoot());
}

TEST_F(ObjectCTest, CopiesTakeSettingsAndStacksButNotMembers) {
    auto* c = new ObjectC(&scene, "Sign");
    member(c, "Sign|Pole1");
    c->setPartMaterial(1, "Gold", Object::kFront);
    c->setPartMaterial(0, "Silver", Object::kBack);
    c->setClusterType(ObjectC::kClusterFlag);
    c->setHardShadingAngle(15.0, false);
    c->clearUpdateFlag(0xFF);
    c->setUpdateFlag(0x8);

    auto* same = new ObjectC(&scene, "Sign Copy", *c);
    EXPECT_EQ(same->getMembers().count(), 0);
    EXPECT_EQ(same->getClusterType(), ObjectC::kClusterNone);
    EXPECT_EQ(same->getHardShadingAngle(), 15.0);
    EXPECT_EQ(same->getUpdateFlags(), 0x8u | 0x2u);
    EXPECT_TRUE(same->isEquivalentTo(1, *c));

    SceneX other;
    new FakeMaterial(&other, "defaultMtl");
    auto* across = new ObjectC(&other, *c, 2);
    EXPECT_STREQ(across->getName(), "Sign");
    EXPECT_EQ(across->getMembers().count(), 0);
    EXPECT_EQ(across->getUpdateFlags(), 0x8u | 0x3u);
    ASSERT_EQ(across->getMaterialStacks(Object::kFront)->count(), 2);
    SceneMember* gold = frontStack(*across, 1).getFirstMaterial();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getScene(), &other);
    EXPECT_EQ((*across->getMaterialStacks(Object::kBack))[0].getFirstMaterial()->getScene(),
              &other);

    // Assignment takes the type and the stacks too, not the members.
    auto* target = new ObjectC(&scene, "Target");
    target->addMember("Sign|Pole1");
    const uint32_t stamp = target->getChangeStamp();
    target->assign(*c);
    EXPECT_EQ(target->getClusterType(), ObjectC::kClusterFlag);
    EXPECT_EQ(target->getMembers().count(), 1);
    EXPECT_TRUE(target->isEquivalentTo(1, *c));
    EXPECT_EQ(target->getUpdateFlags(), 0xAu);
    EXPECT_EQ(target->getChangeStamp(), stamp + 1);
}

TEST_F(ObjectCTest, TypeNamesAndSeparators) {
    EXPECT_STREQ(ObjectC::clusterTypeName(1), "Flag");
    EXPECT_STREQ(ObjectC::clusterTypeName(0), "None");
    EXPECT_STREQ(ObjectC::clusterTypeName(7), "None");
    EXPECT_TRUE(ObjectC::isFlagTypeName("Flag"));
    EXPECT_FALSE(ObjectC::isFlagTypeName("Flag "));
    EXPECT_FALSE(ObjectC::isFlagTypeName(nullptr));
    EXPECT_EQ(ObjectC::findLastNameSeparator("A|B|C"), 3);
    EXPECT_EQ(ObjectC::findLastNameSeparator("ABC"), -1);
    EXPECT_EQ(ObjectC::findLastNameSeparator(nullptr), -1);
}

namespace {

// A unit cube that counts the questions of its staleness: what a walk below a cluster asks.
class CountedLeaf : public TestMeshObject {
  public:
    using TestMeshObject::TestMeshObject;
    bool isDynamicGeometryStale(int quality) override {
        ++asked;
        return TestMeshObject::isDynamicGeometryStale(quality);
    }
    int asked = 0;
};

// A chain of clusters, each the only nested cluster of the one before, the last holding a unit
// cube: C0 > C1 > ... > C<depth-1> > Leaf.
struct ClusterChain {
    std::vector<ObjectC*> clusters;
    CountedLeaf* leaf = nullptr;
};

ClusterChain makeClusterChain(SceneX& scene, int depth) {
    ClusterChain chain;
    for (int i = 0; i < depth; ++i) {
        const std::string name = "C" + std::to_string(i);
        auto* cluster = new ObjectC(&scene, name.c_str());
        if (i > 0) {
            cluster->setParentByName(chain.clusters.back()->getName());
            chain.clusters.back()->addMember(name.c_str());
        }
        chain.clusters.push_back(cluster);
    }
    chain.leaf = new CountedLeaf(&scene, "Leaf");
    chain.leaf->setMesh(makeTestCube());
    chain.leaf->setParentByName(chain.clusters.back()->getName());
    chain.clusters.back()->addMember("Leaf");
    return chain;
}

// What a preview asks of every object: its placement, its box, whether it is ready, and its
// geometry.
void useAsAPreviewDoes(Object& object) {
    (void)object.getWorldMatrix();
    (void)object.getBounds(kQualityPreview);
    (void)object.chooseReadyQuality(kQualityPreview);
    (void)object.getDynamicGeometry(kQualityPreview, nullptr);
}

}  // namespace

// Every cluster of a chain asked in turn keeps what it found; each change below must still reach
// the top's staleness and its box, whichever cluster of the chain was asked last.
TEST_F(ObjectCTest, KeptAnswersOfNestedClustersFollowEveryChangeBelow) {
    struct Change {
        const char* label;
        std::function<void(ClusterChain&, SceneX&)> make;
        bool stale;  // the top's geometry must be built again
        Bounds3D box;
    };
    const Change changes[] = {
        {"nothing", [](ClusterChain&, SceneX&) {}, false, box(-1, 1, -1, 1, -1, 1)},
        {"the leaf's mesh grows",
         [](ClusterChain& c, SceneX&) {
             PackedObjDB bigger = makeTestCube();
             bigger.transform(makeScaleMatrix(2, 2, 2));
             c.leaf->setMesh(bigger);
         },
         true, box(-2, 2, -2, 2, -2, 2)},
        {"the leaf moves",
         [](ClusterChain& c, SceneX&) { c.leaf->getTransform().setTranslate({0, 5, 0}); }, false,
         box(-1, 1, 4, 6, -1, 1)},
        {"a middle cluster moves",
         [](ClusterChain& c, SceneX&) {
             c.clusters[c.clusters.size() / 2]->getTransform().setTranslate({0, 0, -7});
         },
         false, box(-1, 1, -1, 1, -8, -6)},
        {"a middle cluster takes a second cube",
         [this](ClusterChain& c, SceneX& s) {
             ObjectC* middle = c.clusters[c.clusters.size() / 2];
             member(middle, "Extra", &s)->getTransform().setTranslate({10, 0, 0});
         },
         true, box(-1, 11, -1, 1, -1, 1)},
        {"the leaf is deleted",
         [](ClusterChain& c, SceneX& s) {
             deleteSceneMember(s.findMember(kMemberTypeObject, "Leaf"));
             c.leaf = nullptr;
         },
         true, Bounds3D()},
        {"the deepest cluster names a cube made after the answers",
         [](ClusterChain& c, SceneX& s) {
             c.clusters.back()->addMember("Late");
             auto* late = new TestMeshObject(&s, "Late");
             late->setMesh(makeTestCube());
             late->getTransform().setTranslate({-10, 0, 0});
         },
         true, box(-11, 1, -1, 1, -1, 1)},
    };
    for (bool topFirst : {false, true}) {
        for (const Change& change : changes) {
            const std::string label =
                std::string(change.label) + (topFirst ? ", asked from the top" : ", from the bottom");
            SceneX local;
            new FakeMaterial(&local, "defaultMtl");
            ClusterChain chain = makeClusterChain(local, 40);
            ObjectC* top = chain.clusters.front();
            auto askAll = [&] {
                if (topFirst) {
                    for (ObjectC* cluster : chain.clusters) useAsAPreviewDoes(*cluster);
                } else {
                    for (auto it = chain.clusters.rbegin(); it != chain.clusters.rend(); ++it)
                        useAsAPreviewDoes(**it);
                }
            };
            askAll();
            ASSERT_FALSE(top->isDynamicGeometryStale(kQualityPreview)) << label;
            change.make(chain, local);
            EXPECT_EQ(top->isDynamicGeometryStale(kQualityPreview), change.stale) << label;
            EXPECT_EQ(top->computeClusterBounds(kQualityPreview), 0) << label;
            const Bounds3D& got = top->getClusterBounds();
            if (change.box.isEmpty()) {
                EXPECT_TRUE(got.isEmpty()) << label;
            } else {
                expectBox(got, change.box, label.c_str());
            }
            // Built again by the bounds, unless a member is missing.
            EXPECT_EQ(top->isDynamicGeometryStale(kQualityPreview), change.box.isEmpty()) << label;
        }
    }
}

// Two thousand nested clusters each asked what a preview asks, from the bottom up and from the
// top down: a cluster brought up to date by the walk of another answers from what it kept, so the
// leaf at the bottom is asked a few times in all, not once for every cluster above it (a walk of
// everything below each cluster costs time in the square of the chain's length).
TEST_F(ObjectCTest, EveryClusterOfALongChainAnswersFromWhatItKept) {
    constexpr int kDepth = 2000;
    ClusterChain chain = makeClusterChain(scene, kDepth);
    onASmallStack([&] {
        for (auto it = chain.clusters.rbegin(); it != chain.clusters.rend(); ++it)
            useAsAPreviewDoes(**it);
        for (ObjectC* cluster : chain.clusters)
            useAsAPreviewDoes(*cluster);
    });
    EXPECT_LT(chain.leaf->asked, 20);
    for (ObjectC* cluster : {chain.clusters.front(), chain.clusters[kDepth / 2]}) {
        EXPECT_FALSE(cluster->isDynamicGeometryStale(kQualityPreview)) << cluster->getName();
        expectBox(cluster->getClusterBounds(), box(-1, 1, -1, 1, -1, 1), cluster->getName());
    }
    // A change at the bottom is seen at the top.
    chain.leaf->setMesh(makeTestCube());
    EXPECT_TRUE(chain.clusters.front()->isDynamicGeometryStale(kQualityPreview));
}
