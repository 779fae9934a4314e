#pragma once
// The windows of the Animation Controls panel that the page operations show and hide: the
// segment groups (the Advanced pane, the Easy strips, the convert strip and the pages inside the
// Advanced pane), the controls of the Advanced pane's fixed column, and the segment caption; and
// the rule that tells which page a segment belongs to (object, camera or warp).
//
// A page operation names every group and column control it leaves shown; the rest are hidden.
// So the page shown after a refresh is the same whatever page was shown before it.

#include <initializer_list>

class AnimTrackSegment;
class OrvikAnimControlPanel;
class AnimTrack;
class vqCaption;
class vqWindow;

// The segment groups, each at most once in the panel.
enum class AnimSegmentPane : int {
    advancedPane,
    convertStrip,
    easyObjectPoseStrip,
    easyCameraPoseStrip,
    easyWarpPoseStrip,
    easyTransitionStrip,
    convertPage,
    objectPosePage,
    cameraPosePage,
    warpPosePage,
    objectTransitionPage,
    cameraTransitionPage,
};
inline constexpr AnimSegmentPane kAllAnimSegmentPanes[] = {
    AnimSegmentPane::advancedPane,         AnimSegmentPane::convertStrip,
    AnimSegmentPane::easyObjectPoseStrip,  AnimSegmentPane::easyCameraPoseStrip,
    AnimSegmentPane::easyWarpPoseStrip,    AnimSegmentPane::easyTransitionStrip,
    AnimSegmentPane::convertPage,          AnimSegmentPane::objectPosePage,
    AnimSegmentPane::cameraPosePage,       AnimSegmentPane::warpPosePage,
    AnimSegmentPane::objectTransitionPage, AnimSegmentPane::cameraTransitionPage,
};

// The fixed column's command ids (and Convert Track, on the convert page).
inline constexpr int kSegmentStartFieldId = 10069, kSegmentEndFieldId = 10071,
                     kConvertTrackId = 10072, kRemoveTweaksId = 10073, kPoseParentMenuId = 10074,
                     kTransitionParentMenuId = 10075, kResetPoseId = 10076,
                     kResetTransitionId = 10077, kResetAllId = 10078;
// The column's buttons and menus that a page shows or hides, and Convert Track.
inline constexpr int kSegmentColumnControlIds[] = {kConvertTrackId,    kResetAllId,
                                                   kPoseParentMenuId,  kResetPoseId,
                                                   kRemoveTweaksId,    kTransitionParentMenuId,
                                                   kResetTransitionId};

// The group's window; null before the frame made it.
vqWindow* segmentPaneWindow(OrvikAnimControlPanel& panel, AnimSegmentPane pane);
// The caption at the top of the fixed column ("Segment\rTime"); null before the frame made it.
vqCaption* segmentCaptionOf(OrvikAnimControlPanel& panel);
// The control of the id among the Advanced pane's (Convert Track: the convert page's); the Easy
// strips' twins of the reset buttons are not these. Null when there is none.
vqWindow* segmentColumnControl(OrvikAnimControlPanel& panel, int id);

// The listed groups shown, every other one hidden.
void showOnlySegmentPanes(OrvikAnimControlPanel& panel, std::initializer_list<AnimSegmentPane> shown);
// The listed column controls (of kSegmentColumnControlIds) shown, the others hidden.
void showOnlyColumnControls(OrvikAnimControlPanel& panel, std::initializer_list<int> shown);

// Which page a segment belongs to. Camera: its first element cache's camera resolves to a scene
// member (tested first). Warp: a pose with a warp of its own, or a transition whose row's track
// has a warp (row may be null for a pose). Object: any other.
enum class AnimSegmentKind { object, camera, warp };
AnimSegmentKind animSegmentKindOf(AnimTrackSegment& segment, const AnimTrack* row);
