// The 3D text window in the application on the headless window layer: opened from the Object
// menu, a title typed and styled, OK making one character object per visible glyph in one undo
// step, an edit rebuilding them, and the bad inputs (empty text, characters no font has, a font
// no longer installed). The window's commands on a scratch block, and the font services of text
// blocks, are tested through the window and the blocks themselves.

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/commands/menu_command_ids.h"
#include "app/shell/frame_manager.h"
#include "app/text/orvik_font_pane.h"
#include "app/text/orvik_text_dialog.h"
#include "app/text/orvik_text_edit.h"
#include "app/views/orvik_scene_view.h"
#include "app/panels/orvik_3d_panel.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "objects/base/object.h"
#include "platform/clock.h"
#include "platform/ui/key.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window_geometry.h"
#include "tests/app/text_window_fixture.h"
#include "tests/support/installed_test_fonts.h"
#include "text/font.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"
#include "text/text_block.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/controls/vq_width_marker.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_keys.h"
#include "toolkit/window/vq_loops.h"

namespace {

namespace T = platform::test;
using Dialog = OrvikTextDialog;

constexpr const char* kTestFont = apptest::TextWindowAppTest::kTestFont;

// The document's character objects of text blocks.
std::vector<DAGNode*> characterObjects(SceneX& scene) {
    std::vector<DAGNode*> out;
    if (const auto* objects = scene.getMemberArray(kMemberTypeObject)) {
        for (SceneMember* member : *objects)
            if (isTextObject(member)) out.push_back(DAGNode::fromMember(member));
    }
    return out;
}

// The height of the characters' world box together.
double textHeight(SceneX& scene) {
    Bounds3D all;
    for (DAGNode* node : characterObjects(scene)) {
        Bounds3D box;
        node->getWorldBounds(box);
        all.minY = std::min(all.minY, box.minY);
        all.maxY = std::max(all.maxY, box.maxY);
    }
    return all.maxY - all.minY;
}

class TextDialogAppTest : public apptest::TextWindowAppTest {};

TEST_F(TextDialogAppTest, ATitleTypedAndOkMakesOneCharacterPerGlyphUndoneInOneStep) {
    openWindow([](Dialog& dialog) { typeTitle(dialog, "TOLBRENT 2026"); });
    const std::vector<DAGNode*> characters = characterObjects(document());
    EXPECT_EQ(characters.size(), 12u);
    TextBlock* block = getTextBlock(&document(), 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getCharCount(), 13);
    for (int i = 0; i < block->getAttrCount(); ++i) {
        EXPECT_EQ(std::string(block->getAttr(i)->Name.c_str()), kTestFont);
        EXPECT_EQ(block->getAttr(i)->Alignment, TextRunLook::kAlignCenter);
    }
    ASSERT_EQ(block->getFontCount(), 1);
    EXPECT_STREQ(block->getFont(0)->fontName.c_str(), kTestFont);

    // The whole OK is one step of the document's history.
    int undo = 0, redo = 0;
    getSceneUndoCounts(document(), undo, redo);
    EXPECT_EQ(undo, 1);
    app->runMenuCommand(menu_ids::kUndo);
    getSceneUndoCounts(document(), undo, redo);
    EXPECT_EQ(undo, 0);
    EXPECT_EQ(redo, 1);
    EXPECT_TRUE(characterObjects(document()).empty()) << "the undo takes the characters away";
    app->runMenuCommand(menu_ids::kRedo);
    EXPECT_EQ(characterObjects(document()).size(), 12u) << "and the redo brings them back";
}

// Every picture the window shows is in the resources: the alignment buttons' and the preset menus'
// among them, which stood as blank boxes and crossed faces without their art.
TEST_F(TextDialogAppTest, EveryPictureTheWindowAsksForIsInTheResources) {
    const std::set<int> before = vqPicture::missingResources();
    openWindow([](Dialog& dialog) {
        for (int a = 0; a < 5; ++a) {
            vqPictureButton* button = dialog.getAlignmentButton(a);
            ASSERT_NE(button, nullptr);
            EXPECT_NE(button->getNormalPicture(), nullptr) << a;
            EXPECT_NE(button->getOnPicture(), nullptr) << a;
        }
        T::key(platform::Key::Escape);
    });
    std::vector<int> missing;
    for (int id : vqPicture::missingResources())
        if (!before.count(id)) missing.push_back(id);
    EXPECT_EQ(missing, std::vector<int>{});
}

// The notices of the members that came and went, by kind.
struct MembersComingAndGoing : ChangeListener {
    int added = 0, removed = 0;
    void onChanges(const ChangeSet& changes) override {
        for (const ChangeNotice& notice : changes) {
            added += notice.kind == ChangeKind::memberAdded && notice.member &&
                     isTextObject(const_cast<SceneMember*>(notice.member));
            removed += notice.kind == ChangeKind::memberRemoved;
        }
    }
};

// The views rebuild what they draw and pick from these notices: a character they were not told
// of could not be clicked, and one deleted without a word would stay in their lists.
TEST_F(TextDialogAppTest, TheCharactersMadeAndDeletedAreAnnounced) {
    MembersComingAndGoing listener;
    sceneManager().changes().subscribe(listener);
    openWindow([](Dialog& dialog) { typeTitle(dialog, "TOLBRENT 2026"); });
    sceneManager().changes().deliver();
    EXPECT_EQ(listener.added, 12);
    EXPECT_EQ(listener.removed, 0);

    // Retyped with one letter less: the characters that changed go and new ones come.
    document().clearSelection(true);
    document().addToSelection(characterObjects(document())[0], 1, false);
    listener.added = listener.removed = 0;
    openWindow([](Dialog& dialog) {
        dialog.getTextEdit()->selectAll();
        T::text("TOLBRENT 202");
        T::key(platform::Key::Return, platform::Mod::Ctrl);
    });
    sceneManager().changes().deliver();
    sceneManager().changes().unsubscribe(listener);
    EXPECT_EQ(characterObjects(document()).size(), 11u);
    EXPECT_GE(listener.removed, 1);
    EXPECT_EQ(listener.added - listener.removed, -1);
}

// In the window the keymap is asked before the controls' own keys: its rows (the font list,
// undo from the font list, Cancel) run their commands, and the editor's keys (typing, the caret,
// a plain Return) still reach the editor.
TEST_F(TextDialogAppTest, TheWindowsShortcutsAreTheKeymapsAndTheEditorKeepsItsOwnKeys) {
    openWindow([](Dialog& dialog) {
        OrvikTextEdit& edit = *dialog.getTextEdit();
        const auto press = [](vqWindow& window, int code, bool ctrl) {
            vqEvent key;
            key.type = kEventKeyDown;
            key.data = vqKeyData{code};
            key.controlDown = ctrl;
            window.onKeyDown(key);
        };
        const auto text = [&edit] {
            std::string out;
            const TextBlock& block = *edit.getTextBlock();
            for (int i = 0; i < block.getCharCount(); ++i)
                out += block.getChar(i)->Char == 13 ? '|' : char(block.getChar(i)->Char);
            return out;
        };
        edit.selectAll();
        press(edit, 'H', false);
        press(edit, 'i', false);
        EXPECT_EQ(text(), "Hi");
        press(edit, vqkeys::kLeft, false);
        EXPECT_EQ(edit.getCaret(), 1);
        press(edit, vqkeys::kReturn, false);
        EXPECT_EQ(text(), "H|i");
        press(edit, 'f', true);
        EXPECT_EQ(vqGetFocusWindow(), dialog.getFontPane()) << "Ctrl+F: the font list";
        press(*dialog.getFontPane(), 'z', true);
        EXPECT_EQ(text(), "Hi") << "Ctrl+Z in the font list undoes the editor's return";
        press(edit, vqkeys::kEscape, false);
        EXPECT_FALSE(dialog.isOkPressed());
    });
    EXPECT_TRUE(characterObjects(document()).empty()) << "Escape cancelled";
}

TEST_F(TextDialogAppTest, ReopenedOnTheTextANewSizeRebuildsTheCharactersAtThatHeight) {
    openWindow([](Dialog& dialog) { typeTitle(dialog, "TOLBRENT 2026"); });
    ASSERT_EQ(characterObjects(document()).size(), 12u);
    const double before = textHeight(document());
    ASSERT_GT(before, 0.0);
    document().clearSelection(true);
    document().addToSelection(characterObjects(document())[0], 1, false);

    openWindow([](Dialog& dialog) {
        EXPECT_EQ(dialog.getTextEdit()->getTextBlock()->getCharCount(), 13);
        dialog.getTextEdit()->selectAll();
        dialog.getField(Dialog::kSizeField)->setInt(144);
        dialog.onCommand({Dialog::kSizeField, 0, 0});
        dialog.onCommand({Dialog::kOk, 0, 0});
    });
    EXPECT_EQ(characterObjects(document()).size(), 12u);
    // The bevel keeps its width while the glyphs double: the box grows a little less than twice.
    EXPECT_NEAR(textHeight(document()) / before, 2.0, 0.03);
    EXPECT_EQ(getTextBlockCount(&document()), 2);  // the block and its editor block
}

TEST_F(TextDialogAppTest, CancelLeavesTheDocumentAsItWas) {
    openWindow([](Dialog& dialog) { typeTitle(dialog, "Kept"); });
    ASSERT_EQ(characterObjects(document()).size(), 4u);
    document().addToSelection(characterObjects(document())[0], 1, false);
    openWindow([](Dialog& dialog) {
        dialog.getTextEdit()->selectAll();
        T::text("Gone");
        T::key(platform::Key::Escape);
    });
    TextBlock* block = getTextBlock(&document(), 0);
    ASSERT_NE(block, nullptr);
    char text[32];
    block->getPlainText(text, sizeof text);
    EXPECT_STREQ(text, "Kept");
    EXPECT_EQ(characterObjects(document()).size(), 4u);
}

TEST_F(TextDialogAppTest, BadInputLeavesTheDocumentWithoutCharactersAndWithoutACrash) {
    struct Case {
        const char* what;
        std::string typed;
        size_t characters;
    };
    // U+E000 and U+E001 are private-use codes no installed font has: each is shown by the
    // font's missing-glyph box, as the editor shows it.
    const Case cases[] = {
        {"empty text", "", 0},
        {"characters no font has", "\xEE\x80\x80\xEE\x80\x81", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newProject();
        openWindow([&c](Dialog& dialog) {
            T::text(c.typed);
            T::key(platform::Key::Return, platform::Mod::Ctrl);
            (void)dialog;
        });
        EXPECT_EQ(characterObjects(document()).size(), c.characters);
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

TEST_F(TextDialogAppTest, AFontNoLongerInstalledIsToldAndReplacedWhenTheTextIsEdited) {
    openWindow([](Dialog& dialog) { typeTitle(dialog, "Lost"); });
    TextBlock* block = getTextBlock(&document(), 0);
    ASSERT_NE(block, nullptr);
    // The project was made where a font is installed that this machine lacks.
    for (TextBlock* b : {block, block->findEditorBlock()})
        for (int i = 0; i < b->getAttrCount(); ++i)
            b->getAttr(i)->Name = "Gone Font Bold";
    block->getFont(0)->fontName = "Gone Font Bold";
    document().addToSelection(characterObjects(document())[0], 1, false);

    std::string shownFont;
    openWindow([&shownFont](Dialog& dialog) {
        shownFont = dialog.getCurrentAttr().Name.c_str();
        dialog.onCommand({Dialog::kOk, 0, 0});
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Missing fonts: Gone Font Bold"), std::string::npos) << messages[0];
    EXPECT_NE(shownFont, "Gone Font Bold");
    EXPECT_EQ(characterObjects(document()).size(), 4u);
    for (int i = 0; i < block->getAttrCount(); ++i)
        EXPECT_GE(findInstalledFontIndex(block->getAttr(i)->Name), 0);
}

TEST_F(TextDialogAppTest, ASizeBelowSixtyIsWarnedOnceInAProgramRun) {
    std::string warned;
    bool stayedOpen = false;
    openWindow([&](Dialog& dialog) {
        dialog.getTextEdit()->insertText("Small");
        dialog.getTextEdit()->selectAll();
        dialog.getField(Dialog::kSizeField)->setInt(40);
        dialog.onCommand({Dialog::kSizeField, 0, 0});
        T::respond(clickAlertButton(kAlertButton2, &warned));  // "Edit"
        dialog.onCommand({Dialog::kOk, 0, 0});
        stayedOpen = !dialog.isOkPressed();
        dialog.onCommand({Dialog::kOk, 0, 0});  // no second warning
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(warned.rfind("Warning: You have set the font size below 60.", 0), 0u) << warned;
    EXPECT_TRUE(Dialog::wasSmallSizeWarned());
    EXPECT_EQ(characterObjects(document()).size(), 5u);
}

// The favourite's name is asked; the answers to the prompt and to the questions about a name in
// use decide what the favourites become.
TEST_F(TextDialogAppTest, TheWindowComesBackAtTheSizeItClosedWith) {
    std::vector<platform::Rect> shown;
    for (int opening = 0; opening < 3; ++opening)
        openWindow([&shown](Dialog& dialog) {
            shown.push_back(platform::windowRect(dialog.getNativeHandle()));
            dialog.onCommand({Dialog::kCancel, 0, 0});
        });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(shown[2], shown[0]);
}

TEST_F(TextDialogAppTest, AddFavouriteAsksTheNameAndKeepsNamesUnique) {
    OrvikPrefs& prefs = sceneManager().preferences();
    TextAttr existing;
    existing.Name = "DejaVu Serif";
    existing.Size = 36;
    existing.DisplayName = "Existing";
    const std::string proposal = std::string(kTestFont) + "-72";
    const std::string favouriteQuestion =
        "\rThis favorite already exists. Would you like to replace it with this favorite or would "
        "you like to pick another name?";
    const std::string fontQuestion =
        "\rThis name already exists as a font name. Please choose another name.";

    // The prompt's answer: a typed name (null: the default as it is), or Escape.
    struct Prompt {
        const char* typed;
        bool escape;
    };
    struct Case {
        const char* name;
        std::vector<Prompt> prompts;
        int questionButton;           // the button pressed at the question about a name in use
        const std::string* question;  // the question (null: none is asked)
        std::string askedAgain;       // the default of the second prompt
        // The favourites afterwards by name; the one whose look is the typing attributes'.
        std::vector<std::string> favourites;
        const char* takesTypingLook;
    };
    const Case cases[] = {
        {"refused", {{nullptr, true}}, 0, nullptr, "", {"Existing"}, nullptr},
        {"emptied", {{"", false}}, 0, nullptr, "", {"Existing"}, nullptr},
        {"the proposal",
         {{nullptr, false}},
         0,
         nullptr,
         "",
         {"Existing", proposal},
         proposal.c_str()},
        {"a favourite's name replaced",
         {{"Existing", false}},
         kAlertButton1,
         &favouriteQuestion,
         "",
         {"Existing"},
         "Existing"},
        {"a favourite's name, another picked",
         {{"Existing", false}, {"Fresh", false}},
         kAlertButton2,
         &favouriteQuestion,
         "Existing",
         {"Existing", "Fresh"},
         "Fresh"},
        {"a favourite's name, cancelled",
         {{"Existing", false}},
         kAlertButton3,
         &favouriteQuestion,
         "",
         {"Existing"},
         nullptr},
        {"a font's name, then refused",
         {{kTestFont, false}, {nullptr, true}},
         kAlertButton1,
         &fontQuestion,
         proposal + " 1",
         {"Existing"},
         nullptr},
        {"a font's name, cancelled",
         {{kTestFont, false}},
         kAlertButton2,
         &fontQuestion,
         "",
         {"Existing"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.clearTextFavourites();
        prefs.addTextFavourite(existing);
        std::vector<std::string> defaults;
        std::string question;
        for (size_t i = 0; i < c.prompts.size(); ++i) {
            const Prompt prompt = c.prompts[i];
            T::respond([&defaults, prompt](const T::ModalRequest& request) {
                defaults.push_back(platform::dialogItemText(request.dialog, 1003));
                if (prompt.typed) {
                    T::key(platform::Key::Back);
                    T::text(prompt.typed);
                }
                T::key(prompt.escape ? platform::Key::Escape : platform::Key::Return);
            });
            if (i == 0 && c.question) T::respond(clickAlertButton(c.questionButton, &question));
        }
        TextAttr typing;
        openWindow([&](Dialog& dialog) {
            ASSERT_GE(dialog.getFontPane()->findFont(kTestFont, false, true), 0);
            typing = dialog.getCurrentAttr();
            dialog.onCommand({Dialog::kAddFavourite, 0, 0});
            dialog.onCommand({Dialog::kCancel, 0, 0});
        });
        ASSERT_EQ(defaults.size(), c.prompts.size());
        EXPECT_EQ(defaults[0], proposal) << "the font and size, free of favourite and font names";
        if (c.prompts.size() > 1) {
            EXPECT_EQ(defaults[1], c.askedAgain);
        }
        EXPECT_EQ(question, c.question ? *c.question : "");
        std::vector<std::string> names;
        for (int i = 0; i < prefs.getTextFavouriteCount(); ++i)
            names.emplace_back(prefs.getTextFavourite(i)->DisplayName.c_str());
        EXPECT_EQ(names, c.favourites);
        for (int i = 0; i < prefs.getTextFavouriteCount(); ++i) {
            const TextAttr& favourite = *prefs.getTextFavourite(i);
            const bool typingLook = c.takesTypingLook && names[size_t(i)] == c.takesTypingLook;
            EXPECT_STREQ(favourite.Name.c_str(), typingLook ? typing.Name.c_str() : "DejaVu Serif")
                << names[size_t(i)];
            EXPECT_EQ(favourite.Size, typingLook ? typing.Size : 36.0) << names[size_t(i)];
        }
    }
    prefs.clearTextFavourites();
}

// ------------------------------------------------------------------------ picking

// The whole workspace running, so that the characters go through the 3D Preview's own views.
class TextDialogWorkspaceTest : public TextDialogAppTest {
  protected:
    void SetUp() override {
        TextDialogAppTest::SetUp();
        windows = std::make_unique<apptest::FrameAndClient>();
    }
    void TearDown() override {
        // The workspace window lives in the client: the application goes first.
        app.reset();
        windows.reset();
        freePictureCache();
        TextDialogAppTest::TearDown();
    }
    // Runs the workspace, each step on an idle turn of its own loop, and quits after the last.
    // The views hear of a step's changes from a loop timer: the clock moves on after each step
    // (by more than a double click's time, so that two clicks stay two clicks).
    void runWorkspaceThrough(const std::vector<std::function<void()>>& steps) {
        size_t done = 0;
        std::function<void()> turn = [&] {
            steps[done++]();
            platform::testClock()->advance(1000);
            if (done < steps.size() && !HasFatalFailure())
                nextIdleStep = turn;
            else
                app->quit(false);
        };
        nextIdleStep = turn;
        EXPECT_TRUE(app->runWorkspace());
        EXPECT_FALSE(runaway);
        EXPECT_EQ(done, steps.size());
    }
    OrvikSceneView& previewView() {
        auto* panel = dynamic_cast<Orvik3DPanel*>(app->frameManager()->getPanel(1));
        EXPECT_NE(panel, nullptr);
        // The main camera alone, in the panel's whole view area.
        if (panel->getViewLayout() != Orvik3DPanelUIState::kOneView)
            panel->setViewLayout(Orvik3DPanelUIState::kOneView);
        return *panel->getView(0);
    }
    // What a sweep of the view's points picks: each character with a point it is picked at, and
    // a point where nothing is.
    struct Sweep {
        std::map<std::string, vqPoint> characters;
        vqPoint nothing{-1, -1};
    };
    static Sweep sweep(OrvikSceneView& view, int step) {
        vqRect client;
        view.getClientRect(client);
        Sweep found;
        for (int y = client.top(); y < client.bottom(); y += step) {
            for (int x = client.left(); x < client.right(); x += step) {
                Object* object = view.pickAt(x, y);
                if (!object) found.nothing = {x, y};
                if (object && isTextObject(object))
                    found.characters.emplace(object->getName(), vqPoint(x, y));
            }
        }
        return found;
    }
    void clickIn(OrvikSceneView& view, vqPoint at) {
        T::mouse(view.getNativeHandle(), T::MouseAction::LeftClick, {at.x, at.y});
    }
    std::vector<std::string> selectedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < document().getSelectionCount(); ++i)
            names.emplace_back(document().getSelected(i)->getName());
        return names;
    }

    std::unique_ptr<apptest::FrameAndClient> windows;
};

// The view's pick list follows the characters OK makes and the undo and redo that take them away
// and bring them back (the last undo leaves a scene without objects).
TEST_F(TextDialogWorkspaceTest, ACharacterOfOkIsPickedByAClickAfterOkUndoAndRedo) {
    Sweep found;
    std::string character;
    vqPoint at;
    auto clickOnCharacter = [&] { clickIn(previewView(), at); };
    auto characterAloneSelected = [&] {
        EXPECT_EQ(selectedNames(), std::vector<std::string>{character});
    };
    runWorkspaceThrough({
        [&] { openWindow([](Dialog& dialog) { typeTitle(dialog, "TOLBRENT 2026"); }); },
        [&] {
            found = sweep(previewView(), 4);
            // A thin character may fall between the sweep's points; most are hit.
            ASSERT_GE(found.characters.size(), 10u);
            ASSERT_GE(found.nothing.x, 0);
            std::tie(character, at) = *found.characters.begin();
            // OK selects the whole text, where a click on a character stays on the text.
            clickIn(previewView(), found.nothing);
        },
        [&] {
            EXPECT_TRUE(selectedNames().empty());
            clickOnCharacter();
        },
        [&] {
            characterAloneSelected();
            app->runMenuCommand(menu_ids::kUndo);
        },
        [&] {
            ASSERT_TRUE(characterObjects(document()).empty());
            clickOnCharacter();
        },
        [&] {
            EXPECT_TRUE(selectedNames().empty()) << "nothing is left to pick";
            app->runMenuCommand(menu_ids::kRedo);
        },
        [&] {
            document().clearSelection(true);
            clickOnCharacter();
        },
        characterAloneSelected,
    });
}

// ------------------------------------------------------------------------ the window's commands

// The window on a block of a scene of its own, without the application's managers: what OK
// applies stays in the block (a scratch edit).
class TextDialogCommandsTest : public apptest::HeadlessLayerTest {
  protected:
    void SetUp() override {
        HeadlessLayerTest::SetUp();
        getFontList().deleteAll();
        manager.buildFontList(nullptr, true);
        block = new TextBlock(&scene, "Scratch Block");
        TextAttr attr;
        attr.Name = kTestFont;
        for (char c : std::string("Hello"))
            block->findEditorBlock()->insertChar(block->findEditorBlock()->getCharCount(), c, attr,
                                                 false);
        TextDialogContext context;
        context.textManager = &manager;
        dialog = std::make_unique<Dialog>(vqRect(0, 0, 990, 500), "3D Text", block, 100, 100, "",
                                          false, true, context);
        Dialog::resetSmallSizeWarning();
    }
    void TearDown() override {
        dialog.reset();
        getFontList().deleteAll();
        HeadlessLayerTest::TearDown();
    }
    TextBlock& edited() { return *dialog->getTextEdit()->getTextBlock(); }

    SceneX scene;
    OrvikTextManager manager;
    TextBlock* block = nullptr;
    std::unique_ptr<Dialog> dialog;
};

TEST_F(TextDialogCommandsTest, TheAttributeCommandsReachTheSelection) {
    struct Case {
        const char* what;
        TextDialogCommand command;
        int fieldValue;  // set in the field before the command; INT_MIN for none
        double TextRunLook::*value;
        double expected;
    };
    const Case cases[] = {
        {"size field", {Dialog::kSizeField, 0, 0}, 96, &TextRunLook::Size, 96},
        {"size preset", {Dialog::kSizeField + 1, 150, 0}, INT_MIN, &TextRunLook::Size, 150},
        {"spacing preset zero",
         {Dialog::kSpacingField + 1, Dialog::kMenuZero, 0},
         INT_MIN,
         &TextRunLook::Spacing,
         0},
        {"spacing field", {Dialog::kSpacingField, 0, 0}, -20, &TextRunLook::Spacing, -20},
        {"automatic leading",
         {Dialog::kLeadingField + 1, -1000, 0},
         INT_MIN,
         &TextRunLook::Leading,
         TextRunLook::kAutoLeading},
        {"leading field", {Dialog::kLeadingField, 0, 0}, 90, &TextRunLook::Leading, 90},
        {"width scale", {Dialog::kWidthScaleField, 0, 0}, 75, &TextRunLook::WidthScale, 75},
        {"height scale",
         {Dialog::kHeightScaleField + 1, 125, 0},
         INT_MIN,
         &TextRunLook::HeightScale,
         125},
        {"base shift", {Dialog::kBaseShiftField, 0, 0}, -10, &TextRunLook::BaseShift, -10},
        {"kerning zero",
         {Dialog::kKerningField + 1, Dialog::kMenuZero, 0},
         INT_MIN,
         &TextRunLook::Kerning,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog->getTextEdit()->selectAll();
        if (c.fieldValue != INT_MIN) dialog->getField(c.command.id)->setInt(c.fieldValue);
        dialog->onCommand(c.command);
        for (int i = 0; i < edited().getCharCount(); ++i)
            EXPECT_EQ(edited().getCharAttr(i)->*c.value, c.expected) << i;
    }
    // Committing the automatic leading as shown, "(n)", changes nothing.
    dialog->onCommand({Dialog::kLeadingField + 1, -1000, 0});
    char shown[64];
    dialog->getField(Dialog::kLeadingField)->getText(shown);
    EXPECT_EQ(shown[0], '(');
    dialog->onCommand({Dialog::kLeadingField, 0, 0});
    EXPECT_EQ(edited().getCharAttr(0)->Leading, TextRunLook::kAutoLeading);
}

TEST_F(TextDialogCommandsTest, AlignmentLightsOneButtonAndReachesTheText) {
    for (int a = 0; a < 5; ++a) {
        SCOPED_TRACE(a);
        dialog->getTextEdit()->selectAll();
        dialog->onCommand({Dialog::kAlignLeft + a, 0, 0});
        EXPECT_EQ(dialog->getAlignment(), a);
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(dialog->getAlignmentButton(b)->isOn(), a == b) << b;
        EXPECT_EQ(edited().getCharAttr(0)->Alignment, a);
    }
}

TEST_F(TextDialogCommandsTest, ScrollCommandsMoveTheBarsOnlyByTheirKinds) {
    // A text far wider than the editor gives the horizontal bar a range.
    dialog->getTextEdit()->setSelection(edited().getCharCount(), 0);
    for (int i = 0; i < 120; ++i)
        dialog->getTextEdit()->insertText("W");
    dialog->getTextEdit()->setMaxWidth(9000, false);
    dialog->updateEditorScrollbars(false);
    vqScrollbar* bar = dialog->getScrollbar(false);
    ASSERT_GT(bar->getMaximum(), 30);
    struct Step {
        int kind;
        int value;
        int expected;
    };
    const Step steps[] = {{Dialog::kScrollLineForward, 0, 1},
                          {Dialog::kScrollPageForward, 0, 26},
                          {Dialog::kScrollLineBack, 0, 25},
                          {Dialog::kScrollPageBack, 0, 0},
                          {Dialog::kScrollTo, 7, 7},
                          {13, 20, 7},
                          {19, 20, 7}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kind);
        dialog->onCommand({Dialog::kHorizontalBar, s.value, s.kind});
        EXPECT_EQ(bar->getValue(), s.expected);
        EXPECT_EQ(dialog->getWidthMarker()->getOffset(), 10 * s.expected);
    }
}

TEST_F(TextDialogCommandsTest, CancelKeepsTheBlockAndOkWritesTheEditedTextInto) {
    dialog->getTextEdit()->selectAll();
    dialog->getTextEdit()->insertText("Changed");
    dialog->onCommand({Dialog::kCancel, 0, 0});
    EXPECT_FALSE(dialog->isOkPressed());
    EXPECT_EQ(block->getCharCount(), 0);
    EXPECT_EQ(block->findEditorBlock()->getCharCount(), 5);
    vqRunModalLoop(dialog.get());  // the Cancel's end of the loop is taken

    dialog = std::make_unique<Dialog>(vqRect(0, 0, 990, 500), "3D Text", block, 100, 100, "", false,
                                      true, TextDialogContext{&manager});
    dialog->getTextEdit()->selectAll();
    dialog->getTextEdit()->insertText("Big title");
    dialog->onCommand({Dialog::kOk, 0, 0});
    EXPECT_TRUE(dialog->isOkPressed());
    char text[32];
    block->getPlainText(text, sizeof text);
    EXPECT_STREQ(text, "Big title");
    // The block's fonts are loaded for its characters: one font, the codes it shows.
    ASSERT_EQ(block->getFontCount(), 1);
    EXPECT_GT(block->getFont(0)->getAdvanceWidth('B'), 0.0f);
    vqRunModalLoop(dialog.get());
}

// ------------------------------------------------------------------------ block fonts

class BlockFontsTest : public testing::Test {
  protected:
    void SetUp() override {
        getFontList().deleteAll();
        manager.buildFontList(nullptr, true);
    }
    void TearDown() override { getFontList().deleteAll(); }

    // A block with one run per (font, text) pair.
    TextBlock& makeBlock(std::initializer_list<std::pair<const char*, const char*>> runs) {
        auto* block = new TextBlock(&scene, "Fonts Block");
        for (const auto& [font, text] : runs) {
            TextAttr attr;
            attr.Name = font;
            attr.Size = 72 + block->getAttrCount();  // runs stay apart
            for (const char* c = text; *c; ++c)
                block->insertChar(block->getCharCount(), *c, attr, false);
        }
        return *block;
    }

    SceneX scene;
    OrvikTextManager manager;
};

TEST_F(BlockFontsTest, MissingFontsAreCountedOnceEachAndListedUpToThree) {
    struct Case {
        std::vector<std::string> names;
        int count;
        std::string expected;
    };
    const Case cases[] = {
        {{"Gone A"},
         1,
         "\rUnable to find 1 font. A substitute will be used.\rMissing fonts:\r  - Gone A\r"},
        {{"Gone A", "Gone B"},
         2,
         "\rUnable to find 2 fonts. A substitute will be used.\rMissing fonts:\r  - Gone A\r"
         "  - Gone B\r"},
        {{"A", "B", "C", "D"},
         5,
         "\rUnable to find 5 fonts. A substitute will be used.\rMissing fonts:\r  - A\r  - B\r"
         "  - C\r    ..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dialog::missingFontsReport(c.count, c.names), c.expected);

    TextBlock& block =
        makeBlock({{"Gone A", "ab"}, {kTestFont, "cd"}, {"Gone A", "ef"}, {"Gone B", "gh"}});
    EXPECT_TRUE(Dialog::resolveTextBlockFonts(block, nullptr, false, false));
    EXPECT_STREQ(block.getAttr(0)->Name.c_str(), "Gone A");
    EXPECT_EQ(block.getAttr(1)->Index, findInstalledFontIndex(AString(kTestFont)));
    EXPECT_TRUE(Dialog::resolveTextBlockFonts(block, nullptr, false, true));
    for (int i = 0; i < block.getAttrCount(); ++i)
        EXPECT_GE(findInstalledFontIndex(block.getAttr(i)->Name), 0) << i;
    EXPECT_STREQ(block.getAttr(1)->Name.c_str(), kTestFont);
}

TEST_F(BlockFontsTest, RunsSharingAFontLoadItOnceWithTheirCodesAscending) {
    TextBlock& block =
        makeBlock({{kTestFont, "zab"}, {"Liberation Serif Bold", "q"}, {kTestFont, "ba"}});
    Dialog::resolveTextBlockFonts(block, nullptr, false, false);
    Dialog::loadBlockFonts(block);
    ASSERT_EQ(block.getFontCount(), 2);
    EXPECT_STREQ(block.getFont(0)->fontName.c_str(), kTestFont);
    EXPECT_STREQ(block.getFont(1)->fontName.c_str(), "Liberation Serif Bold");
    EXPECT_EQ(block.getAttr(0)->Index, 0);
    EXPECT_EQ(block.getAttr(1)->Index, 1);
    EXPECT_EQ(block.getAttr(2)->Index, 0);
    const tolbrent::Font& shared = *block.getFont(0);
    std::vector<int> codes;
    for (int i = 0; i < shared.charCodes.count(); ++i)
        codes.push_back(shared.charCodes[i]);
    EXPECT_EQ(codes, (std::vector<int>{'a', 'b', 'z'}));
    // Loading again gives the same fonts, not more.
    Dialog::resolveTextBlockFonts(block, nullptr, false, false);
    Dialog::loadBlockFonts(block);
    EXPECT_EQ(block.getFontCount(), 2);
}

// A run whose font is not installed (the typing attribute's default, for one) is loaded with the
// substitute the window shows, whatever its index held: the index counts the block's fonts, and
// read as a place in the installed list it named a symbol font, whose missing letters became
// placeholder boxes.
TEST_F(BlockFontsTest, ARunOnAFontNotInstalledLoadsTheSubstituteTheWindowShows) {
    TextBlock& block = makeBlock({{"Gone A", "TOLBRENT"}});
    const int symbols = findInstalledFontIndex(AString("D050000L"));
    ASSERT_GE(symbols, 0) << "the symbol font of fonts-urw-base35";
    block.getAttr(0)->Index = symbols;
    Dialog::loadBlockFonts(block);
    ASSERT_EQ(block.getFontCount(), 1);
    EXPECT_GE(findInstalledFontIndex(block.getAttr(0)->Name), 0);
    EXPECT_STREQ(block.getFont(0)->fontName.c_str(), block.getAttr(0)->Name.c_str());
    EXPECT_STRNE(block.getFont(0)->fontName.c_str(), "D050000L");
}

}  // namespace
