// Painting: the redraw pass, windowless windows drawn through their host, backgrounds in colour
// and picture, the buffered host, and pictures of drawn windows for a person to look at.

#include <filesystem>

#include "platform/ui/paint.h"
#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"
#include "tests/test_folders.h"

namespace tktest {
namespace {

using platform::Rgb;

constexpr Rgb kGrey{140, 140, 140};  // the interface grey of windows without a colour

vqColor paintColor8(int r, int g, int b) {
    return vqColor(uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257), vqColor::kRGB);
}

// A picture whose every pixel tells where it is.
vqPicture* patterned(int w, int h) {
    auto* p = new vqPicture(w, h, 24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float rgba[4] = {float(x * 2) / 255.0f + 0.001f, float(y * 2) / 255.0f + 0.001f,
                             200.0f / 255.0f + 0.001f, 1.0f};
            p->setPixel(x, y, rgba);
        }
    }
    return p;
}

Rgb patternAt(int x, int y) {
    return {uint8_t(x * 2), uint8_t(y * 2), 200};
}

// Fills the window's client area with a colour through a paint device.
void fillWith(vqWindow* w, const vqColor& c) {
    vqPaintDevice device(w);
    vqRect client;
    w->getClientRect(client);
    vqBrush brush(c);
    device.fillRect(client, brush);
}

std::optional<Rgb> pixel(vqWindow* w, int x, int y) {
    return platform::windowPixel(w->getNativeHandle(), {x, y});
}

class PaintTest : public ToolkitTest {
  protected:
    RecWindow* windowless(const std::string& tag, const vqRect& r, vqWindow* parent) {
        RecWindow::Options o;
        o.windowless = true;
        return make(tag, r, parent, o);
    }
    // Paints everything the layer has waiting, then forgets the creation marks.
    void settle(vqWindow* top) {
        platform::test::pumpUntilIdle();
        top->clearRedrawMarks();
        take();
    }
};

TEST_F(PaintTest, TheRedrawPassDrawsMarkedSubtreesChildrenFirstAndClearsTheMarks) {
    RecWindow* t = top("t", {0, 0, 300, 300});
    RecWindow* p = make("p", {10, 10, 210, 210}, t);
    RecWindow* c1 = make("c1", {0, 0, 20, 20}, p);
    RecWindow* c2 = make("c2", {30, 0, 50, 20}, p);
    RecWindow* c3 = make("c3", {60, 0, 80, 20}, p);
    for (RecWindow* w : {t, p, c1, c2, c3})
        w->logOther = false;
    settle(t);

    p->markForRedraw();
    t->redrawMarked(false);
    EXPECT_EQ(take(), (Log{"c1:draw()", "c2:draw()", "c3:draw()", "p:draw()"}));
    for (vqWindow* w :
         {static_cast<vqWindow*>(t), static_cast<vqWindow*>(p), static_cast<vqWindow*>(c1),
          static_cast<vqWindow*>(c2), static_cast<vqWindow*>(c3)}) {
        EXPECT_FALSE(w->needsRedraw());
    }
    t->redrawMarked(false);
    EXPECT_EQ(take(), Log{});

    // A hidden window and what is below it are left alone; its own mark goes.
    p->hide();
    settle(t);
    p->markForRedraw();
    c1->markForRedraw();
    t->redrawMarked(false);
    EXPECT_EQ(take(), Log{});
    EXPECT_FALSE(p->needsRedraw());
    EXPECT_TRUE(c1->needsRedraw());
}

TEST_F(PaintTest, AWindowlessControlDrawsAtItsPlaceInTheHostAndLeavesTheHostsStateAlone) {
    RecWindow* t = top("t", {0, 0, 200, 120});
    RecWindow* control = windowless("control", {30, 40, 80, 60}, t);
    control->drawHook = [control](vqEvent&) {
        vqPaintDevice device(control);
        vqColor red = paintColor8(255, 0, 0);
        vqPen pen(1, &red);
        pen.selectInto(&device);
        device.moveTo(0, 0);
        device.lineTo(5, 0);
    };
    t->logOther = control->logOther = false;
    t->drawHook = [t](vqEvent&) { fillWith(t, paintColor8(255, 255, 255)); };
    settle(t);

    // Drawn by the redraw pass, at once, into the host's window.
    control->markForRedraw();
    t->redrawMarked(false);
    EXPECT_EQ(take(), Log{"control:draw()"});
    for (int x = 30; x < 35; ++x)
        EXPECT_EQ(pixel(t, x, 40), (Rgb{255, 0, 0})) << x;
    EXPECT_EQ(pixel(t, 35, 40), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(t, 29, 40), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(t, 30, 41), (Rgb{255, 255, 255}));

    // Into a canvas the host has attached: its origin comes back, and its clip loses the
    // control's rectangle so that later drawing into the host leaves the control alone.
    platform::WindowCanvas canvas(t->getNativeHandle());
    platform::Region all(platform::Rect{0, 0, 200, 120});
    canvas.canvas().selectClip(&all);
    t->attachDrawingContext(&canvas.canvas(), false);
    vqEvent e;
    control->draw(e);
    t->attachDrawingContext(nullptr, false);
    EXPECT_EQ(canvas.canvas().windowOrigin(), (platform::Point{0, 0}));
    platform::Region clip;
    ASSERT_TRUE(canvas.canvas().getClip(clip));
    platform::Region expected(platform::Rect{0, 0, 200, 120});
    expected.subtract(platform::Region(platform::Rect{30, 40, 80, 60}));
    EXPECT_TRUE(clip == expected);
}

TEST_F(PaintTest, AHostPaintShowsItsWindowlessChildrenOverItsBackground) {
    RecWindow* t = top("t", {0, 0, 200, 150});
    RecWindow* first = windowless("first", {10, 10, 30, 30}, t);
    RecWindow* second = windowless("second", {20, 20, 40, 40}, t);
    RecWindow* group = windowless("group", {50, 50, 100, 100}, t);
    RecWindow* inner = windowless("inner", {5, 5, 15, 15}, group);
    RecWindow* hidden = windowless("hidden", {120, 10, 140, 30}, t);
    first->drawHook = [first](vqEvent&) { fillWith(first, paintColor8(0, 0, 255)); };
    second->drawHook = [second](vqEvent&) { fillWith(second, paintColor8(0, 255, 0)); };
    group->drawHook = [group](vqEvent&) { fillWith(group, paintColor8(255, 255, 0)); };
    inner->drawHook = [inner](vqEvent&) { fillWith(inner, paintColor8(0, 0, 0)); };
    hidden->drawHook = [hidden](vqEvent&) { fillWith(hidden, paintColor8(255, 0, 0)); };
    hidden->hide();
    platform::test::pumpUntilIdle();

    EXPECT_EQ(pixel(t, 5, 5), kGrey);  // the host's own background
    EXPECT_EQ(pixel(t, 15, 15), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel(t, 35, 35), (Rgb{0, 255, 0}));
    // Overlapping windows: the first in the list is on top, as hit testing finds it.
    EXPECT_EQ(pixel(t, 25, 25), (Rgb{0, 0, 255}));
    // A subtree's children are on top of their parent.
    EXPECT_EQ(pixel(t, 52, 52), (Rgb{255, 255, 0}));
    EXPECT_EQ(pixel(t, 57, 57), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(t, 130, 20), kGrey);

    // Exposing part of the host paints the children again over it.
    platform::Rect part{0, 0, 60, 60};
    platform::invalidate(t->getNativeHandle(), &part);
    platform::test::pumpUntilIdle();
    EXPECT_EQ(pixel(t, 15, 15), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel(t, 57, 57), (Rgb{0, 0, 0}));

    ASSERT_TRUE(platform::test::snapshot(t->getNativeHandle(),
                                         screenshotFolder() + "/windowless-children.png"));
}

TEST_F(PaintTest, BackgroundsInColourAndPicture) {
    // Without a picture: the window's colour, or the interface grey.
    RecWindow* plain = top("plain", {0, 0, 50, 50});
    platform::test::pumpUntilIdle();
    EXPECT_EQ(pixel(plain, 10, 10), kGrey);
    plain->setBackgroundColor(paintColor8(10, 20, 30), false);
    platform::invalidate(plain->getNativeHandle());
    platform::test::pumpUntilIdle();
    EXPECT_EQ(pixel(plain, 10, 10), (Rgb{10, 20, 30}));

    // A window drawing its own picture: at minus the offset over its colour.
    RecWindow* t = top("t", {100, 0, 300, 200});
    t->setBackgroundPicture(patterned(100, 100));
    t->setBackgroundOffset(5, 0);
    platform::invalidate(t->getNativeHandle());
    platform::test::pumpUntilIdle();
    EXPECT_EQ(pixel(t, 0, 0), patternAt(5, 0));
    EXPECT_EQ(pixel(t, 94, 99), patternAt(99, 99));
    EXPECT_EQ(pixel(t, 95, 50), kGrey);

    // A window without a picture inside one with a picture continues that picture.
    RecWindow* c = make("c", {20, 30, 60, 70}, t);
    platform::test::pumpUntilIdle();
    EXPECT_EQ(pixel(c, 0, 0), patternAt(20, 30));
    EXPECT_EQ(pixel(c, 39, 39), patternAt(59, 69));
    // ... also when it has a picture of its own.
    RecWindow* both = make("both", {70, 10, 90, 40}, t);
    both->setBackgroundPicture(patterned(5, 5));
    both->drawHook = [both](vqEvent&) {
        vqPaintDevice device(both);
        EXPECT_TRUE(both->drawBackground(device));
    };
    platform::invalidate(both->getNativeHandle());
    platform::test::pumpUntilIdle();
    EXPECT_EQ(pixel(both, 1, 1), patternAt(71, 11));

    // A window that is its own host anchors its picture at the bottom-left corner in
    // drawBackground, and draws it at minus the offset in draw.
    RecWindow* anchored = top("anchored", {400, 0, 430, 100});
    anchored->setBackgroundPicture(patterned(10, 40));
    anchored->setBackgroundOffset(5, 0);
    anchored->drawHook = [anchored](vqEvent&) {
        vqPaintDevice device(anchored);
        EXPECT_FALSE(anchored->drawBackground(device));
    };
    platform::invalidate(anchored->getNativeHandle());
    platform::test::pumpUntilIdle();
    EXPECT_EQ(pixel(anchored, 5, 60), patternAt(0, 0));
    EXPECT_EQ(pixel(anchored, 14, 99), patternAt(9, 39));
    EXPECT_EQ(pixel(anchored, 4, 60), kGrey);
    EXPECT_EQ(pixel(anchored, 5, 59), kGrey);
    anchored->drawHook = nullptr;
    platform::invalidate(anchored->getNativeHandle());
    platform::test::pumpUntilIdle();
    EXPECT_EQ(pixel(anchored, 0, 0), patternAt(5, 0));
    EXPECT_EQ(pixel(anchored, 4, 39), patternAt(9, 39));
    EXPECT_EQ(pixel(anchored, 5, 0), kGrey);

    // A picture from the bitmap resources.
    RecWindow* bar = top("bar", {500, 0, 600, 40});
    bar->setBackgroundPicture(22020);
    EXPECT_EQ(bar->getBackgroundPictureId(), 22020);
    platform::invalidate(bar->getNativeHandle());
    platform::test::pumpUntilIdle();
    vqPicture* art = bar->getBackgroundPicture();
    ASSERT_FALSE(art->isEmpty());
    int64_t rgb = art->pixel(3, 7);
    EXPECT_EQ(pixel(bar, 3, 7), (Rgb{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)}));
    bar->setBackgroundPicture(0);
    EXPECT_EQ(bar->getBackgroundPicture(), nullptr);

    ASSERT_TRUE(platform::test::snapshot(t->getNativeHandle(),
                                         screenshotFolder() + "/picture-backgrounds.png"));
}

TEST_F(PaintTest, DrawingOnAGivenCanvasFillsOnlyWithTheWindowsOwnColour) {
    RecWindow* w = top("onto", {0, 0, 20, 10});
    w->setBackgroundPicture(patterned(5, 5));
    vqPicture paper(20, 10, 24);
    const float white[3] = {1, 1, 1};
    paper.fill(white);
    platform::Canvas canvas(*paper.bitmap());
    vqDevice onPaper(&canvas);
    vqEvent event;
    event.data = vqDrawData{&onPaper};
    auto rgbAt = [&paper](int x, int y) {
        const int64_t v = paper.pixel(x, y);
        return Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    };

    // Without a device there is nothing to draw on.
    vqEvent none;
    EXPECT_FALSE(w->drawOnDevice(none));
    // Without a colour of its own the window leaves the canvas alone around its picture.
    EXPECT_FALSE(w->drawOnDevice(event));
    EXPECT_EQ(rgbAt(2, 3), patternAt(2, 3));
    EXPECT_EQ(rgbAt(10, 5), (Rgb{255, 255, 255}));
    // With one, the colour lies under the picture.
    w->setBackgroundColor(paintColor8(10, 20, 30), false);
    w->drawOnDevice(event);
    EXPECT_EQ(rgbAt(2, 3), patternAt(2, 3));
    EXPECT_EQ(rgbAt(10, 5), (Rgb{10, 20, 30}));
}

TEST_F(PaintTest, ABufferedHostKeepsWhatIsDrawnThroughItInItsBackBuffer) {
    RecWindow* host = top("host", {0, 0, 40, 30});
    RecWindow* w = windowless("w", {10, 5, 20, 15}, host);
    w->drawHook = [w](vqEvent&) { fillWith(w, paintColor8(255, 0, 0)); };
    host->setBuffered(true);
    EXPECT_EQ(host->readBackBufferRGBA(), nullptr);
    platform::Canvas target;
    host->attachDrawingContext(&target, false);
    ASSERT_NE(host->getDrawingContext(), nullptr);
    w->markForRedraw();
    w->redrawMarked(false);
    const uint8_t* rgba = host->readBackBufferRGBA();
    ASSERT_NE(rgba, nullptr);
    auto at = [&](int x, int y) { return rgba + (size_t(y) * 40 + x) * 4; };
    EXPECT_EQ(at(10, 5)[0], 0);  // blue, green, red, 255
    EXPECT_EQ(at(10, 5)[2], 255);
    EXPECT_EQ(at(10, 5)[3], 255);
    EXPECT_EQ(at(9, 5)[2], 0);
    EXPECT_EQ(host->getPixelBuffer(40, 30), rgba);
    host->attachDrawingContext(nullptr, false);
}

TEST_F(PaintTest, ASmallSceneOfDrawnWindowsForAPersonToLookAt) {
    // A panel with the workspace bar tiled along its top, a windowed button and windowless
    // controls drawing frames, lines, circles and parts of the interface art.
    RecWindow* panel = top("panel", {0, 0, 240, 160});
    panel->setBackgroundColor(paintColor8(197, 197, 197), false);
    panel->drawHook = [panel](vqEvent&) {
        vqPaintDevice device(panel);
        panel->drawBackground(device);
        getCachedPicture(22022)->draw(device, 0, 0, 240);
    };
    RecWindow* button = make("button", {10, 40, 90, 64}, panel);
    button->setBackgroundColor(paintColor8(60, 60, 60), false);
    RecWindow* frame = windowless("frame", {110, 40, 230, 150}, panel);
    frame->drawHook = [frame](vqEvent&) {
        vqPaintDevice device(frame);
        vqRect client;
        frame->getClientRect(client);
        device.fillRect(client, vqBrush(paintColor8(255, 232, 0)));
        vqColor dark = paintColor8(60, 60, 60);
        vqPen pen(1, &dark);
        pen.selectInto(&device);
        device.drawRect(client);
        device.drawCircle(vqRect(10, 10, 51, 51));
        device.moveTo(60, 10);
        device.lineTo(110, 100);
        device.drawFocusRect(vqRect(5, 70, 55, 100));
    };
    RecWindow* tabs = windowless("tabs", {10, 80, 100, 96}, panel);
    tabs->drawHook = [tabs](vqEvent&) {
        vqPaintDevice device(tabs);
        getCachedPicture(22004)->draw(device, 0, 0, 0);
        getCachedPicture(22005)->draw(device, 10, 0, 70);
        getCachedPicture(22006)->draw(device, 80, 0, 0);
    };
    platform::test::pumpUntilIdle();
    // The bar's first tile sits at the top-left corner; the windowless frame is drawn over the
    // panel at its place.
    vqPicture* topBar = getCachedPicture(22022);
    int64_t corner = topBar->pixel(0, 0);
    EXPECT_EQ(pixel(panel, 0, 0),
              (Rgb{uint8_t(corner >> 16), uint8_t(corner >> 8), uint8_t(corner)}));
    EXPECT_EQ(pixel(panel, 110, 40), (Rgb{60, 60, 60}));
    EXPECT_EQ(pixel(panel, 112, 42), (Rgb{255, 232, 0}));
    EXPECT_EQ(pixel(panel, 20, 50), (Rgb{60, 60, 60}));
    EXPECT_TRUE(
        platform::test::snapshot(panel->getNativeHandle(), screenshotFolder() + "/scene.png"));
    freePictureCache();
}

}  // namespace
}  // namespace tktest
