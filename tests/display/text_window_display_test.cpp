// The 3D text window in the program on the X display, driven with xdotool as a user drives it:
// opened from Object > Create 3D Text, the test font picked by typing its name, a title typed in
// it and centred, OK making one character object per visible glyph, which the 3D Preview shows
// and one Ctrl+Z takes away; the window reopened on the text, a new size typed into its Size
// field, OK rebuilding the characters at that height. Also the keys of dialogs opened from the
// menu bar with the keyboard. What the document holds is read back from the project the program
// saves (Ctrl+S).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/display/title_view_fixture.h"

namespace {

using displaytest::xdo;

// The Object menu and its Create 3D Text entry (frame window pixels).
constexpr int kObjectMenuX = 107, kObjectMenuY = 12;
constexpr int kCreateTextX = 165, kCreateTextY = 88;
// Ground in the 3D Preview that the title leaves free.
constexpr int kEmptyGroundX = 60, kEmptyGroundY = 570;
// Places in the 3D text window (its own pixels): the font pane's first family row, the Centre
// alignment button, the Size field, OK, and a point of the editor.
constexpr int kFirstFamilyRowX = 200, kFirstFamilyRowY = 8;
constexpr int kCentreX = 480, kCentreY = 31;
constexpr int kSizeFieldX = 680, kSizeFieldY = 13;
constexpr int kOkX = 945, kOkY = 14;
constexpr int kEditorX = 600, kEditorY = 250;

constexpr const char* kTextWindowTitle = "3D Text";
constexpr const char* kTestFont = "DejaVu Sans";
constexpr const char* kTestFontTyped = "dejavu sans";  // the type-ahead ignores case

// The lines of a saved project, each with its leading blanks removed.
std::vector<std::string> projectLines(const std::string& project) {
    std::vector<std::string> lines;
    std::istringstream in(project);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    return lines;
}

// The value of `keyword "value"` on a line, or "" when the line is another.
std::string quotedValue(const std::string& line, const std::string& keyword) {
    const std::string start = keyword + " \"";
    if (line.rfind(start, 0) != 0 || line.back() != '"') return "";
    return line.substr(start.size(), line.size() - start.size() - 1);
}

// What the saved project holds of the title: its character objects (the objects that are
// children of the text's null), the fonts of its text runs, and the height of the face outline
// of its first character.
struct SavedTitle {
    int characters = 0;
    std::vector<std::string> fonts;
    std::vector<int> alignments;
    double firstCharacterHeight = 0;
};

SavedTitle readTitle(const std::string& project) {
    const std::vector<std::string> lines = projectLines(project);
    SavedTitle title;
    std::string firstFace;
    bool inRun = false;
    for (size_t i = 0; i + 3 < lines.size(); ++i) {
        if (lines[i] == "begin ObjectX" && quotedValue(lines[i + 2], "parent") == "TextBlock.1") {
            ++title.characters;
            for (size_t j = i; firstFace.empty() && j < lines.size() && lines[j] != "end ObjectX";
                 ++j)
                firstFace = quotedValue(lines[j], "face");
        }
        if (lines[i] == "begin TextAttr" || lines[i] == "end TextAttr")
            inRun = lines[i] == "begin TextAttr";
        if (inRun && lines[i].rfind("Name \"", 0) == 0)
            title.fonts.push_back(quotedValue(lines[i], "Name"));
        if (inRun && lines[i].rfind("Alignment ", 0) == 0)
            title.alignments.push_back(std::stoi(lines[i].substr(10)));
    }
    double low = std::numeric_limits<double>::max(), high = -low;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "begin ProfileT" || quotedValue(lines[i + 1], "name") != firstFace)
            continue;
        for (size_t j = i + 2; j < lines.size() && lines[j] != "end ProfileT"; ++j) {
            std::istringstream words(lines[j]);
            std::string keyword;
            int index = 0;
            double x = 0, y = 0;
            if (words >> keyword >> index >> x >> y && keyword == "p") {
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
    }
    title.firstCharacterHeight = high > low ? high - low : 0;
    return title;
}

class TextWindowDisplayTest : public testing::Test {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        // The flying-title project, whose one object stands out of the main camera's view.
        project = folders.path("Text.vqa");
        TestFolders::writeFile(
            project, TestFolders::readFile(testDataFolder() + "/projects/Flying Title.vqa"));
        ASSERT_TRUE(program.start({project}, folders.path("text.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
    }
    void TearDown() override {
        if (frame == 0) return;
        screen.close(frame);
        EXPECT_EQ(program.waitForExit(), 0);
        EXPECT_FALSE(programtest::programHasSanitizerReport(program.errors())) << program.errors();
    }

    refpictures::Picture view() {
        return screen.grab(frame, titleview::kViewLeft, titleview::kViewTop, titleview::kViewWidth,
                           titleview::kViewHeight);
    }
    // The view once it has drawn the scene (the window starts in one colour) and two looks a
    // moment apart agree.
    refpictures::Picture settledView() {
        refpictures::Picture last = view(), now;
        programtest::programWaitFor(
            [&] {
                usleep(200000);
                now = view();
                const bool same = titleview::differingPixels(now, last) == 0;
                last = now;
                return same && !isBlank(now);
            },
            10000);
        return last;
    }
    // One colour all over: the view has not drawn the scene yet.
    static bool isBlank(const refpictures::Picture& picture) {
        const auto& rgba = picture.rgba;
        for (size_t i = 4; i + 3 < rgba.size(); i += 4)
            if (!std::equal(rgba.begin(), rgba.begin() + 4, rgba.begin() + std::ptrdiff_t(i)))
                return false;
        return true;
    }
    bool click(Window w, int x, int y) {
        return xdo({"mousemove", "--window", std::to_string(w), std::to_string(x),
                    std::to_string(y), "click", "1"});
    }
    // Keys go to the window under the pointer (there is no window manager): the pointer rests
    // on the frame's view without pressing.
    bool keysToFrame(const std::vector<std::string>& keys) {
        std::vector<std::string> args{
            "mousemove", "--window", std::to_string(frame), "300", "300", "key", "--delay", "60"};
        args.insert(args.end(), keys.begin(), keys.end());
        return xdo(args);
    }
    // Waits until a menu shows (under load the program may take a while to open it).
    // Whether a menu opened: more pop-up windows show than before the gesture that opens it (a
    // tool tip left on the screen is a pop-up too, and must not pass for the menu).
    bool menuShown(int popupsBefore) {
        return programtest::programWaitFor(
            [&] { return screen.shownPopups() > popupsBefore; }, 5000);
    }
    // F10, then once the menu shows the keys that move in the menus, each once the menus show
    // the step before (another menu open, or another item lit): keys typed ahead of a busy
    // program's menus may reach a menu not open yet.
    bool menuKeys(const std::vector<std::string>& keys) {
        const int popupsBefore = screen.shownPopups();
        if (!xdo({"mousemove", "--window", std::to_string(frame), "300", "300", "key", "F10"}) ||
            !menuShown(popupsBefore))
            return false;
        for (size_t i = 0; i < keys.size(); ++i) {
            const auto shown = screen.shownPopupList();
            const refpictures::Picture lit =
                shown.empty() ? refpictures::Picture{} : screen.grabPopup(shown.back());
            if (!xdo({"key", keys[i]})) return false;
            if (i + 1 == keys.size()) break;
            const bool stepped = programtest::programWaitFor(
                [&] {
                    const auto now = screen.shownPopupList();
                    return now != shown ||
                           (!now.empty() && screen.grabPopup(now.back()).rgba != lit.rgba);
                },
                5000);
            if (!stepped) return false;
        }
        return true;
    }
    Window waitForWindow(const std::string& title) {
        return screen.waitForWindow(program.pid, title);
    }
    bool waitUntilGone(Window w) {
        return programtest::programWaitFor(
            [&] {
                for (const auto& [shown, name] : screen.windowsOf(program.pid))
                    if (shown == w) return false;
                return true;
            },
            5000);
    }
    // Ctrl+S, then the saved project once the program has written it whole.
    std::string save() {
        ::unlink(project.c_str());
        if (!keysToFrame({"ctrl+s"})) return "";
        long lastSize = -1;
        int sameLooks = 0;
        std::string text;
        programtest::programWaitFor(
            [&] {
                struct stat st {};
                if (::stat(project.c_str(), &st) != 0) return false;
                sameLooks = st.st_size > 0 && st.st_size == lastSize ? sameLooks + 1 : 0;
                lastSize = long(st.st_size);
                if (sameLooks < 5) return false;
                text = TestFolders::readFile(project);
                return true;
            },
            10000);
        return text;
    }
    // Presses OK of the text window and waits until it has gone.
    void pressOk(Window window) {
        ASSERT_TRUE(click(window, kOkX, kOkY));
        ASSERT_TRUE(waitUntilGone(window)) << "OK did not close the 3D text window";
    }

    // Object > Create 3D Text, the test font chosen and centred, the title typed and OK.
    void makeTitle() {
        const int popupsBefore = screen.shownPopups();
        ASSERT_TRUE(click(frame, kObjectMenuX, kObjectMenuY));
        ASSERT_TRUE(menuShown(popupsBefore)) << "the Object menu did not open";
        ASSERT_TRUE(click(frame, kCreateTextX, kCreateTextY));
        const Window window = waitForWindow(kTextWindowTitle);
        ASSERT_NE(window, 0u) << "Create 3D Text opened no window";
        // The test font by its name, as a user types it into the pane (its type-ahead), not by
        // the row it happens to have among the installed families.
        ASSERT_TRUE(click(window, kFirstFamilyRowX, kFirstFamilyRowY));
        ASSERT_TRUE(xdo({"type", "--delay", "40", kTestFontTyped}));
        ASSERT_TRUE(click(window, kCentreX, kCentreY));
        ASSERT_TRUE(xdo({"mousemove", "--window", std::to_string(window), std::to_string(kEditorX),
                         std::to_string(kEditorY), "type", "--delay", "40", "TOLBRENT 2026"}));
        pressOk(window);
    }

    TestFolders folders;
    programtest::ProgramScreen screen;
    programtest::ProgramProcess program;
    std::string project;
    Window frame = 0;
};

TEST_F(TextWindowDisplayTest, OkMakesTheCharactersTheViewShowsOneUndoTakesThemAndAResizeRebuilds) {
    // The view as it looks once it has had a click (its border marks it active).
    ASSERT_TRUE(click(frame, kEmptyGroundX, kEmptyGroundY));
    const refpictures::Picture before = settledView();
    ASSERT_NO_FATAL_FAILURE(makeTitle());
    refpictures::Picture expected;
    const std::string reference = titleview::kSceneViewReferences + "/text-window-title.png";
    const bool haveReference = refpictures::readPng(reference, expected);
    refpictures::Picture shown;
    programtest::programWaitFor(
        [&] {
            shown = view();
            return haveReference && titleview::differingPixels(shown, expected) <=
                                        titleview::kSceneViewTolerance.maxOffPixels;
        },
        10000);
    EXPECT_TRUE(refpictures::matchesReferenceFile(shown, reference, "text-window-title",
                                                  titleview::kSceneViewTolerance,
                                                  titleview::sceneViewScreenshots()));

    // One Ctrl+Z takes every character away: the view shows the scene as before. (A save empties
    // the history, so the saved project is looked at only after the undo.)
    ASSERT_TRUE(keysToFrame({"ctrl+z"}));
    int differing = -1;
    EXPECT_TRUE(programtest::programWaitFor(
        [&] {
            differing = titleview::differingPixels(view(), before);
            return differing <= titleview::kSceneViewChangedPixels;
        },
        5000))
        << differing << " pixels differ from the view before the title";
    EXPECT_EQ(readTitle(save()).characters, 0);

    ASSERT_NO_FATAL_FAILURE(makeTitle());
    const SavedTitle made = readTitle(save());
    EXPECT_EQ(made.characters, 12) << "one character object per visible glyph";
    ASSERT_FALSE(made.fonts.empty());
    for (const std::string& font : made.fonts)
        EXPECT_EQ(font, kTestFont);
    for (int alignment : made.alignments)
        EXPECT_EQ(alignment, 1) << "centred";
    EXPECT_GT(made.firstCharacterHeight, 0.0);

    // OK leaves the text selected: Ctrl+T opens the window on it, the whole text selected. A
    // size typed into the Size field goes there, also with the pointer resting on the editor
    // (the keys follow the click, not the pointer).
    ASSERT_TRUE(keysToFrame({"ctrl+t"}));
    const Window window = waitForWindow(kTextWindowTitle);
    ASSERT_NE(window, 0u) << "Ctrl+T opened no window";
    ASSERT_TRUE(click(window, kSizeFieldX, kSizeFieldY));
    ASSERT_TRUE(xdo({"mousemove", "--window", std::to_string(window), std::to_string(kEditorX),
                     std::to_string(kEditorY), "key", "ctrl+a", "type", "--delay", "40", "144"}));
    ASSERT_TRUE(xdo({"key", "Return"}));
    pressOk(window);

    const SavedTitle resized = readTitle(save());
    EXPECT_EQ(resized.characters, 12) << "the characters are rebuilt, not added";
    EXPECT_NEAR(resized.firstCharacterHeight / made.firstCharacterHeight, 2.0, 0.02)
        << "144 is twice the size the window starts with";
}

// Dialogs opened from the menu bar with the keyboard (F10, the arrows, Return) take the keys
// typed next: the About box closes with Return; the numeric transform dialog takes a typed
// position, and Return twice applies it to the selected object.
TEST_F(TextWindowDisplayTest, DialogsOpenedFromTheMenuBarByKeyboardTakeTheKeys) {
    // Without a window manager the menu bar takes F10 once the program has had a click.
    ASSERT_TRUE(click(frame, 300, 300));
    ASSERT_TRUE(menuKeys({"Left", "Return"}));
    Window about = 0;
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            for (const auto& [shown, name] : screen.windowsOf(program.pid))
                if (shown != frame) about = shown;
            return about != 0;
        },
        5000))
        << "Window > About opened nothing";
    ASSERT_TRUE(keysToFrame({"Return"}));
    EXPECT_TRUE(waitUntilGone(about)) << "Return did not reach the About box";

    // A text to transform, selected as OK leaves it.
    ASSERT_TRUE(keysToFrame({"ctrl+t"}));
    const Window window = waitForWindow(kTextWindowTitle);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(xdo({"mousemove", "--window", std::to_string(window), std::to_string(kEditorX),
                     std::to_string(kEditorY), "type", "AB"}));
    pressOk(window);

    ASSERT_TRUE(menuKeys({"Right", "Right", "Down", "Return"}));
    const Window transform = waitForWindow("Transform");
    ASSERT_NE(transform, 0u) << "Object > Transform... opened no window";
    ASSERT_TRUE(keysToFrame({"5", "0", "Return", "Return"}));
    EXPECT_TRUE(waitUntilGone(transform)) << "Return did not reach the transform dialog";
    const std::vector<std::string> lines = projectLines(save());
    const auto text = std::find(lines.begin(), lines.end(), "name \"TextBlock.1\"");
    ASSERT_NE(text, lines.end());
    EXPECT_NE(std::find(text, std::min(text + 12, lines.end()), "translate 50 0 0"), lines.end())
        << "the typed position reached the text";
}

}  // namespace
