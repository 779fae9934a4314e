// The shader entry in a window of the test's: where its controls are, loading a layer into them,
// each control worked with the mouse changing exactly its field of the entry's layer and telling
// the parent, the shader type menus, and the transform and blur dialogs answered as a user would.

#include "app/materials_ui/orvik_shader_block.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/orvik_transform_dialog.h"
#include "app/dialogs/orvik_value_dialog.h"
#include "core/transform.h"
#include "platform/ui/key.h"
#include "materials/shader_gradient.h"
#include "materials/shader_image.h"
#include "materials/shader_noise_worley.h"
#include "tests/app/materials_ui/material_rows_fixture.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_menu_slider.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_slider.h"

namespace {

using materialrows::colourLayer;
using materialrows::layerSettings;
using B = OrvikShaderBlock;
namespace test = platform::test;

constexpr int kShownEntryId = 100000;
constexpr int kShownEntryWidth = 310;  // in a row as wide as the Material Editor makes them

class ShaderEntryTest : public materialrows::MaterialRowsTest {
  protected:
    void TearDown() override {
        entry.reset();
        B::dialogMemory = B::DialogMemory{};
        MaterialRowsTest::TearDown();
    }
    B* make(bool grayscale = false) {
        entry = std::make_unique<B>(vqRect(10, 10, 10 + kShownEntryWidth, 10 + B::kHeight),
                                    host.get(), kShownEntryId, grayscale);
        test::pumpUntilIdle();
        log.clear();
        return entry.get();
    }
    std::vector<std::string> heardFromEntry() { return heard(kShownEntryId); }
    vqControl* control(int id) { return entry->findControl(id); }

    std::unique_ptr<B> entry;
};

TEST_F(ShaderEntryTest, ItsControlsStandAtTheirPlacesWithTheirPictures) {
    make();
    const int w = kShownEntryWidth;
    struct Case {
        int id;
        vqRect place;  // x, y, right, bottom
        int normalPicture, onPicture;
    } cases[] = {
        {B::kBlockThumbnailId, {5, 5, 41, 37}, 0, 0},
        {B::kActiveBoxId, {42, 1, 60, 19}, 0, 0},
        {B::kBlendControlId, {102, 6, 202, 30}, 0, 0},
        {B::kDeleteId, {w - 22, 5, w - 7, 20}, B::kDeletePicture, B::kDeletePicture},
        {B::kMoveDownId, {w - 37, 5, w - 22, 20}, B::kMoveDownPicture, B::kMoveDownPicture},
        {B::kMoveUpId, {w - 52, 5, w - 37, 20}, B::kMoveUpPicture, B::kMoveUpPicture},
        {B::kRgbThumbnailId, {53, 44, 89, 76}, 0, 0},
        {B::kRgbSettingsId, {91, 44, 105, 58}, B::kSettingsPicture, B::kSettingsPicture},
        {B::kRgbTransformId, {105, 44, 119, 58}, B::kTransformPicture, B::kTransformPicture},
        {B::kRgbBlurId, {119, 44, 133, 58}, B::kBlurPicture, B::kBlurPicture},
        {B::kRgbInvertId, {133, 44, 147, 58}, B::kInvertPicture, B::kInvertOnPicture},
        {B::kRgbRepeatId, {147, 44, 161, 58}, B::kRepeatPicture, B::kRepeatOnPicture},
        {B::kRgbTypeMenuId, {91, 59, 161, 76}, 0, 0},
        {B::kAlphaThumbnailId, {195, 44, 231, 76}, 0, 0},
        {B::kAlphaSettingsId, {233, 44, 247, 58}, B::kSettingsPicture, B::kSettingsPicture},
        {B::kAlphaTransformId, {247, 44, 261, 58}, B::kTransformPicture, B::kTransformPicture},
        {B::kAlphaBlurId, {261, 44, 275, 58}, B::kBlurPicture, B::kBlurPicture},
        {B::kAlphaInvertId, {275, 44, 289, 58}, B::kInvertPicture, B::kInvertOnPicture},
        {B::kAlphaRepeatId, {289, 44, 303, 58}, B::kRepeatPicture, B::kRepeatOnPicture},
        {B::kAlphaTypeMenuId, {233, 59, 303, 76}, 0, 0},
    };
    for (const Case& c : cases) {
        vqControl* made = control(c.id);
        ASSERT_NE(made, nullptr) << c.id;
        EXPECT_EQ(made->getId(), c.id);
        EXPECT_EQ(made->getParent(), entry.get()) << c.id;
        EXPECT_EQ(tktest::placeInParent(made), c.place) << c.id;
        if (auto* button = dynamic_cast<vqPictureButton*>(made)) {
            EXPECT_EQ(button->getNormalPicture(), getCachedPicture(c.normalPicture)) << c.id;
            EXPECT_EQ(button->getOnPicture(), getCachedPicture(c.onPicture)) << c.id;
            EXPECT_EQ(button->getButtonType(), 1) << c.id;
            EXPECT_FALSE(getCachedPicture(c.normalPicture)->isEmpty()) << "bitmap " << c.normalPicture;
        }
    }
    EXPECT_EQ(control(29), nullptr);
    // The menus: the blend modes by their layer codes, the shader kinds after None.
    vqMenu* blend = entry->blendControl()->getMenu();
    ASSERT_EQ(blend->itemCount(), 9);
    EXPECT_EQ(blend->valueAt(0), kBlendNormal);
    EXPECT_EQ(blend->valueAt(5), kBlendAdd);
    EXPECT_EQ(blend->valueAt(8), kBlendMagicGlue3);
    char text[256];
    blend->getItemText(4, text);
    EXPECT_STREQ(text, "Soft Light");
    for (vqMenu* types : {entry->rgbTypeMenu(), entry->alphaTypeMenu()}) {
        const std::vector<int> values{1, kMenuSeparatorValue, 2, 3, 4, 5, 6, 7};
        ASSERT_EQ(types->itemCount(), int(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(types->valueAt(int(i)), values[i]);
        types->getItemText(5, text);
        EXPECT_STREQ(text, "Cloudy Noise");
    }
    // Before any layer is loaded: a black RGB picture and a white alpha picture.
    EXPECT_EQ(entry->rgbThumbnail()->getPicture()->pixel(10, 10), 0x000000);
    EXPECT_EQ(entry->alphaThumbnail()->getPicture()->pixel(10, 10), 0xFFFFFF);
}

TEST_F(ShaderEntryTest, LoadingALayerShowsItsSettingsAndKeepsTheEntrysOwnAlphaReading) {
    make();
    auto layer = colourLayer(0, 1, 0);
    layer->setActive(false);
    layer->setBlendingStyle(kBlendOverlay);
    layer->setBlendingAmount(0.35);
    layer->setRgbInverted(true);
    layer->setAlphaRepeat(false);
    layer->setUseLumForAlpha(true);
    entry->getLayer().setUseLumForAlpha(false);
    entry->loadFrom(layer.get(), false);

    EXPECT_FALSE(entry->activeBox()->isChecked());
    EXPECT_EQ(entry->blendControl()->getMenu()->getSelectedValue(), kBlendOverlay);
    EXPECT_DOUBLE_EQ(entry->blendControl()->getValue(true), 35.0);
    auto on = [&](int id) { return static_cast<vqPictureButton*>(control(id))->isOn(); };
    EXPECT_TRUE(on(B::kRgbInvertId));
    EXPECT_TRUE(on(B::kRgbRepeatId));
    EXPECT_FALSE(on(B::kAlphaInvertId));
    EXPECT_FALSE(on(B::kAlphaRepeatId));
    EXPECT_STREQ(entry->rgbTypeMenu()->getTitle(), "Color");
    EXPECT_EQ(entry->rgbTypeMenu()->getSelectedValue(), Shader::kKindColor);
    EXPECT_STREQ(entry->alphaTypeMenu()->getTitle(), "None");
    EXPECT_EQ(entry->alphaTypeMenu()->getSelectedValue(), B::kTypeNone);
    EXPECT_FALSE(entry->getLayer().getUseLumForAlpha());
    // Inverted green shows magenta; the mask is the shader's alpha.
    EXPECT_EQ(entry->rgbThumbnail()->getPicture()->pixel(3, 3), 0xFF00FF);
    EXPECT_EQ(entry->alphaThumbnail()->getPicture()->pixel(3, 3), 0xFFFFFF);
    EXPECT_EQ(entry->blockThumbnail()->getPicture()->pixel(3, 3), 0xFF00FF);
    // A loaded layer is the entry's own copy.
    EXPECT_NE(entry->getLayer().getColorShader(), layer->getColorShader());
    EXPECT_TRUE(entry->blendControl()->getMenu()->getSelectedValue() == kBlendOverlay);
}

TEST_F(ShaderEntryTest, EachControlChangesExactlyItsFieldAndTellsTheParent) {
    struct Case {
        const char* name;
        std::function<void()> work;
        std::function<void(ShaderBlock&)> expectedEdit;
        std::vector<std::string> heard;
    };
    auto clickOn = [this](int id) {
        return [this, id] { click(control(id), {4, 4}); };
    };
    // The blend mode's menu is a part of the blend control.
    auto chooseIn = [this](int id, int value) {
        return [this, id, value] {
            vqWindow* menu = id == B::kBlendControlId ? entry->blendControl()->getMenu()
                                                       : static_cast<vqWindow*>(control(id));
            choose(menu, value);
        };
    };
    // An edit begins before the layer changes and ends once it has.
    auto announced = [](int id) {
        const std::string notice = "part " + std::to_string(id) + ": int " + std::to_string(id);
        return std::vector<std::string>{"begins " + notice, "ends " + notice};
    };
    const Case cases[] = {
        {"the on/off box", clickOn(B::kActiveBoxId), [](ShaderBlock& l) { l.setActive(false); },
         announced(B::kActiveBoxId)},
        {"RGB invert", clickOn(B::kRgbInvertId), [](ShaderBlock& l) { l.setRgbInverted(true); },
         announced(B::kRgbInvertId)},
        {"RGB repeat", clickOn(B::kRgbRepeatId), [](ShaderBlock& l) { l.setRgbRepeat(false); },
         announced(B::kRgbRepeatId)},
        {"alpha invert", clickOn(B::kAlphaInvertId),
         [](ShaderBlock& l) { l.setAlphaInverted(true); }, announced(B::kAlphaInvertId)},
        {"alpha repeat", clickOn(B::kAlphaRepeatId),
         [](ShaderBlock& l) { l.setAlphaRepeat(false); }, announced(B::kAlphaRepeatId)},
        {"a new blend mode", chooseIn(B::kBlendControlId, kBlendMultiply),
         [](ShaderBlock& l) { l.setBlendingStyle(kBlendMultiply); }, announced(B::kBlendControlId)},
        {"the blend mode it has: no change announced", chooseIn(B::kBlendControlId, kBlendNormal),
         [](ShaderBlock&) {}, {"part 11: int 11"}},
        {"a gradient for the RGB shader", chooseIn(B::kRgbTypeMenuId, Shader::kKindGradient),
         [](ShaderBlock& l) { l.setColorShader(std::make_unique<ShaderGradient>()); },
         announced(B::kRgbTypeMenuId)},
        {"cellular noise for the alpha shader", chooseIn(B::kAlphaTypeMenuId, Shader::kKindNoiseWorley),
         [](ShaderBlock& l) { l.setAlphaShader(std::make_unique<ShaderNoiseWorley>()); },
         announced(B::kAlphaTypeMenuId)},
        {"None removes the RGB shader", chooseIn(B::kRgbTypeMenuId, B::kTypeNone),
         [](ShaderBlock& l) { l.setColorShader(nullptr); }, announced(B::kRgbTypeMenuId)},
    };
    for (const Case& c : cases) {
        make();
        auto start = colourLayer(0.2f, 0.4f, 0.6f);
        entry->loadFrom(start.get(), false);
        log.clear();
        ShaderBlock expected(entry->getLayer());
        c.expectedEdit(expected);
        c.work();
        EXPECT_EQ(layerSettings(entry->getLayer()), layerSettings(expected)) << c.name;
        EXPECT_EQ(heardFromEntry(), c.heard) << c.name;
    }
}



// ---------------------------------------------------------------------------- dialogs

namespace shaderdialogs {

// Types over what a field shows and commits it with Return.
void typeInto(vqCapEd* field, const std::string& text) {
    field->setFocus(0);
    test::pumpUntilIdle();
    field->getEditField()->setText("");
    test::text(text);
    test::key(platform::Key::Return);
    test::pumpUntilIdle();
}

Transform scaled(const Vector3& scale) {
    Transform t;
    t.setScale(scale);
    return t;
}

}  // namespace shaderdialogs

class ShaderEntryDialogTest : public ShaderEntryTest {
  protected:
    void SetUp() override {
        ShaderEntryTest::SetUp();
        OrvikTransformDialog::scaleLinked = false;  // each scale typed on its own
    }
    void TearDown() override {
        OrvikTransformDialog::scaleLinked = true;
        ShaderEntryTest::TearDown();
    }
};

TEST_F(ShaderEntryDialogTest, TheTransformDialogShowsTheTexturesSizeAndStoresTheMappingBack) {
    struct Case {
        const char* name;
        Vector3 scale;
        const char* typedX;  // into the X scale field (percent of the texture's size), or null
        int endId;
        Vector3 shown, stored;
    } cases[] = {
        {"accepted as shown", {2, 0.5, 1}, nullptr, OrvikTransformDialog::kOkId, {50, 200, 0},
         {2, 0.5, 1}},
        {"a scale of 0 stays 0", {0, 2, 1}, nullptr, OrvikTransformDialog::kOkId, {0, 50, 0},
         {0, 2, 1}},
        {"a texture four times as wide", {2, 0.5, 1}, "400", OrvikTransformDialog::kOkId,
         {50, 200, 0}, {0.25, 0.5, 1}},
        {"cancelled after a live change", {2, 0.5, 1}, "400", OrvikTransformDialog::kCancelId,
         {50, 200, 0}, {2, 0.5, 1}},
    };
    for (const Case& c : cases) {
        make();
        auto layer = colourLayer(1, 0, 0);
        layer->getColorShader()->setMappingTransform(shaderdialogs::scaled(c.scale));
        entry->loadFrom(layer.get(), false);
        log.clear();
        Vector3 shown{-1, -1, -1};
        int liveRenders = 0;
        nextIdleStep = [&] {
            auto* dialog = dynamic_cast<OrvikTransformDialog*>(vqGetLoopWindow());
            ASSERT_NE(dialog, nullptr);
            shown = {dialog->scaleField(0)->getValue(), dialog->scaleField(1)->getValue(), 0};
            if (c.typedX) {
                ASSERT_TRUE(dialog->isAutoApply());
                shaderdialogs::typeInto(dialog->scaleField(0), c.typedX);
                // Auto Apply: the entry took the live value already.
                liveRenders = int(heardFromEntry().size());
                EXPECT_DOUBLE_EQ(entry->getLayer().getColorShader()->getMappingTransform().getScale()[0],
                                 0.25) << c.name;
            }
            dialog->sendCommand(c.endId, 0);
        };
        click(control(B::kRgbTransformId), {4, 4});
        EXPECT_FALSE(runaway) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(entry->getLayer().getColorShader()->getMappingTransform().getScale(), c.stored)
            << c.name;
        if (c.typedX) {
            EXPECT_GT(liveRenders, 0) << c.name;
        }
        const std::vector<std::string> last = heardFromEntry();
        ASSERT_FALSE(last.empty()) << c.name;
        // The dialog's change ends as it closes, cancelled or not (the mapping then is the one
        // it had).
        EXPECT_EQ(last.back(), "ends part 17: int 17") << c.name;
    }
    // The dialog opens again where it was left.
    EXPECT_NE(B::dialogMemory.transformAt, vqPoint(-10000, -10000));
}

TEST_F(ShaderEntryDialogTest, TheBlurDialogStoresAnAcceptedBlurWithinItsRange) {
    struct Case {
        double typed;
        bool accepted;
        double stored;
    } cases[] = {{2.5, true, 2.5}, {25, true, 10}, {-3, true, 0}, {4, false, 1}};
    for (const Case& c : cases) {
        make();
        auto layer = colourLayer(1, 0, 0);
        layer->setRgbBlur(1);
        entry->loadFrom(layer.get(), false);
        nextIdleStep = [&] {
            auto* dialog = dynamic_cast<OrvikValueDialog*>(vqGetLoopWindow());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->getValue(), 1.0);
            dialog->setValue(c.typed);
            dialog->sendCommand(c.accepted ? OrvikValueDialog::kOkId : OrvikValueDialog::kCancelId,
                                0);
        };
        click(control(B::kRgbBlurId), {4, 4});
        EXPECT_FALSE(runaway);
        EXPECT_EQ(entry->getLayer().getRgbBlur(), c.stored) << c.typed;
        EXPECT_EQ(entry->getLayer().getRgbKernelSize(), c.stored > 0 ? 2 * int(std::ceil(c.stored)) + 1 : 1);
    }
}

TEST_F(ShaderEntryDialogTest, ATransformOrBlurWithoutAShaderOpensNothing) {
    for (int id : {B::kAlphaTransformId, B::kAlphaBlurId}) {
        make();
        auto layer = colourLayer(1, 0, 0);
        entry->loadFrom(layer.get(), false);
        log.clear();
        const std::string before = layerSettings(entry->getLayer());
        click(control(id), {4, 4});
        EXPECT_EQ(layerSettings(entry->getLayer()), before);
        // No change is announced: the entry only shows itself again.
        EXPECT_EQ(heardFromEntry(),
                  (std::vector<std::string>{"part " + std::to_string(id) + ": int " +
                                            std::to_string(id)}));
    }
}

// The image shader's settings button, and a double click on its thumbnail, open the program's
// image file dialog: a chosen picture becomes the shader's image and the change is told; a
// cancelled choice keeps the picture and tells that the announced change was not made (nothing to
// show again or publish, and no undo step to keep).
TEST_F(ShaderEntryDialogTest, AnImageShadersDialogTakesAChosenPictureAndACancelChangesNothing) {
    auto red = [](int, int) { return std::array<uint8_t, 4>{220, 20, 20, 255}; };
    const std::string before = writePicture("Before.png", 4, 4, red);
    const std::string chosen = writePicture("Chosen.png", 4, 4, red);
    struct Case {
        const char* name;
        int id;
        bool doubleClicked;
        bool choose;
    };
    const Case cases[] = {
        {"settings, cancelled", B::kRgbSettingsId, false, false},
        {"settings, chosen", B::kRgbSettingsId, false, true},
        {"thumbnail double click, cancelled", B::kRgbThumbnailId, true, false},
        {"thumbnail double click, chosen", B::kRgbThumbnailId, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        auto layer = materialrows::MaterialRowsTest::imageLayer(before);
        entry->loadFrom(layer.get(), false);
        log.clear();
        int asked = 0;
        test::respond([&asked, &c, &chosen](const test::ModalRequest& r) {
            ASSERT_NE(r.file, nullptr);
            ++asked;
            r.answer->how = c.choose ? test::ChooserAnswer::How::Path : test::ChooserAnswer::How::Cancel;
            if (c.choose) r.answer->path = chosen;
        });
        if (c.doubleClicked) doubleClick(control(c.id), {10, 10});
        else click(control(c.id), {4, 4});
        EXPECT_EQ(asked, 1);
        auto* image = dynamic_cast<const ShaderImage*>(entry->getLayer().getColorShader());
        ASSERT_NE(image, nullptr);
        EXPECT_STREQ(image->getImagePath().c_str(), (c.choose ? chosen : before).c_str());
        // The clicks on the thumbnail select it as well: those notices are not of the change.
        const std::string id = std::to_string(c.id);
        std::vector<std::string> told;
        for (const std::string& notice : heardFromEntry())
            if (notice != "part " + id + ": int " + std::to_string(B::kSelecting) &&
                notice != "part " + id + ": int " + std::to_string(B::kSelected))
                told.push_back(notice);
        std::vector<std::string> expected{"begins part " + id + ": int " + id};
        expected.push_back("ends part " + id + ": int " +
                           (c.choose ? id : std::to_string(B::kChangeCancelled)));
        EXPECT_EQ(told, expected);
    }
}

}  // namespace
