// The window that holds controls: what its controls change, and their Tab order.

#include "toolkit/controls/vq_tabbed_window.h"

#include "toolkit/controls/vq_control.h"

namespace {

// Whether a listed window can be a sender or a target: shown and, for controls, enabled.
bool isAvailable(vqWindow* w) {
    if (w->isHidden()) return false;
    auto* control = dynamic_cast<vqControl*>(w);
    return !control || !control->isDisabled();
}

// Asks a window to take the focus arriving by Tab (or Shift+Tab); windows that are not controls
// do not take it.
bool takesFocus(vqWindow* w, bool backwards) {
    auto* control = dynamic_cast<vqControl*>(w);
    if (!control) return false;
    return backwards ? control->takeBackTabFocus() : control->takeTabFocus();
}

}  // namespace

vqTabbedWindow::vqTabbedWindow(const vqRect& rect, vqWindow* parent, const char* name,
                               const vqWindowOptions& options)
    : vqWindow(rect, parent, name, options) {}

vqTabbedWindow::~vqTabbedWindow() = default;

void vqTabbedWindow::removeAllControls() {
    controls_.clear();
}

void vqTabbedWindow::removeControl(vqWindow* control) {
    int i = controls_.indexOf(control);
    if (i >= 0) controls_.remove(i);
}

int vqTabbedWindow::addControl(vqWindow* control) {
    if (!control) return -1;
    for (vqWindow* listed : controls_) {
        if (listed->getId() == control->getId() &&
            listed->getWindowId() == control->getWindowId()) {
            return -1;
        }
    }
    controls_.append(control);
    return 0;
}

bool vqTabbedWindow::onControlChange(vqControl&, const vqControlChange& change) {
    const vqTabOut* tab = change.get<vqTabOut>();
    return tab && moveFocusFrom(change.id, tab->backwards);
}

bool vqTabbedWindow::moveFocusFrom(int senderId, bool backwards) {
    bool found = false;
    // A control may leave the list or go while it takes the focus: walk a copy.
    PtrArray<vqWindow*> list(controls_);
    int n = list.count();
    for (int i = 0; i < n; ++i) {
        vqWindow* sender = list[i];
        if (!isAvailable(sender)) continue;
        if (sender->getId() != senderId && sender->getWindowId() != senderId) continue;
        found = true;
        // From the sender itself round the list, until one takes the focus or the search is
        // back at the sender.
        int at = i;
        do {
            vqWindow* candidate = list[at];
            if (isAvailable(candidate) && takesFocus(candidate, backwards)) break;
            at = backwards ? (at == 0 ? n - 1 : at - 1) : (at == n - 1 ? 0 : at + 1);
        } while (at != i);
    }
    return found;
}

bool vqPassControlChange(vqWindow* window, vqControl& control, const vqControlChange& change) {
    auto* holder = dynamic_cast<vqTabbedWindow*>(window);
    return holder && holder->onControlChange(control, change);
}
