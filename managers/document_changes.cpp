#include "managers/document_changes.h"

#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "managers/manager_services.h"

void announceDocumentChange(ChangeKind kind, const SceneMember* member) {
    if (SceneX* scene = documentScene()) scene->announce(kind, member);
}

void announceLibraryChange(ChangeKind kind, const SceneMember* member) {
    if (OrvikSceneManager* manager = appSceneManager())
        manager->changes().announce(kind, member, nullptr);
}
