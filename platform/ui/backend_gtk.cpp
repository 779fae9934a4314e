#include "platform/ui/backend_gtk.h"

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <utility>

#include "platform/beep.h"
#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/gtk_keys.h"
#include "platform/ui/key.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menu_state.h"
#include "platform/ui/msg.h"
#include "platform/ui/paint.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"

namespace platform {

struct GtkBackend::TopLevel {
    GtkBackend* owner = nullptr;
    Win* win = nullptr;
    GtkWidget* widget = nullptr;
    GtkIMContext* im = nullptr;
    cairo_region_t* damage = nullptr;  // painted areas not shown yet, window coordinates
    cairo_surface_t* target = nullptr;  // the X window itself, for blits past GTK's buffering
    bool mapped = false;
    bool focusWanted = false;  // the layer activated it before it was on the screen
    // The geometry the backend asked for and the display has not answered yet, oldest first: an
    // answer is not a change made by the user. An answer settles its request and the ones before
    // it, so a place asked for long ago (the size at the start) is the user's again when the
    // user comes back to it.
    std::deque<Rect> requested;
};

namespace {

void (*displayLostHandler)() = nullptr;

// Xlib calls this when the connection breaks and ends the process when it returns; the program
// cannot go on without its display, so it says so and ends with its own status.
int onDisplayLost(Display*) {
    static const char message[] =
        "tolbrent: the connection to the X display was lost; the program ends\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    if (displayLostHandler) displayLostHandler();
    _exit(DisplayLostExitCode);
}

GtkBackend::TopLevel* topOf(void* data) {
    return static_cast<GtkBackend::TopLevel*>(data);
}

uint32_t modsOf(guint state) {
    uint32_t mods = 0;
    if (state & GDK_SHIFT_MASK) mods |= Mod::Shift;
    if (state & GDK_CONTROL_MASK) mods |= Mod::Ctrl;
    if (state & GDK_MOD1_MASK) mods |= Mod::Alt;
    return mods;
}

Point rootPoint(double x, double y) {
    return {int(std::floor(x)), int(std::floor(y))};
}

const char* standardCursorName(StdCursor c) {
    switch (c) {
        case StdCursor::Arrow:
            return "default";
        case StdCursor::Wait:
            return "wait";
        case StdCursor::IBeam:
            return "text";
        case StdCursor::Cross:
            return "crosshair";
        case StdCursor::Hand:
            return "pointer";
        case StdCursor::SizeWE:
            return "ew-resize";
        case StdCursor::SizeNS:
            return "ns-resize";
        case StdCursor::SizeAll:
            return "move";
    }
    return "default";
}

// A pixbuf of straight-alpha RGBA bytes (copied, so the pixbuf owns its pixels).
GdkPixbuf* pixbufOf(const ImageResource& image) {
    GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height);
    if (!p) return nullptr;
    guchar* dst = gdk_pixbuf_get_pixels(p);
    int stride = gdk_pixbuf_get_rowstride(p);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(dst + size_t(y) * stride, image.rgba + size_t(y) * image.width * 4,
                    size_t(image.width) * 4);
    }
    return p;
}

// Gives the window the keyboard. A window manager is asked to activate it (and decides about its
// place); without one the focus moves alone, so that the stacking stays the layer's own.
void focusWindow(GtkWidget* widget) {
    GdkWindow* gw = gtk_widget_get_window(widget);
    if (!gw) return;
    GdkDisplay* display = gdk_window_get_display(gw);
    if (gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(gw),
                                            gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"))) {
        gdk_window_focus(gw, GDK_CURRENT_TIME);
        return;
    }
    gdk_x11_display_error_trap_push(display);
    XSetInputFocus(GDK_WINDOW_XDISPLAY(gw), GDK_WINDOW_XID(gw), RevertToParent, CurrentTime);
    gdk_x11_display_error_trap_pop_ignored(display);
}

// Where the display has a top-level window now, in screen coordinates; empty before it is made.
Rect shownRect(GtkWidget* widget) {
    GdkWindow* gw = gtk_widget_get_window(widget);
    if (!gw) return {};
    int x = 0, y = 0;
    gdk_window_get_origin(gw, &x, &y);
    return Rect::fromXYWH(x, y, gdk_window_get_width(gw), gdk_window_get_height(gw));
}

void freeTarget(GtkBackend::TopLevel& t) {
    if (t.target) cairo_surface_destroy(t.target);
    t.target = nullptr;
}

// The X window of a shown top-level window as a Cairo surface of its current size.
cairo_surface_t* targetOf(GtkBackend::TopLevel& t, Size size) {
    GdkWindow* gw = gtk_widget_get_window(t.widget);
    if (!gw) return nullptr;
    if (!t.target) {
        t.target = cairo_xlib_surface_create(GDK_WINDOW_XDISPLAY(gw), GDK_WINDOW_XID(gw),
                                             GDK_VISUAL_XVISUAL(gdk_window_get_visual(gw)),
                                             size.width, size.height);
    } else if (cairo_xlib_surface_get_width(t.target) != size.width ||
               cairo_xlib_surface_get_height(t.target) != size.height) {
        cairo_xlib_surface_set_size(t.target, size.width, size.height);
    }
    return t.target;
}

}  // namespace

// ---- Opening and closing ----

std::unique_ptr<GtkBackend> GtkBackend::open(const Options& options, std::string* why) {
    const char* name = g_getenv("DISPLAY");
    if (!name || !*name) {
        if (why) *why = "DISPLAY is not set";
        return nullptr;
    }
    // The accessibility bridge would look for a session bus the program does not use.
    g_setenv("NO_AT_BRIDGE", "1", FALSE);
    // The layer places top-level windows at absolute positions and reads key state and screen
    // pixels: X11 gives all three.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        if (why) *why = std::string("cannot open display ") + name;
        return nullptr;
    }
    // GTK took the user's locale; the keyword writers print numbers with %g and need the point.
    std::setlocale(LC_NUMERIC, "C");
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) {
        if (why) *why = "the display is not an X display";
        return nullptr;
    }
    displayLostHandler = options.displayLost;
    XSetIOErrorHandler(&onDisplayLost);

    std::unique_ptr<GtkBackend> b(new GtkBackend);
    b->display_ = display;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (monitor) {
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        b->screen_ = {area.width, area.height};
    }
    GdkScreen* screen = gdk_display_get_default_screen(display);
    b->depth_ = gdk_visual_get_depth(gdk_screen_get_system_visual(screen));
    setBeepHandler([display] { gdk_display_beep(display); });
    return b;
}

GtkBackend::~GtkBackend() {
    for (auto& [win, t] : tops_) {
        (void)win;
        freeTarget(*t);
        if (t->damage) cairo_region_destroy(t->damage);
        g_signal_handlers_disconnect_by_data(t->widget, t.get());
        g_signal_handlers_disconnect_by_data(t->im, t.get());
        gtk_widget_destroy(t->widget);
        g_object_unref(t->im);
    }
    tops_.clear();
    for (auto& [id, cursor] : cursors_) {
        (void)id;
        if (cursor) g_object_unref(cursor);
    }
    setBeepHandler(nullptr);
    if (lastPress_) gdk_event_free(lastPress_);
    // What the windows' destruction asked of the display is done before the layer goes.
    gdk_display_flush(display_);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// ---- Top-level windows ----

void GtkBackend::topLevelCreated(Win*) {
    // The GTK window (and with it the X window) is made when the window first shows or gets a
    // menu bar: a program keeps many top-level windows it never shows (a tip for every control,
    // dialogs made ahead), and each would be an unmapped window on the X server for its life.
}

GtkBackend::TopLevel* GtkBackend::gtkSideOf(Win* win) const {
    auto it = tops_.find(win);
    return it == tops_.end() ? nullptr : it->second.get();
}

GtkBackend::TopLevel& GtkBackend::made(Win* win) {
    if (TopLevel* t = gtkSideOf(win)) return *t;
    auto t = std::make_unique<TopLevel>();
    t->owner = this;
    t->win = win;
    bool popup = winKind(win) == WinKind::Popup;
    GtkWidget* w = gtk_window_new(popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    t->widget = w;
    gtk_widget_set_app_paintable(w, TRUE);
    gtk_widget_set_can_focus(w, TRUE);
    gtk_window_set_title(GTK_WINDOW(w), shownCaption(win).c_str());
    if (winStyles(win) & WinStyle::TopMost) gtk_window_set_keep_above(GTK_WINDOW(w), TRUE);
    if (Win* owner = ownerOf(win)) {
        if (GtkWidget* ow = widgetOf(owner)) gtk_window_set_transient_for(GTK_WINDOW(w), GTK_WINDOW(ow));
    }
    if (const ImageResource* icon = Resources::icon(winClassIcon(win))) {
        if (GdkPixbuf* p = pixbufOf(*icon)) {
            gtk_window_set_icon(GTK_WINDOW(w), p);
            g_object_unref(p);
        }
    }
    gtk_widget_add_events(w, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                 GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                                 GDK_KEY_RELEASE_MASK | GDK_ENTER_NOTIFY_MASK |
                                 GDK_LEAVE_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK |
                                 GDK_STRUCTURE_MASK);
    TopLevel* data = t.get();
    g_signal_connect(w, "draw", G_CALLBACK(&GtkBackend::signalDraw), data);
    g_signal_connect(w, "key-press-event", G_CALLBACK(&GtkBackend::signalKeyPress), data);
    g_signal_connect(w, "key-release-event", G_CALLBACK(&GtkBackend::signalKeyRelease), data);
    g_signal_connect(w, "button-press-event", G_CALLBACK(&GtkBackend::signalButton), data);
    g_signal_connect(w, "button-release-event", G_CALLBACK(&GtkBackend::signalButton), data);
    g_signal_connect(w, "motion-notify-event", G_CALLBACK(&GtkBackend::signalMotion), data);
    g_signal_connect(w, "scroll-event", G_CALLBACK(&GtkBackend::signalScroll), data);
    g_signal_connect(w, "enter-notify-event", G_CALLBACK(&GtkBackend::signalCrossing), data);
    g_signal_connect(w, "leave-notify-event", G_CALLBACK(&GtkBackend::signalCrossing), data);
    g_signal_connect(w, "focus-in-event", G_CALLBACK(&GtkBackend::signalFocusIn), data);
    g_signal_connect(w, "focus-out-event", G_CALLBACK(&GtkBackend::signalFocusOut), data);
    g_signal_connect(w, "delete-event", G_CALLBACK(&GtkBackend::signalDelete), data);
    g_signal_connect(w, "configure-event", G_CALLBACK(&GtkBackend::signalConfigure), data);
    g_signal_connect(w, "map-event", G_CALLBACK(&GtkBackend::signalMap), data);

    gtk_widget_realize(w);
    t->im = gtk_im_multicontext_new();
    gtk_im_context_set_client_window(t->im, gtk_widget_get_window(w));
    g_signal_connect(t->im, "commit", G_CALLBACK(&GtkBackend::signalCommit), data);
    if (current_) gdk_window_set_cursor(gtk_widget_get_window(w), current_);
    // What the layer said of the window before it was made holds now: its place, its stacking
    // among the windows made already, and its activation.
    t->focusWanted = activeWin() == win;
    TopLevel& madeNow = *t;
    tops_[win] = std::move(t);
    topLevelChanged(win, TopLevelChange::Geometry);
    topLevelChanged(win, TopLevelChange::ZOrder);
    return madeNow;
}

void GtkBackend::topLevelChanged(Win* win, TopLevelChange change) {
    TopLevel* shown = gtkSideOf(win);
    if (!shown) {
        // A window not made yet is made as it shows; until then nothing of it is on the screen.
        if (change != TopLevelChange::Visibility || !isVisible(win)) return;
        shown = &made(win);
    }
    TopLevel& t = *shown;
    GtkWindow* w = GTK_WINDOW(t.widget);
    switch (change) {
        case TopLevelChange::Geometry: {
            Rect r = windowRect(win);
            // Where the window is already (the layer took over the user's size) nothing is
            // asked: the display would answer nothing, and GTK would hold back its own layout
            // (the menu bar's width) waiting for the answer.
            if (r == shownRect(t.widget)) break;
            t.requested.push_back(r);
            if (t.requested.size() > 8) t.requested.pop_front();
            gtk_window_move(w, r.left, r.top);
            gtk_window_resize(w, std::max(1, r.width()), std::max(1, r.height()));
            break;
        }
        case TopLevelChange::Visibility:
            if (isVisible(win)) {
                gtk_widget_show(t.widget);
                Rect r = windowRect(win);
                gtk_window_move(w, r.left, r.top);
            } else {
                gtk_widget_hide(t.widget);
                t.mapped = false;
                freeTarget(t);
            }
            break;
        case TopLevelChange::Title:
            gtk_window_set_title(w, shownCaption(win).c_str());
            break;
        case TopLevelChange::ZOrder: {
            GdkWindow* gw = gtk_widget_get_window(t.widget);
            if (!gw) break;
            // Directly below the window that stands above it in the layer, or on top.
            GdkWindow* above = nullptr;
            for (Win* other : children(nullptr)) {
                if (other == win) break;
                if (GtkWidget* ow = widgetOf(other)) above = gtk_widget_get_window(ow);
            }
            if (above) {
                gdk_window_restack(gw, above, FALSE);
            } else {
                gdk_window_raise(gw);
            }
            menus_.raiseShown();
            break;
        }
        case TopLevelChange::Activation:
            if (activeWin() != win) break;
            if (t.mapped) {
                focusWindow(t.widget);
            } else {
                t.focusWanted = true;
            }
            break;
    }
}

void GtkBackend::topLevelDestroyed(Win* win) {
    auto it = tops_.find(win);
    if (it == tops_.end()) return;
    std::unique_ptr<TopLevel> t = std::move(it->second);
    tops_.erase(it);
    freeTarget(*t);
    if (t->damage) cairo_region_destroy(t->damage);
    // Nothing the display still says about the window reaches the layer.
    menus_.forget(win);
    g_signal_handlers_disconnect_by_data(t->widget, t.get());
    g_signal_handlers_disconnect_by_data(t->im, t.get());
    gtk_im_context_set_client_window(t->im, nullptr);
    g_object_unref(t->im);
    gtk_widget_destroy(t->widget);
}

GtkWidget* GtkBackend::widgetOf(Win* win) const {
    auto it = tops_.find(win);
    return it == tops_.end() ? nullptr : it->second->widget;
}

bool GtkBackend::allShownMapped() const {
    for (const auto& [win, t] : tops_) {
        if (isVisible(win) && !t->mapped) return false;
    }
    return true;
}

// ---- Painting ----

void GtkBackend::damage(Win* topLevel, const Rect& area) {
    auto it = tops_.find(topLevel);
    if (it == tops_.end() || area.isEmpty()) return;
    TopLevel& t = *it->second;
    if (!t.damage) t.damage = cairo_region_create();
    cairo_rectangle_int_t r{area.left, area.top, area.width(), area.height()};
    cairo_region_union_rectangle(t.damage, &r);
}

void GtkBackend::blitDamage() {
    bool drew = false;
    for (auto& [win, t] : tops_) {
        if (!t->damage || cairo_region_is_empty(t->damage)) continue;
        cairo_region_t* area = std::exchange(t->damage, nullptr);
        cairo_surface_t* pixels = topLevelSurface(win);
        Rect r = windowRect(win);
        // The menu bar is GTK's to draw.
        if (int bar = menus_.barHeight(win)) {
            cairo_rectangle_int_t strip{0, 0, r.width(), bar};
            cairo_region_subtract_rectangle(area, &strip);
        }
        // A window not on the screen yet is drawn whole when it arrives there.
        if (pixels && t->mapped && isVisible(win)) {
            if (cairo_surface_t* target = targetOf(*t, r.size())) {
                cairo_surface_flush(pixels);
                cairo_t* cr = cairo_create(target);
                gdk_cairo_region(cr, area);
                cairo_clip(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                cairo_set_source_surface(cr, pixels, 0, 0);
                cairo_paint(cr);
                cairo_destroy(cr);
                cairo_surface_flush(target);
                ++stats_.blits;
                for (int i = 0, n = cairo_region_num_rectangles(area); i < n; ++i) {
                    cairo_rectangle_int_t rect;
                    cairo_region_get_rectangle(area, i, &rect);
                    stats_.blitPixels += (long long)rect.width * rect.height;
                }
                drew = true;
            }
        }
        cairo_region_destroy(area);
    }
    if (drew) gdk_display_flush(display_);
}

int GtkBackend::signalDraw(GtkWidget*, void* crp, void* data) {
    TopLevel* t = topOf(data);
    cairo_t* cr = static_cast<cairo_t*>(crp);
    ++t->owner->signals_;
    cairo_surface_t* pixels = topLevelSurface(t->win);
    if (!pixels) return TRUE;
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    if (clip->status == CAIRO_STATUS_SUCCESS) {
        ++t->owner->stats_.exposes;
        for (int i = 0; i < clip->num_rectangles; ++i) {
            t->owner->stats_.exposedPixels +=
                (long long)(clip->rectangles[i].width * clip->rectangles[i].height);
        }
    }
    cairo_rectangle_list_destroy(clip);
    cairo_surface_flush(pixels);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_paint(cr);
    // A menu bar draws over the layer's pixels of the frame.
    if (GtkWidget* bar = t->owner->menus_.barContainer(t->win)) {
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        gtk_container_propagate_draw(GTK_CONTAINER(t->widget), bar, cr);
    }
    return TRUE;
}

// ---- Turning GTK's main context ----

void GtkBackend::iterate(bool mayBlock) {
    g_main_context_iteration(nullptr, mayBlock);
    // Whatever else is ready, but never endlessly: a busy source must not starve the layer.
    for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

void GtkBackend::poll() {
    menus_.sync();
    blitDamage();
    iterate(false);
    deliverReports();
}

bool GtkBackend::wait(uint32_t timeoutMs) {
    menus_.sync();
    blitDamage();
    if (!reports_.empty()) {
        deliverReports();
        return true;
    }
    guint timer = 0;
    bool fired = false;
    if (timeoutMs != WaitForever) {
        timer = g_timeout_add(
            std::max<uint32_t>(timeoutMs, 1),
            +[](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &fired);
    }
    iterate(true);
    if (timer && !fired) g_source_remove(timer);
    deliverReports();
    return true;
}

void GtkBackend::flush(uint32_t timeoutMs) {
    gint64 start = g_get_monotonic_time();
    for (;;) {
        menus_.sync();
        blitDamage();
        gdk_display_sync(display_);
        uint64_t before = signals_;
        bool quiet = false;
        guint timer = g_timeout_add(
            30,
            +[](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &quiet);
        while (!quiet)
            g_main_context_iteration(nullptr, TRUE);
        (void)timer;
        deliverReports();
        bool settled = signals_ == before && allShownMapped();
        if (settled || g_get_monotonic_time() - start >= gint64(timeoutMs) * 1000) break;
    }
}

void GtkBackend::deliverReports() {
    menus_.deliver();
    std::deque<Report> now;
    now.swap(reports_);
    for (const Report& r : now) {
        switch (r.kind) {
            case Report::Kind::Input:
                injectInput(r.input);
                break;
            case Report::Kind::Close:
                if (isWin(r.win)) EventLoop::post(r.win, MsgKind::Close);
                break;
            case Report::Kind::Focus:
                if (isWin(r.win) && activeWin() != r.win && acceptsInput(r.win)) setActive(r.win);
                break;
            case Report::Kind::Configure: {
                auto it = tops_.find(r.win);
                if (it == tops_.end() || winKind(r.win) == WinKind::Popup) break;
                TopLevel& t = *it->second;
                Rect shown = shownRect(t.widget);
                if (shown.isEmpty()) break;
                auto answered = std::find(t.requested.begin(), t.requested.end(), shown);
                if (answered != t.requested.end()) {
                    t.requested.erase(t.requested.begin(), answered + 1);
                    break;
                }
                // A place or size the backend did not ask for was chosen by the user or the
                // window manager, who act on windows on the screen only: GTK's own sizing of a
                // window not shown yet (the size of its menu bar before the layer's size
                // applies) is no change of the user's. The layer takes the others over.
                if (!r.onScreen || shown == windowRect(r.win)) break;
                setRect(r.win, shown);
                // The menu bar is laid out for the new width and drawn again over the layer's
                // pixels of the new size.
                if (GtkWidget* bar = menus_.barContainer(r.win)) {
                    gtk_widget_queue_resize(bar);
                    gtk_widget_queue_draw(t.widget);
                }
                break;
            }
        }
    }
}

// ---- Input ----

uint32_t GtkBackend::tickOfEvent(uint32_t displayTime) {
    if (displayTime == GDK_CURRENT_TIME) return 0;
    return displayClock_.tickOf(displayTime, tickCount());
}

int GtkBackend::signalButton(GtkWidget*, void* event, void* data) {
    TopLevel* t = topOf(data);
    auto* e = static_cast<GdkEventButton*>(event);
    ++t->owner->signals_;
    // The layer makes double clicks itself from the presses' times and places.
    if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
    Button button;
    switch (e->button) {
        case 1:
            button = Button::Left;
            break;
        case 2:
            button = Button::Middle;
            break;
        case 3:
            button = Button::Right;
            break;
        default:
            return TRUE;
    }
    if (e->type == GDK_BUTTON_PRESS) {
        if (t->owner->lastPress_) gdk_event_free(t->owner->lastPress_);
        t->owner->lastPress_ = gdk_event_copy(reinterpret_cast<GdkEvent*>(e));
    }
    InputEvent in{.kind = e->type == GDK_BUTTON_PRESS ? InputKind::ButtonDown : InputKind::ButtonUp,
                  .screenPt = rootPoint(e->x_root, e->y_root),
                  .button = button,
                  .time = t->owner->tickOfEvent(e->time),
                  .topLevel = t->win};
    t->owner->report({.input = in});
    return TRUE;
}

int GtkBackend::signalMotion(GtkWidget*, void* event, void* data) {
    TopLevel* t = topOf(data);
    auto* e = static_cast<GdkEventMotion*>(event);
    ++t->owner->signals_;
    t->owner->report({.input = {.kind = InputKind::PointerMove,
                                .screenPt = rootPoint(e->x_root, e->y_root),
                                .topLevel = t->win}});
    return TRUE;
}

int GtkBackend::signalScroll(GtkWidget*, void* event, void* data) {
    TopLevel* t = topOf(data);
    auto* e = static_cast<GdkEventScroll*>(event);
    ++t->owner->signals_;
    InputEvent in{.kind = InputKind::Wheel,
                  .screenPt = rootPoint(e->x_root, e->y_root),
                  .topLevel = t->win};
    switch (e->direction) {
        case GDK_SCROLL_UP:
            in.wheel = 120;
            break;
        case GDK_SCROLL_DOWN:
            in.wheel = -120;
            break;
        case GDK_SCROLL_LEFT:
            in.kind = InputKind::HWheel;
            in.wheel = -120;
            break;
        case GDK_SCROLL_RIGHT:
            in.kind = InputKind::HWheel;
            in.wheel = 120;
            break;
        case GDK_SCROLL_SMOOTH: {
            bool horizontal = std::abs(e->delta_x) > std::abs(e->delta_y);
            in.kind = horizontal ? InputKind::HWheel : InputKind::Wheel;
            in.wheel = horizontal ? int(std::lround(e->delta_x * 120))
                                  : int(std::lround(-e->delta_y * 120));
            if (in.wheel == 0) return TRUE;
            break;
        }
    }
    t->owner->report({.input = in});
    return TRUE;
}

int GtkBackend::signalCrossing(GtkWidget*, void* event, void* data) {
    TopLevel* t = topOf(data);
    auto* e = static_cast<GdkEventCrossing*>(event);
    ++t->owner->signals_;
    if (e->mode != GDK_CROSSING_NORMAL && e->mode != GDK_CROSSING_UNGRAB) return TRUE;
    // Entering is a move into the window; leaving is a move to where the pointer went, which
    // the layer's router turns into the leave its windows asked for.
    bool entering = e->type == GDK_ENTER_NOTIFY;
    t->owner->report({.input = {.kind = InputKind::PointerMove,
                                .screenPt = rootPoint(e->x_root, e->y_root),
                                .topLevel = entering ? t->win : nullptr}});
    return TRUE;
}

int GtkBackend::signalKeyPress(GtkWidget*, void* event, void* data) {
    TopLevel* t = topOf(data);
    t->owner->keyEvent(*t, event, true);
    return TRUE;
}

int GtkBackend::signalKeyRelease(GtkWidget*, void* event, void* data) {
    TopLevel* t = topOf(data);
    t->owner->keyEvent(*t, event, false);
    return TRUE;
}

void GtkBackend::keyEvent(TopLevel& t, const void* event, bool press) {
    auto* e = const_cast<GdkEventKey*>(static_cast<const GdkEventKey*>(event));
    ++signals_;
    // The key as it is without modifiers names it (Shift+1 is the key 1).
    guint plain = 0;
    gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(display_),
                                        e->hardware_keycode, GdkModifierType(0), e->group, &plain,
                                        nullptr, nullptr, nullptr);
    int key = detail::keyFromKeysym(plain ? plain : e->keyval);

    releaseModifiersUpOnTheDisplay(e->state);

    committed_.clear();
    inKeyFilter_ = true;
    bool taken = gtk_im_context_filter_keypress(t.im, e);
    inKeyFilter_ = false;
    std::u32string text = std::move(committed_);
    committed_.clear();

    if (!press) {
        auto down = keysDown_.find(e->hardware_keycode);
        if (down == keysDown_.end()) return;
        report({.input = {.kind = InputKind::KeyUp, .key = down->second}});
        keysDown_.erase(down);
        return;
    }

    char32_t keyvalChar = gdk_keyval_to_unicode(e->keyval);
    uint32_t mods = modsOf(e->state);
    // What the key types: the keyboard's own character, as control characters with Ctrl; keys
    // that type nothing on any keyboard (arrows, function keys, Delete) type nothing here either.
    char32_t ch = 0;
    if (key) {
        char32_t us = typedCharacter(key, mods);
        if (mods & Mod::Ctrl) {
            ch = us;
        } else if (us) {
            ch = keyvalChar ? keyvalChar : us;
        }
    }
    bool plainTyping = taken && text.size() == 1 && key && text[0] == keyvalChar;
    if (key && (!taken || plainTyping)) {
        keysDown_[e->hardware_keycode] = key;
        bool keypad = e->keyval >= GDK_KEY_KP_Space && e->keyval <= GDK_KEY_KP_9;
        report({.input = {.kind = InputKind::KeyDown, .key = key, .ch = ch, .keypad = keypad}});
        return;
    }
    if (!taken && !key && keyvalChar) text = std::u32string(1, keyvalChar);
    // Composed or converted text, and characters no key of the layer stands for.
    for (char32_t c : text) {
        report({.input = {.kind = InputKind::Text, .ch = c}});
    }
}

void GtkBackend::releaseModifiersUpOnTheDisplay(unsigned state) {
    const uint32_t held = modsOf(state);
    for (auto it = keysDown_.begin(); it != keysDown_.end();) {
        const int key = it->second;
        const uint32_t bit = key == Key::Shift  ? Mod::Shift
                             : key == Key::Ctrl ? Mod::Ctrl
                             : key == Key::Alt  ? Mod::Alt
                                                : 0;
        if (bit && !(held & bit)) {
            report({.input = {.kind = InputKind::KeyUp, .key = key}});
            it = keysDown_.erase(it);
        } else {
            ++it;
        }
    }
}

void GtkBackend::signalCommit(void*, const char* utf8, void* data) {
    topOf(data)->owner->commitText(utf8);
}

void GtkBackend::commitText(const char* utf8) {
    ++signals_;
    glong n = 0;
    gunichar* chars = g_utf8_to_ucs4(utf8, -1, nullptr, &n, nullptr);
    if (!chars) return;
    for (glong i = 0; i < n; ++i) {
        if (inKeyFilter_) {
            committed_.push_back(chars[i]);
        } else {
            report({.input = {.kind = InputKind::Text, .ch = chars[i]}});
        }
    }
    g_free(chars);
}

int GtkBackend::signalFocusIn(GtkWidget*, void*, void* data) {
    TopLevel* t = topOf(data);
    ++t->owner->signals_;
    gtk_im_context_focus_in(t->im);
    t->owner->report({.kind = Report::Kind::Focus, .win = t->win});
    return FALSE;
}

int GtkBackend::signalFocusOut(GtkWidget*, void*, void* data) {
    TopLevel* t = topOf(data);
    ++t->owner->signals_;
    gtk_im_context_focus_out(t->im);
    return FALSE;
}

int GtkBackend::signalDelete(GtkWidget*, void*, void* data) {
    TopLevel* t = topOf(data);
    ++t->owner->signals_;
    // The window's procedure decides; the default one destroys the window.
    t->owner->report({.kind = Report::Kind::Close, .win = t->win});
    return TRUE;
}

int GtkBackend::signalConfigure(GtkWidget*, void*, void* data) {
    TopLevel* t = topOf(data);
    ++t->owner->signals_;
    t->owner->report({.kind = Report::Kind::Configure, .win = t->win, .onScreen = t->mapped});
    return FALSE;
}

int GtkBackend::signalMap(GtkWidget*, void*, void* data) {
    TopLevel* t = topOf(data);
    ++t->owner->signals_;
    t->mapped = true;
    if (std::exchange(t->focusWanted, false) && activeWin() == t->win) focusWindow(t->widget);
    return FALSE;
}

// ---- Menus ----

int GtkBackend::showMenuBar(Win* win, Menu* menu) {
    TopLevel* t = menu ? &made(win) : gtkSideOf(win);
    if (!t) return 0;
    return menus_.showBar(win, t->widget, menu);
}

bool GtkBackend::openMenuBar(Win* win, int index) {
    return menus_.openBar(win, index);
}

bool GtkBackend::showPopup(detail::PopupSession& session) {
    GtkWidget* owner = widgetOf(topLevelOf(session.owner));
    // The press that is still held opens the menu, so that its release lands in the menu as
    // the release of that press; a menu opened otherwise gets a press made up for it.
    GdkEvent* trigger = nullptr;
    if (lastPress_ && (keyState(Key::LButton).value_or(false) ||
                       keyState(Key::RButton).value_or(false))) {
        trigger = gdk_event_copy(lastPress_);
    }
    return menus_.showPopup(session, owner, trigger);
}

void GtkBackend::closePopup(detail::PopupSession& session) {
    menus_.closePopup(session);
}

// ---- Pointer shape, key state, screen ----

GdkCursor* GtkBackend::gdkCursor(const Cursor& cursor) {
    int slot = cursor.resourceId ? cursor.resourceId : -1 - int(cursor.standard);
    auto it = cursors_.find(slot);
    if (it != cursors_.end()) return it->second;
    GdkCursor* made = nullptr;
    if (cursor.resourceId) {
        if (const CursorResource* c = Resources::cursor(cursor.resourceId)) {
            if (GdkPixbuf* p = pixbufOf(c->image)) {
                made = gdk_cursor_new_from_pixbuf(display_, p, c->hotX, c->hotY);
                g_object_unref(p);
            }
        }
    } else {
        made = gdk_cursor_new_from_name(display_, standardCursorName(cursor.standard));
    }
    cursors_[slot] = made;
    return made;
}

void GtkBackend::setCursor(const Cursor& cursor) {
    current_ = gdkCursor(cursor);
    for (auto& [win, t] : tops_) {
        (void)win;
        if (GdkWindow* gw = gtk_widget_get_window(t->widget)) gdk_window_set_cursor(gw, current_);
    }
    gdk_display_flush(display_);
}

std::optional<bool> GtkBackend::keyState(int key) const {
    Display* x = GDK_DISPLAY_XDISPLAY(display_);
    if (key == Key::LButton || key == Key::RButton || key == Key::MButton) {
        Window root, child;
        int rx, ry, wx, wy;
        unsigned mask = 0;
        XQueryPointer(x, DefaultRootWindow(x), &root, &child, &rx, &ry, &wx, &wy, &mask);
        unsigned bit = key == Key::LButton ? Button1Mask
                       : key == Key::RButton ? Button3Mask
                                             : Button2Mask;
        return (mask & bit) != 0;
    }
    std::span<const uint32_t> symbols = detail::keysymsOfKey(key);
    if (symbols.empty()) return std::nullopt;
    char keys[32];
    XQueryKeymap(x, keys);
    for (uint32_t symbol : symbols) {
        KeyCode code = XKeysymToKeycode(x, symbol);
        if (code && (keys[code / 8] >> (code % 8)) & 1) return true;
    }
    return false;
}

std::optional<Point> GtkBackend::pointerPosition() const {
    GdkSeat* seat = gdk_display_get_default_seat(display_);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return std::nullopt;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return Point{x, y};
}

std::optional<std::string> GtkBackend::clipboardText() {
    // Waiting turns GTK's main context until the owner answers; the signals it runs meanwhile
    // only collect reports, which reach the layer afterwards as always.
    GtkClipboard* clipboard = gtk_clipboard_get_for_display(display_, GDK_SELECTION_CLIPBOARD);
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    if (!text) return std::string();
    std::string out(text);
    g_free(text);
    return out;
}

bool GtkBackend::setClipboardText(std::string_view utf8) {
    GtkClipboard* clipboard = gtk_clipboard_get_for_display(display_, GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, utf8.data(), gint(utf8.size()));
    return true;
}

bool GtkBackend::grabScreen(const Rect& area, Bitmap& out) const {
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* p =
        gdk_pixbuf_get_from_window(root, area.left, area.top, area.width(), area.height());
    if (!p) return false;
    int w = gdk_pixbuf_get_width(p);
    int h = gdk_pixbuf_get_height(p);
    int channels = gdk_pixbuf_get_n_channels(p);
    int stride = gdk_pixbuf_get_rowstride(p);
    const guchar* px = gdk_pixbuf_get_pixels(p);
    out = Bitmap(w, h, 32, true);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const guchar* s = px + size_t(y) * stride + size_t(x) * channels;
            out.setPixel(x, y, {s[0], s[1], s[2]});
        }
    }
    g_object_unref(p);
    return true;
}

}  // namespace platform
