// The multi-track timeline: rows under the ruler, the name column, scrolling and zooming, and the
// pointer turned into the timeline's commands.

#include "app/timeline/timeline_multi_track.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/anim_globals.h"
#include "animation/orvik_track_manager.h"
#include "app/commands/command_context_holder.h"
#include "app/commands/keymap.h"
#include "app/timeline/timeline_segment_bar.h"
#include "app/timeline/timeline_track_row.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/undo_snapshots.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "document/object_scrap.h"
#include "app/commands/ui_context.h"
#include "platform/beep.h"
#include "managers/timeline_model.h"
#include "managers/timeline_segment_clipboard.h"
#include "managers/timeline_track_commands.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/controls/vq_timeline.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_keys.h"
#include "toolkit/window/vq_window_proc.h"

namespace {
constexpr UndoAction kTimelinePasteUndo{"Paste Segments", {}};
}  // namespace

namespace {

using MultiTrackDragTarget = TimelineController::DragTarget;

constexpr int kMultiTrackRowHeight = TimelineTrackRow::kRowHeight;
// The name column's left margin.
constexpr int kMultiTrackNameColumnLeft = 5;
// Rows begin this far left of the ruler's edge, so that a bar at the first visible frame shows
// its left edge inside the row's frame.
constexpr int kMultiTrackRowLead = 2;

vqColor multiTrackRgb(int r, int g, int b) {
    return vqColor(vqColor::from8Bit(uint8_t(r)), vqColor::from8Bit(uint8_t(g)),
                   vqColor::from8Bit(uint8_t(b)), vqColor::kRGB);
}

// The zoom buttons in order from the left: id, normal and on pictures, tooltip.
struct ZoomButtonLook {
    int id;
    int normal;
    int on;
    const char* tip;
};
constexpr ZoomButtonLook kZoomButtonLooks[] = {
    {TimelineMultiTrack::kZoomOutId, 1070, 1072, "Zoom Out"},
    {TimelineMultiTrack::kZoomInId, 1071, 1069, "Zoom In"},
    {TimelineMultiTrack::kFitId, 1505, 1506, "Fit the whole animation"},
};

MultiTrackDragTarget dragTargetOf(TimelineBarPart part) {
    switch (part) {
        case TimelineBarPart::startEdge: return MultiTrackDragTarget::start;
        case TimelineBarPart::endEdge: return MultiTrackDragTarget::end;
        default: return MultiTrackDragTarget::selectedRun;
    }
}

}  // namespace

// ---------------------------------------------------------------------------- construction

TimelineMultiTrack::TimelineMultiTrack(const vqRect& rect, vqWindow* parent, vqTimeline& ruler,
                                       TimelineModel& model, OrvikTrackManager& tracks,
                                       ChangeAnnouncer* announcer)
    : vqControl(rect, parent, "MultiTrack", kControlId),
      ruler_(ruler),
      model_(model),
      tracks_(tracks),
      announcer_(announcer),
      controller_(model, tracks),
      pixels_(model) {
    create();
    setBackgroundColor(multiTrackRgb(126, 126, 126), false);
    vqScrollbarOptions vertical;
    verticalBar_ = std::make_unique<vqScrollbar>(vqRect(0, 0, kScrollBarSize, kScrollBarSize),
                                                 this, kVerticalScrollBarId, vertical);
    vqScrollbarOptions horizontal;
    horizontal.vertical = false;
    horizontalBar_ = std::make_unique<vqScrollbar>(vqRect(0, 0, kScrollBarSize, kScrollBarSize),
                                                   this, kHorizontalScrollBarId, horizontal);
    std::unique_ptr<vqPictureButton>* const slots[] = {&zoomOutButton_, &zoomInButton_,
                                                       &fitButton_};
    for (int i = 0; i < 3; ++i) {
        const ZoomButtonLook& look = kZoomButtonLooks[i];
        auto button = std::make_unique<vqPictureButton>(
            vqRect(0, 0, kZoomButtonWidth, kScrollBarSize), this, look.id);
        button->setNormalPicture(look.normal);
        button->setHoverPicture(look.normal);
        button->setOnPicture(look.on);
        button->setPressedPicture(look.on);
        button->setToolTip(look.tip, true);
        *slots[i] = std::move(button);
    }
    tracks_.setRowsShown(true);
    if (announcer_) announcer_->subscribe(*this);
    layoutControls();
    resyncRows(true);
}

TimelineMultiTrack::~TimelineMultiTrack() {
    // The name column may be gone already (its owner deletes it first).
    nameColumn_ = nullptr;
    nameColumnScroll_ = nullptr;
    if (announcer_) announcer_->unsubscribe(*this);
    tracks_.setRowsShown(false);
}

void TimelineMultiTrack::getTypeName(char* out) const {
    std::strcpy(out, "TimelineMultiTrack");
}

TimelineTrackRow* TimelineMultiTrack::getTrackRow(int index) const {
    return index >= 0 && index < getRowCount() ? rows_[size_t(index)].get() : nullptr;
}

void TimelineMultiTrack::setNameColumn(vqWindow* column, std::function<void(int)> scrollTo) {
    nameColumn_ = column;
    nameColumnScroll_ = std::move(scrollTo);
    layoutControls();
}

// ---------------------------------------------------------------------------- layout

int TimelineMultiTrack::barsLeft() const {
    vqRect rulerPlace, rulerInside, place;
    ruler_.getRect(rulerPlace);
    ruler_.getRulerRect(rulerInside);
    getRect(place);
    return rulerPlace.left() + rulerInside.left() - place.left();
}

int TimelineMultiTrack::countVisibleRows() const {
    vqRect client;
    const_cast<TimelineMultiTrack*>(this)->getClientRect(client);
    const int height = client.height() - kScrollBarSize;
    return height <= 0 ? 0 : (height + kMultiTrackRowHeight - 1) / kMultiTrackRowHeight;
}

int TimelineMultiTrack::getRowScrollRange() const {
    return std::max(0, getRowCount() - countVisibleRows());
}

void TimelineMultiTrack::layoutControls() {
    vqRect client;
    getClientRect(client);
    const int w = client.width(), h = client.height();
    const int bottom = h - kScrollBarSize;
    verticalBar_->setRect(vqRect(w - kScrollBarSize, 0, w, std::max(0, bottom)));
    int x = kZoomButtonsLeft;
    for (vqPictureButton* button : {zoomOutButton_.get(), zoomInButton_.get(), fitButton_.get()}) {
        button->setRect(vqRect(x, bottom, x + kZoomButtonWidth, h));
        x += kZoomButtonWidth;
    }
    horizontalBar_->setRect(vqRect(x, bottom, std::max(x, w - kScrollBarSize), h));
    if (nameColumn_)
        nameColumn_->setRect(vqRect(kMultiTrackNameColumnLeft, 0, std::max(kMultiTrackNameColumnLeft,
                                                                  barsLeft() - kMultiTrackRowLead),
                                    std::max(0, bottom)));
    layoutRows();
}

void TimelineMultiTrack::layoutRows() {
    alignTimelinePixels(pixels_, ruler_);
    for (int i = 0; i < getRowCount(); ++i)
        getTrackRow(i)->layoutBars(pixels_);
    scrollToRow(firstRow_);
}

void TimelineMultiTrack::scrollToRow(int first) {
    firstRow_ = std::clamp(first, 0, getRowScrollRange());
    verticalBar_->setRangeAndValue(0, getRowScrollRange(), firstRow_);
    verticalBar_->setPageSize(std::max(1, countVisibleRows()));
    verticalBar_->redraw();
    if (nameColumnScroll_) nameColumnScroll_(firstRow_);
    redraw();
}

vqRect TimelineMultiTrack::rowRect(int row) const {
    const int shown = row - firstRow_;
    if (row < 0 || row >= getRowCount() || shown < 0 || shown >= countVisibleRows()) return {};
    vqRect client;
    const_cast<TimelineMultiTrack*>(this)->getClientRect(client);
    const int top = shown * kMultiTrackRowHeight;
    return vqRect(barsLeft() - kMultiTrackRowLead, top, client.width() - kScrollBarSize,
                  top + kMultiTrackRowHeight);
}

vqRect TimelineMultiTrack::barRect(int row, int index) const {
    const vqRect place = rowRect(row);
    const TimelineTrackRow* trackRow = getTrackRow(row);
    const TimelineSegmentBar* bar = trackRow ? trackRow->getBar(index) : nullptr;
    if (!bar || place.width() == 0) return {};
    vqRect r = bar->rect();
    r.offset(barsLeft(), place.top());
    return r;
}

int TimelineMultiTrack::rowAtY(int y) const {
    if (y < 0) return -1;
    const int shown = y / kMultiTrackRowHeight;
    if (shown >= countVisibleRows()) return -1;
    const int row = firstRow_ + shown;
    return row < getRowCount() ? row : -1;
}

void TimelineMultiTrack::updateScrollBars() {
    scrollToRow(firstRow_);
    const int start = ruler_.getVisibleStart(), end = ruler_.getVisibleEnd();
    const int lastUsed = tracks_.getLastUsedFrame();
    ruler_.setContentEnd(lastUsed);
    // The axis reaches two seconds past the last frame in use, and at least the visible end.
    const double rate = getSceneFramesPerSecond();
    const int limit = std::max(end, int(std::floor(lastUsed + 2 * rate + 0.5)));
    horizontalBar_->setRangeAndValue(0, std::max(0, limit - (end - start)), start);
    horizontalBar_->setPageSize(std::max(1, end - start));
    horizontalBar_->redraw();
    redraw();
}

// ---------------------------------------------------------------------------- the time axis

namespace {
constexpr UndoAction kTimelineViewUndo{"Timeline View", {ChangeKind::animationSettings}};
}  // namespace

void TimelineMultiTrack::takeVisibleRange(int start, int end) {
    if (ruler_.getVisibleStart() != start) ruler_.setVisibleStart(start);
    if (ruler_.getVisibleEnd() != end) ruler_.setVisibleEnd(end);
    bool changed = false;
    if (getSceneVisibleFrameStart() != start) changed |= setSceneVisibleFrameStart(start) == 0;
    if (getSceneVisibleFrameEnd() != end) changed |= setSceneVisibleFrameEnd(end) == 0;
    layoutRows();
    updateScrollBars();
    if (!changed) return;
    if (SceneX* scene = OrvikTrackManager::getScene()) scene->announce(ChangeKind::animationSettings);
}

void TimelineMultiTrack::scrollToFrame(int start) {
    const int width = ruler_.getVisibleEnd() - ruler_.getVisibleStart();
    const int first = std::max(0, start);
    takeVisibleRange(first, first + width);
}

int TimelineMultiTrack::scrollLimit() const {
    return timelineScrollLimit(tracks_.getLastUsedFrame(), getSceneFramesPerSecond());
}

// The visible range is a setting of the scene: each change of it is a step of its own, those of
// one drag of the thumb one step together. A step that changed nothing is not kept.
template <typename Change>
void TimelineMultiTrack::changeViewRecorded(const UndoMergeKey& merge, Change&& change) {
    AnimGlobals* globals = getSceneAnimGlobals();
    SceneX* scene = OrvikTrackManager::getScene();
    if (globals) recordUndoForMember(globals, false, kTimelineViewUndo, merge);
    change();
    if (scene && !merge) dropUnchangedUndoState(*scene);
}

void TimelineMultiTrack::scrollFrames(TimelineScrollKind kind, int thumb, vqChangePhase phase) {
    const bool dragging = kind == TimelineScrollKind::thumb && phase != vqChangePhase::single;
    const UndoMergeKey merge = dragging ? UndoMergeKey(this, kHorizontalScrollBarId) : UndoMergeKey();
    changeViewRecorded(merge, [&] {
        const TimelineVisibleRange from{ruler_.getVisibleStart(), ruler_.getVisibleEnd()};
        const TimelineVisibleRange to = scrollTimelineRange(from, kind, thumb, scrollLimit());
        if (to != from) takeVisibleRange(to.start, to.end);
        else layoutRows();
    });
    SceneX* scene = OrvikTrackManager::getScene();
    if (scene && dragging && phase == vqChangePhase::ends) endUndoMerge(*scene, merge);
}

void TimelineMultiTrack::zoomIn() {
    changeViewRecorded({}, [this] {
        ruler_.zoomIn(-1);
        takeVisibleRange(ruler_.getVisibleStart(), ruler_.getVisibleEnd());
    });
}

void TimelineMultiTrack::zoomOut() {
    changeViewRecorded({}, [this] {
        ruler_.zoomOut(-1);
        takeVisibleRange(ruler_.getVisibleStart(), ruler_.getVisibleEnd());
    });
}

void TimelineMultiTrack::zoomToFit(bool wholeRange) {
    changeViewRecorded({}, [this, wholeRange] {
        // The frames the segments cover, to one past the last; without segments (or asked for)
        // the whole range.
        int first = -1, last = -1;
        if (!wholeRange) tracks_.getSegmentFrameSpan(first, last);
        if (first < 0) ruler_.setVisibleRange(-1, -1);
        else ruler_.setVisibleRange(first, last + 1);
        takeVisibleRange(ruler_.getVisibleStart(), ruler_.getVisibleEnd());
    });
}

// ---------------------------------------------------------------------------- rows

void TimelineMultiTrack::resyncRows(bool force) {
    if (resyncing_) return;
    resyncing_ = true;
    // Rows whose tracks may be gone let go of them unread and are made again, one per track of
    // the scene in the scene's order.
    if (force || !rowsInStep()) {
        rows_.clear();
        const SceneX* scene = OrvikTrackManager::getScene();
        for (int i = 0; i < getTrackCount(scene); ++i)
            rows_.push_back(std::make_unique<TimelineTrackRow>(getTrack(scene, i)));
    }
    layoutRows();
    updateScrollBars();
    resyncing_ = false;
}

bool TimelineMultiTrack::rowsInStep() const {
    const SceneX* scene = OrvikTrackManager::getScene();
    const int count = scene ? getTrackCount(scene) : 0;
    if (getRowCount() != count) return false;
    for (int i = 0; i < count; ++i) {
        const AnimTrack* track = getTrack(scene, i);
        const TimelineTrackRow* row = getTrackRow(i);
        // The scene's track is live: only once the row was made for it is the row read. A track
        // or segment an undo made where a deleted one stood has its address but not its serial.
        if (!row->showsTrack(track)) return false;
        const PtrArray<AnimTrackSegment*>& segments = track->getSegments();
        if (row->getBarCount() != segments.count()) return false;
        for (int j = 0; j < segments.count(); ++j)
            if (!row->getBar(j)->showsSegment(segments[j])) return false;
    }
    return true;
}

bool TimelineMultiTrack::bringRowsInStep() {
    if (!rowsInStep()) resyncRows(true);
    // A model still bound to a scene that was replaced waits for the announcement that binds it.
    const SceneX* scene = OrvikTrackManager::getScene();
    if (!scene || scene != model_.scene()) return false;
    bool modelInStep = model_.rowCount() == getTrackCount(scene);
    for (int i = 0; modelInStep && i < model_.rowCount(); ++i)
        modelInStep = model_.trackOfRow(i) == getTrack(scene, i);
    if (!modelInStep) model_.rebuild();
    return true;
}

void TimelineMultiTrack::onChanges(const ChangeSet& changes) {
    if (press_.dragging) {
        // The drag lays its row out at each step; the rows are whole until it ends.
        redraw();
        return;
    }
    if (changes.hasAny({ChangeKind::sceneReplaced, ChangeKind::memberRemoved,
                        ChangeKind::memberAdded, ChangeKind::tracks, ChangeKind::trackEmptied})) {
        resyncRows(false);
        return;
    }
    if (changes.hasAny({ChangeKind::animationSettings, ChangeKind::currentFrame})) {
        layoutRows();
        updateScrollBars();
        return;
    }
    if (changes.hasAny({ChangeKind::timelineSelection, ChangeKind::selection})) redraw();
}

// ---------------------------------------------------------------------------- painting

bool TimelineMultiTrack::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    const int left = barsLeft();
    for (int i = firstRow_; i < getRowCount(); ++i) {
        const vqRect place = rowRect(i);
        if (place.width() == 0) break;
        getTrackRow(i)->paint(buffer, place, left);
    }
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return false;
}

// ---------------------------------------------------------------------------- the pointer

bool TimelineMultiTrack::onMouseDown(vqEvent& event) {
    vqControl::onMouseDown(event);
    press_ = {};
    if (!bringRowsInStep()) return false;
    const int row = rowAtY(event.point.y);
    TimelineTrackRow* trackRow = getTrackRow(row);
    AnimTrack* track = trackRow ? trackRow->getTrack() : nullptr;
    if (!track) {
        // A press below the rows lets go of every row and segment.
        controller_.clearSelection();
        tracks_.clearRowSelection(nullptr);
        redraw();
        return false;
    }
    // A locked or disabled track takes no press.
    if (event.controlDown || track->getLockState() != 1) return false;
    const TimelineTrackRow::Hit hit = trackRow->hitTest(event.point.x - barsLeft());
    const int modelRow = model_.rowOfTrack(track);
    if (modelRow < 0) return false;
    if (hit.index < 0) {
        // A press on a row between its bars selects the row (Shift: up to it) instead.
        controller_.clearSelection();
        tracks_.selectTimelineRow(track, event.shiftDown, false);
        redraw();
        return false;
    }
    AnimTrackSegment* segment = trackRow->getBar(hit.index)->getSegment();
    const int index = track->indexOfSegment(segment);
    if (index < 0) return false;
    // A press on a selected bar keeps the run, so that the run can be dragged; Shift extends it.
    if (!segment->isSelected() || event.shiftDown)
        controller_.selectSegment(modelRow, index, event.shiftDown);
    press_.active = true;
    press_.row = modelRow;
    press_.index = index;
    press_.target = dragTargetOf(hit.part);
    press_.pressX = event.point.x;
    press_.shift = event.shiftDown;
    const int first = segment->getFrameStart();
    press_.edgeFrame =
        press_.target == MultiTrackDragTarget::end ? first + segment->getDuration() : first;
    redraw();
    return false;
}

TimelinePixels::DragStep TimelineMultiTrack::dragStepAt(int x, bool snap) const {
    // The grabbed edge moves by the frames the pointer has crossed since the press; the
    // controller snaps it (Shift) and lets the time marker catch it.
    const int left = barsLeft();
    TimelinePixels::DragStep step = pixels_.dragArgs(press_.edgeFrame, press_.pressX - left, x - left);
    step.choices.snap = snap;
    return step;
}

void TimelineMultiTrack::dragStep(int x, bool snap, vqChangePhase phase) {
    const TimelinePixels::DragStep step = dragStepAt(x, snap);
    press_.offset = step.offset;
    controller_.drag(press_.target, press_.row, press_.index, step.offset, phase, step.choices);
    if (TimelineTrackRow* row = getTrackRow(press_.row)) row->layoutBars(pixels_);
    redraw();
}

bool TimelineMultiTrack::onMouseMove(vqEvent& event) {
    vqControl::onMouseMove(event);
    if (!press_.active || !isMouseDown()) return false;
    if (!press_.dragging) {
        // Nothing is recorded until the pointer has moved a frame.
        if (dragStepAt(event.point.x, event.shiftDown).offset == 0) return false;
        press_.dragging = true;
        dragStep(event.point.x, event.shiftDown, vqChangePhase::begins);
        return false;
    }
    dragStep(event.point.x, event.shiftDown, vqChangePhase::continues);
    return false;
}

bool TimelineMultiTrack::onMouseUp(vqEvent& event) {
    const Press press = press_;
    if (press.active && press.dragging) {
        dragStep(event.point.x, event.shiftDown, vqChangePhase::ends);
    } else if (press.active && !press.shift) {
        // A click on a bar of a selected run selects that bar alone.
        controller_.selectSegment(press.row, press.index, false);
    }
    press_ = {};
    if (press.active) {
        layoutRows();
        updateScrollBars();
    }
    vqControl::onMouseUp(event);
    return false;
}

bool TimelineMultiTrack::onMouseWheel(float dx, float dy) {
    if (dx != 0) scrollToFrame(ruler_.getVisibleStart() + int(dx));
    if (dy != 0) scrollToRow(firstRow_ + int(dy));
    return true;
}

// The timeline's keys are its keymap's (Delete, the time's steps); the rest go on to the panel.
bool TimelineMultiTrack::onKeyDown(vqEvent& event) {
    if (runBoundKey(commandContextOfWindow(this), KeyContext::timeline, event, this)) return false;
    return vqControl::onKeyDown(event);
}

ObjectScrap* TimelineMultiTrack::clipboard() const {
    const UiContext* context = commandContextOfWindow(this);
    return context ? context->clipboard() : nullptr;
}

bool TimelineMultiTrack::canCopy() {
    return clipboard() && canCopyTimelineSegments();
}

bool TimelineMultiTrack::canPaste() {
    const ObjectScrap* scrap = clipboard();
    return scrap && scrap->hasSegments();
}

bool TimelineMultiTrack::copy() {
    ObjectScrap* scrap = clipboard();
    return scrap && bringRowsInStep() && copyTimelineSegments(*scrap);
}

bool TimelineMultiTrack::paste(bool, bool) {
    const ObjectScrap* scrap = clipboard();
    if (!scrap || !scrap->hasSegments() || !bringRowsInStep()) return false;
    if (!canCopyTimelineSegments()) {
        platform::beep();
        return false;
    }
    std::vector<SceneMember*> members;
    PtrArray<SceneMember*> listed;
    OrvikTrackManager::listTracksAndNodes(listed, false);
    members.assign(listed.begin(), listed.end());
    recordUndo(members, false, kTimelinePasteUndo);
    pasteTimelineSegments(tracks_, *scrap);
    finishTimelineTrackEdit(tracks_);
    resyncRows(false);
    return true;
}

void TimelineMultiTrack::deleteSelectedSegments() {
    if (bringRowsInStep()) controller_.deleteSelected();
    resyncRows(false);
}

// ---------------------------------------------------------------------------- children

namespace {

TimelineScrollKind timelineScrollKindOf(vqScrollAction action) {
    switch (action) {
        case vqScrollAction::lineForward: return TimelineScrollKind::lineForward;
        case vqScrollAction::lineBack: return TimelineScrollKind::lineBack;
        case vqScrollAction::pageForward: return TimelineScrollKind::pageForward;
        case vqScrollAction::pageBack: return TimelineScrollKind::pageBack;
        default: return TimelineScrollKind::thumb;
    }
}

}  // namespace

bool TimelineMultiTrack::onControlChange(vqControl& control, const vqControlChange& change) {
    const int id = control.getId();
    if (id == kVerticalScrollBarId) {
        if (const vqScrollStep* step = change.get<vqScrollStep>()) verticalBar_->applyStep(*step);
        else if (const int* value = change.get<int>()) verticalBar_->setValue(*value);
        scrollToRow(verticalBar_->getValue());
        return true;
    }
    if (id == kHorizontalScrollBarId) {
        if (const vqScrollStep* step = change.get<vqScrollStep>())
            scrollFrames(timelineScrollKindOf(step->action), step->position, change.phase);
        else if (const int* value = change.get<int>())
            scrollFrames(TimelineScrollKind::thumb, *value, change.phase);
        return true;
    }
    if (!change.get<vqClick>()) return false;
    if (id == kZoomInId) zoomIn();
    else if (id == kZoomOutId) zoomOut();
    else if (id == kFitId) zoomToFit(platform::isKeyDown(platform::Key::Shift));
    else return false;
    return true;
}

bool TimelineMultiTrack::onResize(vqEvent&) {
    layoutControls();
    return false;
}
