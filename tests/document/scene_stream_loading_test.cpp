#include "document/scene_stream_loading.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/user_messages_recorder.h"
#include "objects/cameras/camera.h"
#include "tests/document/document_test_classes.h"
#include "tests/test_folders.h"

namespace {

// The messages the loader shows, in order.
class RecordingMessages : public UserMessagesRecorder {
  public:
    std::vector<std::string>& shown = messages;
};

// A memory stream that names a file, as the project reader's file stream does.
class FileLikeStream : public MemCmdIO {
  public:
    using MemCmdIO::MemCmdIO;
    using CommandIO::setInputPath;
};

// The top of a project file as the project reader sees it: a "begin SceneX" line hands the rest
// of the block to the loader, with the scene the test gives (or none).
class ProjectRoot : public CommandEnabler {
  public:
    explicit ProjectRoot(SceneX* given) : given_(given) {
        static const bool registered = (registerCommand(classCommandTable<ProjectRoot>(), "begin",
                                                        &ProjectRoot::readSceneBlock),
                                        true);
        (void)registered;
    }
    int writeCommands(CommandIO&) override { return 0; }
    CommandTable* getCommandTable() override { return classCommandTable<ProjectRoot>(); }
    const char* getClassName() override { return "ProjectRoot"; }

    bool called = false;
    SceneX* result = nullptr;
    int depthBefore = 0, depthAfter = 0;

  private:
    static int readSceneBlock(CommandIO& io, ProjectRoot& root) {
        char name[64];
        const int r = io.readToken(name, sizeof name);
        if (r < 0) return r;
        if (std::string(name) != "SceneX") return -1;
        root.called = true;
        root.depthBefore = io.targetDepth();
        root.result = loadSceneFromStream(io, root.given_);
        root.depthAfter = io.targetDepth();
        return 0;
    }

    SceneX* given_;
};

constexpr const char* kPath = "/projects/damaged.vqa";
constexpr const char* kLoadFailure = "\rError loading scene data in file:\r  /projects/damaged.vqa";

// A small scene, one member of each common kind; the members in the order they are read.
const char* const kScene =
    "begin SceneX\n"
    " begin CameraX\n"
    "  name \"Cam\"\n"
    "  eye 1 2 3\n"
    " end CameraX\n"
    " begin MaterialX\n"
    "  name \"defaultMtl\"\n"
    " end MaterialX\n"
    " begin ObjectXStyle\n"
    "  name \"defaultObjXStyle\"\n"
    "  depth 12\n"
    " end ObjectXStyle\n"
    " begin LightX\n"
    "  name \"Sun\"\n"
    "  type DIRECTIONAL\n"
    " end LightX\n"
    " begin ObjectP\n"
    "  name \"Ball\"\n"
    "  parent \"root\"\n"
    "  primitiveType \"SPHERE\"\n"
    " end ObjectP\n"
    "end SceneX\n";

struct SceneMemberLine {
    const char* name;
    int type;
    const char* endLine;
};
const SceneMemberLine kMembers[] = {
    {"Cam", kMemberTypeCamera, " end CameraX\n"},
    {"defaultMtl", kMemberTypeMaterial, " end MaterialX\n"},
    {"defaultObjXStyle", kMemberTypeObjectXStyle, " end ObjectXStyle\n"},
    {"Sun", kMemberTypeLight, " end LightX\n"},
    {"Ball", kMemberTypeObject, " end ObjectP\n"},
};

class SceneStreamLoadingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }

    // Reads the text as a project file of that path, the scene given or none.
    ProjectRoot& read(const std::string& text, SceneX* given) {
        root_ = std::make_unique<ProjectRoot>(given);
        FileLikeStream io(root_.get());
        io.setInputBytes(text.data(), int64_t(text.size()));
        io.setInputPath(kPath);
        for (int guard = 0; io.hasInput() && guard < 1000; ++guard) {
            if (io.runOneCommand() == -3) break;
        }
        firstError_ = io.firstError();
        return *root_;
    }

    RecordingMessages messages;
    std::unique_ptr<ProjectRoot> root_;
    std::string firstError_;
};

TEST_F(SceneStreamLoadingTest, AnEmptySceneBlockGivesAFreshScene) {
    ProjectRoot& root = read("begin SceneX\nend SceneX\n", nullptr);
    std::unique_ptr<SceneX> scene(root.result);
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->getAnimGlobals(), nullptr);
    EXPECT_NE(scene->getRoot(), nullptr);
    for (int type = 0; type < kMemberTypeCount; ++type) {
        if (type == kMemberTypeRoot || type == kMemberTypeAnimGlobals) continue;
        EXPECT_EQ(scene->getMemberCount(type), 0) << type;
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(root.depthAfter, root.depthBefore);
}

TEST_F(SceneStreamLoadingTest, AWholeSceneLoadsWithItsDefaultsPermanent) {
    ProjectRoot& root = read(kScene, nullptr);
    std::unique_ptr<SceneX> scene(root.result);
    ASSERT_NE(scene, nullptr) << firstError_;
    for (const SceneMemberLine& m : kMembers)
        EXPECT_NE(scene->findMember(m.type, m.name), nullptr) << m.name;
    EXPECT_TRUE(scene->findMember(kMemberTypeMaterial, "defaultMtl")->isPermanent());
    EXPECT_TRUE(scene->findMember(kMemberTypeObjectXStyle, "defaultObjXStyle")->isPermanent());
    EXPECT_FALSE(scene->findMember(kMemberTypeLight, "Sun")->isPermanent());
    EXPECT_EQ(CameraX::fromMember(scene->findMember(kMemberTypeCamera, "Cam"))->getEye(),
              (Vector3{1, 2, 3}));
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
    EXPECT_EQ(root.depthAfter, root.depthBefore);
}

// The stream cut at every byte: the load never fails unsafely, every member whose block was read
// whole is kept in the scene handed in, and the messages agree with the result.
TEST_F(SceneStreamLoadingTest, AStreamCutAnywhereKeepsWhatWasRead) {
    const std::string text = kScene;
    const size_t sceneStart = std::string("begin SceneX\n").size();
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        messages.shown.clear();
        SceneX given("Given");
        ProjectRoot& root = read(text.substr(0, cut), &given);
        const std::string at = "cut at " + std::to_string(cut);
        if (cut < sceneStart - 1) {
            EXPECT_FALSE(root.called) << at;
            continue;
        }
        ASSERT_TRUE(root.called) << at;
        if (root.result) {
            EXPECT_EQ(root.result, &given) << at;
            for (const std::string& shown : messages.shown) EXPECT_NE(shown, kLoadFailure) << at;
        } else {
            ASSERT_FALSE(messages.shown.empty()) << at;
            EXPECT_EQ(messages.shown.back(), kLoadFailure) << at;
        }
        EXPECT_EQ(root.depthAfter, root.depthBefore) << at;
        for (const SceneMemberLine& m : kMembers) {
            const size_t end = text.find(m.endLine) + std::string(m.endLine).size();
            if (cut >= end) {
                EXPECT_NE(given.findMember(m.type, m.name), nullptr) << at << " " << m.name;
            }
        }
        // Only the default bears the mark: a material whose name the cut shortened does not.
        for (int i = 0; root.result && i < given.getMemberCount(kMemberTypeMaterial); ++i) {
            const SceneMember* material = given.getMember(kMemberTypeMaterial, i);
            EXPECT_EQ(material->isPermanent(), std::string(material->getName()) == "defaultMtl")
                << at << " " << material->getName();
        }
    }
}

// A stream that ends before the scene's "end" line loads as far as it goes, silently, and the
// nodes read are linked to their parents.
TEST_F(SceneStreamLoadingTest, AMissingEndLineIsNoError) {
    std::string text = kScene;
    text.resize(text.find("end SceneX"));
    ProjectRoot& root = read(text, nullptr);
    std::unique_ptr<SceneX> scene(root.result);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(messages.shown.empty());
    auto* ball = dynamic_cast<DAGNode*>(scene->findMember(kMemberTypeObject, "Ball"));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->getParent(), scene->getRoot());
    EXPECT_TRUE(scene->findMember(kMemberTypeMaterial, "defaultMtl")->isPermanent());
}

// A stream that ends inside a member's block gives that member the end work its end line would
// have: a profile's outline ending in a quadratic run is raised to a cubic one and its handles
// typed, so that what was read saves as it reads back.
TEST_F(SceneStreamLoadingTest, AMemberTheInputEndsInsideIsFinishedAsItsEndLineWould) {
    const std::string whole =
        "begin SceneX\n"
        " begin ProfileI\n"
        "  name \"Arc\"\n"
        "  begin InputProfile2\n"
        "   begin CompositeCurve2\n"
        "    closed 0\n"
        "    begin Curve2\n"
        "     type Bezier\n"
        "     p 0 0\n"
        "     p 50 100\n"
        "     p -7.598642757588697e+24 -2.76567978\n"
        "    end Curve2\n"
        "   end CompositeCurve2\n"
        "  end InputProfile2\n"
        " end ProfileI\n"
        "end SceneX\n";
    auto profileText = [this](const std::string& text) {
        std::unique_ptr<SceneX> scene(read(text, nullptr).result);
        SceneMember* arc = scene ? scene->findMember(kMemberTypeProfile, "Arc") : nullptr;
        return arc ? blockText(*arc) : std::string("no profile");
    };
    const std::string read = profileText(whole);
    ASSERT_NE(read.find("p -7.598642757588697e+24"), std::string::npos) << read;
    // The three points of the quadratic run became the four of a cubic one.
    int points = 0;
    for (size_t at = read.find(" p "); at != std::string::npos; at = read.find(" p ", at + 1))
        ++points;
    EXPECT_EQ(points, 4) << read;
    for (const char* cut : {"    end Curve2\n", "   end CompositeCurve2\n", " end ProfileI\n"}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(profileText(whole.substr(0, whole.find(cut))), read);
    }
}

struct Damage {
    const char* label;
    const char* find;     // the line damaged
    const char* replace;  // what it becomes
    bool loads;           // the scene comes back
    int keptMembers;      // of kMembers, in order
    const char* reported;  // a part of the stream's first error, or null
};

// Damage inside the block: a failing line ends the load with the two messages and keeps in a given
// scene what came before it; an unknown block is passed over and the rest loads.
TEST_F(SceneStreamLoadingTest, DamagedStreamsReportAndKeepWhatCameBefore) {
    const Damage cases[] = {
        {"a failing value", "  type DIRECTIONAL\n", "  type SIDEWAYS\n", false, 4, "SIDEWAYS"},
        {"an unknown block", " begin LightX\n",
         " begin Mystery\n  colour 1\n end Mystery\n begin LightX\n", true, 5, "Mystery"},
        {"two lines flipped", "  name \"Sun\"\n  type DIRECTIONAL\n",
         "  type DIRECTIONAL\n  name \"Sun\"\n", true, 5, nullptr},
        {"a line turned around", "  eye 1 2 3\n", "  3 2 1 eye\n", true, 5, nullptr},
        // A value refused is reported and the line passed over: the load goes on, silently.
        {"a number that does not fit", "  eye 1 2 3\n", "  eye 1e999 2 3\n", true, 5,
         "does not fit"},
        // A second member of a name in one file is read under the name made unique.
        {"a duplicate name", "  name \"Sun\"\n", "  name \"Cam\"\n", true, 3,
         "duplicate member name"},
        // A node whose parent is missing is read under the root.
        {"a missing parent", "  parent \"root\"\n", "  parent \"Nowhere\"\n", true, 5,
         "Nowhere"},
    };
    for (const Damage& c : cases) {
        for (bool given : {false, true}) {
            messages.shown.clear();
            std::string text = kScene;
            text.replace(text.find(c.find), std::string(c.find).size(), c.replace);
            SceneX handedIn("Given");
            ProjectRoot& root = read(text, given ? &handedIn : nullptr);
            std::unique_ptr<SceneX> created(given ? nullptr : root.result);
            EXPECT_EQ(root.result != nullptr, c.loads) << c.label << " " << firstError_;
            EXPECT_EQ(root.depthAfter, root.depthBefore) << c.label;
            if (c.reported) {
                EXPECT_NE(firstError_.find(c.reported), std::string::npos)
                    << c.label << ": " << firstError_;
            }
            if (!c.loads) {
                ASSERT_EQ(messages.shown.size(), 2u) << c.label;
                EXPECT_EQ(messages.shown[0], firstError_.substr(0, 255)) << c.label;
                EXPECT_EQ(messages.shown[1], kLoadFailure) << c.label;
            } else {
                EXPECT_TRUE(messages.shown.empty()) << c.label;
            }
            const SceneX* scene = given ? &handedIn : root.result;
            if (!scene) continue;
            for (int i = 0; i < c.keptMembers; ++i)
                EXPECT_NE(scene->findMember(kMembers[i].type, kMembers[i].name), nullptr)
                    << c.label << " " << kMembers[i].name;
        }
    }
}

// Every one-byte damage of a member's block, a byte changed (bit flips, a quote, a line end, a
// letter) or left out: the other members' blocks are read as they stand. A load that goes on past
// the damage holds every other member; one that stops at it keeps those before it.
TEST_F(SceneStreamLoadingTest, AOneByteDamageLosesOnlyTheDamagedBlock) {
    // Names a fresh scene does not hold already.
    std::string text = kScene;
    for (const auto& [from, to] : {std::pair{"defaultMtl", "Gold"}, {"defaultObjXStyle", "Deep"}})
        text.replace(text.find(from), std::strlen(from), to);
    const SceneMemberLine members[] = {
        kMembers[0],
        {"Gold", kMemberTypeMaterial, kMembers[1].endLine},
        {"Deep", kMemberTypeObjectXStyle, kMembers[2].endLine},
        kMembers[3],
        kMembers[4],
    };
    struct Block {
        size_t begin, end;  // the block's bytes, its "begin" and "end" lines included
    };
    std::vector<Block> blocks;
    for (const SceneMemberLine& m : members) {
        const size_t end = text.find(m.endLine) + std::string(m.endLine).size();
        const std::string beginLine = std::string(" begin") + (m.endLine + 4);
        blocks.push_back({text.rfind(beginLine, end), end});
    }
    struct Damaged {
        size_t at;
        std::string label, text;
    };
    std::vector<Damaged> damaged;
    for (size_t at = blocks.front().begin; at < blocks.back().end; ++at) {
        const std::string where = "byte " + std::to_string(at);
        std::string left = text;
        left.erase(at, 1);
        damaged.push_back({at, where + " left out", left});
        for (char c : {'"', '\n', 'x'}) {
            std::string changed = text;
            changed[at] = c;
            damaged.push_back({at, where + " made " + std::string(1, c), changed});
        }
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = text;
            flipped[at] = char(uint8_t(flipped[at]) ^ (1u << bit));
            damaged.push_back({at, where + " bit " + std::to_string(bit), flipped});
        }
    }
    for (const Damaged& d : damaged) {
        const size_t at = d.at;
        const std::string& label = d.label;
        // The blocks the damaged byte belongs to: the line end of an "end" line joins its block
        // to the next.
        std::vector<bool> hit(blocks.size());
        for (size_t b = 0; b < blocks.size(); ++b)
            hit[b] = at >= blocks[b].begin && at < blocks[b].end;
        for (size_t b = 0; b + 1 < blocks.size(); ++b)
            if (at + 1 == blocks[b].end) hit[b + 1] = true;
        messages.shown.clear();
        SceneX given("Given");
        ProjectRoot& root = read(d.text, &given);
        ASSERT_TRUE(root.called) << label;
        EXPECT_EQ(root.depthAfter, root.depthBefore) << label;
        size_t first = 0;
        while (!hit[first]) ++first;
        for (size_t b = 0; b < blocks.size(); ++b) {
            if (hit[b] || (!root.result && b > first)) continue;
            EXPECT_NE(given.findMember(members[b].type, members[b].name), nullptr)
                << label << ": " << members[b].name << " lost; " << firstError_;
        }
    }
}

// The stored scene texts load whole; classes this program does not have (the test members of
// other folders' fixtures) are passed over with their blocks, which is no failure of the load.
TEST_F(SceneStreamLoadingTest, TheStoredSceneFixturesLoad) {
    struct Case {
        const char* fixture;
        int type;
        const char* member;  // a member the scene must hold
    };
    const Case cases[] = {
        {"image_members_scene.txt", kMemberTypeImageFile, "Bands"},
        {"nested_nodes_scene.txt", kMemberTypeNode, nullptr},
        {"object_scene.txt", kMemberTypeObject, nullptr},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        std::ifstream in(std::filesystem::path(testDataFolder()) / "keywords" / c.fixture);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        ASSERT_FALSE(text.empty()) << c.fixture;
        ProjectRoot& root = read(text, nullptr);
        std::unique_ptr<SceneX> scene(root.result);
        ASSERT_NE(scene, nullptr) << c.fixture << " " << firstError_;
        EXPECT_TRUE(messages.shown.empty()) << c.fixture;
        EXPECT_EQ(root.depthAfter, root.depthBefore) << c.fixture;
        if (c.member) {
            EXPECT_NE(scene->findMember(c.type, c.member), nullptr) << c.fixture;
        }
    }
}

// The message texts are held to their buffers: a long path is cut, never overrun.
TEST_F(SceneStreamLoadingTest, LongPathsAreCutToTheMessageBuffer) {
    const std::string path(700, 'p');
    std::string text = kScene;
    text.replace(text.find("DIRECTIONAL"), 11, "SIDEWAYS");
    root_ = std::make_unique<ProjectRoot>(nullptr);
    FileLikeStream io(root_.get());
    io.setInputBytes(text.data(), int64_t(text.size()));
    io.setInputPath(path.c_str());
    while (io.hasInput() && io.runOneCommand() != -3) {
    }
    EXPECT_EQ(root_->result, nullptr);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].size(), 511u);
    EXPECT_EQ(messages.shown[1].rfind("\rError loading scene data in file:\r  ppp", 0), 0u);
}

}  // namespace
