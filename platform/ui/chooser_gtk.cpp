// The choosers on a GTK display: GTK's file and colour dialogs, shown modal to the owner's window
// and never run by GTK's own loop. Their signals only fill the session and wake the layer's loop,
// which waits for them in runChooser.

#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/ui/backend_gtk.h"
#include "platform/ui/chooser_session.h"
#include "platform/ui/color_chooser.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/window.h"

namespace platform::detail {

namespace {

GtkWindow* parentWindow(GtkBackend& gtk, Win* owner) {
    if (!isWin(owner)) return nullptr;
    GtkWidget* w = gtk.widgetOf(topLevelOf(owner));
    return w ? GTK_WINDOW(w) : nullptr;
}

// Escape and the window's close button reach a dialog as a delete event. GTK's dialog answers it
// with its cancel response, then destroys itself unless told otherwise, and with it the widgets
// the chooser still reads and disconnects when it goes. The chooser is this layer's to destroy:
// the response is answer enough, and the window is only hidden.
void keepOnDelete(GtkWidget* dialog) {
    g_signal_connect(dialog, "delete-event", G_CALLBACK(&gtk_widget_hide_on_delete), nullptr);
}

void wakeLoop() {
    EventLoop::post(nullptr, Msg{.kind = MsgKind::Null});
}

// File systems here tell case apart, the program's patterns do not: "*.ai" becomes "*.[aA][iI]",
// and "*.*" (any file on the systems the patterns come from) becomes "*".
std::string caselessPattern(const std::string& pattern) {
    if (pattern == "*.*") return "*";
    std::string out;
    for (char c : pattern) {
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            out += '[';
            out += char(std::tolower(u));
            out += char(std::toupper(u));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

GtkFileFilter* makeFilter(const FileFilter& f) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.description.c_str());
    size_t start = 0;
    while (start <= f.patterns.size()) {
        size_t end = f.patterns.find(';', start);
        if (end == std::string::npos) end = f.patterns.size();
        std::string one = f.patterns.substr(start, end - start);
        while (!one.empty() && one.front() == ' ')
            one.erase(0, 1);
        while (!one.empty() && one.back() == ' ')
            one.pop_back();
        if (!one.empty()) gtk_file_filter_add_pattern(filter, caselessPattern(one).c_str());
        start = end + 1;
    }
    return filter;
}

class FileChooserDialog : public ShownChooser {
  public:
    FileChooserDialog(GtkBackend& gtk, const FileRequest& request, ChooserSession& session)
        : request_(request), session_(session) {
        GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
        const char* accept = "_Open";
        const char* title = "Open";
        if (request.kind == ChooserKind::Save) {
            action = GTK_FILE_CHOOSER_ACTION_SAVE;
            accept = "_Save";
            title = "Save As";
        } else if (request.kind == ChooserKind::Folder) {
            action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
            accept = "_Select";
            title = "Select Folder";
        }
        if (!request.title.empty()) title = request.title.c_str();
        const char* cancel = request.cancelLabel.empty() ? "_Cancel" : request.cancelLabel.c_str();
        dialog_ =
            gtk_file_chooser_dialog_new(title, parentWindow(gtk, request.owner), action, cancel,
                                        GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
        g_object_ref_sink(dialog_);
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog_);
        gtk_window_set_modal(GTK_WINDOW(dialog_), TRUE);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog_), GTK_RESPONSE_ACCEPT);
        gtk_file_chooser_set_local_only(chooser, TRUE);
        gtk_file_chooser_set_create_folders(chooser, request.kind == ChooserKind::Save);

        for (const FileFilter& f : request.filters) {
            GtkFileFilter* filter = makeFilter(f);
            filters_.push_back(filter);
            gtk_file_chooser_add_filter(chooser, filter);
        }
        if (request.filterIndex >= 0 && request.filterIndex < int(filters_.size())) {
            gtk_file_chooser_set_filter(chooser, filters_[size_t(request.filterIndex)]);
        }
        if (!request.initialFolder.empty()) {
            gtk_file_chooser_set_current_folder(chooser, request.initialFolder.c_str());
        }
        if (request.kind == ChooserKind::Save) {
            gtk_file_chooser_set_do_overwrite_confirmation(chooser, request.confirmOverwrite);
            gtk_file_chooser_set_current_name(chooser, request.initialName.c_str());
        }
        addExtraItems();
        addPreview();
        g_signal_connect(dialog_, "response", G_CALLBACK(&FileChooserDialog::onResponse), this);
        keepOnDelete(dialog_);
        g_signal_connect(dialog_, "notify::filter", G_CALLBACK(&FileChooserDialog::onFilterChanged),
                         this);
        gtk_widget_show(dialog_);
        gtk_window_present(GTK_WINDOW(dialog_));
    }

    ~FileChooserDialog() override {
        g_signal_handlers_disconnect_by_data(dialog_, this);
        for (GtkWidget* item : items_) {
            if (item) g_signal_handlers_disconnect_by_data(item, this);
        }
        if (preview_) g_signal_handlers_disconnect_by_data(preview_, this);
        if (idle_) g_source_remove(idle_);
        gtk_widget_destroy(dialog_);
        g_object_unref(dialog_);
    }

  private:
    // The prompt line, the check box and the request's items, below GTK's own items.
    void addExtraItems() {
        if (request_.prompt.empty() && request_.checkLabel.empty() && session_.items.empty()) {
            return;
        }
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
        if (!request_.prompt.empty()) {
            GtkWidget* label = gtk_label_new(request_.prompt.c_str());
            gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
            gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
            gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
        }
        if (!request_.checkLabel.empty()) {
            check_ = gtk_check_button_new_with_label(request_.checkLabel.c_str());
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check_), request_.checkState);
            gtk_box_pack_start(GTK_BOX(box), check_, FALSE, FALSE, 0);
        }
        for (const ChooserItem& item : session_.items)
            gtk_box_pack_start(GTK_BOX(box), makeItem(item), FALSE, FALSE, 0);
        applyEnabled();
        gtk_widget_show_all(box);
        gtk_file_chooser_set_extra_widget(GTK_FILE_CHOOSER(dialog_), box);
    }

    // The widget of an item; items_ keeps the widget that holds its state.
    GtkWidget* makeItem(const ChooserItem& item) {
        GtkWidget* state = nullptr;
        GtkWidget* outer = nullptr;
        switch (item.kind) {
            case ChooserItem::Kind::Text:
                state = outer = gtk_label_new(item.label.c_str());
                gtk_label_set_xalign(GTK_LABEL(state), 0.0f);
                break;
            case ChooserItem::Kind::Check:
                state = outer = gtk_check_button_new_with_label(item.label.c_str());
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(state), item.checked);
                g_signal_connect(state, "toggled", G_CALLBACK(&FileChooserDialog::onItemToggled),
                                 this);
                break;
            case ChooserItem::Kind::Radio: {
                GtkWidget*& first = radioGroups_[item.group];
                state = outer = first
                                    ? gtk_radio_button_new_with_label_from_widget(
                                          GTK_RADIO_BUTTON(first), item.label.c_str())
                                    : gtk_radio_button_new_with_label(nullptr, item.label.c_str());
                if (!first) first = state;
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(state), item.checked);
                break;
            }
            case ChooserItem::Kind::Edit: {
                outer = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
                gtk_box_pack_start(GTK_BOX(outer), gtk_label_new(item.label.c_str()), FALSE, FALSE,
                                   0);
                state = gtk_entry_new();
                gtk_entry_set_text(GTK_ENTRY(state), item.text.c_str());
                gtk_box_pack_start(GTK_BOX(outer), state, FALSE, FALSE, 0);
                break;
            }
        }
        items_.push_back(state);
        return outer;
    }

    // The items' states as the user left them.
    void readItems() {
        for (size_t i = 0; i < items_.size() && i < session_.items.size(); ++i) {
            ChooserItem& item = session_.items[i];
            if (item.kind == ChooserItem::Kind::Check || item.kind == ChooserItem::Kind::Radio) {
                item.checked = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(items_[i]));
            } else if (item.kind == ChooserItem::Kind::Edit) {
                item.text = gtk_entry_get_text(GTK_ENTRY(items_[i]));
            }
        }
    }

    void applyEnabled() {
        for (size_t i = 0; i < items_.size() && i < session_.items.size(); ++i)
            gtk_widget_set_sensitive(items_[i], session_.items[i].enabled);
    }

    // The check items as the session holds them (after the request's onItemChanged).
    void applyChecks() {
        applyingChecks_ = true;
        for (size_t i = 0; i < items_.size() && i < session_.items.size(); ++i) {
            if (session_.items[i].kind == ChooserItem::Kind::Check) {
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(items_[i]),
                                             session_.items[i].checked);
            }
        }
        applyingChecks_ = false;
    }

    static void onItemToggled(GtkToggleButton* button, gpointer self) {
        auto* me = static_cast<FileChooserDialog*>(self);
        // Setting the boxes from the session toggles them again: not the user's clicks.
        if (me->applyingChecks_ || !me->request_.onItemChanged) return;
        auto at = std::find(me->items_.begin(), me->items_.end(), GTK_WIDGET(button));
        if (at == me->items_.end()) return;
        size_t index = size_t(at - me->items_.begin());
        if (index >= me->session_.items.size()) return;
        me->readItems();
        me->request_.onItemChanged(me->session_.items[index].id, me->session_.items);
        me->applyChecks();
        me->applyEnabled();
    }

    // The request's preview beside the list, painted through a canvas over an image surface.
    void addPreview() {
        const ChooserPreview& preview = request_.preview;
        if (preview.width <= 0 || preview.height <= 0) return;
        preview_ = gtk_drawing_area_new();
        gtk_widget_set_size_request(preview_, preview.width, preview.height);
        gtk_widget_set_valign(preview_, GTK_ALIGN_START);
        g_signal_connect(preview_, "draw", G_CALLBACK(&FileChooserDialog::onPreviewDraw), this);
        gtk_widget_show(preview_);
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog_);
        gtk_file_chooser_set_preview_widget(chooser, preview_);
        gtk_file_chooser_set_use_preview_label(chooser, FALSE);
        gtk_file_chooser_set_preview_widget_active(chooser, TRUE);
        g_signal_connect(dialog_, "update-preview", G_CALLBACK(&FileChooserDialog::onUpdatePreview),
                         this);
    }

    static void onUpdatePreview(GtkFileChooser* chooser, gpointer self) {
        auto* me = static_cast<FileChooserDialog*>(self);
        std::string path;
        if (gchar* name = gtk_file_chooser_get_preview_filename(chooser)) {
            path = name;
            g_free(name);
        }
        if (me->request_.preview.onSelectionChanged) me->request_.preview.onSelectionChanged(path);
        // GTK hides the area when a selection has nothing to show; this one always has its frame.
        gtk_file_chooser_set_preview_widget_active(chooser, TRUE);
        gtk_widget_queue_draw(me->preview_);
    }

    static gboolean onPreviewDraw(GtkWidget*, cairo_t* cr, gpointer self) {
        auto* me = static_cast<FileChooserDialog*>(self);
        const ChooserPreview& preview = me->request_.preview;
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, preview.width, preview.height);
        {
            Canvas canvas(surface);
            paintPreview(preview, canvas);
        }
        cairo_surface_flush(surface);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_rectangle(cr, 0, 0, preview.width, preview.height);
        cairo_fill(cr);
        cairo_surface_destroy(surface);
        return TRUE;
    }

    static void onFilterChanged(GObject*, GParamSpec*, gpointer self) {
        auto* me = static_cast<FileChooserDialog*>(self);
        if (!me->request_.onTypeChanged) return;
        me->readItems();
        me->request_.onTypeChanged(me->selectedFilter(), me->session_.items);
        me->applyEnabled();
    }

    int selectedFilter() const {
        GtkFileFilter* f = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog_));
        for (size_t i = 0; i < filters_.size(); ++i) {
            if (filters_[i] == f) return int(i);
        }
        return request_.filterIndex;
    }

    static gboolean acceptAgain(gpointer self) {
        auto* me = static_cast<FileChooserDialog*>(self);
        me->idle_ = 0;
        if (GtkWidget* b =
                gtk_dialog_get_widget_for_response(GTK_DIALOG(me->dialog_), GTK_RESPONSE_ACCEPT)) {
            gtk_button_clicked(GTK_BUTTON(b));
        }
        return G_SOURCE_REMOVE;
    }

    static void onResponse(GtkDialog*, gint response, gpointer self) {
        auto* me = static_cast<FileChooserDialog*>(self);
        ChooserSession& s = me->session_;
        std::string path;
        if (response == GTK_RESPONSE_ACCEPT) {
            if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(me->dialog_))) {
                path = name;
                g_free(name);
            }
            if (path.empty()) return;  // nothing with a local path: keep the dialog up
            // GTK asks before overwriting only the name that was typed. A name whose extension
            // the layer would change is changed in the name field and accepted again, so that
            // GTK asks about the file that will really be written.
            std::string full = finishedPath(me->request_, path, me->selectedFilter());
            if (full != path) {
                GtkFileChooser* chooser = GTK_FILE_CHOOSER(me->dialog_);
                gchar* folder = g_path_get_dirname(full.c_str());
                gtk_file_chooser_set_current_folder(chooser, folder);
                g_free(folder);
                gtk_file_chooser_set_current_name(chooser, pathLastComponent(full).c_str());
                if (!me->idle_) me->idle_ = g_idle_add(&FileChooserDialog::acceptAgain, me);
                return;
            }
        }
        s.accepted = response == GTK_RESPONSE_ACCEPT;
        s.path = path;
        s.filterIndex = me->selectedFilter();
        me->readItems();
        if (me->check_) {
            s.checkState = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(me->check_));
        }
        s.closed = true;
        gtk_widget_hide(me->dialog_);
        wakeLoop();
    }

    const FileRequest& request_;
    ChooserSession& session_;
    GtkWidget* dialog_ = nullptr;
    GtkWidget* check_ = nullptr;
    GtkWidget* preview_ = nullptr;  // owned by the dialog
    bool applyingChecks_ = false;
    std::vector<GtkFileFilter*> filters_;    // owned by the dialog
    std::vector<GtkWidget*> items_;          // one per session item, owned by the dialog
    std::map<int, GtkWidget*> radioGroups_;  // the first button of each group
    guint idle_ = 0;
};

class ColorChooserDialog : public ShownChooser {
  public:
    ColorChooserDialog(GtkBackend& gtk, const ColorRequest& request, ChooserSession& session)
        : session_(session) {
        dialog_ = gtk_color_chooser_dialog_new(nullptr, parentWindow(gtk, request.owner));
        g_object_ref_sink(dialog_);
        GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog_);
        gtk_window_set_modal(GTK_WINDOW(dialog_), TRUE);
        gtk_color_chooser_set_use_alpha(chooser, FALSE);
        if (request.custom) {
            GdkRGBA palette[16];
            for (int i = 0; i < 16; ++i)
                palette[i] = rgba(request.custom[i]);
            gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, 8, 16, palette);
        }
        GdkRGBA initial = rgba(request.initial);
        gtk_color_chooser_set_rgba(chooser, &initial);
        g_object_set(dialog_, "show-editor", request.fullOpen ? TRUE : FALSE, nullptr);
        if (request.position) {
            gtk_window_move(GTK_WINDOW(dialog_), request.position->x, request.position->y);
        }
        g_signal_connect(dialog_, "response", G_CALLBACK(&ColorChooserDialog::onResponse), this);
        keepOnDelete(dialog_);
        gtk_widget_show(dialog_);
        gtk_window_present(GTK_WINDOW(dialog_));
    }

    ~ColorChooserDialog() override {
        g_signal_handlers_disconnect_by_data(dialog_, this);
        gtk_widget_destroy(dialog_);
        g_object_unref(dialog_);
    }

  private:
    static GdkRGBA rgba(Rgb c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1.0}; }
    static uint8_t channel(double v) {
        return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255.0));
    }

    static void onResponse(GtkDialog*, gint response, gpointer self) {
        auto* me = static_cast<ColorChooserDialog*>(self);
        ChooserSession& s = me->session_;
        s.accepted = response == GTK_RESPONSE_OK;
        if (s.accepted) {
            GdkRGBA c{};
            gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(me->dialog_), &c);
            s.color = {channel(c.red), channel(c.green), channel(c.blue)};
        }
        s.closed = true;
        gtk_widget_hide(me->dialog_);
        wakeLoop();
    }

    ChooserSession& session_;
    GtkWidget* dialog_ = nullptr;
};

}  // namespace

std::unique_ptr<ShownChooser> showGtkFileChooser(const FileRequest& request,
                                                 ChooserSession& session) {
    auto* gtk = dynamic_cast<GtkBackend*>(backend());
    if (!gtk) return nullptr;
    return std::make_unique<FileChooserDialog>(*gtk, request, session);
}

std::unique_ptr<ShownChooser> showGtkColorChooser(const ColorRequest& request,
                                                  ChooserSession& session) {
    auto* gtk = dynamic_cast<GtkBackend*>(backend());
    if (!gtk) return nullptr;
    return std::make_unique<ColorChooserDialog>(*gtk, request, session);
}

}  // namespace platform::detail
