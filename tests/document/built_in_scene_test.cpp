#include "document/built_in_scene.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/scene_x.h"
#include "tests/document/document_test_classes.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "materials/raster_image.h"
#include "objects/primitives/object_p.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/composite_curve2.h"
#include "profiles/curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "profiles/profile_l.h"
#include "profiles/profile_library.h"
#include "profiles/profile_property.h"

namespace {

// The library's names in index order.
const char* const kProfileNames[] = {
    "Basic, Flat Sides", "Basic, Highlight Edges", "Bead, Double Edge", "Bead, Medium",
    "Bead, Small", "Bevel, Small Front", "Bevel, Small", "Bevel, Medium Front", "Bevel, Medium",
    "Bevel, Large Front", "Bevel, Large", "Bevel, Power", "Bevel, Power Grooves", "Bevel, Flat",
    "Bevel, Flatter", "Bevel with In-Point", "Bevel with Point", "Bevel with Scoop",
    "Bowl, Crescent", "Bowl, L", "Bowl, T", "Bulb, Holiday", "Bulb, Light", "Chiseled",
    "Chiseled, Beveled", "Chiseled, Double", "Chiseled, Small Lip", "Chiseled, Medium Lip",
    "Chiseled, Large Lip", "Chiseled, Rounded", "Chiseled, Steps", "Circle, Rim",
    "Circle, Shallow", "Circle, Shallow Flanged", "Circle, Shallow Scooped", "Constructionist 1",
    "Constructionist 2", "Corrugated", "Deco 1", "Deco 2", "Fins, Thin", "Fins, Thin Stepped",
    "Fins, Medium", "Fins, Medium Stepped", "Fins, Large", "Fins, Large Stepped",
    "Flare, Curved", "Flare, Straight", "Grooves, Beveled", "Grooves, Small", "Grooves, Large",
    "Grooves, 3 Inlaid", "Halo", "Heart", "Heart, Clipped", "Outline", "Outline, Box",
    "Outline, Pressed Box", "Outline, Rounded Box", "Pipe, Full", "Piping, Small",
    "Piping, Large", "Pleats, 2", "Pleats, 3", "Pleats, 4", "Pleats, 10", "Point, Small",
    "Point, Medium", "Point, Wide", "Point, Full", "Round & Grooved", "Round Edges, Small",
    "Round Edges, Large", "Round Edges + 3 Grooves", "Round, Bubble Rims", "Round, Bumper",
    "Round, Butterfly Rims", "Round, Double", "Round, Half", "Round, Mushroom Cap",
    "Round, Quarter", "Scallops, 2 Point", "Scallops, 3 Point", "Scoop, Full", "Scoop, Half",
    "Semicircle", "Semicircle, 4 Stripe", "Semicircle, 6 Stripe", "Semicircle, Grooved",
    "Semicircle, Scooped", "Shrinkwrap", "Star, Overhang", "Star, Overhanging", "Star, Shallow",
    "Star, Sharp", "Steps", "Thrashed", "Threads", "Tiers, Beveled", "Tiers, Rounded",
    "Tongue, Beveled", "Tongue, Small", "Tongue, Large", "VexCave", "VexCave, Pouting", "Wacko",
    "Wavey",
};

class BuiltInSceneTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    void SetUp() override { ASSERT_EQ(builtIns.initResources(), 0) << builtIns.getLoadError(); }

    BuiltInScene builtIns;
};

// The points of every piece of a profile's first outline, in order.
std::vector<std::pair<double, double>> pointsOf(Profile& profile) {
    std::vector<std::pair<double, double>> out;
    const CompositeCurve2* composite = profile.getOutline()->getComposite(0);
    if (!composite) return out;
    for (int c = 0; c < composite->getCurveCount(); ++c) {
        const Curve2& curve = *composite->getCurve(c);
        for (int i = 0; i < curve.getPointCount(); ++i)
            out.emplace_back(curve.getPoint(i)[0], curve.getPoint(i)[1]);
    }
    return out;
}

TEST_F(BuiltInSceneTest, ItReadsWithoutAWordOfComplaint) {
    EXPECT_STREQ(builtIns.getLoadError(), "");
    EXPECT_STREQ(builtIns.getScene()->getSceneName(), "scene");
}

TEST_F(BuiltInSceneTest, TheLibraryHoldsEveryProfileByNameInIndexOrder) {
    ASSERT_EQ(builtIns.getProfileCount(), 107);
    for (int i = 0; i < 107; ++i) {
        EXPECT_STREQ(builtIns.getProfileName(i), kProfileNames[i]) << i;
        auto* profile = dynamic_cast<ProfileI*>(builtIns.getProfile(i));
        ASSERT_NE(profile, nullptr) << i;
        // Every outline is one open composite running from the front (y 0) to the back (y 100).
        const InputProfile2& outline = *profile->getOutline();
        ASSERT_EQ(outline.getCompositeCount(), 1) << kProfileNames[i];
        const auto points = pointsOf(*profile);
        ASSERT_GE(points.size(), 2u) << kProfileNames[i];
        EXPECT_NEAR(points.front().second, 0, 0.01) << kProfileNames[i];
        EXPECT_NEAR(points.back().second, 100, 0.01) << kProfileNames[i];
    }
    for (int outside : {107, -1, 1000}) {
        EXPECT_EQ(builtIns.getProfileName(outside), nullptr) << outside;
        EXPECT_EQ(builtIns.getProfile(outside), nullptr) << outside;
    }
}

TEST_F(BuiltInSceneTest, TheTellingRowsKeepTheirPoints) {
    struct Case {
        int index;
        std::vector<std::pair<double, double>> points;
    };
    const Case cases[] = {
        {0, {{0, 0.0049}, {0, 99.996101}}},
        {1, {{0, 0.0024}, {2.501, 2.5039}, {2.501, 97.502403}, {0.0044, 99.999496}}},
        {8, {{0, -0.0049}, {17.5, 17.5049}, {17.5, 82.495102}, {0, 99.996101}}},
    };
    for (const Case& c : cases) {
        Profile* profile = builtIns.getProfile(c.index);
        ASSERT_NE(profile, nullptr);
        const auto points = pointsOf(*profile);
        ASSERT_EQ(points.size(), c.points.size()) << c.index;
        EXPECT_EQ(profile->getOutline()->getComposite(0)->getCurveCount(), 1) << c.index;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].first, c.points[i].first, 1e-9) << c.index << " " << i;
            EXPECT_NEAR(points[i].second, c.points[i].second, 1e-9) << c.index << " " << i;
        }
    }
}

TEST_F(BuiltInSceneTest, FindingAProfileFallsBackToTheMediumBevel) {
    struct Case {
        const char* name;
        int index;
    };
    const Case cases[] = {
        {"Bevel, Medium", 8}, {"Wavey", 106},        {"Basic, Flat Sides", 0},
        {"bevel, medium", 8}, {"No Such Bevel", 8},  {"Bevel, Medium ", 8},
        {"", 8},              {nullptr, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(builtIns.findProfileIndex(c.name), c.index) << (c.name ? c.name : "null");
}

TEST_F(BuiltInSceneTest, AddingALibraryProfileToAScene) {
    SceneX scene;
    Profile* first = builtIns.addProfile(&scene, 8);
    auto* library = dynamic_cast<ProfileL*>(first);
    ASSERT_NE(library, nullptr);
    EXPECT_STREQ(library->getName(), "Bevel, Medium");
    EXPECT_EQ(library->getLibIdx(), 8);
    EXPECT_EQ(pointsOf(*library), pointsOf(*builtIns.getProfile(8)));
    EXPECT_EQ(builtIns.addProfile(&scene, 8), first) << "a second add gives the same member";
    EXPECT_EQ(scene.getMemberCount(kMemberTypeProfile), 1);
    EXPECT_EQ(builtIns.addProfile(&scene, 107), nullptr);
    EXPECT_EQ(builtIns.addProfile(&scene, -1), nullptr);
    EXPECT_EQ(builtIns.addProfile(nullptr, 8), nullptr);

    // Installed by its holder, the library serves library profiles of every scene.
    ASSERT_EQ(getProfileLibrary(), nullptr) << "a load leaves nothing installed";
    const ScopedService<ProfileLibrary> installed(builtIns);
    ASSERT_EQ(getProfileLibrary(), &builtIns);
    EXPECT_EQ(getLibraryProfile(3), builtIns.getProfile(3));
    EXPECT_EQ(getProfileLibrary()->getProfileCount(), 107);
    EXPECT_EQ(getLibraryProfile(107), nullptr) << "the style set's profiles are no entries";
}

TEST_F(BuiltInSceneTest, TheMeshesAndTheSampleLetter) {
    auto* sphere = dynamic_cast<ObjectP*>(builtIns.findObject("sphere"));
    ASSERT_NE(sphere, nullptr);
    const PackedObjDB& mesh = sphere->getCustomMesh();
    EXPECT_EQ(mesh.getFaceCount(), 800);
    // Every corner of the sphere lies on the unit sphere.
    for (int i = 0; i < mesh.getVertexCount(); ++i) {
        const Vector3 p = mesh.getVertex(i);
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0, 1e-5) << i;
    }
    for (const char* icon : {"lightIcon", "directionIcon"}) {
        auto* object = dynamic_cast<ObjectP*>(builtIns.findObject(icon));
        ASSERT_NE(object, nullptr) << icon;
        EXPECT_EQ(object->getCustomMesh().getFaceCount(), 52) << icon;
    }
    auto* letter = dynamic_cast<ObjectX*>(builtIns.findObject("defaultObjXStyleObject"));
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(builtIns.findObject("No Such Object"), nullptr);
    EXPECT_EQ(builtIns.findObject(nullptr), nullptr);
}

// The sample letter's style and materials are read as the style set gives them.
TEST_F(BuiltInSceneTest, TheStyleSetReadsItsValues) {
    SceneX& scene = *builtIns.getScene();
    struct MaterialCase {
        const char* name;
        int style;
        float color[4];
    };
    const MaterialCase materials[] = {
        {"defaultMtl", MaterialX::kStandard, {0.8f, 0.8f, 0.8f, 1}},
        {"Black.7", MaterialX::kFresnel, {0.163745f, 0.326726f, 0.764706f, 1}},
        {"Black.2", MaterialX::kFresnel, {0.845319f, 0.877821f, 0.877821f, 1}},
    };
    for (const MaterialCase& c : materials) {
        auto* material = dynamic_cast<MaterialX*>(scene.findMember(kMemberTypeMaterial, c.name));
        ASSERT_NE(material, nullptr) << c.name;
        EXPECT_EQ(material->getStyle(), c.style) << c.name;
        float color[4];
        material->getColor(color);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(color[i], c.color[i]) << c.name << i;
    }

    ObjectXStyle* style = findObjectXStyle(scene, "defaultObjXStyle");
    ASSERT_NE(style, nullptr);
    EXPECT_DOUBLE_EQ(style->getDepth(), 31.967213);
    EXPECT_DOUBLE_EQ(style->getPerimXScale(), 0.918033);
    auto* edges = dynamic_cast<ProfileL*>(style->getPerimProfile());
    ASSERT_NE(edges, nullptr) << "the style's perimeter is the library profile";
    EXPECT_EQ(edges->getLibIdx(), 1);
    EXPECT_EQ(pointsOf(*edges), pointsOf(*builtIns.getProfile(1)));
    const ProfilePropertyPart* part = style->getPerimProperties().getPart(0);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->intervals.count(), 3);
    EXPECT_EQ(part->intervals[1].mtlIndex, 0);
    EXPECT_EQ(part->intervals[2].mtlIndex, 1);
    EXPECT_DOUBLE_EQ(part->intervals[2].start, 0.965404);
    EXPECT_STREQ(style->getSavedStacks(1)[0].getItem(0)->getMaterialName(), "Black.7");
    EXPECT_STREQ(style->getSavedStacks(1)[1].getItem(0)->getMaterialName(), "Black.2");

    auto* letter = dynamic_cast<ObjectX*>(builtIns.findObject("defaultObjXStyleObject"));
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->getStyle(), style);
    Profile* face = letter->getFace();
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->getName(), "ProfileT.1");
    EXPECT_EQ(face->getOutline()->getCompositeCount(), 2) << "the letter and its hole";
    EXPECT_EQ(letter->getParent(), scene.getRoot());
}

TEST_F(BuiltInSceneTest, LoadingTwiceIsRefusedAndChangesNothing) {
    SceneX* before = builtIns.getScene();
    EXPECT_EQ(builtIns.loadScenes(), -1);
    EXPECT_EQ(builtIns.getScene(), before);
    EXPECT_EQ(builtIns.getProfileCount(), 107);
    // Pictures already built stay the same ones.
    const RasterImage* picture = builtIns.getPicture(kMaterialSwatchBackdrop);
    EXPECT_EQ(builtIns.initResources(), -1);
    EXPECT_EQ(builtIns.getPicture(kMaterialSwatchBackdrop), picture);
}

TEST_F(BuiltInSceneTest, PicturesAreTheirTablesInGrey) {
    struct Case {
        int which, size;
    };
    for (const Case c : {Case{kMaterialSwatchBackdrop, 50}, Case{kLightSwatchBackdrop, 50},
                         Case{kDiscPicture, 45}}) {
        const RasterImage* picture = builtIns.getPicture(c.which);
        ASSERT_NE(picture, nullptr) << c.which;
        int width = 0, height = 0;
        const unsigned char* bytes = builtInPictureBytes(c.which, &width, &height);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(width, c.size);
        EXPECT_EQ(height, c.size);
        ASSERT_EQ(picture->getWidth(), c.size);
        ASSERT_EQ(picture->getHeight(), c.size);
        bool varies = false;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x) {
                float pixel[4];
                picture->getPixel(x, y, pixel);
                const float grey = float(bytes[y * c.size + x] / 255.0);
                ASSERT_NEAR(pixel[0], grey, 1e-6) << c.which << " " << x << "," << y;
                ASSERT_EQ(pixel[0], pixel[1]);
                ASSERT_EQ(pixel[1], pixel[2]);
                ASSERT_EQ(pixel[3], 1.0f);
                varies = varies || bytes[y * c.size + x] != bytes[0];
            }
        EXPECT_TRUE(varies) << "picture " << c.which << " is not one flat grey";
    }
    EXPECT_EQ(builtInPictureBytes(4, nullptr, nullptr), nullptr);
    EXPECT_EQ(builtIns.getPicture(0), nullptr);
}

TEST_F(BuiltInSceneTest, AfterReleaseEveryAccessorAnswersNothing) {
    builtIns.releaseResources();
    EXPECT_EQ(builtIns.getScene(), nullptr);
    EXPECT_EQ(builtIns.getProfileCount(), 0);
    EXPECT_EQ(builtIns.getProfileName(0), nullptr);
    EXPECT_EQ(builtIns.getProfile(0), nullptr);
    EXPECT_EQ(builtIns.findObject("sphere"), nullptr);
    EXPECT_EQ(builtIns.findProfileIndex("Bevel, Medium"), -1);
    SceneX scene;
    EXPECT_EQ(builtIns.addProfile(&scene, 8), nullptr);
    for (int which = 1; which <= 3; ++which) EXPECT_EQ(builtIns.getPicture(which), nullptr);
    const ScopedService<ProfileLibrary> installed(builtIns);
    EXPECT_EQ(getProfileLibrary()->getProfileCount(), 0) << "the library goes with the scene";
    builtIns.releaseResources();  // a second release finds nothing to do
    // And it loads again afterwards.
    EXPECT_EQ(builtIns.initResources(), 0);
    EXPECT_EQ(builtIns.getProfileCount(), 107);
}

// Each holder's scene is its own: loading or releasing one leaves another as it is.
TEST_F(BuiltInSceneTest, EachHolderKeepsItsOwnScene) {
    BuiltInScene other;
    EXPECT_EQ(other.getScene(), nullptr);
    EXPECT_EQ(other.getPicture(kMaterialSwatchBackdrop), nullptr);
    ASSERT_EQ(other.initResources(), 0) << other.getLoadError();
    EXPECT_NE(other.getScene(), builtIns.getScene());
    EXPECT_NE(other.findObject("sphere"), builtIns.findObject("sphere"));
    other.releaseResources();
    EXPECT_EQ(builtIns.getProfileCount(), 107);
    EXPECT_NE(builtIns.getPicture(kMaterialSwatchBackdrop), nullptr);
}

}  // namespace
