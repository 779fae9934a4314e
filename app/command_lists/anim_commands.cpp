// The Animation Controls panel's commands that the program does not have yet: the preset menus
// of poses, pose actions, transitions, path actions and fragmentation (they come with the preset
// library), and the Easy page's controls (they come with the Easy page's forwarding to its
// Advanced twins). Each is a command the panel runs by id, which says it cannot run until its
// work exists, so that nothing is recorded or changed for it meanwhile.

#include "app/commands/anim_commands.h"

#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"

namespace {

using commandsteps::notYetAvailable;

constexpr CommandType kAnimCommands[] = {
    {animcommandids::kPosePreset, "Pose Preset", 0, &notYetAvailable},
    {animcommandids::kPoseActionPreset, "Pose Action Preset", 0, &notYetAvailable},
    {animcommandids::kTransitionPreset, "Transition Preset", 0, &notYetAvailable},
    {animcommandids::kPathActionPreset, "Path Action Preset", 0, &notYetAvailable},
    {animcommandids::kFragmentationPreset, "Fragmentation Preset", 0, &notYetAvailable},
    {animcommandids::kEasyControls, "Easy Controls", 0, &notYetAvailable},
};

}  // namespace

std::span<const CommandType> animControlCommands() {
    return kAnimCommands;
}
