// The image well: its stock pictures, setImage's choice of thumbnail, the click with its dialog,
// Shift+click, drag and drop between wells, and its drawing.

#include "toolkit/controls/vq_picture_chooser.h"

#include <memory>
#include <optional>
#include <set>

#include "platform/ui/paint.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;

constexpr int kId = 12;
constexpr const char* kPrompt = "Image or Movie Selected: ";

// The shell's file dialog and image reader, answered by the test.
class ImageShell : public FakeShell {
  public:
    bool chooseFileOfTypes(int count, const int* types, const char* startText, const char* title,
                           std::string& chosen) override {
        asked.push_back({std::vector<int>(types, types + count), startText, title});
        if (!answer) return false;
        chosen = *answer;
        return true;
    }
    bool moviesAvailable() override { return movies; }
    bool canReadImageFile(const char* path) override { return readable.count(path) != 0; }
    bool loadPictureFromImageFile(const char* path, int w, int h, vqPicture& picture) override {
        loads.push_back(std::string(path) + " " + std::to_string(w) + "x" + std::to_string(h));
        if (!readable.count(path)) return false;
        const float red[3] = {1.0f, 0.0f, 0.0f};
        picture.fill(red);
        return true;
    }

    struct Ask {
        std::vector<int> types;
        std::string startText, title;
    };
    std::vector<Ask> asked;
    std::vector<std::string> loads;
    std::optional<std::string> answer;  // none: cancelled
    std::set<std::string> readable;
    bool movies = false;
};

class PictureChooserTest : public ControlHostTest {
  protected:
    void TearDown() override {
        owned.clear();
        freePictureCache();
        ControlHostTest::TearDown();
    }
    vqPictureChooser* chooser(const vqRect& r = {20, 20, 84, 84}, int id = kId,
                              bool images = true) {
        owned.push_back(std::make_unique<vqPictureChooser>(
            r, parent, id, vqPictureChooserOptions{.imagesFlag = images, .prompt = kPrompt}));
        test::pumpUntilIdle();
        take();
        return static_cast<vqPictureChooser*>(owned.back().get());
    }
    // The changes the choosers told the parent, as "id:path".
    std::vector<std::string> changed() {
        std::vector<std::string> out;
        const std::string prefix = "parent:onControlChange(";
        for (const std::string& line : take()) {
            if (line.rfind(prefix, 0) != 0) continue;
            const size_t colon = line.find(':', prefix.size());
            const std::string text = "text \"";
            const size_t at = line.find(text, colon);
            EXPECT_EQ(at, colon + 1) << "a path, and nothing else: " << line;
            if (at == std::string::npos) continue;
            out.push_back(line.substr(prefix.size(), colon - prefix.size()) + ":" +
                          line.substr(at + text.size(), line.size() - at - text.size() - 2));
        }
        return out;
    }
    void click(vqWindow* w, uint32_t mods = 0) {
        test::mouse(w->getNativeHandle(), MouseAction::LeftClick, {10, 10}, mods);
        test::pumpUntilIdle();
    }

    ImageShell images;
    ScopedService<vqShellServices> installed{images};
    std::vector<std::unique_ptr<vqDragCtl>> owned;
};

TEST_F(PictureChooserTest, AnEmptyWellShowsTheStockPictureForItsWidth) {
    struct Case {
        vqRect rect;
        int stock;
    };
    for (Case c : {Case{{0, 0, 64, 64}, 28100}, Case{{0, 0, 35, 20}, 28100},
                   Case{{0, 0, 34, 34}, 28103}}) {
        vqPictureChooser* w = chooser(c.rect);
        ASSERT_NE(w->getThumbnail(), nullptr);
        EXPECT_EQ(w->getThumbnail()->getResourceId(), c.stock) << c.rect.width();
        EXPECT_EQ(w->getPath(), nullptr);
        EXPECT_EQ(w->getDragData(), vqPictureChooser::kDragData);
        EXPECT_STREQ(w->getPrompt(), kPrompt);
    }
}

TEST_F(PictureChooserTest, SetImageTakesThePictureTheStockOrTheFile) {
    images.readable = {"/pictures/sky.png"};
    vqPicture given(10, 8, 24);
    struct Case {
        const char* name;
        int width;
        const char* path;
        const vqPicture* picture;
        const char* keptPath;  // null: none
        int resource;          // the thumbnail's bitmap, 0: pixels of its own
        int w, h;              // the thumbnail's size
    };
    const Case cases[] = {
        {"a picture given", 64, "/pictures/sky.png", &given, "/pictures/sky.png", 0, 10, 8},
        {"nothing", 64, "", nullptr, nullptr, 28100, 64, 64},
        {"null path", 30, nullptr, nullptr, nullptr, 28103, 30, 30},
        {"an internal name", 64, "|Wood", nullptr, "|Wood", 358, 64, 64},
        {"an internal name, narrow", 30, "|", nullptr, "|", 360, 30, 30},
        {"a file", 64, "/pictures/sky.png", nullptr, "/pictures/sky.png", 0, 64, 50},
        {"an unreadable file", 64, "/pictures/none.png", nullptr, "/pictures/none.png", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vqPictureChooser* w = chooser({0, 0, c.width, c.width == 64 ? 50 : 30});
        w->setImage("/old/path.png", nullptr);  // replaced by every case
        w->setImage(c.path, c.picture);
        if (c.keptPath)
            EXPECT_STREQ(w->getPath(), c.keptPath);
        else
            EXPECT_EQ(w->getPath(), nullptr);
        vqPicture* t = w->getThumbnail();
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t, c.picture);  // always a copy
        EXPECT_EQ(t->getResourceId(), c.resource);
        EXPECT_EQ(t->getWidth(), c.w);
        EXPECT_EQ(t->getHeight(), c.h);
    }
    // A file is read at the well's client size.
    EXPECT_EQ(images.loads.back(), "/pictures/none.png 64x50");
}

TEST_F(PictureChooserTest, SetImageWithItsOwnPathAndThumbnail) {
    images.readable = {"/p/a.png"};
    vqPictureChooser* w = chooser();
    w->setImage("/p/a.png", nullptr);
    w->setImage(w->getPath(), w->getThumbnail());
    EXPECT_STREQ(w->getPath(), "/p/a.png");
    EXPECT_EQ(w->getThumbnail()->getWidth(), 64);
}

TEST_F(PictureChooserTest, AClickRunsTheDialogAndTellsTheParent) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        bool readable;
        uint32_t mods;
        const char* path;  // after the click; null: none
        bool dialog;
        bool message;
        bool thumbnailRead;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false, 0, "/start/tree.png", true, false, false},
        {"a readable file", "/new/lake.jpg", true, 0, "/new/lake.jpg", true, false, true},
        {"an unreadable file", "/new/notes.txt", false, 0, nullptr, true, true, true},
        {"Shift: forgets the file", "/new/lake.jpg", true, platform::Mod::Shift, nullptr, false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        images = ImageShell();
        images.readable = {"/start/tree.png"};
        if (c.readable && c.answer) images.readable.insert(*c.answer);
        images.answer = c.answer;
        vqPictureChooser* w = chooser();
        w->setImage("/start/tree.png", nullptr);
        shell.messages.clear();
        images.loads.clear();
        take();
        click(w, c.mods);
        if (c.path)
            EXPECT_STREQ(w->getPath(), c.path);
        else
            EXPECT_EQ(w->getPath(), nullptr);
        EXPECT_EQ(changed(),
                  std::vector<std::string>{std::to_string(kId) + ":" + (c.path ? c.path : "")});
        ASSERT_EQ(images.asked.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(images.asked[0].title, "Select An Image");
            EXPECT_EQ(images.asked[0].startText, std::string(kPrompt) + "tree.png");
            EXPECT_EQ(images.asked[0].types, std::vector<int>{1});
        }
        EXPECT_EQ(images.messages, c.message ? std::vector<std::string>{"\rUnable to open this "
                                                                        "image.\r\rPlease select "
                                                                        "another image."}
                                             : std::vector<std::string>{});
        // A chosen file replaces the thumbnail with the file read at the thumbnail's size.
        EXPECT_EQ(images.loads.size(), c.thumbnailRead ? 1u : 0u);
        if (c.thumbnailRead) {
            EXPECT_EQ(images.loads[0], *c.answer + " 64x64");
        }
        ASSERT_NE(w->getThumbnail(), nullptr);
        owned.clear();
    }
}

TEST_F(PictureChooserTest, ClicksThatDoNothing) {
    images.answer = "/new/lake.jpg";
    images.readable = {"/new/lake.jpg"};
    vqPictureChooser* off = chooser({20, 20, 84, 84}, 1);
    off->disable();
    vqPictureChooser* noDialog = chooser({100, 20, 164, 84}, 2);
    noDialog->setDialogDisabled(true);
    click(off);
    click(noDialog);
    // Pressed on a well and released beside it: no click.
    vqPictureChooser* left = chooser({180, 20, 210, 50}, 3);
    test::mouse(left->getNativeHandle(), MouseAction::LeftDown, {10, 10});
    test::mouse(left->getNativeHandle(), MouseAction::Move, {10, 40});
    test::mouse(left->getNativeHandle(), MouseAction::LeftUp, {10, 40});
    test::pumpUntilIdle();
    EXPECT_TRUE(changed().empty());
    EXPECT_TRUE(images.asked.empty());
}

TEST_F(PictureChooserTest, TheDialogsFileTypes) {
    // Movies are offered where they can be read; a well without the images flag offers nothing,
    // so no dialog runs and the file stays.
    images.movies = true;
    vqPictureChooser* w = chooser({20, 20, 84, 84}, 1);
    click(w);
    ASSERT_EQ(images.asked.size(), 1u);
    EXPECT_EQ(images.asked[0].types, (std::vector<int>{1, 3}));
    EXPECT_EQ(images.asked[0].startText, kPrompt);  // no file yet

    images.readable = {"/keep/me.png"};
    vqPictureChooser* plain = chooser({100, 20, 164, 84}, 2, false);
    plain->setImage("/keep/me.png", nullptr);
    take();
    click(plain);
    EXPECT_EQ(images.asked.size(), 1u);
    EXPECT_STREQ(plain->getPath(), "/keep/me.png");
    EXPECT_EQ(plain->getThumbnail()->getWidth(), 64);
    EXPECT_EQ(changed(), std::vector<std::string>{"2:/keep/me.png"});
}

TEST_F(PictureChooserTest, DraggingOneWellOntoAnotherCopiesItsImage) {
    images.readable = {"/a/one.png"};
    vqPictureChooser* from = chooser({20, 20, 84, 84}, 1);
    vqPictureChooser* to = chooser({150, 20, 214, 84}, 2);
    from->setImage("/a/one.png", nullptr);
    take();
    // Pressed on the source, moved, and released over the target's (10, 10).
    auto drag = [&](vqWindow* source, vqWindow* target) {
        platform::Win* w = source->getNativeHandle();
        platform::Point there = platform::mapPoint(target->getNativeHandle(), w, {10, 10});
        test::mouse(w, MouseAction::LeftDown, {10, 10});
        test::mouse(w, MouseAction::Move, {20, 12});
        test::mouse(w, MouseAction::Move, there);
        test::mouse(w, MouseAction::LeftUp, there);
        test::pumpUntilIdle();
    };
    drag(from, to);
    EXPECT_STREQ(to->getPath(), "/a/one.png");
    ASSERT_NE(to->getThumbnail(), from->getThumbnail());
    EXPECT_EQ(to->getThumbnail()->pixel(5, 5), from->getThumbnail()->pixel(5, 5));
    EXPECT_STREQ(from->getPath(), "/a/one.png");  // the source keeps its own
    EXPECT_EQ(changed(), std::vector<std::string>{"2:/a/one.png"});
    EXPECT_TRUE(images.asked.empty());  // a drop is no click

    // A well without a file brings nothing, but the target still tells its parent.
    vqPictureChooser* empty = chooser({20, 100, 84, 164}, 3);
    drag(empty, to);
    EXPECT_STREQ(to->getPath(), "/a/one.png");
    EXPECT_EQ(changed(), std::vector<std::string>{"2:/a/one.png"});

    // Anything else is refused: nothing dropped, nothing told.
    owned.push_back(std::make_unique<vqPictureButton>(vqRect(20, 180, 84, 200), parent, 4,
                                                      vqPictureButtonOptions{.dragData = 3}));
    drag(owned.back().get(), to);
    EXPECT_STREQ(to->getPath(), "/a/one.png");
    EXPECT_TRUE(changed().empty());
}

TEST_F(PictureChooserTest, TheWellsLooks) {
    vqPictureChooser* w = chooser({20, 20, 84, 84});
    auto at = [&](int x, int y) {
        std::optional<platform::Rgb> p = platform::windowPixel(w->getNativeHandle(), {x, y});
        return p ? int64_t(p->r << 16 | p->g << 8 | p->b) : -1;
    };
    const int64_t black = 0, red = 0xFC0000, grey238 = 0xEEEEEE;
    struct Case {
        const char* name;
        bool highlighted, disabled;
        int64_t edge, inset1, inset2, inside;  // -2: the thumbnail's own pixel
    };
    const Case cases[] = {
        {"plain", false, false, black, -2, -2, -2},
        {"highlighted", true, false, black, red, red, -2},
        {"disabled", true, true, black, grey238, grey238, grey238},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->setHighlighted(c.highlighted);
        c.disabled ? w->disable() : w->enable();
        parent->redrawMarked(false);
        test::pumpUntilIdle();
        vqPicture* t = w->getThumbnail();
        auto expect = [&](int64_t want, int x, int y) {
            EXPECT_EQ(at(x, y), want == -2 ? t->pixel(x, y) : want) << x << "," << y;
        };
        expect(c.edge, 0, 0);
        expect(c.edge, 63, 30);
        expect(c.inset1, 1, 1);
        expect(c.inset2, 2, 30);
        expect(c.inside, 30, 30);
    }
}

}  // namespace
}  // namespace tktest
