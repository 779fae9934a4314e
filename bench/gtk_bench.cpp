// Repainting a top-level window through the GTK backend, beside the plain Cairo path to the same
// X window: a fill of an image surface and its cairo_paint onto the window. Both end with the X
// server having drawn (XSync), for the whole 1920 by 1080 window and for a 64 by 64 area.
//
// Needs an X display with a screen of at least 1920 by 1080, for example:
//   xvfb-run -s "-screen 0 1920x1200x24" build/dev/bench/bench_gtk

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>

#include "platform/ui/backend_gtk.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/paint.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window.h"

namespace {

using namespace platform;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
uint8_t shade = 0;  // changes every repaint, so that every blit carries new pixels

intptr_t fillingProc(Win* win, Msg& msg) {
    if (msg.kind != MsgKind::Paint) return defProc(win, msg);
    PaintSession s = beginPaint(win);
    s.canvas.fillRect(s.bounds, Brush::solid({shade, 128, 200}));
    endPaint(s);
    return 0;
}

// The layer on the display with one shown window of the full size; null without a display.
struct Fixture {
    Fixture() {
        const char* display = std::getenv("DISPLAY");
        if (!display || init({.backend = BackendKind::Gtk}) != 0) return;
        gtk = dynamic_cast<GtkBackend*>(backend());
        if (!gtk) return;
        registerClass({.name = "bench", .proc = &fillingProc});
        win = createWin({.className = "bench", .kind = WinKind::Popup, .rect = {0, 0, kWidth, kHeight}});
        test::syncDisplay();
        test::pumpUntilIdle();
        xdisplay = GDK_DISPLAY_XDISPLAY(gtk->display());
    }
    ~Fixture() {
        if (isInitialised()) shutdown();
    }
    bool ready() const { return win && screenSize().width >= kWidth && screenSize().height >= kHeight; }

    GtkBackend* gtk = nullptr;
    Win* win = nullptr;
    Display* xdisplay = nullptr;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void layerRepaint(benchmark::State& state, Rect area) {
    Fixture& f = fixture();
    if (!f.ready()) {
        state.SkipWithError("needs an X display of at least 1920 by 1080");
        return;
    }
    for (auto _ : state) {
        ++shade;
        invalidate(f.win, &area, false);
        updateNow(f.win);
        Msg m;
        EventLoop::peek(m, false);  // the loop's next turn blits the damage
        XSync(f.xdisplay, False);
    }
    state.SetItemsProcessed(state.iterations() * area.width() * area.height());
}

void plainCairo(benchmark::State& state, Rect area) {
    Fixture& f = fixture();
    if (!f.ready()) {
        state.SkipWithError("needs an X display of at least 1920 by 1080");
        return;
    }
    GdkWindow* gw = gtk_widget_get_window(f.gtk->widgetOf(f.win));
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_surface_t* target = cairo_xlib_surface_create(
        f.xdisplay, GDK_WINDOW_XID(gw), GDK_VISUAL_XVISUAL(gdk_window_get_visual(gw)), kWidth,
        kHeight);
    for (auto _ : state) {
        ++shade;
        cairo_t* fill = cairo_create(image);
        cairo_rectangle(fill, area.left, area.top, area.width(), area.height());
        cairo_set_source_rgb(fill, shade / 255.0, 128 / 255.0, 200 / 255.0);
        cairo_fill(fill);
        cairo_destroy(fill);
        cairo_surface_flush(image);
        cairo_t* cr = cairo_create(target);
        cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        XSync(f.xdisplay, False);
    }
    cairo_surface_destroy(target);
    cairo_surface_destroy(image);
    state.SetItemsProcessed(state.iterations() * area.width() * area.height());
}

// The two halves of the layer's path apart: painting into the window's surface, and blitting
// damage from it to the screen.
void BM_LayerPaintOnlyFullWindow(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready()) {
        state.SkipWithError("needs an X display of at least 1920 by 1080");
        return;
    }
    Rect all{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        ++shade;
        invalidate(f.win, &all, false);
        updateNow(f.win);
    }
    Msg m;
    EventLoop::peek(m, false);
    XSync(f.xdisplay, False);
}

void BM_LayerBlitOnlyFullWindow(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready()) {
        state.SkipWithError("needs an X display of at least 1920 by 1080");
        return;
    }
    for (auto _ : state) {
        f.gtk->damage(f.win, {0, 0, kWidth, kHeight});
        Msg m;
        EventLoop::peek(m, false);
        XSync(f.xdisplay, False);
    }
}

void BM_LayerRepaintFullWindow(benchmark::State& state) {
    layerRepaint(state, {0, 0, kWidth, kHeight});
}
void BM_PlainCairoFullWindow(benchmark::State& state) {
    plainCairo(state, {0, 0, kWidth, kHeight});
}
void BM_LayerRepaintArea64(benchmark::State& state) {
    layerRepaint(state, {500, 300, 564, 364});
}
void BM_PlainCairoArea64(benchmark::State& state) {
    plainCairo(state, {500, 300, 564, 364});
}

BENCHMARK(BM_LayerRepaintFullWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerPaintOnlyFullWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerBlitOnlyFullWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCairoFullWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerRepaintArea64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCairoArea64)->Unit(benchmark::kMicrosecond);

}  // namespace
