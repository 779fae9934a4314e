// Scene naming: unique names on collisions, long names and numbered names through the real scene;
// the live-name test; the name dialog; the rename check with its two messages, answered as a
// user would through the document's dialogs; the internal group names.

#include "document/scene_naming.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/a_path.h"
#include "core/scene_x.h"
#include "document/library_paths.h"
#include "document/scene_manager.h"
#include "document/swatch_library.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "objects/groups/group.h"
#include "tests/core/scene_test_members.h"
#include "tests/document/dialog_answers.h"
#include "tests/document/document_program.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace scene_naming_test {

// The application side: the scene manager whose document the check consults.
class NamingServices : public SceneManagerServices {
  public:
    OrvikSceneManager* sceneManager() override { return manager; }
    OrvikSceneManager* manager = nullptr;
};

// Swatch files of the names in the kinds' library folders (under the test's own home folder).
void addSwatchFiles(std::initializer_list<std::pair<SwatchKind, const char*>> files) {
    APath swatches;
    makeLibraryPath(kSwatchLibraryFolder, nullptr, nullptr, &swatches);
    ASSERT_FALSE(swatches.isEmpty());
    std::filesystem::create_directories(swatches.c_str());
    for (const auto& [kind, name] : files) {
        const SwatchLibraryKind& library = swatchLibraryKind(kind);
        const std::string fileName = std::string(name) + library.extension;
        APath file;
        makeLibraryPath(kSwatchLibraryFolder, library.subfolder, fileName.c_str(), &file);
        ASSERT_FALSE(file.isEmpty());
        std::ofstream(file.c_str()) << "swatch\n";
    }
}

// Adds plain members of the names to the scene (kept by the scene, deleted with it).
void addMembers(SceneX& scene, std::initializer_list<const char*> names) {
    for (const char* name : names)
        new TestMaterial(&scene, name);
}

struct RenameCase;

class SceneNamingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services.manager = &manager;
        manager.setDocument(std::make_unique<SceneX>(), nullptr);
    }

    SceneX& document() { return *manager.getDocumentScene(); }

    // Answers the next name dialog: the text typed over the field and OK, or (none) Cancel.
    void answerName(std::optional<std::string> typed) { dialogs.texts.push_back(typed); }
    // What the name dialogs asked showed: their fields' first values and their prompts.
    std::vector<std::string> prefilled() const { return shownBy(&Asked::shown); }
    std::vector<std::string> prompts() const { return shownBy(&Asked::text); }

    TestFolders folders;  // the home folder the swatch libraries lie in
    DocumentProgram program;
    dialoganswers::InstalledDialogAnswers dialogs;
    UserMessagesRecorder shown;
    NamingServices services;
    ScopedService<SceneManagerServices> installed{services};
    OrvikSceneManager manager;

    // Runs the rename check on the case's typed name with its answers queued, and compares the
    // result, the messages shown and the names the dialogs were pre-filled with.
    void checkRenameCase(const RenameCase& c);

  private:
    using Asked = dialoganswers::DialogAnswers::Asked;
    std::vector<std::string> shownBy(std::string Asked::*field) const {
        std::vector<std::string> values;
        for (const Asked& asked : dialogs.asked)
            if (asked.kind == dialoganswers::DialogAnswers::Kind::text)
                values.push_back(asked.*field);
        return values;
    }
};

// ------------------------------------------------------------------------------ unique names

TEST_F(SceneNamingTest, UniqueNamesNumberCollisionsAndStayWithinTheNameLimit) {
    const std::string longName(255, 'a');
    const std::string longNumbered = std::string(252, 'b') + ".9";
    const std::string tooLong(300, 'c');
    // A name whose last character is two bytes long, ending exactly where the suffix must go.
    const std::string accented = std::string(252, 'd') + "\xC3\xA9";
    struct Case {
        std::vector<std::string> held;       // in the document
        std::vector<std::string> heldOther;  // in the other scene (none when empty)
        std::string base;
        std::string expected;
    };
    const Case cases[] = {
        {{}, {}, "Sphere", "Sphere.1"},  // changed even when free
        {{"Sphere", "Sphere.1"}, {}, "Sphere", "Sphere.2"},
        {{"Sphere.1"}, {"Sphere.2"}, "Sphere", "Sphere.3"},  // taken in either scene
        {{}, {}, "Sphere.4", "Sphere.1"},                    // the trailing number renumbered
        {{"Gold.1"}, {}, "Gold.12", "Gold.2"},
        {{}, {}, "Text3", "Text3.1"},  // digits without a '.' stay part of the name
        {{}, {}, "Lamp.", "Lamp..1"},
        {{".1"}, {}, ".5", ".2"},            // a '.' and digits alone are a number too
        {{}, {}, "|CamFront", "|CamFront"},  // internal names are never numbered
        {{}, {}, longName, std::string(253, 'a') + ".1"},
        {{std::string(252, 'b') + ".1"}, {}, longNumbered, std::string(252, 'b') + ".2"},
        {{}, {}, tooLong, std::string(253, 'c') + ".1"},
        {{}, {}, accented, std::string(252, 'd') + ".1"},  // never half a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.substr(0, 20) + " (" + std::to_string(c.base.size()) + ")");
        SceneX scene;
        SceneX other;
        for (const std::string& name : c.held)
            addMembers(scene, {name.c_str()});
        for (const std::string& name : c.heldOther)
            addMembers(other, {name.c_str()});
        char buffer[Scene::kNameBufferSize];
        std::memset(buffer, 'x', sizeof buffer);
        ASSERT_EQ(makeUniqueSceneName(&scene, c.base.c_str(), buffer,
                                      c.heldOther.empty() ? nullptr : &other),
                  0);
        EXPECT_EQ(std::string(buffer), c.expected);
        EXPECT_LE(std::strlen(buffer), 255u);
    }
}

TEST_F(SceneNamingTest, NamesMadeOneAfterAnotherAreAllDifferent) {
    SceneX scene;
    std::set<std::string> made;
    for (int i = 0; i < 12; ++i) {
        char buffer[Scene::kNameBufferSize];
        makeUniqueSceneName(&scene, "Text2", buffer);
        EXPECT_TRUE(made.insert(buffer).second) << buffer;
        addMembers(scene, {buffer});
    }
    EXPECT_TRUE(made.count("Text2.12"));
}

// ------------------------------------------------------------------------------- live names

TEST_F(SceneNamingTest, SceneHasNameCountsLiveMembersOnly) {
    SceneX& scene = document();
    addMembers(scene, {"Chrome"});
    // A map that names an image file keeps the file's name entry after the file is deleted.
    auto* map = new ImageMap(&scene, "Map");
    auto* file = new ImageFile(&scene, "Wood.png");
    map->setImageFile("Wood.png");
    ASSERT_TRUE(sceneHasName(&scene, "Wood.png", false));
    deleteSceneMember(file);
    ASSERT_TRUE(scene.getNameTable()->contains("Wood.png"));
    struct Case {
        const char* name;
        bool caseInsensitive;
        bool expected;
    };
    const Case cases[] = {
        {"Chrome", false, true},    {"chrome", false, false},  {"CHROME", true, true},
        {"Wood.png", false, false}, {"wood.PNG", true, false}, {"Chrom", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sceneHasName(&scene, c.name, c.caseInsensitive), c.expected) << c.name;
    EXPECT_FALSE(sceneHasName(nullptr, "Chrome", true));
}

// ------------------------------------------------------------------------------- the dialog

TEST_F(SceneNamingTest, TheNameDialogReplacesTheNameOnlyWithConfirmedText) {
    struct Case {
        std::optional<std::string> typed;
        bool expected;
        const char* name;
    };
    const Case cases[] = {
        {"Brass", true, "Brass"},
        {"", false, "Gold"},  // confirmed empty: nothing changes
        {std::nullopt, false, "Gold"},
        {std::string(300, 'z'), true, nullptr},  // 255 characters at most
    };
    for (const Case& c : cases) {
        char name[Scene::kNameBufferSize] = "Gold";
        answerName(c.typed);
        EXPECT_EQ(askForNewName("Rename to:", name), c.expected);
        EXPECT_EQ(std::string(name), c.name ? std::string(c.name) : std::string(255, 'z'));
        EXPECT_EQ(prefilled().back(), "Gold");
        EXPECT_EQ(prompts().back(), "Rename to:");
    }
}

// ------------------------------------------------------------------------- the rename check

std::string illegalMessage(const std::string& typed, const std::string& suggestion) {
    return "\r'" + typed +
           "' contains illegal characters.\r(\\ / : * ? \" < > |)\r\rPlease "
           "type a new name.\r\rSuggestion: " +
           suggestion;
}

std::string takenMessage(const std::string& typed, const std::string& suggestion) {
    return "\r'" + typed +
           "' already exists.\r\rPlease type a new name.\r\rSuggestion: " + suggestion;
}

struct RenameCase {
    const char* label;
    const char* typed;
    int kind;
    std::vector<std::optional<std::string>> answers;  // none: Cancel
    bool expected;
    const char* result;
    std::vector<std::string> messages;
    std::vector<std::string> prefilled;
};

void SceneNamingTest::checkRenameCase(const RenameCase& c) {
    SCOPED_TRACE(c.label);
    shown.messages.clear();
    dialogs.asked.clear();
    for (const auto& answer : c.answers)
        answerName(answer);
    char name[Scene::kNameBufferSize];
    std::snprintf(name, sizeof name, "%s", c.typed);
    EXPECT_EQ(validateNewName(name, c.kind), c.expected);
    EXPECT_STREQ(name, c.result);
    EXPECT_EQ(shown.messages, c.messages);
    EXPECT_EQ(prefilled(), c.prefilled);
    for (const std::string& prompt : prompts())
        EXPECT_EQ(prompt, kNewNamePrompt);
    EXPECT_TRUE(dialogs.texts.empty()) << "an answer was left for a dialog that did not come";
}

TEST_F(SceneNamingTest, RenameCheckTellsEachFaultAndTakesAnswerOrSuggestion) {
    addMembers(document(), {"Chrome", "Gold_Leaf.1", "Tin"});
    addSwatchFiles({{SwatchKind::objectStyle, "Steel"},
                    {SwatchKind::material, "Gold"},
                    {SwatchKind::material, "Gold.1"}});
    const RenameCase cases[] = {
        {"free name", "Brass", 1, {}, true, "Brass", {}, {}},
        {"colon, cancelled",
         "Gold:Leaf",
         1,
         {std::nullopt},
         true,
         "Gold_Leaf",
         {illegalMessage("Gold:Leaf", "Gold_Leaf")},
         {"Gold_Leaf"}},
        {"reserved name",
         "defaultMtl",
         1,
         {std::nullopt},
         true,
         "Pick_A_Different_Name",
         {illegalMessage("defaultMtl", "Pick_A_Different_Name")},
         {"Pick_A_Different_Name"}},
        {"illegal answer checked again",
         "a/b",
         0,
         {"c?d", std::nullopt},
         true,
         "c_d",
         {illegalMessage("a/b", "a_b"), illegalMessage("c?d", "c_d")},
         {"a_b", "c_d"}},
        {"taken in other case",
         "CHROME",
         1,
         {std::nullopt},
         true,
         "CHROME.1",
         {takenMessage("CHROME", "CHROME.1")},
         {"CHROME.1"}},
        {"taken, answer typed",
         "Tin",
         0,
         {"Zinc"},
         true,
         "Zinc",
         {takenMessage("Tin", "Tin.1")},
         {"Tin.1"}},
        {"swatch file of the kind",
         "Steel",
         2,
         {std::nullopt},
         true,
         "Steel.1",
         {takenMessage("Steel", "Steel.1")},
         {"Steel.1"}},
        {"swatch file of another kind", "Steel", 1, {}, true, "Steel", {}, {}},
        {"document only for other kinds", "Gold", 0, {}, true, "Gold", {}, {}},
        {"first name typed back (characters)",
         "x:y",
         1,
         {"x:y"},
         false,
         "x:y",
         {illegalMessage("x:y", "x_y")},
         {"x_y"}},
        {"first name typed back (taken)",
         "Tin",
         1,
         {"Tin"},
         false,
         "Tin",
         {takenMessage("Tin", "Tin.1")},
         {"Tin.1"}},
    };
    for (const RenameCase& c : cases)
        checkRenameCase(c);
}

TEST_F(SceneNamingTest, RenameCheckNeverAcceptsATakenNameNorOffersOne) {
    addMembers(document(), {"Gold_Leaf", "Chrome", "Chrome.1"});
    addSwatchFiles({{SwatchKind::material, "Gold"}, {SwatchKind::material, "Gold.1"}});
    const RenameCase cases[] = {
        // The character fix of a name typed in the name-taken dialog lands on a taken name: it
        // is checked again, not accepted.
        {"cleaned answer taken",
         "Chrome",
         1,
         {"Gold:Leaf", std::nullopt, std::nullopt},
         true,
         "Gold_Leaf.1",
         {takenMessage("Chrome", "Chrome.2"), illegalMessage("Gold:Leaf", "Gold_Leaf"),
          takenMessage("Gold_Leaf", "Gold_Leaf.1")},
         {"Chrome.2", "Gold_Leaf", "Gold_Leaf.1"}},
        // The document knows nothing of the swatch files: its suggestion "Gold.1" is a swatch
        // file's name, and is passed over.
        {"suggestion past the swatch files",
         "Gold",
         1,
         {std::nullopt},
         true,
         "Gold.2",
         {takenMessage("Gold", "Gold.2")},
         {"Gold.2"}},
        // "CHROME.1" is free for the document's exact comparison, not for this check's.
        {"suggestion past other case",
         "CHROME",
         1,
         {std::nullopt},
         true,
         "CHROME.2",
         {takenMessage("CHROME", "CHROME.2")},
         {"CHROME.2"}},
    };
    for (const RenameCase& c : cases)
        checkRenameCase(c);
}

// -------------------------------------------------------------------------- internal groups

TEST_F(SceneNamingTest, InternalGroupNamesAndTheirNumbers) {
    char made[32];
    Group::makeInternalGroupName(made, sizeof made);
    struct Case {
        std::string name;
        bool internal;
        int number;
    };
    const Case cases[] = {
        {"|ORVIK_GROUP7", true, 7},
        {"|ORVIK_GROUP", true, 0},
        {"|ORVIK_GROUPx", true, 0},
        {"|ORVIK_GROUP-3", true, -3},
        {"|ORVIK_GROUP99999999999", true, INT_MAX},
        {"|orvik_group7", false, 7},  // the number is read whatever the first 12 characters
        {"|ORVIK_GROU", false, 0},    // shorter than 12 characters
        {"", false, 0},
        {made, true, Group::internalGroupNumber(made)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isInternalGroupName(c.name.c_str()), c.internal) << c.name;
        EXPECT_EQ(getInternalGroupNumber(c.name.c_str()), c.number) << c.name;
    }
    EXPECT_GT(getInternalGroupNumber(made), 0);
}

}  // namespace scene_naming_test
