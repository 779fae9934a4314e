// The artwork open dialog on an X display: with a file selected in GTK's chooser, the preview
// area shows that file's thumbnail in its frame, pixel for pixel as the preview painter draws it.
// A guard cancels the dialog should it never show the thumbnail, so that the test fails instead
// of hanging.

// GoogleTest comes before X, whose headers define names such as None and Bool as macros.
#include "display_fixture.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bitmap.h"
#include "platform/draw/canvas.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/screen.h"
#include "platform/ui/test_modal.h"
#include "toolkit/dialogs/artwork_thumbnail.h"
#include "toolkit/dialogs/vq_file_dialogs.h"
#include "toolkit/graphics/vq_picture.h"

namespace artwork_dialog_display_test {
namespace {

namespace test = platform::test;
namespace fs = std::filesystem;

// A 40 by 24 thumbnail of horizontal bands (palette entries 0 to 5), run-length encoded.
std::string thumbnailFile() {
    std::string hex;
    char buf[8];
    for (int i = 0; i < 256; ++i) {
        std::snprintf(buf, sizeof buf, "%02X%02X%02X", (i * 40) % 256, 255 - (i * 40) % 256,
                      (i * 90) % 256);
        hex += buf;
    }
    hex += "524C45";  // "RLE"
    for (int band = 0; band < 6; ++band) {
        std::snprintf(buf, sizeof buf, "FD%02X%02X", 4 * 40, band);
        hex += buf;
    }
    std::string out =
        "%!PS-Adobe-3.0\r\n%AI7_Thumbnail: 40 24 8\r\n%%BeginData: " + std::to_string(hex.size()) +
        " Hex Bytes\r\n";
    for (size_t i = 0; i < hex.size(); i += 64)
        out += "%" + hex.substr(i, 64) + "\r\n";
    return out + "%%EndData\r\n%%EndComments\r\n";
}

GtkFileChooser* shownChooser() {
    GtkFileChooser* found = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t; t = t->next) {
        GtkWidget* w = GTK_WIDGET(t->data);
        if (GTK_IS_FILE_CHOOSER_DIALOG(w) && gtk_widget_get_visible(w)) found = GTK_FILE_CHOOSER(w);
    }
    g_list_free(tops);
    return found;
}

// How many pixels of the two differ by more than the tolerance in some channel.
int differingPixels(const platform::Bitmap& a, const platform::Bitmap& b, int tolerance) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            platform::Rgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
                std::abs(p.b - q.b) > tolerance) {
                ++n;
            }
        }
    }
    return n;
}

class ArtworkDialogDisplayTest : public displaytest::DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir = fs::path(::testing::TempDir()) / ("artwork-dialog-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "thumb.ai", std::ios::binary) << thumbnailFile();
        owner = window("owner", {100, 100, 400, 300});
        settle();
    }
    void TearDown() override {
        if (timer_) platform::EventLoop::killTimer(nullptr, timer_);
        test::clearResponders();
        if (!dir.empty()) fs::remove_all(dir);
        DisplayTest::TearDown();
    }

    // The preview area as the painter draws it over the chooser's background.
    static platform::Bitmap reference(const vqPicture* thumbnail) {
        platform::Bitmap out(kArtworkPreviewSize, kArtworkPreviewSize, 24, true);
        out.fill({240, 240, 240});
        platform::Canvas canvas(out);
        paintArtworkPreview(canvas, thumbnail);
        return out;
    }

    // The preview area on the screen; empty while it is not shown.
    static platform::Bitmap shownPreview(GtkFileChooser* chooser) {
        GtkWidget* preview = gtk_file_chooser_get_preview_widget(chooser);
        if (!preview || !gtk_widget_is_drawable(preview)) return {};
        GdkWindow* window = gtk_widget_get_window(preview);
        int x = 0, y = 0;
        gdk_window_get_origin(window, &x, &y);
        GtkAllocation a;
        gtk_widget_get_allocation(preview, &a);
        if (!gtk_widget_get_has_window(preview)) {
            x += a.x;
            y += a.y;
        }
        return platform::grabScreen(
            platform::Rect::fromXYWH(x, y, kArtworkPreviewSize, kArtworkPreviewSize));
    }

    // Selects the file in the shown chooser, then looks at the preview every 200 ms until it
    // matches the reference (the dialog is then accepted) or 15 s have gone (cancelled).
    void selectAndWatch(const std::string& file, const platform::Bitmap& expected) {
        test::respond([this, file, &expected](const test::ModalRequest&) {
            test::syncDisplay();
            GtkFileChooser* chooser = shownChooser();
            ASSERT_NE(chooser, nullptr);
            shown = true;
            gtk_file_chooser_select_filename(chooser, file.c_str());
            timer_ = platform::EventLoop::setTimer(
                nullptr, 0, 200, [this, chooser, &expected](platform::Win*, int, uint32_t) {
                    ++ticks_;
                    last = shownPreview(chooser);
                    bool same = last.width() == expected.width() &&
                                last.height() == expected.height() &&
                                differingPixels(last, expected, 2) == 0;
                    if (same || ticks_ > 75) {
                        matched = same;
                        platform::EventLoop::killTimer(nullptr, timer_);
                        timer_ = 0;
                        gtk_dialog_response(GTK_DIALOG(chooser),
                                            same ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
                    }
                });
        });
    }

    fs::path dir;
    displaytest::RecWindow* owner = nullptr;
    bool shown = false;
    bool matched = false;
    platform::Bitmap last;

  private:
    int timer_ = 0;
    int ticks_ = 0;
};

TEST_F(ArtworkDialogDisplayTest, SelectedFileShowsItsThumbnail) {
    std::string file = (dir / "thumb.ai").string();
    std::unique_ptr<vqPicture> thumbnail = loadArtworkThumbnail(file);
    ASSERT_NE(thumbnail, nullptr);
    platform::Bitmap expected = reference(thumbnail.get());
    selectAndWatch(file, expected);

    vqFileSpec chosen;
    bool layers = false, cycle = false, colors = false, dismantle = false, center = false;
    bool ok = chosen.chooseFileToOpen(false, true, &layers, &cycle, &colors, &dismantle, &center,
                                      nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(matched) << "the preview area never showed the thumbnail; last seen "
                         << last.width() << "x" << last.height() << ", "
                         << (last.width() == expected.width() ? differingPixels(last, expected, 2)
                                                              : -1)
                         << " pixels differing";
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen.path, file);
    EXPECT_TRUE(center);
}

}  // namespace
}  // namespace artwork_dialog_display_test
