// The prompts, the numeric transform dialog and the start-up dialog on the X display, answered
// with xdotool as a user answers them: typed names and numbers come back, Escape refuses; typed
// position, rotation and scale reach the selected object exactly and one undo gives it back; each
// start-up choice is carried out (a new scene, the recent project, the file chooser answered by a
// responder).

#include "tests/display/display_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/orvik_startup_dialog.h"
#include "app/dialogs/orvik_transform_dialog.h"
#include "app/dialogs/value_prompts.h"
#include "app/commands/menu_command_ids.h"
#include "app/tolbrent_app.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/node_pivots.h"
#include "document/preferences.h"
#include "document/preferences_file.h"
#include "document/scene_manager.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/primitives/primitive_meshes.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/test_modal.h"
#include "tests/support/test_folders.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

namespace test = platform::test;
using displaytest::xdo;

// Gives the window of that title the keyboard once it is on the screen.
bool focusWindowNamed(const std::string& title) {
    return xdo({"search", "--sync", "--onlyvisible", "--name", "^" + title + "$", "windowfocus",
                "--sync", "sleep", "0.2"});
}

// Runs the xdotool steps (each one command line) once the window of that title shows, from
// inside the loop that shows it.
void whenShown(const std::string& title, std::vector<std::vector<std::string>> steps) {
    platform::EventLoop::setTimer(nullptr, 0, 200,
                                  [title, steps](platform::Win*, int id, uint32_t) {
                                      platform::EventLoop::killTimer(nullptr, id);
                                      test::syncDisplay();
                                      if (!focusWindowNamed(title)) return;
                                      for (const auto& step : steps) xdo(step);
                                  });
}

class PromptsDisplayTest : public displaytest::DisplayTest {};

TEST_F(PromptsDisplayTest, TypedNamesAndNumbersComeBackAndEscapeRefuses) {
    test::requireResponders(true);
    enum Kind { kText, kReal, kWhole };
    struct Case {
        Kind kind;
        const char* typed;
        const char* key;
        bool confirmed;
        std::string text;
        double real;
        int whole;
    };
    const Case cases[] = {
        {kText, "Opening Titles", "Return", true, "Opening Titles", 0, 0},
        {kText, "Opening Titles", "Escape", false, "My View", 0, 0},
        {kReal, "29.97", "Return", true, "", 29.97, 0},
        {kReal, "29.97", "Escape", false, "", 2.5, 0},
        {kWhole, "16", "Return", true, "", 0, 16},
        {kWhole, "16", "Escape", false, "", 0, 8},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string title = "Prompt " + std::to_string(++number);
        SCOPED_TRACE(title);
        bool typed = false;
        test::respond([&](const test::ModalRequest&) {
            test::syncDisplay();
            typed = focusWindowNamed(title) && xdo({"type", "--delay", "20", c.typed}) &&
                    xdo({"key", c.key});
        });
        char text[kPromptTextSize] = "My View";
        double real = 2.5;
        int whole = 8;
        bool confirmed = false;
        switch (c.kind) {
            case kText:
                confirmed = askForString(nullptr, title.c_str(), "Enter View Name:", text, text);
                EXPECT_EQ(text, c.text);
                break;
            case kReal:
                confirmed = askForDouble(nullptr, title.c_str(), "FPS:", 2.5, &real);
                EXPECT_EQ(real, c.real);
                break;
            case kWhole:
                confirmed = askForInteger(nullptr, title.c_str(), "Passes:", 8, &whole);
                EXPECT_EQ(whole, c.whole);
                break;
        }
        EXPECT_TRUE(typed);
        EXPECT_EQ(confirmed, c.confirmed);
    }
}

// ---------------------------------------------------------------------------- with the program

class ProgramDialogsDisplayTest : public displaytest::DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test::requireResponders(true);
        app = std::make_unique<TolbrentApp>();
        ASSERT_TRUE(app->init());
    }
    void TearDown() override {
        app.reset();
        OrvikTransformDialog::scaleLinked = true;
        freePictureCache();  // the pictures of the dialogs' buttons, freed by the program at exit
        DisplayTest::TearDown();
    }

    OrvikSceneManager& scenes() { return *app->sceneManager(); }

    TestFolders folders;
    std::unique_ptr<TolbrentApp> app;
};

TEST_F(ProgramDialogsDisplayTest, TypedTransformReachesTheSelectedObjectAndOneUndoRestoresIt) {
    scenes().setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Placed", nullptr)), nullptr);
    ASSERT_EQ(app->objectManager()->createPrimitiveObject(app->documentScene(), true,
                                                          kPrimitiveSphere, false, false),
              0);
    Object* object = app->objectManager()->getPrimaryObject();
    ASSERT_NE(object, nullptr);
    const Vector3 pivotBefore = getNodeWorldPivot(*object);
    const Transform before = object->getTransform();

    // Each scale typed on its own; the fields follow one another with Tab, Return commits the
    // last and Return again is OK.
    OrvikTransformDialog::scaleLinked = false;
    std::vector<std::vector<std::string>> steps;
    for (std::string value : {"12.5", "-3", "0.75", "30", "-15", "90", "150", "50", "300"}) {
        // xdotool would read a leading minus as an option of its own.
        if (value[0] == '-') {
            steps.push_back({"key", "minus"});
            value.erase(0, 1);
        }
        steps.push_back({"type", "--delay", "20", value});
        steps.push_back({"key", "Tab"});
    }
    steps.back() = {"key", "Return"};
    steps.push_back({"key", "Return"});
    whenShown("Transform", steps);
    app->runMenuCommand(menu_ids::kNumericTransform);

    EXPECT_EQ(getNodeWorldPivot(*object), (Vector3{12.5, -3, 0.75}));
    EXPECT_EQ(object->getTransform().getRotate(), (Vector3{30, -15, 90}));
    EXPECT_EQ(object->getTransform().getScale(), (Vector3{1.5, 0.5, 3}));
    app->runMenuCommand(menu_ids::kUndo);
    EXPECT_EQ(getNodeWorldPivot(*object), pivotBefore);
    EXPECT_EQ(object->getTransform().getRotate(), before.getRotate());
    EXPECT_EQ(object->getTransform().getScale(), before.getScale());
}

TEST_F(ProgramDialogsDisplayTest, EachStartupChoiceIsCarriedOut) {
    scenes().setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Saved Show", nullptr)),
                         nullptr);
    const std::string saved = folders.path("Saved Show.vqa");
    ASSERT_EQ(scenes().saveProjectToPath(saved.c_str(), false), 0);

    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> steps;
        bool chooser;  // the open dialog comes, answered with the saved project
        int choice;
        const char* document;
    };
    const Case cases[] = {
        {"a new scene", {{"key", "ctrl+n"}}, false, OrvikStartupDialog::kEmptyScene, "Untitled"},
        {"the recent project", {{"key", "1"}}, false, OrvikStartupDialog::kRecentScene,
         "Saved Show.vqa"},
        {"open a scene", {{"key", "ctrl+o"}}, true, OrvikStartupDialog::kOpenScene,
         "Saved Show.vqa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scenes().setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Before", nullptr)),
                             nullptr);
        scenes().untitledCounter = 0;
        scenes().preferences().clearRecent();
        scenes().preferences().pushRecent(saved.c_str());
        savePrefs(scenes());
        if (c.chooser) test::respond(test::answerPath(saved));
        whenShown("Tolbrent", c.steps);
        int value = -1, recentIndex = -1;
        EXPECT_EQ(app->showStartupDialog(&value, nullptr, nullptr, &recentIndex, true), c.choice);
        ASSERT_NE(app->documentScene(), nullptr);
        EXPECT_STREQ(app->documentScene()->getSceneName(), c.document);
        EXPECT_EQ(test::pendingResponders(), 0);
    }
}

}  // namespace
