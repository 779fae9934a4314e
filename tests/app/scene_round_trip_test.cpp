// The save/load property over scenes with members of every kind (tests/support/scene_generator.h):
// a scene saved, loaded and saved again gives the same bytes, every stored field of every member
// reads back equal, and the load reports nothing. And a save whose stream fails part-way says so.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/command_io.h"
#include "core/scene_x.h"
#include "tests/core/scene_test_members.h"
#include "tests/support/scene_generator.h"

namespace {

// Every message of the load, one a line.
std::string loadAll(const std::string& text, SceneX& scene) {
    SceneLoader loader(&scene);
    MemCmdIO io(&loader);
    io.setInputBytes(text.data(), int64_t(text.size()));
    std::string messages;
    runCommands(io, 0, [&](const char* message) { (messages += message) += '\n'; });
    if (io.targetDepth() > 1) scene.finishLoading();
    return messages;
}

// The first line where two texts differ, with its neighbours, for a failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb, before;
    for (int line = 1;; ++line) {
        const bool moreA = bool(std::getline(ia, la)), moreB = bool(std::getline(ib, lb));
        if (!moreA && !moreB) return "no difference";
        if (la != lb || moreA != moreB) {
            return "line " + std::to_string(line) + " after <" + before + ">:\n  saved:  <" + la +
                   ">\n  loaded: <" + lb + ">";
        }
        before = la;
    }
}

// The lines each registered field of the object writes, by keyword.
std::vector<std::pair<std::string, std::string>> fieldLines(CommandEnabler& object) {
    std::vector<std::pair<std::string, std::string>> lines;
    object.getCommandTable()->visitWritten([&](const char* keyword, const CommandRecord& record) {
        lines.emplace_back(keyword, scenegen::writtenLines(object, keyword, record));
    });
    return lines;
}

// Each member of the scene has its namesake of the same class in the other, and each of its
// fields writes what the namesake's writes.
::testing::AssertionResult sameFields(SceneX& saved, SceneX& loaded) {
    for (int type = 0; type < kMemberTypeCount; ++type) {
        for (int i = 0; i < saved.getMemberCount(type); ++i) {
            SceneMember* member = saved.getMember(type, i);
            SceneMember* other = loaded.findMemberByName(member->getName());
            if (!other || std::string(other->getClassName()) != member->getClassName()) {
                return ::testing::AssertionFailure()
                       << member->getClassName() << " <" << member->getName() << "> is missing";
            }
            const auto a = fieldLines(*member), b = fieldLines(*other);
            for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
                if (a[k] != b[k]) {
                    return ::testing::AssertionFailure()
                           << member->getClassName() << " <" << member->getName() << ">: <"
                           << a[k].second << "> read back as <" << b[k].second << ">";
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Saved, loaded and saved again, the scene gives the same bytes and every field reads back
// equal; its load reports nothing.
::testing::AssertionResult comesBack(SceneX& scene) {
    const std::string first = writeSceneText(scene);
    SceneX loaded;
    loaded.setWriteAllMembers(true);
    const std::string messages = loadAll(first, loaded);
    if (!messages.empty()) return ::testing::AssertionFailure() << "the load said " << messages;
    const std::string second = writeSceneText(loaded);
    if (second != first) return ::testing::AssertionFailure() << firstDifference(first, second);
    return sameFields(scene, loaded);
}

class SceneRoundTripTest : public ::testing::Test {
  protected:
    StartedProgram program;
    scenegen::ScopedProfileLibrary library;
};

TEST_F(SceneRoundTripTest, ScenesOfEveryKindComeBackByteForByte) {
    // The classes the program reads, each with one or more members in every scene.
    const std::set<std::string> kinds = {
        "ProfileI", "ProfileL",   "ProfileM",      "ProfileT", "TextBlock",
        "ImageFile", "ImageMap",  "MaterialX",     "CameraX",  "LightX",
        "ObjectXStyle", "ObjectX", "ObjectC",      "ObjectP",  "Group",
        "AnimGlobals", "ObjectC-FlagCluster"};
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        scenegen::SeededChoices choices(seed);
        SceneX scene;
        scenegen::buildScene(scene, choices);

        std::set<std::string> written;
        for (int type = 0; type < kMemberTypeCount; ++type) {
            for (int i = 0; i < scene.getMemberCount(type); ++i)
                written.insert(scene.getMember(type, i)->getClassName());
        }
        for (const std::string& kind : kinds)
            ASSERT_EQ(written.count(kind), 1u) << kind;

        ASSERT_TRUE(comesBack(scene));
    }
}

TEST_F(SceneRoundTripTest, TheGeneratorEndsWhenItsBytesRunOut) {
    // The fuzz target's source of choices: its bytes, then zeros for ever. Every draw after the
    // end gives the same answer, and the scene must still be built (and come back) in finite time.
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {0},
        {1, 2, 3},
        std::vector<uint8_t>(8, 0xff),
        std::vector<uint8_t>(64, 0),
        std::vector<uint8_t>(200, 0x41),
    };
    for (const std::vector<uint8_t>& bytes : inputs) {
        SCOPED_TRACE(std::to_string(bytes.size()) + " bytes");
        scenegen::ByteChoices choices(bytes.data(), bytes.size());
        SceneX scene;
        scenegen::buildScene(scene, choices);
        ASSERT_TRUE(comesBack(scene));
    }
}

TEST_F(SceneRoundTripTest, ALightWhoseEndLineIsLostTakesNothingThatFollows) {
    // The light's block is followed by the profile that the style and the object name. Read past
    // its lost "end" line, the light took each following "name" line, and every link to those
    // names followed it: the style's perim and the object's face ended up naming the light.
    SceneX scene;
    scene.setWriteAllMembers(true);
    new ProfileI(&scene, "Square");
    auto* style = new ObjectXStyle(&scene, "Bevelled");
    style->setPerimProfile("Square");
    auto* slab = new ObjectX(&scene, "Slab");
    slab->setFace("Square");
    slab->setStyle("Bevelled");
    new LightX(&scene, "Key Light");
    const std::string text = writeSceneText(scene);
    const size_t end = text.find(" end LightX\n");
    ASSERT_NE(end, std::string::npos);
    ASSERT_LT(end, text.find(" begin ProfileI\n"));
    const std::string damaged = text.substr(0, end) + text.substr(end + 12);

    SceneX loaded;
    loaded.setWriteAllMembers(true);
    const std::string messages = loadAll(damaged, loaded);
    EXPECT_NE(messages.find("block <<LightX>> has no end line before <<begin ProfileI>>"),
              std::string::npos)
        << messages;
    EXPECT_NE(LightX::fromMember(loaded.findMemberByName("Key Light")), nullptr);
    EXPECT_NE(dynamic_cast<ProfileI*>(loaded.findMemberByName("Square")), nullptr);
    EXPECT_EQ(writeSceneText(loaded), text);
}

// A stream whose output fails once it has taken a number of bytes (the call that would pass the
// budget takes nothing).
class FailingStream : public CommandIO {
  public:
    explicit FailingStream(size_t budget) : CommandIO(nullptr), budget_(budget) {}
    int writeBytes(const void* bytes, int n) override {
        if (writeRaw(static_cast<const char*>(bytes), n) == 0) return 0;
        markWriteError();
        return -1;
    }
    const std::string& text() const { return text_; }

  protected:
    int writeRaw(const char* text, int n) override {
        if (text_.size() + size_t(n) > budget_) return -1;
        text_.append(text, size_t(n));
        return 0;
    }

  private:
    size_t budget_;
    std::string text_;
};

TEST_F(SceneRoundTripTest, ASaveWhoseStreamFailsPartWaySaysSo) {
    // Every budget up to the whole costs a save each, so the scene is a small one: profiles,
    // a camera, lights of every type and a material, with drawn fields.
    scenegen::SeededChoices choices(7);
    SceneX scene;
    scenegen::Built built;
    std::string face;
    scenegen::buildProfiles(scene, choices, built, face);
    scenegen::buildCamerasAndLights(scene, choices, built);
    scenegen::buildMaterials(scene, choices, built);
    scenegen::drawBuiltFields(scene, choices, built);
    const std::string text = writeSceneText(scene);
    for (size_t budget = 0; budget < text.size(); ++budget) {
        FailingStream io(budget);
        ASSERT_NE(writeBlock(&scene, io), 0) << "the stream failed after " << budget << " bytes";
        ASSERT_TRUE(io.hasWriteError());
    }
    FailingStream whole(text.size());
    EXPECT_EQ(writeBlock(&scene, whole), 0);
    EXPECT_EQ(whole.text(), text);
}

}  // namespace
