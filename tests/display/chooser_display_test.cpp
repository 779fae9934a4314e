// The file and folder choosers on an X display: GTK's dialogs come up over their owner, a path
// typed by the user (xdotool) is chosen, and Escape cancels, emptying the path and name. A guard
// timer presses Escape should a dialog never close, so that a test fails instead of hanging.

// GoogleTest comes before X, whose headers define names such as None and Bool as macros.
#include "display_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "core/file_kind.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/test_modal.h"
#include "toolkit/dialogs/vq_file_dialogs.h"

namespace displaytest {
namespace {

namespace test = platform::test;
namespace fs = std::filesystem;

class ChooserDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir = fs::path(::testing::TempDir()) / ("choosers-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        std::ofstream(dir / "art.ai") << "%!PS\n";
        owner = window("owner", {100, 100, 400, 300});
        settle();
        take();
    }
    void TearDown() override {
        if (guard_) platform::EventLoop::killTimer(nullptr, guard_);
        if (keys_) platform::EventLoop::killTimer(nullptr, keys_);
        test::clearResponders();
        if (!dir.empty()) fs::remove_all(dir);
        DisplayTest::TearDown();
    }

    // Once the dialog titled `title` is on the screen, gives it the keyboard and presses `keys`
    // (pairs of xdotool arguments) in it, a pair at a time while the chooser waits: each waits for
    // the dialog to take the one before (a key may make the widget that takes the next one).
    void answerWithKeys(const std::string& title, std::vector<std::string> keys) {
        test::respond([this, title, keys](const test::ModalRequest& r) {
            ASSERT_NE(r.answer, nullptr);
            test::syncDisplay();
            shown = focusDialog(title);
            if (shown) {
                steps_ = keys;
                next_ = 0;
                keys_ = platform::EventLoop::setTimer(
                    nullptr, 0, 400, [this](platform::Win*, int id, uint32_t) {
                        if (next_ + 1 >= steps_.size()) {
                            platform::EventLoop::killTimer(nullptr, id);
                            keys_ = 0;
                            return;
                        }
                        xdo({steps_[next_], steps_[next_ + 1]});
                        next_ += 2;
                    });
            }
            guard(title);
        });
    }

    // Waits (wait set) until the dialog is on the screen, then gives it the keyboard.
    bool focusDialog(const std::string& title, bool wait = true) {
        std::vector<std::string> args{"search"};
        if (wait) args.push_back("--sync");
        for (const char* a : {"--onlyvisible", "--name"})
            args.emplace_back(a);
        args.push_back("^" + title + "$");
        for (const char* a : {"windowfocus", "--sync", "sleep", "0.3"})
            args.emplace_back(a);
        return xdo(args);
    }

    // Should the typed keys never close the dialog, Escape does after a few seconds, again every
    // few seconds until it is gone.
    void guard(const std::string& title) {
        guard_ = platform::EventLoop::setTimer(nullptr, 0, 10000,
                                               [this, title](platform::Win*, int, uint32_t) {
                                                   guarded = true;
                                                   if (focusDialog(title, false)) {
                                                       xdo({"key", "Escape"});
                                                   }
                                               });
    }

    fs::path dir;
    RecWindow* owner = nullptr;
    bool shown = false;
    bool guarded = false;

  private:
    int guard_ = 0;
    int keys_ = 0;
    std::vector<std::string> steps_;
    size_t next_ = 0;
};

TEST_F(ChooserDisplayTest, OpenDialogTakesATypedPath) {
    const int codes[] = {kFileKindIllustrator, kFileKindAllFiles};
    std::string file = (dir / "art.ai").string();
    // A '/' typed in the chooser opens its location field, which takes the rest.
    answerWithKeys("Import Artwork", {"type", "/", "type", file.substr(1), "key", "Return"});
    vqFileSpec chosen;
    EXPECT_TRUE(chosen.chooseFileOfTypes(2, codes, "Choose the artwork", "Import Artwork"));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(guarded);
    EXPECT_EQ(chosen.path, file);
    EXPECT_STREQ(chosen.name, "art.ai");
}

TEST_F(ChooserDisplayTest, SaveDialogAppendsTheExtensionToATypedName) {
    const int codes[] = {kFileKindProjectVqa};
    std::string typed = (dir / "scene").string();
    answerWithKeys("Save As", {"key", "ctrl+a", "type", typed, "key", "Return"});
    vqFileSpec chosen;
    int type = 0, index = 0;
    EXPECT_TRUE(chosen.chooseFileToSave(1, codes, nullptr, "Untitled", &type, &index));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(guarded);
    EXPECT_EQ(chosen.path, typed + ".vqa");
    EXPECT_STREQ(chosen.name, "scene.vqa");
    EXPECT_EQ(type, kFileKindProjectVqa);
}

TEST_F(ChooserDisplayTest, FolderDialogTakesATypedFolder) {
    std::string folder = (dir / "sub").string();
    answerWithKeys("Output Folder", {"type", "/", "type", folder.substr(1), "key", "Return"});
    vqFileSpec chosen;
    EXPECT_TRUE(chosen.chooseFolder("Output Folder", false));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(guarded);
    EXPECT_EQ(chosen.path, folder);
    EXPECT_STREQ(chosen.name, "sub");
}

TEST_F(ChooserDisplayTest, EscapeCancelsAndEmptiesPathAndName) {
    const int codes[] = {kFileKindAllFiles};
    vqFileSpec chosen((dir / "art.ai").string().c_str());
    answerWithKeys("Open Something", {"key", "Escape"});
    EXPECT_FALSE(chosen.chooseFileOfTypes(1, codes, nullptr, "Open Something"));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(guarded);
    EXPECT_STREQ(chosen.path, "");
    EXPECT_STREQ(chosen.name, "");
}

// Counts what GLib and GTK report as warnings and failed checks while it lives.
class GtkWarningCount {
  public:
    GtkWarningCount() {
        for (const char* domain : kDomains)
            handlers_.push_back(g_log_set_handler(
                domain, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING), &count, this));
    }
    ~GtkWarningCount() {
        for (size_t i = 0; i < handlers_.size(); ++i)
            g_log_remove_handler(kDomains[i], handlers_[i]);
    }
    std::vector<std::string> messages;

  private:
    static constexpr const char* kDomains[] = {"GLib-GObject", "GLib", "Gtk"};
    static void count(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer self) {
        static_cast<GtkWarningCount*>(self)->messages.push_back(std::string(domain) + ": " +
                                                                 message);
    }
    std::vector<guint> handlers_;
};

// Escape reaches GTK's dialog as a delete event, after which GTK would destroy the dialog and
// the option widgets the chooser still reads and lets go of when it closes.
TEST_F(ChooserDisplayTest, EscapeCancelsAChooserWithOptionsAndLeavesItsWidgetsAlone) {
    GtkWarningCount warnings;
    answerWithKeys("Save As", {"key", "Escape"});
    vqFileSpec chosen;
    int type = 3, scope = 1, quality = 0;
    bool bake = true;
    float scale = 1.0f;
    EXPECT_FALSE(chosen.chooseObjectFileToExport("Export 3D Objects to:", &type, &scope, &quality,
                                                 &bake, &scale, true));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(guarded);
    EXPECT_STREQ(chosen.path, "");
    settle();
    EXPECT_TRUE(warnings.messages.empty()) << warnings.messages.front();
}

}  // namespace
}  // namespace displaytest
