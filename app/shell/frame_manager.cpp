#include "app/shell/frame_manager.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "app/panels/vq_panel.h"
#include "app/panels/vq_placeholder_panel.h"
#include "app/workspace/factory_layouts.h"
#include "app/workspace/layout_repair.h"
#include "app/workspace/vq_frame_holder_window.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/vq_frame_window.h"
#include "core/class_registration.h"
#include "core/diagnostics.h"
#include "document/editing_state.h"
#include "managers/manager_services.h"
#include "platform/ui/event_loop.h"
#include "toolkit/window/vq_ui_state.h"
#include "toolkit/window/vq_window.h"

namespace {

// Children first, then the window itself.
void releaseWindowTree(vqWindow* window) {
    for (int i = 0; i < window->childCount(); ++i)
        releaseWindowTree(window->childAt(i));
    window->releaseSceneReferences();
}

}  // namespace

OrvikFrameManager::OrvikFrameManager(std::span<const PanelType> types)
    : types_(types),
      panels_(panelIdSlots(types)),
      holders_(panelIdSlots(types)),
      panelPlaces_(panelIdSlots(types), std::array<double, 4>{0, 0, 1, 1}),
      uiStates_(panelIdSlots(types)) {
    registerOncePerClass(this, &OrvikFrameManager::registerKeywords);
    setOrigScreenSize(vqGetScreenWidth(), vqGetScreenHeight());
    location_ = firstStartPlace(origScreenWidth_, origScreenHeight_);
    for (const PanelType& type : types_)
        if (type.makeUIState) uiStates_[size_t(type.id)].reset(type.makeUIState());
}

OrvikFrameManager::~OrvikFrameManager() {
    if (layoutCall_ > 0) platform::EventLoop::cancelCall(layoutCall_);
    destroyPanels();
}

vqWindow* OrvikFrameManager::getFrameWindow() const {
    return frameWindow_.get();
}

// ---------------------------------------------------------------------------- the window

void OrvikFrameManager::createFrameWindow(bool showTopBar, bool topLevel) {
    if (frameWindow_) return;
    const int screenWidth = vqGetScreenWidth();
    const int screenHeight = vqGetScreenHeight();
    const vqRect rect = computeWindowRect(screenWidth, screenHeight);
    setOrigScreenSize(screenWidth, screenHeight);
    vqFrameWindowOptions options;
    options.showTopBar = showTopBar;
    options.topLevel = topLevel;
    options.mdiChild = !topLevel;
    frameWindow_ = std::make_unique<vqFrameWindow>(rect, nullptr, kUntitledWorkspaceName,
                                                   options, nullptr);
    // The toolkit starts a document window in the middle of the screen; the workspace goes where
    // its stored location puts it in the client area.
    frameWindow_->moveTo(rect.left(), rect.top());
    frameWindow_->setWorkspaceKeeper(this);
    makeHolders();
    ensureLayout();
}

void OrvikFrameManager::makeHolders() {
    vqWindow* parking = frameWindow_->getHolder();
    for (const PanelType& entry : types_) {
        const int id = int(entry.id);
        if (holders_[size_t(id)]) continue;
        if (!panels_[size_t(id)]) {
            panels_[size_t(id)] = std::make_unique<vqPlaceholderPanel>(
                parking, entry.title, entry.contentWidth, entry.contentHeight);
            listenAsRecorded(*panels_[size_t(id)], entry);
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

void OrvikFrameManager::capturePanelPlaces() {
    for (size_t id = 0; id < holders_.size(); ++id) {
        std::array<double, 4> place{0, 0, 0, 0};
        if (holders_[id]) {
            const double* fraction = holders_[id]->getFrameFraction();
            const bool negative = fraction[0] < 0 || fraction[1] < 0 || fraction[2] < 0 ||
                                  fraction[3] < 0;
            if (!negative) place = {fraction[0], fraction[1], fraction[2], fraction[3]};
        }
        panelPlaces_[id] = place;
    }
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
        applyPreviewSettings(layout);
        if (&layout != currentLayout_.get()) {
            copy->setName(layout.name.c_str());
            copy->treeType = vqFrameTree::kCurrent;
            currentLayout_ = std::move(copy);
        }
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
    for (size_t id = 0; id < panels_.size(); ++id) {
        if (holders_[id]) holders_[id]->setContent(nullptr);
        panels_[id].reset();
        holders_[id].reset();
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

// ---------------------------------------------------------------------------- the panels

void OrvikFrameManager::makePanels() {
    if (!context_) return;
    for (const PanelType& type : types_) {
        vqPanel* holder = getPanelHolder(int(type.id), true);
        if (type.make && holder) adoptPanel(int(type.id), type.make(*holder, *context_));
    }
}

void OrvikFrameManager::listenAsRecorded(vqPanelChild& panel, const PanelType& type) const {
    if (context_ && !panel.commandContext()) panel.setCommandContext(context_);
    panel.listenForChanges(type.listensTo);
}

const char* OrvikFrameManager::panelTitle(int id) const {
    const PanelType* type = findPanelType(types_, id);
    return type ? type->title : nullptr;
}

vqPanelChild* OrvikFrameManager::getPanel(int id) const {
    return findPanelType(types_, id) ? panels_[size_t(id)].get() : nullptr;
}

vqPanel* OrvikFrameManager::getPanelHolder(int id, bool evenUnavailable) const {
    if (!findPanelType(types_, id)) return nullptr;
    vqPanel* holder = holders_[size_t(id)].get();
    return holder && (evenUnavailable || holder->isAvailable()) ? holder : nullptr;
}

void OrvikFrameManager::adoptPanel(int id, std::unique_ptr<vqPanelChild> panel) {
    const PanelType* type = findPanelType(types_, id);
    if (!type) return;
    if (panel) listenAsRecorded(*panel, *type);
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

int OrvikFrameManager::panelIdAt(int index) const {
    return index >= 0 && index < panelCount() ? int(types_[size_t(index)].id) : -1;
}

int OrvikFrameManager::indexOfPanelId(int id) const {
    const PanelType* type = findPanelType(types_, id);
    return type ? int(type - types_.data()) : -1;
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
