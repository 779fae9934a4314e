// The "Attention !" message box, the caption maker and the UI-state base.

#include <algorithm>
#include <string>

#include "core/command_io.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/dialogs/vq_message_box.h"
#include "toolkit/graphics/vq_layer_rect.h"
#include "toolkit/window/vq_ui_state.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;

class MessageTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The toolkit's own box, not the recording shell.
        useToolkitMessageBox();
    }
    void TearDown() override {
        platform::test::whenIdle(nullptr);
        vqSetAlertsSuppressed(false);
        ToolkitTest::TearDown();
    }

    // Shows a message; while its loop waits, `answer` sees the box once and answers it.
    void showAndAnswer(const char* text, vqWindow* owner,
                       std::function<void(vqMessageBox*)> answer) {
        bool answered = false;
        platform::test::whenIdle([&] {
            auto* box = dynamic_cast<vqMessageBox*>(vqGetMessageBox());
            if (!box || answered) return false;
            answered = true;
            seen.push_back(box);
            answer(box);
            return true;
        });
        vqMessage(text, owner);
        platform::test::whenIdle(nullptr);
        EXPECT_TRUE(answered) << text;
    }

    std::vector<vqMessageBox*> seen;
};

TEST_F(MessageTest, TheBoxIsSizedToItsTextAndClosesByOkReturnSpaceEscapeOrClose) {
    struct Case {
        const char* how;
        std::function<void(vqMessageBox*)> answer;
    };
    auto clickOk = [](vqMessageBox* box) {
        vqRect b = box->buttonRect();
        platform::test::mouse(box->getNativeHandle(), MouseAction::LeftClick,
                              {b.left() + 5, b.top() + 5});
    };
    const Case cases[] = {
        {"ok", clickOk},
        {"return", [](vqMessageBox*) { platform::test::key(platform::Key::Return); }},
        {"space", [](vqMessageBox*) { platform::test::key(platform::Key::Space); }},
        {"escape", [](vqMessageBox*) { platform::test::key(platform::Key::Escape); }},
        {"close", [](vqMessageBox* box) {
             platform::EventLoop::post(box->getNativeHandle(), platform::MsgKind::Close);
         }},
    };
    for (const Case& c : cases) {
        bool shownOk = false;
        showAndAnswer("\rUnable to complete the operation. (*5)", nullptr, [&](vqMessageBox* box) {
            EXPECT_TRUE(vqIsAlertShowing());
            EXPECT_EQ(platform::winText(box->getNativeHandle()), "Attention !");
            EXPECT_TRUE(platform::isVisible(box->getNativeHandle()));
            vqRect client;
            box->getClientRect(client);
            // The text's two lines and the button fit; the box is centred across the screen.
            EXPECT_GE(box->textRect().height(), 2 * 13);
            EXPECT_LT(client.height(), 150);
            EXPECT_EQ(box->buttonRect().bottom() + vqMessageBox::kBottomMargin, client.height());
            platform::Rect r = platform::windowRect(box->getNativeHandle());
            EXPECT_NEAR(r.left + r.width() / 2, 640, 1);
            shownOk = true;
            c.answer(box);
        });
        EXPECT_TRUE(shownOk) << c.how;
        EXPECT_FALSE(vqIsAlertShowing()) << c.how;
        EXPECT_EQ(vqGetMessageBox(), nullptr);
    }
}

TEST_F(MessageTest, ATypedLetterOrAReleaseOutsideTheButtonLeavesTheBoxOpen) {
    int turns = 0;
    platform::test::whenIdle([&] {
        auto* box = dynamic_cast<vqMessageBox*>(vqGetMessageBox());
        if (!box) return false;
        vqRect b = box->buttonRect();
        platform::Win* w = box->getNativeHandle();
        switch (turns++) {
            case 0:
                platform::test::key(platform::Key::letter('X'));
                return true;
            case 1:
                platform::test::mouse(w, MouseAction::LeftDown, {b.left() + 3, b.top() + 3});
                platform::test::mouse(w, MouseAction::Move, {b.right() + 20, b.top() + 3});
                platform::test::mouse(w, MouseAction::LeftUp, {b.right() + 20, b.top() + 3});
                return true;
            case 2:
                EXPECT_FALSE(box->isDone());
                platform::test::key(platform::Key::Return);
                return true;
            default:
                return false;
        }
    });
    vqMessage("Still here?", nullptr);
    EXPECT_EQ(turns, 3);
}

TEST_F(MessageTest, ASecondMessageWhileOneIsShowingAndSuppressedMessagesAreDropped) {
    int boxes = 0;
    showAndAnswer("first", nullptr, [&](vqMessageBox*) {
        ++boxes;
        // Issued from inside the first box's loop (a timer or a paint): shows nothing.
        vqMessage("second", nullptr);
        EXPECT_EQ(dynamic_cast<vqMessageBox*>(vqGetMessageBox())->textRect().width() > 0, true);
        platform::test::key(platform::Key::Return);
    });
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(seen.size(), 1u);

    vqSetAlertsSuppressed(true);
    int created = vqWindow::createdWindowCount();
    vqMessage("never shown", nullptr);
    EXPECT_EQ(vqWindow::createdWindowCount(), created);
    vqSetAlertsSuppressed(false);
    vqSetAlertShowing(true);
    vqMessage("never shown either", nullptr);
    EXPECT_EQ(vqWindow::createdWindowCount(), created);
    vqSetAlertShowing(false);
}

// A test that requires responders answers the box through one, and one it did not expect ends at
// once with a report, where before it waited for a user (on a display, for ever).
TEST_F(MessageTest, WhileRespondersAreRequiredTheBoxIsAnsweredByOneOrReportedAndEnded) {
    namespace T = platform::test;
    std::vector<std::string> reports;
    T::onUnanswered([&](const std::string& what) { reports.push_back(what); });
    T::requireResponders(true);
    bool asked = false;
    T::respond([&](const T::ModalRequest& r) {
        asked = true;
        EXPECT_EQ(r.kind, T::ModalKind::MessageBox);
        auto* box = dynamic_cast<vqMessageBox*>(vqGetMessageBox());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(r.dialog, box->getNativeHandle());
        EXPECT_TRUE(platform::isVisible(r.dialog));
        EXPECT_EQ(box->message(), "answered");
        platform::test::key(platform::Key::Return);
    });
    vqMessage("answered", nullptr);
    EXPECT_TRUE(asked);
    EXPECT_EQ(T::pendingResponders(), 0);
    EXPECT_TRUE(reports.empty());

    // Should the box wait after all, this answers it, so that the test fails instead of hanging.
    int idleAnswers = 0;
    platform::test::whenIdle([&] {
        if (!vqGetMessageBox()) return false;
        ++idleAnswers;
        platform::test::key(platform::Key::Return);
        return true;
    });
    const int created = vqWindow::createdWindowCount();
    vqMessage("\rNobody expected this.", nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Nobody expected this."), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("no responder"), std::string::npos) << reports[0];
    // The box was made and went with its call; the next message shows again.
    EXPECT_EQ(vqWindow::createdWindowCount(), created + 1);
    EXPECT_EQ(vqGetMessageBox(), nullptr);
    EXPECT_FALSE(vqIsAlertShowing());
    EXPECT_EQ(idleAnswers, 0);

    // Without the requirement a queued responder is left for the dialog it was queued for.
    T::requireResponders(false);
    T::respond([](const T::ModalRequest&) { ADD_FAILURE() << "a dialog's responder was taken"; });
    showAndAnswer("as before", nullptr,
                  [](vqMessageBox*) { platform::test::key(platform::Key::Return); });
    EXPECT_EQ(T::pendingResponders(), 1);
    T::clearResponders();
    T::onUnanswered(nullptr);
}

TEST_F(MessageTest, EmptyAndVeryLongTextsStayOnTheScreen) {
    for (std::string text : {std::string(), std::string(100000, 'W'),
                             std::string(2000, '\r') + "end"}) {
        showAndAnswer(text.c_str(), nullptr, [&](vqMessageBox* box) {
            platform::Rect r = platform::windowRect(box->getNativeHandle());
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right, 1280);
            EXPECT_LE(r.bottom, 1024);
            EXPECT_GE(box->textRect().width(), vqMessageBox::kMinTextWidth);
            platform::test::key(platform::Key::Escape);
        });
    }
    showAndAnswer(nullptr, nullptr, [](vqMessageBox*) { platform::test::key(platform::Key::Escape); });
}

TEST_F(MessageTest, TheBoxStandsOverItsOwnerAWindowlessOwnersHostOrTheLoopWindow) {
    RecWindow* host = top("host", {600, 500, 1000, 800});
    RecWindow::Options o;
    o.windowless = true;
    RecWindow* inner = make("inner", {10, 10, 50, 30}, host, o);
    for (vqWindow* owner : {static_cast<vqWindow*>(inner), static_cast<vqWindow*>(host)}) {
        showAndAnswer("owned", owner, [&](vqMessageBox* box) {
            platform::Rect r = platform::windowRect(box->getNativeHandle());
            EXPECT_NEAR(r.left + r.width() / 2, 800, 1);
            // The owner's window takes no input while the box is up.
            EXPECT_FALSE(platform::isEnabled(host->getNativeHandle()));
            platform::test::key(platform::Key::Return);
        });
        EXPECT_TRUE(platform::isEnabled(host->getNativeHandle()));
    }
}

TEST_F(MessageTest, InstalledMessagesAnswerTheProgramsMessages) {
    {
        UserMessagesRecorder recorder;
        userMessages().showMessage("to the recorder", nullptr);
        EXPECT_EQ(recorder.messages, std::vector<std::string>{"to the recorder"});
    }
    // The recorder's scope ended: the toolkit's box answers again.
    showAndAnswer("to the box", nullptr, [](vqMessageBox*) {
        platform::test::key(platform::Key::Return);
    });
    // The toolkit's own messages reach the installed box too.
    bool answered = false;
    platform::test::whenIdle([&] {
        if (!vqGetMessageBox() || answered) return false;
        answered = true;
        platform::test::key(platform::Key::Return);
        return true;
    });
    showMessage("Double create!");
    EXPECT_TRUE(answered);
}

TEST_F(MessageTest, TheCaptionMakerAndTheCaptionsLook) {
    RecWindow* p = top("p", {0, 0, 300, 200});
    p->logOther = false;
    p->logMoves = false;
    std::unique_ptr<vqCaption> caption(vqMakeCaption(p, 10, 20, 100, "Size"));
    ASSERT_NE(caption, nullptr);
    vqRect r;
    caption->getRect(r);
    EXPECT_EQ(r, vqRect(10, 20, 110, 35));
    EXPECT_EQ(caption->getId(), -1);
    EXPECT_STREQ(caption->getName(), "Size");
    EXPECT_EQ(caption->alignment(), kCaptionLeft | kCaptionVerticalCenter);
    char type[260];
    caption->getTypeName(type);
    EXPECT_STREQ(type, "vqCaption");

    // A fill colour without colour keeps the fill as it was; a background colour turns it on.
    EXPECT_FALSE(caption->isFillOn());
    caption->setFillColor(nullptr);
    EXPECT_FALSE(caption->isFillOn());
    vqColor blue(0, 0, 0xFFFF, vqColor::kRGB);
    caption->setBackgroundColor(blue, true);
    EXPECT_TRUE(caption->isFillOn());
    EXPECT_EQ(caption->fillColor(), blue);
    caption->setFontStyle(2);
    EXPECT_EQ(caption->fontStyle(), 3);
    caption->setFontStyle(9);
    EXPECT_EQ(caption->fontStyle(), 3);

    // Presses and releases reach neither the caption's parent nor the default handling.
    take();
    platform::test::mouse(caption->getNativeHandle(), MouseAction::LeftClick, {5, 5});
    platform::test::pumpUntilIdle();
    for (const std::string& line : take()) EXPECT_EQ(line.rfind("p:onCommand", 0), std::string::npos);

    // Filled and disabled: grey 0x80 text on the fill; not filled: black text.
    caption->setText("MMMM");
    caption->disable();
    caption->redrawMarked(true);
    platform::test::pumpUntilIdle();
    int grey = 0, black = 0;
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 100; ++x) {
            auto px = platform::windowPixel(caption->getNativeHandle(), {x, y});
            if (px == platform::Rgb{0x80, 0x80, 0x80}) ++grey;
            if (px == platform::Rgb{0, 0, 0}) ++black;
        }
    }
    EXPECT_GT(grey, 5);
    EXPECT_EQ(black, 0);
}

// A panel's state record supplies its keyword table; the base supplies the rest.
class PanelUIState : public vqUIState {
  public:
    CommandTable* getCommandTable() override { return classCommandTable<PanelUIState>(); }
};

TEST(UIState, TheBaseNamesItselfAndWritesNothing) {
    PanelUIState state;
    EXPECT_STREQ(state.getClassName(), "vqUIState");
    CommandIO io(&state);
    EXPECT_EQ(state.writeCommands(io), 0);
}

}  // namespace
}  // namespace tktest
