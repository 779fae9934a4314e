// Document windows on a real display: a frame with its client and two toolkit document windows,
// their self-drawn frames as the screen shows them, and a click on a caption.

#include <memory>
#include <string>

#include "display_fixture.h"
#include "platform/draw/canvas.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/paint.h"
#include "platform/ui/screen.h"
#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window_proc.h"
#include "tests/test_folders.h"

namespace displaytest {
namespace {

using platform::Rgb;
using platform::Win;

Win* mdiDisplayClient = nullptr;

intptr_t mdiDisplayFrameProc(Win* win, platform::Msg& msg) {
    return platform::defFrameProc(win, mdiDisplayClient, msg);
}

// Screen pixels of a window's rectangle that differ from what the layer drew there.
int screenDifferences(Win* client) {
    platform::Rect r = platform::windowRect(client);
    platform::Bitmap shown = platform::grabScreen(r);
    int differ = 0;
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            if (shown.pixel(x, y) != platform::windowPixel(client, {x, y})) ++differ;
        }
    }
    return differ;
}

TEST_F(DisplayTest, DocumentWindowsShowTheirFramesAndACaptionClickActivates) {
    ASSERT_EQ(platform::registerClass({.name = "mdi-display-frame",
                                       .proc = &mdiDisplayFrameProc,
                                       .background = Rgb{238, 238, 238}}),
              1);
    Win* frame = platform::createWin({.className = "mdi-display-frame",
                                      .kind = platform::WinKind::TopLevel,
                                      .rect = {100, 100, 740, 580},
                                      .title = "Frame"});
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(platform::MenuBar::attach(frame, platform::Menu::load(100)));
    platform::Menu* windowMenu = platform::MenuBar::of(frame)->submenuAt(4);
    mdiDisplayClient = platform::createMdiClient(frame, 3244, windowMenu, 5004);
    ASSERT_NE(mdiDisplayClient, nullptr);
    vqSetAppWindows(frame, mdiDisplayClient, nullptr);

    // Two toolkit document windows, each filling its client area with its own colour.
    RecWindow::Options o;
    o.mdiChild = true;
    auto a = std::make_unique<RecWindow>(log, "a", vqRect(0, 0, 280, 180), nullptr, o);
    auto b = std::make_unique<RecWindow>(log, "b", vqRect(0, 0, 300, 200), nullptr, o);
    Win* aw = a->getNativeHandle();
    Win* bw = b->getNativeHandle();
    ASSERT_TRUE(aw && bw);
    a->setName("Scene");
    platform::setWinText(aw, "Scene");
    platform::setWinText(bw, "Render 1");
    for (const auto& entry :
         {std::pair{a.get(), Rgb{250, 240, 200}}, std::pair{b.get(), Rgb{200, 230, 250}}}) {
        auto* const w = entry.first;
        const Rgb colour = entry.second;
        w->drawHook = [w, colour](vqEvent&) {
            platform::WindowCanvas wc(w->getNativeHandle());
            wc.canvas().fillRect(platform::clientRect(w->getNativeHandle()),
                                 platform::Brush::solid(colour));
        };
    }
    // The toolkit asked for the client areas' sizes; the frames lie around them.
    EXPECT_EQ(platform::clientRect(aw), (platform::Rect{0, 0, 280, 180}));
    EXPECT_EQ(platform::clientRect(bw), (platform::Rect{0, 0, 300, 200}));
    platform::moveWin(aw, {20, 20});
    platform::moveWin(bw, {200, 120});
    platform::showWin(frame, true);
    platform::setForeground(frame);
    settle();

    EXPECT_EQ(platform::mdiActiveChild(mdiDisplayClient), bw);
    EXPECT_EQ(windowMenu->text(5004), "&1 Scene");
    EXPECT_EQ(windowMenu->flags(5005), platform::MenuItemFlag::Checked);
    EXPECT_EQ(screenDifferences(mdiDisplayClient), 0);
    // A caption pixel right of the titles: B's shows the active colour, A's the other one.
    platform::Point aCaption = platform::mapPoint(aw, nullptr, {200, -14});
    platform::Point bCaption = platform::mapPoint(bw, nullptr, {200, -14});
    std::optional<Rgb> activeColour = platform::screenPixel(bCaption);
    std::optional<Rgb> inactiveColour = platform::screenPixel(aCaption);
    ASSERT_TRUE(activeColour && inactiveColour);
    EXPECT_NE(*activeColour, *inactiveColour);
    platform::test::snapshot(frame, screenshotFolder() + "/display/mdi.png");

    // A click on A's caption activates it, raises it and tells the toolkit.
    user({"mousemove", std::to_string(aCaption.x), std::to_string(aCaption.y)});
    user({"click", "1"});
    EXPECT_EQ(platform::mdiActiveChild(mdiDisplayClient), aw);
    EXPECT_EQ(vqGetActiveWindow(), a.get());
    EXPECT_EQ(platform::children(mdiDisplayClient).front(), aw);
    EXPECT_EQ(platform::screenPixel(aCaption), activeColour);
    EXPECT_EQ(platform::screenPixel(bCaption), inactiveColour);
    EXPECT_EQ(screenDifferences(mdiDisplayClient), 0);

    b.reset();
    a.reset();
    vqSetAppWindows(nullptr, nullptr, nullptr);
    platform::destroyWin(frame);
    mdiDisplayClient = nullptr;
}

}  // namespace
}  // namespace displaytest
