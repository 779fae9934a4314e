// The generated shader settings dialog on the headless window layer, over the real editors'
// entry lists: each kind of entry's control changes the shader as the user moves it, a command
// menu's choice reaches the shader once, the layout's ids and buttons, the preview's three
// display modes, and the editors run through the dialog end to end (OK keeps, Cancel restores,
// the dialog opens where it was closed).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/dialogs/orvik_shader_dialog.h"
#include "materials/shader_grid.h"
#include "materials/shader_noise_perlin.h"
#include "materials/shader_noise_worley.h"
#include "materials/shader_param.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"

namespace shader_dialog_test {

namespace T = platform::test;
using Dialog = OrvikShaderDialog;

// Rows of the grid editor and of the cloudy noise editor.
enum : int {
    kGridPresets = 0,
    kGridLayout = 2,
    kGridHVisible = 4,
    kGridHColor = 5,
    kGridHOpacity = 6,
    kGridHWidth = 8,
    kGridVVisible = 12
};
enum : int { kPerlinPoints = 10, kPerlinSeed = 17, kWorleyMethod = 3, kWorleyRings = 15 };

// A window that counts the commands the dialog sends it.
class ApplyTarget : public vqWindow {
  public:
    ApplyTarget()
        : vqWindow(vqRect(0, 0, 300, 200), nullptr, "Material Editor",
                   vqWindowOptions{.visible = false, .topLevel = true}) {
        create();
    }
    bool onCommand(vqEvent& event) override {
        if (event.id == 77) ++heard;
        return true;
    }
    int heard = 0;
};

class ShaderDialogTest : public apptest::AppTest {
  protected:
    std::unique_ptr<Dialog> open(Shader& shader, ShaderParamEntries& entries,
                                 vqWindow* target = nullptr) {
        return std::make_unique<Dialog>(vqRect(60, 40, 60 + 485, 40 + 800), "Grid Editor", shader,
                                        entries, target, 77);
    }
    // What a control tells the dialog when the user moves it to its new value.
    static void report(Dialog& d, int entry, vqChangeValue value) {
        vqWindow* control = d.entryControl(entry);
        vqControlChange change;
        change.value = std::move(value);
        change.id = d.entryFirstId(entry);
        d.onControlChange(*static_cast<vqControl*>(control), change);
    }
    static void moveSlider(Dialog& d, int entry, double value) {
        static_cast<vqSlider*>(d.entryControl(entry))->setValueRaw(value);
        report(d, entry, value);
    }
    static void chooseItem(Dialog& d, int entry, int value) {
        auto* menu = static_cast<vqMenu*>(d.entryControl(entry));
        menu->selectItemById(value);
        report(d, entry, vqMenuChoice{menu->findIndexOfValue(value), value});
    }
};

TEST_F(ShaderDialogTest, EachKindOfEntryChangesTheShaderAsItsControlMoves) {
    struct Case {
        const char* name;
        std::function<void(Dialog&)> act;
        std::function<bool(const GridPreset&)> changed;
    };
    const Case cases[] = {
        {"check box: the horizontal lines hidden",
         [](Dialog& d) {
             static_cast<vqCheckbox*>(d.entryControl(kGridHVisible))->uncheck();
             report(d, kGridHVisible, false);
         },
         [](const GridPreset& p) { return !p.hVisible; }},
        {"slider: the line width", [](Dialog& d) { moveSlider(d, kGridHWidth, 7.5); },
         [](const GridPreset& p) { return p.hWidth == 7.5; }},
        {"opacity slider: only the colour's alpha",
         [](Dialog& d) { moveSlider(d, kGridHOpacity, 0.25); },
         [](const GridPreset& p) {
             // The swatch keeps 16-bit channels.
             return p.hColor[3] == 0.25f && std::abs(p.hColor[0] - 0.2f) < 1e-5f &&
                    std::abs(p.hColor[2] - 0.62f) < 1e-5f;
         }},
        {"colour: red, green and blue, its opacity kept",
         [](Dialog& d) {
             const vqColor red(65535, 0, 0, vqColor::kRGB);
             static_cast<vqColorControl*>(d.entryControl(kGridHColor))->setColor(red);
             report(d, kGridHColor, red);
         },
         [](const GridPreset& p) {
             return p.hColor[0] == 1.0f && p.hColor[1] == 0.0f && p.hColor[2] == 0.0f &&
                    p.hColor[3] == 1.0f;
         }},
        {"menu: the layout",
         [](Dialog& d) { chooseItem(d, kGridLayout, ShaderGrid::kRadialSquares); },
         [](const GridPreset& p) { return p.style == ShaderGrid::kRadialSquares; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShaderGrid grid;
        ShaderParamEntries entries;
        grid.fillEditorParams(entries);
        ApplyTarget target;
        auto dialog = open(grid, entries, &target);
        ASSERT_FALSE(c.changed(grid.settings())) << "the shader had the value already";
        c.act(*dialog);
        EXPECT_TRUE(c.changed(grid.settings()));
        EXPECT_EQ(target.heard, 1) << "the opener follows each change";
    }

    // The two-handle slider and a whole-number slider, on the cloudy noise editor.
    ShaderNoisePerlin noise;
    ShaderParamEntries entries;
    noise.fillEditorParams(entries);
    auto dialog = open(noise, entries);
    auto* points = static_cast<vqSlider*>(dialog->entryControl(kPerlinPoints));
    points->setValueRaw(0.2);
    points->setSecondValue(0.6);
    report(*dialog, kPerlinPoints, Vector2{0.2, 0.6});
    EXPECT_EQ(noise.params().BlackPoint, 0.2);
    EXPECT_EQ(noise.params().WhitePoint, 0.6);
    moveSlider(*dialog, kPerlinSeed, 37.9);
    EXPECT_EQ(noise.params().Seed, 37u) << "the seed is the slider's whole part";

    // The cellular editor's whole-number rows truncate as well.
    ShaderNoiseWorley cells;
    ShaderParamEntries cellEntries;
    cells.fillEditorParams(cellEntries);
    auto cellDialog = open(cells, cellEntries);
    moveSlider(*cellDialog, kWorleyRings, 7.8);
    EXPECT_EQ(cells.params().RingComplexity, 7);
    chooseItem(*cellDialog, kWorleyMethod, 4);
    EXPECT_EQ(cells.params().Method, 4);
}

TEST_F(ShaderDialogTest, APresetReachesTheShaderOnceAndFillsTheRows) {
    ShaderGrid grid;
    ShaderParamEntries entries;
    grid.fillEditorParams(entries);
    auto dialog = open(grid, entries);
    const int target = 5;  // "Target", the fifth preset
    ASSERT_EQ(ShaderGrid::presets()[target - 1].presetName, "Target");
    chooseItem(*dialog, kGridPresets, target);
    EXPECT_EQ(grid.settings().style, ShaderGrid::kRadialCircles);
    EXPECT_FALSE(grid.settings().vVisible);
    EXPECT_EQ(entries.as<OrvikShaderParamMenu>(kGridPresets)->value,
              OrvikShaderParamMenu::kNoChoice);
    // The rows show the preset: the layout menu and the vertical lines' box.
    EXPECT_EQ(static_cast<vqMenu*>(dialog->entryControl(kGridLayout))->getSelectedValue(nullptr),
              ShaderGrid::kRadialCircles);
    EXPECT_FALSE(static_cast<vqCheckbox*>(dialog->entryControl(kGridVVisible))->isChecked());

    // The layout changed by hand, then another control: the preset does not come back.
    chooseItem(*dialog, kGridLayout, ShaderGrid::kGridPaper);
    moveSlider(*dialog, kGridHWidth, 3.0);
    EXPECT_EQ(grid.settings().style, ShaderGrid::kGridPaper);
    EXPECT_EQ(grid.settings().hWidth, 3.0);
}

TEST_F(ShaderDialogTest, EntriesTakeConsecutiveIdsAndApplyComesWithATarget) {
    ShaderNoisePerlin noise;
    ShaderParamEntries entries;
    noise.fillEditorParams(entries);
    ApplyTarget target;
    auto dialog = open(noise, entries, &target);
    // Presets (a bare menu), divider, type (a menu with its label), then colour 1 and its opacity.
    EXPECT_EQ(dialog->entryFirstId(0), 100);
    EXPECT_EQ(dialog->entryFirstId(1), 101);
    EXPECT_EQ(dialog->entryFirstId(2), 102);
    EXPECT_EQ(dialog->entryFirstId(3), 104) << "a labelled menu takes two ids";
    EXPECT_EQ(dialog->entryFirstId(4), 106) << "a colour takes its swatch's and its dropper's";
    EXPECT_NE(dialog->findControl(105), nullptr) << "the dropper";
    // Rows stand 5 pixels apart at the heights of their kinds.
    vqRect presets, divider;
    dialog->entryControl(0)->getRect(presets);
    dialog->entryControl(1)->getRect(divider);
    EXPECT_EQ(presets.top(), 5);
    EXPECT_EQ(divider.top(), 5 + 25 + 5 + 20 / 2 - 1);
    ASSERT_NE(dialog->applyButton(), nullptr);
    dialog->onControlChange(*dialog->applyButton(),
                            vqControlChange{vqClick{}, {}, Dialog::kApplyId});
    EXPECT_EQ(target.heard, 1);

    auto withoutTarget = open(noise, entries);
    EXPECT_EQ(withoutTarget->applyButton(), nullptr);
}

TEST_F(ShaderDialogTest, ThePreviewShowsColourAlphaOrBothOverTheCheckerboard) {
    // A fill of half-opaque black with no lines: every pixel the same colour.
    ShaderGrid grid;
    grid.settings().hVisible = grid.settings().vVisible = false;
    grid.settings().fillColor = {0.0f, 0.0f, 0.0f, 0.5f};
    ShaderParamEntries entries;
    grid.fillEditorParams(entries);
    auto dialog = open(grid, entries);
    struct Case {
        int box;
        float square0, square1;  // grey levels of a white square and of a grey one
    };
    const Case cases[] = {
        {Dialog::kShowRgbaId, 0.5f, 0.4f},
        {Dialog::kShowRgbId, 0.0f, 0.0f},
        {Dialog::kShowAlphaId, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        vqControl* box = static_cast<vqControl*>(dialog->findControl(c.box));
        ASSERT_NE(box, nullptr);
        dialog->onControlChange(*box, vqControlChange{true, {}, c.box});
        for (int b : {Dialog::kShowRgbaId, Dialog::kShowRgbId, Dialog::kShowAlphaId})
            EXPECT_EQ(static_cast<vqCheckbox*>(dialog->findControl(b))->isChecked(), b == c.box);
        const vqPicture* shown = dialog->preview()->getPicture();
        ASSERT_NE(shown, nullptr);
        float white[4], grey[4];
        shown->getPixel(2, 2, white);  // square (0, 0)
        shown->getPixel(10, 2, grey);  // square (1, 0)
        EXPECT_NEAR(white[0], c.square0, 1.5f / 255);
        EXPECT_NEAR(grey[0], c.square1, 1.5f / 255);
    }
}

// The editors through the dialog: the grid editor's line width moved and OK, the cloudy noise
// editor's preset and seed cancelled; the grid editor opens where it was closed.
TEST_F(ShaderDialogTest, AnEditorKeepsItsChangesWithOkAndTakesThemBackWithCancel) {
    ShaderGrid grid;
    int opened = 0;
    nextIdleStep = [&] {
        auto* d = dynamic_cast<Dialog*>(vqGetFocusWindow());
        ASSERT_NE(d, nullptr) << "the grid editor is not the focused window";
        ++opened;
        moveSlider(*d, kGridHWidth, 12.5);
        d->moveTo(120, 90);
        T::key(platform::Key::Return);
    };
    EXPECT_TRUE(grid.openEditor(nullptr, 0, 0, 0));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(grid.settings().hWidth, 12.5);

    ShaderGrid other;
    int x = 0, y = 0;
    nextIdleStep = [&] {
        auto* d = dynamic_cast<Dialog*>(vqGetFocusWindow());
        ASSERT_NE(d, nullptr);
        d->getScreenPosition(&x, &y);
        T::key(platform::Key::Escape);
    };
    EXPECT_FALSE(other.openEditor(nullptr, 0, 0, 0));
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 90);

    ShaderNoisePerlin noise;
    noise.params().Seed = 11;
    const std::unique_ptr<Shader> before = noise.clone();
    nextIdleStep = [&] {
        auto* d = dynamic_cast<Dialog*>(vqGetFocusWindow());
        ASSERT_NE(d, nullptr);
        chooseItem(*d, 0, 9);  // "Flames"
        EXPECT_EQ(noise.params().Type, PerlinNoiseParams::kMarble);
        EXPECT_EQ(noise.params().NumStripes, 3.0);
        moveSlider(*d, kPerlinSeed, 80);
        EXPECT_EQ(noise.params().Seed, 80u);
        d->sendCommand(Dialog::kCancelId, 0);
    };
    EXPECT_FALSE(noise.openEditor(nullptr, 0, 0, 0));
    EXPECT_TRUE(noise.isEqual(*before)) << "Cancel restores the shader";
    EXPECT_EQ(noise.params().Seed, 11u);
    // The noise tables went back with the seed: the pattern is the one before.
    for (double u : {0.1, 0.45, 0.8}) {
        float now[4], then[4];
        noise.evaluate(now, false, u, 0.3, u, 0.3, 0, false, 0, 0);
        before->evaluate(then, false, u, 0.3, u, 0.3, 0, false, 0, 0);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(now[k], then[k]);
    }
    ASSERT_FALSE(runaway);
}

}  // namespace shader_dialog_test
