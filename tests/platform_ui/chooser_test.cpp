// The file, folder and colour choosers without a display: responders answer them, the layer
// finishes the answer (default extension, name), and the owner is kept from input meanwhile.

#include <string>
#include <vector>

#include "platform/ui/backend_headless.h"
#include "platform/ui/color_chooser.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/test_modal.h"
#include "platform/ui/window_focus.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

namespace T = platform::test;

class ChooserTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        T::onUnanswered([this](const std::string& what) { unanswered.push_back(what); });
    }
    void TearDown() override {
        EXPECT_EQ(T::pendingResponders(), 0) << "an expected chooser did not come";
        UiTest::TearDown();
    }

    static FileRequest saveRequest(std::string extension) {
        FileRequest r;
        r.kind = ChooserKind::Save;
        r.filters = {{"Project", "*.vqa"}, {"All Files (*.*)", "*.*"}};
        r.defaultExtension = std::move(extension);
        return r;
    }

    static ColorRequest colorRequest(Win* owner, Rgb initial, const Rgb* custom, bool fullOpen) {
        ColorRequest r;
        r.owner = owner;
        r.initial = initial;
        r.custom = custom;
        r.fullOpen = fullOpen;
        return r;
    }

    std::vector<std::string> unanswered;
};

TEST_F(ChooserTest, ResponderSeesTheRequestAndItsPathIsChosen) {
    FileRequest request;
    request.kind = ChooserKind::Open;
    request.title = "Open Project";
    request.prompt = "Choose one";
    request.filters = {{"Images", "*.png;*.jpg"}, {"All", "*.*"}};
    request.filterIndex = 1;
    std::vector<std::string> seen;
    T::respond([&](const T::ModalRequest& r) {
        ASSERT_EQ(r.kind, T::ModalKind::FileChooser);
        ASSERT_NE(r.file, nullptr);
        ASSERT_NE(r.answer, nullptr);
        seen.push_back(r.file->title + "|" + r.file->prompt + "|" + r.file->filters[0].patterns);
        EXPECT_EQ(r.file->filterIndex, 1);
        r.answer->how = T::ChooserAnswer::How::Path;
        r.answer->path = "/data/pics/sky.png";
    });
    FileChoice c = chooseFile(request);
    EXPECT_EQ(seen, std::vector<std::string>{"Open Project|Choose one|*.png;*.jpg"});
    EXPECT_TRUE(c.chosen);
    EXPECT_EQ(c.path, "/data/pics/sky.png");
    EXPECT_EQ(c.name, "sky.png");
    EXPECT_EQ(c.filterIndex, 1) << "an answer without a type keeps the request's";
    EXPECT_TRUE(unanswered.empty());
}

TEST_F(ChooserTest, CancelAndUnansweredChoosersChooseNothing) {
    T::respond(T::answerCancel());
    FileChoice cancelled = chooseFile(saveRequest("vqa"));
    EXPECT_FALSE(cancelled.chosen);
    EXPECT_TRUE(cancelled.path.empty());
    EXPECT_TRUE(cancelled.name.empty());
    EXPECT_TRUE(unanswered.empty());

    // Nobody answers: reported, cancelled, and the loop does not wait.
    FileChoice none = chooseFile(saveRequest("vqa"));
    EXPECT_FALSE(none.chosen);
    ASSERT_EQ(unanswered.size(), 1u);
    EXPECT_NE(unanswered[0].find("save chooser"), std::string::npos) << unanswered[0];

    // A responder that leaves the answer to a user nobody is cannot block either.
    T::respond([](const T::ModalRequest&) {});
    EXPECT_FALSE(chooseFolder(FileRequest{}).chosen);
    EXPECT_EQ(unanswered.size(), 2u);
}

TEST_F(ChooserTest, SavedNameGetsTheDefaultExtensionOnlyWhenItHasNone) {
    struct Case {
        const char* answered;
        const char* extension;
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"/d/scene", "vqa", "/d/scene.vqa", "scene.vqa"},
        {"/d/scene.vqa", "vqa", "/d/scene.vqa", "scene.vqa"},
        {"/d/scene.txt", "vqa", "/d/scene.txt", "scene.txt"},      // a typed extension stays
        {"/d.old/scene", "vqa", "/d.old/scene.vqa", "scene.vqa"},  // dots of folders do not count
        {"/d/.hidden", "vqa", "/d/.hidden.vqa", ".hidden.vqa"},
        {"/d/scene", "*", "/d/scene", "scene"},  // all files: nothing to add
        {"/d/scene", "", "/d/scene", "scene"},
    };
    for (const Case& c : cases) {
        T::respond(T::answerPath(c.answered));
        FileChoice got = chooseFile(saveRequest(c.extension));
        EXPECT_TRUE(got.chosen) << c.answered;
        EXPECT_EQ(got.path, c.path) << c.answered << " with " << c.extension;
        EXPECT_EQ(got.name, c.name) << c.answered << " with " << c.extension;
    }
    // An open chooser takes the path as it is.
    FileRequest open = saveRequest("vqa");
    open.kind = ChooserKind::Open;
    T::respond(T::answerPath("/d/scene"));
    EXPECT_EQ(chooseFile(open).path, "/d/scene");
}

TEST_F(ChooserTest, TypeEntryAndCheckBoxComeBackChosenOrNot) {
    FileRequest request = saveRequest("vqa");
    request.checkLabel = "Skip All";
    request.checkState = true;
    T::respond(T::answerPath("/d/a.vqa", 1));
    FileChoice chosen = chooseFile(request);
    EXPECT_EQ(chosen.filterIndex, 1);
    EXPECT_TRUE(chosen.checkState) << "the box keeps its starting state";

    T::respond([](const T::ModalRequest& r) {
        r.answer->how = T::ChooserAnswer::How::Cancel;
        r.answer->checkState = false;
    });
    FileChoice cancelled = chooseFile(request);
    EXPECT_FALSE(cancelled.chosen);
    EXPECT_FALSE(cancelled.checkState) << "the box's state comes back also when cancelled";
}

TEST_F(ChooserTest, ItemsFollowTheTypeAndComeBackAsTheUserLeftThem) {
    FileRequest request = saveRequest("");
    ChooserItem box;
    box.id = 7;
    box.kind = ChooserItem::Kind::Check;
    ChooserItem field;
    field.id = 8;
    field.kind = ChooserItem::Kind::Edit;
    field.text = "100";
    request.items = {box, field};
    std::vector<int> typesSeen;
    request.onTypeChanged = [&](int index, std::vector<ChooserItem>& items) {
        typesSeen.push_back(index);
        items[1].enabled = index != 0;
    };
    bool fieldEnabledAtStart = true;
    T::respond([&](const T::ModalRequest& r) {
        ASSERT_NE(r.answer->items, nullptr);
        std::vector<ChooserItem>& items = *r.answer->items;
        fieldEnabledAtStart = items[1].enabled;
        items[0].checked = true;
        items[1].text = "50";
        r.answer->how = T::ChooserAnswer::How::Path;
        r.answer->path = "/d/x";
        r.answer->filterIndex = 1;
    });
    FileChoice c = chooseFile(request);
    EXPECT_FALSE(fieldEnabledAtStart);
    EXPECT_EQ(typesSeen, (std::vector<int>{0, 1}));
    ASSERT_EQ(c.items.size(), 2u);
    EXPECT_TRUE(c.items[0].checked);
    EXPECT_EQ(c.items[1].text, "50");
    EXPECT_TRUE(c.items[1].enabled);
    // The request's items are left as they were.
    EXPECT_FALSE(request.items[0].checked);
}

TEST_F(ChooserTest, TypeEntrySetsTheExtensionWhenAsked) {
    FileRequest request = saveRequest("vqa");
    request.filters = {{"Objects", "*.vqo"}, {"Wavefront", "*.obj;*.OBJ"}, {"All", "*.*"}};
    request.typeSetsExtension = true;
    struct Case {
        const char* answered;
        int entry;
        const char* path;
    };
    const Case cases[] = {
        {"/d/ship.txt", 1, "/d/ship.obj"},
        {"/d/ship", 0, "/d/ship.vqo"},
        {"/d/.ship", 1, "/d/.ship.obj"},
        {"/d/ship.txt", 2, "/d/ship.txt"},  // all files names no extension
    };
    for (const Case& c : cases) {
        T::respond(T::answerPath(c.answered, c.entry));
        FileChoice got = chooseFile(request);
        EXPECT_EQ(got.path, c.path) << c.answered;
        EXPECT_EQ(got.name, pathLastComponent(c.path));
    }
}

TEST_F(ChooserTest, FolderNamesAndLastComponents) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/Projects", "Projects"},
        {"/home/ann/Projects/", "Projects"},
        {"/", "/"},
        {"plain", "plain"},
    };
    for (const auto& entry : cases) {
        const char* path = entry.first;
        const char* name = entry.second;
        T::respond([&](const T::ModalRequest& r) {
            EXPECT_EQ(r.kind, T::ModalKind::FolderChooser);
            r.answer->how = T::ChooserAnswer::How::Path;
            r.answer->path = path;
        });
        FileChoice c = chooseFolder(FileRequest{});
        EXPECT_TRUE(c.chosen);
        EXPECT_EQ(c.path, path);
        EXPECT_EQ(c.name, name) << path;
    }
}

TEST_F(ChooserTest, OwnerTakesNoInputWhileAChooserIsUpAndGetsTheKeyboardBack) {
    Win* owner = top("owner");
    Win* field = child("field", owner, {10, 10, 100, 30});
    setFocus(field);
    bool enabledDuring = true;
    Win* focusDuring = field;
    T::respond([&](const T::ModalRequest& r) {
        enabledDuring = isEnabled(owner);
        focusDuring = focusWin();
        r.answer->how = T::ChooserAnswer::How::Color;
        r.answer->color = {1, 2, 3};
    });
    Rgb custom[16]{};
    std::optional<Rgb> c = chooseColor(colorRequest(owner, {9, 9, 9}, custom, false));
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(focusDuring, nullptr);
    EXPECT_TRUE(isEnabled(owner));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c, (Rgb{1, 2, 3}));

    // The chooser is no window of the layer's, so the owner stays active throughout; the focus
    // comes back to the window that had it, and the display is asked to give the owner the
    // keyboard again. So after each chooser, a second one included (a file chooser cancelled).
    auto* headless = dynamic_cast<HeadlessBackend*>(backend());
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(focusWin(), field);
    EXPECT_EQ(activeWin(), owner);
    const int asked = headless->changeCount(TopLevelChange::Activation);
    T::respond(T::answerCancel());
    FileRequest open;
    open.owner = field;
    EXPECT_FALSE(chooseFile(open).chosen);
    EXPECT_EQ(focusWin(), field);
    EXPECT_EQ(headless->changeCount(TopLevelChange::Activation), asked + 1);

    // A window that had the focus and went meanwhile gets nothing back; the owner keeps the
    // activation.
    T::respond([&](const T::ModalRequest& r) {
        destroyWin(field);
        r.answer->how = T::ChooserAnswer::How::Cancel;
    });
    EXPECT_FALSE(chooseFile(open).chosen);
    EXPECT_EQ(focusWin(), nullptr);
    EXPECT_EQ(activeWin(), owner);

    // A disabled owner stays disabled after the chooser.
    enableWin(owner, false);
    T::respond(T::answerCancel());
    EXPECT_FALSE(chooseColor(colorRequest(owner, {}, nullptr, false)).has_value());
    EXPECT_FALSE(isEnabled(owner));
}

TEST_F(ChooserTest, ColourResponderSeesTheRequest) {
    Rgb custom[16]{};
    custom[15] = {200, 100, 50};
    T::respond([&](const T::ModalRequest& r) {
        ASSERT_EQ(r.kind, T::ModalKind::ColorChooser);
        ASSERT_NE(r.color, nullptr);
        EXPECT_EQ(r.color->initial, (Rgb{10, 20, 30}));
        EXPECT_TRUE(r.color->fullOpen);
        EXPECT_EQ(r.color->custom[15], (Rgb{200, 100, 50}));
        r.answer->how = T::ChooserAnswer::How::Color;
        r.answer->color = r.color->custom[15];
    });
    auto c = chooseColor(colorRequest(nullptr, {10, 20, 30}, custom, true));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c, (Rgb{200, 100, 50}));

    EXPECT_FALSE(chooseColor(ColorRequest{}).has_value());
    EXPECT_EQ(unanswered.size(), 1u);
}

}  // namespace
}  // namespace uitest
