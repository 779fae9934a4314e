// Extruded objects copied into a scene and made equal to objects of another scene: what each copy
// mode does with the face profile and the style, the lathe styles that are never shared, text
// characters that get characters of their own, and the receiving scene saved and read back equal.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/scene_x.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile_l.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/extruded_fixtures.h"
#include "text/profile_t.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

struct TargetScene {
    TargetScene() {
        new FakeMaterial(&scene, Object::kDefaultMaterialName);
        new ObjectXStyle(&scene, ObjectXStyle::kDefaultStyleName);
    }
    SceneX scene;
};

bool sameOutline(Profile* a, Profile* b) {
    return a && b && a->getOutline()->equals(*b->getOutline());
}

int count(const Scene& scene, int type) {
    return scene.getMemberCount(type);
}

class ObjectXCopyTest : public ::testing::Test {
  protected:
    ObjectXCopyTest() {
        registerTextBlockClass();
        plate = makeRectProfile(source, "Plate", 40, 20);
        makeBevelProfile(source, "Round", 3);
        new FakeMaterial(&source, "Gold");
        style = new ObjectXStyle(&source, "Deep");
        style->setPerimProfile("Round");
        style->setDepth(12.0);
        style->setPartMaterial(0, "Gold", Object::kFront);
        object = new ObjectX(&source, "Slab");
        object->setFace("Plate");
        object->setStyle("Deep");
        object->setMeshingOn(true);
        object->setDraftTileResolution({8, 9});
        object->setBestEdgeMeshing(1.5);
        object->getTransform().setTranslate({1, 2, 3});
    }

    // A text block of two characters, "O" (two contours) and "L" (one), each shown by an
    // object of the block's style.
    ObjectX* makeCharacter(const char* objectName, const char* profileName, int index,
                           InputProfile2 outline) {
        if (!block) {
            block = new TextBlock(&source, "Title");
            block->setOfficialName("Title");
            block->addChar(new TextChar('O'));
            block->addChar(new TextChar('L'));
        }
        auto* glyph = new ProfileT(&source, profileName, block, index);
        glyph->setOutline(outline);
        auto* o = new ObjectX(&source, objectName);
        o->setFace(profileName);
        o->setStyle("Deep");
        return o;
    }
    ObjectX* makeO() {
        return makeCharacter("Title O", "Title_O", 0,
                             outlineOf({polyline({{0, 0}, {10, 0}, {10, 12}, {0, 12}}, true),
                                        polyline({{3, 3}, {3, 9}, {7, 9}, {7, 3}}, true)}));
    }

    ExtrudedScene fixture;
    SceneX& source = fixture.scene;
    ProfileI* plate = nullptr;
    ObjectXStyle* style = nullptr;
    ObjectX* object = nullptr;
    TextBlock* block = nullptr;
};

}  // namespace

TEST_F(ObjectXCopyTest, UpdateWithinTheSceneSharesFaceAndStyle) {
    // An update copy does not take a name that is held: the caller keeps it.
    auto owned = std::make_unique<ObjectX>(&source, *object, 0);
    ObjectX* copy = owned.get();
    EXPECT_FALSE(source.containsMember(copy));
    EXPECT_EQ(copy->getFace(), plate);
    EXPECT_EQ(copy->getStyle(), style);
    EXPECT_TRUE(copy->isMeshingOn());
    EXPECT_EQ(copy->getDraftTileResolution(), (Vector2{8, 9}));
    EXPECT_EQ(copy->getBestEdgeMeshing(), 1.5);
    EXPECT_EQ(copy->getTransform().getTranslate(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->getObjectKind(), Object::kKindExtruded);
    EXPECT_EQ(copy->getElementInterpResult(), nullptr);
}

// Into a scene that holds a profile and a style of the same names, by mode.
TEST_F(ObjectXCopyTest, IntoAnotherSceneByMode) {
    struct Case {
        int mode;
        const char* faceName;
        bool faceIsTargets;       // the face is the target's own "Plate"
        bool targetFaceUpdated;   // which then holds the source's outline
        const char* styleName;
        bool targetStyleUpdated;  // the target's "Deep" took the source's depth
    };
    const Case cases[] = {
        {0, "Plate", true, true, "Deep", true},   {1, "Plate", true, false, "Deep", false},
        {4, "Plate", true, false, "Deep", false}, {3, "Plate.1", false, false, "Deep", false},
        {2, "Plate.1", false, false, "Deep.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TargetScene t;
        ProfileI* theirs = makeRectProfile(t.scene, "Plate", 5, 5);
        auto* theirStyle = new ObjectXStyle(&t.scene, "Deep");
        auto* copy = new ObjectX(&t.scene, *object, c.mode);
        ASSERT_NE(copy->getFace(), nullptr);
        EXPECT_STREQ(copy->getFace()->getName(), c.faceName);
        EXPECT_EQ(copy->getFace() == theirs, c.faceIsTargets);
        EXPECT_EQ(sameOutline(theirs, plate), c.targetFaceUpdated);
        EXPECT_TRUE(sameOutline(copy->getFace(), c.faceIsTargets && !c.targetFaceUpdated
                                                     ? theirs
                                                     : plate));
        ASSERT_NE(copy->getStyle(), nullptr);
        EXPECT_STREQ(copy->getStyle()->getName(), c.styleName);
        EXPECT_EQ(theirStyle->getDepth() == 12.0, c.targetStyleUpdated);
        EXPECT_EQ(copy->getStyle()->getDepth(), c.mode == 2 || c.mode == 0 ? 12.0 : 8.0);
        EXPECT_EQ(copy->getScene(), &t.scene);
    }
}

// Lathe (and noodle) styles are never shared: a copy gets a style of its own, named uniquely where
// the name is taken.
TEST_F(ObjectXCopyTest, LatheStylesAreAlwaysDuplicated) {
    style->setExtrusionStyle(ObjectXStyle::kLathe);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        TargetScene t;
        auto* theirs = new ObjectXStyle(&t.scene, "Deep");
        auto* copy = new ObjectX(&t.scene, *object, mode);
        ASSERT_NE(copy->getStyle(), nullptr);
        EXPECT_NE(copy->getStyle(), theirs);
        EXPECT_STREQ(copy->getStyle()->getName(), "Deep.1");
        EXPECT_TRUE(copy->getStyle()->isLathe());
        EXPECT_EQ(theirs->getDepth(), 8.0);
    }
    auto* sameScene = new ObjectX(&source, *object, 1);
    EXPECT_NE(sameScene->getStyle(), style);
    EXPECT_TRUE(sameScene->getStyle()->isLathe());
}

// A copy into an empty scene brings its face, style, bevel and material once, and the scene
// reads back writing the same text.
TEST_F(ObjectXCopyTest, CopiedSceneHoldsEachMemberOnceAndReadsBackEqual) {
    TargetScene t;
    const int materials = count(t.scene, kMemberTypeMaterial);
    auto* copy = new ObjectX(&t.scene, *object, 2);
    EXPECT_STREQ(copy->getName(), "Slab");
    EXPECT_EQ(count(t.scene, kMemberTypeProfile), 2);  // "Plate" and "Round"
    EXPECT_EQ(count(t.scene, kMemberTypeObjectXStyle), 2);
    EXPECT_EQ(count(t.scene, kMemberTypeMaterial), materials + 1);
    EXPECT_EQ(copy->getStyle()->getPerimProfile(), findProfile(t.scene, "Round"));
    EXPECT_STREQ(copy->getStyle()->getMaterialStack(0, Object::kFront)->getItem(0)->getMaterialName(),
                 "Gold");

    const std::string text = writeSceneText(t.scene);
    SceneX again;
    std::string error;
    ASSERT_EQ(loadSceneText(text, again, &error), 0) << error;
    EXPECT_EQ(error, "");
    auto* read = ObjectX::fromMember(again.findMember(kMemberTypeObject, "Slab"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getFace(), findProfile(again, "Plate"));
    EXPECT_EQ(read->getStyle(), findObjectXStyle(again, "Deep"));
    EXPECT_EQ(writeSceneText(again), text);
}

TEST_F(ObjectXCopyTest, ObjectsWithoutFaceOrStyleCopyEmptyReferences) {
    auto* bare = new ObjectX(&source, "Bare");
    for (int mode : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(mode);
        TargetScene t;
        auto* copy = new ObjectX(&t.scene, *bare, mode);
        EXPECT_EQ(copy->getFace(), nullptr);
        EXPECT_EQ(copy->getStyle(), nullptr);
        EXPECT_EQ(copy->fetchDynamicGeometry(kQualityRender), nullptr);
    }
    // A snapshot into another scene leaves both empty; within the scene it keeps them.
    TargetScene t;
    auto* snapshot = new ObjectX(&t.scene, *object, 5);
    EXPECT_TRUE(snapshot->getFaceRef().isEmpty());
    EXPECT_TRUE(snapshot->getStyleRef().isEmpty());
    auto* own = new ObjectX(&source, *object, 5);
    EXPECT_EQ(own->getFace(), plate);
    EXPECT_EQ(own->getStyle(), style);
}

// An update over a same-named member of another class cannot assign into it: the face becomes a
// profile of its own with a unique name, never a copy left outside the scene.
TEST_F(ObjectXCopyTest, UpdateOverAProfileOfAnotherClass) {
    TargetScene t;
    auto* library = new ProfileL(&t.scene, "Plate");
    auto* copy = new ObjectX(&t.scene, *object, 0);
    ASSERT_NE(copy->getFace(), nullptr);
    EXPECT_NE(copy->getFace(), library);
    EXPECT_STREQ(copy->getFace()->getName(), "Plate.1");
    EXPECT_TRUE(t.scene.containsMember(copy->getFace()));
    EXPECT_TRUE(sameOutline(copy->getFace(), plate));
}

// A character copied within its scene gets a character of its own, a copy of the one shown.
TEST_F(ObjectXCopyTest, TextCharacterCopiedWithinItsSceneGetsItsOwnCharacter) {
    ObjectX* o = makeO();
    auto* copy = new ObjectX(&source, *o, 2);
    ASSERT_EQ(block->getCharCount(), 3);
    EXPECT_EQ(block->getChar(2)->Char, 'O');
    auto* face = ProfileT::fromMember(copy->getFace());
    ASSERT_NE(face, nullptr);
    EXPECT_NE(copy->getFace(), o->getFace());
    EXPECT_EQ(face->getCharIndex(), 2);
    EXPECT_EQ(face->getTextBlock(), block);
    EXPECT_EQ(ProfileT::fromMember(o->getFace())->getCharIndex(), 0);
    EXPECT_TRUE(isTextObject(copy));
}

// An update copy within the scene shows its own character through its own profile: editing the
// copy leaves the original as it was.
TEST_F(ObjectXCopyTest, TextCharacterUpdateCopyDoesNotShareItsFace) {
    ObjectX* o = makeO();
    auto owned = std::make_unique<ObjectX>(&source, *o, 0);
    ObjectX* copy = owned.get();
    auto* mine = ProfileT::fromMember(o->getFace());
    auto* theirs = ProfileT::fromMember(copy->getFace());
    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(mine, theirs);
    EXPECT_STREQ(mine->getName(), "Title_O");
    EXPECT_STREQ(theirs->getName(), "Title_O.1");
    EXPECT_EQ(mine->getCharIndex(), 0);
    EXPECT_EQ(theirs->getCharIndex(), 2);
    EXPECT_EQ(theirs->getTextBlock(), block);
    EXPECT_TRUE(sameOutline(theirs, mine));

    const InputProfile2 before = *mine->getOutline();
    theirs->setOutline(outlineOf({polyline({{0, 0}, {4, 0}, {4, 4}}, true)}));
    theirs->setCharIndex(1);
    EXPECT_TRUE(mine->getOutline()->equals(before));
    EXPECT_EQ(mine->getCharIndex(), 0);
    EXPECT_EQ(o->getFace(), mine);
}

// Into another scene that has a block of the same name and a profile of the character's name:
// the character's profile takes a name free in both scenes and the copy shows the same index.
TEST_F(ObjectXCopyTest, TextCharacterLinkedIntoAnotherScene) {
    ObjectX* o = makeO();
    makeCharacter("Title L", "Title_L", 1, outlineOf({polyline({{0, 0}, {1, 0}, {1, 5}}, true)}));
    TargetScene t;
    auto* theirBlock = new TextBlock(&t.scene, "Title");
    theirBlock->addChar(new TextChar('O'));
    theirBlock->addChar(new TextChar('L'));
    new ProfileT(&t.scene, "Title_L", theirBlock, 1);
    ObjectX* l = ObjectX::fromMember(source.findMember(kMemberTypeObject, "Title L"));
    auto* copy = new ObjectX(&t.scene, *l, 1);
    auto* face = ProfileT::fromMember(copy->getFace());
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->getName(), "Title_L.1");
    EXPECT_STREQ(l->getFace()->getName(), "Title_L.1");  // the source's profile follows
    EXPECT_EQ(face->getTextBlock(), theirBlock);
    EXPECT_EQ(face->getCharIndex(), 1);
    EXPECT_EQ(block->getCharCount(), 2);
    EXPECT_EQ(theirBlock->getCharCount(), 2);
    // A character's profile that the target lacks is copied under its own name.
    auto* oCopy = new ObjectX(&t.scene, *o, 1);
    EXPECT_STREQ(oCopy->getFace()->getName(), "Title_O");
    EXPECT_TRUE(sameOutline(oCopy->getFace(), o->getFace()));
}

// Made equal to an object of another scene: assignFrom overwrites the same-named profile and
// style; assignFromReusingNames overwrites the profile but only names the style.
TEST_F(ObjectXCopyTest, AssignmentFromAnotherScene) {
    for (bool reuse : {false, true}) {
        SCOPED_TRACE(reuse);
        TargetScene t;
        ProfileI* theirs = makeRectProfile(t.scene, "Plate", 5, 5);
        auto* theirStyle = new ObjectXStyle(&t.scene, "Deep");
        makeRectProfile(t.scene, "Other", 1, 1);
        auto* mine = new ObjectX(&t.scene, "Mine");
        mine->setFace("Other");
        mine->setStyle(ObjectXStyle::kDefaultStyleName);
        if (reuse)
            mine->assignFromReusingNames(*object);
        else
            mine->assignFrom(*object);
        EXPECT_EQ(mine->getFace(), theirs);
        EXPECT_TRUE(sameOutline(theirs, plate));
        EXPECT_EQ(mine->getStyle(), theirStyle);
        EXPECT_EQ(theirStyle->getDepth(), reuse ? 8.0 : 12.0);
        EXPECT_TRUE(mine->isMeshingOn());
        EXPECT_EQ(mine->getTransform().getTranslate(), (Vector3{1, 2, 3}));
        EXPECT_STREQ(mine->getName(), "Mine");
    }
    // A scene without those names gets copies under them.
    TargetScene t;
    auto* mine = new ObjectX(&t.scene, "Mine");
    mine->assignFrom(*object);
    EXPECT_STREQ(mine->getFace()->getName(), "Plate");
    EXPECT_STREQ(mine->getStyle()->getName(), "Deep");
    EXPECT_EQ(mine->getStyle()->getDepth(), 12.0);
    mine->assignFrom(*mine);  // itself: nothing happens
    EXPECT_STREQ(mine->getFace()->getName(), "Plate");
}
