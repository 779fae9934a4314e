// Toolkit windows on an X display: where they appear, the input a user gives them through the X
// server, what the screen shows, and what is repainted when windows cover each other.

// GoogleTest comes before X, whose headers define names such as None and Bool as macros.
#include "display_fixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <sys/socket.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include "platform/beep.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/screen.h"
#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/window_focus.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/dialogs/vq_message_box.h"
#include "toolkit/graphics/vq_device.h"
#include "tests/test_folders.h"

namespace displaytest {
namespace {

using platform::Rgb;

vqColor color8(int r, int g, int b) {
    return vqColor(uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257), vqColor::kRGB);
}

// Paints a window white with a red block, a blue line and a word, so that pixels tell places.
void paintPattern(vqWindow* w) {
    vqPaintDevice device(w);
    vqRect client;
    w->getClientRect(client);
    vqBrush white(color8(255, 255, 255)), red(color8(220, 30, 30));
    device.fillRect(client, white);
    device.fillRect(vqRect(10, 10, 70, 50), red);
    vqColor blue = color8(20, 40, 200);
    vqPen pen(1, &blue);
    pen.selectInto(&device);
    device.moveTo(0, client.height() - 1);
    device.lineTo(client.width(), 0);
    pen.deselect();
    vqFont font(2);
    font.selectInto(&device);
    device.drawText("Tolbrent", vqRect(80, 10, 300, 40), 0);
}

// Where the X server has the window's top-left corner on the screen.
platform::Point xOrigin(platform::GtkBackend* gtk, vqWindow* w) {
    GdkWindow* gw = gtk_widget_get_window(gtk->widgetOf(w->getNativeHandle()));
    int x = -1, y = -1;
    gdk_window_get_origin(gw, &x, &y);
    return {x, y};
}

// Pixels of the screen that differ from the window's own surface.
int differences(vqWindow* w) {
    platform::Rect r = platform::windowRect(w->getNativeHandle());
    platform::Bitmap shown = platform::grabScreen(r);
    int differ = 0;
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            if (shown.pixel(x, y) != platform::windowPixel(w->getNativeHandle(), {x, y})) ++differ;
        }
    }
    return differ;
}

std::string shotPath(const std::string& name) {
    return screenshotFolder() + "/" + name + ".png";
}

// Puts key symbols on key codes that have none, for the life of the object.
class SpareKeys {
  public:
    SpareKeys(Display* x, std::vector<KeySym> symbols) : x_(x) {
        int first = 0, last = 0;
        XDisplayKeycodes(x, &first, &last);
        int per = 0;
        KeySym* map = XGetKeyboardMapping(x, KeyCode(first), last - first + 1, &per);
        for (int code = last; code >= first && codes_.size() < symbols.size(); --code) {
            bool empty = true;
            for (int i = 0; i < per; ++i)
                empty = empty && map[(code - first) * per + i] == NoSymbol;
            if (empty) codes_.push_back(code);
        }
        XFree(map);
        if (codes_.size() != symbols.size()) return;
        for (size_t i = 0; i < codes_.size(); ++i)
            XChangeKeyboardMapping(x, codes_[i], 1, &symbols[i], 1);
        XSync(x, False);
        ok_ = true;
    }
    ~SpareKeys() {
        KeySym none = NoSymbol;
        for (int code : codes_)
            XChangeKeyboardMapping(x_, code, 1, &none, 1);
        XSync(x_, False);
    }
    bool ok() const { return ok_; }

  private:
    Display* x_;
    std::vector<int> codes_;
    bool ok_ = false;
};

Log only(const Log& all, const std::string& prefix) {
    Log out;
    for (const std::string& line : all) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

TEST_F(DisplayTest, WindowsAppearAtTheirRectanglesAndTheScreenShowsWhatTheLayerDrew) {
    EXPECT_EQ(platform::screenSize(),
              (platform::Size{XDisplayWidth(GDK_DISPLAY_XDISPLAY(gtk->display()), 0),
                              XDisplayHeight(GDK_DISPLAY_XDISPLAY(gtk->display()), 0)}));
    EXPECT_EQ(platform::screenDepth(), 24);
    // GTK took the user's locale, but numbers are written with a point.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char number[16];
    std::snprintf(number, sizeof number, "%g", 0.5);
    EXPECT_STREQ(number, "0.5");

    RecWindow* a = window("a", {100, 120, 420, 360});
    RecWindow* b = window("b", {500, 80, 700, 230});
    for (RecWindow* w : {a, b})
        w->drawHook = [w](vqEvent&) { paintPattern(w); };
    settle();
    EXPECT_EQ(xOrigin(gtk, a), (platform::Point{100, 120}));
    EXPECT_EQ(xOrigin(gtk, b), (platform::Point{500, 80}));
    EXPECT_EQ(differences(a), 0);
    EXPECT_EQ(differences(b), 0);
    EXPECT_EQ(platform::screenPixel({100 + 20, 120 + 20}), (Rgb{220, 30, 30}));

    // Moved by the program: the X window follows, and shows the same pixels.
    a->moveTo(150, 300);
    settle();
    EXPECT_EQ(xOrigin(gtk, a), (platform::Point{150, 300}));
    EXPECT_EQ(differences(a), 0);
    platform::test::snapshot(a->getNativeHandle(), shotPath("display/window-layer"));
    platform::Bitmap screen = platform::grabScreen({0, 0, 800, 600});
    EXPECT_EQ(screen.pixel(150 + 20, 300 + 20), (Rgb{220, 30, 30}));
}

TEST_F(DisplayTest, PointerInputReachesTheToolkitAsTheEventsTheToolkitDefines) {
    RecWindow* a = window("a", {100, 100, 400, 300});
    a->logOther = false;
    a->drawHook = [a](vqEvent&) { paintPattern(a); };
    settle();
    take();

    // The window holds the capture while the button is down, as a drag does.
    a->hooks["onMouseDown"] = [a](vqEvent&) -> std::optional<bool> {
        a->captureMouse();
        return std::nullopt;
    };
    a->hooks["onMouseUp"] = [a](vqEvent&) -> std::optional<bool> {
        a->releaseMouse();
        return std::nullopt;
    };
    user({"mousemove", "150", "160"});
    user({"mousedown", "1"});
    user({"mousemove", "180", "170"});  // a drag
    user({"mouseup", "1"});
    Log l = only(take(), "a:onMouse");
    // Moves may come more than once; presses and releases once, in order.
    l.erase(std::unique(l.begin(), l.end()), l.end());
    EXPECT_EQ(l, (Log{"a:onMouseMove(50,60)", "a:onMouseDown(50,60)", "a:onMouseMove(80,70)",
                      "a:onMouseUp(80,70)"}));

    // With the capture, a drag keeps coming to the window outside it.
    user({"mousedown", "1"});
    user({"mousemove", "450", "350"});
    user({"mouseup", "1"});
    l = take();
    EXPECT_NE(std::find(l.begin(), l.end(), "a:onMouseUp(350,250)"), l.end()) << l.size();

    // The wheel: a notch away from the user is -1 to the toolkit, towards it +1.
    user({"mousemove", "150", "160"});
    take();
    user({"click", "4"});
    user({"click", "5"});
    EXPECT_EQ(only(take(), "a:onMouseWheel"),
              (Log{"a:onMouseWheel(0,-1)", "a:onMouseWheel(0,1)"}));

    // Two quick clicks: the second press is a double click.
    user({"click", "--repeat", "2", "--delay", "60", "1"});
    l = take();
    Log presses;
    for (const std::string& s : l) {
        if (s.find("Move") == std::string::npos && s.find("Focus") == std::string::npos)
            presses.push_back(s);
    }
    EXPECT_EQ(presses, (Log{"a:onMouseDown(50,60)", "a:onMouseUp(50,60)",
                            "a:onDoubleClick(50,60)", "a:onMouseUp(50,60)"}));

    // Leaving the window: the toolkit hears of it as a move far outside.
    user({"mousemove", "600", "600"});
    EXPECT_EQ(only(take(), "a:onMouseMove(-100"), (Log{"a:onMouseMove(-100,-100)"}));
}

TEST_F(DisplayTest, TypedKeysAndTextAsciiNonAsciiAndThroughTheInputMethod) {
    RecWindow* a = window("a", {100, 100, 400, 300});
    a->logOther = false;
    a->logMoves = false;
    settle();
    user({"mousemove", "200", "200"});
    user({"click", "1"});  // activates the window; the focus comes with it
    take();

    user({"type", "--delay", "20", "aZ"});
    user({"key", "Left", "Delete"});
    EXPECT_EQ(only(take(), "a:onKeyDown"), (Log{"a:onKeyDown(97)", "a:onKeyDown(90)",
                                                "a:onKeyDown(1037)", "a:onKeyDown(1046)"}));
    // Characters no key of the layer stands for arrive as text: a keyboard with é and 中 on
    // two spare keys (xdotool's own spare-key trick races with the toolkit reading the map).
    {
        SpareKeys spare(GDK_DISPLAY_XDISPLAY(gtk->display()), {0xE9, 0x1004E2D});
        ASSERT_TRUE(spare.ok());
        settle();
        user({"type", "--delay", "20", "é中"});
    }
    EXPECT_EQ(only(take(), "a:onKeyDown"), (Log{"a:onKeyDown(233)", "a:onKeyDown(20013)"}));
    // The input method's own way to a character: Ctrl+Shift+U, its code, Space.
    user({"key", "ctrl+shift+u"});
    user({"type", "--delay", "20", "4e2d"});
    user({"key", "space"});
    EXPECT_EQ(only(take(), "a:onKeyDown"), (Log{"a:onKeyDown(20013)"}));

    // Key state is read from the X server, before the loop has taken the input.
    ASSERT_TRUE(xdo({"keydown", "shift"}));
    platform::test::syncDisplay();
    EXPECT_TRUE(platform::isKeyDownNow(platform::Key::Shift));
    ASSERT_TRUE(xdo({"keyup", "shift"}));
    platform::test::syncDisplay();
    EXPECT_FALSE(platform::isKeyDownNow(platform::Key::Shift));
    ASSERT_TRUE(xdo({"mousedown", "1"}));
    EXPECT_TRUE(platform::isKeyDownNow(platform::Key::LButton));
    ASSERT_TRUE(xdo({"mouseup", "1"}));
    EXPECT_FALSE(platform::isKeyDownNow(platform::Key::LButton));
    EXPECT_EQ(platform::cursorPos(), (platform::Point{200, 200}));
    settle();
}

// A shortcut held while it opens a window of the display's toolkit (a file chooser) is released
// in that window; back in the layer's window the modifiers are up again, not added to every key.
TEST_F(DisplayTest, ModifiersReleasedInAnotherWindowAreUpAtTheNextKey) {
    RecWindow* a = window("a", {100, 100, 400, 300});
    a->logOther = false;
    a->logMoves = false;
    settle();
    user({"mousemove", "200", "200"});
    user({"click", "1"});
    user({"keydown", "ctrl+shift"});
    EXPECT_TRUE(platform::isKeyDown(platform::Key::Shift));
    EXPECT_TRUE(platform::isKeyDown(platform::Key::Ctrl));

    GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_move(GTK_WINDOW(other), 600, 100);
    gtk_widget_show(other);
    settle();
    const std::string otherId =
        std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(other)));
    user({"windowfocus", "--sync", otherId, "keyup", "ctrl+shift"});
    gtk_widget_destroy(other);
    settle();
    take();

    user({"click", "1"});
    user({"key", "s"});
    EXPECT_EQ(only(take(), "a:onKeyDown"), (Log{"a:onKeyDown(115)"}));
    EXPECT_FALSE(platform::isKeyDown(platform::Key::Shift));
    EXPECT_FALSE(platform::isKeyDown(platform::Key::Ctrl));
}

TEST_F(DisplayTest, UncoveringAWindowShowsItAgainFromItsSurfaceAndDamageBlitsOnlyItsArea) {
    RecWindow* a = window("a", {50, 50, 450, 350});
    RecWindow* b = window("b", {300, 200, 600, 500});
    int drawsOfA = 0;
    a->drawHook = [&](vqEvent&) {
        ++drawsOfA;
        paintPattern(a);
    };
    b->drawHook = [b](vqEvent&) {
        vqPaintDevice d(b);
        vqBrush green(color8(0, 160, 0));
        vqRect c;
        b->getClientRect(c);
        d.fillRect(c, green);
    };
    settle();
    platform::raiseWin(b->getNativeHandle());
    settle();
    EXPECT_EQ(platform::screenPixel({350, 250}), (Rgb{0, 160, 0}));
    drawsOfA = 0;
    gtk->resetStats();

    b->hide();
    settle();
    EXPECT_EQ(drawsOfA, 0);  // the layer is not asked to paint
    EXPECT_EQ(gtk->stats().exposedPixels, 150 * 150);  // only the part b covered is shown again
    EXPECT_EQ(differences(a), 0);

    // Painting a 64 by 64 area sends that area, and only it, to the screen.
    gtk->resetStats();
    platform::Rect area{10, 10, 74, 74};
    platform::invalidate(a->getNativeHandle(), &area);
    platform::updateNow(a->getNativeHandle());
    settle();
    EXPECT_EQ(drawsOfA, 1);
    EXPECT_EQ(gtk->stats().blits, 1);
    EXPECT_EQ(gtk->stats().blitPixels, 64 * 64);
    EXPECT_EQ(gtk->stats().exposedPixels, 0);
    EXPECT_EQ(differences(a), 0);
}

TEST_F(DisplayTest, ResourceCursorsKeepTheirHotspots) {
    RecWindow* a = window("a", {100, 100, 300, 300});
    settle();
    user({"mousemove", "200", "200"});
    const platform::CursorResource* resource = platform::Resources::cursor(360);
    ASSERT_NE(resource, nullptr);
    platform::setCursor(platform::Cursor::fromResource(360));
    settle();
    Display* x = GDK_DISPLAY_XDISPLAY(gtk->display());
    int event = 0, error = 0;
    ASSERT_TRUE(XFixesQueryExtension(x, &event, &error));
    XFixesCursorImage* shown = XFixesGetCursorImage(x);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->xhot, resource->hotX);
    EXPECT_EQ(shown->yhot, resource->hotY);
    EXPECT_EQ(shown->width, resource->image.width);
    XFree(shown);
    (void)a;

    // The beep reaches the display (and is counted).
    int beeps = platform::beepCount();
    platform::beep();
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}

TEST_F(DisplayTest, TheMessageBoxIsAWindowOnTheScreenClosedByClickingOk) {
    RecWindow* owner = window("owner", {200, 150, 800, 550});
    owner->drawHook = [owner](vqEvent&) { paintPattern(owner); };
    settle();
    bool clicked = false;
    int differ = -1;
    platform::Point okOnScreen{};
    // Answered from a timer, as a user would, while the box's own loop runs.
    platform::EventLoop::setTimer(nullptr, 0, 50, [&](platform::Win*, int id, uint32_t) {
        platform::EventLoop::killTimer(nullptr, id);
        auto* box = dynamic_cast<vqMessageBox*>(vqGetMessageBox());
        if (!box) return;
        platform::test::syncDisplay();
        differ = differences(box);
        platform::test::snapshot(box->getNativeHandle(), shotPath("display/message-box"));
        vqRect ok = box->buttonRect();
        okOnScreen = platform::mapPoint(box->getNativeHandle(), nullptr,
                                        {ok.left() + ok.width() / 2, ok.top() + ok.height() / 2});
        clicked = xdo({"mousemove", std::to_string(okOnScreen.x), std::to_string(okOnScreen.y),
                       "click", "1"});
    });
    // Should the click never arrive, Escape ends the box instead of hanging the test.
    platform::EventLoop::setTimer(nullptr, 0, 5000, [](platform::Win*, int id, uint32_t) {
        platform::EventLoop::killTimer(nullptr, id);
        if (vqGetMessageBox()) platform::test::key(platform::Key::Escape);
    });
    vqMessage("\rThe file could not be read.\rIt may be damaged.", owner);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(vqGetMessageBox(), nullptr);
    EXPECT_FALSE(vqIsAlertShowing());
    // It stood over its owner.
    platform::Rect o = platform::windowRect(owner->getNativeHandle());
    EXPECT_GT(okOnScreen.x, o.left);
    EXPECT_LT(okOnScreen.x, o.right);
}

TEST_F(DisplayTest, InputForAWindowDestroyedWhileItWaitedGoesNowhere) {
    RecWindow* a = window("a", {100, 100, 300, 300});
    settle();
    ASSERT_TRUE(xdo({"mousemove", "150", "150", "click", "1", "type", "xyz"}));
    destroy(a);  // the X server holds the input; the window is gone when it arrives
    settle();
    take();
    RecWindow* b = window("b", {100, 100, 300, 300});
    settle();
    user({"mousemove", "160", "160"});
    EXPECT_FALSE(take().empty());  // the new window at the same place works as usual
    (void)b;
}

TEST_F(DisplayTest, LosingTheDisplayConnectionEndsTheProgramWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RecWindow* a = window("a", {100, 100, 300, 300});
            settle();
            (void)a;
            ::shutdown(ConnectionNumber(GDK_DISPLAY_XDISPLAY(gtk->display())), SHUT_RDWR);
            for (int i = 0; i < 1000; ++i) {
                platform::test::syncDisplay(100);
                platform::test::pumpUntilIdle();
            }
        },
        testing::ExitedWithCode(platform::DisplayLostExitCode),
        "connection to the X display was lost");
}

}  // namespace
}  // namespace displaytest
