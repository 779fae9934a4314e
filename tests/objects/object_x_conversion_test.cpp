// Conversions of extruded objects: vector to lathe and back, text characters to ordinary outline
// objects, renaming after the character, and the emptiness test of characters and outlines.

#include <gtest/gtest.h>

#include <string>

#include "core/scene_x.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/input_profile2.h"
#include "tests/objects/extruded_fixtures.h"
#include "text/profile_t.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

class ObjectXConversionTest : public ::testing::Test {
  protected:
    ObjectXConversionTest() {
        registerTextBlockClass();
        path = makeRectProfile(scene, "Path", 30, 60);
        makeBevelProfile(scene, "Bevel, Medium", 2);
        style = new ObjectXStyle(&scene, "Mine");
        style->setPerimProfile("Bevel, Medium");
        object = new ObjectX(&scene, "Vase");
        object->setFace("Path");
        object->setStyle("Mine");
        block = new TextBlock(&scene, "Word Block");
        block->setOfficialName("Word");
    }

    // A character object of the block showing the code.
    ObjectX* character(const char* name, int code, const InputProfile2& outline) {
        const int index = block->getCharCount();
        block->addChar(new TextChar(uint16_t(code)));
        std::string profileName = std::string(name) + " glyph";
        auto* glyph = new ProfileT(&scene, profileName.c_str(), block, index);
        glyph->setOutline(outline);
        auto* o = new ObjectX(&scene, name);
        o->setFace(profileName.c_str());
        o->setStyle("Mine");
        return o;
    }

    ExtrudedScene fixture;
    SceneX& scene = fixture.scene;
    ProfileI* path = nullptr;
    ObjectXStyle* style = nullptr;
    ObjectX* object = nullptr;
    TextBlock* block = nullptr;
};

}  // namespace

// Vector to lathe: the old face becomes the mirrored path revolved about y and a new square face
// is made; back to vector: a new face holds the path without mirroring and the bevel comes back.
TEST_F(ObjectXConversionTest, VectorToLatheAndBack) {
    const InputProfile2 original = *path->getOutline();
    object->toggleLatheExtrusion("Bevel, Medium");
    EXPECT_TRUE(object->isLathe());
    EXPECT_EQ(style->getBuildAxis(), ObjectXStyle::kAxisY);
    EXPECT_EQ(style->getPerimProfile(), path);
    EXPECT_EQ(style->getHoleProfile(), path);
    EXPECT_EQ(path->getOutline()->mirror, 1);
    EXPECT_EQ(object->getOutlineProfile(), path);
    ASSERT_NE(object->getFace(), nullptr);
    EXPECT_STREQ(object->getFace()->getName(), "Vase-faceProfile");
    EXPECT_GT(object->getFace()->getOutline()->getCompositeCount(), 0);

    object->toggleLatheExtrusion("Bevel, Medium");
    EXPECT_TRUE(object->isVectorExtrusion());
    EXPECT_EQ(style->getBuildAxis(), ObjectXStyle::kAxisZ);
    EXPECT_STREQ(style->getPerimProfileRef().getName(), "Bevel, Medium");
    Profile* face = object->getFace();
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->getName(), "Vase-faceProfile.1");  // the first name is taken
    EXPECT_EQ(face->getOutline()->mirror, 0);
    EXPECT_TRUE(face->getOutline()->equals(original));
    // The old path and the lathe's section stay in the scene.
    EXPECT_EQ(findProfile(scene, "Path"), path);
    EXPECT_NE(findProfile(scene, "Vase-faceProfile"), nullptr);
}

TEST_F(ObjectXConversionTest, NoodlesAndObjectsWithoutStyleAreLeftAlone) {
    style->setExtrusionStyle(ObjectXStyle::kNoodle);
    object->toggleLatheExtrusion("Bevel, Medium");
    EXPECT_TRUE(object->isNoodle());
    EXPECT_EQ(object->getFace(), path);
    auto* bare = new ObjectX(&scene, "Bare");
    bare->toggleLatheExtrusion("Bevel, Medium");
    EXPECT_EQ(bare->getFace(), nullptr);
    // A vector object without a face has no path to revolve.
    auto* faceless = new ObjectX(&scene, "Faceless");
    faceless->setStyle(ObjectXStyle::kDefaultStyleName);
    faceless->toggleLatheExtrusion("Bevel, Medium");
    EXPECT_TRUE(faceless->isVectorExtrusion());
    EXPECT_EQ(scene.getMemberCount(kMemberTypeProfile), 2);  // no new face made
}

// Each character becomes an outline object of its own holding the character's contours.
TEST_F(ObjectXConversionTest, CharactersBecomeOutlineObjects) {
    ObjectX* o = character("Word O", 'O',
                           outlineOf({polyline({{0, 0}, {10, 0}, {10, 12}, {0, 12}}, true),
                                      polyline({{3, 3}, {3, 9}, {7, 9}, {7, 3}}, true)}));
    ObjectX* l = character("Word L", 'L', outlineOf({polyline({{0, 0}, {6, 0}, {0, 12}}, true)}));
    ProfileT* oGlyph = ProfileT::fromMember(o->getFace());
    ProfileT* lGlyph = ProfileT::fromMember(l->getFace());
    o->convertToVectorProfile();
    l->convertToVectorProfile();
    for (auto [object, glyph, name, faceName, contours] :
         {std::tuple{o, oGlyph, "Converted Word O", "Converted Word O glyph", 2},
          std::tuple{l, lGlyph, "Converted Word L", "Converted Word L glyph", 1}}) {
        SCOPED_TRACE(name);
        EXPECT_STREQ(object->getName(), name);
        auto* face = dynamic_cast<ProfileI*>(object->getFace());
        ASSERT_NE(face, nullptr);
        EXPECT_STREQ(face->getName(), faceName);
        EXPECT_EQ(face->getOutline()->getCompositeCount(), contours);
        EXPECT_TRUE(face->getOutline()->equals(*glyph->getOutline()));
        EXPECT_FALSE(isTextObject(object));
        EXPECT_TRUE(scene.containsMember(glyph));  // the character's profile stays
    }
    // A second character of the same names converted: unique names.
    ObjectX* again = character("Word O", 'O', *oGlyph->getOutline());
    ASSERT_STREQ(again->getName(), "Word O");
    ProfileT* againGlyph = ProfileT::fromMember(again->getFace());
    againGlyph->setName("Word O glyph");
    again->convertToVectorProfile();
    EXPECT_STREQ(again->getName(), "Converted Word O.1");
    EXPECT_STREQ(again->getFace()->getName(), "Converted Word O glyph.1");
    // Not a character: nothing happens.
    object->convertToVectorProfile();
    EXPECT_STREQ(object->getName(), "Vase");
    EXPECT_EQ(object->getFace(), path);
}

TEST_F(ObjectXConversionTest, RenamedAfterTheCharacter) {
    ObjectX* o = character("Old", 'A', outlineOf({polyline({{0, 0}, {6, 0}, {3, 9}}, true)}));
    o->updateTextProfileName("Hello");
    EXPECT_EQ(std::string(block->getOfficialName(true).c_str()), "Hello");
    EXPECT_STREQ(o->getName(), "Hello A");
    ObjectX* second = character("Second", 'A', outlineOf({polyline({{0, 0}, {1, 1}}, true)}));
    second->updateTextProfileName("Hello");
    EXPECT_STREQ(second->getName(), "Hello A.1");
    // A character index outside the block changes only the official name.
    ProfileT::fromMember(second->getFace())->setCharIndex(42);
    second->updateTextProfileName("Bye");
    EXPECT_EQ(std::string(block->getOfficialName(true).c_str()), "Bye");
    EXPECT_STREQ(second->getName(), "Hello A.1");
    object->updateTextProfileName("Nothing");
    EXPECT_STREQ(object->getName(), "Vase");
}

TEST_F(ObjectXConversionTest, Emptiness) {
    ObjectX* space = character("Space", ' ', InputProfile2());
    ObjectX* blank = character("Blank", 'B', InputProfile2());
    ObjectX* dot = character("Dot", '.', outlineOf({polyline({{0, 0}, {1, 0}, {1, 1}}, true)}));
    auto* bare = new ObjectX(&scene, "Bare");
    EXPECT_FALSE(space->isEmptyText());  // white space counts as content
    EXPECT_TRUE(blank->isEmptyText());
    EXPECT_FALSE(dot->isEmptyText());
    EXPECT_TRUE(bare->isEmptyText());
    EXPECT_FALSE(object->isEmptyText());
    // A composite without curves.
    InputProfile2 hollow;
    hollow.appendComposite(CompositeCurve2());
    path->getProfilePort()->setOutline(hollow);
    EXPECT_TRUE(object->isEmptyText());
}

// A character's boxes follow the layout: the advance and the baseline, not the glyph's ink.
TEST_F(ObjectXConversionTest, CharacterBoxesFollowTheLayout) {
    ScopedBuilders builders;  // the geometry is the glyph's box, 8 deep
    ObjectX* o = character("Word O", 'O',
                           outlineOf({polyline({{0, 0}, {10, 0}, {10, 12}, {0, 12}}, true)}));
    TextChar* c = block->getChar(0);
    c->CharWidth = 11.0;
    c->CharBaseY = 2.0;
    c->CharBaseShift = 3.0;
    o->getTransform().setTranslate({50, 0, 0});
    const Transform placed = o->getTransform();

    Bounds3D preview;
    o->getPreviewBounds(preview);
    EXPECT_EQ(preview, Bounds3D(Vector3{0, 0, 0}, Vector3{11, 12, 8}));

    Bounds3D box;
    Vector3 centre;
    o->getHierarchyBounds(box, centre, false);
    EXPECT_EQ(box, Bounds3D(Vector3{-5, -2, -4}, Vector3{6, 13, 4}));
    EXPECT_EQ(centre, (Vector3{0, 9, 0}));
    EXPECT_TRUE(o->getTransform() == placed);

    // No advance: the fixed box, centred on the geometry.
    c->CharWidth = 0.0;
    o->getHierarchyBounds(box, centre, false);
    EXPECT_EQ(box, Bounds3D(Vector3{-0.5, 0, -0.5}, Vector3{0.5, 0.5, 0.5}));
    EXPECT_EQ(centre, (Vector3{5, 6, 4}));

    // An outline object's boxes are the geometry's.
    object->getPreviewBounds(preview);
    EXPECT_EQ(preview, Bounds3D(Vector3{0, 0, 0}, Vector3{30, 60, 8}));
}

TEST_F(ObjectXConversionTest, CentringTheOriginKeepsThePlacement) {
    object->getTransform().setTranslate({5, 6, 7});
    object->getTransform().setRotate({0, 0, 30});
    object->getTransform().setTransformOrder("srt");
    const Matrix4 before = object->getTransform().getMatrix();
    const Bounds3D box(Vector3{0, 0, 0}, Vector3{30, 60, 8});
    object->centreOriginOnBox(&box);
    EXPECT_EQ(object->getTransform().getOrigin(), (Vector3{15, 30, 4}));
    EXPECT_STREQ(object->getTransform().getTransformOrder(), "trs");
    const Matrix4& after = object->getTransform().getMatrix();
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(after.at(r, k), before.at(r, k), 1e-9);

    // Without a box only the order changes; a character's pivot never moves.
    object->getTransform().setTransformOrder("rst");
    object->centreOriginOnBox(nullptr);
    EXPECT_STREQ(object->getTransform().getTransformOrder(), "rst");
    ObjectX* o = character("Word O", 'O', outlineOf({polyline({{0, 0}, {1, 1}}, true)}));
    o->getTransform().setTransformOrder("rst");
    o->centreOriginOnBox(&box);
    EXPECT_EQ(o->getTransform().getOrigin(), (Vector3{0, 0, 0}));
    EXPECT_STREQ(o->getTransform().getTransformOrder(), "trs");
    auto* bare = new ObjectX(&scene, "Bare");
    bare->centreOriginOnBox(&box);
    EXPECT_EQ(bare->getTransform().getOrigin(), (Vector3{0, 0, 0}));
}
