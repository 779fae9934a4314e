// The application's managers: installed with the program and gone with it, and the scene
// manager's requests about the selection reaching the object manager on the scene manager's
// document.

#include <gtest/gtest.h>

#include <memory>

#include "app/app_services.h"
#include "app/startup.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "managers/manager_services.h"
#include "objects/object_p.h"
#include "text/text_block.h"
#include "tests/app/program_with_document.h"

namespace app_manager_services_test {

TEST(AppManagerServices, TheProgramOwnsTheManagers) {
    {
        StartedProgram program;
        EXPECT_NE(managerServices().objectManager(), nullptr);
        EXPECT_NE(managerServices().cameraManager(), nullptr);
    }
    EXPECT_EQ(managerServices().objectManager(), nullptr);
    EXPECT_EQ(managerServices().cameraManager(), nullptr);
}

// The scene manager's "select all objects" selects through the object manager's filters and
// updates its primary object; "clear the object selection" empties both.
TEST(AppManagerServices, SceneManagerSelectionRequestsReachTheObjectManager) {
    apptest::ProgramWithDocument app;
    ASSERT_NE(app.services, nullptr);
    AppSceneManagerServices* services = app.services;
    OrvikSceneManager& manager = app.manager;
    SceneX& scene = *manager.getDocumentScene();
    ObjectP* holder = ObjectP::createNullObject(&scene, "Holder", ObjectP::kNull3D);
    holder->linkParent(scene.getRoot());
    auto* inside = new ObjectP(&scene, "Inside");
    inside->linkParent(holder);
    auto* hidden = new ObjectP(&scene, "Hidden");
    hidden->linkParent(holder);
    hidden->setVisible(false);

    OrvikObjectManager& objects = *managerServices().objectManager();
    sceneManagerServices().selectAllObjects();
    ASSERT_EQ(scene.getSelectionCount(), 1);
    EXPECT_EQ(scene.getFirstSelected(), inside);
    EXPECT_EQ(objects.primary(), inside);

    sceneManagerServices().clearObjectSelection();
    EXPECT_EQ(scene.getSelectionCount(), 0);
    EXPECT_EQ(objects.primary(), nullptr);
    services->setSceneManager(nullptr);
}

// After a load the object manager links the document's text blocks: a block that shows no
// character object goes.
TEST(AppManagerServices, LoadedDocumentsHaveTheirTextBlocksLinked) {
    apptest::ProgramWithDocument app;
    ASSERT_NE(app.services, nullptr);
    AppSceneManagerServices* services = app.services;
    OrvikSceneManager& manager = app.manager;
    SceneX& scene = *manager.getDocumentScene();
    const int blocksBefore = getTextBlockCount(&scene);
    new TextBlock(&scene, "Orphan Block");
    ASSERT_GT(getTextBlockCount(&scene), blocksBefore);

    sceneManagerServices().updateManagersAfterLoad(false, false, true);
    EXPECT_EQ(scene.findMember(kMemberTypeTextBlock, "Orphan Block"), nullptr);
    services->setSceneManager(nullptr);
}

}  // namespace app_manager_services_test
