// The channel thumbnail: constant, image, layered, missing-image and empty channels against their
// reference pictures, each kind's rule for showing anything (a table), and how the stack is laid
// over the background.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/materials_ui/orvik_material_channel_kinds.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "core/transform.h"
#include "tests/app/materials_ui/material_rows_fixture.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_slider.h"

namespace {

using materialrows::colourLayer;
using C = OrvikMaterialChannel;

// Red growing to the right, green growing downwards, opaque.
std::array<uint8_t, 4> thumbnailRamp(int x, int y) {
    return {uint8_t(x * 255 / 15), uint8_t(y * 255 / 15), 64, 255};
}

class ChannelThumbnailTest : public materialrows::MaterialRowsTest {
  protected:
    const vqPicture& thumbnailOf(C& row) { return *row.getThumbnail()->getPicture(); }
};

TEST_F(ChannelThumbnailTest, ChannelsShowTheirReferencePictures) {
    const std::string ramp = writePicture("ramp.png", 16, 16, thumbnailRamp);
    struct Case {
        const char* name;
        std::function<C*()> show;
    };
    // Each case makes its row and channel, sets the row as the host would, then loads the channel.
    MaterialChannelColor constant;
    MaterialChannelColor image;
    MaterialChannelColor layered;
    MaterialChannelColor missing;
    MaterialChannelSpecular specular;
    MaterialChannelBump bump;
    const Case cases[] = {
        {"channel-constant",
         [&, this] {
             auto* row = makeRow<OrvikMaterialChannelColor>(45, false);
             const float blue[3] = {0.2f, 0.4f, 0.8f};
             row->setActive(true);
             row->setBaseColorOn(true);
             row->setBaseColor(blue);
             row->setChannel(&constant);
             return static_cast<C*>(row);
         }},
        {"channel-image",
         [&, this] {
             auto* row = makeRow<OrvikMaterialChannelColor>(45, false);
             image.setUseBaseColor(false);
             image.addLayer(imageLayer(ramp).get());
             row->setActive(true);
             row->setChannel(&image);
             return static_cast<C*>(row);
         }},
        {"channel-layered",
         [&, this] {
             auto* row = makeRow<OrvikMaterialChannelColor>(45, false);
             MaterialChannelColor& channel = layered;
             // A blue screened at 60 % over the picture, tiled twice over a grey base colour.
             auto top = colourLayer(0.0f, 0.3f, 1.0f);
             top->setBlendingStyle(kBlendScreen);
             top->setBlendingAmount(0.6);
             auto bottom = imageLayer(ramp);
             Transform twice;
             twice.setScale({2, 2, 1});
             bottom->getColorShader()->setMappingTransform(twice);
             channel.addLayer(top.get());
             channel.addLayer(bottom.get());
             const float grey[3] = {0.5f, 0.5f, 0.5f};
             row->setActive(true);
             row->setBaseColorOn(true);
             row->setBaseColor(grey);
             row->setChannel(&channel);
             return static_cast<C*>(row);
         }},
        {"channel-missing-image",
         [&, this] {
             auto* row = makeRow<OrvikMaterialChannelColor>(45, false);
             missing.setUseBaseColor(false);
             missing.addLayer(imageLayer(folders.path("no such picture.png")).get());
             row->setActive(true);
             row->setChannel(&missing);
             return static_cast<C*>(row);
         }},
        {"channel-highlight-no-layers",
         [&, this] {
             auto* row = makeRow<OrvikMaterialChannelDoubleSlider>(56, false);
             row->setActive(true);
             row->setSecondValue(20);
             row->setChannel(&specular);
             return static_cast<C*>(row);
         }},
        {"channel-nothing-to-show",
         [&, this] {
             auto* row = makeRow<OrvikMaterialChannelSingleSlider>(45, true);
             bump.addLayer(colourLayer(0.5f, 0.5f, 0.5f).get());
             row->setActive(false);
             row->setSliderValue(50);
             row->setChannel(&bump);
             return static_cast<C*>(row);
         }},
    };
    for (const Case& c : cases) {
        rows.clear();
        C* row = c.show();
        EXPECT_TRUE(matchesReference(thumbnailOf(*row), c.name));
    }
}

TEST_F(ChannelThumbnailTest, EachKindShowsSomethingByItsOwnRule) {
    enum Kind { common, colour, single, twoValues, transparency, reflectivity };
    struct Case {
        Kind kind;
        bool on;
        int activeEntries, inactiveEntries;
        bool baseColour;
        double value;  // the one-value slider's, the two-value row's second, the amount
        bool visible;
        double raytrace = 0;  // the reflectivity row's ray trace amount
    } cases[] = {
        // The transparency shows with its amount alone; the reflectivity's picture needs both
        // its layers and its amount, its traced reflections only their amount.
        {transparency, true, 0, 0, false, 0, false}, {transparency, true, 0, 0, false, 40, true},
        {transparency, false, 0, 0, false, 40, false}, {transparency, true, 1, 0, false, 0, true},
        {reflectivity, true, 1, 0, false, 0, false},  {reflectivity, true, 1, 0, false, 30, true},
        {reflectivity, true, 0, 0, false, 30, false}, {reflectivity, true, 0, 0, false, 0, true, 20},
        {reflectivity, false, 1, 0, false, 30, false, 20},
        {common, true, 1, 0, false, 0, true},     {common, false, 1, 0, false, 0, false},
        {common, true, 0, 1, false, 0, false},    {common, true, 0, 0, false, 0, false},
        {colour, true, 0, 0, true, 0, true},      {colour, true, 0, 0, false, 0, false},
        {colour, false, 0, 0, true, 0, false},    {colour, true, 1, 0, false, 0, true},
        {single, true, 1, 0, false, 0, false},    {single, true, 1, 0, false, 5, true},
        {single, true, 0, 1, false, 5, false},    {twoValues, true, 0, 0, false, 0, false},
        {twoValues, true, 0, 0, false, 3, true},  {twoValues, false, 0, 0, false, 3, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        rows.clear();
        C* row = nullptr;
        switch (c.kind) {
            case common: row = makeRow<C>(45, false); break;
            case colour: {
                auto* r = makeRow<OrvikMaterialChannelColor>(45, false);
                r->setBaseColorOn(c.baseColour);
                row = r;
                break;
            }
            case single: {
                auto* r = makeRow<OrvikMaterialChannelSingleSlider>(45, true);
                r->setSliderValue(c.value);
                row = r;
                break;
            }
            case twoValues: {
                auto* r = makeRow<OrvikMaterialChannelDoubleSlider>(56, false);
                r->setSecondValue(c.value);
                row = r;
                break;
            }
            case transparency: {
                auto* r = makeRow<OrvikMaterialChannelTransparency>(102, true);
                r->amountSlider()->setValueRaw(c.value);
                row = r;
                break;
            }
            case reflectivity: {
                auto* r = makeRow<OrvikMaterialChannelReflectivity>(129, false);
                r->amountSlider()->setValueRaw(c.value);
                r->raytraceSlider()->setValueRaw(c.raytrace);
                row = r;
                break;
            }
        }
        row->setActive(c.on);
        for (int i = 0; i < c.activeEntries + c.inactiveEntries; ++i) {
            auto layer = colourLayer(1, 0, 0);
            layer->setActive(i < c.activeEntries);
            row->addBlock(layer.get(), -1);
        }
        EXPECT_EQ(row->hasVisibleContent(), c.visible) << "case " << n;
        ++n;
    }
}

TEST_F(ChannelThumbnailTest, TheBottomEntryReplacesTheBackgroundUnlessItIsOff) {
    // Without a base colour: a transparent bottom layer under a red one at half opacity.
    MaterialChannelColor channel;
    channel.setUseBaseColor(false);
    auto top = colourLayer(1, 0, 0);
    top->setBlendingAmount(0.5);
    auto bottom = colourLayer(0, 1, 0);
    auto clear = std::make_unique<ShaderColor>();
    clear->setColor(ColorF{0, 0, 0, 1});
    bottom->setAlphaShader(std::move(clear));
    channel.addLayer(top.get());
    channel.addLayer(bottom.get());
    auto* row = makeRow<OrvikMaterialChannelSingleSlider>(45, false);
    row->setActive(true);
    row->setSliderValue(10);
    row->setChannel(&channel);
    // Where the bottom layer is transparent nothing of the checkerboard shows: the red over
    // nothing, its colour times its half alpha, on white and grey squares alike.
    for (vqPoint at : {vqPoint(1, 1), vqPoint(5, 1)}) {
        const int64_t p = thumbnailOf(*row).pixel(at.x, at.y);
        EXPECT_NEAR(double((p >> 16) & 0xFF), 127.0, 2.0) << at.x;
        EXPECT_EQ(p & 0xFFFF, 0) << at.x;
    }
    // The bottom layer off: the red is laid over the checkerboard, which shows through.
    row->getBlock(1)->getLayer().setActive(false);
    channel.getLayer(1)->setActive(false);
    row->composeThumbnail(&channel);
    const int64_t overWhite = thumbnailOf(*row).pixel(1, 1);
    const int64_t overGrey = thumbnailOf(*row).pixel(5, 1);
    EXPECT_EQ((overWhite >> 16) & 0xFF, 255);
    EXPECT_NEAR(double((overWhite >> 8) & 0xFF), 127.0, 2.0);
    EXPECT_NEAR(double((overGrey >> 8) & 0xFF), 0.4 * 255, 2.0);
}

}  // namespace
