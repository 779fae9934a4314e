// The Animation Controls panel's frame: the control-set boxes, the groups, the Advanced pane's
// fixed column, the convert strip and page and the four Easy strips, made in the panel's creation
// order. Each strip reads as its list of controls: place, label, range and texts.

#include "app/anim_controls/anim_control_frame.h"

#include <utility>

#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/ui_strings.h"
#include "core/vq_color.h"
#include "document/scene_manager.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_slider.h"

namespace {

// A rectangle as the layout tables give it: (left, top)-(right, bottom).
struct AnimFrameRect {
    int left, top, right, bottom;
    vqRect rect() const { return vqRect(left, top, right, bottom); }
};

// The tool tip and help text of a control (null: not set).
struct AnimFrameTexts {
    const char* tip = nullptr;
    const char* help = nullptr;
};

// An interface text by its index in the program's string table; empty when the table has none.
const char* frameText(int index) {
    const char* text = GetUIString(index);
    return text ? text : "";
}

void applyFrameTexts(vqWindow& window, const AnimFrameTexts& texts) {
    if (texts.tip) window.setToolTip(texts.tip, false);
    if (texts.help) window.setHelpText(texts.help, false);
}

// The etched separators of the Easy strips: a light and a dark one-pixel line side by side.
const vqColor kAnimEtchLight(vqColor::from8Bit(153), vqColor::from8Bit(153), vqColor::from8Bit(153),
                             vqColor::kRGB);
const vqColor kAnimEtchDark(vqColor::from8Bit(102), vqColor::from8Bit(102), vqColor::from8Bit(102),
                            vqColor::kRGB);
// The two bars right of the Advanced pane's column.
const vqColor kColumnBarGrey(vqColor::from8Bit(117), vqColor::from8Bit(117), vqColor::from8Bit(117),
                             vqColor::kRGB);
// The grey of the column's captions: system colour 1.
constexpr int kCaptionGreySystemColor = 1;

// The tips shared by controls that do the same in two places.
constexpr const char* kResetPoseTip =
    "Remove tweaks and returns all Pose\rsettings to their default state.";
constexpr const char* kSelectedPosesHelp = "Works only on the selected Pose(s).";
constexpr const char* kResetTransitionTip = "Sets all transition controls back\rto default values.";
constexpr const char* kAnimConvertText =
    "This track needs to be converted to the new animation format in order to edit it.\r"
    "Conversion may cause slight changes in position.";

// A menu item as text and the value the menu reports for it; a null text is a separator.
struct AnimFrameMenuItem {
    const char* text;
    int value;
};

void addFrameMenuItems(vqMenu& menu, std::initializer_list<AnimFrameMenuItem> items) {
    for (const AnimFrameMenuItem& item : items) {
        if (item.text)
            menu.addItem(item.text, item.value);
        else
            menu.addSeparator();
    }
}

}  // namespace

struct AnimControlFrame::Maker {
    OrvikAnimControlPanel& panel;

    template <class T, class... Args>
    T* make(Args&&... args) {
        return panel.createControl<T>(std::forward<Args>(args)...);
    }

    // A segment time field of the Advanced pane. A field reports under its window id; it also
    // answers its command id, so that the panel finds it by id as it finds every control.
    vqEditField* timeField(const vqRect& at, int id) {
        auto* made = make<vqEditField>(at, panel.frame().advancedPane, id);
        made->setId(id);
        return made;
    }
    OrvikAnimPane* group(vqWindow* parent, AnimFrameRect at) {
        return make<OrvikAnimPane>(at.rect(), parent);
    }
    vqButton* button(vqWindow* parent, int id, const char* label, AnimFrameRect at,
                     const AnimFrameTexts& texts = {}) {
        auto* made = make<vqButton>(at.rect(), parent, id, vqButtonOptions{.label = label});
        applyFrameTexts(*made, texts);
        return made;
    }
    vqCaption* caption(vqWindow* parent, AnimFrameRect at, const vqCaptionOptions& options,
                       const AnimFrameTexts& texts = {}) {
        auto* made = make<vqCaption>(at.rect(), parent, options);
        applyFrameTexts(*made, texts);
        return made;
    }
    vqFill* fill(vqWindow* parent, AnimFrameRect at, const vqColor& color) {
        return make<vqFill>(at.rect(), parent, vqFillOptions{.color = color});
    }
    // The light and dark lines of an etched separator at x, the height of an Easy strip.
    void etch(vqWindow* parent, int x, vqFill** pair) {
        pair[0] = fill(parent, {x, 2, x + 1, 48}, kAnimEtchLight);
        pair[1] = fill(parent, {x + 1, 2, x + 2, 48}, kAnimEtchDark);
    }
    // Every slider of the frame has its label along the top.
    OrvikSliderControl* slider(vqWindow* parent, int id, AnimFrameRect at, vqSliderOptions options,
                               const AnimFrameTexts& texts = {}) {
        options.labelStyle = 1;
        auto* made = make<OrvikSliderControl>(at.rect(), parent, id, options);
        applyFrameTexts(*made, texts);
        return made;
    }
    OrvikMenuControl* menu(vqWindow* parent, int id, AnimFrameRect at,
                           std::initializer_list<AnimFrameMenuItem> items,
                           const AnimFrameTexts& texts = {}) {
        auto* made = make<OrvikMenuControl>(at.rect(), parent, id, vqMenuOptions{});
        addFrameMenuItems(*made, items);
        applyFrameTexts(*made, texts);
        return made;
    }
    // One of the Move slider's arrows: a type 5 picture button with its off and on pictures.
    vqPictureButton* arrow(vqWindow* parent, int id, AnimFrameRect at, int normalPicture,
                           int onPicture, const char* tip) {
        auto* made = make<vqPictureButton>(at.rect(), parent, id);
        made->setButtonType(5);
        made->setNormalPicture(normalPicture);
        made->setOnPicture(onPicture);
        made->setHoverPicture(normalPicture);
        made->setPressedPicture(onPicture);
        made->setToolTip(tip, false);
        return made;
    }
};

void AnimControlFrame::build(OrvikAnimControlPanel& panel) {
    Maker m{panel};
    buildSetBoxes(m, panel.isAdvancedSet());
    buildAdvancedPane(m);
    buildConvertStripAndPage(m);
    buildEasyObjectPoseStrip(m);
    buildEasyCameraPoseStrip(m);
    buildEasyWarpPoseStrip(m);
    buildPoseColumn(m);
    buildPoseGroups(m);
    buildEasyTransitionStrip(m);
    buildTransitionGroups(m);
}

void AnimControlFrame::buildSetBoxes(Maker& m, bool advanced) {
    // The pair acts as radio buttons: a checked box stays checked when clicked again.
    easyBox = m.make<vqCheckbox>(
        vqRect(15, 1, 65, 17), &m.panel, 1,
        vqCheckboxOptions{.label = frameText(272), .boxOnLeft = false, .radioStyle = true});
    easyBox->setToolTip("Show a limited set of controls", false);
    advancedBox = m.make<vqCheckbox>(
        vqRect(83, 1, 158, 17), &m.panel, 2,
        vqCheckboxOptions{.label = frameText(273), .boxOnLeft = false, .radioStyle = true});
    advancedBox->setToolTip("Show the complete set of controls", false);
    (advanced ? advancedBox : easyBox)->check();
}

// The Advanced pane with the top of its column (segment caption, Start and End) and the bars.
void AnimControlFrame::buildAdvancedPane(Maker& m) {
    advancedPane = m.group(&m.panel, {0, 16, 950, 251});
    const vqColor grey(kCaptionGreySystemColor);
    segmentCaption = m.caption(
        advancedPane, {8, 6, 93, 51},
        {.text = frameText(334),
         .style = 1,
         .alignment = kCaptionCenter | kCaptionVerticalCenter,
         .fillOn = true,
         .fill = grey,
         .textOffsetY = 6},
        {.tip = "An Object Pose sets the position\rof all objects on a track.",
         .help = "Select a pose in the time line then\rmove the objects by adjusting the\r"
                 "controls in the Animation Controls\rpanel.\r\rDouble click in the time line "
                 "to\rcreate a new pose."});
    startCaption = m.caption(
        advancedPane, {15, 61, 85, 73},
        {.text = frameText(312), .alignment = kCaptionCenter, .fillOn = true, .fill = grey});
    startField = m.timeField(vqRect(11, 77, 88, 94), 10069);
    startField->setInt(0);
    startField->setToolTip("The time when this animation\rsegment begins.", false);
    endCaption = m.caption(
        advancedPane, {15, 100, 85, 112},
        {.text = frameText(313), .alignment = kCaptionCenter, .fillOn = true, .fill = grey});
    endField = m.timeField(vqRect(11, 116, 88, 133), 10071);
    endField->setInt(50);
    endField->setToolTip("The time when this animation\rsegment ends.", false);
    // Tab steps from Start to End.
    advancedPane->addControl(startField);
    advancedPane->addControl(endField);
    columnBars[0] = m.fill(advancedPane, {99, 5, 101, 226}, kColumnBarGrey);
    columnBars[1] = m.fill(advancedPane, {104, 5, 106, 226}, kColumnBarGrey);
}

// Shown for a track of the old animation format: the Easy strip and the Advanced page.
void AnimControlFrame::buildConvertStripAndPage(Maker& m) {
    convertStrip = m.group(&m.panel, {0, 16, 950, 71});
    stripConvertButton = m.button(convertStrip, 10072, frameText(316), {35, 20, 119, 37});
    stripConvertCaption =
        m.caption(convertStrip, {170, 5, 752, 45},
                  {.text = kAnimConvertText, .style = 1, .alignment = kCaptionVerticalCenter});
    stripConvertBars[0] = m.fill(convertStrip, {150, 2, 151, 48}, kAnimEtchLight);
    stripConvertBars[1] = m.fill(convertStrip, {151, 2, 152, 48}, kAnimEtchDark);

    convertPage = m.group(advancedPane, {110, 0, 945, 240});
    pageConvertCaption =
        m.caption(convertPage, {20, 5, 602, 45},
                  {.text = kAnimConvertText, .style = 1, .alignment = kCaptionVerticalCenter});
    pageConvertButton = m.button(convertPage, 10072, frameText(316), {20, 47, 104, 64});
}

void AnimControlFrame::buildEasyObjectPoseStrip(Maker& m) {
    OrvikAnimPane* strip = easyObjectPoseStrip = m.group(&m.panel, {0, 16, 950, 71});
    easyResetPoseButton = m.button(strip, 10076, frameText(319), {35, 20, 119, 37},
                                   {.tip = kResetPoseTip, .help = kSelectedPosesHelp});
    easyBunchSpread =
        m.slider(strip, 10195, {158, 20, 301, 48},
                 {.label = frameText(350), .minimum = -200, .maximum = 300},
                 {.tip = "Moves objects closer together\ror farther apart",
                  .help = "This control doesn't work if you\rare also using a Distribution."});
    easyRandomize = m.slider(
        strip, 10260, {320, 20, 463, 48},
        {.label = frameText(385), .minimum = 0, .maximum = 300, .kneeScale = true, .knee = 50},
        {.tip = "Moves objects away from their\rstarting position.",
         .help = "The Randomize value sets the max\rdistance the objects will be moved."});
    easyShuffleMenu = m.menu(
        strip, 10197, {486, 20, 614, 37},
        {{frameText(352), 10198},
         {frameText(353), 10199},
         {frameText(354), 10200},
         {frameText(355), 10201},
         {frameText(356), 10202},
         {frameText(357), 10203}},
        {.tip = "Exchanges object positions",
         .help = "Mix 2 shuffles objects in pairs of 2.\rMix 3 shuffles objects in groups of 3.\r"
                 "Mix It Up randomly shuffles all objects.\r\rHint: use low numbers to keep "
                 "words sort of\rreadable. Use Mix It Up to totally scramble\rwords."});
    easyShuffleMenu->setTitle(frameText(351), true, true);
    easyLocalRotation = m.make<OrvikRotationControl>(
        vqRect(652, 2, 739, 117), strip, 10277,
        vqRotationOptions{.label = frameText(394), .labelWidth = 45, .withFields = false});
    applyFrameTexts(*easyLocalRotation,
                    {.tip = "Rotates each object individually around its\rown center.",
                     .help = "Drag the Red oval for X rotation.\r\rDrag the Green oval for Y "
                             "rotation.\r\rDrag the Blue circle for Z rotation.\r\rDrag the "
                             "center crosshair to rotate randomly.\r\rDouble click the control "
                             "to Reset the values."});
    easyMove = m.slider(
        strip, 10268, {758, 20, 899, 48},
        {.label = frameText(392), .minimum = 0, .maximum = 2000, .withFields = true},
        {.tip = "Sets how far objects will be moved away\rfrom their starting positions.",
         .help = "The slider sets the amount, the pointer sets\rthe direction.\r\rClick the "
                 "directional arrow to set the direction\rof the move.\r\rIf you are setting "
                 "up animation presets be\rsure to use the controls in the Pose\rPositioning "
                 "window, instead of dragging\robjects in the 3D preview window.\r\rIf you "
                 "don't use these controls, Tolbrent\rwon't be able to position new objects "
                 "in a\rrepeatable way."});
    // Typed amounts may not go below nothing but may go past the track's end.
    easyMove->setClampMinimum(true);
    easyMove->setClampMaximum(false);
    easyMoveArrows[0] = m.arrow(strip, 10270, {916, 5, 930, 19}, 1044, 1045,
                                "Click this arrow to move objects up.");
    easyMoveArrows[1] = m.arrow(strip, 10271, {902, 19, 916, 33}, 1046, 1055,
                                "Click this arrow to move objects to the left.");
    easyMoveArrows[2] = m.arrow(strip, 10272, {916, 33, 930, 47}, 1056, 1057,
                                "Click this arrow to move objects down.");
    easyMoveArrows[3] = m.arrow(strip, 10273, {930, 19, 944, 33}, 1058, 1059,
                                "Click this arrow to move objects to the right.");
    easyMoveArrows[4] = m.arrow(strip, 10274, {916, 19, 930, 33}, 1051, 1052,
                                "Click this arrow to move objects forwards and\rbackwards.\r\r"
                                "Single click to move objects forward.\r\rDouble click to move "
                                "objects backwards.");
    // Its double click means backwards.
    easyMoveArrows[4]->setReportDoubleClicks(true);
    easyMoveArrows[4]->setOn();
    const int separators[] = {150, 311, 471, 632, 748};
    for (int i = 0; i < 5; ++i)
        m.etch(strip, separators[i], &easyObjectPoseBars[2 * i]);
}

void AnimControlFrame::buildEasyCameraPoseStrip(Maker& m) {
    easyCameraPoseStrip = m.group(&m.panel, {0, 16, 950, 71});
    easyCameraHint =
        m.caption(easyCameraPoseStrip, {150, 15, 732, 41},
                  {.text = frameText(347), .style = 1, .alignment = kCaptionVerticalCenter});
}

void AnimControlFrame::buildEasyWarpPoseStrip(Maker& m) {
    OrvikAnimPane* strip = easyWarpPoseStrip = m.group(&m.panel, {0, 16, 950, 71});
    easyWarpResetButton =
        m.button(strip, 10076, frameText(319), {35, 20, 119, 37},
                 {.tip = "Resets the Pose to default state.", .help = kSelectedPosesHelp});
    easyWarpTypeMenu = m.menu(strip, 10343, {164, 20, 292, 37},
                              {{"None", 1},
                               {"Adventure", 17},
                               {"Bend From Center", 2},
                               {"Bend One Side", 3},
                               {"Bulge", 8},
                               {"Fold From Center", 4},
                               {"Fold One Side", 5},
                               {"Hump", 9},
                               {"Spherify", 14},
                               {"Spherify With Clipping", 16},
                               {"Taper 2D", 10},
                               {"Taper 3D", 11},
                               {"Twist From Center", 6},
                               {"Twist One Side", 7},
                               {"Wave Linear", 12},
                               {"Wave Radial", 13}},
                              {.tip = "Choose the type of warp."});
    easyWarpAxisMenu =
        m.menu(strip, 10344, {320, 20, 448, 37}, {{"X Axis", 1}, {"Y Axis", 2}, {"Z Axis", 3}},
               {.tip = "Set the axis around which the warp will\rhappen.",
                .help = "When the pose is selected this axis appears\ras a yellow line in the 3D "
                        "Preview window."});
    easyWarpAmount =
        m.slider(strip, 10345, {476, 20, 604, 48},
                 {.label = "Warp Amount", .minimum = -100, .maximum = 100, .value = 25},
                 {.tip = "Sets how much a warp affects the\robjects."});
    easyWarpLimits = m.slider(strip, 10346, {632, 20, 760, 48},
                              {.label = "Warp Limits", .minimum = 0, .maximum = 2000, .value = 600},
                              {.tip = "Sets the size of a warp's area\rof influence."});
    easyLimitSmoothing = m.slider(
        strip, 10347, {788, 20, 916, 48},
        {.label = "Limit Smoothing", .minimum = -100, .maximum = 100},
        {.tip = "Smooths the transition between warped\rand unwarped geometry.",
         .help = "Without smoothing there is often a hard\redge where the warp ends. Like at "
                 "the edge\rof a ripple or the end of a twist."});
    strip->addControl(easyWarpAmount);
    strip->addControl(easyWarpLimits);
    strip->addControl(easyLimitSmoothing);
    const int separators[] = {150, 306, 462, 618, 774};
    for (int i = 0; i < 5; ++i)
        m.etch(strip, separators[i], &easyWarpBars[2 * i]);
}

// The Advanced column's buttons and menu for a pose.
void AnimControlFrame::buildPoseColumn(Maker& m) {
    poseParentMenu = m.make<vqMenu>(vqRect(5, 140, 95, 157), advancedPane, 10074);
    applyFrameTexts(*poseParentMenu,
                    {.tip = "Parenting Menu",
                     .help = "Choosing a parent locks this track\rto the motion of the parent "
                             "object.\r\rParenting can be changed at every segment.\rHold Shift "
                             "to parent for a single segment."});
    removeTweaksButton = m.button(
        advancedPane, 10073, frameText(317), {5, 160, 95, 177},
        {.tip = "Removes any custom tweaks that have\rbeen applied to objects in the 3D "
                "preview\rwindow.",
         .help = "Use this button to remove tweaks for the\rselected Pose but still keep the "
                 "Pose settings.\r\rTweaks are applied when you use the\rmanipulation tools in "
                 "the 3D Preview window\rto change an object's position.\r\rIf you are "
                 "creating an Object Animation\rPreset do NOT use tweaks or else objects\rwill "
                 "not end up in the correct positions."});
    resetPoseButton = m.button(advancedPane, 10076, frameText(319), {5, 179, 95, 196},
                               {.tip = kResetPoseTip, .help = kSelectedPosesHelp});
    resetAllButton = m.button(
        advancedPane, 10078, frameText(320), {5, 198, 95, 215},
        {.tip = "Removes tweaks, sets the Pose to default\rstate, and returns objects to their "
                "Original\rStarting Positions.",
         .help = "Works only on the selected Pose(s).\r\rThe Original Starting Position is "
                 "where an\robject was located before using the Set As\rStarting Position "
                 "command. This is usually\rwhere objects were located when they were\r"
                 "created."});
}

// The pose pages in the Advanced pane and the object pose page's action tabs, all empty here.
void AnimControlFrame::buildPoseGroups(Maker& m) {
    objectPosePage = m.group(advancedPane, {110, 0, 945, 251});
    poseMotionActionTab = m.group(objectPosePage, {604, 31, 833, 223});
    poseVisibilityActionTab = m.group(objectPosePage, {604, 31, 833, 223});
    poseFragmentationActionTab = m.group(objectPosePage, {604, 31, 833, 223});
    cameraPosePage = m.group(advancedPane, {110, 0, 945, 240});
    warpPosePage = m.group(advancedPane, {110, 0, 945, 240});
}

void AnimControlFrame::buildEasyTransitionStrip(Maker& m) {
    OrvikAnimPane* strip = easyTransitionStrip = m.group(&m.panel, {0, 16, 950, 71});
    easyResetTransitionButton =
        m.button(strip, 10077, frameText(318), {33, 20, 121, 37}, {.tip = kResetTransitionTip});
    easyEase = m.slider(
        strip, 10149, {158, 20, 301, 48},
        {.label = frameText(461),
         .minimum = 0,
         .maximum = 100,
         .doubleSlider = true,
         .secondValue = 100},
        {.tip = "Sets the start ease and end ease for the\rselected transition.",
         .help = "The line represents the duration of the\rtransition segment.\r\rThe white "
                 "arrow sets how long it takes the\robjects to ramp up to full speed.\r\rThe "
                 "black arrow sets how long it takes the\robjects to slow down from full speed "
                 "as they\rhit their next pose."});
    easyCascade = m.slider(
        strip, 10144, {320, 20, 463, 48},
        {.label = frameText(457),
         .minimum = 0,
         .maximum = 100,
         .value = 100,
         .decimals = 1,
         .kneeScale = true,
         .knee = 20},
        {.tip = "Sets the amount of time delay between\reach object on the track.",
         .help = "0 means no delay so all objects move at the\rsame time.\r\r100 means each "
                 "object will fully complete its\rmotion before the next object starts to\r"
                 "move.\r\rLower values create a \"rope\" or \"chain\" type \rof animation.  "
                 "Higher values create a \"type-\ron\" style of animation."});
    easyCascadeOrderMenu = m.menu(
        strip, 10110, {486, 20, 614, 37},
        {{frameText(446), 10111},
         {frameText(447), 10112},
         {frameText(448), 10113},
         {nullptr, 0},
         {frameText(449), 10114},
         {frameText(450), 10115},
         {nullptr, 0},
         {frameText(451), 10116},
         {frameText(452), 10117},
         {frameText(453), 10118},
         {frameText(454), 10119},
         {"Front to Back", 10120},
         {"Back to Front", 10121},
         {"Inside Out", 10122},
         {"Outside In", 10123}},
        {.tip = "Cascade is a sequenced animation where\reach object moves at a different time.",
         .help = "This menu sets the order in which objects\rwill move during a cascade.\r\rTo "
                 "use the Selection Order option, first\rselect the objects in the order you "
                 "want\rthem to cascade, then choose Selection\rOrder from the menu."});
    easyCascadeOrderMenu->setTitle(frameText(445), true, true);
    easyArch =
        m.slider(strip, 10132, {650, 20, 789, 48},
                 {.label = frameText(466), .minimum = 0, .maximum = 100, .handlesMayCross = true},
                 {.tip = "Sets how much arch a path is given."});
    easyArchDirection = m.make<OrvikDirectionKnobControl>(
        vqRect(810, 10, 938, 50), strip, 10135,
        vqDirectionKnobOptions{.label = frameText(468), .value1 = 0, .value2 = 360});
    applyFrameTexts(*easyArchDirection,
                    {.tip = "Controls whether a path arches up, down\ror to the side.",
                     .help = "An arch begins life pointing up."});
    constexpr const char* kSmoothingHelp =
        "A value of 0 gives you linear interpolation.\rHigher values give you curved "
        "interpolation.";
    easyStartSmoothing =
        m.slider(strip, 10126, {650, 20, 789, 48},
                 {.label = frameText(464),
                  .minimum = 0,
                  .maximum = 100,
                  .value = 100,
                  .handlesMayCross = true},
                 {.tip = "Adds smoothing to the beginning of the\rtransition segment.",
                  .help = kSmoothingHelp});
    easyEndSmoothing = m.slider(
        strip, 10129, {805, 20, 944, 48},
        {.label = frameText(465),
         .minimum = 0,
         .maximum = 100,
         .value = 100,
         .handlesMayCross = true},
        {.tip = "Adds smoothing to the end of the\rtransition segment.", .help = kSmoothingHelp});
    const int separators[] = {150, 311, 632};
    for (int i = 0; i < 3; ++i)
        m.etch(strip, separators[i], &easyTransitionBars[2 * i]);
}

// The transition pages and the Advanced column's transition menu and button; the object
// transition page's action tabs come after the column, as the page's contents do.
void AnimControlFrame::buildTransitionGroups(Maker& m) {
    objectTransitionPage = m.group(advancedPane, {110, 0, 945, 240});
    transitionParentMenu = m.make<vqMenu>(vqRect(6, 156, 94, 173), advancedPane, 10075);
    applyFrameTexts(*transitionParentMenu,
                    {.tip = "Parenting Menu",
                     .help = "Choosing a parent locks this track to the\rmotion of the parent "
                             "object.\r\rParenting can be changed at every segment.\rHold Shift "
                             "to parent for a single segment."});
    resetTransitionButton = m.button(advancedPane, 10077, frameText(318), {6, 176, 94, 193},
                                     {.tip = kResetTransitionTip});
    pathMotionActionTab = m.group(objectTransitionPage, {604, 31, 833, 223});
    pathVisibilityActionTab = m.group(objectTransitionPage, {604, 31, 833, 223});
    cameraTransitionPage = m.group(advancedPane, {110, 0, 945, 240});
}
