#include "app/layers/orvik_layer_list.h"

#include <cstring>

#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_holder.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/vq_color.h"
#include "document/undo_snapshots.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/window/vq_event.h"

namespace {

// The list's background: the toolkit's fixed grey 1 darkened by a tenth.
vqColor layerListBackground() {
    const uint16_t grey = uint16_t(0x8C8C * 0.9);
    return vqColor(grey, grey, grey, vqColor::kRGB);
}

}  // namespace

// ---------------------------------------------------------------------------- construction

OrvikLayerList::OrvikLayerList(const vqRect& rect, vqWindow* parent, int id,
                               const OrvikLayerListOptions& options)
    : vqControl(rect, parent, "OrvikLayerList", id),
      kind_(options.kind),
      tracks_(options.tracks),
      objects_(options.objects),
      announcer_(options.announcer),
      scenes_(options.scenes) {
    create();
    setBackgroundColor(layerListBackground(), false);
    const int width = rect.width(), height = rect.height();
    if (options.withScrollBar) {
        scrollBar_ = std::make_unique<vqScrollbar>(
            vqRect(width - kScrollBarWidth, 0, width, height), this, kScrollBarId);
    }
    holder_ = std::make_unique<OrvikLayerHolder>(
        vqRect(0, 0, width - (scrollBar_ ? kScrollBarWidth : 0), height), this, kHolderId);
    holder_->setBackgroundColor(layerListBackground(), false);
    if (announcer_) announcer_->subscribe(*this);
    if (scenes_) scenes_->addReplacementListener(*this);
}

OrvikLayerList::~OrvikLayerList() {
    if (announcer_) announcer_->unsubscribe(*this);
    if (scenes_) scenes_->removeReplacementListener(*this);
    rows_.deleteAll();
    holder_.reset();
    scrollBar_.reset();
}

void OrvikLayerList::getTypeName(char* out) const {
    std::strcpy(out, "OrvikLayerList");
}

SceneX* OrvikLayerList::currentScene() {
    return OrvikTrackManager::getScene();
}

bool OrvikLayerList::forwardKeyDown(vqEvent& event) {
    vqWindow* parent = getParent();
    return parent ? parent->onKeyDown(event) : true;
}

bool OrvikLayerList::forwardKeyUp(vqEvent& event) {
    vqWindow* parent = getParent();
    return parent ? parent->onKeyUp(event) : true;
}

void OrvikLayerList::notifyOwner(int value) {
    notifyParent(vqControlChange{value});
}

// ---------------------------------------------------------------------------- shape

void OrvikLayerList::setRect(const vqRect& rect) {
    vqControl::setRect(rect);
    const int width = rect.width(), height = rect.height();
    // Kind 2 has neither scroll bar nor command bar: the holder takes the whole list.
    const int rowsHeight = kind_ == kTimeline ? height : height - kCommandBarHeight;
    if (scrollBar_) {
        scrollBar_->setRect(vqRect(width - kScrollBarWidth, 0, width, rowsHeight));
        holder_->setRect(vqRect(0, 0, width - kScrollBarWidth, rowsHeight));
    } else {
        holder_->setRect(vqRect(0, 0, width, rowsHeight));
    }
    updateScrollRange();
    layoutRows();
    invalidate();
}

int OrvikLayerList::scrollPosition() const {
    return scrollBar_ ? scrollBar_->getValue() : scrollOffset_;
}

void OrvikLayerList::setScrollOffset(int n) {
    scrollOffset_ = n;
    layoutRows();
}

void OrvikLayerList::layoutRows() {
    int y = -scrollPosition() * OrvikLayer::kRowHeight;
    vqRect client;
    holder_->getClientRect(client);
    // The rows end one pixel short of a scroll bar, as they always have.
    const int width = client.width() + (scrollBar_ ? 1 : 0);
    for (OrvikLayer* row : rows_) {
        int x = 0;
        // In the object list a warp track's node takes no line: its track shows in the timeline.
        const AnimTrack* track = kind_ != kTimeline ? trackOfRow(row) : nullptr;
        const bool park = row->getKind() != OrvikLayer::kTrackRow && track &&
                          track->getTrackType() == AnimTrack::kWarpTrack;
        row->layoutTree(&x, &y, 0, width, park);
        if (park) row->hideTree();
    }
    assignRowIds();
    updateScrollRange();
}

void OrvikLayerList::assignRowIds() {
    int next = 0;
    for (OrvikLayer* row : rows_)
        row->assignIds(&next);
}

void OrvikLayerList::updateScrollRange() {
    if (!scrollBar_) return;
    vqRect rect;
    getRect(rect);
    const int view = rect.height() - kCommandBarHeight;
    const int rowHeight = rows_.count() ? OrvikLayer::kRowHeight : 0;
    const int shown = countRows(true);
    if (rowHeight > 0 && view < shown * rowHeight) {
        scrollBar_->setRange(0, (shown * rowHeight - view + rowHeight - 2) / rowHeight);
        scrollBar_->setPageSize((view + rowHeight - 2) / rowHeight);
    } else {
        scrollBar_->setRange(0, 0);
    }
}

void OrvikLayerList::scrollBy(int rows) {
    if (scrollBar_) {
        scrollBar_->lineBy(rows);
    } else {
        scrollOffset_ = std::max(0, scrollOffset_ + rows);
    }
    layoutRows();
    invalidate();
}

bool OrvikLayerList::onMouseWheel(float, float dy) {
    if (!scrollBar_) return false;
    // One notch (a delta of 1) is one row; what is left of a notch scrolls nothing.
    const int rows = int(-dy);
    if (rows != 0) scrollBy(rows);
    return true;
}

void OrvikLayerList::onMouseEnter(const vqPoint& point) {
    commitRenames();
    vqControl::onMouseEnter(point);
}

void OrvikLayerList::onMouseLeave(const vqPoint& point) {
    commitRenames();
    vqControl::onMouseLeave(point);
}

// ---------------------------------------------------------------------------- building rows

OrvikLayer* OrvikLayerList::appendLayer(int rowKind) {
    const int y = rows_.count() * OrvikLayer::kRowHeight;
    OrvikLayer* row =
        OrvikLayer::createLayerRow(vqRect(0, y, OrvikLayer::kRowWidth, y + OrvikLayer::kRowHeight),
                                   holder_.get(), 0, nullptr, rowKind);
    row->setHost(this);
    return row;
}

void OrvikLayerList::appendTopRow(OrvikLayer* row) {
    if (row) rows_.append(row);
}

void OrvikLayerList::deleteTopRow(int index) {
    if (index < 0 || index >= rows_.count()) return;
    OrvikLayer* row = rows_[index];
    rows_.remove(index);
    delete row;
}

void OrvikLayerList::removeAllLayers() {
    commitRenames();
    rows_.deleteAll();
}

// ---------------------------------------------------------------------------- queries

OrvikLayer* OrvikLayerList::getLayer(int index) const {
    return index >= 0 && index < rows_.count() ? rows_[index] : nullptr;
}

int OrvikLayerList::countRows(bool visibleOnly) const {
    int n = 0;
    for (const OrvikLayer* row : rows_) {
        if (visibleOnly) {
            n += row->countRows(true);
        } else {
            PtrArray<OrvikLayer*> all;
            const_cast<OrvikLayer*>(row)->collectTree(all);
            n += all.count();
        }
    }
    return n;
}

// The rows' walks leave the counter at their subtree's last row: each next top-level row starts
// one further.
OrvikLayer* OrvikLayerList::rowAt(int n) {
    int counter = -1;
    for (OrvikLayer* row : rows_)
        if (OrvikLayer* found = row->rowAt(n, &++counter)) return found;
    return nullptr;
}

OrvikLayer* OrvikLayerList::visibleRowAt(int position) {
    int counter = -1;
    for (OrvikLayer* row : rows_)
        if (OrvikLayer* found = row->visibleRowAt(position, &++counter)) return found;
    return nullptr;
}

int OrvikLayerList::visibleIndexOf(OrvikLayer* row) {
    int counter = -1;
    for (const OrvikLayer* top : rows_) {
        const int index = top->visibleIndexOf(row, &++counter);
        if (index >= 0) return index;
    }
    return -1;
}

void OrvikLayerList::collectRows(PtrArray<OrvikLayer*>& out) {
    for (OrvikLayer* row : rows_)
        row->collectTree(out);
}

int OrvikLayerList::indexOfRow(const OrvikLayer* row) {
    PtrArray<OrvikLayer*> all;
    collectRows(all);
    return all.indexOf(const_cast<OrvikLayer*>(row));
}

OrvikLayer* OrvikLayerList::rowForMember(const SceneMember* member) {
    if (!member) return nullptr;
    PtrArray<OrvikLayer*> all;
    collectRows(all);
    for (OrvikLayer* row : all)
        if (row->getSceneMember() == member) return row;
    return nullptr;
}

bool OrvikLayerList::containsMember(const SceneMember* member) const {
    for (const OrvikLayer* row : rows_)
        if (member && row->getSceneMember() == member) return true;
    return false;
}

OrvikLayer* OrvikLayerList::findParentRow(OrvikLayer* row, int* index) {
    const int top = rows_.indexOf(row);
    if (top >= 0) {
        if (index) *index = top;
        return nullptr;
    }
    for (OrvikLayer* candidate : rows_)
        if (OrvikLayer* parent = candidate->findParentRow(row, index)) return parent;
    return nullptr;
}

bool OrvikLayerList::findRowSlot(const OrvikLayer* row, PtrArray<OrvikLayer*>** slot, int* index) {
    const int top = rows_.indexOf(const_cast<OrvikLayer*>(row));
    if (top >= 0) {
        *slot = &rows_;
        *index = top;
        return true;
    }
    for (OrvikLayer* candidate : rows_)
        if (candidate->findRowSlot(row, slot, index)) return true;
    return false;
}

OrvikLayer* OrvikLayerList::firstSelectedVisibleRow() {
    for (OrvikLayer* row : rows_)
        if (OrvikLayer* found = row->firstSelectedVisibleRow()) return found;
    return nullptr;
}

// ---------------------------------------------------------------------------- upkeep

void OrvikLayerList::deselectAll() {
    for (OrvikLayer* row : rows_)
        row->deselectTree();
}

void OrvikLayerList::refreshRows() {
    for (OrvikLayer* row : rows_)
        row->refreshFromMember();
}

void OrvikLayerList::commitRenames() {
    PtrArray<OrvikLayer*> all;
    collectRows(all);
    SceneX* scene = kind_ == kRenderQueue ? nullptr : currentScene();
    for (OrvikLayer* row : all) {
        if (!row->isRenaming()) continue;
        // The row renames its member (the member's handle follows the new name); the list makes
        // the rename one undo step and tells the views and panels that show the name.
        const SceneMember* member = row->getSceneMember();
        const AString before(member ? member->getName() : "");
        // The hidden field must not keep the keyboard: the row takes it back, so that the
        // shortcuts that follow (Ctrl+Z) reach the workspace instead of a field nobody sees.
        const bool fieldHadFocus = vqGetFocusWindow() == row->getNameField();
        row->commitRename();
        if (fieldHadFocus) row->setKeyboardFocus(row);
        member = row->getSceneMember();
        if (!scene || !member || before == member->getName()) continue;
        recordRenameUndo(*scene, before.c_str(), member->getName(), undoactions::kRename);
    }
}

bool OrvikLayerList::pruneDeletedRows() {
    bool removed = false;
    PtrArray<DAGNode*> emptiedGroups;
    for (int i = rows_.count() - 1; i >= 0; --i) {
        OrvikLayer* row = rows_[i];
        if (row->pruneEmptyRows(emptiedGroups)) removed = true;
        if (!row->getSceneMember() && row->getChildCount() == 0 &&
            row->getKind() != OrvikLayer::kRenderItemRow) {
            rows_.remove(i);
            delete row;
            removed = true;
        }
    }
    // The group nulls left empty stay in the scene: deleting them belongs to the Object List's
    // delete command, which this list does not carry.
    return removed;
}

AnimTrack* OrvikLayerList::trackOfRow(const OrvikLayer* row) const {
    const SceneMember* member = row ? row->getSceneMember() : nullptr;
    SceneX* scene = OrvikTrackManager::getScene();
    if (!member || !scene) return nullptr;
    AString name(member->getName());
    name += "_AnimTrack";
    return dynamic_cast<AnimTrack*>(scene->findMember(kMemberTypeTrack, name.c_str()));
}
