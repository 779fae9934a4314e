// The channel rows in a window of the test's: each kind's header at its places, a channel loaded
// into entries laid out below the header, the stack worked with the entries' buttons and the add
// button, the selection across the row's thumbnails, the layers stored back, and what the host
// hears of each change.

#include "app/materials_ui/orvik_material_channel.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/materials_ui/orvik_material_channel_kinds.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "materials/shader_image.h"
#include "platform/beep.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/test_modal.h"
#include "tests/app/materials_ui/material_rows_fixture.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_dropper.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_menu_slider.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_slider.h"

namespace {

using materialrows::colourLayer;
using materialrows::kShownRowWidth;
using materialrows::layerSettings;
using C = OrvikMaterialChannel;
using B = OrvikShaderBlock;
namespace test = platform::test;

// A bump channel (layers as intensities) of grey layers 0.1, 0.2, ... from the top.
void fillBumpChannel(MaterialChannel& channel, int layers) {
    for (int i = 0; i < layers; ++i) {
        const float grey = 0.1f * float(i + 1);
        channel.addLayer(colourLayer(grey, grey, grey).get());
    }
}

// The grey each entry's colour shader holds, from the top: which layer went where.
std::vector<float> entryGreys(const C& row) {
    std::vector<float> greys;
    for (int i = 0; i < row.getBlockCount(); ++i) {
        auto* shader = dynamic_cast<ShaderColor*>(row.getBlock(i)->getLayer().getColorShader());
        greys.push_back(shader ? shader->getColor()[0] : -1.0f);
    }
    return greys;
}

class ChannelRowTest : public materialrows::MaterialRowsTest {
  protected:
    OrvikMaterialChannelSingleSlider* makeBumpRow(int layers) {
        bump = std::make_unique<MaterialChannelBump>();
        fillBumpChannel(*bump, layers);
        auto* row = makeRow<OrvikMaterialChannelSingleSlider>(45, true);
        row->setChannel(bump.get());
        row->setActive(true);
        // Opened to show every entry, as the host sizes an open row.
        row->setOpenHeight(row->layoutAndMeasure() + 2);
        row->open(false);
        test::pumpUntilIdle();
        log.clear();
        return row;
    }
    // Clicks a button of entry i of the row.
    void clickEntry(C* row, int i, int id) { click(row->getBlock(i)->findControl(id), {4, 4}); }

    std::unique_ptr<MaterialChannelBump> bump;
};

TEST_F(ChannelRowTest, EachKindsHeaderStandsAtItsPlaces) {
    auto* colour = makeRow<OrvikMaterialChannelColor>(45, false);
    auto* single = makeRow<OrvikMaterialChannelSingleSlider>(45, true, 60);
    auto* twoValues = makeRow<OrvikMaterialChannelDoubleSlider>(56, false, 120);
    const int w = kShownRowWidth;
    struct Case {
        const char* name;
        vqWindow* control;
        vqRect place;
    } cases[] = {
        {"thumbnail", colour->getThumbnail(), {15, 5, 51, 37}},
        {"on/off box", colour->getActiveBox(), {51, 0, 146, 18}},
        {"add button", colour->getAddButton(), {w - 22, 5, w - 7, 20}},
        {"Base Color box", colour->baseColorBox(), {168, 13, 243, 30}},
        {"colour swatch", colour->colorSwatch(), {246, 12, 272, 32}},
        {"dropper", colour->dropper(), {274, 12, 294, 32}},
        {"one value's slider", single->slider(), {144, 6, 302, 34}},
        {"first of two sliders", twoValues->firstSlider(), {144, 3, 302, 28}},
        {"second of two sliders", twoValues->secondSlider(), {144, 28, 302, 53}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tktest::placeInParent(c.control), c.place) << c.name;
    EXPECT_EQ(colour->getThumbnail()->getParent(), colour->getContents());
    EXPECT_EQ(single->slider()->getParent(), single->getContents());
    EXPECT_EQ(single->slider()->getId(), 200);
    EXPECT_EQ(twoValues->firstSlider()->getId(), 300);
    EXPECT_EQ(twoValues->secondSlider()->getId(), 300);
    EXPECT_STREQ(colour->getActiveBox()->getLabel(), "Channel");
    EXPECT_STREQ(twoValues->secondSlider()->getName(), "Value 2");
    EXPECT_EQ(colour->getAddButton()->getNormalPicture(), getCachedPicture(C::kAddPicture));
    // The pictures of the program the rows show, at the sizes their places are made for.
    struct Picture {
        int id, width, height;
    } pictures[] = {{C::kPlaceholderPicture, 36, 32}, {C::kAddPicture, 15, 15},
                    {C::kTreeKnotPicture, 8, 8},      {B::kStripPicture, 11, 20},
                    {B::kDeletePicture, 15, 15},      {B::kSettingsPicture, 14, 14}};
    for (const Picture& p : pictures) {
        EXPECT_EQ(getCachedPicture(p.id)->getWidth(), p.width) << p.id;
        EXPECT_EQ(getCachedPicture(p.id)->getHeight(), p.height) << p.id;
    }
    // An empty row shows the placeholder as its thumbnail.
    EXPECT_EQ(colour->getThumbnail()->getPicture()->pixel(10, 10),
              getCachedPicture(C::kPlaceholderPicture)->pixel(10, 10));
    EXPECT_EQ(*colour->colorSwatch()->getColor(), vqColor(65535, 65535, 65535, vqColor::kRGB));
    EXPECT_EQ(colour->dropper()->getTarget(), colour->colorSwatch());
    // Made closed, the twirl hidden until there are entries, and nothing said to the host.
    for (C* row : {static_cast<C*>(colour), static_cast<C*>(single), static_cast<C*>(twoValues)}) {
        EXPECT_FALSE(row->isOpen());
        EXPECT_TRUE(row->getTwirl()->isHidden());
        EXPECT_TRUE(row->isBoxed());
    }
    vqRect closed;
    twoValues->getRect(closed);
    EXPECT_EQ(closed.height(), 56);
    EXPECT_TRUE(heard().empty());
}

TEST_F(ChannelRowTest, AChannelBecomesEntriesLaidOutBelowTheHeader) {
    struct Case {
        int layers;
        bool twirlShown;
        int measured;
    } cases[] = {{0, false, 45}, {1, true, 45 + 80}, {3, true, 45 + 2 * 81 + 80}};
    for (const Case& c : cases) {
        rows.clear();
        auto* row = makeBumpRow(c.layers);
        ASSERT_EQ(row->getBlockCount(), c.layers);
        for (int i = 0; i < c.layers; ++i) {
            B* entry = row->getBlock(i);
            EXPECT_EQ(entry->getId(), C::kFirstEntryId + i);
            EXPECT_EQ(entry->getParent(), row->getContents());
            EXPECT_EQ(tktest::placeInParent(entry),
                      vqRect(33, 45 + 81 * i, kShownRowWidth, 45 + 81 * i + 80));
            EXPECT_TRUE(entry->isGrayscale());
        }
        EXPECT_EQ(row->getTwirl()->isHidden(), !c.twirlShown) << c.layers;
        EXPECT_EQ(row->layoutAndMeasure(), c.measured) << c.layers;
        // The entries hold copies of the channel's layers, in the channel's order.
        for (int i = 0; i < c.layers; ++i) {
            EXPECT_NE(&row->getBlock(i)->getLayer(), bump->getLayer(i));
            EXPECT_EQ(layerSettings(row->getBlock(i)->getLayer()), layerSettings(*bump->getLayer(i)));
        }
        EXPECT_EQ(entryGreys(*row).size(), size_t(c.layers));
    }
}

TEST_F(ChannelRowTest, TheEntriesButtonsMoveAndDeleteAndTheHostHearsEachChange) {
    struct Case {
        const char* name;
        int entry, button;
        std::vector<float> greys;  // the stack afterwards, from the top
        std::vector<std::string> heard;
        bool beeped;
    };
    const std::string entry1 = "part 100001: int ";
    const Case cases[] = {
        {"the middle one up", 1, B::kMoveUpId, {0.2f, 0.1f, 0.3f},
         {entry1 + "-12345", entry1 + "2"}, false},
        {"the middle one down", 1, B::kMoveDownId, {0.1f, 0.3f, 0.2f},
         {entry1 + "-12345", entry1 + "2"}, false},
        {"the top one up", 0, B::kMoveUpId, {0.1f, 0.2f, 0.3f}, {}, true},
        {"the bottom one down", 2, B::kMoveDownId, {0.1f, 0.2f, 0.3f}, {}, true},
        {"the middle one deleted", 1, B::kDeleteId, {0.1f, 0.3f},
         {entry1 + "-12345", entry1 + "1"}, false},
    };
    for (const Case& c : cases) {
        rows.clear();
        auto* row = makeBumpRow(3);
        messages.clear();
        const int beepsBefore = platform::beepCount();
        clickEntry(row, c.entry, c.button);
        EXPECT_EQ(entryGreys(*row).size(), c.greys.size()) << c.name;
        for (size_t i = 0; i < c.greys.size() && i < entryGreys(*row).size(); ++i)
            EXPECT_FLOAT_EQ(entryGreys(*row)[i], c.greys[i]) << c.name << " " << i;
        EXPECT_EQ(heard(), c.heard) << c.name;
        EXPECT_EQ(platform::beepCount() > beepsBefore, c.beeped) << c.name;
        // Laid out again, the entries are numbered from the top.
        row->layoutAndMeasure();
        for (int i = 0; i < row->getBlockCount(); ++i)
            EXPECT_EQ(row->getBlock(i)->getId(), C::kFirstEntryId + i) << c.name;
    }
}

TEST_F(ChannelRowTest, DeletingTheLastEntryClosesThePaneAndHidesTheTwirl) {
    auto* row = makeBumpRow(1);
    clickEntry(row, 0, B::kDeleteId);
    EXPECT_EQ(row->getBlockCount(), 0);
    EXPECT_EQ(heard(), (std::vector<std::string>{"part 100000: int -12345", "part 100000: int 1",
                                                 "bool false"}));
    EXPECT_FALSE(row->isOpen());
    EXPECT_TRUE(row->getTwirl()->isHidden());
    // Removing outside the stack deletes nothing.
    EXPECT_FALSE(row->removeBlock(0));
    EXPECT_FALSE(row->removeBlock(-1));
}

TEST_F(ChannelRowTest, TheAddButtonAppendsTheChannelsDefaultLayerAndOpensThePane) {
    auto* row = makeBumpRow(2);
    row->setActive(false);
    click(row->getAddButton(), {5, 5});
    ASSERT_EQ(row->getBlockCount(), 3);
    EXPECT_EQ(heard(), (std::vector<std::string>{"part 5: int -12345", "bool true",
                                                 "part 5: int 1"}));
    EXPECT_TRUE(row->isActive());
    EXPECT_TRUE(row->isOpen());
    // At the bottom: a copy of the channel's template.
    EXPECT_EQ(layerSettings(row->getBlock(2)->getLayer()),
              layerSettings(*bump->getDefaultLayer()));
    // Placed at a position, a new entry goes there and its block thumbnail is selected.
    EXPECT_TRUE(row->addBlock(nullptr, 1));
    EXPECT_EQ(row->getBlockCount(), 4);
    EXPECT_EQ(row->getSelectedBlockControl(nullptr), row->getBlock(1));
    EXPECT_EQ(heard(), (std::vector<std::string>{"part 100003: int 9", "part 100003: int 10"}));
}

TEST_F(ChannelRowTest, TheHostsCommandsAddAtAPlaceAndDeleteTheSelectedEntry) {
    auto* row = makeBumpRow(3);
    // Nothing selected: the delete command deletes nothing.
    row->sendCommand(B::kDeleteId, 0);
    EXPECT_EQ(row->getBlockCount(), 3);
    EXPECT_TRUE(heard().empty());
    // A new entry after the second one, selected.
    row->sendCommand(C::kAddButtonId, 2);
    ASSERT_EQ(row->getBlockCount(), 4);
    int index = -1;
    EXPECT_EQ(row->getSelectedBlockControl(&index), row->getBlock(2));
    EXPECT_EQ(index, 2);
    EXPECT_FLOAT_EQ(entryGreys(*row)[3], 0.3f);
    const std::vector<std::string> added = heard();
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(added.front(), "part 5: int -12345");
    EXPECT_EQ(added.back(), "part 5: int 1");
    // The selected entry deleted, as its own button would.
    row->sendCommand(B::kDeleteId, 0);
    EXPECT_EQ(row->getBlockCount(), 3);
    EXPECT_EQ(row->getSelectedBlockControl(nullptr), nullptr);
    EXPECT_EQ(heard(), (std::vector<std::string>{"part 100002: int -12345", "part 100002: int 1"}));
}

// The image's editor opens at once, in the program's file dialog: a picture chosen becomes the
// new entry's image; a cancelled choice leaves the row as it was.
TEST_F(ChannelRowTest, TheFirstClickOnAnEmptyThumbnailLoadsAPictureIntoANewImageEntry) {
    const std::string picture =
        writePicture("Bricks.png", 4, 4, [](int, int) { return std::array<uint8_t, 4>{200, 40, 10, 255}; });
    struct Case {
        const char* label;
        bool chosen;
    };
    for (const Case& c : {Case{"cancelled", false}, Case{"chosen", true}}) {
        SCOPED_TRACE(c.label);
        rows.clear();
        auto* row = makeBumpRow(0);
        row->setActive(false);
        heard();
        std::vector<platform::FileRequest> asked;
        test::respond([&asked, c, picture](const test::ModalRequest& r) {
            ASSERT_NE(r.file, nullptr);
            asked.push_back(*r.file);
            if (c.chosen) {
                r.answer->how = test::ChooserAnswer::How::Path;
                r.answer->path = picture;
            } else {
                r.answer->how = test::ChooserAnswer::How::Cancel;
            }
        });
        click(row->getThumbnail(), {10, 10});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, "Select An Image");
        EXPECT_EQ(asked[0].prompt, "Image Selected: ");
        ASSERT_FALSE(asked[0].filters.empty());
        EXPECT_EQ(asked[0].filters[0].description, "Image Files");
        EXPECT_TRUE(row->isThumbnailSelected());
        const std::vector<std::string> told = heard();
        ASSERT_GE(told.size(), 2u);
        EXPECT_EQ(told.front(), "part 3: int 9");
        EXPECT_EQ(told[1], "part 5: int -12345");
        if (!c.chosen) {
            // No entry, the row still off, and no change told after the one announced.
            EXPECT_EQ(row->getBlockCount(), 0);
            EXPECT_FALSE(row->isActive());
            for (const std::string& notice : told)
                EXPECT_TRUE(notice.find("int -12345") != std::string::npos ||
                            notice == "part 3: int 9")
                    << notice;
            continue;
        }
        ASSERT_EQ(row->getBlockCount(), 1);
        auto* image = dynamic_cast<ShaderImage*>(row->getBlock(0)->getLayer().getColorShader());
        ASSERT_NE(image, nullptr);
        EXPECT_STREQ(image->getImagePath().c_str(), picture.c_str());
        EXPECT_TRUE(row->isActive());
        EXPECT_EQ(told[told.size() - 2], "bool true");
        EXPECT_EQ(told.back(), "part 5: int 1");
        // A second click changes nothing more.
        click(row->getThumbnail(), {10, 10});
        EXPECT_EQ(row->getBlockCount(), 1);
        EXPECT_EQ(heard(), (std::vector<std::string>{"part 3: int 9"}));
    }
}

TEST_F(ChannelRowTest, ThumbnailsAreSelectedOneAtATimeWhenTheHostClearsTheOthers) {
    auto* row = makeBumpRow(2);
    // The host keeps one selection, as the Material Editor does: it clears every thumbnail when
    // a row says one is about to be selected.
    host->changeHook = [row](vqControl&, const vqControlChange& change) {
        if (const int* notice = change.get<int>(); notice && *notice == C::kSelecting)
            row->deselectAll();
    };
    click(row->getBlock(1)->blockThumbnail(), {10, 10});
    EXPECT_EQ(heard(), (std::vector<std::string>{"part 100001: int 9", "part 100001: int 10"}));
    int index = -1;
    EXPECT_EQ(row->getSelectedBlockControl(&index), row->getBlock(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(row->getSelectedShaderBlock(), &row->getBlock(1)->getLayer());

    click(row->getBlock(0)->rgbThumbnail(), {10, 10});
    EXPECT_EQ(row->getSelectedShaderBlock(), nullptr);
    EXPECT_TRUE(row->hasSelectedShader());
    EXPECT_EQ(row->getSelectedShader(), row->getBlock(0)->getLayer().getColorShader());
    // Another shader put into the selected place: a copy.
    ShaderImage image;
    EXPECT_TRUE(row->replaceSelectedShader(&image));
    Shader* replaced = row->getBlock(0)->getLayer().getColorShader();
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->getKind(), Shader::kKindImage);
    EXPECT_NE(replaced, &image);

    click(row->getThumbnail(), {10, 10});
    EXPECT_TRUE(row->isThumbnailSelected());
    EXPECT_FALSE(row->hasSelectedShader());
    EXPECT_EQ(row->copyLayersIfSelected().size(), 2u);
    row->deselectAll();
    EXPECT_FALSE(row->isThumbnailSelected());
    EXPECT_TRUE(row->copyLayersIfSelected().empty());
    EXPECT_FALSE(row->replaceSelectedShader(&image));
}

TEST_F(ChannelRowTest, StoringWritesTheEntriesLayersIntoTheChannelOneForOne) {
    auto* row = makeBumpRow(3);
    MaterialChannelBump other;
    fillBumpChannel(other, 5);
    row->storeLayers(&other);
    ASSERT_EQ(other.getLayerCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layerSettings(*other.getLayer(i)), layerSettings(row->getBlock(i)->getLayer()));
    MaterialChannelBump fewer;
    row->storeLayers(&fewer);
    EXPECT_EQ(fewer.getLayerCount(), 3);

    // A pasted stack replaces the entries and the edited channel's layers, and the host hears it.
    std::vector<std::unique_ptr<ShaderBlock>> pasted;
    pasted.push_back(colourLayer(0.9f, 0.9f, 0.9f));
    row->replaceLayers(pasted);
    EXPECT_EQ(row->getBlockCount(), 1);
    ASSERT_EQ(bump->getLayerCount(), 1);
    EXPECT_EQ(layerSettings(*bump->getLayer(0)), layerSettings(row->getBlock(0)->getLayer()));
    EXPECT_EQ(heard(), (std::vector<std::string>{"part 3: int 1"}));
}

// What the host hears of each change to the header's controls: one notice that a change is
// coming, then the change, with a drag's phases.
TEST_F(ChannelRowTest, TheHeadersControlsTellTheHostOfEachChange) {
    auto* colour = makeRow<OrvikMaterialChannelColor>(45, false);
    click(colour->baseColorBox(), {5, 8});
    EXPECT_TRUE(colour->isBaseColorOn());
    EXPECT_EQ(heard(), (std::vector<std::string>{"part 100: int -12345", "part 100: int 2"}));
    click(colour->getActiveBox(), {5, 8});
    EXPECT_TRUE(colour->isActive());
    EXPECT_EQ(heard(), (std::vector<std::string>{"part 4: int -12345", "part 4: int 2"}));
    test::respond(test::answerColor({255, 0, 0}));
    click(colour->colorSwatch(), {5, 5});
    EXPECT_EQ(heard(), (std::vector<std::string>{"part 101: int -12345", "part 101: int 2"}));
    EXPECT_NEAR(colour->getBaseColor()[0], 65280.0 / 65535.0, 1e-6);

    auto* single = makeRow<OrvikMaterialChannelSingleSlider>(45, true, 60);
    vqSlider* slider = single->slider();
    platform::Win* w = slider->getNativeHandle();
    const int x = slider->positionFromValue();
    const int y = slider->getTrackY() + 4;
    test::mouse(w, test::MouseAction::LeftDown, {x, y});
    test::mouse(w, test::MouseAction::Move, {slider->getTrackRight(), y});
    test::mouse(w, test::MouseAction::LeftUp, {slider->getTrackRight(), y});
    test::pumpUntilIdle();
    EXPECT_EQ(single->getSliderValue(), 100.0);
    const std::vector<std::string> drag = heard();
    ASSERT_GE(drag.size(), 3u);
    EXPECT_EQ(drag[0], "part 200: int -12345");
    EXPECT_EQ(drag[1], "begins part 200: int 2");
    EXPECT_EQ(drag.back(), "ends part 200: int 2");
}

TEST_F(ChannelRowTest, AnEntrysEditReachesTheChannelAsThatFieldAlone) {
    struct Case {
        const char* name;
        std::function<void(B&)> work;
        std::function<void(ShaderBlock&)> edit;
    };
    const Case cases[] = {
        {"switched off", [this](B& e) { click(e.activeBox(), {4, 4}); },
         [](ShaderBlock& l) { l.setActive(false); }},
        {"the RGB inverted",
         [this](B& e) { click(e.findControl(B::kRgbInvertId), {4, 4}); },
         [](ShaderBlock& l) { l.setRgbInverted(true); }},
        {"screened over the layers below",
         [this](B& e) { choose(e.blendControl()->getMenu(), kBlendScreen); },
         [](ShaderBlock& l) { l.setBlendingStyle(kBlendScreen); }},
    };
    for (const Case& c : cases) {
        rows.clear();
        auto* row = makeBumpRow(3);
        std::vector<std::string> before;
        for (int i = 0; i < 3; ++i)
            before.push_back(layerSettings(*bump->getLayer(i)));
        ShaderBlock expected(*bump->getLayer(1));
        c.edit(expected);
        // The host stores the stack when it hears of a change, as the Material Editor does.
        host->changeHook = [row, this](vqControl&, const vqControlChange& change) {
            if (const int* notice = change.get<int>(); notice && *notice == C::kSettingChanged)
                row->storeLayers(bump.get());
        };
        c.work(*row->getBlock(1));
        host->changeHook = nullptr;
        ASSERT_EQ(bump->getLayerCount(), 3) << c.name;
        EXPECT_EQ(layerSettings(*bump->getLayer(0)), before[0]) << c.name;
        EXPECT_EQ(layerSettings(*bump->getLayer(1)), layerSettings(expected)) << c.name;
        EXPECT_EQ(layerSettings(*bump->getLayer(2)), before[2]) << c.name;
        const std::vector<std::string> told = heard();
        ASSERT_EQ(told.size(), 2u) << c.name;
        EXPECT_EQ(told[0], "part 100001: int -12345") << c.name;
        EXPECT_EQ(told[1], "part 100001: int 2") << c.name;
    }
}

}  // namespace
