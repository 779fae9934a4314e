#include "app/command_lists/command_lists.h"

#include "app/commands/command_registry.h"

void addProgramCommands(CommandRegistry& registry) {
    for (std::span<const CommandType> rows :
         {fileCommands(), recentSceneCommands(), editCommands(), objectCommands(),
          primitiveCommands(), panelCommands(), windowCommands(), renderWindowCommands(),
          viewCommands(), textWindowCommands(), textFavouriteCommands(),
          timelineCommands(), swatchCommands(), drawingViewCommands(), drawingToolCommands(),
          objectListCommands(), timelinePresetCommands(), previewLayoutCommands(),
          previewRenderTestCommands(), previewCommands(), cameraBarCameraCommands(),
          cameraBarLensCommands(), cameraBarViewCommands(), cameraBarCommands()})
        registry.add(rows);
}
