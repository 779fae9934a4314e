#pragma once
// The tool tips and help texts of the pose pages' controls (anim_pose_pages.h), fixed in the
// panel: the string table holds the labels and menu items, not these. "\r" breaks their lines.
// A text several controls share is one constant here.

namespace anim_pose_texts {

// ---- The object pose page: Pose Positioning ----
inline constexpr const char* kPositioningTip = "Puts objects into position.";
inline constexpr const char* kPositioningHelp =
    "A Pose is like a keyframe but it\rworks on any number of objects.\r\rUse the Pose controls "
    "when you\rwant to make multiple versions\rof an animation.\r\rMoving objects by dragging "
    "in\rthe preview window is called\rTweaking, and will prevent you\rfrom reusing an "
    "animation.\r\rObjects move from one Pose\rto the next, based on the\rTransition between the "
    "Poses.\r\rThe Pose controls do NOT animate,\rthey are only used to position\robjects. For "
    "instance if you set\rtwo poses 360 apart the object\rwon't move because 0 and 360\rare the "
    "same position.";
inline constexpr const char* kStartAtCenterTip =
    "Moves all objects on the track to the\rcenter of the world";
inline constexpr const char* kStartAtCenterHelp =
    "This option is used to establish a\rcommon starting point for all objects.\r\rIf you are "
    "creating animation templates\rwhich will be reused in the future, be\rsure to have this "
    "option turned ON.\r\rObjects are rarely created right at the\rcenter of the world.  This "
    "feature moves\rthem to the center so no matter where\rthey were created, they will be at "
    "a\rstandard starting point for the rest of\rthe Posing.";
inline constexpr const char* kBunchSpreadTip = "Moves objects closer together\ror farther apart";
inline constexpr const char* kBunchSpreadHelp =
    "This control doesn't work if you\rare also using a Distribution.";
inline constexpr const char* kRandomizeTip = "Moves objects away from their\rstarting position.";
inline constexpr const char* kRandomizeHelp =
    "The Randomize value sets the max\rdistance the objects will be moved.";
inline constexpr const char* kShuffleTip = "Exchanges object positions";
inline constexpr const char* kShuffleHelp =
    "Mix 2 shuffles objects in pairs of 2.\rMix 3 shuffles objects in groups of 3.\rMix It Up "
    "randomly shuffles all objects.\r\rHint: use low numbers to keep words sort of\rreadable. Use "
    "Mix It Up to totally scramble\rwords.";
inline constexpr const char* kDistributeTip = "Spreads objects across a base shape.";
inline constexpr const char* kDistributeHelp =
    "Cylinder Wrap acts a little differently than\rthe others.  It's best to start with a page "
    "of\rtext or a page of Illustrator objects. Cylinder\rWrap then distributes the positions of "
    "these\robjects around a cylinder.  It doesn't bend\rthe individual objects, it rotates them "
    "to\rform an arc or a cylinder.";
inline constexpr const char* kBendDirectionTip = "The Bend Direction";
inline constexpr const char* kFaceUpTip =
    "Constrained faces will only be rotated about the face pointing up.";
inline constexpr const char* kSlideTip =
    "When using a Pose Action this option will\rmake the objects appear to slide along\rthe "
    "surface of the cylinder.";
inline constexpr const char* kGlobalScaleTip =
    "Scales all objects on the track as though\rthey were one big group.";
inline constexpr const char* kLocalScaleTip =
    "Scales each object individually around its\rown center.";
inline constexpr const char* kScaleHelp =
    "Drag the Red lines for X scaling.\r\rDrag the Green lines for Y scaling.\r\rDrag the Blue "
    "lines for Z scaling.\r\rDrag the center crosshair to scale\rproportionally.\r\rDouble click "
    "the box to Reset the values.\r\rYou can also drag in the number fields to\rscrub the values.";
inline constexpr const char* kMoveByNumbersTip = "Reveals the XYZ value fields.";
inline constexpr const char* kMoveXTip = "Moves objects along the X-axis.";
inline constexpr const char* kMoveYTip = "Moves objects along the Y-axis.";
inline constexpr const char* kMoveZTip = "Moves objects along the Z-axis.";
inline constexpr const char* kMoveTip =
    "Sets how far objects will be moved away\rfrom their starting positions.";
inline constexpr const char* kMoveHelp =
    "The slider sets the amount, the pointer sets\rthe direction.\r\rClick the XYZ box to move "
    "by number.\r\rDrag the white circle to set the direction of\rthe move. Double click to point "
    "backward.\r\rIf you are setting up animation presets be\rsure to use the controls in the "
    "Pose\rPositioning window, instead of dragging\robjects in the 3D preview window.\r\rIf you "
    "don't use these controls, Tolbrent\rwon't be able to position new objects in a\rrepeatable "
    "way.";
inline constexpr const char* kDirectionTip = "Direction pointer.";
inline constexpr const char* kDirectionHelp =
    "Drag inside the circle to rotate the direction\rpointer.\r\rDouble click to point the arrow "
    "backwards.\r\rClick on the edge of the circle to point the\rarrow directly to the side.";
inline constexpr const char* kCommonRotationTip =
    "Rotates all objects on the track as though\rthey were one big group.";
inline constexpr const char* kLocalRotationTip =
    "Rotates each object individually around its\rown center.";
inline constexpr const char* kRotationHelp =
    "Drag the Red oval for X rotation.\r\rDrag the Green oval for Y rotation.\r\rDrag the Blue "
    "circle for Z rotation.\r\rDrag the center crosshair to rotate randomly.\r\rDouble click the "
    "control to Reset the values.\r\rYou can also drag in the number fields to\rscrub the values.";

// ---- The object pose page: Pose Actions ----
inline constexpr const char* kPoseActionPresetsTip = "Presets for individual Pose Actions";
inline constexpr const char* kPoseActionsTip =
    "Pose actions are little motions you can\rgive objects to \"keep them alive\" "
    "while\rbasically sitting at a pose.";
inline constexpr const char* kPoseActionsHelp = "An action lasts for the length of the pose.";
// The row of three tab buttons every action tab starts with.
inline constexpr const char* kMotionTabButtonTip =
    "Displays actions that cause objects to\rmove during the pose.";
inline constexpr const char* kVisibilityTabButtonTip =
    "Displays actions that make objects\rvisible or invisible.";
inline constexpr const char* kFragmentationTabButtonTip =
    "Displays actions for fragmenting objects.";

inline constexpr const char* kActionTip = "Choose the type of action.";
inline constexpr const char* kActionTimingTip =
    "Sets how far through the pose the action\rwill start and finish.";
inline constexpr const char* kActionTimingHelp =
    "The timing bar represents the duration of\rthe pose segment.\r\rThe white arrow sets when "
    "the action starts.\r\rThe black arrow sets when the action finishes.";
inline constexpr const char* kActionRotationTip =
    "Sets the amount of rotation in degrees\rfor the selected action.";
inline constexpr const char* kActionRateTip =
    "Sets the distance that the objects will\rmove per second.";
inline constexpr const char* kOffsetYTip =
    "Sets the Y distance that objects will be\rmoved away from the pose.";
inline constexpr const char* kOffsetXTip =
    "Sets the X distance that objects will be\rmoved away from the pose.";
inline constexpr const char* kCommonCenterTip =
    "Sets the rotation pivot at the center of\rall the objects on the track.";
inline constexpr const char* kCommonCenterHelp =
    "When OFF sets the rotation pivot at the\rcenter of each object.";

inline constexpr const char* kVisibilityTip = "Choose what this visibility action will do.";
inline constexpr const char* kFadeTimingTip =
    "Sets how far through the pose the fade\rwill start and finish.";
inline constexpr const char* kFadeTimingHelp =
    "The timing bar represents the duration of\rthe pose segment.\r\rThe white arrow sets when "
    "the fade starts.\r\rThe black arrow sets when the fade finishes.";

inline constexpr const char* kFragmentationPresetsTip =
    "Presets for different fragmentation styles.";
inline constexpr const char* kFragmentationOnTip = "Turn fragmentation on or off.";
inline constexpr const char* kFragmentationOptionsTip = "Set fragmentation parameters.";
inline constexpr const char* kIncreaseSlicesTip =
    "Increase the slice count for the Fractures\rin the current fragmentation.";
inline constexpr const char* kIncreaseSlicesHelp =
    "Use this to quickly increase the fragmentation\rwithout having to reopen the Fragmentation "
    "Dialogue.";
inline constexpr const char* kFragmentCenterTip =
    "Adjust the center of fragmentation\rfor the current fragmentation.";
inline constexpr const char* kFragmentCenterHelp =
    "Use this to quickly adjust the\rfragmentation center without having to reopen the "
    "Fragmentation Dialogue.";
inline constexpr const char* kInnerDockTip =
    "Set the material dock number used for\rthe inner surfaces created during fragmentation.";
inline constexpr const char* kInnerDockHelp =
    "By creating a separate material for inner surfaces, you can make your object look like "
    "it's filled with dirt, cement, lava, etc.";

// ---- The warp pose page ----
inline constexpr const char* kWarpControlsTip =
    "These controls let you set up\rthe look of the warp.";
inline constexpr const char* kWarpControlsHelp =
    "ATTENTION:\rNone of the menu choices in the\rwarp controls can be animated.\rChanging a "
    "menu choice for any\rsegment will change that menu\ritem for the entire track.\r\rTo create "
    "Multi-Warp effects,\radd multiple Warp Tracks to the\rsame Object Track, then set "
    "each\rwarp track to use a different\rwarp style.";
inline constexpr const char* kWarpTypeTip = "Choose the type of warp.";
inline constexpr const char* kWarpAxisTip = "Set the axis around which the warp will\rhappen.";
inline constexpr const char* kWarpAxisHelp =
    "When the pose is selected this axis appears\ras a yellow line in the 3D Preview window.";
inline constexpr const char* kWarpSpaceTip = "Warps the geometry in local or global space.";
inline constexpr const char* kWarpSpaceHelp =
    "Local warping is locked to the objects.\r\rGlobal warping is locked to the world space.";
inline constexpr const char* kWarpWhatTip = "Choose how a warp will affect the objects.";
inline constexpr const char* kWarpWhatHelp =
    "Warp Geometry changes the shape of the\robjects.\r\rThe other options will change the "
    "object's\rlocation and orientation but leaves the base\rgeometry unwarped.";
inline constexpr const char* kWarpAmountTip = "Sets how much a warp affects the\robjects.";
inline constexpr const char* kWarpLimitsTip = "Sets the size of a warp's area\rof influence.";
inline constexpr const char* kLimitSmoothingTip =
    "Smooths the transition between warped\rand unwarped geometry.";
inline constexpr const char* kLimitSmoothingHelp =
    "Without smoothing there is often a hard\redge where the warp ends. Like at the edge\rof a "
    "ripple or the end of a twist.";
inline constexpr const char* kWarpCenterTip = "Sets where the center of a warp is located.";
inline constexpr const char* kWarpCenterHelp =
    "Animating this makes it look like a warp is\rtraveling through an object, like how a "
    "bend\rwarp moves onto a plane to make it roll up\rinto a scroll.";
inline constexpr const char* kWarpDirectionTip =
    "Rotates the warp's axis so it's pointing in\ra different direction.";
inline constexpr const char* kWarpRotationTip =
    "Rotates the warp's axis in a different way\rthan the Warp Direction control.";
inline constexpr const char* kWaveControlsTip =
    "These controls are for both the\rlinear and radial wave types.";
inline constexpr const char* kWarpLengthTip = "Sets the distance between wave peaks.";
inline constexpr const char* kPropagationTip =
    "Moves the wave in the direction\rof the yellow line.";
inline constexpr const char* kPropagationHelp =
    "A value of 100 moves the wave\rone wave length.\r\rUse this control to smoothly keep\ra wave "
    "going without having to\ranimate the Warp Center Offsets.";
inline constexpr const char* kRippleTip = "Makes the wave die out.";
inline constexpr const char* kRippleHelp = "If turned off, the waves won't ever die out.";
inline constexpr const char* kNumWavesTip = "Sets the total number of\rwaves in the ripple.";
inline constexpr const char* kFadeWavesTip =
    "Sets how many waves it takes\rfor the ripple to die out.\r\rThis number must be "
    "lower\rthan the Num Waves value.";
inline constexpr const char* kSpherifyClippingTip =
    "Spherify Clipping lets you create\rarcs and sections of spheres.";
inline constexpr const char* kSpherifyClippingHelp =
    "Click the Auto Set Values button\rto get a nice default sphere.\r\rThe Warp Limits controls "
    "sets\rthe size of the sphere.\r\rWarp Amount warps or unwarps\rthe sphere.\r\rIf you tweak "
    "an object click the\rSet Warp Target button again.";
inline constexpr const char* kClipTip = "Creates only part of a sphere.";
inline constexpr const char* kClipHelp =
    "Use the Warp Center Offset controls to\rchoose which part of the sphere is created.";

}  // namespace anim_pose_texts
