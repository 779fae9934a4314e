#include "app/shell/frame_manager.h"

#include <algorithm>
#include <iterator>

#include "toolkit/window/vq_window.h"

namespace {

// The stored location of a first run: the window's corners inset from the screen's.
constexpr int kStoredLeft = 25;
constexpr int kStoredTop = 25;
constexpr int kStoredRightInset = 175;
constexpr int kStoredBottomInset = 200;

}  // namespace

OrvikFrameManager::OrvikFrameManager() = default;

OrvikFrameManager::~OrvikFrameManager() {
    destroyPanels();
}

void OrvikFrameManager::createFrameWindow(bool, bool) {
    if (frameWindow_) return;
    const int right = std::max(kStoredLeft + 1, vqGetScreenWidth() - kStoredRightInset);
    const int bottom = std::max(kStoredTop + 1, vqGetScreenHeight() - kStoredBottomInset);
    vqWindowOptions options;
    options.visible = false;
    options.mdiChild = true;
    options.resizable = true;
    frameWindow_ = std::make_unique<vqWindow>(vqRect(kStoredLeft, kStoredTop, right, bottom),
                                              nullptr, kUntitledWorkspaceName, options);
    frameWindow_->create();
    // The toolkit starts a document window in the middle of the screen; the workspace goes where
    // its stored location puts it in the client area.
    frameWindow_->moveTo(kStoredLeft, kStoredTop);
}

void OrvikFrameManager::showFrameWindow() {
    if (frameWindow_) frameWindow_->show();
}

void OrvikFrameManager::hideFrameWindow() {
    if (frameWindow_) frameWindow_->hide();
}

void OrvikFrameManager::destroyPanels() {
    for (auto& panel : panels_)
        panel.reset();
    frameWindow_.reset();
}

int OrvikFrameManager::panelCount() {
    return int(std::size(kPanelMenuOrder));
}

vqPanelChild* OrvikFrameManager::getPanel(int id) const {
    return id >= 0 && id < kPanelIdCount ? panels_[size_t(id)].get() : nullptr;
}

void OrvikFrameManager::adoptPanel(int id, std::unique_ptr<vqPanelChild> panel) {
    if (id >= 0 && id < kPanelIdCount) panels_[size_t(id)] = std::move(panel);
}

int OrvikFrameManager::panelIdAt(int index) {
    return index >= 0 && index < panelCount() ? kPanelMenuOrder[index] : -1;
}

int OrvikFrameManager::indexOfPanelId(int id) {
    const auto* end = std::end(kPanelMenuOrder);
    const auto* found = std::find(std::begin(kPanelMenuOrder), end, id);
    return found == end ? -1 : int(found - std::begin(kPanelMenuOrder));
}

bool OrvikFrameManager::isPanelShown(int id) const {
    return getPanel(id) != nullptr && frameWindow_ != nullptr;
}

void OrvikFrameManager::togglePanel(int id) {
    // Nothing to bring in or take out until the panels are made.
    (void)id;
}
