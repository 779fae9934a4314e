// Pictures for a person to look at (build/<preset>/screenshots/toolkit): every drawing primitive
// of the devices, a tabbed panel of captions and a control, the message box, the controls in
// their states and the alert, each also checked at a few pixels.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/test_modal.h"
#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_focus.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_tabbed_window.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/dialogs/vq_message_box.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit_fixture.h"
#include "tests/test_folders.h"

namespace tktest {
namespace {

using platform::Rgb;

vqColor galleryColor8(int r, int g, int b) {
    return vqColor(uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257), vqColor::kRGB);
}

std::string shot(const std::string& name) {
    return screenshotFolder() + "/" + name + ".png";  // .../screenshots/toolkit
}

// Draws every primitive of a device, each in its own cell of a 4 by 4 grid of 100-pixel cells,
// through an off-screen buffer copied to the paint.
void drawPrimitives(vqWindow* w) {
    vqPaintDevice paint(w);
    vqOffscreenDevice d(w);
    vqBrush white(galleryColor8(255, 255, 255)), blue(galleryColor8(40, 80, 200)),
        yellow(galleryColor8(255, 232, 0));
    vqBrush black(galleryColor8(0, 0, 0));
    d.fillRect(vqRect(0, 0, 400, 400), white);
    vqColor red = galleryColor8(220, 30, 30);
    vqPen pen(1, &red);
    vqPen wide(4, &red);
    auto cell = [](int i) { return vqRect(i % 4 * 100 + 10, i / 4 * 100 + 10, i % 4 * 100 + 90, i / 4 * 100 + 90); };
    pen.selectInto(&d);
    vqRect c = cell(0);  // lines
    for (int i = 0; i < 8; ++i) {
        d.moveTo(c.left(), c.top() + i * 10);
        d.lineTo(c.right(), c.bottom() - i * 10);
    }
    d.drawRect(cell(1));
    d.drawCircle(cell(2));
    pen.deselect();
    wide.selectInto(&d);
    c = cell(3);
    d.moveTo(c.left(), c.bottom());
    d.lineTo(c.right(), c.top());
    wide.deselect();
    d.fillRect(cell(4), blue);
    d.frameRect(cell(5), blue);
    d.fillRect(cell(6), yellow);
    d.invertRect(vqRect(cell(6).left() + 20, cell(6).top() + 20, cell(6).right(), cell(6).bottom()));
    d.drawFocusRect(cell(7));
    d.drawSelectionFrame(cell(8));
    d.drawMarquee(cell(9), blue, yellow);
    c = cell(10);
    const vqPoint star[5] = {{c.left() + 40, c.top()}, {c.left() + 64, c.bottom()},
                             {c.left(), c.top() + 28}, {c.right(), c.top() + 28},
                             {c.left() + 16, c.bottom()}};
    vqRegion region(star, 5);
    d.fillRegion(region, blue);
    c = cell(11);
    const vqPoint tri[3] = {{c.left(), c.bottom()}, {c.left() + 40, c.top()}, {c.right(), c.bottom()}};
    vqRegion triangle(tri, 3);
    d.frameRegion(triangle, black);
    d.drawText("Plain text, wrapped in its box", cell(12), 0);
    vqFont smooth(2);
    smooth.selectInto(&d);
    d.drawText("Smooth\rcentred", cell(13), kTextCentered);
    vqBrush green(galleryColor8(0, 140, 0));
    green.selectInto(&d);
    d.drawTextTransparent("Green smooth words", cell(14), 0, true);
    green.deselect();
    smooth.deselect();
    vqFont bold("Times New Roman", 18, true, true);
    bold.selectInto(&d);
    d.drawTextTransparent("Serif bold italic", cell(15), 0, true);
    bold.deselect();
    d.copyToDevice(&paint);
}

class GalleryTest : public ToolkitTest {};

TEST_F(GalleryTest, DevicePrimitives) {
    RecWindow* w = top("primitives", {0, 0, 400, 400});
    w->logOther = false;
    w->drawHook = [w](vqEvent&) { drawPrimitives(w); };
    platform::test::pumpUntilIdle();
    platform::Win* n = w->getNativeHandle();
    EXPECT_EQ(platform::windowPixel(n, {50, 150}), (Rgb{40, 80, 200}));     // the fill
    EXPECT_EQ(platform::windowPixel(n, {110, 110}), (Rgb{40, 80, 200}));    // the frame
    EXPECT_EQ(platform::windowPixel(n, {150, 150}), (Rgb{255, 255, 255}));  // inside it
    EXPECT_EQ(platform::windowPixel(n, {250, 150}), (Rgb{0, 23, 255}));     // inverted yellow
    EXPECT_TRUE(platform::test::snapshot(n, shot("device-primitives")));
    EXPECT_TRUE(std::filesystem::exists(shot("device-primitives")));
}

TEST_F(GalleryTest, TabbedPanelWithCaptions) {
    RecWindow* frame = top("frame", {0, 0, 320, 140});
    frame->logOther = false;
    vqTabbedWindow panel({0, 0, 320, 140}, frame, "panel");
    panel.create();
    panel.setBackgroundColor(galleryColor8(197, 197, 197), false);
    std::unique_ptr<vqCaption> title(vqMakeCaption(&panel, 10, 10, 300, "Object Controls"));
    title->setFontStyle(2);
    vqColor fill = galleryColor8(60, 60, 60);
    vqCaption filled({10, 40, 150, 70}, &panel,
                     {.text = "Filled caption",
                      .alignment = kCaptionCenter,
                      .fillOn = true,
                      .fill = fill,
                      .textOffsetY = 8});
    vqCaption faced({160, 40, 310, 70}, &panel,
                    {.text = "Named face", .face = "Times New Roman", .faceHeight = 20});
    vqCaption off({10, 80, 150, 110}, &panel, {.text = "Disabled", .fillOn = true, .fill = fill});
    off.disable();
    // Captions all have the control id -1: their window ids tell them apart in the Tab order.
    int windowId = 1;
    for (vqWindow* c : {static_cast<vqWindow*>(title.get()), static_cast<vqWindow*>(&filled),
                        static_cast<vqWindow*>(&faced), static_cast<vqWindow*>(&off)}) {
        c->setWindowId(windowId++);
        EXPECT_EQ(panel.addControl(c), 0);
    }
    panel.redrawMarked(true);
    platform::test::pumpUntilIdle();
    EXPECT_EQ(platform::windowPixel(panel.getNativeHandle(), {5, 5}), (Rgb{197, 197, 197}));
    EXPECT_EQ(platform::windowPixel(filled.getNativeHandle(), {2, 2}), (Rgb{60, 60, 60}));
    EXPECT_TRUE(platform::test::snapshot(frame->getNativeHandle(), shot("tabbed-panel")));
}

TEST_F(GalleryTest, MessageBox) {
    useToolkitMessageBox();
    bool written = false;
    platform::test::whenIdle([&] {
        vqWindow* box = vqGetMessageBox();
        if (!box || written) return false;
        platform::test::pumpUntilIdle();
        written = platform::test::snapshot(box->getNativeHandle(), shot("message-box"));
        EXPECT_EQ(platform::windowPixel(box->getNativeHandle(), {3, 3}), (Rgb{240, 240, 240}));
        platform::test::key(platform::Key::Return);
        return true;
    });
    vqMessage("\rThis Tolbrent product has experienced an error.\rDO NOT save this project over "
              "an existing file. Save to a new file name.",
              nullptr);
    platform::test::whenIdle(nullptr);
    EXPECT_TRUE(written);
}

TEST_F(GalleryTest, ControlsInTheirStates) {
    RecWindow* frame = top("controls", {0, 0, 360, 200});
    frame->logOther = false;
    frame->logMoves = false;
    platform::setActive(frame->getNativeHandle());
    vqColor face = galleryColor8(90, 140, 220);
    std::vector<std::unique_ptr<vqWindow>> shown;
    auto add = [&](auto* w) {
        shown.emplace_back(w);
        return w;
    };
    add(new vqButton({10, 10, 110, 34}, frame, 1, {.label = "Normal"}));
    vqWindow* pressed = add(new vqButton({120, 10, 220, 34}, frame, 2, {.label = "Pressed"}));
    add(new vqButton({230, 10, 350, 34}, frame, 3, {.label = "Disabled"}))->disable();
    vqButton* coloured = add(new vqButton(
        {10, 40, 110, 64}, frame, 4, {.label = "Coloured", .largeLabel = true, .faceColor = face}));
    add(new vqCheckbox({10, 75, 170, 96}, frame, 5, {.label = "Unchecked"}));
    vqCheckbox* checked = add(new vqCheckbox({180, 75, 350, 96}, frame, 6, {.label = "Checked"}));
    checked->check();
    vqCheckbox* radio =
        add(new vqCheckbox({10, 100, 170, 121}, frame, 7, {.label = "Radio", .radioStyle = true}));
    radio->check();
    add(new vqCheckbox({180, 100, 350, 121}, frame, 8,
                       {.label = "Disabled, box right", .boxOnLeft = false}))
        ->disable();
    vqEditField* field = add(new vqEditField({10, 135, 350, 157}, frame, 9));
    field->setText("Focused, with a selection");
    // The press first: it takes the focus, which the field then takes back.
    platform::test::mouse(pressed->getNativeHandle(), platform::test::MouseAction::LeftDown,
                          {50, 12});
    platform::test::pumpUntilIdle();
    field->setFocus(0);
    platform::test::pumpUntilIdle();
    platform::setEditSelection(field->getNativeHandle(), 9, 13);
    for (auto& w : shown) w->redrawMarked(false);
    platform::test::pumpUntilIdle();
    EXPECT_EQ(platform::windowPixel(pressed->getNativeHandle(), {50, 3}), Rgb::grey(0x66));
    EXPECT_EQ(platform::windowPixel(coloured->getNativeHandle(), {50, 3}), (Rgb{90, 140, 220}));
    // The focused field shows its selection: the caret stands at its end.
    platform::Point caret = platform::editCaretPoint(field->getNativeHandle());
    EXPECT_EQ(platform::windowPixel(field->getNativeHandle(), {caret.x - 2, caret.y + 1}),
              (Rgb{0, 120, 215}));
    EXPECT_TRUE(platform::test::snapshot(frame->getNativeHandle(), shot("controls")));
    platform::test::mouse(pressed->getNativeHandle(), platform::test::MouseAction::LeftUp,
                          {50, 12});
    platform::test::pumpUntilIdle();
}

TEST_F(GalleryTest, Alert) {
    bool written = false;
    platform::test::respond([&](const platform::test::ModalRequest& r) {
        platform::test::pumpUntilIdle();
        written = platform::test::snapshot(r.dialog, shot("alert"));
        EXPECT_EQ(platform::dialogItemText(r.dialog, 1), "Save");
        platform::endDialog(r.dialog, 1);
    });
    EXPECT_EQ(vqAlert(nullptr, "\rSave the changes to \"Logo\" before closing?", "Save",
                      "Cancel", "Don't Save", 1, ""),
              1);
    EXPECT_TRUE(written);
}

}  // namespace
}  // namespace tktest
