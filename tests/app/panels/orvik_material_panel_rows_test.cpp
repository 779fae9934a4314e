// The Material Editor's channel rows over the edited material: the rows a style shows and how they
// stack, the values loaded into them, each edit of a row's control writing exactly its own field
// of its own channel in one undo step (a drag in one step too), refused and out-of-range values,
// the objects wearing the material told to render again, and the material shown again after an
// undo the editor did not make.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/materials_ui/orvik_material_channel_kinds.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "app/materials_ui/refraction_presets.h"
#include "app/panels/orvik_material_panel.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_x.h"
#include "materials/shader_image.h"
#include "tests/app/panels/material_editor_fixture.h"
#include "tests/support/counting_material_rays.h"
#include "tests/test_folders.h"
#include "tests/support/change_notice_recorder.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_control_change.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_slider.h"

namespace orvik_material_panel_rows_test {

using Panel = OrvikMaterialPanel;
using Fields = std::map<std::string, double>;

// Every setting of the material the rows edit, by a name of the channel and field.
Fields materialFields(const MaterialX& material) {
    Fields f;
    f["style"] = material.getStyle();
    for (int i = 0; i < MaterialX::kChannelCount; ++i) {
        const MaterialChannel& c = *material.getChannel(i);
        const std::string at = std::to_string(i) + ".";
        f[at + "active"] = c.isActive();
        f[at + "layers"] = c.getLayerCount();
        if (const auto* color = dynamic_cast<const MaterialChannelColor*>(&c)) {
            f[at + "base"] = color->getUseBaseColor();
            for (int k = 0; k < 4; ++k)
                f[at + "rgba" + std::to_string(k)] = color->getColor()[size_t(k)];
        } else if (const auto* specular = dynamic_cast<const MaterialChannelSpecular*>(&c)) {
            f[at + "sharpness"] = specular->getSharpness();
            f[at + "brightness"] = specular->getBrightness();
        } else if (const auto* bump = dynamic_cast<const MaterialChannelBump*>(&c)) {
            f[at + "amount"] = bump->getAmount();
        } else if (const auto* see = dynamic_cast<const MaterialChannelTransparency*>(&c)) {
            f[at + "amount"] = see->getAmount();
            f[at + "refraction"] = see->getRefraction();
            f[at + "rays"] = see->getNumRays();
            f[at + "spread"] = see->getSpread();
        } else if (const auto* mirror = dynamic_cast<const MaterialChannelReflectivity*>(&c)) {
            f[at + "amount"] = mirror->getAmount();
            f[at + "raytrace"] = mirror->getRaytraceAmount();
            f[at + "rays"] = mirror->getNumRays();
            f[at + "spread"] = mirror->getSpread();
            f[at + "falloffStart"] = mirror->getFalloffStart();
            f[at + "falloffEnd"] = mirror->getFalloffEnd();
        }
    }
    return f;
}

// The names of the fields that differ.
std::vector<std::string> changedFields(const Fields& before, const Fields& after) {
    std::vector<std::string> changed;
    for (const auto& [name, value] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != value) changed.push_back(name);
    }
    return changed;
}

class MaterialRowsTest : public material_editor_test::MaterialEditorTest {
  public:
    MaterialX& material() { return *panel->editedMaterial(); }
    OrvikMaterialChannel& row(int index) { return *panel->getRow(index); }
    template <typename Kind>
    Kind& rowAs(int index) {
        return dynamic_cast<Kind&>(row(index));
    }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(document(), undo, redo);
        return undo;
    }
    // A control of a row reports a value in a phase, as when the user sets it.
    static void report(vqControl& control, vqChangeValue value,
                       vqChangePhase phase = vqChangePhase::single) {
        vqControlChange change;
        change.value = std::move(value);
        change.phase = phase;
        control.notifyParent(change);
    }
    // A slider set to the value and reported.
    static void slide(vqSlider& slider, double value,
                      vqChangePhase phase = vqChangePhase::single) {
        slider.setValueRaw(value);
        report(slider, value, phase);
    }
    // An item of a menu chosen: the menu selects it, then tells its row.
    static void pick(vqMenu& menu, int value) {
        menu.selectItemById(value);
        report(menu, vqMenuChoice{menu.findIndexOfValue(value), value});
    }
    // The two handles of a two-handled slider set and reported.
    static void slideBoth(vqSlider& slider, double first, double second,
                          vqChangePhase phase = vqChangePhase::single) {
        slider.setValueRaw(first);
        slider.setSecondValue(second);
        report(slider, Vector2{slider.getValue(), slider.getSecondValue()}, phase);
    }
    OrvikMaterialChannelTransparency& transparencyRow(int index = 3) {
        return rowAs<OrvikMaterialChannelTransparency>(index);
    }
    OrvikMaterialChannelReflectivity& reflectivityRow(int index = 4) {
        return rowAs<OrvikMaterialChannelReflectivity>(index);
    }
    // A check box clicked.
    static void toggle(vqCheckbox& box) {
        if (box.isChecked()) box.uncheck();
        else box.check();
        report(box, box.isChecked());
    }
    // Transparency and reflectivity values that no percentage holds exactly; the reflectivity
    // with a layer, so that its amount can be set. Either the material is seen through or its
    // reflections are traced (then the controls of the traced look are not greyed). One ray
    // each, so that choosing a count from the rays menus changes the field, and so that the many
    // edits of the tables render their swatches quickly (a material both seen through and traced
    // with its full rays has its own test).
    void setRayTracedValues(int set, bool reflectionsTraced = false) {
        MaterialChannelTransparency& see = *material().transparencyChannel(set);
        see.setAmount(reflectionsTraced ? 0.0 : 0.237);
        see.setRefraction(1.52);
        see.setNumRays(1);
        see.setSpread(7.7);
        MaterialChannelReflectivity& mirror = *material().reflectivityChannel(set);
        if (mirror.getLayerCount() == 0) mirror.addLayer();
        mirror.setAmount(0.123);
        mirror.setRaytraceAmount(reflectionsTraced ? 0.333 : 0.0);
        mirror.setNumRays(1);
        mirror.setSpread(5.5);
        mirror.setFalloffStart(50);
        mirror.setFalloffEnd(400);
    }
    // The material's style set and the editor showing it.
    void showStyle(int style) {
        material().setStyle(style);
        panel->showEditedMaterial();
    }
};

TEST_F(MaterialRowsTest, EachStyleShowsItsRowsStackedBelowTheDivider) {
    struct Case {
        int style;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {MaterialX::kStandard, {0, 1, 2, 3, 4}},
        {MaterialX::kAbsolute, {0, 2, 3, 4}},
        {MaterialX::kCartoon, {0, 1, 2, 3, 4}},
        {MaterialX::kMatte, {}},
        {MaterialX::kShadowCatcher, {}},
        {MaterialX::kWireframe, {0, 1, 2, 3, 4}},
        {MaterialX::kHiddenLine, {0, 1, 2, 3, 4}},
        {MaterialX::kFresnel, {0, 5, 1, 6, 2, 7, 3, 8, 4, 9}},
        {12, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        showStyle(c.style);
        std::vector<int> shown;
        for (OrvikMaterialChannel* r : panel->getVisibleRows())
            shown.push_back(r->getId() - Panel::kFirstRowId);
        EXPECT_EQ(shown, c.rows);
        // Closed rows 2 apart from y 105; the content ends 5 below the last.
        int y = 105;
        for (OrvikMaterialChannel* r : panel->getVisibleRows()) {
            vqRect place;
            r->getRect(place);
            EXPECT_EQ(place.top(), y);
            EXPECT_EQ(place.left(), 10);
            EXPECT_EQ(place.width(), 343);
            y = place.bottom() + 2;
        }
        EXPECT_EQ(panel->getContentHeight(), c.rows.empty() ? 110 : y + 5);
    }
    // The row titles: the second set's are numbered.
    EXPECT_STREQ(row(5).getActiveBox()->getLabel(), "Color 2");
    EXPECT_STREQ(row(4).getActiveBox()->getLabel(), "Reflectivity");
}

TEST_F(MaterialRowsTest, TheRowsShowTheChannelsValues) {
    MaterialX& m = material();
    m.colorChannel()->setColor({0.25f, 0.5f, 0.75f, 1.0f});
    m.colorChannel()->setUseBaseColor(false);
    m.specularChannel()->setSharpness(35);
    m.specularChannel()->setBrightness(0.6);
    m.bumpChannel()->setAmount(-0.4);
    m.specularChannel()->setActive(false);
    panel->showEditedMaterial();
    auto& color = rowAs<OrvikMaterialChannelColor>(0);
    EXPECT_FALSE(color.isBaseColorOn());
    EXPECT_NEAR(color.getBaseColor()[2], 0.75, 1.0 / 65535);
    auto& specular = rowAs<OrvikMaterialChannelDoubleSlider>(1);
    EXPECT_EQ(specular.getFirstValue(), 35);
    EXPECT_NEAR(specular.getSecondValue(), 60, 1e-9);
    EXPECT_FALSE(specular.isActive());
    auto& bump = rowAs<OrvikMaterialChannelSingleSlider>(2);
    EXPECT_NEAR(bump.getSliderValue(), -40, 1e-9);
    // The bumpiness scales the layers: without one it is greyed.
    EXPECT_TRUE(bump.slider()->isDisabled());
    m.bumpChannel()->addLayer();
    panel->showEditedMaterial();
    EXPECT_FALSE(bump.slider()->isDisabled());
    EXPECT_EQ(bump.getBlockCount(), 1);
}

// Each edit through a row's control: the one field it stands for changes, and one undo brings
// the whole material back.
TEST_F(MaterialRowsTest, AnEditOfARowControlChangesExactlyItsFieldInOneUndoStep) {
    struct Case {
        const char* label;
        int style;
        std::function<void(MaterialRowsTest&)> edit;
        std::vector<std::string> changed;
        std::function<bool(const MaterialX&)> holds;
    };
    const Case cases[] = {
        {"the base colour", MaterialX::kStandard,
         [](MaterialRowsTest& t) {
             vqColorControl& swatch = *t.rowAs<OrvikMaterialChannelColor>(0).colorSwatch();
             const vqColor red(65280, 0, 0, vqColor::kRGB);
             swatch.setColor(red);
             report(swatch, red);
         },
         {"0.rgba0", "0.rgba1", "0.rgba2"},
         [](const MaterialX& m) {
             return std::fabs(m.colorChannel()->getColor()[0] - 65280.0f / 65535) < 1e-6;
         }},
        {"the Base Color box", MaterialX::kStandard,
         [](MaterialRowsTest& t) { toggle(*t.rowAs<OrvikMaterialChannelColor>(0).baseColorBox()); },
         {"0.base"},
         [](const MaterialX& m) { return !m.colorChannel()->getUseBaseColor(); }},
        {"the colour row's on/off box", MaterialX::kStandard,
         [](MaterialRowsTest& t) { toggle(*t.row(0).getActiveBox()); },
         {"0.active"},
         [](const MaterialX& m) { return !m.colorChannel()->isActive(); }},
        {"the highlight sharpness", MaterialX::kStandard,
         [](MaterialRowsTest& t) {
             slide(*t.rowAs<OrvikMaterialChannelDoubleSlider>(1).firstSlider(), 40);
         },
         {"1.sharpness"},
         [](const MaterialX& m) { return m.specularChannel()->getSharpness() == 40; }},
        {"the highlight brightness", MaterialX::kStandard,
         [](MaterialRowsTest& t) {
             slide(*t.rowAs<OrvikMaterialChannelDoubleSlider>(1).secondSlider(), 55);
         },
         {"1.brightness"},
         [](const MaterialX& m) {
             return std::fabs(m.specularChannel()->getBrightness() - 0.55) < 1e-12;
         }},
        {"a layer added to the bump row", MaterialX::kStandard,
         [](MaterialRowsTest& t) { report(*t.row(2).getAddButton(), vqClick{1}); },
         {"2.layers"},
         [](const MaterialX& m) { return m.bumpChannel()->getLayerCount() == 1; }},
        {"the Fresnel second colour", MaterialX::kFresnel,
         [](MaterialRowsTest& t) { toggle(*t.rowAs<OrvikMaterialChannelColor>(5).baseColorBox()); },
         {"5.base"},
         [](const MaterialX& m) { return !m.colorChannel(1)->getUseBaseColor(); }},
        {"the Fresnel second brightness", MaterialX::kFresnel,
         [](MaterialRowsTest& t) {
             slide(*t.rowAs<OrvikMaterialChannelDoubleSlider>(6).secondSlider(), 90);
         },
         {"6.brightness"},
         [](const MaterialX& m) {
             return std::fabs(m.specularChannel(1)->getBrightness() - 0.9) < 1e-12;
         }},
        {"the transparency", MaterialX::kStandard,
         [](MaterialRowsTest& t) { slide(*t.transparencyRow().amountSlider(), 40); },
         {"3.amount"},
         [](const MaterialX& m) {
             return std::fabs(m.transparencyChannel()->getAmount() - 0.4) < 1e-12;
         }},
        {"the transparency row's on/off box", MaterialX::kStandard,
         [](MaterialRowsTest& t) { toggle(*t.row(3).getActiveBox()); },
         {"3.active"},
         [](const MaterialX& m) { return !m.transparencyChannel()->isActive(); }},
        {"a refraction preset", MaterialX::kStandard,
         [](MaterialRowsTest& t) { pick(*t.transparencyRow().refractionMenu(), 3); },
         {"3.refraction"},
         [](const MaterialX& m) { return m.transparencyChannel()->getRefraction() == 1.333; }},
        {"a refraction index typed in", MaterialX::kStandard,
         [](MaterialRowsTest& t) {
             t.answerNameDialog("1.7");
             pick(*t.transparencyRow().refractionMenu(), kCustomRefractionItem);
         },
         {"3.refraction"},
         [](const MaterialX& m) { return m.transparencyChannel()->getRefraction() == 1.7; }},
        {"the transparency's rays", MaterialX::kStandard,
         [](MaterialRowsTest& t) { pick(*t.transparencyRow().raysMenu(), 4); },
         {"3.rays"},
         [](const MaterialX& m) { return m.transparencyChannel()->getNumRays() == 4; }},
        {"the fuzzy transparency", MaterialX::kStandard,
         [](MaterialRowsTest& t) { slide(*t.transparencyRow().fuzzySlider(), 25); },
         {"3.spread"},
         [](const MaterialX& m) { return m.transparencyChannel()->getSpread() == 25; }},
        {"the reflectivity", MaterialX::kStandard,
         [](MaterialRowsTest& t) { slide(*t.reflectivityRow().amountSlider(), 70); },
         {"4.amount"},
         [](const MaterialX& m) {
             return std::fabs(m.reflectivityChannel()->getAmount() - 0.7) < 1e-12;
         }},
        {"the ray trace reflectivity", MaterialX::kStandard,
         [](MaterialRowsTest& t) { slide(*t.reflectivityRow().raytraceSlider(), 45); },
         {"4.raytrace"},
         [](const MaterialX& m) {
             return std::fabs(m.reflectivityChannel()->getRaytraceAmount() - 0.45) < 1e-12;
         }},
        {"the blurry reflections", MaterialX::kStandard,
         [](MaterialRowsTest& t) { slide(*t.reflectivityRow().blurrySlider(), 12); },
         {"4.spread"},
         [](const MaterialX& m) { return m.reflectivityChannel()->getSpread() == 12; }},
        {"the reflections' rays", MaterialX::kStandard,
         [](MaterialRowsTest& t) { pick(*t.reflectivityRow().raysMenu(), 4); },
         {"4.rays"},
         [](const MaterialX& m) { return m.reflectivityChannel()->getNumRays() == 4; }},
        {"the falloff's start", MaterialX::kStandard,
         [](MaterialRowsTest& t) { slideBoth(*t.reflectivityRow().falloffSlider(), 100, 400); },
         {"4.falloffStart"},
         [](const MaterialX& m) { return m.reflectivityChannel()->getFalloffStart() == 100; }},
        {"the falloff's end", MaterialX::kStandard,
         [](MaterialRowsTest& t) { slideBoth(*t.reflectivityRow().falloffSlider(), 50, 700); },
         {"4.falloffEnd"},
         [](const MaterialX& m) { return m.reflectivityChannel()->getFalloffEnd() == 700; }},
        {"the Fresnel second transparency", MaterialX::kFresnel,
         [](MaterialRowsTest& t) { slide(*t.transparencyRow(8).amountSlider(), 60); },
         {"8.amount"},
         [](const MaterialX& m) {
             return std::fabs(m.transparencyChannel(1)->getAmount() - 0.6) < 1e-12;
         }},
        {"the Fresnel second ray tracing", MaterialX::kFresnel,
         [](MaterialRowsTest& t) { slide(*t.reflectivityRow(9).raytraceSlider(), 80); },
         {"9.raytrace"},
         [](const MaterialX& m) {
             return std::fabs(m.reflectivityChannel(1)->getRaytraceAmount() - 0.8) < 1e-12;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Values that no swatch or percentage holds exactly, in both sets; the looks that rays
        // are traced for already fuzzy and blurry, so that their rays menus can be chosen from.
        for (int set : {0, 1}) {
            material().colorChannel(set)->setColor({0.3f, 0.6f, 0.9f, 1.0f});
            material().specularChannel(set)->setBrightness(0.237);
            material().specularChannel(set)->setSharpness(33.3);
            material().bumpChannel(set)->setAmount(0.123);
            setRayTracedValues(set, c.changed[0].starts_with("4.") ||
                                        c.changed[0].starts_with("9."));
        }
        showStyle(c.style);
        const Fields before = materialFields(material());
        const int undoBefore = undoCount();
        c.edit(*this);
        EXPECT_EQ(changedFields(before, materialFields(material())), c.changed);
        EXPECT_TRUE(c.holds(material()));
        EXPECT_EQ(undoCount(), undoBefore + 1);
        deliver();
        applyUndoSnapshot(document());
        deliver();
        EXPECT_TRUE(changedFields(before, materialFields(material())).empty());
    }
}

TEST_F(MaterialRowsTest, ADragIsOneUndoStepAndBadValuesLeaveTheFieldAlone) {
    vqSlider& brightness = *rowAs<OrvikMaterialChannelDoubleSlider>(1).secondSlider();
    const int undoBefore = undoCount();
    slide(brightness, 30, vqChangePhase::begins);
    for (double v : {35.0, 42.0, 50.0})
        slide(brightness, v, vqChangePhase::continues);
    EXPECT_NEAR(material().specularChannel()->getBrightness(), 0.5, 1e-12);
    slide(brightness, 60, vqChangePhase::ends);
    EXPECT_NEAR(material().specularChannel()->getBrightness(), 0.6, 1e-12);
    EXPECT_EQ(undoCount(), undoBefore + 1);
    // The next drag is a step of its own.
    slide(brightness, 70, vqChangePhase::begins);
    slide(brightness, 75, vqChangePhase::ends);
    EXPECT_EQ(undoCount(), undoBefore + 2);
    deliver();
    applyUndoSnapshot(document());
    deliver();
    EXPECT_NEAR(material().specularChannel()->getBrightness(), 0.6, 1e-12);
    applyUndoSnapshot(document());
    deliver();
    EXPECT_NEAR(material().specularChannel()->getBrightness(), 0.2, 1e-12);
    EXPECT_NEAR(brightness.getValue(), 20, 1e-9);

    // A value that is no number is refused and the slider shows the field again; one beyond the
    // slider's range is held at its end.
    struct Case {
        double given;
        double brightness;
        double shown;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{nan, 0.2, 20}, Case{inf, 0.2, 20}, Case{150, 1.0, 100},
                          Case{-5, 0.0, 0}}) {
        SCOPED_TRACE(c.given);
        slide(brightness, c.given);
        EXPECT_NEAR(material().specularChannel()->getBrightness(), c.brightness, 1e-12);
        EXPECT_NEAR(brightness.getValue(), c.shown, 1e-9);
        // Back to the start for the next case.
        slide(brightness, 20);
    }
}

TEST_F(MaterialRowsTest, TheRayTracedRowsShowTheirChannelsValuesAndGreyWhatIsNotTraced) {
    MaterialChannelTransparency& see = *material().transparencyChannel();
    see.setAmount(0.25);
    see.setRefraction(1.33);
    see.setNumRays(36);
    see.setSpread(0);
    panel->showEditedMaterial();
    auto& transparency = transparencyRow();
    EXPECT_NEAR(transparency.amountSlider()->getValue(), 25, 1e-9);
    EXPECT_EQ(transparency.getRefractionIndex(), 1.33);
    EXPECT_STREQ(transparency.refractionMenu()->getTitle(), "Custom (1.33)");
    EXPECT_EQ(chosenRayCount(*transparency.raysMenu()), 36);
    // Rays are traced only for a fuzzy look.
    EXPECT_TRUE(transparency.raysMenu()->isDisabled());
    // A count no item offers (a project may hold any) is shown as it is.
    see.setNumRays(2);
    see.setSpread(10);
    panel->showEditedMaterial();
    EXPECT_EQ(transparency.raysMenu()->labelText(), "2 rays");
    EXPECT_EQ(transparency.fuzzySlider()->getValue(), 10);
    EXPECT_FALSE(transparency.raysMenu()->isDisabled());

    struct Case {
        double raytrace, blurry;
        bool tracedEnabled, raysEnabled;  // the blurry and falloff sliders; the rays menu
    };
    MaterialChannelReflectivity& mirror = *material().reflectivityChannel();
    mirror.setAmount(0.5);
    mirror.setNumRays(256);
    mirror.setFalloffStart(120);
    mirror.setFalloffEnd(640);
    auto& reflectivity = reflectivityRow();
    for (const Case& c : {Case{0, 0, false, false}, Case{0, 30, false, false},
                          Case{0.2, 0, true, false}, Case{0.2, 30, true, true}}) {
        SCOPED_TRACE(std::to_string(c.raytrace) + " " + std::to_string(c.blurry));
        mirror.setRaytraceAmount(c.raytrace);
        mirror.setSpread(c.blurry);
        panel->showEditedMaterial();
        EXPECT_NEAR(reflectivity.amountSlider()->getValue(), 50, 1e-9);
        EXPECT_NEAR(reflectivity.raytraceSlider()->getValue(), c.raytrace * 100, 1e-9);
        EXPECT_EQ(reflectivity.blurrySlider()->getValue(), c.blurry);
        EXPECT_EQ(reflectivity.falloffSlider()->getValue(), 120);
        EXPECT_EQ(reflectivity.falloffSlider()->getSecondValue(), 640);
        EXPECT_EQ(chosenRayCount(*reflectivity.raysMenu()), 256);
        EXPECT_EQ(!reflectivity.blurrySlider()->isDisabled(), c.tracedEnabled);
        EXPECT_EQ(!reflectivity.falloffSlider()->isDisabled(), c.tracedEnabled);
        EXPECT_EQ(!reflectivity.raysMenu()->isDisabled(), c.raysEnabled);
        // The picture's amount scales the layers: without one it is greyed.
        EXPECT_TRUE(reflectivity.amountSlider()->isDisabled());
    }
    mirror.addLayer();
    panel->showEditedMaterial();
    EXPECT_FALSE(reflectivity.amountSlider()->isDisabled());
}

// A shader's dialog opened from its entry and cancelled changes nothing: the step recorded as it
// opened is taken back, so that the next undo takes back the edit before it. A picture chosen in
// it is one step.
TEST_F(MaterialRowsTest, ACancelledShaderDialogLeavesNoUndoStep) {
    namespace modal = platform::test;
    auto image = std::make_unique<ShaderImage>();
    image->setImagePath("/pictures/wood.png");
    material().colorChannel()->addLayer()->setColorShader(std::move(image));
    panel->showEditedMaterial();
    OrvikShaderBlock* entry = row(0).getBlock(0);
    ASSERT_NE(entry, nullptr);
    vqControl* settings = entry->findControl(OrvikShaderBlock::kRgbSettingsId);
    ASSERT_NE(settings, nullptr);
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "cancelled");
        const int undoBefore = undoCount();
        int asked = 0;
        modal::respond([&asked, chosen](const modal::ModalRequest& r) {
            ASSERT_NE(r.file, nullptr);
            ++asked;
            r.answer->how =
                chosen ? modal::ChooserAnswer::How::Path : modal::ChooserAnswer::How::Cancel;
            if (chosen) r.answer->path = testDataFolder() + "/reference/materials/channel-image.png";
        });
        report(*settings, vqClick{1});
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(undoCount(), undoBefore + (chosen ? 1 : 0));
    }
}

// The first click on an empty channel's thumbnail adds an image entry whose picture is asked for
// at once. Cancelled, the channel keeps its layers and no undo step is left, though the new
// entry's editor began a change of its own while it asked; chosen, the new layer is one step.
TEST_F(MaterialRowsTest, ANewImageEntrysCancelledPictureLeavesTheChannelAsItWas) {
    namespace modal = platform::test;
    panel->showEditedMaterial();
    OrvikMaterialChannel& colour = row(0);
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "cancelled");
        ASSERT_EQ(colour.getBlockCount(), 0);
        colour.deselectAll();
        const int undoBefore = undoCount();
        const int layersBefore = material().colorChannel()->getLayerCount();
        modal::respond([chosen](const modal::ModalRequest& r) {
            ASSERT_NE(r.file, nullptr);
            r.answer->how =
                chosen ? modal::ChooserAnswer::How::Path : modal::ChooserAnswer::How::Cancel;
            if (chosen) r.answer->path = testDataFolder() + "/reference/materials/channel-image.png";
        });
        report(*colour.getThumbnail(), true);
        EXPECT_EQ(colour.getBlockCount(), chosen ? 1 : 0);
        EXPECT_EQ(material().colorChannel()->getLayerCount(), layersBefore + (chosen ? 1 : 0));
        EXPECT_EQ(undoCount(), undoBefore + (chosen ? 1 : 0));
    }
}

TEST_F(MaterialRowsTest, TheRayTracedRowsTakeADragInOneStepAndRefuseBadValues) {
    setRayTracedValues(0, true);
    panel->showEditedMaterial();
    MaterialChannelReflectivity& mirror = *material().reflectivityChannel();
    vqSlider& falloff = *reflectivityRow().falloffSlider();
    const int undoBefore = undoCount();
    slideBoth(falloff, 60, 400, vqChangePhase::begins);
    slideBoth(falloff, 80, 500, vqChangePhase::continues);
    slideBoth(falloff, 90, 600, vqChangePhase::ends);
    EXPECT_EQ(mirror.getFalloffStart(), 90);
    EXPECT_EQ(mirror.getFalloffEnd(), 600);
    EXPECT_EQ(undoCount(), undoBefore + 1);
    deliver();
    applyUndoSnapshot(document());
    deliver();
    EXPECT_EQ(material().reflectivityChannel()->getFalloffStart(), 50);
    EXPECT_EQ(material().reflectivityChannel()->getFalloffEnd(), 400);
    EXPECT_EQ(falloff.getSecondValue(), 400);

    // A value that is no number is refused and the slider shows the field again; one beyond the
    // range is held at its end; the falloff's two distances are refused together.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        bool reflectionsTraced;  // else the material is seen through
        std::function<void(MaterialRowsTest&)> edit;
        std::map<std::string, double> fields;  // what the changed fields hold; none: unchanged
    };
    const Case cases[] = {
        {"a transparency of no number", false,
         [nan](MaterialRowsTest& t) { slide(*t.transparencyRow().amountSlider(), nan); }, {}},
        {"a transparency beyond its range", false,
         [](MaterialRowsTest& t) { slide(*t.transparencyRow().amountSlider(), 250); },
         {{"3.amount", 1.0}}},
        {"a fuzziness below its range", false,
         [](MaterialRowsTest& t) { slide(*t.transparencyRow().fuzzySlider(), -8); },
         {{"3.spread", 0.0}}},
        {"a ray tracing beyond any number", true,
         [inf](MaterialRowsTest& t) { slide(*t.reflectivityRow().raytraceSlider(), inf); }, {}},
        {"a falloff end of no number", true,
         [nan](MaterialRowsTest& t) {
             OrvikMaterialChannelReflectivity& row = t.reflectivityRow();
             row.falloffSlider()->setValueRaw(200);
             // The slider keeps its handles in order: no number reaches it only as a value
             // reported from a field.
             report(*row.falloffSlider(), Vector2{200, nan});
         },
         {{"4.falloffStart", 200.0}}},
        {"a falloff beyond its range", true,
         [](MaterialRowsTest& t) { slideBoth(*t.reflectivityRow().falloffSlider(), 300, 5000); },
         {{"4.falloffStart", 300.0}, {"4.falloffEnd", 1000.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRayTracedValues(0, c.reflectionsTraced);
        panel->showEditedMaterial();
        const Fields before = materialFields(material());
        c.edit(*this);
        const Fields after = materialFields(material());
        std::map<std::string, double> changed;
        for (const std::string& name : changedFields(before, after))
            changed[name] = after.at(name);
        EXPECT_EQ(changed, c.fields);
        // The rows show what the material holds.
        panel->showEditedMaterial();
        EXPECT_NEAR(transparencyRow().amountSlider()->getValue(),
                    material().transparencyChannel()->getAmount() * 100, 1e-9);
        EXPECT_NEAR(reflectivityRow().raytraceSlider()->getValue(),
                    material().reflectivityChannel()->getRaytraceAmount() * 100, 1e-9);
    }
}

// Glass that also mirrors, fuzzy with four rays and blurred with sixteen: each edit renders the
// swatch again, and the swatch's ray tree stays small (a few dozen rays a pixel, where every
// bounce once spread all its rays again and one edit took most of a minute).
TEST_F(MaterialRowsTest, AGlassMirrorWithItsFullRaysTakesEachEditAtOnce) {
    MaterialChannelTransparency& see = *material().transparencyChannel();
    see.setAmount(0.237);
    see.setRefraction(1.52);
    see.setNumRays(4);
    see.setSpread(7.7);
    MaterialChannelReflectivity& mirror = *material().reflectivityChannel();
    if (mirror.getLayerCount() == 0) mirror.addLayer();
    mirror.setAmount(0.123);
    mirror.setRaytraceAmount(0.333);
    mirror.setNumRays(16);
    mirror.setSpread(5.5);
    panel->showEditedMaterial();
    OrvikMaterialStyle& swatch = *panel->editedSwatch();
    const vqPicture* shown = swatch.getThumbnail(50, 50, nullptr);
    ASSERT_NE(shown, nullptr);
    const long pixels = long(shown->getWidth()) * shown->getHeight();
    CountingMaterialRays counting;
    ScopedService<MaterialServices> installed(counting);

    struct Case {
        const char* label;
        std::function<void(MaterialRowsTest&)> edit;
        std::function<bool(const MaterialX&)> holds;
    };
    const Case cases[] = {
        {"the transparency",
         [](MaterialRowsTest& t) { slide(*t.transparencyRow().amountSlider(), 30); },
         [](const MaterialX& m) {
             return std::fabs(m.transparencyChannel()->getAmount() - 0.3) < 1e-12;
         }},
        {"the blurry reflections",
         [](MaterialRowsTest& t) { slide(*t.reflectivityRow().blurrySlider(), 12); },
         [](const MaterialX& m) { return m.reflectivityChannel()->getSpread() == 12; }},
        {"the transparency's rays",
         [](MaterialRowsTest& t) { pick(*t.transparencyRow().raysMenu(), 16); },
         [](const MaterialX& m) { return m.transparencyChannel()->getNumRays() == 16; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        counting.rays = 0;
        const int undoBefore = undoCount();
        c.edit(*this);
        EXPECT_TRUE(c.holds(material()));
        EXPECT_EQ(undoCount(), undoBefore + 1);
        EXPECT_FALSE(swatch.isThumbnailStale()) << "the swatch was rendered again";
        EXPECT_GT(counting.rays.load(), 0) << "with the ball's reflections traced";
        // At most four rays of each blur where the ball is seen, one of each per deeper hit, three
        // bounces: 8 x (1 + 2 + 4) rays a pixel.
        EXPECT_LE(counting.rays.load(), pixels * 56);
        deliver();
    }
}

// While a slider is dragged the swatch renders as a draft, one ray for each blur and a single
// bounce, so that the steps follow the pointer; the drag's end renders it in full again.
TEST_F(MaterialRowsTest, ADraggedSliderShowsADraftSwatchAndItsEndTheFullOne) {
    MaterialChannelReflectivity& mirror = *material().reflectivityChannel();
    if (mirror.getLayerCount() == 0) mirror.addLayer();
    mirror.setAmount(0.123);
    mirror.setRaytraceAmount(0.333);
    mirror.setNumRays(16);
    mirror.setSpread(5.5);
    panel->showEditedMaterial();
    OrvikMaterialStyle& swatch = *panel->editedSwatch();
    ASSERT_NE(swatch.getThumbnail(50, 50, nullptr), nullptr);
    CountingMaterialRays counting;
    ScopedService<MaterialServices> installed(counting);
    vqSlider& blurry = *reflectivityRow().blurrySlider();

    // The rays one report of the drag casts.
    auto raysOf = [&](double value, vqChangePhase phase) {
        counting.rays = 0;
        slide(blurry, value, phase);
        EXPECT_FALSE(swatch.isThumbnailStale()) << "the swatch was rendered again";
        EXPECT_FALSE(swatch.isDraftThumbnail()) << "the draft lasts for the render only";
        deliver();
        return counting.rays.load();
    };
    const long begun = raysOf(6, vqChangePhase::begins);
    const long step = raysOf(7, vqChangePhase::continues);
    const long ended = raysOf(8, vqChangePhase::ends);
    const long single = raysOf(9, vqChangePhase::single);
    EXPECT_GT(step, 0) << "the draft still traces the reflections";
    // Four rays a blur against one, and up to three bounces against one.
    EXPECT_GE(ended, 2 * step);
    EXPECT_GE(ended, 2 * begun);
    EXPECT_GE(single, 2 * step) << "a single change renders in full at once";
    EXPECT_EQ(material().reflectivityChannel()->getSpread(), 9);
}

TEST_F(MaterialRowsTest, ARefusedOrCancelledRefractionIndexLeavesTheMaterialAlone) {
    setRayTracedValues(0);
    panel->showEditedMaterial();
    vqMenu& menu = *transparencyRow().refractionMenu();
    const Fields before = materialFields(material());
    const int undoBefore = undoCount();
    // 0 is refused with the message and asked again; the second prompt is cancelled.
    answerNameDialog("0");
    answerNameDialog(std::nullopt);
    pick(menu, kCustomRefractionItem);
    EXPECT_EQ(material_editor_test::T::pendingResponders(), 0);
    EXPECT_EQ(messages, std::vector<std::string>{OrvikMaterialChannelTransparency::kRefractionRefused});
    // No number at all changes nothing either.
    answerNameDialog("nan");
    pick(menu, kCustomRefractionItem);
    EXPECT_TRUE(changedFields(before, materialFields(material())).empty());
    EXPECT_EQ(undoCount(), undoBefore);
    EXPECT_STREQ(menu.getTitle(), "Glass");
    // A preset by its name after all.
    pick(menu, 7);
    EXPECT_EQ(material().transparencyChannel()->getRefraction(), 2.417);
    EXPECT_STREQ(menu.getTitle(), "Diamond");
    EXPECT_EQ(undoCount(), undoBefore + 1);
}

TEST_F(MaterialRowsTest, TheObjectsWearingTheMaterialRenderAgainAfterAnEditAndAnUndo) {
    ObjectP* cube = cubeWearing(material());
    ObjectP* other = ObjectP::createCubeObject(&document(), "Other", 2, 2, 2);
    deliver();
    cube->clearUpdateFlag(0xFFFFFFFFu);
    other->clearUpdateFlag(0xFFFFFFFFu);
    ChangeNoticeRecorder heard(sceneManager().changes());
    auto appearanceOf = [&](const SceneMember* member) {
        return std::count_if(heard.heard.begin(), heard.heard.end(), [&](const ChangeNotice& n) {
            return n.kind == ChangeKind::appearance && n.member == member;
        });
    };

    slide(*rowAs<OrvikMaterialChannelDoubleSlider>(1).secondSlider(), 80);
    deliver();
    EXPECT_TRUE(cube->getUpdateFlags() & Object::kUpdateShading);
    EXPECT_FALSE(other->getUpdateFlags() & Object::kUpdateShading);
    // A value is read as the cube is drawn: its mesh stays as it is.
    EXPECT_FALSE(cube->getUpdateFlags() & Object::kUpdateRebuild);
    EXPECT_EQ(appearanceOf(cube), 1);
    EXPECT_EQ(appearanceOf(other), 0);
    EXPECT_TRUE(heard.heardKind(ChangeKind::swatches));

    // An undo the editor did not make: it shows the material again and the cube renders again.
    cube->clearUpdateFlag(0xFFFFFFFFu);
    heard.heard.clear();
    applyUndoSnapshot(document());
    deliver();
    EXPECT_NEAR(rowAs<OrvikMaterialChannelDoubleSlider>(1).getSecondValue(), 20, 1e-9);
    EXPECT_TRUE(cube->getUpdateFlags() & Object::kUpdateShading);
    EXPECT_EQ(appearanceOf(cube), 1);

    // A layer added may need other vertex data: the cube takes its stacks again.
    cube->clearUpdateFlag(0xFFFFFFFFu);
    report(*row(0).getAddButton(), vqClick{1});
    EXPECT_TRUE(cube->getUpdateFlags() & Object::kUpdateRebuild);
    EXPECT_FALSE(other->getUpdateFlags() & Object::kUpdateRebuild);
}

TEST_F(MaterialRowsTest, ARefractionIndexShowsItsPresetOrACustomTitle) {
    vqMenu menu(vqRect(0, 0, 158, 17), &windows->frame, 501);
    for (int item = 1; item <= 7; ++item)
        menu.addItem(("preset " + std::to_string(item)).c_str(), item);
    menu.addItem("Custom...", 100);
    struct Case {
        double index;
        int item;
        const char* title;
    };
    const Case cases[] = {
        {1.0, 1, "No Refraction"}, {1.31, 2, "Ice"},          {1.333, 3, "Water"},
        {1.33305, 3, "Water"},     {1.33, 100, "Custom (1.33)"}, {1.5, 100, "Custom (1.50)"},
        {1.40009, 4, "Plastic"},   {1.4002, 100, "Custom (1.40)"}, {2.417, 7, "Diamond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        showRefractionPreset(menu, c.index);
        EXPECT_EQ(menu.getSelectedValue(), c.item);
        EXPECT_STREQ(menu.getTitle(), c.title);
    }
}

}  // namespace orvik_material_panel_rows_test
