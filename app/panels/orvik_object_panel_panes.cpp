// The Object Controls panel's section panes: the Info and smoothness panes every page begins
// with, the extrude-and-bevel, lathe, primitive and layer-cycling panes, and the flag page. Each
// pane's controls are a table in making order (app/panes/pane_control_table.h).

#include "app/panels/orvik_object_panel.h"
#include "app/panes/pane_control_table.h"
#include "app/panes/vq_twirly_pane.h"
#include "toolkit/controls/vq_picture_button.h"

namespace {

constexpr int kWideField = vqTwirlyPane::kWideCapEdFieldWidth;
constexpr int kNarrowField = vqTwirlyPane::kCapEdFieldWidth;
constexpr int kMenuWidth = 135;
constexpr int kBevelMenuWidth = 150;
constexpr int kFractional = 1;

// ---- Info ----

// The Info pane's open heights: with the Meshing block, with only the Hard Shading row, plain.
constexpr int kInfoMeshingHeight = 223, kInfoHardShadingHeight = 150, kInfoPlainHeight = 128;
// How far the Hard Shading row moves the rest of the pane down.
constexpr int kHardShadingRowHeight = 22;
constexpr int kSmoothnessHeight = 57;
constexpr int kLockScaleId = 32;
constexpr int kLockScaleOnPicture = 20641, kLockScaleOffPicture = 20642;
constexpr int kLockScaleButtonType = 5;

constexpr const char* kInfoTitleTip = "Additional controls for the 3D objects";
constexpr const char* kInfoTitleHelp =
    "The Position, Rotation and Scale data\rdisplayed here is an object's coordinates\rin 3D "
    "space.  It is not data from the\rObject Drawing panel.\r\rMoving objects in the Object "
    "Drawing panel will\rnot change these coordinates. ";

constexpr PaneControlSpec kHardShadingRow[] = {
    paneCaption(137, 5, "Hard Shading Angle"),
    withTip(withFieldRange(paneEditField(19, 240, 5, 38, "40"), 0, 180),
            "Sets where surfaces\rappear smooth or with\ran edge"),
};

// Pivot, position, rotation and scale: three fields over a Reset button in each column.
constexpr PaneControlSpec kTransformBlock[] = {
    paneCaption(30, 5, "Pivot", "The object's 3D center of rotation"),
    paneNumberField(20, "X", 16, 22, 12, kWideField, 0, 10, 50),
    paneNumberField(21, "Y", 16, 45, 12, kWideField, 0, 10, 50),
    paneNumberField(22, "Z", 16, 68, 12, kWideField, 0, 10, 50),
    withTip(paneButton(23, "Reset", 16, 89),
            "Find the geometric center of the object or its children"),
    paneCaption(102, 5, "Position", "The object's 3D location in space"),
    paneNumberField(24, "X", 93, 22, 12, kWideField, 0, 10, 50),
    paneNumberField(25, "Y", 93, 45, 12, kWideField, 0, 10, 50),
    paneNumberField(26, "Z", 93, 68, 12, kWideField, 0, 10, 50),
    withTip(paneButton(27, "Reset", 93, 89), "Reset position values to zero"),
    paneCaption(178, 5, "Rotation", "The 3D direction an object is facing"),
    paneNumberField(28, "X", 170, 22, 12, kWideField, 0, 10, 45),
    paneNumberField(29, "Y", 170, 45, 12, kWideField, 0, 10, 45),
    paneNumberField(30, "Z", 170, 68, 12, kWideField, 0, 10, 45),
    withTip(paneButton(31, "Reset", 170, 89), "Reset rotation values to zero"),
    paneCaption(250, 5, "Scale %", "The 3D scale of an object"),
    withTip(panePictureButton(kLockScaleId, 296, 5, 11, 15), "Lock Scale",
            "When clicked the three scale values\rare locked at their current proportions."),
    withFieldRange(paneNumberField(33, "X", 247, 22, 12, kWideField, 100, 1, 5), 0.1, 10000),
    withFieldRange(paneNumberField(34, "Y", 247, 45, 12, kWideField, 100, 1, 5), 0.1, 10000),
    withFieldRange(paneNumberField(35, "Z", 247, 68, 12, kWideField, 100, 1, 5), 0.1, 10000),
    withTip(paneButton(36, "Reset", 247, 89), "Reset scale values to 100%"),
};

constexpr PaneControlSpec kMeshingBlock[] = {
    withTip(paneCheckbox(37, "Meshing", 12, 119, false),
            "Subdivide surfaces into smaller polygons",
            "Used to keep a warped object smooth.\r\rSmaller values create more "
            "polygons.\r\rSet the Shading Mode to Wireframe to\rsee the meshing on an object."),
    paneCaption(28, 138, "Preview", "Set the mesh size for interactive previews"),
    withFieldRange(paneNumberField(38, "X", 84, 138, 12, kNarrowField, 20, 1, 5), 1, 100),
    withFieldRange(paneNumberField(39, "Y", 163, 138, 12, kNarrowField, 20, 1, 5), 1, 100),
    withFieldRange(paneNumberField(40, "Z", 242, 138, 12, kNarrowField, 20, 1, 5), 1, 100),
    paneCaption(28, 160, "Final", "Set the mesh size for final rendering"),
    withFieldRange(paneNumberField(41, "X", 84, 160, 12, kNarrowField, 20, 1, 5), 1, 100),
    withFieldRange(paneNumberField(42, "Y", 163, 160, 12, kNarrowField, 20, 1, 5), 1, 100),
    withFieldRange(paneNumberField(43, "Z", 242, 160, 12, kNarrowField, 20, 1, 5), 1, 100),
};

constexpr const char* kSmoothnessTitleTip =
    "Control how many short lines are\rused to make curved 3D objects";
constexpr const char* kSmoothnessTitleHelp =
    "Higher values makes smoother curves.\r\rObject smoothing is not pixel "
    "smoothing.\rPixel smoothing is called Anti-aliasing\rand is controlled in the Output Panel.";

constexpr PaneControlSpec kSmoothnessPane[] = {
    withTip(paneSlider(44, "Preview", 5, 5, 0, 100, 10),
            "Set the smoothing for interactive previews",
            "Keeping this number low will\rcreate fewer polygons, which keeps\rthe interaction "
            "speed fast."),
    withTip(paneSlider(45, "Final", 170, 5, 0, 100, 50), "Set the smoothing for final rendering",
            "Only use a high value when the objects get close to\rthe camera. You don't need a "
            "high value if objects are\rsmall or far away.\r\rChanges to this parameter won't be "
            "seen until you\rrender a preview or render the final images."),
};

// ---- Extrude and Bevel ----

constexpr int kExtrudeBevelHeight = 244;

constexpr PaneControlSpec kExtrudeBevelPane[] = {
    withTip(withTypedAboveMaximum(
                withKnee(paneSlider(54, "Depth", 5, 15, 0, 100, 20, kFractional), 20)),
            "Set the thickness of the object",
            "If you need a higher value than 100,\rtype it into the edit field.\r\rDepth also "
            "affects the size of the bevels.\rAs the Depth gets larger the bevels get\rfatter. If "
            "they get too fat use the Bevel\rScale to thin them down, or use the Edge\rOffset to "
            "cut into the faces of the letters."),
    withTip(paneSlider(55, "SpikeBuster", 5, 53, 0, 110, 0),
            "Remove long spikes sticking out of objects",
            "If Spike Buster doesn't work you will\rhave to edit the vector paths in "
            "the\rObject Drawing panel to remove any kinks or\rultra-tiny spikes in the "
            "paths.\r\rTo find the bad part of the model\rview the models in wireframe "
            "then\rdrag the Depth slider back and forth\rwatching the spike grow and "
            "shrink.\r\rAs it shrinks follow the tip of the spike\rback to where it comes out of "
            "the\robject.  This is where the bad vectors\rwill be that need fixing."),
    paneCaption(5, 91, "Outer Bevels"),
    withTip(withFocus(paneMenu(46, 5, 108, kBevelMenuWidth, {})),
            "Assign a bevel to a vector object"),
    withTip(paneSlider(47, "Bevel Scale", 5, 133, -100, 200, 100),
            "Adjust the thickness of the bevel",
            "Bevel thickness is also influenced by the\rDepth of the object. Making the "
            "Depth\rsmaller will make the bevels thinner.\r\rYou can also use the Edge Offset "
            "to\rmake the bevels cut into the faces\rwithout scaling the bevel."),
    withTip(paneSlider(48, "Edge Offset", 5, 171, -10, 10, 0, 2),
            "Makes the bevel cut into the front face",
            "If you make Edge Offset too small\ryou may see spikes sticking out of\ryour 3D "
            "model.  If that happens\ryou can use the Spike Buster control\rto clip them off."),
    paneDivider(160, 5, 219),
    paneCaption(170, 5, "Object Parts", "Turn parts of the object off"),
    paneCheckbox(56, "Front Face", 163, 21, true),
    paneCheckbox(57, "Back Face", 163, 39, true),
    paneCheckbox(58, "Outer Bevel", 238, 21, true),
    paneCheckbox(59, "Hole Bevel", 238, 39, true),
    paneCaption(170, 69, "Hole Bevels",
                "Controls the bevels created\rinside of holes. Like the holes\rin an A, B or O."),
    withTip(paneTallCheckbox(49, "Use Same Profile\rfor Hole Bevels", 175, 81, true),
            "When OFF you can choose a different\rbevel for the holes in objects."),
    withFocus(paneMenu(50, 170, 116, kBevelMenuWidth, {})),
    withTip(paneTallCheckbox(51, "Use Same Materials\rfor Hole Bevels", 175, 133, true),
            "When OFF you can choose a different\rmaterial for the hole bevels"),
    withTip(paneTallCheckbox(52, "Use Same Scale\rfor Hole Bevels", 175, 165, true),
            "When OFF you can choose a different\rscale for the hole bevels"),
    paneSlider(53, "Bevel Scale", 170, 198, -100, 200, 100),
};

// ---- Lathe ----

constexpr int kLatheHeight = 172;
constexpr PaneMenuItem kBuildAxisItems[] = {{"X Axis", 1}, {"Y Axis", 2}, {"Z Axis", 3}};
constexpr PaneMenuItem kEndCapItems[] = {{"None", 1},    {"Flat", 2},    {"Beveled", 3},
                                         {"Pointed", 4}, {"Rounded", 5}, {"Domed", 6}};
constexpr const char* kEndCapTip =
    "End caps are formed when the lathe\rprofile doesn't touch the axis";
constexpr const char* kEndCapSizeTip = "Set the size of the End Cap's point or rounding";

constexpr PaneControlSpec kLathePane[] = {
    paneCaption(5, 5, "Build Axis",
                "Select the axis around which a lathe profile is revolved",
                "X axis creates lathe objects\r   that are lying down\rY axis creates lathe "
                "objects\r   that are standing up\rZ axis creates lathe objects\r   that are "
                "pointed toward you"),
    paneMenu(701, 12, 22, kMenuWidth, kBuildAxisItems, 3),
    paneCaption(5, 47, "Object Parts"),
    paneCheckbox(56, "Front Face", 3, 63, true),
    paneCheckbox(57, "Back Face", 3, 81, true),
    paneCheckbox(58, "Outer Edge", 78, 63, true),
    paneCheckbox(59, "Hole Edge", 78, 81, true),
    paneDirectionKnob(702, "Build Angles", 5, 107, 0, 360),
    paneDivider(160, 5, 146),
    paneCaption(170, 5, "Front/Top End Cap"),
    withTip(paneMenu(703, 177, 22, kMenuWidth, kEndCapItems, 2), kEndCapTip),
    withTip(paneSlider(704, "End Cap Size", 170, 44, 0, 100, 20), kEndCapSizeTip),
    paneCaption(170, 79, "Back/Bottom End Cap"),
    withTip(paneMenu(705, 177, 96, kMenuWidth, kEndCapItems, 2), kEndCapTip),
    withTip(paneSlider(706, "End Cap Size", 170, 118, 0, 100, 20), kEndCapSizeTip),
};

// ---- Primitive ----

constexpr int kPrimitiveHeight = 150;
constexpr PaneMenuItem kPrimitiveKindItems[] = {
    {"Sphere", 1},         {"Plane (Wall)", 2}, {"Plane (Floor)", 3}, {"Cube", 4},
    {"Slab", 5},           {"Cylinder", 6},     {"Cone", 7},          {"Torus", 8},
    {"Pyramid (3)", 9},    {"Pyramid (4)", 10}};

constexpr PaneControlSpec kPrimitivePane[] = {
    paneMenu(301, 12, 5, kMenuWidth, kPrimitiveKindItems),
    paneSlider(302, "Size 1", 5, 27, 1, 1000, 100),
    paneSlider(303, "Size 2", 5, 63, 1, 1000, 100),
    paneSlider(304, "Size 3", 5, 99, 1, 1000, 100),
    paneDivider(160, 5, 123),
    paneCheckbox(305, "Face 1", 175, 5, true),
    paneCheckbox(306, "Face 2", 175, 25, true),
    paneCheckbox(307, "Face 3", 175, 45, true),
    paneCheckbox(308, "Face 4", 175, 65, true),
    paneCheckbox(309, "Face 5", 175, 85, true),
    paneCheckbox(310, "Face 6", 175, 105, true),
};

// ---- Layer Cycling ----

constexpr int kLayerCyclingHeight = 124;
// The value of each item is its number of frames.
constexpr PaneMenuItem kChangeEveryItems[] = {
    {"1 Frame", 1},    {"2 Frames", 2},   {"3 Frames", 3},   {"4 Frames", 4},  {"5 Frames", 5},
    {"7 Frames", 7},   {"10 Frames", 10}, {"12 Frames", 12}, {"15 Frames", 15},
    {"20 Frames", 20}, {"24 Frames", 24}, {"25 Frames", 25}, {"30 Frames", 30}};
constexpr PaneMenuItem kSequenceItems[] = {
    {"Play Once", 1},    {"Play Once, Hold", 2}, {"Loop", 3},          {"Ping Pong", 4},
    {"Randomize", 5},    {"Reverse Once", 6},    {"Reverse, Hold", 7}, {"Reverse Loop", 8}};

constexpr PaneControlSpec kLayerCyclingPane[] = {
    paneNumberField(201, "Start Frame", 75, 21, 70, kNarrowField, 0, 1, 10),
    paneNumberField(202, "Total Frames", 75, 57, 70, kNarrowField, 100, 1, 10),
    paneCheckbox(203, "Show before Start frame", 5, 84, true),
    paneCaption(170, 3, "Change every"),
    paneMenu(204, 175, 21, kMenuWidth, kChangeEveryItems),
    paneCaption(170, 39, "Sequence"),
    paneMenu(205, 175, 57, kMenuWidth, kSequenceItems, 3),
    paneNumberField(206, "Random Seed", 251, 85, 81, kNarrowField, 0, 1, 10),
};

// ---- Flag ----

constexpr int kFlagSettingsHeight = 223, kFlagPoleHeight = 202, kClothHeight = 117,
              kEnvironmentHeight = 200;
constexpr PaneMenuItem kMeshingDirectionItems[] = {{"Right", 1}, {"Left", 2}};
constexpr PaneMenuItem kQuickSizeItems[] = {
    {"Small", 1}, {"Medium", 2}, {"Large", 3}, {"Huge", 4}};
constexpr PaneMenuItem kLockEdgesItems[] = {
    {"None", 1}, {"Left", 2},           {"Right", 3},          {"Top", 4},
    {"Bottom", 5}, {"Left And Right", 6}, {"Top And Bottom", 7}, {"All Sides", 8}};
constexpr PaneMenuItem kLockPointsItems[] = {
    {"None", 1},           {"All Edge Points", 2},         {"Corners Only", 3},
    {"Corners And One Center", 4}, {"Corners And Two Centers", 5}, {"Two Centers", 6}};
// "Square" is 4 and "Pole Image" 3: the values name the pole kinds, not the items' order.
constexpr PaneMenuItem kPoleStyleItems[] = {
    {"None", 1}, {"Round", 2}, {"Square", 4}, {"Pole Image", 3}};
constexpr PaneMenuItem kCapStyleItems[] = {{"None", 1}, {"Ball", 2}, {"Cube", 3}};
constexpr PaneMenuItem kClothPresetItems[] = {
    {"Stiff Flag", 1}, {"Loose Flag", 2}, {"Limp Flag", 3}, {"Rubbery Flag", 4}};

constexpr PaneControlSpec kFlagSettingsPane[] = {
    paneSlider(601, "Width", 5, 10, 1, 200, 64),
    paneSlider(602, "Height", 5, 48, 1, 200, 48),
    paneCaption(12, 90, "Meshing Direction"),
    paneMenu(603, 12, 109, kMenuWidth, kMeshingDirectionItems),
    paneSlider(604, "Horiz Mesh Count", 5, 133, 2, 50, 21),
    paneSlider(605, "Vert Mesh Count", 5, 166, 2, 50, 21),
    paneDivider(160, 5, 198),
    withFixedTitle(paneMenu(606, 172, 16, kMenuWidth, kQuickSizeItems), "Quick Size"),
    // A frame around the Quick Size menu.
    paneFill(167, 10, 145, 28),
    paneCaption(172, 45, "Lock Edges"),
    paneMenu(607, 172, 60, kMenuWidth, kLockEdgesItems),
    paneCaption(172, 84, "Lock Points"),
    paneMenu(608, 172, 99, kMenuWidth, kLockPointsItems),
    paneCaption(172, 126, "Flag Alignment"),
    paneNumberField(609, "Nudge X", 230, 141, 45, kNarrowField, 0, 1, 10),
    paneNumberField(610, "Nudge Y", 230, 161, 45, kNarrowField, 0, 1, 10),
    paneNumberField(611, "Nudge Z", 230, 181, 45, kNarrowField, 0, 1, 10),
};

constexpr PaneControlSpec kFlagPolePane[] = {
    paneCheckbox(612, "Show Flag Pole", 12, 5, true),
    paneCaption(5, 26, "Pole Style"),
    paneMenu(613, 5, 46, kMenuWidth, kPoleStyleItems),
    paneSlider(614, "Pole Length", 5, 70, 0, 500, 100),
    paneSlider(615, "Pole Radius", 5, 109, 0, 10, 5, kFractional),
    paneSlider(616, "Pivot Offset", 5, 148, -500, 500, 50),
    paneDivider(160, 5, 176),
    paneCheckbox(617, "Show End Caps", 172, 5, true),
    paneCaption(172, 26, "Top Cap And Style"),
    paneMenu(618, 172, 46, kMenuWidth, kCapStyleItems, 2),
    paneSlider(619, "Cap Scale", 172, 70, 0, 500, 200),
    paneCaption(172, 104, "Bottom Cap And Style"),
    paneMenu(620, 172, 124, kMenuWidth, kCapStyleItems, 1),
    paneSlider(621, "Cap Scale", 172, 148, 0, 500, 200),
};

constexpr PaneControlSpec kClothPane[] = {
    withFixedTitle(paneMenu(622, 10, 10, kMenuWidth, kClothPresetItems), "Cloth Presets"),
    withFieldRange(paneNumberField(623, "Cloth Stretch", 87, 36, 70, kNarrowField, 1, 0.1, 1),
                   0, 100),
    withFieldRange(paneNumberField(624, "Cloth Bend", 87, 56, 70, kNarrowField, 1, 1, 10), 0,
                   100),
    withFieldRange(paneNumberField(625, "Cloth Shear", 87, 76, 70, kNarrowField, 1, 1, 10), 0,
                   100),
    withFieldRange(paneNumberField(626, "Cloth Weight", 249, 36, 70, kNarrowField, 1, 0.1, 0.2),
                   0, 5),
    withFieldRange(paneNumberField(627, "Cloth Conform", 249, 56, 70, kNarrowField, 7, 1, 10),
                   0, 100),
    withFieldRange(paneNumberField(628, "Air Friction", 249, 76, 70, kNarrowField, 5, 1, 10), 0,
                   100),
};

constexpr PaneControlSpec kEnvironmentPane[] = {
    paneSlider(629, "Pre-Roll (seconds)", 5, 10, 0, 10, 4, kFractional),
    paneSlider(630, "Slow-Motion", 5, 51, 1, 200, 100),
    paneDivider(160, 5, 74),
    paneSlider(631, "Wind Variation", 165, 10, -10, 10, 0, kFractional),
    paneCheckbox(632, "Use Relative Forces", 172, 44, false),
    paneCheckbox(633, "Prevent Self-Collision", 172, 64, false),
    paneCheckbox(634, "Looping On", 17, 89, false),
    withFieldRange(paneNumberField(635, "Loop Start", 87, 109, 70, kNarrowField, 1, 1, 5), -1,
                   1000),
    withFieldRange(paneNumberField(636, "Loop End", 87, 129, 70, kNarrowField, 1, 1, 5), -1,
                   1000),
    withFieldRange(paneNumberField(637, "Blend Frames", 87, 149, 70, kNarrowField, 1, 1, 5), -1,
                   1000),
    paneSlider(638, "Flatten", 165, 89, 0, 100, 0),
    // Built below its range: the refresh gives it the flag's value before the page is shown.
    paneSlider(639, "Internal Scale", 165, 119, 1, 20, 0),
    paneSlider(640, "Edge Mass %", 165, 149, 0, 1000, 0),
};

}  // namespace

// ---------------------------------------------------------------------------- Info

void OrvikObjectPanel::buildInfoPanes(Page& page, bool meshing, bool smoothnessPane,
                                      bool hardShadingRow, bool openInfo,
                                      const char* smoothnessTitle) {
    const int infoHeight = meshing          ? kInfoMeshingHeight
                           : hardShadingRow ? kInfoHardShadingHeight
                                            : kInfoPlainHeight;
    vqTwirlyPane* info = makePane("Info", infoHeight);
    const int r = hardShadingRow ? kHardShadingRowHeight : 0;
    if (hardShadingRow) {
        info->setTitleToolTip(kInfoTitleTip);
        info->setTitleHelpText(kInfoTitleHelp);
        addPaneControls(*info, kHardShadingRow);
    }
    addPaneControls(*info, kTransformBlock, r);
    if (meshing) addPaneControls(*info, kMeshingBlock, r);

    auto* lock = static_cast<vqPictureButton*>(info->findControl(kLockScaleId));
    lock->setButtonType(kLockScaleButtonType);
    lock->setOnPicture(kLockScaleOnPicture);
    lock->setNormalPicture(kLockScaleOffPicture);
    if (lockScaleState) {
        lock->setOn();
    } else {
        lock->setOff();
    }

    if (openInfo) info->open(true);
    page.append(info);
    if (!smoothnessPane) return;

    // Built just below the open Info pane; showing the page stacks it in place.
    vqTwirlyPane* smoothness =
        makePane(smoothnessTitle, kSmoothnessHeight, infoHeight + kPaneGap);
    smoothness->setTitleToolTip(kSmoothnessTitleTip);
    smoothness->setTitleHelpText(kSmoothnessTitleHelp);
    addPaneControls(*smoothness, kSmoothnessPane);
    page.append(smoothness);
    smoothness->open(true);
}

// ---------------------------------------------------------------------------- shape panes

void OrvikObjectPanel::buildExtrudeBevelPane(Page& page) {
    vqTwirlyPane* pane = makePane("Extrude and Bevel Settings", kExtrudeBevelHeight);
    addPaneControls(*pane, kExtrudeBevelPane);
    pane->open(false);
    page.append(pane);
}

void OrvikObjectPanel::buildLathePane(Page& page) {
    vqTwirlyPane* pane = makePane("Lathe Settings", kLatheHeight);
    pane->setTitleToolTip("Controls how lathe objects are built");
    addPaneControls(*pane, kLathePane);
    pane->open(false);
    page.append(pane);
}

void OrvikObjectPanel::buildPrimitivePage(Page& page) {
    buildInfoPanes(page, false, true, true, false, "Object Smoothness");
    vqTwirlyPane* pane = makePane("Primitive Settings", kPrimitiveHeight);
    addPaneControls(*pane, kPrimitivePane);
    pane->open(false);
    page.append(pane);
}

void OrvikObjectPanel::buildLayerCyclingPage(Page& page) {
    buildInfoPanes(page, true, true, true, false, "Object Smoothness");
    buildExtrudeBevelPane(page);
    vqTwirlyPane* pane = makePane("Layer Cycling Settings", kLayerCyclingHeight);
    addPaneControls(*pane, kLayerCyclingPane);
    pane->open(false);
    page.append(pane);
}

// ---------------------------------------------------------------------------- flag

void OrvikObjectPanel::buildFlagPage(Page& page) {
    buildInfoPanes(page, false, true, true, false, "Flagpole Smoothness");
    struct FlagPaneSpec {
        const char* title;
        int height;
        std::span<const PaneControlSpec> controls;
    };
    const FlagPaneSpec panes[] = {
        {"Flag Settings", kFlagSettingsHeight, kFlagSettingsPane},
        {"Flag Pole", kFlagPoleHeight, kFlagPolePane},
        {"Cloth Settings", kClothHeight, kClothPane},
        {"Environmental Settings", kEnvironmentHeight, kEnvironmentPane},
    };
    for (const FlagPaneSpec& spec : panes) {
        vqTwirlyPane* pane = makePane(spec.title, spec.height);
        addPaneControls(*pane, spec.controls);
        pane->open(false);
        page.append(pane);
    }
}
