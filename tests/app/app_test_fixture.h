#pragma once
// The application on the headless window layer, with the user's folders in a temporary place:
// made and initialised for each test, and the dialogs answered as a user would: alerts and
// choosers by the responders a test queues (one nobody answers fails the test), message boxes
// recorded and closed with Return.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tolbrent_app.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "platform/ui/dialog.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/key.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_modal.h"
#include "tests/support/test_folders.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/dialogs/vq_message_box.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

namespace apptest {

// The headless window layer with a test clock, for each test.
class HeadlessLayerTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::Options options;
        options.testClock = true;
        ASSERT_EQ(platform::init(options), 0);
        vqSetAppWindows(nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        vqSetAppWindows(nullptr, nullptr, nullptr);
        // The controls' shared pictures go with the layer they were made on, as the program
        // frees them at its end.
        freePictureCache();
        platform::shutdown();
    }
};

// A frame window and its multiple-document client, registered with the loops for the object's
// life.
struct FrameAndClient {
    FrameAndClient()
        : frame(vqRect(0, 0, 900, 700), nullptr, "Frame", topLevel()),
          client(vqRect(0, 0, 900, 700), &frame, "Client") {
        frame.create();
        client.create();
        vqSetAppWindows(frame.getNativeHandle(), client.getNativeHandle(), nullptr);
    }
    ~FrameAndClient() { vqSetAppWindows(nullptr, nullptr, nullptr); }
    FrameAndClient(const FrameAndClient&) = delete;
    FrameAndClient& operator=(const FrameAndClient&) = delete;

    static vqWindowOptions topLevel() {
        vqWindowOptions options;
        options.topLevel = true;
        return options;
    }

    vqWindow frame;
    vqWindow client;
};

class AppTest : public HeadlessLayerTest {
  protected:
    void SetUp() override {
        HeadlessLayerTest::SetUp();
        platform::test::onUnanswered([](const std::string& what) { ADD_FAILURE() << what; });
        platform::test::whenIdle([this] { return onIdle(); });
        remake<TolbrentApp>();
    }
    void TearDown() override {
        EXPECT_EQ(platform::test::pendingResponders(), 0) << "an expected dialog did not come";
        platform::test::clearResponders();
        app.reset();
        platform::test::whenIdle(nullptr);
        HeadlessLayerTest::TearDown();
    }

    // The application replaced by one of the class, initialised.
    template <typename App>
    App& remake() {
        app.reset();
        auto made = std::make_unique<App>();
        App& typed = *made;
        app = std::move(made);
        EXPECT_TRUE(app->init());
        return typed;
    }

    // The scene manager on a fresh default document (no undo states).
    SceneX& newDocument(const char* name = "Untitled") {
        sceneManager().setDocument(std::unique_ptr<SceneX>(buildDefaultScene(name, nullptr)),
                                   nullptr);
        return *sceneManager().getDocumentScene();
    }
    OrvikSceneManager& sceneManager() { return *app->sceneManager(); }

    // A responder that clicks the alert's button (kAlertButton1, 2 or 3).
    static platform::test::Responder clickAlertButton(int buttonId, std::string* shownText) {
        return [buttonId, shownText](const platform::test::ModalRequest& request) {
            if (shownText) *shownText = platform::dialogItemText(request.dialog, 11);
            platform::test::mouse(platform::dialogItem(request.dialog, buttonId),
                                  platform::test::MouseAction::LeftClick, {5, 5});
        };
    }

    TestFolders folders;
    std::unique_ptr<TolbrentApp> app;
    // The message boxes shown, in order.
    std::vector<std::string> messages;
    // Run once on the next idle turn without a message box (inside a loop of the test's).
    std::function<void()> nextIdleStep;
    // Set when a loop never ended and was stopped.
    bool runaway = false;

  private:
    bool onIdle() {
        // The Return is handled before the next idle turn: a box still open is a new one.
        auto* box = dynamic_cast<vqMessageBox*>(vqGetMessageBox());
        if (box && !box->isDone()) {
            messages.push_back(box->message());
            platform::test::key(platform::Key::Return);
            return true;
        }
        if (!box && nextIdleStep) {
            std::function<void()> step = std::move(nextIdleStep);
            nextIdleStep = nullptr;
            step();
            return true;
        }
        if (++idleTurns_ > 20000) {
            runaway = true;
            platform::EventLoop::postQuit(-99);
            return true;
        }
        return false;
    }

    int idleTurns_ = 0;
};

}  // namespace apptest
