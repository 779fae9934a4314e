// The text editor and the font pane on an X display, driven by xdotool as a user drives them:
// text typed, a line selected with Home and Shift+End, cut and pasted twice and every step
// undone; text copied in another X client pasted; a font chosen in the pane for the selection.
// The window is compared with its reference after the paste and after the font change.

#include "display_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/text/orvik_font_pane.h"
#include "app/text/orvik_text_edit.h"
#include "core/scene_x.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_geometry.h"
#include "tests/support/reference_pictures.h"
#include "tests/test_folders.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"
#include "text/text_block.h"

namespace displaytest {
namespace {

constexpr int kEditId = 30;
constexpr int kPaneId = 34;
const std::string kReferences = testDataFolder() + "/reference/text";
const std::string kScreenshots = screenshotFolder() + "/text";
// The caret blinks: its line may be on in one picture and off in the other.
constexpr refpictures::Tolerance kTolerance{24, 300};

class TextEditorDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        getFontList().deleteAll();
        manager.buildFontList(nullptr, true);
        typing.Name = "DejaVu Sans";
        typing.Size = 28;
        typing.EmWidth = typing.measureEmWidth();
    }
    void TearDown() override {
        pane.reset();
        edit.reset();
        DisplayTest::TearDown();
        getFontList().deleteAll();
    }

    // A window holding an editor on an empty block and the font pane beside it; a font chosen in
    // the pane goes to the editor's selection, as the text window does it.
    void open() {
        w = window("text", {100, 100, 760, 420});
        w->logMoves = false;
        w->logOther = false;
        auto* object = new TextBlock(&scene, "Display Block");
        edit = std::make_unique<OrvikTextEdit>(vqRect(10, 10, 400, 310), w, kEditId, 360,
                                               *object, typing);
        pane = std::make_unique<OrvikFontPane>(vqRect(410, 10, 650, 310), w, kPaneId,
                                               manager.getMenuFonts(), 0);
        w->changeHook = [this](vqControl& control, const vqControlChange& change) {
            const int* value = change.get<int>();
            if (control.getId() == kPaneId && value && *value == OrvikFontPane::kFontChosen)
                edit->setFontName(pane->getSelectedFontName().c_str());
        };
        w->redrawMarked(true);
        settle();
        clickOn(edit.get(), {200, 150});
    }

    static std::vector<std::string> pointerOn(vqWindow* target, vqPoint p) {
        platform::Point s = platform::mapPoint(target->getNativeHandle(), nullptr, {p.x, p.y});
        return {"mousemove", std::to_string(s.x), std::to_string(s.y)};
    }
    void clickOn(vqWindow* target, vqPoint p) {
        user({"sleep", "0.6"});  // no press counts as the second of a double click
        user(pointerOn(target, p));
        user({"click", "1"});
    }
    std::string text() const {
        std::string out;
        const TextBlock& block = *edit->getTextBlock();
        for (int i = 0; i < block.getCharCount(); ++i) {
            const int code = block.getChar(i)->Char;
            out += code == 13 ? '\n' : code < 128 ? char(code) : '?';
        }
        return out;
    }

    ::testing::AssertionResult showsReference(const std::string& name) {
        w->redrawMarked(true);
        settle();
        const platform::Rect shown = platform::windowRect(w->getNativeHandle());
        platform::Bitmap grabbed = platform::grabScreen(shown);
        refpictures::Picture picture;
        picture.width = grabbed.width();
        picture.height = grabbed.height();
        for (int y = 0; y < grabbed.height(); ++y) {
            for (int x = 0; x < grabbed.width(); ++x) {
                const platform::Rgb p = grabbed.pixel(x, y);
                picture.rgba.insert(picture.rgba.end(), {p.r, p.g, p.b, 255});
            }
        }
        return refpictures::matchesReferenceFile(picture, kReferences + "/" + name + ".png", name,
                                                 kTolerance, kScreenshots);
    }

    SceneX scene;  // first: the editor's blocks live in it
    OrvikTextManager manager;
    TextAttr typing;
    RecWindow* w = nullptr;
    std::unique_ptr<OrvikTextEdit> edit;
    std::unique_ptr<OrvikFontPane> pane;
};

TEST_F(TextEditorDisplayTest, TypedLineCutPastedTwiceAndEveryStepUndone) {
    open();
    user({"type", "--delay", "20", "Hello World"});
    EXPECT_EQ(text(), "Hello World");
    user({"key", "Home"});
    user({"key", "shift+End"});
    EXPECT_EQ(edit->getCaret(), 0);
    EXPECT_EQ(edit->getSelectionLength(), 11);
    user({"key", "ctrl+x"});
    EXPECT_EQ(text(), "");
    user({"key", "ctrl+v"});
    user({"key", "ctrl+v"});
    ASSERT_EQ(text(), "Hello WorldHello World");
    const TextBlock& block = *edit->getTextBlock();
    for (int i = 0; i < block.getCharCount(); ++i) {
        ASSERT_NE(block.getCharAttr(i), nullptr);
        EXPECT_TRUE(*block.getCharAttr(i) == typing) << i;
    }
    EXPECT_TRUE(showsReference("pasted-twice"));
    for (const char* expected : {"Hello World", "", "Hello World"}) {
        user({"key", "ctrl+z"});
        EXPECT_EQ(text(), expected);
    }
}

TEST_F(TextEditorDisplayTest, TextCopiedInAnotherClientIsPasted) {
    open();
    // The other client takes the clipboard, then waits for its input to close.
    int toOwner[2];
    int fromOwner[2];
    ASSERT_EQ(pipe(toOwner), 0);
    ASSERT_EQ(pipe(fromOwner), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toOwner[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromOwner[1], 1);
    posix_spawn_file_actions_addclose(&actions, toOwner[1]);
    posix_spawn_file_actions_addclose(&actions, fromOwner[0]);
    std::string program = TOLBRENT_CLIPBOARD_OWNER;
    std::string copied = "From another client \xc3\xa9";
    char* argv[] = {program.data(), copied.data(), nullptr};
    pid_t owner = 0;
    ASSERT_EQ(posix_spawn(&owner, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(toOwner[0]);
    close(fromOwner[1]);
    char ready[6] = {};
    ASSERT_EQ(read(fromOwner[0], ready, 5), 5);
    EXPECT_EQ(std::string(ready), "ready");

    user({"key", "ctrl+v"});
    EXPECT_EQ(text(), "From another client ?");
    EXPECT_EQ(edit->getTextBlock()->getChar(20)->Char, 0xE9);

    close(toOwner[1]);
    close(fromOwner[0]);
    int status = 0;
    EXPECT_EQ(waitpid(owner, &status, 0), owner);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(TextEditorDisplayTest, AFontChosenInThePaneGoesToTheSelection) {
    open();
    user({"type", "--delay", "20", "Serif here"});
    user({"key", "ctrl+a"});
    // The Liberation family's row, brought into view and clicked; then its Serif style.
    int row = -1;
    for (int r = 0; r < pane->getRowCount() && row < 0; ++r)
        if (pane->getRowText(r) == "Liberation") row = r;
    ASSERT_GE(row, 0);
    while (pane->getFirstFamilyRowShown() + 10 < row) pane->onMouseWheel(0, 1);
    const int y = (row - pane->getFirstFamilyRowShown()) * OrvikFontPane::kRowHeight + 10;
    clickOn(pane.get(), {pane->getDividerX() + 40, y});
    int serif = -1;
    for (int s = 0; s < pane->styleRowsOf(row) && serif < 0; ++s)
        if (pane->getStyleText(row, s) == "Serif") serif = s;
    ASSERT_GE(serif, 0);
    clickOn(pane.get(), {20, serif * OrvikFontPane::kRowHeight + 10});
    EXPECT_EQ(pane->getSelectedFontName().rfind("Liberation Serif", 0), 0u);
    const TextBlock& block = *edit->getTextBlock();
    ASSERT_EQ(block.getCharCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(std::string(block.getCharAttr(i)->Name.c_str()), pane->getSelectedFontName());
    EXPECT_EQ(block.getCharAttr(0)->Index, findInstalledFontIndex(block.getCharAttr(0)->Name));
    EXPECT_TRUE(showsReference("font-chosen"));
}

}  // namespace
}  // namespace displaytest
