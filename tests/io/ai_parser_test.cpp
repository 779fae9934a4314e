// The artwork reader: path forms, paint, groups, compound paths, layers and colours of
// hand-written artwork files, read into real profiles of a real scene; and damaged input.

#include "io/ai_parser.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/scene_member.h"
#include "core/scene_x.h"
#include "profiles/composite_curve2.h"
#include "profiles/curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "profiles/profile_i.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/test_folders.h"

namespace ai_parser_test {

// The lines every artwork file opens with; nothing before "%%EndSetup" is interpreted.
const char* const kArtworkHead =
    "%!PS-Adobe-3.0\n"
    "%%Creator: written by hand\n"
    "%%EndComments\n"
    "%%BeginSetup\n"
    "%%EndSetup\n";

std::string artwork(const std::string& body) {
    return kArtworkHead + body + "%%PageTrailer\n%%EOF\n";
}

std::string layeredFixturePath() { return testDataFolder() + "/artwork/layered.ai"; }

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An outline as text: per composite its curves ("L" or "B" and the points), "closed" when it is.
std::string describeOutline(const InputProfile2& outline) {
    std::string text;
    for (int c = 0; c < outline.getCompositeCount(); ++c) {
        const CompositeCurve2& composite = *outline.getComposite(c);
        if (c > 0) text += " | ";
        for (int k = 0; k < composite.getCurveCount(); ++k) {
            const Curve2& curve = *composite.getCurve(k);
            if (k > 0) text += "; ";
            text += curve.isBezier() ? "B" : curve.isLinear() ? "L" : "?";
            for (int i = 0; i < curve.getPointCount(); ++i) {
                char point[64];
                std::snprintf(point, sizeof point, " %g,%g", curve.getPoint(i)[0],
                              curve.getPoint(i)[1]);
                text += point;
            }
        }
        if (composite.isClosed()) text += " closed";
    }
    return text;
}

std::string describeOutline(const AIProfileRecord& record) {
    return describeOutline(*record.profile->getOutline());
}

struct ImportOptions {
    bool layerMode = false;
    const char* layerName = nullptr;
    bool singleProfile = false;
    bool ignoreGroups = false;
};

// A scene, a folder for the artwork files and a parser per import.
class AIParserTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tolbrent-artwork-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        parser_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::string writeFile(const std::string& bytes, const std::string& name = "art.ai") {
        std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Imports the file into the scene; the records stay with the parser until the next import.
    bool importPath(const std::string& path, const ImportOptions& options = {}) {
        parser_ = std::make_unique<AIParser>(&scene_);
        parser_->setPath(path.c_str());
        return parser_->importFile(options.layerMode, options.layerName, options.singleProfile,
                                   options.ignoreGroups);
    }
    bool importText(const std::string& text, const ImportOptions& options = {}) {
        return importPath(writeFile(text), options);
    }

    const AIParser::RecordList& records() const { return parser_->getPaths(); }
    const AIProfileRecord& record(size_t i) const { return *records().at(i); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& r : records()) out.push_back(r->name);
        return out;
    }

    SceneX scene_;
    std::string folder_;
    std::unique_ptr<AIParser> parser_;
};

void expectColor(const AIColor& color, float r, float g, float b, const std::string& what) {
    EXPECT_NEAR(color.red, r, 1e-6) << what;
    EXPECT_NEAR(color.green, g, 1e-6) << what;
    EXPECT_NEAR(color.blue, b, 1e-6) << what;
    EXPECT_EQ(color.alpha, 1.0f) << what;
}

// ------------------------------------------------------------------------ path forms

TEST_F(AIParserTest, PathOperatorsBuildTheirCurves) {
    struct Case {
        const char* what;
        const char* body;
        const char* outline;
    };
    const Case cases[] = {
        {"lines extend one Linear curve; an open path stays open",
         "0 0 m\n100 0 L\n100 100 L\nf\n", "L 0,0 100,0 100,100"},
        {"a path back to its start is closed, with no segment added by the closing operator",
         "0 0 m\n10 0 l\n10 10 L\n0 10 L\n0 0 L\nb\n", "L 0,0 10,0 10,10 0,10 0,0 closed"},
        {"a curve segment, then a line from its end",
         "0 0 m\n10 20 30 40 50 50 c\n80 50 L\nS\n", "B 0,0 10,20 30,40 50,50; L 50,50 80,50"},
        {"each curve segment is a curve of its own; 'C' is 'c'",
         "0 0 m\n0 10 10 20 20 20 C\n30 20 40 10 40 0 c\nS\n",
         "B 0,0 0,10 10,20 20,20; B 20,20 30,20 40,10 40,0"},
        {"a line, then a curve from the line's end",
         "0 0 m\n10 0 L\n20 0 30 10 30 20 c\nS\n", "L 0,0 10,0; B 10,0 20,0 30,10 30,20"},
        {"'y' is a quadratic segment", "0 0 m\n10 20 40 0 y\nS\n", "B 0,0 10,20 40,0"},
        {"'v' reads as 'y' does", "0 0 m\n10 20 40 0 v\nS\n", "B 0,0 10,20 40,0"},
        {"'Y' and 'V' as well", "0 0 m\n10 20 40 0 Y\n50 10 60 0 V\nS\n",
         "B 0,0 10,20 40,0; B 40,0 50,10 60,0"},
        {"coordinates as they stand: negative and fractional",
         "-12.5 3.25 m\n-0.5 -7 L\n1e2 2E1 L\nF\n", "L -12.5,3.25 -0.5,-7 100,20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(importText(artwork(c.body)));
        ASSERT_EQ(records().size(), 1u);
        EXPECT_EQ(describeOutline(record(0)), c.outline);
    }
}

// An artwork file's numbers have their point whatever the user's locale: a locale that writes
// "1,5" reads the fractional coordinates as they stand.
TEST_F(AIParserTest, FractionalCoordinatesReadUnderADecimalCommaLocale) {
    ScopedDecimalCommaLocale comma;
    REQUIRE_DECIMAL_COMMA_LOCALE(comma);
    ASSERT_TRUE(importText(artwork("-12.5 3.25 m\n-0.5 -7 L\n+1.75 0.125 L\nF\n")));
    ASSERT_EQ(records().size(), 1u);
    const InputProfile2& outline = *record(0).profile->getOutline();
    ASSERT_EQ(outline.getCompositeCount(), 1);
    const Curve2& curve = *outline.getComposite(0)->getCurve(0);
    ASSERT_EQ(curve.getPointCount(), 3);
    const double expected[3][2] = {{-12.5, 3.25}, {-0.5, -7}, {1.75, 0.125}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(curve.getPoint(i)[0], expected[i][0]) << comma.name() << " point " << i;
        EXPECT_EQ(curve.getPoint(i)[1], expected[i][1]) << comma.name() << " point " << i;
    }
}

// The result record and the profile of one filled path in an empty scene.
TEST_F(AIParserTest, FilledPathGivesANamedProfileOfTheFile) {
    const std::string path = writeFile(artwork("0 0 m\n100 0 L\n100 100 L\nf\n"), "tri.ai");
    ASSERT_TRUE(importPath(path));
    EXPECT_EQ(parser_->getErrorCode(), AIParser::kOK);
    ASSERT_EQ(records().size(), 1u);
    const AIProfileRecord& r = record(0);
    EXPECT_STREQ(r.name, "Illustrator Object 1");
    ASSERT_NE(r.profile, nullptr);
    // The profile is a member of the target scene under its working name.
    EXPECT_EQ(findProfile(scene_, "Illustrator Input 1"), r.profile);
    EXPECT_STREQ(r.profile->getFilename().c_str(), path.c_str());
    EXPECT_STREQ(r.profile->getLayer(), "");
    EXPECT_EQ(r.profile->getPaintKind(), 1);
    EXPECT_EQ(r.fillUnchanged, 1);
    EXPECT_EQ(r.strokeUnchanged, 1);
}

// Every paint operator on a lone path outside any group, after a layer name and without one.
TEST_F(AIParserTest, PaintOperatorsKeepOrDropThePath) {
    struct Case {
        const char* op;
        bool layerNamed;
        int paintKind;  // -1: the path leaves nothing
    };
    const Case cases[] = {
        {"F", true, 1},  {"f", true, 1},  {"B", true, 2},  {"b", true, 2},  {"S", true, 0},
        {"s", true, 0},  {"N", true, -1}, {"n", true, -1}, {"*", true, -1},
        // Before any layer name, unpainted paths count as filled and stroked.
        {"N", false, 2}, {"n", false, 2}, {"*", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + (c.layerNamed ? " after a layer name" : ""));
        SceneX scene;
        std::string body = std::string(c.layerNamed ? "(L) Ln\n" : "") + "0 0 m\n5 0 L\n5 5 L\n" +
                           c.op + "\n";
        AIParser parser(&scene);
        const std::string path = writeFile(artwork(body));
        parser.setPath(path.c_str());
        ASSERT_TRUE(parser.importFile(false, nullptr, false, false));
        if (c.paintKind < 0) {
            EXPECT_TRUE(parser.getPaths().empty());
            // The dropped profile does not linger in the scene.
            EXPECT_EQ(getProfileCount(scene), 0);
        } else {
            ASSERT_EQ(parser.getPaths().size(), 1u);
            EXPECT_EQ(parser.getPaths()[0]->profile->getPaintKind(), c.paintKind);
            EXPECT_EQ(describeOutline(*parser.getPaths()[0]), "L 0,0 5,0 5,5");
        }
    }
}

// Clipping paths ("q" ... "Q") are kept even when unpainted after a layer name.
TEST_F(AIParserTest, ClipGroupKeepsUnpaintedPaths) {
    ASSERT_TRUE(importText(artwork("(L) Ln\nq\n0 0 m\n5 0 L\n5 5 L\nn\nQ\n0 0 m\n1 0 L\nN\n")));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(describeOutline(record(0)), "L 0,0 5,0 5,5");
}

// ------------------------------------------------------------------------ the whole fixture

TEST_F(AIParserTest, LayeredFileInEachMode) {
    // Plain: a group, a compound path and single paths are one profile each; the hidden layer
    // gives nothing.
    ASSERT_TRUE(importPath(layeredFixturePath()));
    ASSERT_EQ(names(), (std::vector<std::string>{"Illustrator Group 1", "Illustrator Object 1",
                                                 "Illustrator Object 2", "Illustrator Object 3"}));
    EXPECT_EQ(describeOutline(record(0)),
              "L 0,0 100,0 100,100 0,100 0,0 closed | L 120,0 180,0 150,60");
    EXPECT_EQ(describeOutline(record(1)),
              "L 10,10 90,10 90,90 10,90 10,10 closed | L 30,30 30,70 70,70 70,30 30,30 closed");
    EXPECT_EQ(describeOutline(record(2)),
              "B 0,0 50,25 60,75 100,100; B 100,100 150,150 200,150");
    EXPECT_EQ(describeOutline(record(3)), "L 0,0 200,0 200,200");
    // Paint kinds: the group holds a "b" path, the compound "f" paths, then "S" and "F".
    std::vector<int> kinds;
    for (const auto& r : records()) kinds.push_back(r->profile->getPaintKind());
    EXPECT_EQ(kinds, (std::vector<int>{2, 1, 0, 1}));
    // Colours go to the record of the profile finished next.
    expectColor(record(0).fillColor, 1, 1, 0, "group fill (CMYK yellow)");
    expectColor(record(0).strokeColor, 0, 0, 0, "group stroke (CMYK black)");
    EXPECT_EQ(record(0).fillUnchanged + record(0).strokeUnchanged, 0);
    expectColor(record(1).fillColor, 1, 0, 0, "compound fill (RGB red)");
    EXPECT_EQ(record(1).strokeUnchanged, 1);
    EXPECT_EQ(record(2).fillUnchanged, 1);
    expectColor(record(2).strokeColor, 0.5f, 0.5f, 0.5f, "stroke grey");
    expectColor(record(3).fillColor, 0.25f, 0.25f, 0.25f, "fill grey");
    EXPECT_EQ(record(3).strokeUnchanged, 1);
    // The palette holds each distinct colour once, in the order met.
    std::vector<std::string> palette;
    for (const auto& c : parser_->getPalette()) palette.push_back(c->name);
    EXPECT_EQ(palette, (std::vector<std::string>{"AIColor 1", "AIColor 2", "AIColor 3",
                                                 "AIColor 4", "AIColor 5"}));
    EXPECT_EQ(parser_->findColor(AIColor{1, 0, 0, 1}), parser_->getPalette()[2].get());

    // Layer mode: one profile per visible layer, named after it, groups not looked at.
    SceneX layerScene;
    AIParser layers(&layerScene);
    layers.setPath(layeredFixturePath().c_str());
    ASSERT_TRUE(layers.importFile(true, nullptr, false, false));
    ASSERT_EQ(layers.getPaths().size(), 2u);
    const AIProfileRecord& shapes = *layers.getPaths()[0];
    const AIProfileRecord& back = *layers.getPaths()[1];
    EXPECT_STREQ(shapes.name, "Shapes");
    EXPECT_STREQ(back.name, "Back (two)");
    EXPECT_STREQ(shapes.profile->getLayer(), "Shapes");
    EXPECT_STREQ(back.profile->getLayer(), "Back (two)");
    EXPECT_EQ(shapes.profile->getOutline()->getCompositeCount(), 5);
    EXPECT_EQ(describeOutline(back), "L 0,0 200,0 200,200");
    EXPECT_EQ(shapes.profile->getPaintKind(), 2);
    EXPECT_EQ(back.profile->getPaintKind(), 1);
    expectColor(shapes.fillColor, 1, 0, 0, "the layer's last fill");
    expectColor(shapes.strokeColor, 0.5f, 0.5f, 0.5f, "the layer's last stroke");

    // Single profile: every kept path of the file in one profile that is never finished.
    SceneX singleScene;
    AIParser single(&singleScene);
    single.setPath(layeredFixturePath().c_str());
    ASSERT_TRUE(single.importFile(false, nullptr, true, false));
    ASSERT_EQ(single.getPaths().size(), 1u);
    EXPECT_STREQ(single.getPaths()[0]->name, "Illustrator Input 1");
    EXPECT_EQ(single.getPaths()[0]->profile->getOutline()->getCompositeCount(), 6);
    EXPECT_EQ(single.getPaths()[0]->fillUnchanged, 1);
    EXPECT_EQ(single.getPaths()[0]->strokeUnchanged, 1);

    // Ignoring groups: the group's paths are objects of their own; compound paths still count.
    SceneX flatScene;
    AIParser flat(&flatScene);
    flat.setPath(layeredFixturePath().c_str());
    ASSERT_TRUE(flat.importFile(false, nullptr, false, true));
    std::vector<std::string> flatNames;
    for (const auto& r : flat.getPaths()) flatNames.push_back(r->name);
    EXPECT_EQ(flatNames, (std::vector<std::string>{"Illustrator Object 1", "Illustrator Object 2",
                                                   "Illustrator Object 3", "Illustrator Object 4",
                                                   "Illustrator Object 5"}));
}

TEST_F(AIParserTest, LayerFilterReadsOneLayer) {
    struct Case {
        const char* layer;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"Back (two)", {"Back (two)"}},
        {"Shapes", {"Shapes"}},
        {"Hidden", {}},  // a hidden layer stays hidden when asked for
        {"Back", {}},    // names compare exactly
        {"Nowhere", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        ImportOptions options;
        options.layerName = c.layer;  // a layer name alone switches layer mode on
        ASSERT_TRUE(importPath(layeredFixturePath(), options));
        EXPECT_EQ(names(), c.names);
        for (const auto& r : records()) EXPECT_STREQ(r->profile->getLayer(), c.layer);
    }
}

// Layer mode without any layer lines: one profile holds every kept path and is never finished.
TEST_F(AIParserTest, LayerModeWithoutLayersKeepsOneUnfinishedProfile) {
    ImportOptions options;
    options.layerMode = true;
    ASSERT_TRUE(importText(artwork("1 g\n0 0 m\n5 0 L\nf\nu\n9 9 m\n8 8 L\nS\nU\n"), options));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_STREQ(record(0).name, "Illustrator Input 1");
    EXPECT_EQ(record(0).fillUnchanged, 1);
    EXPECT_EQ(record(0).strokeUnchanged, 1);
    EXPECT_EQ(describeOutline(record(0)), "L 0,0 5,0 | L 9,9 8,8");
}

// Layer names decode their escapes; the name a layer's profile gets avoids the scene's names.
TEST_F(AIParserTest, LayerNamesDecodeAndStayUnique) {
    new ProfileI(&scene_, "Taken");
    new ProfileI(&scene_, "Numbered7");
    const std::string body =
        "%AI5_BeginLayer\n(Quote \\\"q\\\" \\101\\\\) Ln\n0 0 m\n1 0 L\nF\n%AI5_EndLayer--\n"
        "%AI5_BeginLayer\n(Taken) Ln\n0 0 m\n2 0 L\nF\n%AI5_EndLayer--\n"
        "%AI5_BeginLayer\n(Numbered) Ln\n0 0 m\n3 0 L\nF\n%AI5_EndLayer--\n"
        "%AI5_BeginLayer\n(a\\) b) ln\n0 0 m\n4 0 L\nF\n%AI5_EndLayer--\n";
    ImportOptions options;
    options.layerMode = true;
    ASSERT_TRUE(importText(artwork(body), options));
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Quote 'q' A\\", "Taken.1", "Numbered1", "a) b"}));
    EXPECT_STREQ(record(0).profile->getLayer(), "Quote 'q' A\\");
}

// ------------------------------------------------------------------------ groups

TEST_F(AIParserTest, GroupsAndCompoundPaths) {
    struct Case {
        const char* what;
        const char* body;
        std::vector<std::string> names;
        const char* firstOutline;
    };
    const Case cases[] = {
        {"a nested group and a compound inside belong to the top-level group",
         "u\n0 0 m\n1 0 L\nF\nu\n2 0 m\n3 0 L\nS\n*u\n4 0 m\n5 0 L\nf\n*U\nU\nU\n",
         {"Illustrator Group 1"}, "L 0,0 1,0 | L 2,0 3,0 | L 4,0 5,0"},
        {"a group whose paths are all unpainted leaves no record",
         "(L) Ln\nu\n0 0 m\n1 0 L\nN\n2 0 m\n3 0 L\nn\nU\n0 0 m\n7 0 L\nF\n",
         {"Illustrator Object 1"}, "L 0,0 7,0"},
        {"groups and compound paths number their own names",
         "*u\n0 0 m\n1 0 L\nf\n*U\nu\n0 0 m\n2 0 L\nf\nU\nu\n0 0 m\n3 0 L\nf\nU\n",
         {"Illustrator Object 1", "Illustrator Group 1", "Illustrator Group 2"}, "L 0,0 1,0"},
        {"a layer's end closes the groups left open in it",
         "%AI5_BeginLayer\n(L) Ln\nu\nu\n0 0 m\n1 0 L\nF\n%AI5_EndLayer--\n0 0 m\n4 0 L\nF\n",
         {"Illustrator Group 1", "Illustrator Object 1"}, "L 0,0 1,0"},
        {"a group end without its begin is passed over",
         "U\n0 0 m\n1 0 L\nF\n*U\n0 0 m\n2 0 L\nF\n",
         {"Illustrator Object 1", "Illustrator Object 2"}, "L 0,0 1,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneX scene;
        AIParser parser(&scene);
        const std::string path = writeFile(artwork(c.body));
        parser.setPath(path.c_str());
        ASSERT_TRUE(parser.importFile(false, nullptr, false, false));
        std::vector<std::string> got;
        for (const auto& r : parser.getPaths()) got.push_back(r->name);
        EXPECT_EQ(got, c.names);
        if (!parser.getPaths().empty()) {
            EXPECT_EQ(describeOutline(*parser.getPaths()[0]), c.firstOutline);
        }
        // Only the profiles of the results remain in the scene.
        EXPECT_EQ(getProfileCount(scene), static_cast<int>(parser.getPaths().size()));
    }
}

// In single-profile mode an empty group after kept paths must not throw those paths away.
TEST_F(AIParserTest, SingleProfileKeepsPathsBeforeAnEmptyGroup) {
    ImportOptions options;
    options.singleProfile = true;
    ASSERT_TRUE(importText(artwork("(L) Ln\n0 0 m\n1 0 L\nF\nu\n5 5 m\n6 6 L\nN\nU\n2 0 m\n3 0 L\nF\n"),
                           options));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(describeOutline(record(0)), "L 0,0 1,0 | L 2,0 3,0");

    // An empty group before anything was kept removes the empty profile; the next path starts
    // a new one.
    ASSERT_TRUE(importText(artwork("(L) Ln\nu\n5 5 m\n6 6 L\nN\nU\n2 0 m\n3 0 L\nF\n"), options));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(describeOutline(record(0)), "L 2,0 3,0");
}

// ------------------------------------------------------------------------ colours

TEST_F(AIParserTest, ColourOperators) {
    struct Case {
        const char* line;
        bool fill;
        float r, g, b;
    };
    const Case cases[] = {
        {"0.5 g", true, 0.5f, 0.5f, 0.5f},
        {"0.25 G", false, 0.25f, 0.25f, 0.25f},
        {"0.2 0 0 0.9 k", true, 0.0f, 0.1f, 0.1f},
        {"0 1 0 0 K", false, 1.0f, 0.0f, 1.0f},
        {"0.5 0 0 0 (Spot) 0 x", true, 0.5f, 1.0f, 1.0f},
        {"0 0 0.5 0 (Spot) 0 X", false, 1.0f, 1.0f, 0.5f},
        {"1 0 0 Xa", true, 1.0f, 0.0f, 0.0f},
        {"0 0 0 0 1 0 0 Xa", true, 1.0f, 0.0f, 0.0f},
        {"0 1 0 Xx", true, 0.0f, 1.0f, 0.0f},
        {"0 0 1 XA", false, 0.0f, 0.0f, 1.0f},
        {"1 1 1 1 0.2 0.4 0.6 XX", false, 0.2f, 0.4f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(importText(artwork(std::string(c.line) + "\n0 0 m\n1 0 L\nF\n")));
        ASSERT_EQ(records().size(), 1u);
        const AIProfileRecord& r = record(0);
        EXPECT_EQ(r.fillUnchanged, c.fill ? 0 : 1);
        EXPECT_EQ(r.strokeUnchanged, c.fill ? 1 : 0);
        expectColor(c.fill ? r.fillColor : r.strokeColor, c.r, c.g, c.b, c.line);
        ASSERT_EQ(parser_->getPalette().size(), 1u);
        EXPECT_STREQ(parser_->getPalette()[0]->name, "AIColor 1");
    }
}

// A colour counts for the profile finished next only.
TEST_F(AIParserTest, ColourGoesToTheNextFinishedProfileOnly) {
    ASSERT_TRUE(importText(artwork("0 0 m\n1 0 L\nF\n0.5 g\n0 0 m\n2 0 L\nF\n"
                                   "0 0 m\n3 0 L\nF\n0.5 g\n0 G\n0 0 m\n4 0 L\nB\n")));
    ASSERT_EQ(records().size(), 4u);
    EXPECT_EQ(record(0).fillUnchanged, 1);
    EXPECT_EQ(record(1).fillUnchanged, 0);
    expectColor(record(1).fillColor, 0.5f, 0.5f, 0.5f, "second");
    EXPECT_EQ(record(2).fillUnchanged, 1);
    EXPECT_EQ(record(3).fillUnchanged, 0);
    EXPECT_EQ(record(3).strokeUnchanged, 0);
    // One palette entry per distinct colour.
    EXPECT_EQ(parser_->getPalette().size(), 2u);
}

// ------------------------------------------------------------------------ comments and lines

TEST_F(AIParserTest, CommentsCropsAndTheEndOfThePage) {
    struct Case {
        const char* what;
        const char* body;
        std::vector<std::string> outlines;
    };
    const Case cases[] = {
        {"notes do nothing",
         "0 0 m\n%AI3_Note:\n%%Note:\n1 0 L\nF\n", {"L 0,0 1,0"}},
        {"other comment lines are operator lines", "0 0 m\n1 0 L\n%comment f\n", {"L 0,0 1,0"}},
        {"nothing between the crop marks counts",
         "%AI3_BeginCrops\n0 0 m\n1 0 L\nF\n%AI3_EndCrops\n0 0 m\n2 0 L\nF\n", {"L 0,0 2,0"}},
        {"reading stops at the page trailer",
         "0 0 m\n1 0 L\nF\n%%PageTrailer\n0 0 m\n2 0 L\nF\n", {"L 0,0 1,0"}},
        {"setup lines are not read", "", {}},
        {"unknown operators and stray text are skipped",
         "0 0 m\n1 2 3 Zq\nfoo\n  \t \n1 0 L\n[1 2] 4 Xs\n1 1 L\nF\n", {"L 0,0 1,0 1,1"}},
        {"CR and CRLF line ends", "0 0 m\r1 0 L\r\n1 1 L\r\rF\r", {"L 0,0 1,0 1,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A path before "%%EndSetup" must never be read.
        std::string text = std::string("%!PS-Adobe-3.0\n9 9 m\n8 8 L\nF\n%%EndSetup\n") + c.body;
        ASSERT_TRUE(importText(text));
        std::vector<std::string> got;
        for (const auto& r : records()) got.push_back(describeOutline(*r));
        EXPECT_EQ(got, c.outlines);
    }
}

// A line longer than the reader's limit continues as the next line.
TEST_F(AIParserTest, LongLineSplitsAtItsLimit) {
    std::string first = std::string(AIParser::kMaxLineLength - 5, ' ') + "1 2 m";
    std::string rest = std::string(41 - 6, ' ') + "10 0 L";
    ASSERT_EQ(first.size() + rest.size(), 300u);
    ASSERT_TRUE(importText(artwork(first + rest + "\n10 10 L\nF\n")));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(describeOutline(record(0)), "L 1,2 10,0 10,10");

    // A line of the longest length that begins 257 bytes before the end of the input window
    // stays whole.
    const std::string head = "%!PS-Adobe-3.0\n%";
    const std::string setupEnd = "\n%%EndSetup\n";
    const size_t lineStart = AIParser::kWindowSize - 257;
    const std::string padding(lineStart - head.size() - setupEnd.size(), 'x');
    const std::string longLine = std::string(AIParser::kMaxLineLength - 5, ' ') + "1 2 m";
    ASSERT_TRUE(importText(head + padding + setupEnd + longLine + "\n10 0 L\n10 10 L\nF\n"));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(describeOutline(record(0)), "L 1,2 10,0 10,10");
}

// Files larger than the input window, with lines and "%%EndSetup" across its end.
TEST_F(AIParserTest, InputLargerThanTheWindow) {
    for (int padding : {AIParser::kWindowSize - 15, AIParser::kWindowSize - 3,
                        AIParser::kWindowSize - 256}) {
        SCOPED_TRACE(padding);
        std::string text = "%!PS-Adobe-3.0\n%" + std::string(padding, 'x') + "\n%%EndSetup\n";
        const int paths = 400;
        for (int i = 0; i < paths; ++i)
            text += std::to_string(i) + " 0 m\n" + std::to_string(i) + " 5 L\nS\n";
        ASSERT_TRUE(importText(text));
        ASSERT_EQ(records().size(), static_cast<size_t>(paths));
        for (int i : {0, 1, 200, paths - 1})
            EXPECT_EQ(describeOutline(record(i)),
                      "L " + std::to_string(i) + ",0 " + std::to_string(i) + ",5");
    }
}

// ------------------------------------------------------------------------ names

TEST_F(AIParserTest, NamesContinueTheScenesNumbering) {
    new ProfileI(&scene_, "Illustrator Object 4");
    new ProfileI(&scene_, "Illustrator Input 2");
    new ProfileI(&scene_, "Illustrator Group 9");
    const std::string text = artwork("0 0 m\n1 0 L\nF\nu\n0 0 m\n1 0 L\nF\nU\n");
    ASSERT_TRUE(importText(text));
    EXPECT_EQ(names(), (std::vector<std::string>{"Illustrator Object 5", "Illustrator Group 10"}));
    EXPECT_EQ(findProfile(scene_, "Illustrator Input 3"), record(0).profile);
    // A second import into the same scene goes on from there.
    ASSERT_TRUE(importText(text));
    EXPECT_EQ(names(), (std::vector<std::string>{"Illustrator Object 5", "Illustrator Group 10"}));
    EXPECT_EQ(findProfile(scene_, "Illustrator Input 5"), record(0).profile);
}

// ------------------------------------------------------------------------ failures and damage

TEST_F(AIParserTest, FilesThatAreNotArtworkFail) {
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    };
    std::string binary;
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 7919 + 13) & 0xff);
    const Case cases[] = {
        {"empty", "", AIParser::kNotArtwork},
        {"plain text", "hello\n0 0 m\n1 0 L\nF\n", AIParser::kNotArtwork},
        {"header without %%EndSetup", "%!PS-Adobe-3.0\n0 0 m\n1 0 L\nF\n%%EndSetu",
         AIParser::kNotArtwork},
        {"header cut short", "%!PS-Ado", AIParser::kNotArtwork},
        {"binary bytes", binary, AIParser::kNotArtwork},
        {"a PNG file", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + binary,
         AIParser::kNotArtwork},
        {"a PDF header without its cross-reference table", "%PDF-1.4\n%%EndSetup\n",
         AIParser::kNotArtwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(importText(c.bytes));
        EXPECT_EQ(parser_->getErrorCode(), c.status);
        EXPECT_EQ(parser_->getErrorDetail(), 0);
        EXPECT_TRUE(records().empty());
    }
    EXPECT_EQ(getProfileCount(scene_), 0);

    for (const std::string& missing : {folder_ + "/missing.ai", folder_}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(importPath(missing));
        EXPECT_EQ(parser_->getErrorCode(), AIParser::kCannotOpen);
    }
}

TEST_F(AIParserTest, NoPathsAtAllIsASuccessWithNothing) {
    ASSERT_TRUE(importText(artwork("%AI5_BeginLayer\n(Empty) Ln\n0.5 g\nLB\n%AI5_EndLayer--\n")));
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(getProfileCount(scene_), 0);
}

// A path that no paint operator ends adds nothing to any outline; what came before stays.
TEST_F(AIParserTest, UnterminatedPathAddsNothing) {
    ASSERT_TRUE(importText(kArtworkHead + std::string("0 0 m\n1 0 L\nF\n5 5 m\n6 6 L\n7 7 L")));
    ASSERT_FALSE(records().empty());
    EXPECT_EQ(describeOutline(record(0)), "L 0,0 1,0");
    for (size_t i = 1; i < records().size(); ++i)
        EXPECT_EQ(record(i).profile->getOutline()->getCompositeCount(), 0);
}

// Coordinates are kept as they stand while a float holds them; numbers beyond that, and the
// texts of infinities and NaN, do not read, and the coordinate keeps its previous value.
TEST_F(AIParserTest, HugeCoordinatesStayFinite) {
    ASSERT_TRUE(importText(artwork("1e30 -3e38 m\n1e300 5 L\n7 -1e999 L\ninf 8 L\n9 nan L\n"
                                   "1e30 1e30 2e30 2e30 3e30 3e30 c\nF\n")));
    ASSERT_EQ(records().size(), 1u);
    const InputProfile2& outline = *record(0).profile->getOutline();
    ASSERT_EQ(outline.getCompositeCount(), 1);
    const CompositeCurve2& composite = *outline.getComposite(0);
    ASSERT_EQ(composite.getCurveCount(), 2);
    const Curve2& lines = *composite.getCurve(0);
    const std::vector<std::pair<double, double>> expected = {
        {1e30f, -3e38f}, {1e30f, 5}, {7, 5}, {7, 8}, {9, 8}};
    ASSERT_EQ(lines.getPointCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < lines.getPointCount(); ++i) {
        EXPECT_EQ(lines.getPoint(i)[0], expected[i].first) << i;
        EXPECT_EQ(lines.getPoint(i)[1], expected[i].second) << i;
    }
    EXPECT_EQ(composite.getCurve(1)->getPoint(3)[0], static_cast<double>(3e30f));
    // The outline's consumers take it as it is: its flattening ends, with finite bounds or none.
    double box[4];
    record(0).profile->get2DBounds(box);
    for (double v : box) EXPECT_TRUE(std::isfinite(v));
}

// A small file of every kind of line cut after every byte: a clear result each time, never a
// crash; the cut file succeeds exactly when it holds the whole "%%EndSetup" mark.
TEST_F(AIParserTest, FileCutAtEveryByte) {
    const std::string whole = artwork(
        "%AI5_BeginLayer\n1 Lb\n(A) Ln\nu\n0 0 1 0 k\n0 0 m\n9 0 L\n9 9 L\n0 0 L\nb\nU\n"
        "*u\n1 0 0 Xa\n1 1 m\n2 2 3 3 4 4 c\n5 5 6 6 y\nf\n*U\n0.5 G\n0 0 m\n1 1 2 0 v\nS\n"
        "%AI5_EndLayer--\n%AI5_BeginLayer\n0 Lb\n(B) Ln\n0 0 m\n1 1 L\nF\n%AI5_EndLayer--\n");
    const size_t setupEnd = whole.find("%%EndSetup") + std::strlen("%%EndSetup");
    const std::string path = folder_ + "/cut.ai";
    SceneX scenes[2];
    for (size_t n = 0; n <= whole.size(); ++n) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, n);
        for (bool layerMode : {false, true}) {
            SceneX& scene = scenes[layerMode];
            AIParser parser(&scene);
            parser.setPath(path.c_str());
            const bool ok = parser.importFile(layerMode, nullptr, false, false);
            ASSERT_EQ(ok, n >= setupEnd) << n;
            ASSERT_EQ(parser.getErrorCode(), ok ? AIParser::kOK : AIParser::kNotArtwork) << n;
            ASSERT_LE(parser.getPaths().size(), 5u) << n;
            // The scene holds the results' profiles and nothing else of the import.
            ASSERT_EQ(getProfileCount(scene), static_cast<int>(parser.getPaths().size())) << n;
            for (const auto& r : parser.getPaths()) {
                for (const CompositeCurve2& c : r->profile->getOutline()->composites())
                    for (const Curve2& curve : c.curves())
                        for (int i = 0; i < curve.getPointCount(); ++i)
                            ASSERT_TRUE(std::isfinite(curve.getPoint(i)[0])) << n;
                deleteSceneMember(r->profile);
            }
        }
    }
}

}  // namespace ai_parser_test
