#include "app/shell/frame_manager.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "app/panels/vq_panel.h"
#include "app/panels/vq_placeholder_panel.h"
#include "app/shell/panel_table.h"
#include "app/workspace/factory_layouts.h"
#include "app/workspace/layout_repair.h"
#include "app/workspace/vq_frame_holder_window.h"
#include "app/workspace/vq_frame_window.h"
#include "core/diagnostics.h"
#include "document/editing_state.h"
#include "managers/manager_services.h"
#include "toolkit/window/vq_window.h"

namespace {

// The stored location of a first run: the window's corners inset from the screen's.
constexpr int kStoredLeft = 25;
constexpr int kStoredTop = 25;
constexpr int kStoredRightInset = 175;
constexpr int kStoredBottomInset = 200;

bool offeredByMenu(int id) {
    return OrvikFrameManager::indexOfPanelId(id) >= 0;
}

// Children first, then the window itself.
void releaseWindowTree(vqWindow* window) {
    for (int i = 0; i < window->childCount(); ++i)
        releaseWindowTree(window->childAt(i));
    window->releaseSceneReferences();
}

}  // namespace

OrvikFrameManager::OrvikFrameManager() = default;

OrvikFrameManager::~OrvikFrameManager() {
    destroyPanels();
}

vqWindow* OrvikFrameManager::getFrameWindow() const {
    return frameWindow_.get();
}

// ---------------------------------------------------------------------------- the window

void OrvikFrameManager::createFrameWindow(bool showTopBar, bool topLevel) {
    if (frameWindow_) return;
    const int right = std::max(kStoredLeft + 1, vqGetScreenWidth() - kStoredRightInset);
    const int bottom = std::max(kStoredTop + 1, vqGetScreenHeight() - kStoredBottomInset);
    vqFrameWindowOptions options;
    options.showTopBar = showTopBar;
    options.topLevel = topLevel;
    options.mdiChild = !topLevel;
    frameWindow_ = std::make_unique<vqFrameWindow>(vqRect(kStoredLeft, kStoredTop, right, bottom),
                                                   nullptr, kUntitledWorkspaceName, options,
                                                   nullptr);
    // The toolkit starts a document window in the middle of the screen; the workspace goes where
    // its stored location puts it in the client area.
    frameWindow_->moveTo(kStoredLeft, kStoredTop);
    makeHolders();
    showDefaultLayout();
}

void OrvikFrameManager::makeHolders() {
    vqWindow* parking = frameWindow_->getHolder();
    for (int id = 0; id < kPanelIdCount; ++id) {
        if (!offeredByMenu(id) || holders_[size_t(id)]) continue;
        const PanelTableEntry& entry = *panelTableEntry(id);
        if (!panels_[size_t(id)]) {
            panels_[size_t(id)] = std::make_unique<vqPlaceholderPanel>(
                parking, entry.title, entry.contentWidth, entry.contentHeight);
        }
        vqPanelChild* panel = panels_[size_t(id)].get();
        if (entry.contentWidth > 0 || entry.contentHeight > 0) {
            panel->setContentWidth(entry.contentWidth, false);
            panel->setContentHeight(entry.contentHeight, false);
        }
        const vqRect rect(0, 0, entry.contentWidth, entry.contentHeight);
        auto holder = std::make_unique<vqPanel>(rect, parking, entry.title, id);
        // Until a layout places it, a panel remembers the whole frames area as its place.
        holder->setFrameFraction(0, 0, 1, 1);
        panel->hide();
        holder->setContent(panel);
        holder->setScrollbarsEnabled(entry.horizontalBar, entry.verticalBar);
        holder->setAvailable(true);
        holders_[size_t(id)] = std::move(holder);
    }
    tellEditingPanels();
}

void OrvikFrameManager::tellEditingPanels() const {
    // A placeholder counts: the managers keep for it what the panel would show.
    EditingState* editing = documentEditingState();
    if (!editing) return;
    const std::pair<EditingPanel, PanelId> panels[] = {
        {EditingPanel::materialEditor, PanelId::materialEditor},
        {EditingPanel::materialDocks, PanelId::materialDocks},
        {EditingPanel::materialSplits, PanelId::materialSplits}};
    for (const auto& [editingPanel, id] : panels)
        editing->setOpen(editingPanel, getPanel(int(id)) != nullptr);
}

void OrvikFrameManager::showDefaultLayout() {
    std::unique_ptr<vqFrameTree> layout = makeFactoryLayout(0);
    if (layout) applyLayout(*layout);
}

bool OrvikFrameManager::applyLayout(vqFrameTree& layout) {
    if (!frameWindow_) return false;
    vqFrameHolderWindow* holder = frameWindow_->getHolder();
    vqRect client;
    holder->getRect(client);
    const vqRect area(AreaMargin, AreaMargin, client.width() - AreaMargin,
                      client.height() - AreaMargin);
    // Mended on a copy: the stored layout stays as it was read.
    std::unique_ptr<vqFrameTree> copy;
    if (layout.root) {
        copy = std::make_unique<vqFrameTree>(layout, 1.0, 1.0, layout.root->frameRect);
        copy->setName(layout.name.c_str());
        copy->treeType = layout.treeType;
    }
    LayoutReport report;
    const auto known = [this](int id) { return getPanelHolder(id, false) != nullptr; };
    bool showable = false;
    if (copy) showable = repairFrameTree(*copy, area, known, report);
    else report.add("Layout " + std::string(layout.name.c_str()) + ": it holds no frames");
    if (!report.empty()) diagnostic("%s", report.text.c_str());
    const auto lookup = [this](int id) { return getPanelHolder(id, false); };
    // Panels in frames now go back to the holder first: the new layout places them anew.
    frameWindow_->createDefaultTree();
    if (showable) {
        frameWindow_->adoptTree(*copy, lookup);
        return true;
    }
    std::unique_ptr<vqFrameTree> fallback = makeFactoryLayout(0);
    if (fallback) frameWindow_->adoptTree(*fallback, lookup);
    return false;
}

void OrvikFrameManager::showFrameWindow() {
    if (!frameWindow_) return;
    frameWindow_->show();
    frameWindow_->invalidate(1, 1);
}

void OrvikFrameManager::hideFrameWindow() {
    if (frameWindow_) frameWindow_->hide();
}

void OrvikFrameManager::destroyPanels() {
    if (frameWindow_) {
        releaseSceneReferences();
        // The frames go first: they park their panels in the frame holder as they go.
        frameWindow_->getTree()->deleteRootNode();
        frameWindow_->getTree()->deleteRetiredFrames();
    }
    for (int id = 0; id < kPanelIdCount; ++id) {
        if (holders_[size_t(id)]) holders_[size_t(id)]->setContent(nullptr);
        panels_[size_t(id)].reset();
        holders_[size_t(id)].reset();
    }
    frameWindow_.reset();
    tellEditingPanels();
}

void OrvikFrameManager::releaseSceneReferences() {
    if (frameWindow_) releaseWindowTree(frameWindow_.get());
}

void OrvikFrameManager::sceneAboutToBeReplaced(SceneX& /*outgoing*/) {
    releaseSceneReferences();
}

void OrvikFrameManager::resetPanelsForNewScene() {
    for (auto& panel : panels_)
        if (panel) panel->updatePanel(0);
}

// ---------------------------------------------------------------------------- the panel table

int OrvikFrameManager::panelCount() {
    return int(std::size(kPanelMenuOrder));
}

const char* OrvikFrameManager::panelTitle(int id) {
    const PanelTableEntry* entry = panelTableEntry(id);
    return entry ? entry->title : nullptr;
}

vqPanelChild* OrvikFrameManager::getPanel(int id) const {
    return id >= 0 && id < kPanelIdCount ? panels_[size_t(id)].get() : nullptr;
}

vqPanel* OrvikFrameManager::getPanelHolder(int id, bool evenUnavailable) const {
    if (id < 0 || id >= kPanelIdCount) return nullptr;
    vqPanel* holder = holders_[size_t(id)].get();
    return holder && (evenUnavailable || holder->isAvailable()) ? holder : nullptr;
}

void OrvikFrameManager::adoptPanel(int id, std::unique_ptr<vqPanelChild> panel) {
    if (id < 0 || id >= kPanelIdCount) return;
    std::unique_ptr<vqPanelChild> previous = std::move(panels_[size_t(id)]);
    panels_[size_t(id)] = std::move(panel);
    vqPanel* holder = holders_[size_t(id)].get();
    vqPanelChild* content = panels_[size_t(id)].get();
    if (!holder) return;
    holder->setContent(content);
    // The frames showed and placed the holder's content when they took the holder; content that
    // comes later is shown and placed here as they would have, by the frame's selection rather
    // than by whether the workspace is on screen yet.
    bool selected = false;
    const bool framed = frameWindow_ && frameWindow_->findFrameWithPanel(holder, &selected);
    if (content && framed) content->show();
    vqRect place;
    holder->getRect(place);
    holder->layout(place, framed && selected);
    if (content) content->invalidate(1, 1);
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
    vqPanel* holder = getPanelHolder(id, false);
    return holder && frameWindow_ && frameWindow_->findFrameWithPanel(holder, nullptr);
}

void OrvikFrameManager::showPanel(int id) {
    vqPanel* holder = getPanelHolder(id, false);
    if (!holder || !frameWindow_) return;
    bool selected = false;
    if (!frameWindow_->findFrameWithPanel(holder, &selected)) frameWindow_->insertPanel(holder);
    else if (!selected) frameWindow_->activatePanel(holder);
}

void OrvikFrameManager::togglePanel(int id) {
    vqPanel* holder = getPanelHolder(id, false);
    if (!holder || !frameWindow_) return;
    bool selected = false;
    if (!frameWindow_->findFrameWithPanel(holder, &selected)) frameWindow_->insertPanel(holder);
    else if (!selected) frameWindow_->activatePanel(holder);
    else frameWindow_->removePanel(holder);
}
