// The application's managers as the services answer them: made with the application and gone
// with it, and the scene manager's requests about the selection reaching the object manager on
// the scene manager's document.

#include <gtest/gtest.h>

#include <memory>

#include "app/app_services.h"
#include "app/panels/vq_panel_child.h"
#include "app/shell/frame_manager.h"
#include "app/startup.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/project_file_services.h"
#include "managers/manager_services.h"
#include "materials/material_services.h"
#include "render/render_services.h"
#include "objects/primitives/object_p.h"
#include "text/text_block.h"
#include "tests/app/program_with_document.h"

namespace app_manager_services_test {

TEST(AppManagerServices, TheServicesAnswerTheApplicationsManagers) {
    {
        // A started program without the application has no managers.
        StartedProgram program;
        EXPECT_EQ(managerServices().objectManager(), nullptr);
        EXPECT_EQ(managerServices().cameraManager(), nullptr);
    }
    {
        apptest::InitialisedApp program;
        const TolbrentApp& app = program.app;
        ManagerServices& services = managerServices();
        EXPECT_EQ(services.objectManager(), app.objectManager());
        EXPECT_EQ(services.cameraManager(), app.cameraManager());
        EXPECT_EQ(services.objectStyleManager(), app.objectStyleManager());
        EXPECT_EQ(services.materialManager(), app.materialManager());
        EXPECT_EQ(services.lightManager(), app.lightManager());
        EXPECT_EQ(services.lightingStyleManager(), app.lightingStyleManager());
        EXPECT_EQ(services.forcesManager(), app.forcesManager());
        EXPECT_EQ(services.flagUnitManager(), app.flagUnitManager());
        EXPECT_EQ(services.swatchManager(SwatchKind::material), app.materialManager());
        EXPECT_EQ(services.swatchManager(SwatchKind::objectStyle), app.objectStyleManager());
        EXPECT_EQ(services.swatchManager(SwatchKind::light), app.lightManager());
        EXPECT_EQ(services.swatchManager(SwatchKind::lightingStyle), app.lightingStyleManager());
        SceneManagerServices& document = sceneManagerServices();
        EXPECT_EQ(document.sceneManager(), app.sceneManager());
        EXPECT_EQ(document.trackManager(), app.trackManager());
        EXPECT_EQ(document.textManager(), app.textManager());
        EXPECT_EQ(&document.preferences(), app.preferences());
        EXPECT_EQ(document.builtInScene(), &program.app.builtInScene());
    }
    EXPECT_EQ(managerServices().objectManager(), nullptr);
    EXPECT_EQ(managerServices().cameraManager(), nullptr);
    EXPECT_EQ(sceneManagerServices().sceneManager(), nullptr);
    EXPECT_EQ(sceneManagerServices().builtInScene(), nullptr);
}

// The materials and the renderer reach the application scene manager's document, image cache and
// multi-threading setting; without an application, their defaults.
TEST(AppManagerServices, MaterialsAndRendererReachTheSceneManagersDocumentAndCache) {
    {
        StartedProgram program;
        EXPECT_EQ(Service<MaterialServices>::get().imageCache(), nullptr);
        EXPECT_EQ(Service<MaterialServices>::get().documentScene(), nullptr);
        EXPECT_TRUE(renderServices().multiThreadedRendering());
    }
    apptest::InitialisedApp program;
    OrvikSceneManager& scenes = *program.app.sceneManager();
    scenes.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), nullptr);
    MaterialServices& materials = Service<MaterialServices>::get();
    EXPECT_EQ(materials.imageCache(), &scenes.getImageCache());
    EXPECT_EQ(materials.documentScene(), scenes.getDocumentScene());
    for (bool on : {false, true}) {
        scenes.multiThreadedRendering = on;
        EXPECT_EQ(renderServices().multiThreadedRendering(), on);
    }
}

// The shading's reflectivity blending is the application scene manager's switch, its shadow
// bounces the preferences'; without an application, the defaults.
TEST(AppManagerServices, TheShadingReadsTheSceneManagersSwitchesAndThePreferences) {
    {
        StartedProgram program;
        EXPECT_EQ(Service<MaterialServices>::get().reflectivityBlendingStyle(), 6);
        EXPECT_EQ(Service<MaterialServices>::get().maxShadowBounces(), 2);
    }
    apptest::InitialisedApp program;
    program.app.sceneManager()->switches.reflectivityBlendMode = 3;
    program.app.preferences()->setMaxShadowBounces(5);
    EXPECT_EQ(Service<MaterialServices>::get().reflectivityBlendingStyle(), 3);
    EXPECT_EQ(Service<MaterialServices>::get().maxShadowBounces(), 5);
}

// A panel that counts its refreshes and keeps the last reason.
class CountingPanel : public vqPanelChild {
  public:
    CountingPanel() : vqPanelChild(vqRect(0, 0, 50, 50), nullptr, "counting panel") {}
    void updatePanel(int) override {}
    void refreshPanel(int reason) override {
        ++refreshes;
        lastReason = reason;
    }
    int refreshes = 0;
    int lastReason = -1;
};

// The managers reach a panel by its id through the frame manager's table: asked whether it is
// there, refreshed with a reason, and redrawn only when it is there.
TEST(AppManagerServices, PanelsAreReachedByTheirIdsInTheFrameManagersTable) {
    apptest::InitialisedApp program;
    ManagerServices& services = managerServices();
    EXPECT_FALSE(services.hasPanel(PanelId::objectList));
    services.redrawPanel(PanelId::objectList, 3);  // nothing to refresh

    auto made = std::make_unique<CountingPanel>();
    CountingPanel* list = made.get();
    program.app.frameManager()->adoptPanel(int(PanelId::objectList), std::move(made));
    EXPECT_TRUE(services.hasPanel(PanelId::objectList));
    EXPECT_FALSE(services.hasPanel(PanelId::animationTimeline));
    services.redrawPanel(PanelId::objectList, 7);
    services.refreshPanel(PanelId::animationTimeline, 1);  // not made: nothing
    EXPECT_EQ(list->refreshes, 1);
    EXPECT_EQ(list->lastReason, 7);
}

// The scene manager's "select all objects" selects through the object manager's filters and
// updates its primary object; "clear the object selection" empties both.
TEST(AppManagerServices, SceneManagerSelectionRequestsReachTheObjectManager) {
    apptest::ProgramWithDocument app;
    ASSERT_NE(app.services, nullptr);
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
}

// After a load the object manager links the document's text blocks: a block that shows no
// character object goes.
TEST(AppManagerServices, LoadedDocumentsHaveTheirTextBlocksLinked) {
    apptest::ProgramWithDocument app;
    ASSERT_NE(app.services, nullptr);
    OrvikSceneManager& manager = app.manager;
    SceneX& scene = *manager.getDocumentScene();
    const int blocksBefore = getTextBlockCount(&scene);
    new TextBlock(&scene, "Orphan Block");
    ASSERT_GT(getTextBlockCount(&scene), blocksBefore);

    projectFileServices().updateManagersAfterLoad(false, false, true);
    EXPECT_EQ(scene.findMember(kMemberTypeTextBlock, "Orphan Block"), nullptr);
}

}  // namespace app_manager_services_test
