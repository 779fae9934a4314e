#include "app/commands/ui_context.h"

#include "app/services/app_managers.h"
#include "core/ptr_array.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "toolkit/window/vq_window.h"

SceneX* UiContext::scene() const {
    return document ? document->getDocumentScene() : nullptr;
}

const PtrArray<SceneMember*>& UiContext::selection() const {
    static const PtrArray<SceneMember*> kNoSelection;
    SceneX* document = scene();
    return document ? document->getSelectionList() : kNoSelection;
}

OrvikObjectManager* UiContext::objects() const {
    return managers ? managers->objectManager : nullptr;
}

OrvikTrackManager* UiContext::tracks() const {
    return managers ? managers->trackManager : nullptr;
}

OrvikPrefs* UiContext::preferences() const {
    return managers ? managers->preferences : nullptr;
}

RenderWindowRegistry* UiContext::renderWindows() const {
    return managers ? managers->renderWindows : nullptr;
}

OutputRenders* UiContext::outputRenders() const {
    return managers ? managers->outputRenders : nullptr;
}

ObjectScrap* UiContext::clipboard() const {
    return managers ? managers->scrap : nullptr;
}

vqWindow* UiContext::workspace() const {
    return managers ? managers->workspace() : nullptr;
}

vqWindow* UiContext::focusHost() const {
    return focus ? focus->getWindowedHost() : nullptr;
}
