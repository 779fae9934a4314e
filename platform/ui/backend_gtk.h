#pragma once
// The display backend on an X display through GTK 3 (GDK forced to X11): one GTK top-level window
// per top-level window of the layer, showing that window's backing surface.
//
// Painting reaches the screen as damage: what the layer reports painted is collected per window
// and blitted from the surface at the loop's next turn, only those areas; the display's own
// exposures (a window uncovered) are served from the surface without asking the layer to paint.
// GTK's signals only collect what the display reports (input, a window closed, moved or focused
// by the user); the backend hands it to the layer after GTK returns, in poll() and wait(). Nothing
// runs gtk_main or a GTK dialog loop: the layer's own loops turn GTK's main context.
//
// Keys and pointer buttons are read from X when the layer asks for their state; text committed by
// the input method becomes text input, one character at a time. Losing the X connection ends the
// program with DisplayLostExitCode after a message (and Options::displayLost).

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/backend_gtk_menus.h"
#include "platform/ui/display_clock.h"
#include "platform/ui/input.h"
#include "platform/ui/platform_ui.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkCursor GdkCursor;
typedef struct _GdkDisplay GdkDisplay;
typedef union _GdkEvent GdkEvent;

namespace platform {

class GtkBackend : public Backend {
  public:
    // Opens the display $DISPLAY names; null (with the reason in *why) when GTK cannot reach one.
    static std::unique_ptr<GtkBackend> open(const Options& options, std::string* why);
    ~GtkBackend() override;

    const char* name() const override { return "gtk"; }
    Size screenSize() const override { return screen_; }
    int screenDepth() const override { return depth_; }

    void topLevelCreated(Win* win) override;
    void topLevelChanged(Win* win, TopLevelChange change) override;
    void topLevelDestroyed(Win* win) override;
    void damage(Win* topLevel, const Rect& area) override;
    void setCursor(const Cursor& cursor) override;
    int showMenuBar(Win* win, Menu* menu) override;
    bool openMenuBar(Win* win, int index) override;
    bool showPopup(detail::PopupSession& session) override;
    void closePopup(detail::PopupSession& session) override;
    void poll() override;
    bool wait(uint32_t timeoutMs) override;
    std::optional<bool> keyState(int key) const override;
    std::optional<Point> pointerPosition() const override;
    bool grabScreen(const Rect& area, Bitmap& out) const override;
    std::optional<std::string> clipboardText() override;
    bool setClipboardText(std::string_view utf8) override;
    void flush(uint32_t timeoutMs) override;

    // What reached the screen: blits of painted areas, and exposures the display asked for.
    struct Stats {
        int blits = 0;
        long long blitPixels = 0;
        int exposes = 0;
        long long exposedPixels = 0;
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

    // The GTK window that shows a top-level window; null when it has none (it never showed).
    GtkWidget* widgetOf(Win* win) const;
    GdkDisplay* display() const { return display_; }
    // The menus shown now: where their items are, for tests that click them.
    const GtkMenus& menus() const { return menus_; }

    struct TopLevel;  // the GTK side of one top-level window

  private:
    // Something the display reported, kept until GTK has returned.
    struct Report {
        enum class Kind { Input, Close, Focus, Configure } kind = Kind::Input;
        Win* win = nullptr;
        InputEvent input{};
        bool onScreen = false;  // Configure: the window was mapped when the display said it
    };

    GtkBackend() = default;
    // The GTK side of a top-level window: null until it is made; made() makes it when needed.
    TopLevel* gtkSideOf(Win* win) const;
    TopLevel& made(Win* win);
    void report(const Report& r) { reports_.push_back(r); }
    void deliverReports();
    void blitDamage();
    void iterate(bool mayBlock);
    GdkCursor* gdkCursor(const Cursor& cursor);
    bool allShownMapped() const;
    void keyEvent(TopLevel& t, const void* gdkEventKey, bool press);
    // Releases the held Shift, Ctrl and Alt that a key event's modifier state says are up: their
    // release went to a window outside the layer (a chooser of the display's toolkit that took
    // the keyboard while the shortcut that opened it was held), and the layer would otherwise
    // add them to every key after.
    void releaseModifiersUpOnTheDisplay(unsigned state);
    void commitText(const char* utf8);

    static int signalKeyPress(GtkWidget*, void* event, void* data);
    static int signalKeyRelease(GtkWidget*, void* event, void* data);
    static int signalButton(GtkWidget*, void* event, void* data);
    static int signalMotion(GtkWidget*, void* event, void* data);
    static int signalScroll(GtkWidget*, void* event, void* data);
    static int signalCrossing(GtkWidget*, void* event, void* data);
    static int signalFocusIn(GtkWidget*, void* event, void* data);
    static int signalFocusOut(GtkWidget*, void* event, void* data);
    static int signalDelete(GtkWidget*, void* event, void* data);
    static int signalConfigure(GtkWidget*, void* event, void* data);
    static int signalMap(GtkWidget*, void* event, void* data);
    static int signalDraw(GtkWidget*, void* cr, void* data);
    static void signalCommit(void* im, const char* text, void* data);

    GdkDisplay* display_ = nullptr;
    Size screen_{};
    int depth_ = 24;
    std::unordered_map<Win*, std::unique_ptr<TopLevel>> tops_;
    std::deque<Report> reports_;
    std::map<int, GdkCursor*> cursors_;  // by resource id, or -1 - standard cursor
    GdkCursor* current_ = nullptr;
    GtkMenus menus_;
    GdkEvent* lastPress_ = nullptr;  // a copy of the last button press: what opens pop-ups
    // When the user pressed or released a button, as a tick count (0: now).
    uint32_t tickOfEvent(uint32_t displayTime);
    DisplayClock displayClock_;
    Stats stats_;
    uint64_t signals_ = 0;  // display reports seen, to tell when the display has gone quiet
    // Keys whose press reached the layer, by X key code: their release does too, whatever the
    // input method took in between.
    std::map<uint16_t, int> keysDown_;
    bool inKeyFilter_ = false;
    std::u32string committed_;
};

}  // namespace platform
