// The Output panel on the headless window layer over a real scene manager: each control's change
// written into the renderer, the animation globals or the scene manager; the model shown again by
// a refresh; presets, the three arrangements, undo of motion blur, and refused input leaving the
// model as it was.

#include "app/panels/orvik_output_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "animation/anim_globals.h"
#include "app/app_services.h"
#include "app/command_lists/program_panels.h"
#include "app/commands/ui_context.h"
#include "app/panels/output_settings.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/document_dialogs.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "render/scene_renderer.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/window/vq_window.h"

namespace orvik_output_panel_test {

using Panel = OrvikOutputPanel;
using Arrangement = OrvikOutputPanel::Arrangement;

// The file dialog answers with a path chosen beforehand (none: cancelled).
class ChosenFile : public DocumentDialogs {
  public:
    bool chooseFileOfKind(int kind, const char*, std::string& path) override {
        askedKind = kind;
        if (!answer) return false;
        path = *answer;
        return true;
    }
    std::optional<std::string> answer;
    int askedKind = 0;
};

// Public: the cases of the tables below reach the fixture through lambdas.
class OrvikOutputPanelTest : public tktest::ControlHostTest {
  public:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell_);
        scenes = std::make_unique<OrvikSceneManager>();
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
        setSceneUndoDepth(*scenes->getDocumentScene(), 10);
        panel = std::make_unique<Panel>(parent, *scenes);
        panel->setRect(vqRect(0, 0, 295, 233));
        panel->show();
    }
    void TearDown() override {
        panel.reset();
        scenes.reset();
        installed_.reset();
        ControlHostTest::TearDown();
    }

    OrvikSceneRenderer& renderer() { return scenes->getRenderer(); }
    ViewRenderParams& params() { return renderer().params; }
    AnimGlobals& globals() { return *getAnimGlobals(scenes->getDocumentScene()); }

    // A menu choice as the user makes it: the item selected, then reported.
    static void choose(vqMenu& menu, int value) {
        menu.selectItemById(value);
        vqControlChange change;
        change.value = vqMenuChoice{menu.findIndexOfValue(value), value};
        menu.notifyParent(change);
    }
    // Text typed into a field and committed.
    static void type(vqEditField& field, const char* text) {
        field.setText(text);
        vqControlChange change;
        change.value = std::string(text);
        field.notifyParent(change);
    }
    void typeBatch(const char* text) {
        vqEditField& field = *panel->getBatchField()->getEditField();
        field.setText(text);
        vqControlChange change;
        change.value = std::string(text);
        panel->getBatchField()->notifyParent(change);
    }
    void slideShutter(double degrees) {
        panel->getShutterSlider()->setValueRaw(degrees);
        vqControlChange change;
        change.value = degrees;
        panel->getShutterSlider()->notifyParent(change);
    }
    // A control's change as the panel's handler takes it, under the control's id.
    bool take(int id, vqControlChange change) {
        change.id = id;
        return panel->takeChange(change);
    }
    int undoCount() {
        int undos = 0, redos = 0;
        getSceneUndoCounts(*scenes->getDocumentScene(), undos, redos);
        return undos;
    }
    static std::string fieldText(vqEditField& field) {
        char text[vqEditField::kReadLimit] = {};
        field.getText(text);
        return text;
    }
    static std::string selectedText(vqMenu& menu) {
        AString text;
        menu.getItemTextString(menu.findIndexOfValue(menu.getSelectedValue()), text);
        return text.c_str();
    }
    std::string writeBatchFile(const char* name, const std::string& text) {
        const std::string path = folders.path(name);
        std::ofstream(path) << text;
        return path;
    }

    TestFolders folders;
    UserMessagesRecorder messages;
    // The settings before a command, for the commands that must leave them.
    ViewRenderParams before;
    int pixelAspectBefore = 0, antiAliasBefore = 0;
    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<Panel> panel;

  private:
    AppShellServices appShell_;
    std::optional<ScopedService<vqShellServices>> installed_;
};

TEST_F(OrvikOutputPanelTest, EachControlWritesItsSettingIntoTheModel) {
    struct Case {
        const char* control;
        std::function<void(OrvikOutputPanelTest&)> change;
        std::function<void(OrvikOutputPanelTest&)> expect;
    };
    const Case cases[] = {
        {"width field", [](auto& t) { type(*t.panel->getWidthField(), "800"); },
         [](auto& t) {
             EXPECT_EQ(t.params().outputWidth, 800);
             EXPECT_EQ(t.params().frameWidth, 800);
         }},
        {"height field", [](auto& t) { type(*t.panel->getHeightField(), "333"); },
         [](auto& t) {
             EXPECT_EQ(t.params().outputHeight, 333);
             EXPECT_EQ(t.params().frameHeight, 333);
         }},
        {"alpha checkbox",
         [](auto& t) {
             t.panel->getAlphaCheckbox()->uncheck();
             vqControlChange change;
             change.value = false;
             t.panel->getAlphaCheckbox()->notifyParent(change);
         },
         [](auto& t) { EXPECT_EQ(t.params().flattenOnBackground, 1); }},
        {"pixel-aspect menu", [](auto& t) { choose(*t.panel->getPixelAspectMenu(), 4); },
         [](auto& t) { EXPECT_EQ(t.renderer().getPixelAspectPreset(), 4); }},
        {"anti-aliasing menu", [](auto& t) { choose(*t.panel->getAntiAliasMenu(), 10); },
         [](auto& t) { EXPECT_EQ(t.renderer().getAntiAliasPreset(), 10); }},
        {"renderer menu", [](auto& t) { choose(*t.panel->getRendererMenu(), 3); },
         [](auto& t) { EXPECT_EQ(t.params().renderMethod, 3); }},
        {"render-range menu, range", [](auto& t) { choose(*t.panel->getRenderRangeMenu(), 2); },
         [](auto& t) {
             EXPECT_EQ(t.params().renderWhat, 2);
             EXPECT_EQ(t.params().fieldMode, 4);
         }},
        {"render-range menu, fields",
         [](auto& t) { choose(*t.panel->getRenderRangeMenu(), 6); },
         [](auto& t) {
             EXPECT_EQ(t.params().renderWhat, 1);
             EXPECT_EQ(t.params().fieldMode, 6);
         }},
        {"motion-blur menu", [](auto& t) { choose(*t.panel->getMotionBlurMenu(), 8); },
         [](auto& t) {
             EXPECT_EQ(t.globals().getMotionBlurPasses(), 8);
             EXPECT_EQ(t.params().motionBlurPasses, 8);
             EXPECT_FALSE(t.panel->getShutterSlider()->isDisabled());
         }},
        {"shutter slider",
         [](auto& t) {
             choose(*t.panel->getMotionBlurMenu(), 4);
             t.slideShutter(90);
         },
         [](auto& t) {
             EXPECT_EQ(t.globals().getMotionBlurShutter(), 90);
             EXPECT_DOUBLE_EQ(t.params().motionBlurShutter, 0.25);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        TearDown();
        SetUp();
        c.change(*this);
        c.expect(*this);
        EXPECT_TRUE(messages.messages.empty());
    }
}

// The controls' changes as they reach the panel's handler (the control's id, the typed change,
// what the control shows): the setting each one writes, its result, and the changes that must
// write nothing.
TEST_F(OrvikOutputPanelTest, ChangesWriteTheSettingTheirValueCallsFor) {
    using namespace outputsettings;
    using Check = std::function<void(OrvikOutputPanelTest&)>;
    const auto committed = [] { return vqControlChange{.value = std::string("typed")}; };
    const auto tabbed = [] { return vqControlChange{.value = vqTabOut{}}; };
    const auto chosen = [](int value) { return vqControlChange{.value = vqMenuChoice{0, value}}; };
    const auto hovered = [] { return vqControlChange{.value = vqHover{true}}; };
    const auto shutter = [](double degrees, vqChangePhase phase) {
        return vqControlChange{.value = degrees, .phase = phase};
    };
    struct Case {
        const char* name;
        int id;
        vqControlChange change;
        Check prepare;  // what the control shows when it sends the command (null: as made)
        bool result;
        Check expect;
        int alerts = 0;
    };
    const auto typeWidth = [](const char* text) -> Check {
        return [text](auto& t) { t.panel->getWidthField()->setText(text); };
    };
    const auto select = [](vqMenu* (Panel::*menu)() const, int value) -> Check {
        return [menu, value](auto& t) { (t.panel.get()->*menu)()->selectItemById(value); };
    };
    const Check sizeUnchanged = [](auto& t) {
        EXPECT_EQ(t.params().outputWidth, t.before.outputWidth);
        EXPECT_EQ(t.params().outputHeight, t.before.outputHeight);
    };
    const Case cases[] = {
        {"width committed", Panel::kWidthId, committed(), typeWidth("800"), true,
         [](auto& t) {
             EXPECT_EQ(t.params().outputWidth, 800);
             EXPECT_EQ(t.params().frameWidth, 800);
             EXPECT_EQ(t.params().outputHeight, t.before.outputHeight);
         }},
        {"height committed at the limit", Panel::kHeightId, committed(),
         [](auto& t) { t.panel->getHeightField()->setText("4096"); }, true,
         [](auto& t) { EXPECT_EQ(t.params().outputHeight, 4096); }},
        {"width by Tab moves on to the height", Panel::kWidthId, tabbed(),
         typeWidth("640"), true,
         [](auto& t) {
             EXPECT_EQ(t.params().outputWidth, 640);
             EXPECT_EQ(vqGetFocusWindow(), t.panel->getHeightField());
         }},
        {"width empty", Panel::kWidthId, committed(), typeWidth(""), false, sizeUnchanged, 1},
        {"width zero", Panel::kWidthId, committed(), typeWidth("0"), false, sizeUnchanged, 1},
        {"width negative", Panel::kWidthId, committed(), typeWidth("-640"), false, sizeUnchanged, 1},
        {"width huge", Panel::kWidthId, committed(), typeWidth("1000000"), false, sizeUnchanged, 1},
        {"refused width by Tab keeps the focus", Panel::kWidthId, tabbed(),
         typeWidth("4097"), false,
         [](auto& t) {
             EXPECT_EQ(t.params().outputWidth, t.before.outputWidth);
             EXPECT_EQ(vqGetFocusWindow(), t.panel->getWidthField());
             EXPECT_EQ(fieldText(*t.panel->getWidthField()),
                       std::to_string(int(t.before.outputWidth)));
         },
         1},
        {"width hovered, no text taken", Panel::kWidthId, hovered(), typeWidth("800"), false,
         sizeUnchanged},
        {"preset", Panel::kPresetId, chosen(12), nullptr, true,
         [](auto& t) {
             EXPECT_EQ(t.params().outputWidth, 1440);
             EXPECT_EQ(t.params().outputHeight, 1080);
             EXPECT_EQ(t.renderer().getPixelAspectPreset(), 6);
         }},
        {"preset Custom", Panel::kPresetId, chosen(kCustomPreset), nullptr, true, sizeUnchanged},
        {"preset hovered, no choice", Panel::kPresetId, hovered(), nullptr, false,
         sizeUnchanged},
        {"alpha off", Panel::kAlphaId, vqControlChange{.value = false}, [](auto& t) { t.panel->getAlphaCheckbox()->uncheck(); },
         true, [](auto& t) { EXPECT_EQ(t.params().flattenOnBackground, 1); }},
        {"alpha on", Panel::kAlphaId, vqControlChange{.value = true},
         [](auto& t) {
             t.params().flattenOnBackground = 1;
             t.panel->getAlphaCheckbox()->check();
         },
         true, [](auto& t) { EXPECT_EQ(t.params().flattenOnBackground, 0); }},
        {"pixel aspect", Panel::kPixelAspectId, chosen(8), nullptr, true,
         [](auto& t) {
             EXPECT_EQ(t.renderer().getPixelAspectPreset(), 8);
             EXPECT_EQ(t.panel->getPresetMenu()->getSelectedValue(), kCustomPreset);
         }},
        {"pixel aspect hovered, no choice", Panel::kPixelAspectId, hovered(), nullptr, false,
         [](auto& t) { EXPECT_EQ(t.renderer().getPixelAspectPreset(), t.pixelAspectBefore); }},
        {"anti-aliasing", Panel::kAntiAliasId, chosen(10), nullptr, true,
         [](auto& t) { EXPECT_EQ(t.renderer().getAntiAliasPreset(), 10); }},
        {"anti-aliasing hovered, no choice", Panel::kAntiAliasId, hovered(), nullptr, false,
         [](auto& t) { EXPECT_EQ(t.renderer().getAntiAliasPreset(), t.antiAliasBefore); }},
        {"method", Panel::kRendererId, chosen(3), nullptr, true,
         [](auto& t) { EXPECT_EQ(t.params().renderMethod, 3); }},
        {"method hovered, no choice", Panel::kRendererId, hovered(), nullptr, false,
         [](auto& t) { EXPECT_EQ(t.params().renderMethod, t.before.renderMethod); }},
        {"range and fields from the menu's two groups", Panel::kRenderRangeId, chosen(6),
         [](auto& t) {
             t.panel->getRenderRangeMenu()->selectItemById(2);
             t.panel->getRenderRangeMenu()->selectItemById(6);
         },
         true,
         [](auto& t) {
             EXPECT_EQ(t.params().renderWhat, 2);
             EXPECT_EQ(t.params().fieldMode, 6);
         }},
        {"motion blur from the menu's choice", Panel::kMotionBlurId, chosen(8),
         select(&Panel::getMotionBlurMenu, 8), false,
         [](auto& t) {
             EXPECT_EQ(t.globals().getMotionBlurPasses(), 8);
             EXPECT_EQ(t.params().motionBlurPasses, 8);
             EXPECT_FALSE(t.panel->getShutterSlider()->isDisabled());
             EXPECT_EQ(t.undoCount(), 1);
         }},
        {"motion blur off greys the shutter", Panel::kMotionBlurId, chosen(1),
         [](auto& t) {
             t.globals().setMotionBlurPasses(6);
             t.panel->refreshPanel();
             t.panel->getMotionBlurMenu()->selectItemById(1);
         },
         false,
         [](auto& t) {
             EXPECT_EQ(t.globals().getMotionBlurPasses(), 1);
             EXPECT_TRUE(t.panel->getShutterSlider()->isDisabled());
         }},
        {"motion blur of the count it has is no edit", Panel::kMotionBlurId, chosen(1),
         select(&Panel::getMotionBlurMenu, 1), false,
         [](auto& t) {
             EXPECT_EQ(t.globals().getMotionBlurPasses(), 1);
             EXPECT_EQ(t.undoCount(), 0);
         }},
        {"shutter", Panel::kShutterId, shutter(90, vqChangePhase::single),
         [](auto& t) { t.panel->getShutterSlider()->setValueRaw(90); }, false,
         [](auto& t) {
             EXPECT_EQ(t.globals().getMotionBlurShutter(), 90);
             EXPECT_DOUBLE_EQ(t.params().motionBlurShutter, 0.25);
             EXPECT_EQ(t.undoCount(), 1);
         }},
        {"shutter drag's press records the state before it", Panel::kShutterId,
         shutter(90, vqChangePhase::begins), nullptr, false,
         [](auto& t) {
             EXPECT_EQ(t.globals().getMotionBlurShutter(), 90);
             ASSERT_EQ(t.undoCount(), 1);
             t.scenes->undo();
             EXPECT_EQ(t.globals().getMotionBlurShutter(), 180);
         }},
        {"shutter drag's later steps record nothing", Panel::kShutterId,
         shutter(120, vqChangePhase::continues), nullptr, false,
         [](auto& t) {
             EXPECT_EQ(t.globals().getMotionBlurShutter(), 120);
             EXPECT_EQ(t.undoCount(), 0);
         }},
        {"shutter hovered, no angle", Panel::kShutterId, hovered(), nullptr, false,
         [](auto& t) {
             EXPECT_EQ(t.globals().getMotionBlurShutter(), 180);
             EXPECT_EQ(t.undoCount(), 0);
         }},
        {"batch number by Tab is no commit", Panel::kBatchId, tabbed(),
         [](auto& t) {
             t.scenes->textVariableBatches.assign(3, {AString("x")});
             t.scenes->textVariableBatchNumber = 1;
             t.panel->getBatchField()->getEditField()->setText("2");
         },
         false, [](auto& t) { EXPECT_EQ(t.scenes->textVariableBatchNumber, 1); }},
        {"batch number committed", Panel::kBatchId, committed(),
         [](auto& t) {
             t.scenes->textVariableBatches.assign(3, {AString("x")});
             t.scenes->textVariableBatchNumber = 1;
             t.panel->getBatchField()->getEditField()->setText("3");
         },
         false, [](auto& t) { EXPECT_EQ(t.scenes->textVariableBatchNumber, 3); }},
        {"an id of no control", 3, committed(), nullptr, false, sizeUnchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        messages.messages.clear();
        before = params();
        pixelAspectBefore = renderer().getPixelAspectPreset();
        antiAliasBefore = renderer().getAntiAliasPreset();
        // Each case changes what a new panel shows.
        ASSERT_NE(before.outputWidth, 800);
        ASSERT_NE(pixelAspectBefore, 8);
        ASSERT_NE(antiAliasBefore, 10);
        ASSERT_NE(before.renderMethod, 3);
        if (c.prepare) c.prepare(*this);
        EXPECT_EQ(take(c.id, c.change), c.result);
        c.expect(*this);
        ASSERT_EQ(int(messages.messages.size()), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(messages.messages[0], renderSizeMessage(true));
        }
    }
}

TEST_F(OrvikOutputPanelTest, APresetSetsWidthHeightAndPixelAspectTogether) {
    choose(*panel->getPresetMenu(), 12);  // "HDV, 1440 x 1080"
    EXPECT_EQ(params().outputWidth, 1440);
    EXPECT_EQ(params().outputHeight, 1080);
    EXPECT_EQ(renderer().getPixelAspectPreset(), 6);
    EXPECT_EQ(fieldText(*panel->getWidthField()), "1440");
    EXPECT_EQ(fieldText(*panel->getHeightField()), "1080");
    EXPECT_EQ(selectedText(*panel->getPixelAspectMenu()), "HDV 1080/DVCPRO HD 720 (1.33)");

    choose(*panel->getPresetMenu(), 15);  // "HDTV, 1920 x 1080": square pixels again
    EXPECT_EQ(params().outputWidth, 1920);
    EXPECT_EQ(renderer().getPixelAspectPreset(), 1);
    EXPECT_EQ(panel->getPresetMenu()->getSelectedValue(), 15);

    // "Custom" keeps the size and shows the preset it matches.
    choose(*panel->getPresetMenu(), outputsettings::kCustomPreset);
    EXPECT_EQ(params().outputWidth, 1920);
    EXPECT_EQ(params().outputHeight, 1080);
    EXPECT_EQ(panel->getPresetMenu()->getSelectedValue(), 15);

    // A pixel aspect of its own makes the same size a custom one.
    choose(*panel->getPixelAspectMenu(), 8);
    EXPECT_EQ(panel->getPresetMenu()->getSelectedValue(), outputsettings::kCustomPreset);
}

TEST_F(OrvikOutputPanelTest, ARefreshShowsTheModel) {
    params().outputWidth = params().frameWidth = 720;
    params().outputHeight = params().frameHeight = 486;
    renderer().setPixelAspectPreset(3);
    renderer().setAntiAliasPreset(14);
    params().flattenOnBackground = 1;
    params().renderMethod = 2;
    params().renderWhat = 2;
    params().fieldMode = 5;
    globals().setMotionBlurPasses(24);
    globals().setMotionBlurShutter(90);
    scenes->textVariableFile = "/somewhere/a_thirty_characters_file_name.txt";
    scenes->textVariableBatches.assign(12, {AString("x")});
    scenes->textVariableBatchNumber = 7;
    panel->refreshPanel();

    EXPECT_EQ(fieldText(*panel->getWidthField()), "720");
    EXPECT_EQ(fieldText(*panel->getHeightField()), "486");
    EXPECT_EQ(selectedText(*panel->getPresetMenu()), "NTSC D1 Widescreen, 720 x 486");
    EXPECT_FALSE(panel->getAlphaCheckbox()->isChecked());
    EXPECT_EQ(panel->getPixelAspectMenu()->getSelectedValue(), 3);
    EXPECT_EQ(panel->getAntiAliasMenu()->getSelectedValue(), 14);
    EXPECT_EQ(panel->getRendererMenu()->getSelectedValue(), 2);
    int fields = 0;
    EXPECT_EQ(panel->getRenderRangeMenu()->getSelectedValue(&fields), 2);
    EXPECT_EQ(fields, 5);
    EXPECT_EQ(panel->getMotionBlurMenu()->getSelectedValue(), outputsettings::kCustomMotionBlur);
    EXPECT_FALSE(panel->getShutterSlider()->isDisabled());
    EXPECT_EQ(panel->getShutterSlider()->getValue(), 90);
    // The renderer's copy of motion blur follows the scene's.
    EXPECT_EQ(params().motionBlurPasses, 24);
    EXPECT_DOUBLE_EQ(params().motionBlurShutter, 0.25);
    EXPECT_STREQ(panel->getTextFileButton()->getName(), "a_thirty_characte...");
    EXPECT_EQ(panel->getBatchField()->getValue(), 7);
    EXPECT_STREQ(panel->getBatchCountCaption()->getName(), "of 12");

    // Square pixels make the size a custom one; one pass is "Off" and greys the shutter.
    renderer().setPixelAspectPreset(1);
    globals().setMotionBlurPasses(1);
    scenes->textVariableFile = "";
    scenes->textVariableBatches.clear();
    panel->refreshPanel();
    EXPECT_EQ(selectedText(*panel->getPresetMenu()), "Custom");
    EXPECT_EQ(selectedText(*panel->getMotionBlurMenu()), "Off");
    EXPECT_TRUE(panel->getShutterSlider()->isDisabled());
    EXPECT_STREQ(panel->getTextFileButton()->getName(), "Click to Choose...");
    EXPECT_STREQ(panel->getBatchCountCaption()->getName(), "");
}

TEST_F(OrvikOutputPanelTest, SizesInAnotherUnitAreShownAndTakenInThatUnit) {
    renderer().resolutionPreset = outputsettings::kUnitInches;
    renderer().renderDPI = 72;
    params().outputWidth = 720;
    params().outputHeight = 36;
    panel->refreshPanel();
    EXPECT_DOUBLE_EQ(panel->getWidthField()->getFloat(), 10.0);
    EXPECT_DOUBLE_EQ(panel->getHeightField()->getFloat(), 1.0);
    // The typed number is checked as typed: 100 inches passes and is 7200 pixels.
    type(*panel->getWidthField(), "100");
    EXPECT_EQ(params().outputWidth, 7200);
    EXPECT_EQ(params().outputHeight, 36);
}

TEST_F(OrvikOutputPanelTest, RefusedSizesLeaveTheModelAsItWas) {
    const char* const refused[] = {"0", "-5", "4097", "0.5", "abc", "12abc", ""};
    for (bool width : {true, false}) {
        for (const char* text : refused) {
            SCOPED_TRACE(std::string(width ? "width " : "height ") + text);
            messages.messages.clear();
            const double before = width ? params().outputWidth : params().outputHeight;
            vqEditField& field = width ? *panel->getWidthField() : *panel->getHeightField();
            type(field, text);
            EXPECT_EQ(width ? params().outputWidth : params().outputHeight, before);
            EXPECT_EQ(width ? params().frameWidth : params().frameHeight, before);
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0], outputsettings::renderSizeMessage(width));
            EXPECT_EQ(fieldText(field), std::to_string(int(before)));
        }
    }
    type(*panel->getWidthField(), "4096");
    EXPECT_EQ(params().outputWidth, 4096);
}

TEST_F(OrvikOutputPanelTest, BatchNumbersOutsideTheFilesBatchesAreRefused) {
    ChosenFile dialog;
    ScopedService<DocumentDialogs> installedDialog{dialog};
    dialog.answer = writeBatchFile("names.txt", "Ann\tParis\nBob\tRome\nCy\tOslo\n");
    vqControlChange click;
    click.value = vqClick{};
    panel->getTextFileButton()->notifyParent(click);
    EXPECT_EQ(dialog.askedKind, 31);
    EXPECT_EQ(scenes->getTextVariableBatchCount(), 3);
    EXPECT_STREQ(panel->getTextFileButton()->getName(), "names.txt");
    EXPECT_STREQ(panel->getBatchCountCaption()->getName(), "of 3");

    typeBatch("2");
    EXPECT_EQ(scenes->textVariableBatchNumber, 2);
    for (const char* text : {"0", "4", "99"}) {
        SCOPED_TRACE(text);
        typeBatch(text);
        EXPECT_EQ(scenes->textVariableBatchNumber, 2);
        EXPECT_EQ(panel->getBatchField()->getValue(), 2);
    }

    // A missing file is said, and the file in use stays.
    dialog.answer = folders.path("missing.txt");
    panel->getTextFileButton()->notifyParent(click);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].find("missing.txt"), std::string::npos);
    EXPECT_EQ(std::string(scenes->textVariableFile.c_str()), folders.path("names.txt"));
    EXPECT_EQ(scenes->getTextVariableBatchCount(), 3);
    // Choosing again starts at the first batch.
    EXPECT_EQ(scenes->textVariableBatchNumber, 1);
}

TEST_F(OrvikOutputPanelTest, UndoTakesMotionBlurBackAndTheRefreshShowsIt) {
    // The panel hears the document as the program's Output panel does.
    UiContext context;
    context.document = scenes.get();
    panel->listenForChanges(findPanelType(programPanels(), Panel::kPanelId)->listensTo);
    panel->setCommandContext(&context);
    choose(*panel->getMotionBlurMenu(), 16);
    slideShutter(45);
    ASSERT_EQ(globals().getMotionBlurPasses(), 16);
    int undos = 0, redos = 0;
    getSceneUndoCounts(*scenes->getDocumentScene(), undos, redos);
    EXPECT_EQ(undos, 2);
    scenes->undo();
    EXPECT_EQ(globals().getMotionBlurShutter(), 180);
    EXPECT_EQ(globals().getMotionBlurPasses(), 16);
    getSceneUndoCounts(*scenes->getDocumentScene(), undos, redos);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(redos, 1);
    scenes->undo();
    getSceneUndoCounts(*scenes->getDocumentScene(), undos, redos);
    EXPECT_EQ(undos, 0);
    EXPECT_EQ(globals().getMotionBlurPasses(), 1);
    // The undo's announcements, delivered, refresh the panel.
    scenes->changes().deliver();
    EXPECT_EQ(panel->getMotionBlurMenu()->getSelectedValue(), 1);
    EXPECT_EQ(params().motionBlurPasses, 1);
    EXPECT_TRUE(panel->getShutterSlider()->isDisabled());
    panel->setCommandContext(nullptr);
}

TEST_F(OrvikOutputPanelTest, TheSizeChoosesTheArrangementAndTheContentSize) {
    struct Case {
        int width, height;
        Arrangement arrangement;
        int contentWidth, contentHeight;
        vqRect renderMovie;
    };
    const Case cases[] = {
        {500, 120, Arrangement::row, 1300, 65, vqRect(155, 12, 295, 37)},
        {495, 120, Arrangement::twoColumns, 295, 233, vqRect(150, 12, 290, 37)},
        {170, 400, Arrangement::oneColumn, 150, 407, vqRect(5, 42, 145, 67)},
        {178, 400, Arrangement::twoColumns, 295, 233, vqRect(150, 12, 290, 37)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        panel->setRect(vqRect(0, 0, c.width, c.height));
        EXPECT_EQ(panel->arrangement(), c.arrangement);
        EXPECT_EQ(panel->getContentWidth(), c.contentWidth);
        EXPECT_EQ(panel->getContentHeight(), c.contentHeight);
        vqRect place;
        panel->getRenderMovieButton()->getRect(place);
        EXPECT_EQ(place.left(), c.renderMovie.left());
        EXPECT_EQ(place.top(), c.renderMovie.top());
        EXPECT_EQ(place.right(), c.renderMovie.right());
        EXPECT_EQ(place.bottom(), c.renderMovie.bottom());
    }
    // Both buttons render.
    EXPECT_FALSE(panel->getRenderFrameButton()->isDisabled());
    EXPECT_FALSE(panel->getRenderMovieButton()->isDisabled());
}

TEST(OutputSettings, PresetsAndLabels) {
    using namespace outputsettings;
    EXPECT_EQ(matchingResolutionPreset(720, 480, 2), 3);
    EXPECT_EQ(matchingResolutionPreset(720, 480, 3), 4);
    EXPECT_EQ(matchingResolutionPreset(720, 480, 1), kCustomPreset);
    EXPECT_EQ(matchingResolutionPreset(720.5, 480, 2), kCustomPreset);
    EXPECT_EQ(textFileButtonLabel("/a/exactly_twenty_c.txt"), "exactly_twenty_c.txt");
    EXPECT_EQ(textFileButtonLabel("/a/exactly_twenty_ch.txt"), "exactly_twenty_ch...");
    EXPECT_EQ(textFileButtonLabel("plain"), "plain");
    EXPECT_EQ(convertRenderSize(36, kUnitPixels, kUnitInches, 72), 1.0);
    EXPECT_EQ(convertRenderSize(10, kUnitPixels, kUnitInches, 72), 1.0);  // at least 1
    EXPECT_DOUBLE_EQ(convertRenderSize(25.4, kUnitMillimetres, kUnitPixels, 300), 300);
    EXPECT_DOUBLE_EQ(convertRenderSize(72, kUnitPoints, kUnitPixels, 150), 150);
}

}  // namespace orvik_output_panel_test
