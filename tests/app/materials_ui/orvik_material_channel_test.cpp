// The channel rows in a window of the test's: each kind's header at its places, a channel loaded
// into entries laid out below the header, the stack worked with the entries' buttons and the add
// button, the selection across the row's thumbnails, the layers stored back, and what the host
// hears of each change.

#include "app/materials_ui/orvik_material_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/materials_ui/orvik_material_channel_kinds.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "app/materials_ui/refraction_presets.h"
#include "materials/shader_image.h"
#include "platform/beep.h"
#include "platform/ui/dialog.h"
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
#include "toolkit/dialogs/vq_input_dialog.h"

namespace {

using materialrows::colourLayer;
using materialrows::kShownRowWidth;
using materialrows::layerSettings;
using C = OrvikMaterialChannel;
using B = OrvikShaderBlock;
using Transparency = OrvikMaterialChannelTransparency;
using Reflectivity = OrvikMaterialChannelReflectivity;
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
         {"begins " + entry1 + "2", "ends " + entry1 + "2"}, false},
        {"the middle one down", 1, B::kMoveDownId, {0.1f, 0.3f, 0.2f},
         {"begins " + entry1 + "2", "ends " + entry1 + "2"}, false},
        {"the top one up", 0, B::kMoveUpId, {0.1f, 0.2f, 0.3f}, {}, true},
        {"the bottom one down", 2, B::kMoveDownId, {0.1f, 0.2f, 0.3f}, {}, true},
        {"the middle one deleted", 1, B::kDeleteId, {0.1f, 0.3f},
         {"begins " + entry1 + "1", "ends " + entry1 + "1"}, false},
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
    EXPECT_EQ(heard(), (std::vector<std::string>{"begins part 100000: int 1",
                                                 "ends part 100000: int 1", "bool false"}));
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
    EXPECT_EQ(heard(), (std::vector<std::string>{"begins part 5: int 1", "bool true",
                                                 "ends part 5: int 1"}));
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
    EXPECT_EQ(added.front(), "begins part 5: int 1");
    EXPECT_EQ(added.back(), "ends part 5: int 1");
    // The selected entry deleted, as its own button would.
    row->sendCommand(B::kDeleteId, 0);
    EXPECT_EQ(row->getBlockCount(), 3);
    EXPECT_EQ(row->getSelectedBlockControl(nullptr), nullptr);
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"begins part 100002: int 1", "ends part 100002: int 1"}));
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
        EXPECT_EQ(told[1], "begins part 5: int 1");
        if (!c.chosen) {
            // No entry, the row still off, and the add that began ends as not made; the new
            // entry's own notices while it chose are the add's, not told.
            EXPECT_EQ(row->getBlockCount(), 0);
            EXPECT_FALSE(row->isActive());
            EXPECT_EQ(told, (std::vector<std::string>{"part 3: int 9", "begins part 5: int 1",
                                                      "ends part 5: int 3"}));
            continue;
        }
        ASSERT_EQ(row->getBlockCount(), 1);
        auto* image = dynamic_cast<ShaderImage*>(row->getBlock(0)->getLayer().getColorShader());
        ASSERT_NE(image, nullptr);
        EXPECT_STREQ(image->getImagePath().c_str(), picture.c_str());
        EXPECT_TRUE(row->isActive());
        EXPECT_EQ(told[told.size() - 2], "bool true");
        EXPECT_EQ(told.back(), "ends part 5: int 1");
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
    EXPECT_EQ(heard(), (std::vector<std::string>{"begins part 100: int 2", "ends part 100: int 2"}));
    click(colour->getActiveBox(), {5, 8});
    EXPECT_TRUE(colour->isActive());
    EXPECT_EQ(heard(), (std::vector<std::string>{"begins part 4: int 2", "ends part 4: int 2"}));
    test::respond(test::answerColor({255, 0, 0}));
    click(colour->colorSwatch(), {5, 5});
    EXPECT_EQ(heard(), (std::vector<std::string>{"begins part 101: int 2", "ends part 101: int 2"}));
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
    // The press begins the change, and its value is the drag's first step.
    EXPECT_EQ(drag[0], "begins part 200: int 2");
    EXPECT_EQ(drag[1], "continues part 200: int 2");
    EXPECT_EQ(drag.back(), "ends part 200: int 2");
}

TEST_F(ChannelRowTest, AnEntrysEditReachesTheChannelAsThatFieldAlone) {
    struct Case {
        const char* name;
        std::function<void(B&)> work;
        std::function<void(ShaderBlock&)> edit;
    };
    const Case cases[] = {
        {"switched off", [](B& e) { click(e.activeBox(), {4, 4}); },
         [](ShaderBlock& l) { l.setActive(false); }},
        {"the RGB inverted",
         [](B& e) { click(e.findControl(B::kRgbInvertId), {4, 4}); },
         [](ShaderBlock& l) { l.setRgbInverted(true); }},
        {"screened over the layers below",
         [](B& e) { choose(e.blendControl()->getMenu(), kBlendScreen); },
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
        EXPECT_EQ(told[0], "begins part 100001: int 2") << c.name;
        EXPECT_EQ(told[1], "ends part 100001: int 2") << c.name;
    }
}


// The items of a menu, "text=value" each, in order.
std::vector<std::string> menuItems(vqMenu& menu) {
    std::vector<std::string> items;
    for (int i = 0; i < menu.itemCount(); ++i) {
        char text[vqMenu::kMaxItemText + 1] = {};
        menu.getItemText(i, text);
        items.push_back(std::string(text) + "=" + std::to_string(menu.valueAt(i)));
    }
    return items;
}

// A control's value set as a user would and reported to its row in the phase.
void reportValue(vqControl& control, vqChangeValue value,
                 vqChangePhase phase = vqChangePhase::single) {
    vqControlChange change;
    change.value = std::move(value);
    change.phase = phase;
    control.notifyParent(change);
}

void slideTo(vqSlider& slider, double value, vqChangePhase phase = vqChangePhase::single) {
    slider.setValueRaw(value);
    reportValue(slider, value, phase);
}

TEST_F(ChannelRowTest, TheRayTracedRowsHeadersStandAtTheirPlaces) {
    auto* transparency = makeRow<Transparency>(102, true);
    auto* reflectivity = makeRow<Reflectivity>(129, false, 120);
    struct Case {
        const char* name;
        vqWindow* control;
        int id;
        vqRect place;
        const char* label;  // a slider's; null for a menu
        const char* toolTip;
        const char* helpText;  // null for none
    } cases[] = {
        {"transparency amount", transparency->amountSlider(), 500, {144, 3, 302, 28},
         "Transparency", "Lets you see through an object.", nullptr},
        {"refraction menu", transparency->refractionMenu(), 501, {144, 30, 302, 47}, nullptr,
         "Set how light moves through the transparent material.",
         "The ray tracer will be used if the material has any refraction."},
        {"fuzzy transparency", transparency->fuzzySlider(), 503, {144, 51, 302, 76},
         "Fuzzy Transparency",
         "Sets how diffused, or fuzzy, the objects\rbehind the transparent material will "
         "appear.",
         "Increase the number of rays to improve the fuzzy quality."},
        {"transparency rays", transparency->raysMenu(), 502, {144, 77, 302, 94}, nullptr,
         "Set how many rays the ray tracer will use\rfor this transparent material.",
         "More rays will increase render time,\rbut improve the quality of the fuzziness."},
        {"reflectivity amount", reflectivity->amountSlider(), 600, {144, 3, 302, 28},
         "Reflectivity", "Uses a picture as the reflection that appears in a surface.", nullptr},
        {"ray trace", reflectivity->raytraceSlider(), 601, {144, 28, 302, 53},
         "Ray Trace Reflectivity", "Makes a surface reflect other objects in the scene.",
         nullptr},
        {"falloff", reflectivity->falloffSlider(), 604, {144, 53, 302, 78}, "Falloff",
         "Sets the distance that reflected objects start to disappear, and the distance where "
         "reflected objects can't be seen anymore.",
         nullptr},
        {"blurry reflections", reflectivity->blurrySlider(), 603, {144, 78, 302, 103},
         "Blurry Reflections",
         "Sets how blurry the objects reflected\rby this material will appear.",
         "Increase the number of rays to improve the blurry quality."},
        {"reflectivity rays", reflectivity->raysMenu(), 602, {144, 104, 302, 121}, nullptr,
         "Set how many rays the ray tracer will use\rwhen reflecting objects with this "
         "material.",
         "More rays will increase render time,\rbut improve the quality of the blurriness."},
    };
    // A window keeps its texts with line feeds for the carriage returns.
    auto lines = [](std::string text) {
        std::replace(text.begin(), text.end(), '\r', '\n');
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tktest::placeInParent(c.control), c.place);
        EXPECT_EQ(c.control->getId(), c.id);
        // The tip shown holds the tip first, then the help text under a rule.
        EXPECT_TRUE(std::string(c.control->getToolTip()).starts_with(lines(c.toolTip)))
            << c.control->getToolTip();
        EXPECT_EQ(std::string(c.control->getHelpText()), c.helpText ? lines(c.helpText) : "");
        if (c.label) {
            auto* slider = static_cast<vqSlider*>(c.control);
            EXPECT_STREQ(slider->getName(), c.label);
            EXPECT_EQ(slider->getFirstField(), nullptr);
        }
    }
    EXPECT_EQ(transparency->getConnectorOffset(), 58);
    EXPECT_EQ(reflectivity->getConnectorOffset(), 85);
    EXPECT_TRUE(transparency->isGrayscale());
    EXPECT_EQ(transparency->getClosedHeight(), 102);
    EXPECT_EQ(reflectivity->getClosedHeight(), 129);

    // The falloff: two handles over 0..1000 on a knee scale bent at 200, the first kept at most
    // the second, the span grip shown.
    vqSlider& falloff = *reflectivity->falloffSlider();
    EXPECT_TRUE(falloff.isDoubleSlider());
    EXPECT_FALSE(falloff.getHandlesMayCross());
    EXPECT_TRUE(falloff.getShowSpanGrip());
    EXPECT_TRUE(falloff.isKneeScale());
    EXPECT_EQ(falloff.getKneeValue(), 200);
    EXPECT_EQ(falloff.getMaximum(), 1000);
    falloff.setValueRaw(300);
    falloff.setSecondValue(100);
    EXPECT_EQ(falloff.getSecondValue(), 300);

    // The menus' items; each starts at the first, the refraction menu under its preset's name.
    EXPECT_EQ(menuItems(*transparency->refractionMenu()),
              (std::vector<std::string>{"No Refraction=1", "Ice (1.31)=2", "Water (1.33)=3",
                                        "Plastic (1.40)=4", "Glass (1.52)=5", "Amber (1.55)=6",
                                        "Diamond (2.42)=7", "Custom...=100"}));
    EXPECT_STREQ(transparency->refractionMenu()->getTitle(), "No Refraction");
    EXPECT_EQ(transparency->getRefractionIndex(), 1.0);
    const std::vector<std::string> rays{"1 ray=1",     "4 rays=4",     "16 rays=16", "36 rays=36",
                                        "64 rays=64",  "144 rays=144", "256 rays=256"};
    for (vqMenu* menu : {transparency->raysMenu(), reflectivity->raysMenu()}) {
        EXPECT_EQ(menuItems(*menu), rays);
        EXPECT_EQ(menu->getSelectedValue(), 1);
    }
    EXPECT_TRUE(heard().empty());
}

TEST_F(ChannelRowTest, TheRefractionMenuSetsAPresetOrAnIndexTheUserTypes) {
    struct Case {
        const char* name;
        double start;                                  // the row's index before
        int item;                                      // chosen from the menu
        std::vector<std::optional<std::string>> typed;  // each prompt's entry; none cancels
        double index;
        const char* title;
        size_t refusals;  // the messages that an index must be above zero
        bool told;        // the host heard of a change
    };
    const Case cases[] = {
        {"water", 1.0, 3, {}, 1.333, "Water", 0, true},
        {"diamond", 1.0, 7, {}, 2.417, "Diamond", 0, true},
        {"no refraction", 1.52, 1, {}, 1.0, "No Refraction", 0, true},
        {"a custom index", 1.0, 100, {"1.45"}, 1.45, "Custom (1.45)", 0, true},
        {"a custom index cancelled", 1.52, 100, {std::nullopt}, 1.52, "Glass", 0, false},
        {"zero refused, then asked again", 1.52, 100, {"0", "2.2"}, 2.2, "Custom (2.20)", 1,
         true},
        {"a negative index refused, then cancelled", 1.31, 100, {"-3", std::nullopt}, 1.31, "Ice",
         1, false},
        {"no number reads as zero", 1.0, 100, {"glass", "1.333"}, 1.333, "Water", 1, true},
        {"not a number", 1.4, 100, {"nan"}, 1.4, "Plastic", 0, false},
        {"beyond any number", 1.4, 100, {"1e999"}, 1.4, "Plastic", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows.clear();
        auto* row = makeRow<Transparency>(102, true);
        row->setRefractionIndex(c.start);
        row->fuzzySlider()->setValueRaw(0);
        messages.clear();
        std::vector<std::string> defaults;
        for (const std::optional<std::string>& entry : c.typed) {
            test::respond([entry, &defaults](const test::ModalRequest& r) {
                defaults.push_back(platform::dialogItemText(r.dialog, vqInputDialog::kEditItem));
                if (entry) {
                    platform::setDialogItemText(r.dialog, vqInputDialog::kEditItem, *entry);
                    test::key(platform::Key::Return);
                } else {
                    test::key(platform::Key::Escape);
                }
            });
        }
        choose(row->refractionMenu(), c.item);
        EXPECT_EQ(test::pendingResponders(), 0);
        EXPECT_DOUBLE_EQ(row->getRefractionIndex(), c.index);
        EXPECT_STREQ(row->refractionMenu()->getTitle(), c.title);
        ASSERT_EQ(messages.size(), c.refusals);
        for (const std::string& m : messages)
            EXPECT_EQ(m, Transparency::kRefractionRefused);
        // Every prompt offers the index from before, a refused entry's too.
        for (const std::string& shown : defaults)
            EXPECT_DOUBLE_EQ(std::stod(shown), c.start);
        EXPECT_EQ(heard(), c.told ? (std::vector<std::string>{"begins part 501: int 2",
                                                              "ends part 501: int 2"})
                                  : std::vector<std::string>{});
        // Rays matter only for a fuzzy look.
        EXPECT_TRUE(row->raysMenu()->isDisabled());
    }
    // The menu shows an index given to the row under its preset's name, or as a custom one.
    rows.clear();
    auto* row = makeRow<Transparency>(102, true);
    row->setRefractionIndex(1.33);
    EXPECT_STREQ(row->refractionMenu()->getTitle(), "Custom (1.33)");
    EXPECT_EQ(row->refractionMenu()->getSelectedValue(), kCustomRefractionItem);
    EXPECT_TRUE(heard().empty());
}

// Rays are traced only for a fuzzy transparency, and for traced reflections; the controls of
// what is not traced are greyed as soon as any control of the row changes.
TEST_F(ChannelRowTest, TheControlsOfRaysNotTracedAreGreyed) {
    struct TransparencyCase {
        double fuzzy;
        bool raysEnabled;
    };
    for (const TransparencyCase& c : {TransparencyCase{0, false}, TransparencyCase{5, true},
                                      TransparencyCase{-1, false}}) {
        SCOPED_TRACE(c.fuzzy);
        rows.clear();
        auto* row = makeRow<Transparency>(102, true);
        for (vqControl* changed : std::initializer_list<vqControl*>{
                 row->amountSlider(), row->fuzzySlider(), row->raysMenu()}) {
            row->fuzzySlider()->setValueRaw(c.fuzzy);
            if (changed == row->raysMenu()) {
                reportValue(*changed, vqMenuChoice{1, 4});
            } else {
                reportValue(*changed, static_cast<vqSlider*>(changed)->getValue());
            }
            EXPECT_EQ(!row->raysMenu()->isDisabled(), c.raysEnabled) << changed->getId();
        }
    }
    struct ReflectivityCase {
        double raytrace, blurry;
        bool blurryEnabled, raysEnabled;
    };
    for (const ReflectivityCase& c : {ReflectivityCase{0, 0, false, false},
                                      ReflectivityCase{0, 30, false, false},
                                      ReflectivityCase{20, 0, true, false},
                                      ReflectivityCase{20, 30, true, true}}) {
        SCOPED_TRACE(std::to_string(c.raytrace) + " " + std::to_string(c.blurry));
        rows.clear();
        auto* row = makeRow<Reflectivity>(129, false);
        row->blurrySlider()->setValueRaw(c.blurry);
        slideTo(*row->raytraceSlider(), c.raytrace);
        EXPECT_EQ(!row->blurrySlider()->isDisabled(), c.blurryEnabled);
        EXPECT_EQ(!row->falloffSlider()->isDisabled(), c.blurryEnabled);
        EXPECT_EQ(!row->raysMenu()->isDisabled(), c.raysEnabled);
        EXPECT_FALSE(row->amountSlider()->isDisabled());
        EXPECT_FALSE(row->raytraceSlider()->isDisabled());
    }
}

TEST_F(ChannelRowTest, TheRayTracedRowsControlsTellTheHostOfEachChange) {
    auto* transparency = makeRow<Transparency>(102, true);
    auto* reflectivity = makeRow<Reflectivity>(129, false, 120);
    // Fuzzy and blurry looks traced, so that their rays menus can be chosen from.
    transparency->fuzzySlider()->setValueRaw(20);
    transparency->enableRayControls();
    reflectivity->raytraceSlider()->setValueRaw(50);
    reflectivity->blurrySlider()->setValueRaw(30);
    reflectivity->enableRayControls();
    struct Case {
        const char* name;
        vqControl* control;
        std::function<void(vqControl&)> work;
        std::vector<std::string> heard;
    };
    auto drag = [](vqChangeValue a, vqChangeValue b) {
        return [a, b](vqControl& control) {
            reportValue(control, a, vqChangePhase::begins);
            reportValue(control, b, vqChangePhase::continues);
            reportValue(control, b, vqChangePhase::ends);
        };
    };
    auto pick = [](int value) {
        return [value](vqControl& control) { reportValue(control, vqMenuChoice{2, value}); };
    };
    const Case cases[] = {
        {"the transparency dragged", transparency->amountSlider(), drag(10.0, 40.0),
         {"begins part 500: int 2", "continues part 500: int 2", "continues part 500: int 2",
          "ends part 500: int 2"}},
        {"the transparency's rays chosen", transparency->raysMenu(), pick(16),
         {"begins part 502: int 2", "ends part 502: int 2"}},
        {"the fuzziness typed", transparency->fuzzySlider(),
         [](vqControl& c) { reportValue(c, 12.0); }, {"begins part 503: int 2", "ends part 503: int 2"}},
        {"the falloff's handles dragged", reflectivity->falloffSlider(),
         drag(Vector2{10, 400}, Vector2{50, 400}),
         {"begins part 604: int 2", "continues part 604: int 2", "continues part 604: int 2",
          "ends part 604: int 2"}},
        {"the reflections' rays chosen", reflectivity->raysMenu(), pick(64),
         {"begins part 602: int 2", "ends part 602: int 2"}},
        {"the ray tracing dragged", reflectivity->raytraceSlider(), drag(20.0, 30.0),
         {"begins part 601: int 2", "continues part 601: int 2", "continues part 601: int 2",
          "ends part 601: int 2"}},
        // A hover or a click on a slider changes nothing.
        {"a hover", reflectivity->blurrySlider(),
         [](vqControl& c) { reportValue(c, vqHover{true}); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.work(*c.control);
        EXPECT_EQ(heard(c.control->getParent()->getParent()->getId()), c.heard);
    }
    // A rays menu's chosen item is what it shows, also after a count of no item.
    vqMenu& rays = *reflectivity->raysMenu();
    showRayCount(rays, 2);
    EXPECT_STREQ(rays.labelText().c_str(), "2 rays");
    EXPECT_EQ(chosenRayCount(rays), std::nullopt);
    choose(&rays, 36);
    EXPECT_STREQ(rays.labelText().c_str(), "36 rays");
    EXPECT_EQ(chosenRayCount(rays), 36);
}

}  // namespace
