// Controls and dialogs on an X display, driven through the X server: typing and selecting in an
// edit field, copying to and pasting from the X clipboard of another client, clicking a button
// and a check box, a tool tip after the hover delay, and an alert answered by a click.

// GoogleTest comes before X, whose headers define names such as None and Bool as macros.
#include "display_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/screen.h"
#include "platform/ui/test_snapshot.h"
#include "platform/ui/test_modal.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/dialogs/vq_alert.h"
#include "tests/test_folders.h"

namespace displaytest {
namespace {

// Another X client that reads the CLIPBOARD selection or owns it, on a thread of its own with its
// own connection, so that the program under test (this thread) can answer or ask meanwhile.
class ClipboardPeer {
  public:
    ClipboardPeer() : x_(XOpenDisplay(nullptr)) {
        if (!x_) return;
        win_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(x_, "CLIPBOARD", False);
        utf8_ = XInternAtom(x_, "UTF8_STRING", False);
        targets_ = XInternAtom(x_, "TARGETS", False);
        property_ = XInternAtom(x_, "PEER_CLIPBOARD", False);
    }
    ~ClipboardPeer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (x_) XCloseDisplay(x_);
    }
    bool ok() const { return x_ != nullptr; }

    // Starts asking for the clipboard's text; done() tells when the answer is in text().
    void startReading() {
        thread_ = std::thread([this] {
            XConvertSelection(x_, clipboard_, utf8_, property_, win_, CurrentTime);
            XFlush(x_);
            XEvent e;
            while (waitEvent(e)) {
                if (e.type != SelectionNotify) continue;
                if (e.xselection.property != 0) {
                    Atom type;
                    int format;
                    unsigned long count, after;
                    unsigned char* data = nullptr;
                    XGetWindowProperty(x_, win_, property_, 0, 1 << 20, True, AnyPropertyType,
                                       &type, &format, &count, &after, &data);
                    if (data) {
                        text_.assign(reinterpret_cast<char*>(data), count);
                        XFree(data);
                    }
                }
                break;
            }
            done_ = true;
        });
    }
    // Takes the clipboard with text and answers requests for it until destroyed.
    void own(const std::string& text) {
        text_ = text;
        XSetSelectionOwner(x_, clipboard_, win_, CurrentTime);
        XFlush(x_);
        thread_ = std::thread([this] {
            XEvent e;
            while (waitEvent(e)) {
                if (e.type != SelectionRequest) continue;
                XSelectionRequestEvent& r = e.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.display = r.display;
                reply.requestor = r.requestor;
                reply.selection = r.selection;
                reply.target = r.target;
                reply.time = r.time;
                reply.property = r.property ? r.property : r.target;
                if (r.target == targets_) {
                    Atom list[2] = {targets_, utf8_};
                    XChangeProperty(x_, r.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<unsigned char*>(list), 2);
                } else if (r.target == utf8_ || r.target == XA_STRING) {
                    XChangeProperty(x_, r.requestor, reply.property, r.target, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(text_.data()),
                                    int(text_.size()));
                } else {
                    reply.property = 0;
                }
                XSendEvent(x_, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                XFlush(x_);
            }
        });
    }
    bool done() const { return done_; }
    const std::string& text() const { return text_; }

  private:
    // The next event, or false once stopped or after ten quiet seconds.
    bool waitEvent(XEvent& e) {
        for (int waited = 0; !stop_ && waited < 10000; waited += 20) {
            if (XPending(x_)) {
                XNextEvent(x_, &e);
                return true;
            }
            pollfd p{ConnectionNumber(x_), POLLIN, 0};
            poll(&p, 1, 20);
        }
        return false;
    }

    Display* x_;
    Window win_ = 0;
    Atom clipboard_ = 0, utf8_ = 0, targets_ = 0, property_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::string text_;
};

Log commandsOf(const Log& all) {
    Log out;
    for (const std::string& line : all) {
        if (line.find(":onControlChange") != std::string::npos) out.push_back(line);
    }
    return out;
}

class ControlsDisplayTest : public DisplayTest {
  protected:
    void TearDown() override {
        controls.clear();
        DisplayTest::TearDown();
    }
    // Where a point of a window's client area is on the screen, for xdotool.
    static std::vector<std::string> at(platform::Win* w, platform::Point p) {
        platform::Point s = platform::mapPoint(w, nullptr, p);
        return {"mousemove", std::to_string(s.x), std::to_string(s.y)};
    }
    void clickAt(platform::Win* w, platform::Point p) {
        std::vector<std::string> args = at(w, p);
        args.insert(args.end(), {"click", "1"});
        user(args);
    }
    // Runs the loop for ms of real time.
    void runFor(uint32_t ms) {
        uint32_t start = platform::tickCount();
        while (platform::tickCount() - start < ms) {
            settle();
            platform::sleepMs(10);
        }
    }
    // An edit field of id 9 in w.
    vqEditField* editField(RecWindow* w, const vqRect& r, bool multiLine) {
        controls.push_back(
            std::make_unique<vqEditField>(r, w, 9, vqEditFieldOptions{.multiLine = multiLine}));
        return static_cast<vqEditField*>(controls.back().get());
    }
    std::vector<std::unique_ptr<vqWindow>> controls;
};

TEST_F(ControlsDisplayTest, TypingSelectingAndTheClipboardOfOtherPrograms) {
    RecWindow* w = window("w", {100, 100, 500, 300});
    vqEditField* field = editField(w, {20, 20, 320, 44}, false);
    platform::Win* native = field->getNativeHandle();
    settle();
    clickAt(native, {5, 10});
    EXPECT_TRUE(field->hasFocus());
    user({"type", "--delay", "20", "hello world"});
    EXPECT_EQ(platform::winText(native), "hello world");
    user({"key", "Return"});
    EXPECT_STREQ(field->committedText(), "hello world");
    EXPECT_EQ(commandsOf(take()), (Log{"w:onControlChange(9:text \"hello world\")"}));

    // Selecting "world" with the mouse from its end back to its start, then copying it for
    // another program.
    platform::setEditSelection(native, 11, 11);
    platform::Point end = platform::editCaretPoint(native);
    platform::setEditSelection(native, 6, 6);
    platform::Point start = platform::editCaretPoint(native);
    clickAt(native, {end.x + 3, 10});
    user({"sleep", "0.6"});  // no double click
    user({"mousedown", "1"});
    user(at(native, {start.x, 10}));
    user({"mouseup", "1"});
    platform::EditSelection sel = platform::editSelection(native);
    EXPECT_EQ(sel.start, 6);
    EXPECT_EQ(sel.end, 11);
    user({"key", "ctrl+c"});

    ClipboardPeer reader;
    ASSERT_TRUE(reader.ok());
    reader.startReading();
    for (int i = 0; i < 500 && !reader.done(); ++i) {
        settle();
        platform::sleepMs(10);
    }
    EXPECT_EQ(reader.text(), "world");

    // Pasting what another program holds.
    ClipboardPeer owner;
    ASSERT_TRUE(owner.ok());
    owner.own("pasted \xC3\xA9");
    platform::sleepMs(50);
    user({"key", "End", "ctrl+v"});
    EXPECT_EQ(platform::winText(native), "hello world" "pasted \xC3\xA9");
}

TEST_F(ControlsDisplayTest, AMultilineFieldBreaksLinesOnReturnAndCommitsOnTheKeypadsEnter) {
    RecWindow* w = window("w", {100, 100, 500, 300});
    vqEditField* field = editField(w, {20, 20, 320, 120}, true);
    platform::Win* native = field->getNativeHandle();
    settle();
    clickAt(native, {5, 10});
    ASSERT_TRUE(field->hasFocus());
    take();
    user({"type", "--delay", "20", "one"});
    user({"key", "Return"});
    user({"type", "--delay", "20", "two"});
    EXPECT_EQ(platform::winText(native), "one\r\ntwo");
    EXPECT_TRUE(commandsOf(take()).empty());
    user({"key", "KP_Enter"});
    EXPECT_STREQ(field->committedText(), "one\r\ntwo");
    EXPECT_EQ(commandsOf(take()), (Log{"w:onControlChange(9:text \"one\r\ntwo\")"}));
}

TEST_F(ControlsDisplayTest, ClickingAButtonAndACheckBox) {
    RecWindow* w = window("w", {100, 100, 500, 300});
    w->logMoves = false;
    controls.push_back(std::make_unique<vqButton>(vqRect(20, 20, 120, 44), w, 51,
                                                  vqButtonOptions{.label = "Render"}));
    controls.push_back(std::make_unique<vqCheckbox>(vqRect(20, 60, 200, 81), w, 52,
                                                    vqCheckboxOptions{.label = "Shadows"}));
    auto* box = static_cast<vqCheckbox*>(controls.back().get());
    settle();
    take();
    clickAt(controls[0]->getNativeHandle(), {50, 12});
    clickAt(box->getNativeHandle(), {6, 10});
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(commandsOf(take()),
              (Log{"w:onControlChange(51:click)", "w:onControlChange(52:bool true)"}));
    platform::test::snapshot(w->getNativeHandle(), screenshotFolder() +
                                                       "/display/button-and-checkbox.png");
}

TEST_F(ControlsDisplayTest, AToolTipAppearsAfterTheHoverDelayAndGoesWhenThePointerLeaves) {
    RecWindow* w = window("w", {100, 100, 500, 300});
    w->setToolTip("Renders the frame", false);
    platform::Win* tip = w->getToolTipControl();
    ASSERT_NE(tip, nullptr);
    settle();
    user(at(w->getNativeHandle(), {30, 10}));
    runFor(200);
    EXPECT_FALSE(platform::isVisible(tip));
    runFor(700);
    ASSERT_TRUE(platform::isVisible(tip));
    settle();
    platform::Rect r = platform::windowRect(tip);
    platform::Bitmap shown = platform::grabScreen(r);
    EXPECT_EQ(shown.pixel(r.width() / 2, 1), (platform::Rgb{255, 255, 225}));
    user(at(w->getNativeHandle(), {30, 150}));
    EXPECT_FALSE(platform::isVisible(tip));
}

TEST_F(ControlsDisplayTest, AnAlertIsAnsweredByClickingItsButton) {
    platform::test::requireResponders(true);
    bool clicked = false;
    platform::test::respond([&](const platform::test::ModalRequest& r) {
        platform::test::syncDisplay();
        platform::Win* no = platform::dialogItem(r.dialog, kAlertButton2);
        platform::Point p = platform::mapPoint(no, nullptr, {10, 8});
        clicked = xdo({"mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"});
    });
    EXPECT_EQ(vqAlert(nullptr, "\rSave the changes?", "Yes", "No", nullptr, 1, ""), 2);
    EXPECT_TRUE(clicked);
}

}  // namespace
}  // namespace displaytest
