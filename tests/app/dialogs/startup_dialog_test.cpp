// The start-up dialog on the headless window layer: what it offers, the choice each button, menu
// item and key records, "Clear Recent Scenes", and each choice carried out by the application
// (a new scene, a recent project, one that has gone, the open dialog answered by a responder).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/orvik_startup_dialog.h"
#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/preferences_file.h"
#include "platform/ui/msg.h"
#include "platform/ui/test_menu.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_menu.h"

namespace startup_dialog_test {

namespace T = platform::test;
using Dialog = OrvikStartupDialog;

class StartupDialogTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        T::onUnansweredPopup([](const std::string& what) { ADD_FAILURE() << what; });
        newDocument("Before");
    }
    void TearDown() override {
        EXPECT_EQ(T::pendingPopupResponders(), 0) << "an expected menu did not open";
        T::clearPopupResponders();
        AppTest::TearDown();
    }

    OrvikPrefs& prefs() { return sceneManager().preferences(); }

    void setRecent(const std::vector<std::string>& paths) {
        prefs().clearRecent();
        for (auto it = paths.rbegin(); it != paths.rend(); ++it) prefs().pushRecent(it->c_str());
    }

    std::unique_ptr<Dialog> open(bool standalone) {
        auto dialog = std::make_unique<Dialog>(
            vqRect(0, 0, Dialog::kWidth,
                   standalone ? Dialog::kHeightStandalone : Dialog::kHeight),
            "Tolbrent", standalone ? &sceneManager() : nullptr);
        dialog->show();
        dialog->setKeyboardFocus(dialog.get());
        return dialog;
    }

    static void click(vqWindow* control) {
        ASSERT_NE(control, nullptr);
        T::mouse(control->getNativeHandle(), T::MouseAction::LeftClick, {5, 5});
    }
    // Opens the menu and picks the item of that value.
    static void pick(vqMenu* menu, int value) {
        T::respondToPopup([value](const T::PopupRequest&) { return value; });
        click(menu);
    }
};

TEST_F(StartupDialogTest, WhatItOffersDependsOnStandingAloneAndTheRecentProjects) {
    struct Case {
        const char* name;
        bool standalone;
        std::vector<std::string> recent;
        std::vector<std::string> recentItems;  // empty: no recent menu
    };
    const Case cases[] = {
        {"inside another program", false, {"/shows/Intro.vqa"}, {}},
        {"no recent projects", true, {}, {}},
        {"two recent projects", true, {"/shows/Intro.vqa", "/old/Credits.vqp"},
         {"Intro.vqa", "Credits.vqp", "---", "Clear Recent Scenes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRecent(c.recent);
        auto dialog = open(c.standalone);
        EXPECT_EQ(dialog->button(Dialog::kOpenScene) != nullptr, c.standalone);
        for (int id : {Dialog::kEmptyScene, Dialog::k3DText, Dialog::kIllustratorFile,
                       Dialog::k3DObjects})
            EXPECT_NE(dialog->button(id), nullptr) << id;
        ASSERT_NE(dialog->primitiveMenu(), nullptr);
        ASSERT_EQ(dialog->recentMenu() != nullptr, !c.recentItems.empty());
        if (!dialog->recentMenu()) continue;
        std::vector<std::string> items;
        for (int i = 0; i < dialog->recentMenu()->itemCount(); ++i) {
            char text[260];
            dialog->recentMenu()->getItemText(i, text);
            items.push_back(text);
        }
        EXPECT_EQ(items, c.recentItems);
    }
}

TEST_F(StartupDialogTest, EachButtonMenuItemAndKeyRecordsItsChoice) {
    setRecent({"/shows/Intro.vqa", "/old/Credits.vqp"});
    const uint32_t ctrl = platform::Mod::Ctrl;
    struct Case {
        const char* name;
        std::function<void(Dialog&)> act;
        int choice;
        int value;
        int recentIndex;
    };
    const Case cases[] = {
        {"empty scene button", [](Dialog& d) { click(d.button(Dialog::kEmptyScene)); },
         Dialog::kEmptyScene, 0, -1},
        {"open button", [](Dialog& d) { click(d.button(Dialog::kOpenScene)); },
         Dialog::kOpenScene, 0, -1},
        {"3D text button", [](Dialog& d) { click(d.button(Dialog::k3DText)); }, Dialog::k3DText,
         0, -1},
        {"a cube from the menu", [](Dialog& d) { pick(d.primitiveMenu(), 4); },
         Dialog::kPrimitive, 4, -1},
        {"the second recent project", [](Dialog& d) { pick(d.recentMenu(), 2); },
         Dialog::kRecentScene, 2, 1},
        {"Ctrl+F", [](Dialog&) { T::key('F', ctrl); }, Dialog::kIllustratorFile, 0, -1},
        {"Ctrl+I", [](Dialog&) { T::key('I', ctrl); }, Dialog::k3DObjects, 0, -1},
        {"Ctrl+L", [](Dialog&) { T::key('L', ctrl); }, Dialog::kLatheObject, 0, -1},
        {"Ctrl+N", [](Dialog&) { T::key('N', ctrl); }, Dialog::kEmptyScene, 0, -1},
        {"Ctrl+O", [](Dialog&) { T::key('O', ctrl); }, Dialog::kOpenScene, 0, -1},
        {"Ctrl+P: a sphere", [](Dialog&) { T::key('P', ctrl); }, Dialog::kPrimitive, 1, -1},
        {"Ctrl+T", [](Dialog&) { T::key('T', ctrl); }, Dialog::k3DText, 0, -1},
        {"Ctrl+U", [](Dialog&) { T::key('U', ctrl); }, Dialog::kIllustratorThirdOption, 0,
         -1},
        {"digit 2", [](Dialog&) { T::key('2'); }, Dialog::kRecentScene, 2, 1},
        {"Ctrl+Q: no choice", [](Dialog&) { T::key('Q', ctrl); }, Dialog::kNoChoice, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = open(true);
        nextIdleStep = [&] { c.act(*dialog); };
        vqRunModalLoop(dialog.get());
        ASSERT_FALSE(runaway) << "the dialog did not end";
        EXPECT_EQ(dialog->getChoice(), c.choice);
        EXPECT_EQ(dialog->getValue(), c.value);
        EXPECT_EQ(dialog->getRecentIndex(), c.recentIndex);
        // A choice hides the dialog at once; Ctrl+Q only ends its loop.
        EXPECT_EQ(dialog->isHidden(), c.choice != Dialog::kNoChoice);
    }
}

TEST_F(StartupDialogTest, ClearRecentScenesEmptiesTheListAndKeepsTheDialogOpen) {
    setRecent({"/shows/Intro.vqa", "/old/Credits.vqp"});
    auto dialog = open(true);
    bool stillOpen = false;
    nextIdleStep = [&] {
        pick(dialog->recentMenu(), 3);  // "Clear Recent Scenes"
        nextIdleStep = [&] {
            stillOpen = vqGetLoopWindow() == dialog.get();
            EXPECT_EQ(prefs().getRecentCount(), 0);
            EXPECT_TRUE(dialog->recentMenu()->isHidden());
            T::key('1');  // no recent project left: only a beep
            nextIdleStep = [&] { T::key('N', platform::Mod::Ctrl); };
        };
    };
    vqRunModalLoop(dialog.get());
    ASSERT_FALSE(runaway);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialog->getChoice(), Dialog::kEmptyScene);
    EXPECT_EQ(dialog->getRecentIndex(), -1);
    // The emptied list was saved: the preferences read again hold no recent project.
    sceneManager().openProject(nullptr, TolbrentApp::projectOpenOptions(false));
    EXPECT_EQ(prefs().getRecentCount(), 0);
}

// ---------------------------------------------------------------------------- carried out

TEST_F(StartupDialogTest, EachChoiceIsCarriedOutByTheApplication) {
    newDocument("Saved Show");
    const std::string saved = folders.path("Saved Show.vqa");
    ASSERT_EQ(sceneManager().saveProjectToPath(saved.c_str(), false), 0);
    const std::string gone = folders.path("Gone Show.vqa");

    struct Case {
        const char* name;
        std::vector<std::string> recent;
        std::function<void()> answer;
        int choice;
        const char* document;
        std::vector<std::string> messages;
    };
    const uint32_t ctrl = platform::Mod::Ctrl;
    const Case cases[] = {
        {"a new scene", {saved}, [] { T::key('N', ctrl); }, Dialog::kEmptyScene, "Untitled",
         {}},
        {"the recent project", {saved}, [] { T::key('1'); }, Dialog::kRecentScene,
         "Saved Show.vqa", {}},
        {"a project opened with the file chooser", {},
         [saved] {
             T::respond(T::answerPath(saved));
             T::key('O', ctrl);
         },
         Dialog::kOpenScene, "Saved Show.vqa", {}},
        {"a recent project that has gone", {gone}, [] { T::key('1'); }, Dialog::kRecentScene,
         "Untitled", {"\rUnable to open:\r" + gone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newDocument("Before");
        sceneManager().untitledCounter = 0;
        setRecent(c.recent);
        savePrefs(sceneManager());
        messages.clear();
        nextIdleStep = c.answer;
        int value = -1, recentIndex = -1;
        EXPECT_EQ(app->showStartupDialog(&value, nullptr, nullptr, &recentIndex, true), c.choice);
        ASSERT_FALSE(runaway);
        EXPECT_STREQ(app->documentScene()->getSceneName(), c.document);
        EXPECT_EQ(messages, c.messages);
    }
}

}  // namespace startup_dialog_test
