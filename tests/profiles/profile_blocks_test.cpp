// The "ProfileI" and "ProfileL" blocks, saved and reloaded with their scene, the library lookups,
// and damaged profile blocks.

#include <gtest/gtest.h>

#include <string>

#include "core/scene_x.h"
#include "profiles/profile_i.h"
#include "profiles/profile_l.h"
#include "profiles/profile_library.h"
#include "profiles/profile_ports.h"
#include "profiles/standard_shapes.h"
#include "tests/profiles/profile_test_util.h"

namespace {

CompositeCurve2 cornered() {
    Curve2 c(Curve2::Bezier);
    for (const Vector2& v : {Vector2{0, 0}, Vector2{4, 1}, Vector2{8, 9}, Vector2{10, 10},
                             Vector2{12, 11}, Vector2{18, 3}, Vector2{20, 0}})
        c.addPoint(v[0], v[1]);
    c.getPointRecord(3)->pCornerType = Curve2Point::ROUND;
    c.getPointRecord(3)->pCornerRadius = 1.5;
    c.getPointRecord(3)->pPointTightness = 0.5;
    CompositeCurve2 comp;
    comp.appendCurve(c);
    comp.updateConnections();
    return comp;
}

int pointsOf(Profile* p, int composite, int curve) {
    const CompositeCurve2* c = p->getOutline()->getComposite(composite);
    return c && c->getCurve(curve) ? c->getCurve(curve)->getPointCount() : -1;
}

// A library of two profiles in a scene of its own, installed for the test's lifetime.
class LibraryFixture {
  public:
    LibraryFixture() : library_(&scene_) {
        auto* flat = new ProfileI(&scene_, "Basic, Flat Sides");
        flat->makeStandardShape(4, 10, 100);
        auto* edges = new ProfileI(&scene_, "Basic, Highlight Edges");
        edges->makeStandardShape(3, 3, 100);
        previous_ = Service<ProfileLibrary>::install(&library_);
    }
    ~LibraryFixture() { Service<ProfileLibrary>::install(previous_); }
    Profile* entry(int i) { return getLibraryProfile(i); }

  private:
    SceneX scene_;
    SceneProfileLibrary library_;
    ProfileLibrary* previous_ = nullptr;
};

class ProfileBlocksTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerProfileClasses(); }
};

}  // namespace

// A scene of profiles written, read into a new scene and written again gives the same text, and
// the profiles read back equal the ones written and flatten through their own ports.
TEST_F(ProfileBlocksTest, ProfilesSaveAndReloadWithTheirScene) {
    LibraryFixture library;
    SceneX scene;
    auto* face = new ProfileI(&scene, "Face \"quoted\"");
    InputProfile2 outline = outlineOf({makeRectangleShape(40, 20), cornered()});
    CompositeCurve2 star;
    star.shapeType = CompositeCurve2::STAR;
    star.shapeWidth = star.shapeHeight = 30;
    star.shapeX = 50;
    star.shapeParams[0] = 5;
    star.shapeParams[1] = 0.6666667;
    star.rotAngle = 15;
    star.buildShape();
    outline.appendComposite(star);
    outline.pointModification = 1;
    outline.normalizeBezierPoints();
    face->getProfilePort()->setOutline(outline);
    face->setFilename("/art/logo.ai");
    face->setLayer("Layer \\ 1");
    auto* lib = new ProfileL(&scene, "Lib");
    lib->setLibIdx(1);
    ASSERT_EQ(lib->loadFromLibrary(), 0);
    new ProfileI(&scene, "Empty");

    const std::string first = blockText(scene);
    SceneX loaded;
    const LoadResult r = readBlockInto(first, loaded);
    EXPECT_EQ(r.failures, 0) << r.firstError;
    EXPECT_EQ(blockText(loaded), first);

    ASSERT_EQ(getProfileCount(loaded), 3);
    auto* face2 = dynamic_cast<ProfileI*>(findProfile(loaded, "Face \"quoted\""));
    ASSERT_NE(face2, nullptr);
    EXPECT_TRUE(*face2->getOutline() == outline);
    EXPECT_STREQ(face2->getFilename().c_str(), "/art/logo.ai");
    EXPECT_STREQ(face2->getLayer(), "Layer \\ 1");
    auto* lib2 = dynamic_cast<ProfileL*>(findProfile(loaded, "Lib"));
    ASSERT_NE(lib2, nullptr);
    EXPECT_EQ(lib2->getLibIdx(), 1);
    EXPECT_TRUE(*lib2->getOutline() == *library.entry(1)->getOutline());
    EXPECT_EQ(findProfile(loaded, "Empty")->getOutline()->getCompositeCount(), 0);

    // The ports of profiles made by the factory link once their names are read.
    for (Profile* p : {static_cast<Profile*>(face2), static_cast<Profile*>(lib2)}) {
        const ProfileGeometry* g = p->getFlattenedProfile(kQualityRender);
        ASSERT_NE(g, nullptr) << p->getName();
        EXPECT_EQ(g->getContourCount(), p->getOutline()->getCompositeCount());
    }
    EXPECT_EQ(face2->getFlattenedProfile(kQualityRender)->getContourCount(), 3);
}

TEST_F(ProfileBlocksTest, TheBlocksAsWritten) {
    SceneX scene;
    ProfileI empty(&scene, "E");
    const std::string text = blockText(empty);
    const char* lines[] = {"begin ProfileI\n", " name \"E\"\n",          " filename \"\"\n",
                           " layer \"\"\n",    " begin InputProfile2\n", "  autoHandle 0\n",
                           "  mirror 0\n",     " end InputProfile2\n",   "end ProfileI\n"};
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << text;
        at = found;
    }
    EXPECT_EQ(text.find("CompositeCurve2"), std::string::npos);

    ProfileL lib(&scene, "L");
    lib.setLibIdx(8);
    EXPECT_EQ(blockText(lib), "begin ProfileL\n name \"L\"\n libIdx 8\n load\nend ProfileL\n");
}

// What the reader does with the lines of a "ProfileI" block.
TEST_F(ProfileBlocksTest, ReadingAProfileIBlock) {
    const std::string longLayer(300, 'x');
    struct Case {
        const char* label;
        std::string body;
        int failures;
        const char* filename;
        std::string layer;
        int points;  // of the first curve, -1 when none
    } cases[] = {
        {"backslash path", "filename \"C:\\art\\logo.ai\"\n", 0, "C:/art/logo.ai", "", -1},
        {"built-in empty path", "filename \",0,0\"\nlayer \"\"\n", 0, "", "", -1},
        {"long layer is cut", "layer \"" + longLayer + "\"\n", 0, "", longLayer.substr(0, 255), -1},
        {"quadratic raised at the end",
         "begin InputProfile2\n begin CompositeCurve2\n  begin Curve2\n   type Bezier\n"
         "   p 0 0\n   p 5 10\n   p 10 0\n  end Curve2\n end CompositeCurve2\nend InputProfile2\n",
         0, "", "", 4},
        {"load always fails", "load\nlayer \"after\"\n", 1, "", "after", -1},
        {"another block is refused and skipped",
         "begin CompositeCurve2\n closed 1\nend CompositeCurve2\nlayer \"L\"\n", 1, "", "L", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SceneX scene;
        ProfileI p(&scene, "P");
        const LoadResult r = readBlockInto("begin ProfileI\n" + c.body + "end ProfileI\n", p);
        EXPECT_EQ(r.failures, c.failures) << r.firstError;
        EXPECT_EQ(r.finalDepth, 1);
        EXPECT_STREQ(p.getFilename().c_str(), c.filename);
        EXPECT_EQ(std::string(p.getLayer()), c.layer);
        EXPECT_EQ(pointsOf(&p, 0, 0), c.points);
        if (c.points == 4) {
            const Curve2& curve = *p.getOutline()->getComposite(0)->getCurve(0);
            EXPECT_NEAR(curve.getPoint(1)[1], 20.0 / 3.0, 1e-12);  // two thirds of the way
            EXPECT_EQ(curve.getPointRecord(1)->pType, Curve2Point::HANDLE_FIXED);
        }
    }
}

TEST_F(ProfileBlocksTest, LibraryProfilesLoadFromTheInstalledLibrary) {
    SceneX scene;
    {
        // No library: nothing to load.
        ProfileL p(&scene, "NoLib");
        const LoadResult r = readBlockInto("begin ProfileL\n libIdx 0\n load\nend ProfileL\n", p);
        EXPECT_EQ(r.failures, 1);
        EXPECT_EQ(p.getOutline()->getCompositeCount(), 0);
    }
    LibraryFixture library;
    struct Case {
        const char* text;
        int libIdx;
        int failures;
        int sameAsEntry;  // -1: the outline stays empty
    } cases[] = {
        {"libIdx -1\nload\n", -1, 1, -1}, {"libIdx 2\nload\n", 2, 1, -1},
        {"libIdx on\nload\n", 1, 0, 1},   {"libIdx 0\nload\n", 0, 0, 0},
        {"libIdx what\n", -1, 0, -1},  // the line never fails; the index stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProfileL p(&scene, "L");
        const uint64_t stamp = p.getStamp();
        const LoadResult r =
            readBlockInto(std::string("begin ProfileL\n") + c.text + "end ProfileL\n", p);
        EXPECT_EQ(r.failures, c.failures);
        EXPECT_EQ(p.getLibIdx(), c.libIdx);
        EXPECT_GT(p.getStamp(), stamp);  // the index line takes a stamp
        if (c.sameAsEntry < 0) {
            EXPECT_EQ(p.getOutline()->getCompositeCount(), 0);
        } else {
            EXPECT_TRUE(*p.getOutline() == *library.entry(c.sameAsEntry)->getOutline());
            EXPECT_EQ(p.getFlattenedProfile(kQualityPreview)->getContourCount(), 1);
        }
    }

    // Setting the index takes a stamp without copying; a refresh takes one too.
    ProfileL p(&scene, "M");
    uint64_t stamp = p.getStamp();
    p.setLibIdx(0);
    EXPECT_GT(p.getStamp(), stamp);
    EXPECT_EQ(p.getOutline()->getCompositeCount(), 0);
    stamp = p.getStamp();
    p.refresh();
    EXPECT_GT(p.getStamp(), stamp);
}

// Copies and assignment: the copy gets a newer stamp and the source's fields as they are.
TEST_F(ProfileBlocksTest, CopiesCarryTheFieldsAndANewStamp) {
    SceneX scene;
    ProfileI a(&scene, "A");
    a.setFilename("C:\\kept\\as\\is.ai");
    a.setLayer("L1");
    a.getProfilePort()->setOutline(outlineOf({makeEllipseShape(10, 10)}));
    ProfileI b(&scene, "B", a);
    EXPECT_GT(b.getStamp(), a.getStamp());
    EXPECT_STREQ(b.getFilename().c_str(), "C:\\kept\\as\\is.ai");
    EXPECT_STREQ(b.getLayer(), "L1");

    SceneX other;
    ProfileI c(&other, a, 3);
    EXPECT_STREQ(c.getName(), "A");
    EXPECT_TRUE(*c.getOutline() == *a.getOutline());
    ASSERT_NE(c.getFlattenedProfile(kQualityRender), nullptr);

    ProfileI d(&scene, "D");
    const uint64_t before = d.getStamp();
    d = a;
    EXPECT_TRUE(*d.getOutline() == *a.getOutline());
    EXPECT_STREQ(d.getLayer(), "L1");
    EXPECT_GT(d.getStamp(), before);
    EXPECT_STREQ(d.getName(), "D");

    ProfileL l1(&scene, "L1");
    l1.setLibIdx(4);
    ProfileL l2(&other, l1, 1);
    EXPECT_EQ(l2.getLibIdx(), 4);
    EXPECT_EQ(l2.getProfileKind(), Profile::kKindLibrary);
}

// Damaged profile blocks keep what could be read, and the members after them load whole.
TEST_F(ProfileBlocksTest, DamagedProfileBlocksLoadWhatTheyCan) {
    const char* text =
        "begin SceneX\n"
        " begin ProfileI\n"
        "  name \"A\"\n"
        "  begin InputProfile2\n"
        "   begin CompositeCurve2\n"
        "    begin Curve2\n"
        "     type Linear\n"
        "     p 0 0\n"
        "     p 10 0\n"
        "     p oops\n"
        "     p 10 10\n"
        " end ProfileI\n"
        " begin ProfileI\n"
        "  name \"B\"\n"
        "  begin InputProfile2\n"
        "   begin CompositeCurve2\n"
        "    begin Curve2\n"
        "     p 1 1\n"
        "     p 2 2\n"
        "    end Curve2\n"
        "   end CompositeCurve2\n"
        "  end InputProfile2\n"
        " end ProfileI\n"
        " begin ProfileL\n"
        "  name \"C\"\n"
        "  libIdx 3\n"
        "  load\n"
        " end ProfileL\n"
        " begin ProfileI\n"
        "  name \"D\"\n"
        "  begin InputProfile2\n"
        "   begin CompositeCurve2\n"
        "    begin Curve2\n"
        "     p 5 5\n";
    SceneX scene;
    const LoadResult r = readBlockInto(text, scene);
    EXPECT_EQ(r.failures, 2);  // the bad point and the library entry that is not there
    EXPECT_NE(r.errors.find("has no end line"), std::string::npos) << r.errors;
    ASSERT_EQ(getProfileCount(scene), 4);
    EXPECT_EQ(pointsOf(findProfile(scene, "A"), 0, 0), 3);
    EXPECT_EQ(pointsOf(findProfile(scene, "B"), 0, 0), 2);
    EXPECT_EQ(findProfile(scene, "C")->getOutline()->getCompositeCount(), 0);
    EXPECT_EQ(pointsOf(findProfile(scene, "D"), 0, 0), 1);  // cut short: what was read stays
    for (const char* name : {"A", "B"}) {
        const ProfileGeometry* g = findProfile(scene, name)->getFlattenedProfile(kQualityPreview);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->getContourCount(), 1) << name;
    }
}

TEST_F(ProfileBlocksTest, TheFactoryMakesEachClass) {
    SceneX scene;
    SceneMember* i = scene.createMember("ProfileI");
    SceneMember* l = scene.createMember("ProfileL");
    ASSERT_NE(dynamic_cast<ProfileI*>(i), nullptr);
    ASSERT_NE(dynamic_cast<ProfileL*>(l), nullptr);
    EXPECT_EQ(static_cast<Profile*>(i)->getProfileKind(), Profile::kKindFile);
    EXPECT_EQ(static_cast<ProfileL*>(l)->getLibIdx(), -1);
    EXPECT_EQ(getProfileCount(scene), 2);
    EXPECT_EQ(getProfile(scene, 1), l);
    EXPECT_EQ(getProfile(scene, 2), nullptr);
    // Without a name there is nothing to link the ports to yet.
    EXPECT_EQ(static_cast<Profile*>(i)->getFlattenedProfile(kQualityRender), nullptr);
    i->setName("Named");
    EXPECT_NE(static_cast<Profile*>(i)->getFlattenedProfile(kQualityRender), nullptr);
}

TEST_F(ProfileBlocksTest, TheFileProfileBlockAsWritten) {
    SceneX scene;
    ProfileI profile(&scene, "Art \"1\"");
    profile.setFilenameFromText("/art/logo \"a\".ai");
    profile.setLayer("Layer\\");
    profile.getProfilePort()->setOutline(outlineOf({cornered()}));
    EXPECT_EQ(blockText(profile),
              "begin ProfileI\n"
              " name \"Art \\\"1\\\"\"\n"
              " filename \"/art/logo \\\"a\\\".ai\"\n"
              " layer \"Layer\\\\\"\n"
              " begin InputProfile2\n"
              "  autoHandle 0\n"
              "  pointModification 0\n"
              "  mirror 0\n"
              "  rotAngle 0\n"
              "  originalOffset 0 0\n"
              "  begin CompositeCurve2\n"
              "   closed 0\n"
              "   pointModification 0\n"
              "   begin Curve2\n"
              "    type Bezier\n"
              "    p 0 0\n"
              "    p 4 1\n"
              "    p 8 9\n"
              "    p 10 10\n"
              "    pCorner ROUND 1.5\n"
              "    pTightness 0.5\n"
              "    p 12 11\n"
              "    p 18 3\n"
              "    p 20 0\n"
              "    attachedHead 0\n"
              "    attachedTail 0\n"
              "    closed 0\n"
              "   end Curve2\n"
              "  end CompositeCurve2\n"
              " end InputProfile2\n"
              "end ProfileI\n");
}
