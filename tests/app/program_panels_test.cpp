// The program's panels as one list of records: the Panel menu offers them in the list's order,
// and a panel held for an id refreshes itself for the change kinds its record declares.

#include "app/command_lists/program_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "app/commands/menu_command_ids.h"
#include "app/commands/ui_context.h"
#include "app/loop_change_delivery.h"
#include "app/menu_state.h"
#include "app/panels/orvik_output_panel.h"
#include "app/panels/vq_panel.h"
#include "app/panels/vq_panel_child.h"
#include "app/panels/vq_placeholder_panel.h"
#include "app/services/app_managers.h"
#include "app/shell/frame_manager.h"
#include "core/change_notices.h"
#include "document/scene_manager.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"
#include "toolkit/controls/vq_menu.h"
#include "tests/app/app_test_fixture.h"
#include "tests/app/menu_app_fixture.h"
#include "tests/app/program_with_document.h"
#include "toolkit/controls/vq_menu.h"

namespace program_panels_test {

namespace gl = platform::gl;

class ProgramPanelsMenuTest : public apptest::HeadlessLayerTest {
  protected:
    void SetUp() override {
        HeadlessLayerTest::SetUp();
        platform::Resources::install(&productResources());
    }
    void TearDown() override {
        platform::Resources::install(nullptr);
        HeadlessLayerTest::TearDown();
    }
};

// The records are the menu bar resource's Panel menu, item for item in its order, each id once;
// every id of PanelId has a record but Forces, which no panel has; the menu filled from the
// records is the menu the resource gives.
TEST_F(ProgramPanelsMenuTest, TheRecordsAreThePanelMenuInItsOrderEachIdOnce) {
    std::unique_ptr<platform::Menu> bar = platform::Menu::load(100);
    ASSERT_NE(bar, nullptr);
    platform::Menu* menu = bar->submenuAt(int(MenuSlot::Panel));
    ASSERT_NE(menu, nullptr);
    const std::span<const PanelType> panels = programPanels();
    ASSERT_EQ(menu->count(), int(panels.size()));
    std::vector<std::string> resourceTexts;
    std::set<int> ids;
    for (size_t i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(panels[i].title);
        EXPECT_EQ(menu->at(int(i)).id, menu_ids::kFirstPanelItem + int(i));
        EXPECT_EQ(menu->at(int(i)).text, panels[i].menuText);
        resourceTexts.push_back(menu->at(int(i)).text);
        EXPECT_TRUE(ids.insert(int(panels[i].id)).second) << "an id given twice";
        EXPECT_EQ(findPanelType(panels, int(panels[i].id)), &panels[i]);
    }
    for (size_t id = 0; id < kProgramPanelSlots; ++id)
        EXPECT_EQ(findPanelType(panels, int(id)) != nullptr, int(id) != int(PanelId::forces))
            << id;
    EXPECT_EQ(findPanelType(panels, int(kProgramPanelSlots)), nullptr);

    menu->appendItem(9999, "left over");
    fillPanelMenu(*menu, panels);
    ASSERT_EQ(menu->count(), int(resourceTexts.size()));
    for (int i = 0; i < menu->count(); ++i) {
        EXPECT_EQ(menu->at(i).text, resourceTexts[size_t(i)]);
        EXPECT_EQ(menu->at(i).id, menu_ids::kFirstPanelItem + i);
    }
}

// A panel that counts its updates and refreshes.
class CountingPanel : public vqPanelChild {
  public:
    CountingPanel() : vqPanelChild(vqRect(0, 0, 50, 50), nullptr, "counting panel") {}
    void updatePanel() override { ++updates; }
    void refreshPanel() override { ++refreshes; }
    int updates = 0;
    int refreshes = 0;
};

// Each kind of change, delivered alone, refreshes exactly the panels that show it (those the
// program refreshed for it before the panels listened for themselves), once; a replaced scene
// updates every panel and refreshes none.
TEST(ProgramPanelsRefreshes, EachKindRefreshesThePanelsThatShowItAndNoOthers) {
    apptest::ProgramWithDocument program;
    OrvikFrameManager& frames = *program.program.app.frameManager();
    std::vector<CountingPanel*> panels(kProgramPanelSlots, nullptr);
    for (const PanelType& type : programPanels()) {
        auto made = std::make_unique<CountingPanel>();
        panels[size_t(type.id)] = made.get();
        frames.adoptPanel(int(type.id), std::move(made));
    }
    using K = ChangeKind;
    using P = PanelId;
    const std::vector<P> kSelection = {P::objectDrawing, P::objectList,        P::materialSplits,
                                       P::objectControls, P::preview3D,        P::materialDocks,
                                       P::animationTimeline, P::animationControls};
    const std::vector<P> kStructure = {P::objectList,        P::animationControls, P::preview3D,
                                       P::animationTimeline, P::objectControls,    P::objectDrawing,
                                       P::lightEditor};
    struct Case {
        ChangeKind kind;
        std::vector<PanelId> refreshed;
    };
    const Case kCases[] = {
        {K::selection, kSelection},
        {K::memberAdded, kStructure},
        {K::memberRemoved, kStructure},
        {K::hierarchy, kStructure},
        {K::renamed, kStructure},
        {K::appearance,
         {P::objectControls, P::preview3D, P::materialDocks, P::materialSplits, P::materialEditor,
          P::lightEditor, P::objectDrawing}},
        {K::swatches,
         {P::objectStyleSwatches, P::materialSwatches, P::materialEditor, P::materialDocks,
          P::lightSwatches, P::lightEditor, P::lightingStyleSwatches, P::preview3D}},
        {K::renderSettings, {P::output, P::lightEditor}},
        {K::preferences, {P::output, P::lightEditor}},
        {K::animationSettings, {P::output, P::animationTimeline}},
        {K::currentFrame, {P::animationTimeline}},
        {K::tracks, {P::animationControls}},
        {K::trackEmptied, {P::animationControls}},
        {K::timelineSelection, {P::animationControls}},
        {K::transform, {}},
        {K::visibility, {}},
        {K::cameraView, {}},
        {K::documentOpened, {}},
        {K::documentState, {}},
        {K::animationPresets, {}},
        {K::sceneReplaced, {}},
    };
    ChangeAnnouncer& changes = program.manager.changes();
    // What the new document announced goes first.
    changes.deliver();
    for (const Case& c : kCases) {
        SCOPED_TRACE("kind " + std::to_string(int(c.kind)));
        std::vector<int> refreshesBefore, updatesBefore;
        for (CountingPanel* panel : panels) {
            refreshesBefore.push_back(panel ? panel->refreshes : 0);
            updatesBefore.push_back(panel ? panel->updates : 0);
        }
        changes.announce(c.kind);
        changes.deliver();
        for (const PanelType& type : programPanels()) {
            SCOPED_TRACE(type.title);
            const size_t id = size_t(type.id);
            const bool shows =
                std::find(c.refreshed.begin(), c.refreshed.end(), type.id) != c.refreshed.end();
            EXPECT_EQ(panels[id]->refreshes - refreshesBefore[id], shows ? 1 : 0);
            EXPECT_EQ(panels[id]->updates - updatesBefore[id], c.kind == K::sceneReplaced ? 1 : 0);
        }
    }
    // Every kind the announcer has is in the table.
    EXPECT_EQ(std::size(kCases), size_t(K::animationPresets) + 1);
}

// A panel adopted with a context of its own keeps it, and hears its own context's document, once
// per delivery however many of its kinds the delivery holds.
TEST(ProgramPanelsRefreshes, APanelKeepsTheContextItCameWith) {
    apptest::ProgramWithDocument program;
    OrvikSceneManager other;
    UiContext own;
    own.document = &other;
    auto made = std::make_unique<CountingPanel>();
    CountingPanel* panel = made.get();
    panel->setCommandContext(&own);
    program.program.app.frameManager()->adoptPanel(int(PanelId::output), std::move(made));
    EXPECT_EQ(panel->commandContext(), &own);
    program.manager.changes().deliver();
    other.changes().deliver();
    const int refreshed = panel->refreshes;
    program.manager.changes().announce(ChangeKind::renderSettings);
    program.manager.changes().deliver();
    EXPECT_EQ(panel->refreshes, refreshed) << "the application's document is not the panel's";
    // This announcer waits for its deliveries: three kinds the panel shows in one, one refresh.
    other.changes().announce(ChangeKind::renderSettings);
    other.changes().announce(ChangeKind::preferences);
    other.changes().announce(ChangeKind::animationSettings);
    other.changes().deliver();
    EXPECT_EQ(panel->refreshes, refreshed + 1);
    program.program.app.frameManager()->adoptPanel(int(PanelId::output), nullptr);
}

// The application makes every record's panel through its factory, in its own context, hearing the
// kinds the record declares; a record without a factory keeps its placeholder. A real panel so
// made shows the document again once a change it declares is delivered.
class ProgramPanelsMadeTest : public menutest::MenuAppTest {};

TEST_F(ProgramPanelsMadeTest, EveryRecordsPanelIsMadeInTheApplicationsContextHearingItsKinds) {
    if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
    OrvikFrameManager& frames = *app->frameManager();
    frames.createFrameWindow(false, false);
    frames.makePanels();
    UiContext& context = app->commandContext();
    for (const PanelType& type : programPanels()) {
        SCOPED_TRACE(type.title);
        vqPanelChild* panel = frames.getPanel(int(type.id));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(dynamic_cast<vqPlaceholderPanel*>(panel) == nullptr, type.make != nullptr);
        EXPECT_EQ(frames.getPanelHolder(int(type.id), true)->getContent(), panel);
        EXPECT_EQ(panel->commandContext(), &context);
        EXPECT_EQ(panel->changesListenedTo(), type.listensTo);
    }

    auto* output = dynamic_cast<OrvikOutputPanel*>(frames.getPanel(int(PanelId::output)));
    ASSERT_NE(output, nullptr);
    AnimGlobals& globals = *getAnimGlobals(app->documentScene());
    for (int passes : {16, 1}) {
        globals.setMotionBlurPasses(passes);
        app->sceneManager()->changes().announce(ChangeKind::animationSettings);
        app->sceneManager()->changes().deliver();
        EXPECT_EQ(output->getMotionBlurMenu()->getSelectedValue(), passes);
    }
    frames.destroyPanels();
}

// What the program's panels announce settles: with every panel made on a new document, the
// editing panels, the Light Editor and the bins shown and their kinds of change announced, a few
// turns of the loop deliver everything and no delivery waits afterwards. A panel answering a
// notice with another, round after round, would keep the loop turning for ever, and a modal loop
// (a file chooser's) with it.
TEST_F(ProgramPanelsMadeTest, ThePanelsAnnouncementsSettleWithinAFewTurnsOfTheLoop) {
    if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
    OrvikFrameManager& frames = *app->frameManager();
    frames.createFrameWindow(false, false);
    frames.makePanels();
    for (PanelId id : {PanelId::materialEditor, PanelId::materialDocks, PanelId::materialSplits,
                       PanelId::lightEditor, PanelId::materialSwatches, PanelId::lightSwatches}) {
        frames.showPanel(int(id));
        ASSERT_TRUE(frames.isPanelShown(int(id))) << int(id);
    }
    LoopChangeDelivery& delivery = *app->managerRecord().changeDelivery;
    const auto settles = [&] {
        platform::Msg message;
        for (int taken = 0; taken < 500 && delivery.isScheduled(); ++taken) {
            if (!platform::EventLoop::peek(message, true)) break;
            platform::EventLoop::dispatch(message);
        }
        return !delivery.isScheduled();
    };
    EXPECT_TRUE(settles()) << "the panels' start";
    for (ChangeKind kind : {ChangeKind::appearance, ChangeKind::swatches, ChangeKind::selection,
                            ChangeKind::editingState, ChangeKind::renderSettings}) {
        app->sceneManager()->changes().announce(kind);
        EXPECT_TRUE(settles()) << "after a change of kind " << int(kind);
    }
    frames.destroyPanels();
}

}  // namespace program_panels_test
