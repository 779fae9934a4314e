#pragma once
// The tool tips and help texts of the transition pages' controls (anim_transition_pages.h), fixed
// in the panel like those of the pose pages. "\r" breaks their lines. A text several controls
// share is one constant here.

namespace anim_transition_texts {

// ---- The object transition page: Timing ----
inline constexpr const char* kTransitionPresetsTip = "Presets for transitions.";
inline constexpr const char* kTransitionPresetsHelp =
    "Instead of an entire animation, this menu lets\ryou store and reuse presets for a single\r"
    "transition.\r\rUse it to build animations out of preset or\rsaved pieces.";
inline constexpr const char* kTimingHeadingTip =
    "These settings control when objects\rstart moving within their transition.";
inline constexpr const char* kMinimizeRotationsTip =
    "Reduces object rotations to the minimum\rneeded to move to the next pose.";
inline constexpr const char* kMinimizeRotationsHelp = "Used when objects are rotating too wildly.";
inline constexpr const char* kBlendingRangeTip =
    "Sets how far, as a percentage into the Transition,\rthat we blend object orientations.";
inline constexpr const char* kBlendingRangeHelp =
    "Since blending may affect the smoothness of an animation,\ruse this to improve your object "
    "movement.";
inline constexpr const char* kCascadeOrderTip =
    "Cascade is a sequenced animation where\reach object moves at a different time.";
inline constexpr const char* kCascadeOrderHelp =
    "This menu sets the order in which objects\rwill move during a cascade.\r\rTo use the "
    "Selection Order option, first\rselect the objects in the order you want\rthem to cascade, "
    "then choose Selection\rOrder from the menu.";
inline constexpr const char* kCascadeTip =
    "Sets the amount of time delay between\reach object on the track.";
inline constexpr const char* kCascadeHelp =
    "0 means no delay so all objects move at the\rsame time.\r\r100 means each object will fully "
    "complete its\rmotion before the next object starts to\rmove.\r\rLower values create a "
    "\"rope\" or \"chain\" type \rof animation. Higher values create a \"type-\ron\" style of "
    "animation.";
inline constexpr const char* kFragCascadeBoxTip = "Use separate timing for fragments.";
inline constexpr const char* kFragCascadeBoxHelp =
    "If this is unchecked, fragments will be controlled\rby the Cascade slider.";
inline constexpr const char* kFragCascadeTip =
    "Sets the amount of time delay between\reach fragment for an object on the track.";
inline constexpr const char* kFragCascadeHelp =
    "0 means no delay so all fragments move with the\robject timing.\r\r100 means each fragment "
    "will fully complete its\rmotion before the next fragment starts to\rmove.\r\rLower values "
    "create a \"rope\" or \"chain\" type \rof animation. Higher values create a \"type-\ron\" "
    "style of animation.";
inline constexpr const char* kEaseTip =
    "Sets the start ease and end ease for the\rselected transition.";
inline constexpr const char* kEaseHelp =
    "The line represents the duration of the\rtransition segment.\r\rThe white arrow sets how "
    "long it takes the\robjects to ramp up to full speed.\r\rThe black arrow sets how long it "
    "takes the\robjects to slow down from full speed as they\rhit their next pose.";
inline constexpr const char* kEaseAmountTip = "Sets how extreme the ease is.";
inline constexpr const char* kEaseAmountHelp =
    "0 produces no ease.  Objects start and stop\rwith no acceleration.\r\r100 produces a lot of "
    "ease, where objects\rstart and stop moving very slowly.\r\r50 is a typical, gentle ease.";
inline constexpr const char* kGapsTip = "Adds random timing irregularities.";
inline constexpr const char* kStartGapsHelp =
    "Used at the beginning of a cascade so\robjects don't begin moving in an overly-\rcomputed "
    "manner.\r\rMakes some objects leave a little later\rthan others.";
inline constexpr const char* kEndGapsHelp =
    "Used to put a little randomness into the end\rof a cascading transition.\r\rMakes some "
    "objects arrive a little quicker\rthan others.";
inline constexpr const char* kClumpSizeTip = "Makes objects cascade in little groups.";
inline constexpr const char* kClumpSizeHelp =
    "Used to make cascades less regular.\r\rThe Clump Size value is the maximum\rnumber of "
    "objects that will move as a clump.";

// ---- Paths ----
inline constexpr const char* kKeyframeBasedTip =
    "When this is on, the shape of the path is\rcreated based on an object's position at\reach "
    "pose.";
inline constexpr const char* kKeyframeBasedHelp =
    "When doing keyframe-based animation,\rposes are typically a single frame long.\r\rIt takes "
    "at least 3 poses to get a curved\rpath.";
inline constexpr const char* kPathsHeadingTip =
    "These settings control the curve and\rdirection of the motion paths.";
inline constexpr const char* kStartSmoothingTip =
    "Adds smoothing to the beginning of the\rtransition segment.";
inline constexpr const char* kEndSmoothingTip =
    "Adds smoothing to the end of the\rtransition segment.";
inline constexpr const char* kPathSmoothingHelp =
    "A value of 0 gives you linear interpolation.\rHigher values give you curved interpolation.";
inline constexpr const char* kArchTip = "Sets how much arch a path is given.";
inline constexpr const char* kArchStylesTip =
    "Choose how the arches are applied to\reach object on the track.";
inline constexpr const char* kArchStylesHelp =
    "Same For All gives the same amount of arch\rto every object on the track.\r\rA Spread Style "
    "gives each object a different\ramount of arch.\r\rWhen a Spread Style is selected the "
    "Arch\rslider will show two arrows for you to set\rthe range of arches.";
inline constexpr const char* kArchCenterTip = "Moves the \"belly\" of the arch.";
inline constexpr const char* kArchCenterHelp =
    "Negative values move the belly toward the\rstart pose.  Positive values move the belly\r"
    "toward the end pose.";
inline constexpr const char* kOvershootStartTip =
    "Makes the path bend in the opposite\rdirection at the beginning of the transition.";
inline constexpr const char* kOvershootEndTip =
    "Makes the path bend in the opposite\rdirection at the end of the transition.";
inline constexpr const char* kOvershootHelp =
    "This value will change based on other\rsettings. It is best to look at the path while\ryou "
    "are adjusting it and stop when the path\rlooks right to you.";
inline constexpr const char* kFlattenStartTip = "Removes the curve at the beginning of\rthe path.";
inline constexpr const char* kFlattenEndTip = "Removes the curve at the end of the path.";
inline constexpr const char* kFlattenHelp =
    "A value of 100 will completely flatten the\rcurve. A value of 200 will bend it in the\r"
    "opposite direction.";
inline constexpr const char* kArchDirectionTip =
    "Controls whether a path arches up, down\ror to the side.";
inline constexpr const char* kArchDirectionHelp = "An arch begins life pointing up.";
inline constexpr const char* kDirectionStylesTip =
    "Choose how the direction angles are\rapplied to each object on the track.";
inline constexpr const char* kDirectionStylesHelp =
    "Same For All uses the same arch direction\rfor every object on the track.\r\rA Spread Style "
    "gives each object a different\rarch direction.\r\rWhen a Spread Style is selected the Arch\r"
    "Direction knob will show two arrows for you\rto set the range of directions.";
inline constexpr const char* kTwistTip = "Turns a path into a corkscrew.";
inline constexpr const char* kTwistHelp =
    "There must be some amount of Arch in\rorder to see the twisting.";

// ---- Path Actions ----
inline constexpr const char* kPathActionPresetsTip = "Presets for path actions.";
inline constexpr const char* kPathActionPresetsHelp =
    "This menu lets you store and reuse\rpresets for single path actions.\r\rUsed to transfer "
    "settings from one\rproject to another.";
inline constexpr const char* kPathActionsHeadingTip =
    "Path Actions are motions that objects \rmake while they are moving along their\rpaths.";
inline constexpr const char* kPathActionsHeadingHelp =
    "There are two kinds of Path Actions. Motion\ractions are under the \"running guy\" tab.\r"
    "Visibility actions are located under the\r\"eyeball\" tab.";
inline constexpr const char* kPathMotionTabButtonTip =
    "Motion Actions add secondary motion\rwhile objects are moving along their\rpaths.";
inline constexpr const char* kPathVisibilityTabButtonTip =
    "Displays actions that make objects\rvisible or invisible.";
inline constexpr const char* kPathActionTip = "Choose the motion you'd like to create.";
inline constexpr const char* kFaceTip = "Choose which side of an object faces the\rpath direction.";
inline constexpr const char* kPathActionTimingTip =
    "Sets how far through the transition the\rpath action will start and finish.";
inline constexpr const char* kPathActionTimingHelp =
    "The timing bar represents the duration of\rthe transition segment.\r\rThe white arrow sets "
    "when the action starts.\r\rThe black arrow sets when the action finishes.";
inline constexpr const char* kPathRotationTip =
    "Sets the maximum amount of rotation\rused by the action.";
inline constexpr const char* kLeanTip =
    "Makes objects lean into the curves of the\rpath they are on.";
inline constexpr const char* kLeanHelp =
    "The slider lets you decide how much lean the\robjects will have.";
inline constexpr const char* kPathOffsetYTip =
    "Sets the Y distance that objects will be\rmoved off of their path.";
inline constexpr const char* kPathOffsetXTip =
    "Sets the X distance that objects will be\rmoved off of their path.";
inline constexpr const char* kPathCommonCenterTip =
    "Uses the center of all objects on the track\ras the pivot point for rotations.";
inline constexpr const char* kPathCommonCenterHelp =
    "Makes objects spin as a group instead of\rspinning on their own axes.";
inline constexpr const char* kPathVisibilityTip = "Tool Tip B041";
inline constexpr const char* kPathVisibilityTimingTip = "Tool Tip B042";

// ---- The camera transition page ----
inline constexpr const char* kCameraTimingHeadingTip =
    "The length of the transition segment sets\rthe time to move between poses.";
inline constexpr const char* kCameraEaseHelp =
    "The line represents the duration of the\rtransition segment.\r\rThe white arrow sets how "
    "long it takes the\rmove to ramp up to full speed.\r\rThe black arrow sets how long it takes "
    "the\rmove to slow down from full speed as it gets\rto the next pose.";
inline constexpr const char* kCameraEaseAmountHelp =
    "0 produces no ease. The move starts and\rstops with no acceleration.\r\r100 produces a lot "
    "of ease, where the move\rstarts and stops very slowly.\r\r50 is a typical, gentle ease.";
inline constexpr const char* kCameraPathHeadingTip =
    "Sets the smoothing for how the\rparameters change.";

// ---- The camera transition page as a camera's or a warp's transition shows it ----
// The captions lose a blank of their indentation when the page is shown for a segment.
inline constexpr const char* kShownCameraTimingTitle = "  Camera Timing";
inline constexpr const char* kShownCameraPathTitle = "  Camera Path";
inline constexpr const char* kShownWarpTimingTitle = "  Warp Timing";
inline constexpr const char* kShownWarpPathTitle = "  Warp Interpolation";
inline constexpr const char* kShownCameraTimingTip =
    "These controls adjust how the\rcamera speeds up and slows down\rduring the transition.";
inline constexpr const char* kShownCameraTimingHelp =
    "Set poses to control the\rmovement of the camera.\r\rThe length of the camera transition\r"
    "sets the time it takes for the\rcamera to move between poses.\r\rIf you need the camera to "
    "move\rfaster, make the transition shorter.";
inline constexpr const char* kShownCameraPathTip =
    "These controls adjust the shape\rof the camera's path.";
inline constexpr const char* kShownCameraPathHelp =
    "Changes will affect only the\rselected transition segment,\rnot the entire path.";
inline constexpr const char* kShownCameraSmoothingHelp =
    "A value of 0 gives you straight path.\rHigher values give you curved path.";
inline constexpr const char* kShownWarpTimingTip =
    "Controls how the warp blending speeds\rup or slows down between warp poses.";
// A warp's own help texts, so that none of a camera's shows under a warp's tip.
inline constexpr const char* kShownWarpTimingHelp =
    "The length of the warp transition\rsets the time it takes to blend\rfrom one warp pose to "
    "the next.\r\rIf you need the warp to change\rfaster, make the transition shorter.";
inline constexpr const char* kShownWarpPathTip =
    "Sets how smoothly the warp\rparameters change.\r\rA setting of 0 creates linear\rblending "
    "from pose to pose.\r\rA setting of 100 creates smooth\rtransitions between poses.";
inline constexpr const char* kShownWarpPathHelp =
    "Changes will affect only the\rselected transition segment,\rnot the entire warp track.";
inline constexpr const char* kShownWarpEaseHelp =
    "The line represents the duration\rof the transition segment.\r\rThe white arrow sets how "
    "long\rit takes the warp to start changing.\r\rThe black arrow sets how long\rit takes the "
    "warp to finish changing\ras it gets to the next pose.";
inline constexpr const char* kShownWarpEaseAmountHelp =
    "0 produces no Ease. Warp blending\rstarts and stops abruptly.\r\r100 produces a lot of Ease, "
    "where\r the warp blending starts and stops\rvery slowly, but changes quickly\rin the center "
    "of the transition.\r\r50 is a typical, gentle ease.";
inline constexpr const char* kShownWarpStartSmoothingTip =
    "Adds smoothing to the beginning\rof the transition segment.";
inline constexpr const char* kShownWarpEndSmoothingTip =
    "Adds smoothing to the end\rof the transition segment.";
inline constexpr const char* kShownWarpSmoothingHelp =
    "A value of 0 gives you linear blending.\rHigher values give you smooth blending.";

// ---- The path motion tab's amount slider (10167), as the chosen action names it ----
inline constexpr const char* kPathOffsetZTip =
    "Sets the Z distance that objects will be\rmoved off of their path.";
inline constexpr const char* kPathMaximumDistanceTip =
    "Sets the most an object will be randomly offset away from its path.";

}  // namespace anim_transition_texts
