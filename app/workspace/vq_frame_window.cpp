// The frame window: the holder and its tree, the bars, resizing, and what the frames ask of it.

#include "app/workspace/vq_frame_window.h"

#include <algorithm>

#include "app/panels/vq_panel.h"
#include "app/panels/vq_panel_child.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_holder_window.h"
#include "app/workspace/vq_frame_pictures.h"
#include "app/workspace/workspace_bar.h"
#include "app/workspace/workspace_colors.h"
#include "core/user_messages.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

constexpr int kBottomBarPictureId = 22020;
constexpr int kTopBarPictureId = 22022;
// The outer margin within which a point cannot grab an edge: the frames area's margin and a
// rail's grab.
constexpr int kOuterMargin = AreaMargin + RailGrab;

vqWindowOptions frameWindowOptions(const vqFrameWindowOptions& options) {
    vqWindowOptions made;
    made.visible = options.visible;
    made.topLevel = options.topLevel;
    made.mdiChild = options.mdiChild;
    made.resizable = true;
    return made;
}

}  // namespace

vqFrameWindow::vqFrameWindow(const vqRect& rect, vqWindow* parent, const char* name,
                             const vqFrameWindowOptions& options, vqFrameTree* source)
    : vqWindow(rect, parent, name, frameWindowOptions(options)),
      framePictures_(std::make_unique<vqFramePictures>()),
      bottomBarPicture_(std::make_unique<vqPicture>(kBottomBarPictureId)),
      topBarPicture_(std::make_unique<vqPicture>(kTopBarPictureId)),
      showTopBar_(options.showTopBar) {
    create();
    setBackgroundColor(workspaceDarkGrey(), false);
    vqRect client;
    getClientRect(client);
    const vqRect holderRect(0, getTopBarHeight(), client.width(),
                            std::max(getTopBarHeight(), client.height() - kBottomBarHeight));
    holder_ = new vqFrameHolderWindow(holderRect, this);
    holder_->show();
    workspaceBar_ = std::make_unique<WorkspaceBar>(bottomBarRect(), this);
    addSizingBorder();
    if (source && source->root) {
        tree_ = std::make_unique<vqFrameTree>(*source, 1.0, 1.0, source->root->frameRect);
    } else {
        createDefaultTree();
    }
    vqEvent resize;
    onResize(resize);
}

vqRect vqFrameWindow::bottomBarRect() {
    vqRect client;
    getClientRect(client);
    return vqRect(0, std::max(0, client.height() - kBottomBarHeight), client.width(),
                  client.height());
}

void vqFrameWindow::setWorkspaceKeeper(WorkspaceKeeper* keeper) {
    workspaceBar_->setKeeper(keeper);
    workspaceBar_->rebuildWorkspaceMenu();
}

void vqFrameWindow::rebuildWorkspaceMenu() {
    workspaceBar_->rebuildWorkspaceMenu();
}

vqFrameWindow::~vqFrameWindow() {
    // Frames park their panels in the holder as they go: the holder outlives them.
    tree_.reset();
    delete holder_;
    holder_ = nullptr;
}

int vqFrameWindow::holderWidth() const {
    vqRect r;
    holder_->getRect(r);
    return r.width();
}

int vqFrameWindow::holderHeight() const {
    vqRect r;
    holder_->getRect(r);
    return r.height();
}

vqRect vqFrameWindow::framesAreaOfHolder() const {
    return vqRect(AreaMargin, AreaMargin, std::max(AreaMargin + 1, holderWidth() - AreaMargin),
                  std::max(AreaMargin + 1, holderHeight() - AreaMargin));
}

vqRect vqFrameWindow::getFramesArea() const {
    if (!tree_ || !tree_->root) return vqRect(0, 0, 1, 1);
    return tree_->root->frameRect;
}

void vqFrameWindow::createDefaultTree() {
    tree_ = std::make_unique<vqFrameTree>();
    auto* leaf = new vqFrameTreeNode(new vqFrame(framesAreaOfHolder(), holder_));
    tree_->splitNode(0, leaf, nullptr, 1.0);
}

void vqFrameWindow::adoptTree(vqFrameTree& stored, const vqFrameTreeNode::PanelLookup& lookup) {
    if (!stored.root) return;
    const vqRect o = stored.root->frameRect;
    const vqRect f = framesAreaOfHolder();
    const double sx = o.width() > 0 ? double(f.width()) / o.width() : 1.0;
    const double sy = o.height() > 0 ? double(f.height()) / o.height() : 1.0;
    tree_.reset();
    tree_ = std::make_unique<vqFrameTree>(stored, sx, sy, f);
    // The copy maps about the stored area's corner: the area's own corner is where it starts.
    if (o.left() != f.left() || o.top() != f.top()) {
        tree_ = std::make_unique<vqFrameTree>(stored, 1.0, 1.0, o);
        tree_->root->resizeTo(f, o, f, AreaMargin);
    }
    tree_->root->realizeFrames(holder_, lookup);
    tree_->layoutAll();
    invalidate(1, 1);
}

// ---------------------------------------------------------------------------- events

bool vqFrameWindow::onResize(vqEvent&) {
    if (!holder_) return true;
    vqRect client;
    getClientRect(client);
    const int w = client.width();
    const int h = client.height();
    holder_->setRect(vqRect(0, getTopBarHeight(), w, std::max(getTopBarHeight(), h - kBottomBarHeight)));
    if (workspaceBar_) workspaceBar_->setRect(bottomBarRect());
    if (tree_ && tree_->root) {
        const vqRect f = framesAreaOfHolder();
        const vqRect before = tree_->root->frameRect;
        tree_->root->resizeTo(f, before, f, AreaMargin);
        tree_->refreshFrames(false);
    }
    holder_->invalidate(1, 1);
    invalidate(1, 1);
    return true;
}

bool vqFrameWindow::draw(vqEvent&) {
    if (tree_) tree_->deleteRetiredFrames();
    vqPaintDevice device(this);
    drawBackground(device);
    vqRect client;
    getClientRect(client);
    if (showTopBar_ && !topBarPicture_->isEmpty()) topBarPicture_->draw(device, 0, 0, client.width());
    if (!bottomBarPicture_->isEmpty()) {
        bottomBarPicture_->draw(device, 0, client.height() - bottomBarPicture_->getHeight(),
                                client.width());
    }
    return true;
}

bool vqFrameWindow::onMouseDown(vqEvent& event) {
    return onMouseMove(event);
}

bool vqFrameWindow::onMouseUp(vqEvent&) {
    invalidate(1, 1);
    return true;
}

// ---------------------------------------------------------------------------- panels

void vqFrameWindow::insertPanel(vqPanel* panel) {
    if (!panel) return;
    const vqRect a = getFramesArea();
    const double* f = panel->getFrameFraction();
    const double w = a.width();
    const double h = a.height();
    const vqRect target(int(a.left() + w * f[0]), int(a.top() + h * f[1]), int(a.left() + w * f[2]),
                        int(a.top() + h * f[3]));
    tree_->insertPanel(panel, target, holder_);
    requestRedraw();
    tree_->refreshFrames(true);
}

void vqFrameWindow::removePanel(vqPanel* panel) {
    tree_->removePanel(panel);
    requestRedraw();
    tree_->refreshFrames(true);
}

void vqFrameWindow::activatePanel(vqPanel* panel) {
    tree_->activatePanel(panel);
}

bool vqFrameWindow::findFrameWithPanel(vqPanel* panel, bool* isSelected) {
    return tree_->findFrameWithPanel(panel, isSelected);
}

void vqFrameWindow::removeEmptyFrame() {
    tree_->removeEmptyFrame();
    tree_->refreshFrames(true);
}

// ---------------------------------------------------------------------------- tab drags

bool vqFrameWindow::isOnOuterMargin(const vqPoint& p) const {
    return !(kOuterMargin <= p.x && p.x < holderWidth() - kOuterMargin && kOuterMargin <= p.y &&
             p.y < holderHeight() - kOuterMargin);
}

void vqFrameWindow::trackOuterEdge(const vqPoint& p) {
    const int w = holderWidth();
    const int h = holderHeight();
    const int before = outerEdge_;
    outerEdge_ = p.x < AreaMargin           ? 2
                 : p.x > w - AreaMargin - 1 ? 3
                 : p.y < AreaMargin         ? 4
                 : p.y > h - AreaMargin - 1 ? 5
                                            : 0;
    if (outerEdge_ != 0 || before != 0) holder_->invalidate(1, 1);
}

void vqFrameWindow::updateDragFeedback(vqFrame*, int, const vqPoint& p) {
    trackOuterEdge(p);
    tree_->hoverFrames(p);
}

void vqFrameWindow::collectRailsAt(int x, int y, std::vector<vqFrameTreeNode*>& list) {
    tree_->collectRailsAt(x, y, list);
}

void vqFrameWindow::markRailsAt(int x, int y, std::vector<vqFrameTreeNode*>& list) {
    tree_->markRailsAt(x, y, list);
}

void vqFrameWindow::refreshDirty() {
    // Only the frames a rail moved: marking the window itself would repaint every frame and panel
    // below it at each step of the drag.
    tree_->refreshDirtyFrames(true);
}

void vqFrameWindow::dropPanel(vqFrame* source, int tabIndex, const vqPoint& p) {
    if (outerEdge_ == 0) {
        tree_->dropPanel(source, tabIndex, p);
    } else {
        dropOnOuterEdge(source, tabIndex);
        outerEdge_ = 0;
        markForRedraw();
        holder_->invalidate(1, 1);
    }
    tree_->removeEmptyFrame();
    tree_->refreshFrames(true);
    invalidate(1, 1);
}

void vqFrameWindow::dropOnOuterEdge(vqFrame* source, int tabIndex) {
    vqPanel* panel = source->getPanelAt(tabIndex);
    if (!panel || !tree_->root) return;
    vqRect own;
    getRect(own);
    const bool across = outerEdge_ == 2 || outerEdge_ == 3;
    if ((across && own.width() <= 2 * MinFrameWidth) || (!across && own.height() <= 2 * MinFrameHeight)) {
        showMessage(kNoRoomToSplitText);
        return;
    }
    const vqRect a = tree_->root->refreshRect();
    const int cw = panel->getContent() ? panel->getContent()->getContentWidth() : 0;
    const int ch = panel->getContent() ? panel->getContent()->getContentHeight() : 0;
    const int w = cw + 8;
    const int h = ch + framePictures_->height(vqFramePictures::kSelectedMiddle) + 4;
    const double fw = cw >= 1 && w > 0 && 2 * w < a.width() ? double(w) / a.width() : 0.5;
    const double fh = ch >= 1 && h > 0 && 2 * h < a.height() ? double(h) / a.height() : 0.5;
    source->removePanelAt(tabIndex);
    switch (outerEdge_) {
        case 2: tree_->splitNode(3, tree_->root.get(), panel, fw); break;
        case 3: tree_->splitNode(4, tree_->root.get(), panel, fw); break;
        case 4: tree_->splitNode(1, tree_->root.get(), panel, fh); break;
        default: tree_->splitNode(2, tree_->root.get(), panel, fh); break;
    }
}
