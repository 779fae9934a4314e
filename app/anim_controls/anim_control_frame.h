#pragma once
// AnimControlFrame: the windows of the Animation Controls panel that belong to no page: the two
// control-set boxes on the panel, the seventeen groups the pages and strips live in, the Advanced
// pane's fixed left column (segment caption, Start and End, the parenting menus and the reset
// buttons), the convert strip and page, and the four Easy strips with every control they hold.
//
// build makes them once, the groups hidden, at the places the panel is designed at (975 x 411);
// the panel's layout later sizes the groups that lie directly on it. The pages' contents go into
// the groups made here, after build. The frame holds the pointers of what it made; the panel owns
// the windows (OrvikAnimControlPanel::createControl). Elsewhere a control is reached by its id.

#include <array>

class OrvikAnimControlPanel;
class OrvikAnimPane;
class OrvikDirectionKnobControl;
class OrvikMenuControl;
class OrvikRotationControl;
class OrvikSliderControl;
class vqButton;
class vqCaption;
class vqCheckbox;
class vqEditField;
class vqFill;
class vqMenu;
class vqPictureButton;
class vqWindow;

struct AnimControlFrame {
    // Makes every window of the frame in the panel, in the panel's creation order. The
    // "Advanced" box starts checked when the scene manager's control-set flag is set, else the
    // "Easy" box. Called once.
    void build(OrvikAnimControlPanel& panel);

    // The six groups that lie directly on the panel, in the order the layout sizes them.
    std::array<OrvikAnimPane*, 6> panelGroups() const {
        return {advancedPane,        convertStrip,      easyObjectPoseStrip,
                easyCameraPoseStrip, easyWarpPoseStrip, easyTransitionStrip};
    }

    // ---- On the panel ----
    vqCheckbox* easyBox = nullptr;      // 1
    vqCheckbox* advancedBox = nullptr;  // 2
    // The groups on the panel.
    OrvikAnimPane* advancedPane = nullptr;
    OrvikAnimPane* convertStrip = nullptr;
    OrvikAnimPane* easyObjectPoseStrip = nullptr;
    OrvikAnimPane* easyCameraPoseStrip = nullptr;
    OrvikAnimPane* easyWarpPoseStrip = nullptr;
    OrvikAnimPane* easyTransitionStrip = nullptr;

    // ---- The pages in the Advanced pane, and the action tabs in two of them ----
    OrvikAnimPane* convertPage = nullptr;
    OrvikAnimPane* objectPosePage = nullptr;
    OrvikAnimPane* poseMotionActionTab = nullptr;
    OrvikAnimPane* poseVisibilityActionTab = nullptr;
    OrvikAnimPane* poseFragmentationActionTab = nullptr;
    OrvikAnimPane* cameraPosePage = nullptr;
    OrvikAnimPane* warpPosePage = nullptr;
    OrvikAnimPane* objectTransitionPage = nullptr;
    OrvikAnimPane* pathMotionActionTab = nullptr;
    OrvikAnimPane* pathVisibilityActionTab = nullptr;
    OrvikAnimPane* cameraTransitionPage = nullptr;

    // ---- The Advanced pane's fixed column ----
    vqCaption* segmentCaption = nullptr;  // "Segment\rTime", retitled per segment kind
    vqCaption* startCaption = nullptr;
    vqEditField* startField = nullptr;  // 10069
    vqCaption* endCaption = nullptr;
    vqEditField* endField = nullptr;  // 10071
    vqFill* columnBars[2] = {};
    // The pose column and the transition column overlap: the page shows one of them.
    vqMenu* poseParentMenu = nullptr;           // 10074
    vqButton* removeTweaksButton = nullptr;     // 10073
    vqButton* resetPoseButton = nullptr;        // 10076
    vqButton* resetAllButton = nullptr;         // 10078
    vqMenu* transitionParentMenu = nullptr;     // 10075
    vqButton* resetTransitionButton = nullptr;  // 10077

    // ---- Convert strip (Easy) and convert page (Advanced) ----
    vqButton* stripConvertButton = nullptr;  // 10072
    vqCaption* stripConvertCaption = nullptr;
    vqFill* stripConvertBars[2] = {};
    vqCaption* pageConvertCaption = nullptr;
    vqButton* pageConvertButton = nullptr;  // 10072

    // ---- Easy object pose strip ----
    vqButton* easyResetPoseButton = nullptr;            // 10076
    OrvikSliderControl* easyBunchSpread = nullptr;      // 10195
    OrvikSliderControl* easyRandomize = nullptr;        // 10260
    OrvikMenuControl* easyShuffleMenu = nullptr;        // 10197
    OrvikRotationControl* easyLocalRotation = nullptr;  // 10277
    OrvikSliderControl* easyMove = nullptr;             // 10268
    // Up 10270, left 10271, down 10272, right 10273, forwards and backwards 10274.
    vqPictureButton* easyMoveArrows[5] = {};
    vqFill* easyObjectPoseBars[10] = {};

    // ---- Easy camera pose strip ----
    vqCaption* easyCameraHint = nullptr;

    // ---- Easy warp pose strip ----
    vqButton* easyWarpResetButton = nullptr;           // 10076
    OrvikMenuControl* easyWarpTypeMenu = nullptr;      // 10343
    OrvikMenuControl* easyWarpAxisMenu = nullptr;      // 10344
    OrvikSliderControl* easyWarpAmount = nullptr;      // 10345
    OrvikSliderControl* easyWarpLimits = nullptr;      // 10346
    OrvikSliderControl* easyLimitSmoothing = nullptr;  // 10347
    vqFill* easyWarpBars[10] = {};

    // ---- Easy transition strip ----
    vqButton* easyResetTransitionButton = nullptr;           // 10077
    OrvikSliderControl* easyEase = nullptr;                  // 10149
    OrvikSliderControl* easyCascade = nullptr;               // 10144
    OrvikMenuControl* easyCascadeOrderMenu = nullptr;        // 10110
    OrvikSliderControl* easyArch = nullptr;                  // 10132, where Start Smoothing is
    OrvikDirectionKnobControl* easyArchDirection = nullptr;  // 10135
    OrvikSliderControl* easyStartSmoothing = nullptr;        // 10126
    OrvikSliderControl* easyEndSmoothing = nullptr;          // 10129
    vqFill* easyTransitionBars[6] = {};

  private:
    // Makes one window of the frame in the panel, with its place and texts.
    struct Maker;
    void buildSetBoxes(Maker& m, bool advanced);
    void buildAdvancedPane(Maker& m);
    void buildConvertStripAndPage(Maker& m);
    void buildEasyObjectPoseStrip(Maker& m);
    void buildEasyCameraPoseStrip(Maker& m);
    void buildEasyWarpPoseStrip(Maker& m);
    void buildPoseColumn(Maker& m);
    void buildPoseGroups(Maker& m);
    void buildEasyTransitionStrip(Maker& m);
    void buildTransitionGroups(Maker& m);
};
