// Extrusion styles carried into another scene: what each copy mode does with the two bevel
// profiles (same-named profiles used, updated or duplicated; library profiles never duplicated;
// names kept unresolved by a snapshot), the values and the material stacks, and the scene that
// receives them saved and read back equal.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/scene_x.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile_l.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/extruded_fixtures.h"
#include "text/text_block.h"

namespace {

// A second scene with what extruded objects rely on.
struct StyleTargetScene {
    StyleTargetScene() {
        new FakeMaterial(&scene, Object::kDefaultMaterialName);
        new ObjectXStyle(&scene, ObjectXStyle::kDefaultStyleName);
    }
    SceneX scene;
};

int profileCount(const Scene& scene) {
    return scene.getMemberCount(kMemberTypeProfile);
}

int materialCount(const Scene& scene) {
    return scene.getMemberCount(kMemberTypeMaterial);
}

bool sameStyleOutline(Profile* a, Profile* b) {
    return a && b && a->getOutline()->equals(*b->getOutline());
}

class ObjectXStyleCopyTest : public ::testing::Test {
  protected:
    ObjectXStyleCopyTest() {
        registerTextBlockClass();
        makeBevelProfile(source, "Round", 3);
        new FakeMaterial(&source, "Gold");
        style = new ObjectXStyle(&source, "Deep");
        style->setPerimProfile("Round");
        style->setDepth(21.5);
        style->setSpikeAngle(12.0);
        style->setFrontMtlIdx(2);
        style->setTrackProfile(false);
        style->setPartMaterial(1, "Gold", Object::kFront);
        style->setMitreMethod(ObjectXStyle::kMitreComplex);
    }

    ExtrudedScene fixture;
    SceneX& source = fixture.scene;
    StyleTargetScene target;
    SceneX& dest = target.scene;
    ObjectXStyle* style = nullptr;
};

}  // namespace

// A target that holds a profile of the bevel's name: mode 1 uses it as it is, mode 0 overwrites
// it with the source's outline, mode 2 makes a second profile.
TEST_F(ObjectXStyleCopyTest, SameNamedProfileUsedUpdatedOrDuplicated) {
    struct Case {
        int mode;
        const char* perimName;
        bool targetTakesSourceOutline;
        int profilesAfter;
    };
    const Case cases[] = {
        {1, "Round", false, 1}, {3, "Round", false, 1}, {4, "Round", false, 1},
        {0, "Round", true, 1},  {2, "Round.1", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        StyleTargetScene t;
        ProfileI* existing = makeBevelProfile(t.scene, "Round", 9);
        auto* copy = new ObjectXStyle(&t.scene, *style, c.mode);
        EXPECT_STREQ(copy->getPerimProfileRef().getName(), c.perimName);
        ASSERT_NE(copy->getPerimProfile(), nullptr);
        EXPECT_EQ(copy->getPerimProfile() == existing, c.profilesAfter == 1);
        EXPECT_EQ(sameStyleOutline(existing, style->getPerimProfile()), c.targetTakesSourceOutline);
        EXPECT_TRUE(sameStyleOutline(copy->getPerimProfile(),
                                     c.mode == 2 ? style->getPerimProfile() : existing));
        EXPECT_EQ(profileCount(t.scene), c.profilesAfter);
        EXPECT_EQ(copy->getDepth(), 21.5);
    }
}

// A library profile the target already has is used in every mode but the snapshot.
TEST_F(ObjectXStyleCopyTest, LibraryProfilesAreNeverDuplicated) {
    new ProfileL(&source, "Bevel, Medium");
    style->setTrackProfile(true);
    style->setPerimProfile("Bevel, Medium");
    for (int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        StyleTargetScene t;
        auto* library = new ProfileL(&t.scene, "Bevel, Medium");
        auto* copy = new ObjectXStyle(&t.scene, *style, mode);
        EXPECT_EQ(copy->getPerimProfile(), library);
        EXPECT_EQ(profileCount(t.scene), 1);
    }
    // Without one the target gets a library profile of that name.
    auto* copy = new ObjectXStyle(&dest, *style, 2);
    auto* made = dynamic_cast<ProfileL*>(copy->getPerimProfile());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getName(), "Bevel, Medium");
}

TEST_F(ObjectXStyleCopyTest, SnapshotKeepsTheNamesAndOwnSceneUpdateKeepsTheReferences) {
    auto* snapshot = new ObjectXStyle(&dest, *style, 5);
    EXPECT_TRUE(snapshot->getPerimProfileRef() == style->getPerimProfileRef());
    EXPECT_EQ(profileCount(dest), 0);

    // An update copy does not take a name that is held: the caller keeps it.
    auto again = std::make_unique<ObjectXStyle>(&source, *style, 0);
    EXPECT_FALSE(source.containsMember(again.get()));
    EXPECT_TRUE(again->getPerimProfileRef() == style->getPerimProfileRef());
    EXPECT_EQ(profileCount(source), 1);
}

// Values, splits and both stack arrays come over; a duplicating copy brings each material once
// and the saved and working stacks name the same copy.
TEST_F(ObjectXStyleCopyTest, ValuesAndMaterialsComeOverOnce) {
    new FakeMaterial(&dest, "Gold");
    const int materialsBefore = materialCount(dest);
    auto* copy = new ObjectXStyle(&dest, *style, 2);
    EXPECT_STREQ(copy->getName(), "Deep");
    EXPECT_EQ(copy->getSpikeAngle(), 12.0);
    EXPECT_EQ(copy->getFrontMtlIdx(), 2);
    EXPECT_FALSE(copy->getTrackProfile());
    EXPECT_EQ(copy->getMitreMethod(), ObjectXStyle::kMitreComplex);
    // The hole named the perimeter's profile: one profile came over for both.
    EXPECT_EQ(copy->getHoleProfile(), copy->getPerimProfile());
    EXPECT_EQ(profileCount(dest), 1);
    EXPECT_EQ(materialCount(dest), materialsBefore + 1);
    const MaterialStack* saved = copy->getMaterialStack(1, Object::kFront);
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved->getItem(0)->getMaterialName(), "Gold.1");
    EXPECT_EQ(copy->getWorkingStacks(Object::kFront)[1], *saved);
    EXPECT_EQ(copy->getSavedStacks(Object::kBack).count(), 0);

    // Linked: the target's own material of the name.
    auto* linked = new ObjectXStyle(&dest, *style, 1);
    EXPECT_STREQ(linked->getName(), "Deep.1");
    EXPECT_STREQ(linked->getMaterialStack(1, Object::kFront)->getItem(0)->getMaterialName(),
                 "Gold");
    EXPECT_EQ(materialCount(dest), materialsBefore + 1);
}

TEST_F(ObjectXStyleCopyTest, CopiedSceneReadsAndWritesEqual) {
    new ObjectXStyle(&dest, *style, 2);
    const std::string text = writeSceneText(dest);
    SceneX again;
    std::string error;
    ASSERT_EQ(loadSceneText(text, again, &error), 0) << error;
    EXPECT_EQ(error, "");
    ObjectXStyle* read = findObjectXStyle(again, "Deep");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPerimProfile(), findProfile(again, "Round"));
    EXPECT_TRUE(sameStyleOutline(read->getPerimProfile(), style->getPerimProfile()));
    EXPECT_EQ(read->getDepth(), 21.5);
    EXPECT_EQ(writeSceneText(again), text);
}

// Making an existing style equal to one of another scene: updating overwrites the same-named
// profile, linking only names it.
TEST_F(ObjectXStyleCopyTest, AssignmentUpdatesOrLinks) {
    ProfileI* existing = makeBevelProfile(dest, "Round", 9);
    auto* mine = new ObjectXStyle(&dest, "Mine");
    mine->assignFromLinking(*style);
    EXPECT_EQ(mine->getPerimProfile(), existing);
    EXPECT_FALSE(sameStyleOutline(existing, style->getPerimProfile()));
    EXPECT_EQ(mine->getDepth(), 21.5);
    mine->assignFromUpdating(*style);
    EXPECT_EQ(mine->getPerimProfile(), existing);
    EXPECT_TRUE(sameStyleOutline(existing, style->getPerimProfile()));
    EXPECT_STREQ(mine->getName(), "Mine");
    mine->assignFromUpdating(*mine);  // itself: nothing changes
    EXPECT_EQ(mine->getPerimProfile(), existing);
}

// A member of another class holding the bevel's name: an update cannot overwrite it, and the
// profile made instead takes a name of its own rather than being left out of the scene.
TEST_F(ObjectXStyleCopyTest, UpdateOverAMemberOfAnotherClassMakesAProfileOfItsOwn) {
    auto* library = new ProfileL(&dest, "Round");
    auto* copy = new ObjectXStyle(&dest, *style, 0);
    Profile* perim = copy->getPerimProfile();
    ASSERT_NE(perim, nullptr);
    EXPECT_NE(perim, library);
    EXPECT_STREQ(perim->getName(), "Round.1");
    EXPECT_TRUE(perim->ownsName());
    EXPECT_TRUE(dest.containsMember(perim));
    EXPECT_TRUE(sameStyleOutline(perim, style->getPerimProfile()));
}

TEST_F(ObjectXStyleCopyTest, EmptyAndMissingReferencesStayEmpty) {
    auto* separate = new ObjectXStyle(&source, "Separate");
    separate->setTrackProfile(false);
    separate->setPerimProfile("Round");
    ASSERT_TRUE(separate->getHoleProfileRef().isEmpty());
    for (int mode : {0, 1, 2, 5}) {
        SCOPED_TRACE(mode);
        auto* copy = new ObjectXStyle(&dest, *separate, mode);
        EXPECT_TRUE(copy->getHoleProfileRef().isEmpty());
        EXPECT_EQ(copy->getHoleProfile(), nullptr);
    }
    style->setTrackProfile(true);
    style->setPerimProfile("Gone");
    StyleTargetScene t;
    auto* copy = new ObjectXStyle(&t.scene, *style, 0);
    EXPECT_TRUE(copy->getPerimProfileRef().isEmpty());
    EXPECT_EQ(copy->getPerimProfile(), nullptr);
    EXPECT_EQ(profileCount(t.scene), 0);
}
