// What the Animation Controls panel shows for the timeline's selection: the segment it edits,
// the page of that segment's kind (or of no segment, or of a track still in the old animation
// format), and the segment's first and last frame in the Start and End fields.
//
// The page operations only show, hide, retitle and recolour windows; the values are filled by the
// update operations that refreshFromSelection runs first. Every page operation states the whole
// set of groups and column controls it leaves shown, so that the page shown never depends on the
// one shown before.

#include <algorithm>
#include <initializer_list>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/current_segment.h"
#include "animation/orvik_track_manager.h"
#include "app/anim_controls/anim_segment_panes.h"
#include "app/anim_controls/anim_segment_times.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/ui_strings.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"

namespace {

using Pane = AnimSegmentPane;

// The segment caption's texts (UI strings) and fill colours, by page.
constexpr int kSegmentTimeTitle = 334, kObjectPoseTitle = 335, kCameraPoseTitle = 336,
              kObjectTransitionTitle = 416, kCameraTransitionTitle = 417;
constexpr const char* kWarpPoseTitle = "Warp\rPose";
constexpr const char* kWarpTransitionTitle = "Warp\rTransition";

vqColor segmentCaptionColor(int r, int g, int b) {
    return vqColor(uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257), vqColor::kRGB);
}

// The caption's tip and help text for each kind of page.
struct SegmentCaptionTexts {
    const char* tip;
    const char* help;
};
constexpr SegmentCaptionTexts kObjectPoseTexts{
    "An Object Pose sets the position\rof all objects on a track.",
    "Select a pose in the time line then\rmove the objects by adjusting the\rcontrols in the "
    "Animation Controls\rpanel.\r\rDouble click in the time line to\rcreate a new pose."};
constexpr SegmentCaptionTexts kCameraPoseTexts{
    "A Camera Pose sets the position\rand view angle of the camera.",
    "Create a pose in the time line then \rmanipulate the camera by dragging\rin the 3D Preview "
    "window.\r\rDouble click in the time line to\rcreate a new pose."};
constexpr SegmentCaptionTexts kWarpPoseTexts{
    "Animate from one warp pose to another.",
    "When animating warps, use the Set Warp\rTarget button to choose where the warp\rshould look "
    "its best. Like where the objects\rare together at their final \"target\" state.\r\rFor "
    "instance, if a group of letters start\roff screen and fly to center screen, move\rthe Time "
    "Marker to the point when they\rland at center screen then click the Set\rWarp Target "
    "button."};
constexpr SegmentCaptionTexts kObjectTransitionTexts{
    "An Object Transition controls the\rpaths which objects move along\rwhen traveling from one "
    "pose to\rthe next.",
    "A transition is automatically\rcreated between two poses on\rthe time line.\r\rChange the "
    "length of a transition\rby dragging one of its ends.\r\rMaking the transition "
    "shorter\rmakes the objects move faster.\r\rYou can create \"jumps\" in the\rmotion by "
    "dragging two poses\runtil they touch.\r\rHold the Shift key when dragging\rthe line "
    "between two touching poses\rto bring the transition back."};
constexpr SegmentCaptionTexts kCameraTransitionTexts{
    "A Camera Transition is the path\rthe camera moves along when\rgoing from one pose to the "
    "next.",
    "A transition is automatically\rcreated between two poses.\r\rChange the length of a "
    "transition\rby moving the poses on either side.\r\rMaking the transition shorter\rmakes "
    "the camera move faster.\r\rYou can create \"cuts\" by dragging\rtwo poses until they "
    "touch.\r\rHold the Shift key when dragging\rthe line between two touching poses\rto bring "
    "the transition back."};
constexpr SegmentCaptionTexts kWarpTransitionTexts{
    "A Warp Transition controls\rthe blending from one warp\rpose to the next.",
    "A transition is automatically\rcreated between two poses.\r\rChange the length of a "
    "transition\rby dragging one of its ends.\r\rMaking the transition shorter\rmakes the warp "
    "change faster."};

const char* uiText(int id) {
    const char* text = GetUIString(id);
    return text ? text : "";
}

// The caption takes the colour, then the title, then redraws: the order the toolkit draws in.
void setSegmentCaption(OrvikAnimControlPanel& panel, const vqColor& color, const char* title) {
    vqCaption* caption = segmentCaptionOf(panel);
    if (!caption) return;
    caption->setFillColor(&color);
    caption->setName(title);
    caption->requestRedraw();
}

void setSegmentCaptionTexts(OrvikAnimControlPanel& panel, const SegmentCaptionTexts& texts) {
    vqCaption* caption = segmentCaptionOf(panel);
    if (!caption) return;
    caption->setToolTip(texts.tip, true);
    caption->setHelpText(texts.help, true);
}

void showGreySegmentCaption(OrvikAnimControlPanel& panel) {
    setSegmentCaption(panel, vqColor(1), uiText(kSegmentTimeTitle));
}

void showSegmentFrames(OrvikAnimControlPanel& panel, int first, int last) {
    animsegmenttimes::showFrame(panel, kSegmentStartFieldId, first);
    animsegmenttimes::showFrame(panel, kSegmentEndFieldId, last);
}

void clearSegmentTimes(OrvikAnimControlPanel& panel) {
    for (int id : {kSegmentStartFieldId, kSegmentEndFieldId})
        if (vqEditField* field = animsegmenttimes::timeField(panel, id)) field->setText("");
}

// A frame in a gap of the first selected row's track: Start and End show the gap up to the next
// segment, or, after the last one, the current frame and the span shown before (ending by 500).
void showGapTimes(OrvikAnimControlPanel& panel, OrvikTrackManager& tracks, int frame, int span) {
    AnimTrack* row = getSelectedRow(tracks);
    const AnimTrack* track = row;
    if (!track) return;
    const AnimTrackSegment* before = track->findSegmentAtFrame(frame, true);
    const AnimTrackSegment* after = track->findSegmentAtFrame(frame, false);
    // Before the first segment both searches answer that segment.
    if (before && before->getFrameStart() >= frame) before = nullptr;
    if (after && after->getFrameStart() <= frame) after = nullptr;
    const int gapFirst = before ? before->getFrameStart() + before->getDuration() : 0;
    if (after) {
        showSegmentFrames(panel, gapFirst, after->getFrameStart() - 1);
        return;
    }
    constexpr int kGapEndLimit = 500;
    const int current = int(getSceneCurrentFrame());
    showSegmentFrames(panel, current, std::min(current + span, kGapEndLimit));
}

}  // namespace

// ---------------------------------------------------------------- which segment

int OrvikAnimControlPanel::refreshFromSelection(int frame) {
    layOutSegmentPanes();
    invalidate();
    OrvikTrackManager* tracks = trackManager();
    AnimTrackSegment* bar = tracks ? getSelectedSegment(*tracks) : nullptr;
    if (!bar) {
        showNoSegmentPage();
        clearSegmentTimes(*this);
        return 0;
    }
    AnimTrack* row = tracks->findRowOfSegment(bar, nullptr);
    AnimTrackSegment* segment = bar;
    if (frame >= 0) {
        const AnimTrack* track = row;
        segment = track ? track->getSegmentCovering(frame) : nullptr;
    }
    if (segment) {
        if (segment->getDuration() < 1) {
            clearSegmentTimes(*this);
            showNoSegmentPage();
            return 0;
        }
        showSegmentFrames(*this, segment->getFrameStart(), segment->getFrameEnd());
        const bool oldFormat = segment->getVersionMajor() <= 3;
        if (segment->isTransition()) {
            updateTransitionControls(row, segment);
            oldFormat ? showOldTransitionPage(segment) : showTransitionPage(row, segment);
        } else {
            updatePoseControls(segment);
            oldFormat ? showOldPosePage(segment) : showPosePage(segment);
        }
        return 0;
    }
    if (frame < 0) {
        showNoSegmentPage();
        return 0;
    }
    const int span = animsegmenttimes::shownFrame(*this, kSegmentEndFieldId) -
                     animsegmenttimes::shownFrame(*this, kSegmentStartFieldId);
    showNoSegmentPage();
    showGapTimes(*this, *tracks, frame, span);
    return 0;
}

int OrvikAnimControlPanel::showSegmentTimes() {
    OrvikTrackManager* tracks = trackManager();
    AnimTrackSegment* bar = tracks ? getSelectedSegment(*tracks) : nullptr;
    const AnimTrackSegment* segment = bar;
    if (segment) showSegmentFrames(*this, segment->getFrameStart(), segment->getFrameEnd());
    return 0;
}

// ---------------------------------------------------------------- the fixed pages

int OrvikAnimControlPanel::showNoSegmentPage() {
    showOnlyColumnControls(*this, {});
    showGreySegmentCaption(*this);
    showOnlySegmentPanes(*this, isAdvancedSet() ? std::initializer_list<Pane>{Pane::advancedPane}
                                                : std::initializer_list<Pane>{});
    return 0;
}

namespace {

// A pose or transition of a track that must be converted first: only Convert Track.
void showConvertPage(OrvikAnimControlPanel& panel, const vqColor& advancedColor,
                     const char* advancedTitle) {
    const bool advanced = panel.isAdvancedSet();
    showOnlyColumnControls(panel, {kConvertTrackId});
    showGreySegmentCaption(panel);
    if (advanced) setSegmentCaption(panel, advancedColor, advancedTitle);
    if (advanced)
        showOnlySegmentPanes(panel, {Pane::advancedPane, Pane::convertPage});
    else
        showOnlySegmentPanes(panel, {Pane::convertStrip});
}

}  // namespace

int OrvikAnimControlPanel::showOldPosePage(AnimTrackSegment*) {
    showConvertPage(*this, segmentCaptionColor(96, 113, 145), uiText(kObjectPoseTitle));
    return 0;
}

int OrvikAnimControlPanel::showOldTransitionPage(AnimTrackSegment*) {
    showConvertPage(*this, segmentCaptionColor(159, 169, 194), uiText(kObjectTransitionTitle));
    return 0;
}

// ---------------------------------------------------------------- the pages of current segments

int OrvikAnimControlPanel::showPosePage(AnimTrackSegment* pose) {
    if (!pose) return showNoSegmentPage();
    setSegmentCaptionTexts(*this, kObjectPoseTexts);
    const AnimSegmentKind kind = animSegmentKindOf(*pose, nullptr);
    fillParentMenus();
    if (!isAdvancedSet()) {
        showOnlyColumnControls(*this, {});
        showOnlySegmentPanes(*this, {kind == AnimSegmentKind::camera ? Pane::easyCameraPoseStrip
                                     : kind == AnimSegmentKind::warp ? Pane::easyWarpPoseStrip
                                                                     : Pane::easyObjectPoseStrip});
        return 0;
    }
    switch (kind) {
        case AnimSegmentKind::camera:
            setSegmentCaptionTexts(*this, kCameraPoseTexts);
            setSegmentCaption(*this, segmentCaptionColor(117, 145, 110), uiText(kCameraPoseTitle));
            showOnlyColumnControls(*this, {});
            showOnlySegmentPanes(*this, {Pane::advancedPane, Pane::cameraPosePage});
            break;
        case AnimSegmentKind::warp:
            setSegmentCaptionTexts(*this, kWarpPoseTexts);
            setSegmentCaption(*this, segmentCaptionColor(120, 88, 132), kWarpPoseTitle);
            showOnlyColumnControls(*this, {kResetAllId, kResetPoseId});
            showOnlySegmentPanes(*this, {Pane::advancedPane, Pane::warpPosePage});
            break;
        case AnimSegmentKind::object:
            setSegmentCaption(*this, segmentCaptionColor(96, 113, 145), uiText(kObjectPoseTitle));
            showOnlyColumnControls(*this,
                                   {kResetAllId, kPoseParentMenuId, kResetPoseId, kRemoveTweaksId});
            showOnlySegmentPanes(*this, {Pane::advancedPane, Pane::objectPosePage});
            break;
    }
    return 0;
}

// A camera's and a warp's transitions share the camera transition page, dressed for the kind.
int OrvikAnimControlPanel::showTransitionPage(AnimTrack* row, AnimTrackSegment* transition) {
    if (!transition) return showNoSegmentPage();
    setSegmentCaptionTexts(*this, kObjectTransitionTexts);
    fillParentMenus();
    const AnimSegmentKind kind = animSegmentKindOf(*transition, row);
    if (!isAdvancedSet()) {
        showOnlyColumnControls(*this, {});
        showOnlySegmentPanes(*this, {Pane::easyTransitionStrip});
        return 0;
    }
    switch (kind) {
        case AnimSegmentKind::camera:
            setSegmentCaptionTexts(*this, kCameraTransitionTexts);
            setSegmentCaption(*this, segmentCaptionColor(158, 186, 153),
                              uiText(kCameraTransitionTitle));
            showOnlyColumnControls(*this, {kResetTransitionId});
            cameraTransition().showFor(false);
            showOnlySegmentPanes(*this, {Pane::advancedPane, Pane::cameraTransitionPage});
            break;
        case AnimSegmentKind::warp:
            setSegmentCaptionTexts(*this, kWarpTransitionTexts);
            setSegmentCaption(*this, segmentCaptionColor(169, 145, 177), kWarpTransitionTitle);
            showOnlyColumnControls(*this, {kResetTransitionId});
            cameraTransition().showFor(true);
            showOnlySegmentPanes(*this, {Pane::advancedPane, Pane::cameraTransitionPage});
            break;
        case AnimSegmentKind::object:
            setSegmentCaption(*this, segmentCaptionColor(159, 169, 194),
                              uiText(kObjectTransitionTitle));
            showOnlyColumnControls(*this, {kResetTransitionId, kTransitionParentMenuId});
            showOnlySegmentPanes(*this, {Pane::advancedPane, Pane::objectTransitionPage});
            break;
    }
    return 0;
}
