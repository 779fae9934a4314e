#include "app/panels/panel_ui_state_keywords.h"

#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/scene_manager.h"

bool writesProjectBackground() {
    OrvikSceneManager* scenes = sceneManagerServices().sceneManager();
    SceneX* document = scenes ? scenes->getDocumentScene() : nullptr;
    return !(document && document->isWritingPrefs());
}

int writeBackgroundThumbnail(CommandIO& io, const std::unique_ptr<vqPicture>& thumbnail) {
    if (!thumbnail || !writesProjectBackground()) return 0;
    const bool asText = io.thumbnailsAsText() || sceneManagerServices().preferences().saveMode;
    return thumbnail->writeThumbnail(io, !asText);
}
