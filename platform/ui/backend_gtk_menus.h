#pragma once
// The GTK backend's menus: a GtkMenuBar above the drawing of each top-level window that has a bar,
// rebuilt from the layer's menu model (in place while its structure stays, so that an open menu
// stays open), and GtkMenu pop-ups. Internal to the GTK backend.
//
// What the user does in a menu is kept until GTK has returned and handed to the layer in
// deliver(): entering and leaving a bar, choosing an item, a pop-up closing.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/rect.h"

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace platform {

class Menu;
struct Win;

namespace detail {
struct PopupSession;
}

class GtkMenus {
  public:
    GtkMenus();
    ~GtkMenus();
    GtkMenus(const GtkMenus&) = delete;
    GtkMenus& operator=(const GtkMenus&) = delete;

    // Shows `menu` as the bar of `win` in its GTK window (null removes it); answers the bar's
    // height.
    int showBar(Win* win, GtkWidget* window, Menu* menu);
    // The window is going: its bar goes with its GTK window, nothing of it reaches the layer.
    void forget(Win* win);
    bool openBar(Win* win, int index);
    int barHeight(Win* win) const;
    GtkWidget* barContainer(Win* win) const;

    // `trigger` is the press that opened the menu (a copy; null: none), taken over.
    bool showPopup(detail::PopupSession& session, GtkWidget* ownerWindow, GdkEvent* trigger);
    void closePopup(detail::PopupSession& session);

    // Brings every bar up to date with its menu.
    void sync();
    // Puts the menus shown now back on top of the windows, after the layer restacked a window:
    // a menu under its window would take no pointer input.
    void raiseShown();
    // Hands what the user did to the layer.
    void deliver();

    // Where an item with the id is on the screen in a menu shown now (bars' open menus and the
    // pop-up), and where a bar's entry is; empty when not shown.
    Rect itemScreenRect(int id) const;
    Rect barEntryScreenRect(Win* win, int index) const;
    bool popupShown() const;

    struct Host;  // a bar or a pop-up: where its items' signals report

  private:
    struct Event {
        enum class Kind { Enter, Leave, Choose, PopupChosen, PopupClosed } kind;
        Host* host = nullptr;
        int id = 0;
    };
    friend struct MenuSignals;
    void post(const Event& e) { events_.push_back(e); }
    Host* hostOf(Win* win) const;

    std::vector<std::unique_ptr<Host>> hosts_;
    std::deque<Event> events_;
};

}  // namespace platform
