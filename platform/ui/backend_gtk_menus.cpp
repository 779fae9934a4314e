#include "platform/ui/backend_gtk_menus.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/event_loop.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_state.h"
#include "platform/ui/window.h"

namespace platform {

struct GtkMenus::Host {
    GtkMenus* owner = nullptr;
    Win* win = nullptr;                       // a bar's window
    detail::PopupSession* session = nullptr;  // a pop-up's session
    Menu* menu = nullptr;
    GtkWidget* container = nullptr;  // a bar: the box that holds it in the window
    GtkWidget* shell = nullptr;      // the GtkMenuBar or the pop-up's GtkMenu
    uint64_t shownRevision = 0;
};

namespace {

// What a widget of a menu stands for; an entry whose kind changed is made anew.
enum class Shape { Item, CheckedItem, Separator, Submenu };

constexpr const char* kShapeKey = "tolbrent-shape";
constexpr const char* kIdKey = "tolbrent-id";
// Set on a check item while its mark is changed from the menu's state: GTK answers a changed mark
// with "activate", which is no choice of the user's.
constexpr const char* kSettingStateKey = "tolbrent-setting-state";
constexpr const char* kLabelKey = "tolbrent-label";
constexpr const char* kShortcutKey = "tolbrent-shortcut";
constexpr const char* kTextKey = "tolbrent-text";

Shape shapeOf(const Menu::Item& item) {
    switch (item.kind) {
        case Menu::Kind::Separator:
            return Shape::Separator;
        case Menu::Kind::Submenu:
            return Shape::Submenu;
        case Menu::Kind::Item:
            break;
    }
    return (item.flags & MenuItemFlag::Checked) ? Shape::CheckedItem : Shape::Item;
}

// GTK marks the access key with '_': "&&" is a plain '&', a '_' of the text is doubled.
std::string gtkMnemonic(std::string_view label) {
    std::string out;
    for (size_t i = 0; i < label.size(); ++i) {
        char c = label[i];
        if (c == '&') {
            if (i + 1 < label.size() && label[i + 1] == '&') {
                out.push_back('&');
                ++i;
            } else {
                out.push_back('_');
            }
        } else if (c == '_') {
            out += "__";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void applyText(GtkWidget* widget, const Menu::Item& item) {
    std::string key = item.text + '\x1f' + std::to_string(item.flags & (MenuItemFlag::Bold |
                                                                          MenuItemFlag::Italic));
    auto* shown = static_cast<std::string*>(g_object_get_data(G_OBJECT(widget), kTextKey));
    if (shown && *shown == key) return;
    g_object_set_data_full(G_OBJECT(widget), kTextKey, new std::string(key),
                           [](gpointer p) { delete static_cast<std::string*>(p); });
    MenuText parts = splitMenuText(item.text);
    auto* label = GTK_LABEL(g_object_get_data(G_OBJECT(widget), kLabelKey));
    auto* shortcut = GTK_LABEL(g_object_get_data(G_OBJECT(widget), kShortcutKey));
    std::string mnemonic = gtkMnemonic(parts.label);
    bool bold = item.flags & MenuItemFlag::Bold;
    bool italic = item.flags & MenuItemFlag::Italic;
    if (bold || italic) {
        gchar* escaped = g_markup_escape_text(mnemonic.c_str(), -1);
        std::string markup = std::string(bold ? "<b>" : "") + (italic ? "<i>" : "") + escaped +
                             (italic ? "</i>" : "") + (bold ? "</b>" : "");
        g_free(escaped);
        gtk_label_set_markup_with_mnemonic(label, markup.c_str());
    } else {
        gtk_label_set_text_with_mnemonic(label, mnemonic.c_str());
    }
    if (shortcut) {
        gtk_label_set_text(shortcut, parts.shortcut.c_str());
        gtk_widget_set_visible(GTK_WIDGET(shortcut), !parts.shortcut.empty());
    }
}

void applyState(GtkWidget* widget, const Menu::Item& item) {
    bool sensitive = item.kind == Menu::Kind::Submenu
                         ? !(item.flags & (MenuItemFlag::Grayed | MenuItemFlag::Disabled))
                         : item.choosable();
    if (gtk_widget_get_sensitive(widget) != sensitive) gtk_widget_set_sensitive(widget, sensitive);
    if (GTK_IS_CHECK_MENU_ITEM(widget)) {
        bool checked = item.flags & MenuItemFlag::Checked;
        if (gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget)) != checked) {
            g_object_set_data(G_OBJECT(widget), kSettingStateKey, GINT_TO_POINTER(1));
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), checked);
            g_object_set_data(G_OBJECT(widget), kSettingStateKey, nullptr);
        }
    }
    g_object_set_data(G_OBJECT(widget), kIdKey, GINT_TO_POINTER(item.id));
}

}  // namespace

// Signal handlers; the host travels as the signal's data.
struct MenuSignals {
    static void activate(GtkMenuItem* item, gpointer data) {
        if (g_object_get_data(G_OBJECT(item), kSettingStateKey)) return;
        auto* host = static_cast<GtkMenus::Host*>(data);
        int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), kIdKey));
        using Kind = GtkMenus::Event::Kind;
        host->owner->post({host->session ? Kind::PopupChosen : Kind::Choose, host, id});
    }
    static void submenuShown(GtkWidget*, gpointer data) {
        auto* host = static_cast<GtkMenus::Host*>(data);
        if (!host->session) host->owner->post({GtkMenus::Event::Kind::Enter, host, 0});
    }
    // An access letter typed in an open menu: the one item of the menu it marks is chosen (its
    // sub-menu opened); of several, the next after the selected one is selected. GTK answers
    // access letters itself only once an item of the menu is selected: a menu of the bar opened
    // by a click has none, and its keys would go to the bar.
    static gboolean accessLetter(GtkWidget* menu, GdkEventKey* event, gpointer) {
        if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK)) return FALSE;
        const guint key = gdk_keyval_to_lower(event->keyval);
        if (gdk_keyval_to_unicode(key) == 0) return FALSE;
        GtkWidget* selected = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu));
        std::vector<GtkWidget*> marked;
        size_t next = 0;
        GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
        for (GList* l = children; l; l = l->next) {
            auto* widget = GTK_WIDGET(l->data);
            auto* label = static_cast<GtkLabel*>(g_object_get_data(G_OBJECT(widget), kLabelKey));
            // The first marked item after the selected one comes next.
            if (widget == selected) next = marked.size();
            if (!label || !gtk_widget_is_sensitive(widget) || !gtk_widget_get_visible(widget) ||
                gdk_keyval_to_lower(gtk_label_get_mnemonic_keyval(label)) != key) {
                continue;
            }
            marked.push_back(widget);
            if (widget == selected) next = marked.size();
        }
        g_list_free(children);
        if (marked.empty()) return FALSE;
        if (marked.size() == 1) {
            gtk_widget_mnemonic_activate(marked.front(), FALSE);
        } else {
            gtk_menu_shell_select_item(GTK_MENU_SHELL(menu), marked[next % marked.size()]);
        }
        return TRUE;
    }
    static void deactivate(GtkMenuShell*, gpointer data) {
        auto* host = static_cast<GtkMenus::Host*>(data);
        using Kind = GtkMenus::Event::Kind;
        host->owner->post({host->session ? Kind::PopupClosed : Kind::Leave, host, 0});
    }

    static GtkWidget* makeEntry(GtkMenus::Host* host, const Menu::Item& item, bool inBar) {
        Shape shape = shapeOf(item);
        GtkWidget* widget = nullptr;
        if (shape == Shape::Separator) {
            widget = gtk_separator_menu_item_new();
        } else {
            widget = shape == Shape::CheckedItem ? gtk_check_menu_item_new() : gtk_menu_item_new();
            GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 24);
            GtkWidget* label = gtk_label_new(nullptr);
            gtk_label_set_use_underline(GTK_LABEL(label), TRUE);
            gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
            gtk_label_set_mnemonic_widget(GTK_LABEL(label), widget);
            gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
            g_object_set_data(G_OBJECT(widget), kLabelKey, label);
            if (!inBar) {
                GtkWidget* shortcut = gtk_label_new(nullptr);
                gtk_style_context_add_class(gtk_widget_get_style_context(shortcut), "accelerator");
                gtk_box_pack_end(GTK_BOX(box), shortcut, FALSE, FALSE, 0);
                g_object_set_data(G_OBJECT(widget), kShortcutKey, shortcut);
            }
            gtk_container_add(GTK_CONTAINER(widget), box);
            gtk_widget_show_all(box);
            applyText(widget, item);
            if (shape == Shape::Submenu) {
                GtkWidget* sub = gtk_menu_new();
                fill(host, sub, *item.submenu, false);
                g_signal_connect(sub, "key-press-event", G_CALLBACK(&MenuSignals::accessLetter),
                                 nullptr);
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), sub);
                if (inBar) g_signal_connect(sub, "show", G_CALLBACK(&MenuSignals::submenuShown), host);
            } else {
                g_signal_connect(widget, "activate", G_CALLBACK(&MenuSignals::activate), host);
            }
        }
        g_object_set_data(G_OBJECT(widget), kShapeKey, GINT_TO_POINTER(int(shape) + 1));
        applyState(widget, item);
        gtk_widget_show(widget);
        return widget;
    }

    static void fill(GtkMenus::Host* host, GtkWidget* shell, Menu& menu, bool inBar) {
        for (int i = 0; i < menu.count(); ++i) {
            gtk_menu_shell_append(GTK_MENU_SHELL(shell), makeEntry(host, menu.at(i), inBar));
        }
    }

    // Updates a shell in place while its entries keep their kinds; otherwise makes them anew.
    static void sync(GtkMenus::Host* host, GtkWidget* shell, Menu& menu, bool inBar) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
        bool same = int(g_list_length(children)) == menu.count();
        int i = 0;
        for (GList* l = children; l && same; l = l->next, ++i) {
            int shape = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(l->data), kShapeKey));
            same = shape == int(shapeOf(menu.at(i))) + 1;
        }
        if (!same) {
            for (GList* l = children; l; l = l->next)
                gtk_widget_destroy(GTK_WIDGET(l->data));
            g_list_free(children);
            fill(host, shell, menu, inBar);
            return;
        }
        i = 0;
        for (GList* l = children; l; l = l->next, ++i) {
            auto* widget = GTK_WIDGET(l->data);
            const Menu::Item& item = menu.at(i);
            if (item.kind == Menu::Kind::Separator) continue;
            applyText(widget, item);
            applyState(widget, item);
            if (item.submenu) {
                GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget));
                if (sub) sync(host, sub, *item.submenu, false);
            }
        }
        g_list_free(children);
    }
};

GtkMenus::GtkMenus() = default;

GtkMenus::~GtkMenus() {
    for (auto& h : hosts_) {
        if (h->session && h->shell) {
            g_signal_handlers_disconnect_by_data(h->shell, h.get());
            gtk_widget_destroy(h->shell);
            g_object_unref(h->shell);
        }
    }
}

GtkMenus::Host* GtkMenus::hostOf(Win* win) const {
    for (const auto& h : hosts_) {
        if (!h->session && h->win == win) return h.get();
    }
    return nullptr;
}

int GtkMenus::showBar(Win* win, GtkWidget* window, Menu* menu) {
    Host* host = hostOf(win);
    if (!menu) {
        if (host) {
            gtk_widget_destroy(host->container);
            forget(win);
        }
        return 0;
    }
    if (!host) {
        auto made = std::make_unique<Host>();
        made->owner = this;
        made->win = win;
        made->container = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_container_add(GTK_CONTAINER(window), made->container);
        gtk_widget_show(made->container);
        host = made.get();
        hosts_.push_back(std::move(made));
    }
    if (host->shell) gtk_widget_destroy(host->shell);
    host->menu = menu;
    host->shell = gtk_menu_bar_new();
    g_signal_connect(host->shell, "deactivate", G_CALLBACK(&MenuSignals::deactivate), host);
    MenuSignals::fill(host, host->shell, *menu, true);
    host->shownRevision = menu->revision();
    gtk_box_pack_start(GTK_BOX(host->container), host->shell, FALSE, FALSE, 0);
    gtk_widget_show(host->shell);
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(host->shell, &minimum, &natural);
    return std::max(minimum, natural);
}

void GtkMenus::forget(Win* win) {
    Host* host = hostOf(win);
    if (!host) return;
    std::erase_if(events_, [host](const Event& e) { return e.host == host; });
    std::erase_if(hosts_, [host](const std::unique_ptr<Host>& h) { return h.get() == host; });
}

bool GtkMenus::openBar(Win* win, int index) {
    Host* host = hostOf(win);
    if (!host || !host->shell) return false;
    GList* children = gtk_container_get_children(GTK_CONTAINER(host->shell));
    GList* at = g_list_nth(children, guint(std::max(index, 0)));
    bool opened = false;
    if (at) {
        // GTK's own access-key handling of a bar entry: it opens the entry's menu with the
        // keyboard in the menu.
        opened = gtk_widget_mnemonic_activate(GTK_WIDGET(at->data), FALSE);
    }
    g_list_free(children);
    return opened;
}

int GtkMenus::barHeight(Win* win) const {
    Host* host = hostOf(win);
    if (!host || !host->shell) return 0;
    return gtk_widget_get_allocated_height(host->shell);
}

GtkWidget* GtkMenus::barContainer(Win* win) const {
    Host* host = hostOf(win);
    return host ? host->container : nullptr;
}

bool GtkMenus::showPopup(detail::PopupSession& session, GtkWidget* ownerWindow,
                         GdkEvent* trigger) {
    GdkWindow* gw = ownerWindow ? gtk_widget_get_window(ownerWindow) : nullptr;
    if (!gw) {
        if (trigger) gdk_event_free(trigger);
        return false;
    }
    auto made = std::make_unique<Host>();
    made->owner = this;
    made->session = &session;
    made->menu = session.menu;
    Host* host = made.get();
    hosts_.push_back(std::move(made));
    host->shell = GTK_WIDGET(g_object_ref_sink(gtk_menu_new()));
    MenuSignals::fill(host, host->shell, *session.menu, false);
    g_signal_connect(host->shell, "deactivate", G_CALLBACK(&MenuSignals::deactivate), host);
    gtk_menu_set_screen(GTK_MENU(host->shell), gdk_window_get_screen(gw));

    int ox = 0, oy = 0;
    gdk_window_get_origin(gw, &ox, &oy);
    GdkRectangle at{session.screenPt.x - ox, session.screenPt.y - oy, 1, 1};
    if (!trigger) {
        // Opened without a press (from the keyboard): a made-up press of the pointer now.
        trigger = gdk_event_new(GDK_BUTTON_PRESS);
        trigger->button.window = GDK_WINDOW(g_object_ref(gw));
        trigger->button.send_event = TRUE;
        trigger->button.time = GDK_CURRENT_TIME;
        trigger->button.button = 1;
        trigger->button.x_root = session.screenPt.x;
        trigger->button.y_root = session.screenPt.y;
        GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gw));
        if (seat) gdk_event_set_device(trigger, gdk_seat_get_pointer(seat));
    }
    gtk_menu_popup_at_rect(GTK_MENU(host->shell), gw, &at, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
    return true;
}

void GtkMenus::closePopup(detail::PopupSession& session) {
    for (auto it = hosts_.begin(); it != hosts_.end(); ++it) {
        Host* host = it->get();
        if (host->session != &session) continue;
        std::erase_if(events_, [host](const Event& e) { return e.host == host; });
        g_signal_handlers_disconnect_by_data(host->shell, host);
        gtk_menu_popdown(GTK_MENU(host->shell));
        gtk_widget_destroy(host->shell);
        g_object_unref(host->shell);
        hosts_.erase(it);
        return;
    }
}

void GtkMenus::sync() {
    for (auto& h : hosts_) {
        if (h->session || !h->shell || !h->menu) continue;
        if (h->menu->revision() == h->shownRevision) continue;
        h->shownRevision = h->menu->revision();
        MenuSignals::sync(h.get(), h->shell, *h->menu, true);
    }
}

void GtkMenus::deliver() {
    while (!events_.empty()) {
        Event e = events_.front();
        events_.pop_front();
        Host* host = e.host;
        switch (e.kind) {
            case Event::Kind::Enter:
                MenuBar::enter(host->win);
                break;
            case Event::Kind::Leave:
                MenuBar::leave(host->win);
                break;
            case Event::Kind::Choose:
                MenuBar::choose(host->win, e.id);
                break;
            case Event::Kind::PopupChosen:
                host->session->chosen = e.id;
                break;
            case Event::Kind::PopupClosed:
                // The choice, when there is one, comes right after the menu closed.
                if (!events_.empty() && events_.front().kind == Event::Kind::PopupChosen &&
                    events_.front().host == host) {
                    host->session->chosen = events_.front().id;
                    events_.pop_front();
                }
                host->session->closed = true;
                EventLoop::post(nullptr, Msg{.kind = MsgKind::Null});
                break;
        }
    }
}

namespace {

Rect widgetScreenRect(GtkWidget* widget) {
    if (!gtk_widget_get_mapped(widget)) return {};
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    GdkWindow* gw = top ? gtk_widget_get_window(top) : nullptr;
    if (!gw) return {};
    int x = 0, y = 0, ox = 0, oy = 0;
    if (!gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y)) return {};
    gdk_window_get_origin(gw, &ox, &oy);
    return Rect::fromXYWH(ox + x, oy + y, gtk_widget_get_allocated_width(widget),
                          gtk_widget_get_allocated_height(widget));
}

Rect findItem(GtkWidget* shell, int id) {
    Rect found;
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* l = children; l && found.isEmpty(); l = l->next) {
        auto* widget = GTK_WIDGET(l->data);
        int shape = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kShapeKey)) - 1;
        if ((shape == int(Shape::Item) || shape == int(Shape::CheckedItem)) &&
            GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kIdKey)) == id) {
            found = widgetScreenRect(widget);
        } else if (shape == int(Shape::Submenu)) {
            if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget))) {
                found = findItem(sub, id);
            }
        }
    }
    g_list_free(children);
    return found;
}

}  // namespace

Rect GtkMenus::itemScreenRect(int id) const {
    for (const auto& h : hosts_) {
        if (!h->shell) continue;
        Rect r = findItem(h->shell, id);
        if (!r.isEmpty()) return r;
    }
    return {};
}

Rect GtkMenus::barEntryScreenRect(Win* win, int index) const {
    Host* host = hostOf(win);
    if (!host || !host->shell) return {};
    GList* children = gtk_container_get_children(GTK_CONTAINER(host->shell));
    GList* at = g_list_nth(children, guint(std::max(index, 0)));
    Rect r = at ? widgetScreenRect(GTK_WIDGET(at->data)) : Rect{};
    g_list_free(children);
    return r;
}

namespace {

// The GtkMenu's own window and those of its open sub-menus, bottom first.
void raiseMenu(GtkWidget* shell) {
    if (!gtk_widget_get_mapped(shell)) return;
    if (GTK_IS_MENU(shell)) {
        GtkWidget* top = gtk_widget_get_toplevel(shell);
        if (GdkWindow* gw = top ? gtk_widget_get_window(top) : nullptr) gdk_window_raise(gw);
    }
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* l = children; l; l = l->next) {
        if (!GTK_IS_MENU_ITEM(l->data)) continue;
        if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(l->data))) raiseMenu(sub);
    }
    g_list_free(children);
}

}  // namespace

void GtkMenus::raiseShown() {
    for (const auto& h : hosts_) {
        if (h->shell) raiseMenu(h->shell);
    }
}

bool GtkMenus::popupShown() const {
    for (const auto& h : hosts_) {
        if (h->session && h->shell && gtk_widget_get_mapped(h->shell)) return true;
    }
    return false;
}

}  // namespace platform
