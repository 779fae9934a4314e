// The Animation Timeline panel's commands: the routing of its controls' changes and of the
// commands sent to it, the ruler and the time fields, the frame-rate menu, the transport's frame
// steps and loop switches, and adding poses and transitions. Playback is in
// orvik_anim_timeline_panel_playback.cpp.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/dialogs/value_prompts.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/timeline/timeline_multi_track.h"
#include "managers/timeline_pose_commands.h"
#include "managers/timeline_track_commands.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "core/user_messages.h"
#include "document/undo_snapshots.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_timeline.h"
#include "toolkit/window/vq_event.h"

namespace {

// The ids the panel routes to its timeline commands: its own controls', and those the rows, the
// track manager and the other panels send it.
constexpr int kTimelineCommandRanges[][2] = {
    {10011, 10016}, {10018, 10019}, {10022, 10022}, {10029, 10029}, {10043, 10043},
    {10049, 10050}, {10053, 10054}, {10057, 10059}, {10069, 10069}, {10071, 10072},
    {10079, 10089}, {10323, 10326}, {10329, 10329}};

// What a timeline command does, by its id.
enum class TimelineCommandRoute {
    ruler, timeField, frameRange, frameRate, frameStep, loop, play, addPose, addTransition,
    trackCommand, convertTrack, view, presetMenu, presetTry, notYetThere
};
struct TimelineCommandRouteEntry {
    int id;
    TimelineCommandRoute route;
};
constexpr TimelineCommandRouteEntry kTimelineCommandRoutes[] = {
    {OrvikAnimTimelinePanel::kRulerId, TimelineCommandRoute::ruler},
    {OrvikAnimTimelinePanel::kTimeFieldId, TimelineCommandRoute::timeField},
    {OrvikAnimTimelinePanel::kStartFieldId, TimelineCommandRoute::frameRange},
    {OrvikAnimTimelinePanel::kDurationFieldId, TimelineCommandRoute::frameRange},
    {OrvikAnimTimelinePanel::kFrameRateMenuId, TimelineCommandRoute::frameRate},
    {OrvikAnimTimelinePanel::kFirstFrameId, TimelineCommandRoute::frameStep},
    {OrvikAnimTimelinePanel::kPreviousFrameId, TimelineCommandRoute::frameStep},
    {OrvikAnimTimelinePanel::kNextFrameId, TimelineCommandRoute::frameStep},
    {OrvikAnimTimelinePanel::kLastFrameId, TimelineCommandRoute::frameStep},
    {OrvikAnimTimelinePanel::kLoopId, TimelineCommandRoute::loop},
    {OrvikAnimTimelinePanel::kLoopWithPauseId, TimelineCommandRoute::loop},
    {OrvikAnimTimelinePanel::kPlayId, TimelineCommandRoute::play},
    {OrvikAnimTimelinePanel::kPlayWorkAreaId, TimelineCommandRoute::play},
    {OrvikAnimTimelinePanel::kAddPoseId, TimelineCommandRoute::addPose},
    {OrvikAnimTimelinePanel::kAddTransitionId, TimelineCommandRoute::addTransition},
    {OrvikAnimTimelinePanel::kTrackCommandsId, TimelineCommandRoute::trackCommand},
    {OrvikAnimTimelinePanel::kConvertTrackId, TimelineCommandRoute::convertTrack},
    {TimelineMultiTrack::kZoomInId, TimelineCommandRoute::view},
    {TimelineMultiTrack::kZoomOutId, TimelineCommandRoute::view},
    {TimelineMultiTrack::kFitId, TimelineCommandRoute::view},
    {TimelineMultiTrack::kHorizontalScrollBarId, TimelineCommandRoute::view},
    {TimelineMultiTrack::kVerticalScrollBarId, TimelineCommandRoute::view},
    {OrvikAnimTimelinePanel::kObjectPresetsId, TimelineCommandRoute::presetMenu},
    {OrvikAnimTimelinePanel::kCameraPresetsId, TimelineCommandRoute::presetMenu},
    {OrvikAnimTimelinePanel::kObjectTryId, TimelineCommandRoute::presetTry},
    {OrvikAnimTimelinePanel::kCameraTryId, TimelineCommandRoute::presetTry},
};
// The commands whose controls are not on the panel yet: the motion-path switch (10043), "Set As
// Starting Position" and "Reverse Arch Direction" (10053, 10054: the animation model has no
// operation behind them) and "Set Warp Target" (10329).
constexpr int kTimelineCommandsNotYetThere[] = {10043, 10053, 10054, 10329};

// The route of a command; null for an id that no timeline command carries.
const TimelineCommandRoute* findTimelineCommandRoute(int id) {
    static constexpr TimelineCommandRoute notYetThere = TimelineCommandRoute::notYetThere;
    for (const TimelineCommandRouteEntry& entry : kTimelineCommandRoutes)
        if (entry.id == id) return &entry.route;
    for (const int pending : kTimelineCommandsNotYetThere)
        if (pending == id) return &notYetThere;
    return nullptr;
}

// A command whose control is not on the panel yet: it changes nothing and answers false, as an
// id the panel does not know does, so that a sender (a row, the track manager, a panel) goes on
// as it would after a refusal.
bool answerTimelineCommandNotYetThere(const TimelineCommand&) {
    return false;
}

// The adding of poses and transitions, one undo step each over every track.
constexpr UndoAction kTimelineAddPoseUndo{"Add Pose",
                                          {ChangeKind::tracks, ChangeKind::timelineSelection}};
constexpr UndoAction kTimelineAddTransitionUndo{
    "Add Transition", {ChangeKind::tracks, ChangeKind::timelineSelection}};

// Every track of the scene appended to the members an undo step records.
void appendTimelineTrackMembers(std::vector<SceneMember*>& members) {
    PtrArray<SceneMember*> tracks;
    OrvikTrackManager::listTracksAndNodes(tracks, false);
    members.insert(members.end(), tracks.begin(), tracks.end());
}

void recordTimelineTracksUndo(const UndoAction& action) {
    std::vector<SceneMember*> members;
    appendTimelineTrackMembers(members);
    recordUndo(members, false, action);
}

// The timeline's edits of the animation settings; a new rate also rescales the tracks' segments.
constexpr UndoAction kTimelineFrameRangeUndo{"Frame Range", {ChangeKind::animationSettings}};
constexpr UndoAction kTimelineFrameRateUndo{"Frame Rate",
                                            {ChangeKind::animationSettings, ChangeKind::tracks}};

void announceTimelineSettings() {
    if (SceneX* scene = OrvikTrackManager::getScene())
        scene->announce(ChangeKind::animationSettings);
}

void recordFrameSettingsUndo(const UndoAction& action, bool withTracks) {
    AnimGlobals* globals = getSceneAnimGlobals();
    if (!globals) return;
    std::vector<SceneMember*> members{globals};
    if (withTracks) appendTimelineTrackMembers(members);
    recordUndo(members, false, action);
}

}  // namespace

double OrvikAnimTimelinePanel::listedFrameRate(int item) {
    switch (item) {
        case kRate15Item: return 15;
        case kRate24Item: return 24;
        case kRate25Item: return 25;
        case kRate2997Item: return 29.97;
        case kRate30Item: return 30;
        default: return 0;
    }
}

bool OrvikAnimTimelinePanel::isTimelineCommandId(int id) {
    return std::any_of(std::begin(kTimelineCommandRanges), std::end(kTimelineCommandRanges),
                       [id](const int(&range)[2]) { return id >= range[0] && id <= range[1]; });
}

bool OrvikAnimTimelinePanel::onCommand(vqEvent& event) {
    if (!isTimelineCommandId(event.id)) return false;
    const int value = event.commandValue() == kEventNoValue ? 0 : event.commandValue();
    return onTimelineCommand(TimelineCommand{event.id, value, event.shiftDown});
}

bool OrvikAnimTimelinePanel::onControlChange(vqControl& control, const vqControlChange& change) {
    if (vqPanelChild::onControlChange(control, change)) return true;
    const bool shift = false;
    if (change.id == kRulerId) {
        // Playback holds while the mouse is down on the ruler, then goes on from the marker.
        if (change.phase == vqChangePhase::begins) suspendPlayback();
        if (change.phase == vqChangePhase::ends) {
            resumePlayback();
            // A control's press that never saw its release (the mouse let go over the ruler)
            // must not leave the timeline believing a control is still held.
            endControlDrag();
        }
        // A drag of the visible range only scrolls: the scene keeps the range with the rest.
        if (change.part == vqTimeline::kVisibleRangePart) {
            takeRulerFrame(false);
            return true;
        }
        return onTimelineCommand(TimelineCommand{kRulerId, 0, shift});
    }
    if (change.holds<vqClick>()) {
        const vqClick& click = *change.get<vqClick>();
        if (click.count != 1) return true;
        // A step of ten frames with Shift held at the click.
        return onTimelineCommand(
            TimelineCommand{change.id, 0, platform::isKeyDown(platform::Key::Shift)});
    }
    if (const vqMenuChoice* choice = change.get<vqMenuChoice>())
        return onTimelineCommand(TimelineCommand{change.id, choice->value, shift});
    if (change.holds<std::string>()) return onTimelineCommand(TimelineCommand{change.id, 0, shift});
    return false;
}

bool OrvikAnimTimelinePanel::onTimelineCommand(const TimelineCommand& command) {
    const TimelineCommandRoute* route = findTimelineCommandRoute(command.id);
    if (!route) return false;
    switch (*route) {
        case TimelineCommandRoute::ruler:
            takeRulerFrame(command.value > 0);
            return true;
        case TimelineCommandRoute::timeField:
            takeTimeField();
            return true;
        case TimelineCommandRoute::frameRange:
            takeFrameRange();
            return true;
        case TimelineCommandRoute::frameRate:
            takeFrameRateChoice(command.value);
            return true;
        case TimelineCommandRoute::frameStep:
            stepFrame(command.id, command.shift);
            return true;
        case TimelineCommandRoute::loop:
            toggleLoop(command.id);
            return true;
        case TimelineCommandRoute::play:
            pressPlay(command.id);
            return true;
        case TimelineCommandRoute::addPose:
            addPoseAtRulerFrame(command.value);
            return true;
        case TimelineCommandRoute::addTransition:
            addTransitionAtSceneFrame(command.value);
            return true;
        case TimelineCommandRoute::trackCommand:
            runTrackCommand(command.value);
            return true;
        case TimelineCommandRoute::convertTrack:
            if (tracks_ && convertTimelineTrack(*tracks_)) {
                setTime(int(getSceneCurrentFrame()), false);
                updateFromScene(false);
            }
            return true;
        case TimelineCommandRoute::view:
            return runViewCommand(command);
        case TimelineCommandRoute::presetMenu:
            return onPresetMenu(command.value, command.id == kCameraPresetsId);
        case TimelineCommandRoute::presetTry:
            // Alt held at the click steps back through the presets tried before.
            tryNextPreset(command.id == kCameraTryId, platform::isKeyDown(platform::Key::Alt));
            return true;
        case TimelineCommandRoute::notYetThere:
            return answerTimelineCommandNotYetThere(command);
    }
    return false;
}

// ---------------------------------------------------------------------------- time

int OrvikAnimTimelinePanel::setTime(int frame, bool notify) {
    if (frame >= 0) ruler_->setCurrentFrame(frame);
    sendCommand(kRulerId, notify ? 1 : 0);
    return 0;
}

void OrvikAnimTimelinePanel::goToFrame(int frame) {
    if (tracks_) {
        tracks_->goToTime(frame, false, false, true);
        return;
    }
    // Without the track manager nothing is evaluated: the time is stored and said.
    if (getSceneCurrentFrame() == frame) return;
    setSceneCurrentFrame(frame);
    if (SceneX* scene = OrvikTrackManager::getScene()) scene->announce(ChangeKind::currentFrame);
}

void OrvikAnimTimelinePanel::takeRulerFrame(bool) {
    goToFrame(ruler_->getCurrentFrame());
    ruler_->redraw();
    showTimeValues();
    // The work area and the visible range are the ruler's to change; the scene keeps them.
    bool changed = false;
    const auto keep = [&changed](int scene, int ruler, int (*set)(int)) {
        if (scene == ruler) return;
        set(ruler);
        changed = true;
    };
    keep(getSceneWorkFrameStart(), ruler_->getWorkStart(), &setSceneWorkFrameStart);
    keep(getSceneWorkFrameEnd(), ruler_->getWorkEnd(), &setSceneWorkFrameEnd);
    keep(getSceneVisibleFrameStart(), ruler_->getVisibleStart(), &setSceneVisibleFrameStart);
    keep(getSceneVisibleFrameEnd(), ruler_->getVisibleEnd(), &setSceneVisibleFrameEnd);
    if (changed) announceTimelineSettings();
}

void OrvikAnimTimelinePanel::takeTimeField() {
    char text[vqEditField::kTextCapacity];
    timeField_->getText(text);
    // No frame comes before 0: a typed negative time goes to the first frame there is.
    const int frame = std::max(0, parseTimeText(text, getSceneDisplayAsFrames()));
    setTime(frame, false);
}

void OrvikAnimTimelinePanel::takeFrameRange() {
    const bool asFrames = getSceneDisplayAsFrames();
    char text[vqEditField::kTextCapacity];
    startField_->getText(text);
    const int start = std::max(0, parseTimeText(text, asFrames));
    durationField_->getText(text);
    // A negative duration would end the range before it starts.
    const int duration = std::max(0, parseTimeText(text, asFrames));
    const int end = int(std::min<long long>(static_cast<long long>(start) + duration,
                                            std::numeric_limits<int>::max()));
    if (start != getSceneFrameStart() || end != getSceneFrameEnd()) {
        recordFrameSettingsUndo(kTimelineFrameRangeUndo, false);
        // The view stays where the user had it.
        const int visibleStart = getSceneVisibleFrameStart();
        const int visibleEnd = getSceneVisibleFrameEnd();
        setSceneFrameStart(start);
        setSceneFrameEnd(end);
        ruler_->setStartFrame(start);
        ruler_->setEndFrame(end);
        setSceneVisibleFrameStart(visibleStart);
        setSceneVisibleFrameEnd(visibleEnd);
        ruler_->setVisibleStart(visibleStart);
        ruler_->setVisibleEnd(visibleEnd);
        // The ruler pulled the work area into the new range; the scene keeps what it shows.
        setSceneWorkFrameStart(ruler_->getWorkStart());
        setSceneWorkFrameEnd(ruler_->getWorkEnd());
        ruler_->redraw();
        announceTimelineSettings();
    }
    showTimeValues();
}

// ---------------------------------------------------------------------------- frame rate

void OrvikAnimTimelinePanel::takeFrameRateChoice(int value) {
    int rateItem = 0;
    const int displayItem = frameRateMenu_->getSelectedValue(&rateItem);
    const double old = getSceneFramesPerSecond();
    double rate = old;
    if (value == kCustomRateItem) {
        double typed = old;
        if (askForDouble(this, "Enter FPS", "FPS:", old, &typed)) rate = std::max(1.0, typed);
    } else if (const double listed = listedFrameRate(rateItem); listed > 0) {
        rate = listed;
    }
    const bool asFrames = displayItem == kShowFramesItem;
    const double ratio = rate / old;
    if (rate != old || asFrames != getSceneDisplayAsFrames()) {
        recordFrameSettingsUndo(kTimelineFrameRateUndo, rate != old);
        setSceneDisplayAsFrames(asFrames);
        if (rate != old) {
            setSceneFramesPerSecond(rate);
            // The animation keeps its length in seconds: every frame number scales.
            const auto scaled = [ratio](int frame) { return int(frame * ratio); };
            const int start = scaled(getSceneFrameStart());
            const int duration = scaled(getSceneFrameEnd() - getSceneFrameStart());
            const int workStart = scaled(getSceneWorkFrameStart());
            const int workEnd = scaled(getSceneWorkFrameEnd());
            setSceneFrameStart(start);
            setSceneFrameEnd(start + duration);
            setSceneWorkFrameStart(workStart);
            setSceneWorkFrameEnd(workEnd);
            if (tracks_) {
                tracks_->scaleSegmentTimes(ratio);
                // The segments moved under the current frame: the scene is evaluated again.
                tracks_->goToTime(getSceneCurrentFrame(), true, false, true);
            }
        }
        announceTimelineSettings();
    }
    updateFromScene(false);
}

// ---------------------------------------------------------------------------- transport

void OrvikAnimTimelinePanel::stepFrame(int id, bool shift) {
    const bool looping = isLooping();
    const int start = ruler_->getStartFrame(), end = ruler_->getEndFrame();
    const int workStart = ruler_->getWorkStart(), workEnd = ruler_->getWorkEnd();
    int frame = ruler_->getCurrentFrame();
    const int step = shift ? 10 : 1;
    switch (id) {
        case kFirstFrameId:
            frame = looping && frame > workStart ? workStart : start;
            break;
        case kLastFrameId:
            frame = looping && frame < workEnd ? workEnd : end;
            break;
        case kPreviousFrameId:
            frame = std::max(-1, frame - step);
            if (looping && (frame < workStart || frame > workEnd)) frame = workEnd;
            break;
        case kNextFrameId:
            frame += step;
            if (looping && (frame > workEnd || frame < workStart)) frame = workStart;
            break;
        default:
            return;
    }
    ruler_->setCurrentFrame(frame);
    setTime(ruler_->getCurrentFrame(), false);
}

void OrvikAnimTimelinePanel::toggleLoop(int id) {
    vqPictureButton* pressed = getTransportButton(id);
    vqPictureButton* other = getTransportButton(id == kLoopId ? kLoopWithPauseId : kLoopId);
    pressed->toggle();
    // The two loop modes exclude each other.
    if (pressed->isOn()) other->setOff();
}

// ---------------------------------------------------------------------------- poses and transitions

void OrvikAnimTimelinePanel::createSegmentButtons() {
    // In the top row, left of where the preset menus go.
    vqButtonOptions pose;
    pose.label = "Add Pose";
    addPoseButton_ = std::make_unique<vqButton>(vqRect(10, 7, 90, 32), this, kAddPoseId, pose);
    addPoseButton_->setToolTip("Adds a Pose at the current time\ron the selected track.", true);
    vqButtonOptions transition;
    transition.label = "Add Transition";
    addTransitionButton_ =
        std::make_unique<vqButton>(vqRect(95, 7, 190, 32), this, kAddTransitionId, transition);
    addTransitionButton_->setToolTip(
        "Joins the Poses before and after the\rcurrent time with a Transition.", true);
}

void OrvikAnimTimelinePanel::addPoseAtRulerFrame(int sender) {
    // The user's and the segment deletion's pose are undone on their own; the rows' and a new
    // track's belong to the edit that sent them.
    const bool ownUndo = sender == kPoseByUser || sender == kPoseBySegmentDeletion;
    if (ownUndo) recordTimelineTracksUndo(kTimelineAddPoseUndo);
    AnimTrack* track = tracks_ ? findSelectedTimelineTrack(*tracks_) : nullptr;
    if (!track) {
        showMessage(kTimelineNoTrackMessage);
        return;
    }
    const int frame = ruler_->getCurrentFrame();
    if (addTimelinePoseAt(*track, frame, getSceneFramesPerSecond(), sender != kPoseByUser,
                          tracks_) < 0)
        showMessage(kTimelinePoseRefusedMessage);
    // The deletion of segments shows the time itself once it is done.
    if (sender != kPoseBySegmentDeletion) setTime(ruler_->getCurrentFrame(), false);
}

void OrvikAnimTimelinePanel::addTransitionAtSceneFrame(int sender) {
    AnimTrack* track = tracks_ ? findSelectedTimelineTrack(*tracks_) : nullptr;
    if (!track) {
        // A chained command stays quiet while objects are selected: its sender asked for it
        // while closing gaps, not the user.
        SceneX* scene = OrvikTrackManager::getScene();
        const bool nothingSelected = !scene || scene->getSelectionCount() == 0;
        if (sender != kTransitionChained || nothingSelected)
            showMessage(kTimelineNoTrackMessage);
        return;
    }
    const int frame = int(getSceneCurrentFrame());
    int first = 0, last = -1;
    if (!timelineTransitionGap(*track, frame, first, last)) return;
    if (sender != kTransitionChained) recordTimelineTracksUndo(kTimelineAddTransitionUndo);
    addTimelineTransitionAt(*track, frame, tracks_);
}
