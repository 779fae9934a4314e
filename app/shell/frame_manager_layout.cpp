// OrvikFrameManager: the layout it keeps (the window's place, the panels' places, the current
// layout, the panels' interface states), its keyword block, and the named workspaces it shows.

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

#include "app/shell/frame_manager.h"
#include "app/workspace/factory_layouts.h"
#include "app/workspace/preview_arrangement.h"
#include "app/workspace/vq_frame_window.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_ui_state.h"
#include "toolkit/window/vq_window.h"

namespace {

constexpr int kFirstStartLeft = 25;
constexpr int kFirstStartTop = 25;
constexpr int kFirstStartRightInset = 175;
constexpr int kFirstStartBottomInset = 200;
// A stored place outside these bounds was never on any screen.
constexpr int kLeastStoredSize = 100;
constexpr int kFarthestStoredCorner = 10000;

constexpr const char* kTreeClass = "vqFrameTree";

}  // namespace

OrvikFrameManager::WindowPlace OrvikFrameManager::firstStartPlace(int screenWidth,
                                                                  int screenHeight) {
    return {kFirstStartLeft, kFirstStartTop,
            std::max(1, screenWidth - kFirstStartRightInset - kFirstStartLeft),
            std::max(1, screenHeight - kFirstStartBottomInset - kFirstStartTop)};
}

void OrvikFrameManager::setOrigScreenSize(int width, int height) {
    // A size that was never a screen's would scale the window to nothing or beyond every screen:
    // the stored place is then taken as it is.
    origScreenWidth_ = width > 0 ? width : 0;
    origScreenHeight_ = height > 0 ? height : 0;
}

// ---------------------------------------------------------------------------- the window's place

void OrvikFrameManager::storeWindowLocation(const int* xywh) {
    if (xywh) {
        location_ = {xywh[0], xywh[1], xywh[2], xywh[3]};
        return;
    }
    platform::Win* native = frameWindow_ ? frameWindow_->getNativeHandle() : nullptr;
    if (!native) return;
    // The outer corner in the frame's client (where moveTo puts it back) and the client size
    // (what setClientSize gives back).
    const platform::Rect outer = platform::windowRect(native);
    const platform::Rect client = platform::clientRect(native);
    platform::Point origin{0, 0};
    if (platform::Win* mdiClient = vqGetMDIClientWindow()) origin = platform::clientOrigin(mdiClient);
    location_ = {outer.left - origin.x, outer.top - origin.y, client.width(), client.height()};
}

vqRect OrvikFrameManager::computeWindowRect(int screenWidth, int screenHeight) const {
    WindowPlace place = location_;
    const bool valid = place.width >= kLeastStoredSize && place.height >= kLeastStoredSize &&
                       place.x >= -kFarthestStoredCorner && place.x <= kFarthestStoredCorner &&
                       place.y >= -kFarthestStoredCorner && place.y <= kFarthestStoredCorner;
    if (!valid) place = firstStartPlace(screenWidth, screenHeight);
    double sx = 1.0, sy = 1.0;
    if (origScreenWidth_ > 0 && origScreenHeight_ > 0 && screenWidth > 0 && screenHeight > 0) {
        sx = double(screenWidth) / origScreenWidth_;
        sy = double(screenHeight) / origScreenHeight_;
    }
    const int x = int(place.x * sx), y = int(place.y * sy);
    return vqRect(x, y, x + int(place.width * sx), y + int(place.height * sy));
}

void OrvikFrameManager::applyWindowLocation() {
    if (!frameWindow_) return;
    frameWindow_->moveTo(location_.x, location_.y);
    frameWindow_->setClientSize(location_.width, location_.height);
}

// ---------------------------------------------------------------------------- the current layout

void OrvikFrameManager::recordCurrentLayout(std::unique_ptr<vqFrameTree> tree) {
    if (tree) currentLayout_ = std::move(tree);
}

void OrvikFrameManager::recordCurrentLayout(std::nullptr_t) {
    if (!frameWindow_) return;
    storeWindowLocation(nullptr);
    capturePanelPlaces();
    if (std::unique_ptr<vqFrameTree> live = copyLiveLayout()) currentLayout_ = std::move(live);
    saveUIStates();
}

void OrvikFrameManager::ensureLayout() {
    if (!frameWindow_) return;
    // No layout kept, or one that cannot be shown (applyLayout then showed the first factory
    // layout): the factory layout becomes the one kept.
    if (!currentLayout_ || !applyLayout(*currentLayout_)) {
        std::unique_ptr<vqFrameTree> factory = makeFactoryLayout(0);
        if (factory) applyLayout(*factory);
    }
    frameWindow_->rebuildWorkspaceMenu();
}

const double* OrvikFrameManager::panelPlace(int id) const {
    return id >= 0 && size_t(id) < panelPlaces_.size() ? panelPlaces_[size_t(id)].data() : nullptr;
}

std::unique_ptr<vqFrameTree> OrvikFrameManager::copyLiveLayout() const {
    vqFrameTree* live = frameWindow_ ? frameWindow_->getTree() : nullptr;
    if (!live || !live->root) return nullptr;
    auto copy = std::make_unique<vqFrameTree>(*live, 1.0, 1.0, live->root->frameRect);
    if (preview_) preview_->captureInto(*copy);
    return copy;
}

void OrvikFrameManager::applyPreviewSettings(const vqFrameTree& layout) {
    if (preview_) preview_->applyFrom(layout);
}

// ---------------------------------------------------------------------------- interface states

vqUIState* OrvikFrameManager::uiState(int id) const {
    return id >= 0 && size_t(id) < uiStates_.size() ? uiStates_[size_t(id)].get() : nullptr;
}

void OrvikFrameManager::saveUIStates() {
    for (const PanelType& type : types_)
        if (vqPanelChild* panel = getPanel(int(type.id)); panel && uiState(int(type.id)))
            panel->saveUIState(uiState(int(type.id)));
}

void OrvikFrameManager::restoreUIStates() {
    for (const PanelType& type : types_)
        if (vqPanelChild* panel = getPanel(int(type.id)); panel && uiState(int(type.id)))
            panel->restoreUIState(uiState(int(type.id)));
}

void OrvikFrameManager::documentOpened(bool newDocument) {
    // The named workspaces are read afresh with every document, as the preferences are.
    workspaces_.clear();
    workspaces_.loadAll();
    if (frameWindow_) frameWindow_->rebuildWorkspaceMenu();
    if (newDocument || layoutCall_ > 0) return;
    // The panels take the opened document in the same delivery, after this answer: the layout is
    // shown at the loop's next turn, once they have, so that no panel lays out what it still
    // keeps of the closed document.
    layoutCall_ = platform::EventLoop::postCall([this] {
        layoutCall_ = 0;
        showOpenedLayout();
    });
}

void OrvikFrameManager::showOpenedLayout() {
    ensureLayout();
    restoreUIStates();
    applyWindowLocation();
}

// ---------------------------------------------------------------------------- workspaces

bool OrvikFrameManager::applySystemWorkspace(int index) {
    vqFrameTree* tree = workspaces_.systemWorkspace(index);
    return tree && applyLayout(*tree);
}

bool OrvikFrameManager::applyUserWorkspace(int index) {
    vqFrameTree* tree = workspaces_.userWorkspace(index);
    return tree && applyLayout(*tree);
}

int OrvikFrameManager::saveWorkspaceAs(const char* name, bool asSystem) {
    std::unique_ptr<vqFrameTree> live = copyLiveLayout();
    if (!live) return -1;
    return workspaces_.saveAs(std::move(live), name, asSystem);
}

// ---------------------------------------------------------------------------- the block

CommandTable* OrvikFrameManager::getCommandTable() {
    return classCommandTable<OrvikFrameManager>();
}

void OrvikFrameManager::registerKeywords() {
    registerCommand(this, "OrigScreenSize", &readOrigScreenSize);
    registerCommand(this, "WindowLocation", &readWindowLocation);
    registerCommand(this, "PanelLocation", &readPanelLocation);
    registerCommand(this, "begin", &readBegin);
    registerCommand(this, "end", &readEnd);
}

int OrvikFrameManager::writeCommands(CommandIO& io) {
    io.writeFormatted("OrigScreenSize %d %d\n", vqGetScreenWidth(), vqGetScreenHeight());
    io.writeFormatted("WindowLocation %d %d %d %d\n", location_.x, location_.y,
                      location_.x + location_.width, location_.y + location_.height);
    for (size_t id = 0; id < holders_.size(); ++id) {
        if (!holders_[id]) continue;
        const std::array<double, 4>& place = panelPlaces_[id];
        io.writeFormatted("PanelLocation %d  %g %g %g %g\n", int(id), place[0], place[1],
                          place[2], place[3]);
    }
    if (currentLayout_) writeBlock(currentLayout_.get(), io);
    for (size_t id = 0; id < uiStates_.size(); ++id)
        if (uiStates_[id]) writeBlock(uiStates_[id].get(), io);
    return 0;
}

int OrvikFrameManager::readOrigScreenSize(CommandIO& io, OrvikFrameManager& manager) {
    int width = 0, height = 0;
    if (io.readOnOff(width) == 0 && io.readOnOff(height) == 0)
        manager.setOrigScreenSize(width, height);
    return 0;
}

int OrvikFrameManager::readWindowLocation(CommandIO& io, OrvikFrameManager& manager) {
    int edges[4] = {};
    for (int& edge : edges)
        if (io.readOnOff(edge) != 0) return 0;
    const int place[4] = {edges[0], edges[1], edges[2] - edges[0], edges[3] - edges[1]};
    manager.storeWindowLocation(place);
    return 0;
}

int OrvikFrameManager::readPanelLocation(CommandIO& io, OrvikFrameManager& manager) {
    int id = -1;
    std::array<double, 4> place{};
    if (io.readOnOff(id) != 0) return 0;
    for (double& value : place)
        if (io.readDouble(value) != 0) return 0;
    if (id < 0 || size_t(id) >= manager.panelPlaces_.size()) return 0;
    if (place[0] < 0 || place[1] < 0 || place[2] < 0 || place[3] < 0) place = {0, 0, 0, 0};
    manager.panelPlaces_[size_t(id)] = place;
    return 0;
}

int OrvikFrameManager::readBegin(CommandIO& io, OrvikFrameManager& manager) {
    char className[64];
    if (io.readToken(className, int(sizeof className)) < 0) return -1;
    for (const auto& state : manager.uiStates_)
        if (state && std::strcmp(state->getClassName(), className) == 0)
            return io.pushTarget(state.get());
    if (std::strcmp(className, kTreeClass) != 0) return -1;
    manager.treesRead_.push_back(std::make_unique<vqFrameTree>());
    return io.pushTarget(manager.treesRead_.back().get());
}

int OrvikFrameManager::readEnd(CommandIO& io, OrvikFrameManager& manager) {
    char className[256];
    if (io.readToken(className, int(sizeof className)) < 0) return -1;
    if (std::strcmp(className, manager.getClassName()) != 0) return -1;
    io.popTarget();
    manager.takeTreesRead();
    return 0;
}

void OrvikFrameManager::takeTreesRead() {
    for (auto& tree : treesRead_) {
        std::unique_ptr<vqFrameTree> current = workspaces_.adopt(std::move(tree));
        if (current && current->root) recordCurrentLayout(std::move(current));
    }
    treesRead_.clear();
}
