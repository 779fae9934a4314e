// The frame manager and the document's editing state: the editing panels the frame manager holds
// (a placeholder counts) are open in the state while it holds them, and a panel the state asks
// for is brought forward at the next delivery, once per ask.

#include "app/shell/editing_panels_shown.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/command_lists/program_panels.h"
#include "app/shell/frame_manager.h"
#include "core/services.h"
#include "document/editing_state.h"
#include "document/scene_manager.h"
#include "document/scene_manager_services.h"
#include "managers/manager_services.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"
#include "tests/app/app_test_fixture.h"
#include "tests/managers/manager_fixture.h"

namespace editing_panels_shown_test {

class EditingPanelsShownTest : public apptest::HeadlessLayerTest {
  protected:
    void SetUp() override {
        HeadlessLayerTest::SetUp();
        platform::Resources::install(&productResources());
        windows = std::make_unique<apptest::FrameAndClient>();
        services.manager = &scenes;
        installed.emplace(services);
        frames.createFrameWindow(false, false);
        ASSERT_NE(frames.getWorkspace(), nullptr);
    }
    void TearDown() override {
        frames.destroyPanels();
        installed.reset();
        windows.reset();
        platform::Resources::install(nullptr);
        HeadlessLayerTest::TearDown();
    }
    EditingState& editing() { return scenes.editingState(); }

    OrvikSceneManager scenes;
    manager_fixture::FixtureSceneManagerServices services;
    std::optional<ScopedService<SceneManagerServices>> installed;
    std::unique_ptr<apptest::FrameAndClient> windows;
    OrvikFrameManager frames{programPanels()};
};

TEST_F(EditingPanelsShownTest, TheEditingPanelsAreOpenWhileTheFrameManagerHoldsThem) {
    struct Case {
        EditingPanel panel;
        PanelId id;
    };
    const Case cases[] = {{EditingPanel::materialEditor, PanelId::materialEditor},
                          {EditingPanel::materialDocks, PanelId::materialDocks},
                          {EditingPanel::materialSplits, PanelId::materialSplits}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.id));
        ASSERT_NE(frames.getPanel(int(c.id)), nullptr) << "the menu offers the panel";
        EXPECT_TRUE(editing().isOpen(c.panel));
    }
    frames.destroyPanels();
    for (const Case& c : cases)
        EXPECT_FALSE(editing().isOpen(c.panel)) << int(c.id);
}

TEST_F(EditingPanelsShownTest, APanelAskedForIsBroughtForwardOncePerAsk) {
    const int editor = int(PanelId::materialEditor);
    const auto hide = [&] {
        while (frames.isPanelShown(editor))
            frames.togglePanel(editor);
    };
    // Asks made before the listener was there are not answered again.
    editing().askToShow(EditingPanel::materialEditor);
    EditingPanelsShown shown(scenes, frames);
    hide();
    scenes.changes().deliver();
    EXPECT_FALSE(frames.isPanelShown(editor));

    editing().askToShow(EditingPanel::materialEditor);
    scenes.changes().deliver();
    EXPECT_TRUE(frames.isPanelShown(editor));

    // Another change of the state shows nothing.
    hide();
    editing().requestProfileFit();
    scenes.changes().deliver();
    EXPECT_FALSE(frames.isPanelShown(editor));
}

}  // namespace editing_panels_shown_test
