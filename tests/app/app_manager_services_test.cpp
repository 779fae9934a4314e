// The application's managers as the services answer them: made with the application and gone
// with it, and the scene manager's requests about the selection reaching the object manager on
// the scene manager's document.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "animation/object_selection_services.h"
#include "app/app_services.h"
#include "app/panels/vq_panel_child.h"
#include "app/shell/frame_manager.h"
#include "app/services/app_managers.h"
#include "app/startup.h"
#include "core/command_io.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/render_progress.h"
#include "managers/manager_services.h"
#include "materials/material_services.h"
#include "render/render_services.h"
#include "objects/primitives/object_p.h"
#include "text/text_block.h"
#include "tests/app/program_with_document.h"
#include "tests/support/change_notice_recorder.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/window/vq_window.h"

namespace app_manager_services_test {

TEST(AppManagerServices, TheServicesAnswerTheApplicationsManagers) {
    {
        // A started program without the application has no managers.
        StartedProgram program;
        ASSERT_NE(startedAppManagers(), nullptr);
        EXPECT_EQ(startedAppManagers()->objectManager, nullptr);
        EXPECT_EQ(startedAppManagers()->cameraManager, nullptr);
    }
    {
        apptest::InitialisedApp program;
        const TolbrentApp& app = program.app;
        // The managers that work with others are handed the application's record, of which
        // the services' is a copy.
        EXPECT_EQ(startedAppManagers()->objectManager, app.objectManager());
        EXPECT_EQ(startedAppManagers()->trackManager, app.trackManager());
        for (const ManagerSet* managers :
             {&app.objectManager()->managers(), &app.materialManager()->managers(),
              &app.objectStyleManager()->managers(), &app.lightManager()->managers(),
              &app.lightingStyleManager()->managers()}) {
            EXPECT_EQ(managers, &app.managerRecord());
            EXPECT_EQ(managers->objectManager, app.objectManager());
            EXPECT_EQ(managers->cameraManager, app.cameraManager());
            EXPECT_EQ(managers->objectStyleManager, app.objectStyleManager());
            EXPECT_EQ(managers->forcesManager, app.forcesManager());
            EXPECT_EQ(managers->flagUnitManager, app.flagUnitManager());
            EXPECT_EQ(managers->swatchManager(SwatchKind::material), app.materialManager());
            EXPECT_EQ(managers->swatchManager(SwatchKind::objectStyle), app.objectStyleManager());
            EXPECT_EQ(managers->swatchManager(SwatchKind::light), app.lightManager());
            EXPECT_EQ(managers->swatchManager(SwatchKind::lightingStyle),
                      app.lightingStyleManager());
        }
        SceneManagerServices& document = sceneManagerServices();
        EXPECT_EQ(document.sceneManager(), app.sceneManager());
        EXPECT_EQ(document.trackManager(), app.trackManager());
        EXPECT_EQ(document.textManager(), app.textManager());
        EXPECT_EQ(&document.preferences(), app.preferences());
        EXPECT_EQ(document.builtInScene(), &program.app.builtInScene());
    }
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

// A panel that counts its refreshes.
class CountingPanel : public vqPanelChild {
  public:
    CountingPanel() : vqPanelChild(vqRect(0, 0, 50, 50), nullptr, "counting panel") {}
    void updatePanel() override {}
    void refreshPanel() override { ++refreshes; }
    int refreshes = 0;
};

// The managers ask whether a panel is in the frame manager's table; a panel adopted for an id
// refreshes itself from the document's announcements (delivered at once here, where no loop
// runs) as the id's record declares, and not for changes it does not show.
TEST(AppManagerServices, PanelsAreFoundByIdAndRefreshedFromAnnouncements) {
    apptest::InitialisedApp program;
    ManagerServices& services = managerServices();
    EXPECT_FALSE(services.hasPanel(PanelId::objectList));

    auto made = std::make_unique<CountingPanel>();
    CountingPanel* list = made.get();
    program.app.frameManager()->adoptPanel(int(PanelId::objectList), std::move(made));
    EXPECT_TRUE(services.hasPanel(PanelId::objectList));
    EXPECT_FALSE(services.hasPanel(PanelId::animationTimeline));

    ChangeAnnouncer& changes = program.app.sceneManager()->changes();
    const int adopted = list->refreshes;
    changes.announce(ChangeKind::hierarchy);
    changes.deliver();
    EXPECT_EQ(list->refreshes, adopted + 1);
    changes.announce(ChangeKind::swatches);
    changes.deliver();
    EXPECT_EQ(list->refreshes, adopted + 1) << "the object list shows no swatch";
    changes.announce(ChangeKind::memberAdded);
    changes.deliver();
    EXPECT_EQ(list->refreshes, adopted + 2);
}

// While a render to file steps through its frames, a change of time leaves the timeline alone
// (its other changes still reach it); once the render is over the time is shown again.
TEST(AppManagerServices, TheTimelineIgnoresTheFramesARenderToFileStepsThrough) {
    apptest::InitialisedApp program;
    auto made = std::make_unique<CountingPanel>();
    CountingPanel* timeline = made.get();
    program.app.frameManager()->adoptPanel(int(PanelId::animationTimeline), std::move(made));
    ChangeAnnouncer& changes = program.app.sceneManager()->changes();
    const auto refreshesAfter = [&](ChangeKind kind) {
        const int before = timeline->refreshes;
        changes.announce(kind);
        changes.deliver();
        return timeline->refreshes - before;
    };

    RenderProgress& renders = program.app.sceneManager()->renderProgress();
    {
        RenderRun run(renders, RenderStart{});
        EXPECT_TRUE(renders.isRenderingOutput());
        EXPECT_EQ(refreshesAfter(ChangeKind::currentFrame), 0);
        EXPECT_EQ(refreshesAfter(ChangeKind::animationSettings), 1);
    }
    EXPECT_FALSE(renders.isRenderingOutput());
    EXPECT_EQ(refreshesAfter(ChangeKind::currentFrame), 1);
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

    OrvikObjectManager& objects = *getApp()->objectManager();
    sceneManagerServices().selectAllObjects();
    ASSERT_EQ(scene.getSelectionCount(), 1);
    EXPECT_EQ(scene.getFirstSelected(), inside);
    EXPECT_EQ(objects.primary(), inside);

    EXPECT_TRUE(objectSelectionServices().clearObjectSelection());
    EXPECT_EQ(scene.getSelectionCount(), 0);
    EXPECT_EQ(objects.primary(), nullptr);
}

// Closing the document: the object manager deletes its standalone objects while the scene is
// still the document (the listeners told just before it goes find them gone and the rest of the
// scene whole), and forgets its primary object.
TEST(AppManagerServices, ClosingADocumentDeletesItsStandaloneObjectsThroughTheObjectManager) {
    apptest::ProgramWithDocument app;
    ASSERT_NE(app.services, nullptr);
    OrvikSceneManager& manager = app.manager;
    SceneX& scene = *manager.getDocumentScene();
    ObjectP::createCubeObject(&scene, "Alone", 1, 1, 1);
    OrvikObjectManager& objects = *getApp()->objectManager();
    sceneManagerServices().selectAllObjects();
    ASSERT_NE(objects.primary(), nullptr);

    struct WhatIsLeft : SceneReplacementListener {
        void sceneAboutToBeReplaced(SceneX& outgoing) override {
            told = true;
            aloneLeft = outgoing.findMember(kMemberTypeObject, "Alone") != nullptr;
            cameras = outgoing.getMemberCount(kMemberTypeCamera);
        }
        bool told = false;
        bool aloneLeft = true;
        int cameras = 0;
    } left;
    const int camerasBefore = scene.getMemberCount(kMemberTypeCamera);
    manager.addReplacementListener(left);
    manager.closeDocument(false, false);
    manager.removeReplacementListener(left);

    ASSERT_TRUE(left.told);
    EXPECT_FALSE(left.aloneLeft) << "the object manager deleted it";
    EXPECT_EQ(left.cameras, camerasBefore);
    EXPECT_GT(camerasBefore, 0);
    EXPECT_EQ(objects.primary(), nullptr);
    EXPECT_EQ(manager.getDocumentScene(), nullptr);
}

// Preferences read into the application's scene manager are announced; the tool tips follow at
// the delivery and the real-time sliders are read from the preferences when the toolkit asks.
TEST(AppManagerServices, ReadPreferencesAreAnnouncedAndTheInterfaceSwitchesFollow) {
    apptest::InitialisedApp program;
    OrvikSceneManager& manager = *program.app.sceneManager();
    ASSERT_EQ(program.app.preferences(), &manager.preferences());
    vqShellServices& shell = Service<vqShellServices>::get();
    ASSERT_TRUE(vqGetShowToolTips());
    ASSERT_TRUE(shell.realtimeSliders());
    manager.changes().deliver();
    ChangeNoticeRecorder heard(manager.changes());

    struct Case {
        const char* lines;
        bool toolTips;
        bool sliders;
    };
    const Case cases[] = {
        {"ShowToolTips 0\nRealtimeSliders off\n", false, false},
        {"RealtimeSliders on\n", false, true},
        {"ShowToolTips 1\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        heard.heard.clear();
        MemCmdIO io(&manager);
        const std::string text = c.lines;
        io.setInputBytes(text.data(), int64_t(text.size()));
        ASSERT_EQ(runCommands(io, 0), 0);
        EXPECT_EQ(shell.realtimeSliders(), c.sliders) << "asked of the preferences, no copy";
        manager.changes().deliver();
        // Without the event loop each announcement is delivered at once, so once per line.
        const std::vector<ChangeKind> kinds = heard.kinds();
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ChangeKind::preferences),
                  std::ptrdiff_t(kinds.size()));
        EXPECT_EQ(vqGetShowToolTips(), c.toolTips);
    }
}

// After a load the object manager links the document's text blocks (the program's answer to the
// document opened): a block that shows no character object goes.
TEST(AppManagerServices, LoadedDocumentsHaveTheirTextBlocksLinked) {
    apptest::ProgramWithDocument app;
    ASSERT_NE(app.services, nullptr);
    OrvikSceneManager& manager = app.manager;
    SceneX& scene = *manager.getDocumentScene();
    const int blocksBefore = getTextBlockCount(&scene);
    new TextBlock(&scene, "Orphan Block");
    ASSERT_GT(getTextBlockCount(&scene), blocksBefore);

    manager.afterDocumentLoaded(false, false, true);
    EXPECT_EQ(scene.findMember(kMemberTypeTextBlock, "Orphan Block"), nullptr);
}

// The program's answers come inside the open, before the delivery that brings the document
// opened to the views: a view or panel told then already finds the managers brought up to it.
TEST(AppManagerServices, TheViewsHearOfADocumentOpenedAfterTheManagersAnswered) {
    apptest::ProgramWithDocument app;
    ASSERT_NE(app.services, nullptr);
    SceneX& scene = *app.manager.getDocumentScene();
    new TextBlock(&scene, "Orphan Block");
    // Subscribed after the program's own listeners, as every view and panel is.
    struct View : ChangeListener {
        void onChanges(const ChangeSet& changes) override {
            if (changes.has(ChangeKind::documentOpened))
                orphanSeen.push_back(scene->findMember(kMemberTypeTextBlock, "Orphan Block") !=
                                     nullptr);
        }
        SceneX* scene = nullptr;
        std::vector<bool> orphanSeen;
    } view;
    view.scene = &scene;
    ScopedChangeSubscription subscription(app.manager.changes(), view);
    app.manager.afterDocumentLoaded(false, false, true);
    app.manager.changes().deliver();
    EXPECT_EQ(view.orphanSeen, std::vector<bool>{false});
}

// A document opened by a scene manager of its own (a render of a saved project, a tool) is that
// manager's news: the program's managers stay with the program's document.
TEST(AppManagerServices, ADocumentOpenedElsewhereLeavesTheProgramsManagersAlone) {
    apptest::ProgramWithDocument app;
    ASSERT_NE(app.services, nullptr);
    SceneX& scene = *app.manager.getDocumentScene();
    new TextBlock(&scene, "Orphan Block");

    OrvikSceneManager elsewhere;
    ASSERT_EQ(elsewhere.openProject(nullptr, ProjectOpenOptions{}), 0);
    elsewhere.changes().deliver();
    app.manager.changes().deliver();
    EXPECT_NE(scene.findMember(kMemberTypeTextBlock, "Orphan Block"), nullptr);

    app.manager.afterDocumentLoaded(false, false, true);
    EXPECT_EQ(scene.findMember(kMemberTypeTextBlock, "Orphan Block"), nullptr);
}

}  // namespace app_manager_services_test
