// The Light Editor on the headless window layer with the program's OpenGL windows, over a real
// scene manager and its default document: each control shows the edited light's value and an
// edit changes exactly that field in one undo step; the list's labels; drags in the lighting
// viewer turn the light by the drag's share of 360 and 180 degrees; the ambient light, typed
// values out of range and a document replaced under the panel; the All Lights settings and the
// shadow settings the lights read from them.

#include "app/panels/orvik_light_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/commands/ui_context.h"
#include "app/commands/ui_notices.h"
#include "app/command_lists/program_panels.h"
#include "app/services/app_managers.h"
#include "app/services/app_object_services.h"
#include "app/swatches/orvik_swatch_control.h"
#include "app/views/orvik_lighting_viewer.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/manager_services.h"
#include "managers/manager_set.h"
#include "managers/orvik_light_manager.h"
#include "managers/swatch_list.h"
#include "objects/cameras/light.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window_geometry.h"
#include "render/scene_renderer.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"

namespace orvik_light_panel_test {

using Panel = OrvikLightPanel;
namespace gl = platform::gl;

// Everything the panel edits of one light, for comparing before and after an edit.
struct LightFields {
    float red = 0, green = 0, blue = 0;
    double intensity = 0;
    bool on = false;
    bool shadows = false;
    double darkness = 0;
    int softness = 0;
    Vector3 rotation{};

    bool operator==(const LightFields&) const = default;
};

LightFields fieldsOf(const LightX& light) {
    const float* c = light.getColor();
    return {c[0], c[1], c[2], light.getIntensity(), light.isVisibleInTree(), light.castsShadows(),
            light.getShadowDarkness(), light.getShadowSoftness(),
            const_cast<LightX&>(light).getTransform().getRotate()};
}

std::ostream& operator<<(std::ostream& out, const LightFields& f) {
    return out << "colour (" << f.red << ", " << f.green << ", " << f.blue << ") intensity "
               << f.intensity << (f.on ? " on" : " off") << (f.shadows ? " shadows" : "")
               << " darkness " << f.darkness << " softness " << f.softness << " rotation ("
               << f.rotation[0] << ", " << f.rotation[1] << ", " << f.rotation[2] << ")";
}

class OrvikLightPanelTest : public tktest::ControlHostTest {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell_);
        if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
        scenes = std::make_unique<OrvikSceneManager>();
        newDocument();
        panel = std::make_unique<Panel>(vqRect(0, 0, Panel::kContentWidth, Panel::kContentHeight),
                                        parent, *scenes, nullptr);
        panel->show();
        // The panel hears the document as the program's Light Editor does: the kinds of its
        // record, through a context that has the document.
        panel->listenForChanges(findPanelType(programPanels(), Panel::kPanelId)->listensTo);
        documentContext.document = scenes.get();
        panel->setCommandContext(&documentContext);
    }
    void TearDown() override {
        panel.reset();
        scenes.reset();
        freePictureCache();  // the dropper's pictures
        gl::makeCurrent(nullptr, nullptr);
        installed_.reset();
        ControlHostTest::TearDown();
    }

    SceneX& document() { return *scenes->getDocumentScene(); }
    void newDocument() {
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
        setSceneUndoDepth(document(), 20);
        // Light 2 casts shadows, so that its shadow sliders take edits.
        if (LightX* second = light(2)) second->setCastsShadows(true);
    }
    LightX* light(int index) {
        SceneX& scene = document();
        if (index >= scene.getMemberCount(kMemberTypeLight)) return nullptr;
        return LightX::fromMember(scene.getMember(kMemberTypeLight, index));
    }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(document(), undo, redo);
        return undo;
    }
    // The changes the scene announced, delivered as the loop would deliver them.
    void deliver() { scenes->changes().deliver(); }

    // ---- gestures as the controls report them
    static void tick(vqCheckbox& box, bool on) {
        if (on) box.check();
        else box.uncheck();
        vqControlChange change;
        change.value = on;
        box.notifyParent(change);
    }
    static void choose(vqMenu& menu, int value) {
        menu.selectItemById(value);
        vqControlChange change;
        change.value = vqMenuChoice{menu.findIndexOfValue(value), value};
        menu.notifyParent(change);
    }
    static void pickColour(vqColorControl& control, uint16_t r, uint16_t g, uint16_t b) {
        control.setColor(vqColor(r, g, b, vqColor::kRGB));
        vqControlChange change;
        change.value = *control.getColor();
        control.notifyParent(change);
    }
    // A drag of the slider through the values, the first at the press, the last at the release.
    static void dragSlider(vqSlider& slider, std::initializer_list<double> values) {
        size_t step = 0;
        for (double value : values) {
            slider.setValueRaw(value);
            vqControlChange change;
            change.value = value;
            change.phase = step == 0                   ? vqChangePhase::begins
                           : step + 1 == values.size() ? vqChangePhase::ends
                                                       : vqChangePhase::continues;
            slider.notifyParent(change);
            ++step;
        }
    }
    // A number typed into the slider's field.
    static void typeIntoSlider(vqSlider& slider, double value) {
        slider.setValueRaw(value);
        vqControlChange change;
        change.value = value;
        slider.notifyParent(change);
    }
    // A drag in the viewer from the press point through each point, released at the last.
    void dragViewer(int fromX, int fromY, std::initializer_list<std::pair<int, int>> path,
                    bool shift = false) {
        OrvikLightingViewer& viewer = *panel->getLightingViewer();
        vqEvent press;
        press.point.set(fromX, fromY);
        viewer.onMouseDown(press);
        vqEvent at = press;
        for (const auto& [x, y] : path) {
            at.point.set(x, y);
            at.shiftDown = shift;
            viewer.onMouseMove(at);
        }
        viewer.onMouseUp(at);
    }

    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<Panel> panel;
    UiContext documentContext;

  private:
    AppShellServices appShell_;
    UserMessagesRecorder messages_;
    std::optional<ScopedService<vqShellServices>> installed_;
};

TEST_F(OrvikLightPanelTest, TheControlsShowTheEditedLight) {
    LightX& second = *light(2);
    const float colour[4] = {0.5f, 0.25f, 1.0f, 1.0f};
    second.setColor(colour);
    second.setIntensity(0.4);
    second.setShadowDarkness(0.3);
    second.setShadowSoftness(12);
    choose(*panel->getLightList(), Panel::kLightEntryBase + 2);

    EXPECT_EQ(panel->getCurrentLightIndex(), 2);
    EXPECT_EQ(panel->getCurrentLight(), &second);
    EXPECT_EQ(panel->getLightList()->getSelectedValue(), Panel::kLightEntryBase + 2);
    const vqColor* shown = panel->getColorControl()->getColor();
    EXPECT_EQ(shown->getRed(), 32767);
    EXPECT_EQ(shown->getGreen(), 16383);
    EXPECT_EQ(shown->getBlue(), 65535);
    EXPECT_DOUBLE_EQ(panel->getIntensitySlider()->getValue(), 40);
    EXPECT_DOUBLE_EQ(panel->getDarknessSlider()->getValue(), 30);
    EXPECT_DOUBLE_EQ(panel->getSoftnessSlider()->getValue(), 12);
    EXPECT_TRUE(panel->getOnBox()->isChecked());
    EXPECT_TRUE(panel->getShadowsBox()->isChecked());
    EXPECT_FALSE(panel->getDarknessSlider()->isDisabled());
    // The preview swatch refers to the light where it lives.
    ASSERT_NE(panel->getPreviewSwatch(), nullptr);
    EXPECT_EQ(panel->getPreviewSwatch()->getLight(), &second);
    EXPECT_EQ(panel->getLightingViewer()->getDragTool()->getLight(), &second);
}

TEST_F(OrvikLightPanelTest, EachEditChangesExactlyItsFieldInOneUndoStep) {
    struct Case {
        const char* what;
        std::function<void(Panel&)> gesture;
        std::function<void(LightFields&)> expected;
    };
    const Case cases[] = {
        {"turned off", [](Panel& p) { tick(*p.getOnBox(), false); },
         [](LightFields& f) { f.on = false; }},
        {"a colour picked",
         [](Panel& p) { pickColour(*p.getColorControl(), 65535, 0, 32767); },
         [](LightFields& f) {
             f.red = 1.0f;
             f.green = 0.0f;
             f.blue = 32767 / 65535.0f;
         }},
        {"the intensity dragged from 40 to 75",
         [](Panel& p) { dragSlider(*p.getIntensitySlider(), {40, 52, 63, 75}); },
         [](LightFields& f) { f.intensity = 0.75; }},
        {"the intensity typed", [](Panel& p) { typeIntoSlider(*p.getIntensitySlider(), 25); },
         [](LightFields& f) { f.intensity = 0.25; }},
        {"shadows turned off", [](Panel& p) { tick(*p.getShadowsBox(), false); },
         [](LightFields& f) { f.shadows = false; }},
        {"the darkness dragged", [](Panel& p) { dragSlider(*p.getDarknessSlider(), {80, 10}); },
         [](LightFields& f) { f.darkness = 0.1; }},
        {"the softness dragged", [](Panel& p) { dragSlider(*p.getSoftnessSlider(), {6, 9, 14}); },
         [](LightFields& f) { f.softness = 14; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newDocument();
        deliver();
        panel->resetForNewScene();
        choose(*panel->getLightList(), Panel::kLightEntryBase + 2);
        const LightFields before = fieldsOf(*light(2));
        const LightFields otherBefore = fieldsOf(*light(1));
        const int undoBefore = undoCount();
        c.gesture(*panel);
        LightFields expected = before;
        c.expected(expected);
        const LightFields after = fieldsOf(*light(2));
        EXPECT_EQ(after, expected);
        EXPECT_EQ(fieldsOf(*light(1)), otherBefore);
        EXPECT_EQ(undoCount(), undoBefore + 1);
        deliver();
        ASSERT_TRUE(applyUndoSnapshot(document()));
        deliver();
        EXPECT_EQ(fieldsOf(*light(2)), before);
        // The panel shows the light as it came back, still editing the same light.
        EXPECT_EQ(panel->getCurrentLight(), light(2));
        EXPECT_EQ(panel->getOnBox()->isChecked(), before.on);
        EXPECT_DOUBLE_EQ(panel->getIntensitySlider()->getValue(), before.intensity * 100);
    }
}

TEST_F(OrvikLightPanelTest, TheListLabelsEachLightWithItsState) {
    SceneX& scene = document();
    ASSERT_GE(scene.getMemberCount(kMemberTypeLight), 3);
    light(1)->setCastsShadows(false);
    light(1)->setVisible(true);
    panel->refresh(0);
    const auto label = [&](int index) {
        char text[vqMenu::kMaxItemText + 1] = {};
        panel->getLightList()->getTextByValue(Panel::kLightEntryBase + index, text);
        return std::string(text);
    };
    EXPECT_EQ(label(0), "Ambient");
    EXPECT_EQ(label(1), "Light 1 (ON)");
    EXPECT_EQ(label(2), "Light 2 (ON, Shadows)");
    choose(*panel->getLightList(), Panel::kLightEntryBase + 2);
    tick(*panel->getOnBox(), false);
    EXPECT_EQ(label(2), "Light 2 (OFF)");
    const vqMenuItemRecord* record =
        panel->getLightList()->findItemRecord(Panel::kLightEntryBase + 2);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->italic);
    ASSERT_TRUE(applyUndoSnapshot(document()));
    deliver();
    EXPECT_EQ(label(2), "Light 2 (ON, Shadows)");
}

TEST_F(OrvikLightPanelTest, ADragInTheViewerTurnsTheLightByItsShareOfTheWholeAngle) {
    // The viewer is 118 x 120: a pixel across is 360 / 117 degrees about y, a pixel down
    // 180 / 119 degrees about x, held within -90 to 90.
    struct Case {
        const char* what;
        Vector3 start;
        int fromX, fromY, toX, toY;
        Vector3 expected;
    };
    const Case cases[] = {
        {"the whole width", {0, 0, 0}, 10, 60, 127, 60, {0, 360, 0}},
        {"the whole height, held at 90", {0, 0, 0}, 50, 10, 50, 129, {90, 0, 0}},
        {"up a quarter and left a ninth", {20, 30, 0}, 60, 60, 47, 30,
         {20 - 30 * 180.0 / 119, 30 - 13 * 360.0 / 117, 0}},
        {"the z angle always becomes 0", {10, 10, 45}, 5, 5, 6, 6,
         {10 + 180.0 / 119, 10 + 360.0 / 117, 0}},
        {"below -90 is held", {-80, 0, 0}, 50, 100, 50, 0, {-90, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LightX& key = *light(1);
        key.getTransform().setRotate(c.start);
        choose(*panel->getLightList(), Panel::kLightEntryBase + 1);
        const int undoBefore = undoCount();
        dragViewer(c.fromX, c.fromY, {{(c.fromX + c.toX) / 2, (c.fromY + c.toY) / 2},
                                      {c.toX, c.toY}});
        const Vector3 turned = key.getTransform().getRotate();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(turned[axis], c.expected[axis], 1e-9) << "axis " << axis;
        EXPECT_EQ(undoCount(), undoBefore + 1);
        EXPECT_FALSE(panel->getLightingViewer()->isDragging());
    }
    // A press and release without a move records nothing.
    const int undoBefore = undoCount();
    dragViewer(30, 30, {});
    EXPECT_EQ(undoCount(), undoBefore);
}

TEST_F(OrvikLightPanelTest, TheAmbientLightCannotBeTurnedAndHasNoShadows) {
    LightX& ambient = *light(0);
    ambient.setName(Panel::kAmbientName);
    scenes->getRenderer().params.castShadows = 0;
    panel->refresh(0);
    choose(*panel->getLightList(), Panel::kLightEntryBase + 0);
    EXPECT_FALSE(panel->getLightingViewer()->isDraggable());
    EXPECT_TRUE(panel->getShadowsBox()->isDisabled());
    EXPECT_FALSE(panel->getShadowsBox()->isChecked());
    EXPECT_TRUE(panel->getDarknessSlider()->isDisabled());
    EXPECT_TRUE(panel->getSoftnessSlider()->isDisabled());
    EXPECT_TRUE(panel->getDisableShadowsBox()->isDisabled());
    EXPECT_TRUE(panel->getTransparentShadowsBox()->isDisabled());
    // The mark is cleared, the setting itself kept.
    EXPECT_FALSE(panel->getDisableShadowsBox()->isChecked());
    EXPECT_EQ(scenes->getRenderer().params.castShadows, 0);

    const LightFields before = fieldsOf(ambient);
    const int undoBefore = undoCount();
    dragViewer(10, 10, {{60, 70}, {100, 110}});
    tick(*panel->getShadowsBox(), true);
    dragSlider(*panel->getDarknessSlider(), {10, 90});
    EXPECT_EQ(fieldsOf(ambient), before);
    EXPECT_EQ(undoCount(), undoBefore);
    // Its colour and intensity are its own to edit.
    typeIntoSlider(*panel->getIntensitySlider(), 30);
    EXPECT_DOUBLE_EQ(ambient.getIntensity(), 0.3);

    // Another light afterwards: both boxes enabled, the mark left cleared until a full refresh.
    choose(*panel->getLightList(), Panel::kLightEntryBase + 1);
    EXPECT_TRUE(panel->getLightingViewer()->isDraggable());
    EXPECT_FALSE(panel->getDisableShadowsBox()->isDisabled());
    EXPECT_FALSE(panel->getDisableShadowsBox()->isChecked());
    panel->refresh(0);
    EXPECT_TRUE(panel->getDisableShadowsBox()->isChecked());
}

TEST_F(OrvikLightPanelTest, ValuesOutOfRangeAreHeldToTheSlidersAndNonsenseChangesNothing) {
    choose(*panel->getLightList(), Panel::kLightEntryBase + 2);
    LightX& edited = *light(2);
    struct Case {
        double typed;
        double intensity;
    };
    for (const Case& c : {Case{250, 1.0}, Case{-40, 0.0}, Case{100, 1.0}, Case{0, 0.0}}) {
        SCOPED_TRACE(c.typed);
        typeIntoSlider(*panel->getIntensitySlider(), c.typed);
        EXPECT_DOUBLE_EQ(edited.getIntensity(), c.intensity);
        EXPECT_DOUBLE_EQ(panel->getIntensitySlider()->getValue(), c.intensity * 100);
    }
    const LightFields before = fieldsOf(edited);
    const int undoBefore = undoCount();
    typeIntoSlider(*panel->getIntensitySlider(), std::nan(""));
    typeIntoSlider(*panel->getDarknessSlider(), INFINITY);
    EXPECT_EQ(fieldsOf(edited), before);
    EXPECT_EQ(undoCount(), undoBefore);
    EXPECT_DOUBLE_EQ(panel->getIntensitySlider()->getValue(), before.intensity * 100);
    // Entries and commands outside the list select nothing.
    panel->sendCommand(Panel::kLightListId, -1);
    panel->sendCommand(Panel::kLightListId, Panel::kLightEntryBase + 99);
    panel->selectLight(-1);
    EXPECT_EQ(panel->getCurrentLightIndex(), 2);
}

// A light chosen in the list is told to the panels of the panel's context (the 3D views' light
// tools turn it); a panel without a context tells nobody and still shows the light.
TEST_F(OrvikLightPanelTest, TheChosenLightIsToldToTheOtherPanels) {
    struct Heard : UiNoticeListener {
        std::vector<int> lights;
        void onUiNotice(const UiNotice& notice) override {
            if (notice.kind == UiNotice::Kind::lightChosen) lights.push_back(notice.value);
        }
    } heard;
    UiNotices notices;
    notices.subscribe(heard);
    choose(*panel->getLightList(), Panel::kLightEntryBase + 2);
    EXPECT_EQ(panel->getCurrentLightIndex(), 2);
    UiContext context;
    context.notices = &notices;
    panel->setCommandContext(&context);
    choose(*panel->getLightList(), Panel::kLightEntryBase + 1);
    EXPECT_EQ(panel->getCurrentLightIndex(), 1);
    EXPECT_EQ(heard.lights, std::vector<int>{1});
    panel->setCommandContext(nullptr);
}

TEST_F(OrvikLightPanelTest, AReplacedDocumentIsShownAndTheOldOneNeverTouched) {
    choose(*panel->getLightList(), Panel::kLightEntryBase + 2);
    LightX* old = light(2);
    // The scene manager tells the panel before the old scene goes; the frame manager resets
    // it afterwards.
    newDocument();
    EXPECT_EQ(panel->getPreviewSwatch(), nullptr);
    dragViewer(10, 10, {{50, 50}});
    panel->resetForNewScene();
    EXPECT_EQ(panel->getCurrentLightIndex(), 1);
    EXPECT_EQ(panel->getCurrentLight(), light(1));
    EXPECT_NE(panel->getCurrentLight(), old);
    ASSERT_NE(panel->getPreviewSwatch(), nullptr);
    EXPECT_EQ(panel->getPreviewSwatch()->getLight(), light(1));
    const Vector3 before = light(1)->getTransform().getRotate();
    dragViewer(10, 60, {{127, 60}});
    EXPECT_NEAR(light(1)->getTransform().getRotate()[1], before[1] + 360, 1e-9);
}

TEST_F(OrvikLightPanelTest, TheAllLightsSettingsAreTheRenderersAndTheLightsReadThem) {
    ViewRenderParams& params = scenes->getRenderer().params;
    // The ray menu takes choices while ray tracing is on, the occlusion controls while occlusion
    // is (disabled, they take no input at all).
    struct Case {
        const char* what;
        std::function<void(Panel&)> gesture;
        std::function<bool(const ViewRenderParams&)> holds;
        bool rayTraced = false;
        int occlusion = 1;
    };
    const Case cases[] = {
        {"all shadows disabled", [](Panel& p) { tick(*p.getDisableShadowsBox(), true); },
         [](const ViewRenderParams& r) { return r.castShadows == 0; }},
        {"transparent shadows", [](Panel& p) { tick(*p.getTransparentShadowsBox(), true); },
         [](const ViewRenderParams& r) { return r.transparentShadows == 1; }},
        {"ray traced shadows", [](Panel& p) { tick(*p.getRayTraceBox(), true); },
         [](const ViewRenderParams& r) { return r.rayTraceShadows == 1; }},
        {"64 shadow rays", [](Panel& p) { choose(*p.getShadowRaysMenu(), 5); },
         [](const ViewRenderParams& r) { return r.shadowRays == 64; }, true},
        {"1 shadow ray", [](Panel& p) { choose(*p.getShadowRaysMenu(), 1); },
         [](const ViewRenderParams& r) { return r.shadowRays == 1; }, true},
        {"the ray menu takes nothing while ray tracing is off",
         [](Panel& p) { choose(*p.getShadowRaysMenu(), 5); },
         [](const ViewRenderParams& r) { return r.shadowRays == 36; }},
        {"occlusion on, faster", [](Panel& p) { tick(*p.getOcclusionBox(), true); },
         [](const ViewRenderParams& r) { return r.ambientOcclusion == 2; }},
        {"occlusion more accurate", [](Panel& p) { choose(*p.getOcclusionQualityMenu(), 3); },
         [](const ViewRenderParams& r) { return r.ambientOcclusion == 3; }, false, 2},
        {"occlusion off", [](Panel& p) { tick(*p.getOcclusionBox(), false); },
         [](const ViewRenderParams& r) { return r.ambientOcclusion == 1; }, false, 3},
        {"144 occlusion rays", [](Panel& p) { choose(*p.getOcclusionRaysMenu(), 6); },
         [](const ViewRenderParams& r) { return r.ambientRays == 144; }, false, 2},
        {"occlusion distance",
         [](Panel& p) { dragSlider(*p.getOcclusionDistanceSlider(), {20, 250}); },
         [](const ViewRenderParams& r) { return r.ambientDistance == 250; }, false, 2},
        {"occlusion darkness",
         [](Panel& p) { dragSlider(*p.getOcclusionDarknessSlider(), {80, 35}); },
         [](const ViewRenderParams& r) { return std::fabs(r.ambientDarkness - 0.35) < 1e-12; },
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        params = ViewRenderParams();
        params.castShadows = 1;
        params.rayTraceShadows = c.rayTraced;
        params.ambientOcclusion = c.occlusion;
        panel->refresh(0);
        const int undoBefore = undoCount();
        c.gesture(*panel);
        EXPECT_TRUE(c.holds(params));
        EXPECT_EQ(undoCount(), undoBefore);
    }

    // The menus show a count of no item as "36 rays", and the occlusion controls follow the box.
    params.shadowRays = 100;
    params.ambientOcclusion = 1;
    panel->refresh(0);
    EXPECT_EQ(panel->getShadowRaysMenu()->getSelectedValue(), 4);
    EXPECT_TRUE(panel->getOcclusionQualityMenu()->isDisabled());
    EXPECT_TRUE(panel->getOcclusionDarknessSlider()->isDisabled());

    // The lights' shadows read the document's settings.
    AppManagers managers;
    managers.sceneManager = scenes.get();
    AppObjectServices objects(managers);
    params.castShadows = 0;
    params.shadowRays = 144;
    params.rayTraceShadows = 1;
    params.transparentShadows = 1;
    const LightShadowSettings read = objects.lightShadowSettings();
    EXPECT_FALSE(read.renderShadows);
    EXPECT_EQ(read.numShadowRays, 144);
    EXPECT_TRUE(read.rayTraceShadows);
    EXPECT_TRUE(read.shadowsHaveTransparency);
}

// The scene manager's services answering the test's scene manager, which the light manager reads
// its light bin from.
class LightBinSceneServices : public SceneManagerServices {
  public:
    OrvikSceneManager* sceneManager() override { return manager; }
    OrvikSceneManager* manager = nullptr;
};

// A light manager whose bin the scene manager's light-bin scene holds, reached by the swatch
// libraries as the program's are: what the editor's bin command and drops go to. The scene
// manager's reserved scenes are prepared first.
struct LightBin {
    explicit LightBin(OrvikSceneManager& scenes)
        : libraries([this](SwatchKind kind) { return peers.swatchManager(kind); }) {
        sceneServices.manager = &scenes;
        peers.lightManager = &lights;
        lights.connectManagers(peers);
    }
    LightBinSceneServices sceneServices;
    ScopedService<SceneManagerServices> installedScenes{sceneServices};
    OrvikLightManager lights;
    ManagerSet peers;
    SwatchManagerLibraries libraries;
    ScopedService<SwatchLibraryServices> installedLibraries{libraries};
};

TEST_F(OrvikLightPanelTest, SaveLightToBinListsACopyOfTheEditedLightAndWritesItsFile) {
    TestFolders folders;
    scenes->prepareReservedScenes();
    LightBin bin(*scenes);
    OrvikLightManager& lights = bin.lights;
    Panel editor(vqRect(0, 0, Panel::kContentWidth, Panel::kContentHeight), parent, *scenes,
                 &lights);

    choose(*editor.getLightList(), Panel::kLightEntryBase + 2);
    LightX& edited = *light(2);
    edited.setIntensity(0.35);
    const int undoBefore = undoCount();
    choose(*editor.getCommandsMenu(), Panel::kSaveToBinItem);
    ASSERT_EQ(lights.swatches().count(), 1);
    auto* swatch = static_cast<OrvikLightStyle*>(lights.swatches().at(0));
    LightX* copy = swatch->getLight();
    ASSERT_NE(copy, nullptr);
    // A copy in the light bin, placed in the first cell; the document's light is untouched.
    EXPECT_NE(copy, &edited);
    EXPECT_EQ(copy->getScene(), scenes->getLightBinScene());
    EXPECT_DOUBLE_EQ(copy->getIntensity(), 0.35);
    EXPECT_EQ(swatch->getBinRow(), 0);
    EXPECT_EQ(swatch->getBinColumn(), 0);
    EXPECT_EQ(undoCount(), undoBefore);
    // The library's folder holds the swatch's file.
    bool written = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.root()))
        written = written || entry.path().filename().string().find(swatch->getName()) == 0;
    EXPECT_TRUE(written) << "no file of the swatch " << swatch->getName();
}

// The panels as the light manager reaches them: the editor's preview swatch and swatch control,
// as the application's services answer them from the frame manager's Light Editor.
class LightEditorServices : public ManagerServices {
  public:
    OrvikLightStyle* editedLightSwatch() override {
        return editor ? editor->getPreviewSwatch() : nullptr;
    }
    SwatchControlView* lightEditorSwatchControl() override {
        return editor ? editor->getSwatchControl() : nullptr;
    }
    Panel* editor = nullptr;
};

// A light swatch of the bin dragged with the pointer onto the editor's swatch control: the edited
// light takes its settings (keeping its own on/off switch) in one undo step, and the control shows
// the edited light again.
TEST_F(OrvikLightPanelTest, ALightSwatchDroppedOnTheEditorsControlIsAppliedToTheEditedLight) {
    namespace T = platform::test;
    TestFolders folders;
    scenes->prepareReservedScenes();
    LightEditorServices editorServices;
    ScopedService<ManagerServices> installedEditor(editorServices);
    LightBin bin(*scenes);
    OrvikLightManager& lights = bin.lights;
    // In the place of the fixture's editor, which has no light manager.
    panel->hide();
    Panel editor(vqRect(0, 0, Panel::kContentWidth, Panel::kContentHeight), parent, *scenes,
                 &lights);
    editor.show();
    editorServices.editor = &editor;
    ASSERT_EQ(editor.getSwatchControl()->getId(), Panel::kSwatchId);
    vqRect place;
    editor.getSwatchControl()->getRect(place);
    EXPECT_EQ(place, vqRect(221, 30, 281, 90));

    // A red light saved to the bin, then the document's light put back.
    LightX& source = *light(1);
    const LightFields sourceBefore = fieldsOf(source);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    source.setColor(red);
    source.setIntensity(0.25);
    OrvikLightStyle* swatch =
        lights.createSwatchForLight(source, SwatchList::kFirstFree, SwatchList::kFirstFree);
    ASSERT_NE(swatch, nullptr);
    source.setColor(&sourceBefore.red);
    choose(*editor.getLightList(), Panel::kLightEntryBase + 2);
    LightX& edited = *light(2);
    edited.setVisible(false);
    const LightFields before = fieldsOf(edited);
    ASSERT_EQ(editor.getSwatchControl()->shownSwatch(), editor.getPreviewSwatch());
    const int undoBefore = undoCount();

    // The bin's cell that shows it, in a free place of the editor between the on/off box and the
    // editor's own control.
    OrvikSwatchControl cell(vqRect(165, 40, 205, 80), &editor, 11200,
                            OrvikSwatchControlOptions{.kind = SwatchControlView::kLightKind,
                                                      .insertable = true,
                                                      .manager = &lights});
    cell.setBinPosition(swatch->getBinRow(), swatch->getBinColumn());
    cell.setSwatch(swatch, false);
    cell.show();
    const platform::Point end = platform::mapPoint(editor.getSwatchControl()->getNativeHandle(),
                                                   cell.getNativeHandle(), {30, 30});
    for (auto [action, at] : {std::pair{T::MouseAction::LeftDown, platform::Point{20, 20}},
                              std::pair{T::MouseAction::Move, platform::Point{28, 28}},
                              std::pair{T::MouseAction::Move, end},
                              std::pair{T::MouseAction::LeftUp, end}}) {
        T::mouse(cell.getNativeHandle(), action, at);
        T::pumpUntilIdle();
    }
    deliver();
    editor.refresh(0);

    EXPECT_FLOAT_EQ(edited.getColor()[0], 1.0f);
    EXPECT_FLOAT_EQ(edited.getColor()[1], 0.0f);
    EXPECT_DOUBLE_EQ(edited.getIntensity(), 0.25);
    EXPECT_FALSE(edited.isVisibleInTree()) << "the edited light keeps its on/off switch";
    EXPECT_EQ(undoCount(), undoBefore + 1);
    EXPECT_EQ(lights.swatches().count(), 1) << "the drop lists nothing new";
    EXPECT_EQ(editor.getSwatchControl()->shownSwatch(), editor.getPreviewSwatch());
    EXPECT_EQ(editor.getPreviewSwatch()->getLight(), &edited);
    EXPECT_DOUBLE_EQ(editor.getIntensitySlider()->getValue(), 25);
    applyUndoSnapshot(document());
    EXPECT_EQ(fieldsOf(*light(2)), before);
    // The document going takes the preview swatch, and the control lets go of it first.
    editor.releasePreviewSwatch();
    EXPECT_EQ(editor.getSwatchControl()->shownSwatch(), nullptr);
}

TEST(OrvikLightPanelRays, ItemsAndCountsMapBothWays) {
    struct Case {
        int item, count;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 4}, Case{3, 16}, Case{4, 36}, Case{5, 64},
                          Case{6, 144}, Case{7, 256}}) {
        EXPECT_EQ(Panel::rayCountOfItem(c.item), c.count);
        EXPECT_EQ(Panel::itemOfRayCount(c.count), c.item);
    }
    for (int item : {0, 8, -1}) EXPECT_EQ(Panel::rayCountOfItem(item), 36);
    for (int count : {0, 2, 100, 1000}) EXPECT_EQ(Panel::itemOfRayCount(count), 4);
}

}  // namespace orvik_light_panel_test
