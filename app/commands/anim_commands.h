#pragma once
// The ids of the Animation Controls panel's commands (app/command_lists/anim_commands.cpp), which the
// panel runs through its command context.

namespace animcommandids {

inline constexpr const char* kPosePreset = "anim.preset.pose";
inline constexpr const char* kPoseActionPreset = "anim.preset.poseAction";
inline constexpr const char* kTransitionPreset = "anim.preset.transition";
inline constexpr const char* kPathActionPreset = "anim.preset.pathAction";
inline constexpr const char* kFragmentationPreset = "anim.preset.fragmentation";
inline constexpr const char* kEasyControls = "anim.easyControls";

}  // namespace animcommandids
