// Damaged projects: one bad byte costs only what follows it in the block it stands in; the
// project still opens, with everything before and after that block as an undamaged open gives it,
// and the user is told what was passed over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "core/global_mem_block.h"
#include "materials/material_channel.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "tests/document/project_test_program.h"
#include "tests/support/scene_generator.h"
#include "tests/test_folders.h"

namespace project_damage_test {

using project_test::projectText;

// The pieces of a saved project, each with the bytes it spans: each member block of the scene (a
// line " begin X" up to its " end X"), each top-level block other than the scene, and every other
// line on its own; a block the text ends inside runs to its end.
struct Piece {
    std::string text;
    size_t begin;
    size_t end;
};
std::vector<Piece> pieceSpans(const std::string& text) {
    std::vector<Piece> pieces;
    std::string open;
    size_t start = 0, at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        const size_t lineStart = at;
        at = end;
        if (!open.empty()) {
            if (line == open) {
                pieces.push_back({text.substr(start, end - start), start, end});
                open.clear();
            }
            continue;
        }
        const bool memberBegins = line.rfind(" begin ", 0) == 0;
        const bool blockBegins = line.rfind("begin ", 0) == 0 && line != "begin SceneX\n";
        if (memberBegins || blockBegins) {
            open = (memberBegins ? " end " : "end ") + line.substr(memberBegins ? 7 : 6);
            start = lineStart;
            continue;
        }
        pieces.push_back({line, lineStart, end});
    }
    if (!open.empty()) pieces.push_back({text.substr(start), start, text.size()});
    return pieces;
}

// The pieces of a saved project (pieceSpans), counted.
std::map<std::string, int> piecesOf(const std::string& text) {
    std::map<std::string, int> pieces;
    for (const Piece& piece : pieceSpans(text))
        ++pieces[piece.text];
    return pieces;
}

// How many pieces of `from` (counted) the other text lacks.
int piecesMissing(const std::map<std::string, int>& from, const std::map<std::string, int>& in) {
    int missing = 0;
    for (const auto& [piece, count] : from) {
        const auto found = in.find(piece);
        const int there = found == in.end() ? 0 : found->second;
        if (there < count) missing += count - there;
    }
    return missing;
}

class ProjectDamageTest : public ::testing::Test, protected project_test::ProjectFixtureBase {
  protected:
    // A project holding a member of every kind (texts, materials with their shader blocks, ...),
    // as the program saves it.
    std::string richProject() {
        scenegen::SeededChoices choices(23);
        OrvikSceneManager manager;
        auto scene = std::make_unique<SceneX>();
        scenegen::buildScene(*scene, choices);
        new CameraX(scene.get(), kMainCameraName);
        // The default material (which every save keeps) with a layer of its own in two channels,
        // so the project holds nested blocks with more after them.
        auto* layered = dynamic_cast<MaterialX*>(scene->findMemberByName("defaultMtl"));
        if (!layered) layered = new MaterialX(scene.get(), "defaultMtl");
        layered->colorChannel()->addLayer();
        layered->bumpChannel()->addLayer();
        manager.setDocument(std::move(scene), nullptr);
        manager.prepareReservedScenes();
        const std::string path = pathOf("rich.vqa");
        EXPECT_EQ(manager.saveProjectToPath(path.c_str(), true), 0);
        // Saved again once opened, as a project of some age is: its characters' original indexes
        // are then -1.
        OrvikSceneManager reopened;
        EXPECT_EQ(reopened.openProject(path.c_str(), ProjectOpenOptions{}), 0);
        const std::string again = pathOf("rich again.vqa");
        EXPECT_EQ(reopened.saveProjectToPath(again.c_str(), true), 0);
        return project_test::fileBytes(again);
    }

    // Opens the bytes as a project in a manager holding another document; the result, and the
    // opened project as it would be saved.
    int open(const std::string& bytes, std::string& opened) {
        const std::string path = pathOf("open.vqa");
        TestFolders::writeFile(path, bytes);
        OrvikSceneManager manager;
        auto other = std::make_unique<SceneX>();
        new CameraX(other.get(), kMainCameraName);
        manager.setDocument(std::move(other), nullptr);
        const int result = manager.openProject(path.c_str(), ProjectOpenOptions{});
        opened = projectText(manager);
        return result;
    }
};

TEST_F(ProjectDamageTest, OneBadByteCostsOnlyTheRestOfItsBlock) {
    scenegen::ScopedProfileLibrary library;
    const std::string rich = richProject();
    const std::string flying = TestFolders::readFile(testDataFolder() +
                                                     "/projects/Flying Title.vqa");
    ASSERT_FALSE(flying.empty());
    struct Case {
        const char* label;
        const std::string* project;
        std::string line;  // the first line holding it is damaged
        std::string damaged;
    };
    const Case cases[] = {
        {"a number of a text character", &rich, "OrigIndex -1\n", "OrigIndex e1\n"},
        {"the class of a nested block", &rich, "begin ShaderBlock\n", "begin ShaderBlocl\n"},
        {"the end of a nested block", &rich, "end ShaderBlock\n", "end ShaderBlocm\n"},
        {"a keyword of a member", &rich, "  nodeFlags ", "  nodeFlaqs "},
        {"the class of a member", &flying, "end CameraX\n begin CameraX\n",
         "end CameraX\n begin CameraY\n"},
        {"a nested block of a material", &flying, "  begin MaterialChannelBump 0\n",
         "  begin MaterialChannelBumq 0\n"},
        {"the end of a member", &flying, " end LightX\n", " end LightY\n"},
        {"a top-level block's class", &flying, "begin OrvikForcesManager\n",
         "begin OrvikForcesManagex\n"},
        // A quote left open takes the lines after it into its text up to the block's end line.
        {"a name's closing quote", &flying, "  name \"profile_cam\"\n", "  name \"profile_cam \n"},
        {"a text's closing quote", &rich, "\"\n", "\n\n"},
        {"the end keyword of a member", &flying, " end CameraX\n begin CameraX\n",
         " enf CameraX\n begin CameraX\n"},
        // Damages the random sweep below found to cost the next member's block as well.
        {"the line end after a member's end line", &rich, " end ObjectP\n begin ObjectP\n",
         " end ObjectPg begin ObjectP\n"},
        {"the closing quote of a member's last text", &flying, "  lens-type \"3\"\n",
         "  lens-type \"3\x02\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const size_t at = c.project->find(c.line);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(c.line.size(), c.damaged.size());
        std::string damaged = *c.project;
        damaged.replace(at, c.line.size(), c.damaged);

        std::string whole;
        messages.shown.clear();
        ASSERT_EQ(open(*c.project, whole), 0);
        const std::vector<std::string> shownForWhole = messages.shown;
        messages.shown.clear();
        std::string opened;
        EXPECT_EQ(open(damaged, opened), 0);
        // What was passed over is told.
        int newMessages = 0;
        for (const std::string& message : messages.shown)
            newMessages += std::find(shownForWhole.begin(), shownForWhole.end(), message) ==
                           shownForWhole.end();
        EXPECT_GT(newMessages, 0);
        // The damaged block is changed or gone; every other piece is as the undamaged open has it.
        const auto wholePieces = piecesOf(whole);
        const auto openedPieces = piecesOf(opened);
        EXPECT_LE(piecesMissing(wholePieces, openedPieces), 1);
        EXPECT_LE(piecesMissing(openedPieces, wholePieces), 1);
        EXPECT_GT(wholePieces.size(), 20u);
        // The piece that may be missing is the damaged one: the piece after it is kept.
        const std::vector<Piece> spans = pieceSpans(whole);
        for (size_t i = 0; whole == *c.project && i + 1 < spans.size(); ++i) {
            if (spans[i].begin <= at && at < spans[i].end) {
                EXPECT_EQ(openedPieces.count(spans[i + 1].text), 1u) << spans[i + 1].text;
            }
        }
    }
}

// The name a piece's first name line gives, quoted as its links name it ("" without one).
std::string quotedNameOf(const std::string& piece) {
    const size_t line = piece.find("\n  name \"");
    if (line == std::string::npos) return {};
    const size_t begin = line + 9;
    return piece.substr(begin, piece.find("\"\n", begin) + 1 - begin);
}

// Random damages of one byte each, anywhere in a project of every member kind: a byte replaced
// by any other, or one bit flipped. Whatever the damage, every piece it does not stand in (each
// member's block, each top-level block, each line of the scene's own) opens as the undamaged
// project opens it, unless it links to the damaged member (whose name or class the damage may
// have changed). DAMAGE_SWEEP=<count> runs that many damages of each kind (400 of each, as they
// were counted when a damage still cost the next block, take about 12 s under the sanitizers);
// the default run takes 40 of each.
TEST_F(ProjectDamageTest, EveryPieceARandomDamageDoesNotTouchIsKept) {
    scenegen::ScopedProfileLibrary library;
    const std::string rich = richProject();
    std::string whole;
    ASSERT_EQ(open(rich, whole), 0);
    ASSERT_EQ(whole, rich);  // a saved project opened and saved again is the same
    const std::vector<Piece> pieces = pieceSpans(rich);
    ASSERT_GT(pieces.size(), 40u);

    const char* sweep = std::getenv("DAMAGE_SWEEP");
    const int count = sweep ? std::atoi(sweep) : 40;
    std::mt19937_64 random(113);
    int lost = 0;
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 0; i < count; ++i) {
            const size_t at = size_t(random() % rich.size());
            std::string damaged = rich;
            if (kind == 0) {
                damaged[at] = char(uint8_t(damaged[at]) ^ uint8_t(1 + random() % 255));
            } else {
                damaged[at] = char(uint8_t(damaged[at]) ^ uint8_t(1u << (random() % 8)));
            }
            std::string opened;
            messages.shown.clear();
            open(damaged, opened);
            const auto openedPieces = piecesOf(opened);
            std::string damagedName;
            for (const Piece& piece : pieces)
                if (at >= piece.begin && at < piece.end) damagedName = quotedNameOf(piece.text);
            std::map<std::string, int> wanted;
            for (const Piece& piece : pieces) {
                const bool links = !damagedName.empty() &&
                                   piece.text.find(damagedName) != std::string::npos;
                if ((at < piece.begin || at >= piece.end) && !links) ++wanted[piece.text];
            }
            const int missing = piecesMissing(wanted, openedPieces);
            if (missing == 0) continue;
            ++lost;
            const size_t lineStart = rich.rfind('\n', at == 0 ? 0 : at - 1);
            const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
            const size_t lineEnd = rich.find('\n', at);
            std::string gone;
            for (const auto& [piece, n] : wanted) {
                const auto found = openedPieces.find(piece);
                if (found == openedPieces.end() || found->second < n)
                    gone += "\n  " + piece.substr(0, piece.find('\n'));
            }
            ADD_FAILURE() << (kind == 0 ? "byte " : "bit flip ") << at << " ("
                          << int(uint8_t(rich[at])) << " to " << int(uint8_t(damaged[at]))
                          << ") of line \""
                          << rich.substr(from, lineEnd - from) << "\" made \""
                          << damaged.substr(from, lineEnd - from) << "\" loses " << missing
                          << " untouched pieces:" << gone;
        }
    }
    EXPECT_EQ(lost, 0);
}

// A project cut short by damage before its motion-blur lines and its scene reads with the
// defaults, and what it saves is a fixed point: read and saved again it writes the same bytes.
// (The motion-blur lines the first save wrote marked the animation globals as set when they were
// read, so only the second save held the globals' block.)
TEST_F(ProjectDamageTest, AProjectCutBeforeItsMotionBlurSavesTheSameEachTime) {
    const std::string flying = TestFolders::readFile(testDataFolder() +
                                                     "/projects/Flying Title.vqa");
    const size_t blur = flying.find("MotionBlurPasses ");
    ASSERT_NE(blur, std::string::npos);
    // Read from memory, as the program reads a project it holds, into a manager that holds a
    // document of its own; the project as it would be saved.
    auto readAndSave = [](const std::string& bytes) {
        OrvikSceneManager manager;
        auto other = std::make_unique<SceneX>();
        new CameraX(other.get(), kMainCameraName);
        manager.setDocument(std::move(other), nullptr);
        GlobalMemBlock block;
        EXPECT_NE(block.alloc(bytes.size()), nullptr);
        std::memcpy(block.data(), bytes.data(), bytes.size());
        EXPECT_EQ(manager.readProjectFromMemory(block, 0, false, false, false), 0);
        return projectText(manager);
    };
    const std::string once = readAndSave(flying.substr(0, blur) + "PixelAspect ureb 1");
    ASSERT_NE(once.find("MotionBlurPasses 1\n"), std::string::npos);
    EXPECT_EQ(readAndSave(once), once);
}

}  // namespace project_damage_test
