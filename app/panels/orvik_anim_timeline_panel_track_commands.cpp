// The Animation Timeline panel's "Track Commands" menu and the commands the rows' zoom buttons
// and scroll bars send it: the menu lists the scene's tracks, its items run the track commands
// of managers/timeline_track_commands.h, and the view commands reach the rows' own operations.

#include <algorithm>
#include <string>

#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/timeline/timeline_multi_track.h"
#include "app/timeline/timeline_view_range.h"
#include "core/scene_x.h"
#include "managers/timeline_track_commands.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_timeline.h"

namespace {

// The scroll kinds a command sent to the panel carries as its value.
constexpr int kScrollLineForward = 14, kScrollLineBack = 15, kScrollPageForward = 16,
              kScrollPageBack = 17;

// What the menu lists of the scene's tracks: each one's type and name.
std::string listedTracksOfScene() {
    std::string listed;
    const SceneX* scene = OrvikTrackManager::getScene();
    for (int i = 0; i < getTrackCount(scene); ++i) {
        const AnimTrack* track = getTrack(scene, i);
        listed += char('0' + track->getTrackType());
        listed += track->getName();
        listed += '\n';
    }
    return listed;
}

}  // namespace

void OrvikAnimTimelinePanel::createTrackCommandsMenu() {
    trackCommandsMenu_ =
        std::make_unique<vqMenu>(vqRect(10, 39, 140, 56), this, kTrackCommandsId);
    trackCommandsMenu_->setToolTip("Contains commands that\roperate on the Timeline", true);
    // Nothing listed yet: no track list reads as this one mark ("-"), so the first rebuild fills
    // the menu. (Assigned from a count and a character: GCC 12 warns falsely on the literal.)
    trackCommandsListed_.assign(1, '-');
    rebuildTrackCommandsMenu();
}

void OrvikAnimTimelinePanel::rebuildTrackCommandsMenu() {
    std::string listed = listedTracksOfScene();
    if (listed == trackCommandsListed_) return;
    trackCommandsListed_ = std::move(listed);
    vqMenu& menu = *trackCommandsMenu_;
    menu.clear();
    menu.addItem("Add Camera Track", kAddCameraTrackItem);
    menu.addItem("Add Warp Track", kAddWarpTrackItem);
    menu.addItem("Duplicate Track", kDuplicateTrackItem);
    menu.addItem("Delete Track", kDeleteTrackItem);
    menu.addSeparator();
    menu.addItem("Reset Track", kResetTrackItem);
    vqRect rect;
    menu.getRect(rect);
    auto* rows = new vqMenu(rect, this, kTrackCommandsId, {.isSubmenu = true});
    rows->hide();
    const SceneX* scene = OrvikTrackManager::getScene();
    for (int i = 0; i < getTrackCount(scene); ++i)
        rows->addItem(getTrack(scene, i)->getName(), kSelectRowSegmentsItem + i);
    rows->addSeparator();
    rows->addItem("All Tracks", kSelectAllTracksItem);
    menu.addSubmenuItem("Select All Segments", rows);
    menu.addItem("Flip Selected Segments", kFlipSegmentsItem);
    menu.setTitle("Track Commands", false, false);
    menu.setMarkCurrentSubmenu(false);
}

void OrvikAnimTimelinePanel::runTrackCommand(int item) {
    if (!tracks_) return;
    if (isPlaying()) stopPlayback();
    OrvikTrackManager& tracks = *tracks_;
    // Selecting segments changes no motion: the tracks need not be prepared again for it.
    const bool selectsOnly = item == kSelectAllTracksItem ||
                             (item >= kSelectRowSegmentsItem && item < kSelectRowSegmentsItem + 1000);
    switch (item) {
        case kAddCameraTrackItem: addTimelineCameraTrack(tracks); break;
        case kAddWarpTrackItem: addTimelineWarpTrack(tracks); break;
        case kDuplicateTrackItem: duplicateTimelineTrack(tracks); break;
        case kDeleteTrackItem: deleteTimelineTracks(tracks); break;
        case kResetTrackItem: resetTimelineTracks(tracks); break;
        case kSelectAllTracksItem: selectAllTimelineSegments(tracks, -1); break;
        case kFlipSegmentsItem: flipTimelineSegments(tracks); break;
        default:
            if (item >= kSelectRowSegmentsItem && item < kSelectRowSegmentsItem + 1000)
                selectAllTimelineSegments(tracks, item - kSelectRowSegmentsItem);
            break;
    }
    // The track refresh: the rows, the menu and the time shown for what the command left.
    if (!selectsOnly) tracks.recomputeTracks(nullptr);
    setTime(int(getSceneCurrentFrame()), false);
    updateFromScene(false);
}

bool OrvikAnimTimelinePanel::runViewCommand(const TimelineCommand& command) {
    TimelineMultiTrack* rows = tracksControl_.get();
    if (!rows) return false;
    switch (command.id) {
        case TimelineMultiTrack::kZoomInId: rows->zoomIn(); return true;
        case TimelineMultiTrack::kZoomOutId: rows->zoomOut(); return true;
        case TimelineMultiTrack::kFitId:
            rows->zoomToFit(command.shift);
            // The time stays where the ruler holds it; the scene is shown there.
            setSceneCurrentFrame(ruler_->getCurrentFrame());
            setTime(ruler_->getCurrentFrame(), false);
            return true;
        case TimelineMultiTrack::kHorizontalScrollBarId: {
            const int value = command.value;
            TimelineScrollKind kind = TimelineScrollKind::thumb;
            if (value == kScrollLineForward) kind = TimelineScrollKind::lineForward;
            else if (value == kScrollLineBack) kind = TimelineScrollKind::lineBack;
            else if (value == kScrollPageForward) kind = TimelineScrollKind::pageForward;
            else if (value == kScrollPageBack) kind = TimelineScrollKind::pageBack;
            else return false;
            rows->scrollFrames(kind, 0, vqChangePhase::single);
            return true;
        }
        case TimelineMultiTrack::kVerticalScrollBarId: {
            const int first = rows->getFirstVisibleRow();
            // A page of rows is the bar's whole range.
            const int page = rows->getRowScrollRange();
            if (command.value == kScrollLineForward) rows->scrollToRow(first + 1);
            else if (command.value == kScrollLineBack) rows->scrollToRow(first - 1);
            else if (command.value == kScrollPageForward) rows->scrollToRow(first + page);
            else if (command.value == kScrollPageBack) rows->scrollToRow(first - page);
            else return false;
            return true;
        }
        default: return false;
    }
}
