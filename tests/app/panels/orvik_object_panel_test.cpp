// The Object Controls panel on the headless window layer: every pane holds its controls in order
// at their places, each page stacks its panes, a pane twirled shut or open restacks the page,
// a lookup by id finds the current page's control, sizes from nothing to huge keep the layout,
// and the refresh shows the page of the primary selection's kind over a real scene manager.

#include "app/panels/orvik_object_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "app/panes/vq_twirly_pane.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "platform/ui/window_focus.h"
#include "profiles/profile_m.h"
#include "tests/objects/extruded_fixtures.h"
#include "text/profile_t.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_slider.h"

namespace orvik_object_panel_test {

using Panel = OrvikObjectPanel;
using Kind = OrvikObjectPanel::PageKind;
using platform::test::MouseAction;
namespace test = platform::test;

// The id a control is known by: its control id, or an edit field's window id; none (0) for
// captions, dividers and fills.
int knownId(vqControl* control) {
    const int id = control->getId() != 0 ? control->getId() : control->getWindowId();
    return id > 0 ? id : 0;
}

std::vector<int> paneIds(vqTwirlyPane* pane) {
    std::vector<int> ids;
    for (int i = 0; i < pane->builtControlCount(); ++i) {
        if (int id = knownId(pane->builtControlAt(i))) ids.push_back(id);
    }
    return ids;
}

std::vector<int> idRange(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const std::vector<int>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

vqRect placeOf(const vqWindow* w) {
    return tktest::placeInParent(w);
}

class OrvikObjectPanelTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        // Tall enough for the longest page to take clicks anywhere on it.
        host = top("objectHost", vqRect(0, 0, 420, 1000));
        Panel::lockScaleState = true;
        make(vqRect(0, 0, Panel::kDefaultWidth, Panel::kDefaultHeight));
    }
    void TearDown() override {
        panel.reset();
        freePictureCache();
        ControlHostTest::TearDown();
    }
    void make(const vqRect& rect, OrvikSceneManager* scenes = nullptr) {
        panel.reset();
        panel = std::make_unique<Panel>(rect, host, scenes);
        panel->show();
        test::pumpUntilIdle();
        take();
    }
    vqTwirlyPane* pane(Kind kind, int index) { return panel->page(kind)[index]; }
    void clickTwirl(vqTwirlyPane* p) {
        test::advance(1000);  // no double click with the last press
        platform::Win* w = p->getTwirl()->getNativeHandle();
        test::mouse(w, MouseAction::LeftDown, {5, 5});
        test::mouse(w, MouseAction::LeftUp, {5, 5});
        test::pumpUntilIdle();
    }
    // Each pane's place in the panel (left, top, height) in stacking order.
    struct PanePlace {
        const char* title;
        int top;
        int height;
    };
    std::vector<std::string> placesOf(Kind kind) {
        std::vector<std::string> places;
        for (vqTwirlyPane* p : panel->page(kind)) {
            vqRect r = placeOf(p);
            places.push_back(std::string(p->getTitleCaption()->getName()) + " " +
                             std::to_string(r.left()) + "," + std::to_string(r.top()) + " " +
                             std::to_string(r.width()) + "x" + std::to_string(r.height()) +
                             (p->isHidden() ? " hidden" : ""));
        }
        return places;
    }

    tktest::RecWindow* host = nullptr;
    std::unique_ptr<Panel> panel;
};

// ---------------------------------------------------------------------------- panes

TEST_F(OrvikObjectPanelTest, EveryPaneHoldsItsControlsInMakingOrder) {
    const std::vector<int> hardShading{19};
    const std::vector<int> transform = idRange(20, 36);
    const std::vector<int> meshing = idRange(37, 43);
    const std::vector<int> extrude{54, 55, 46, 47, 48, 56, 57, 58, 59, 49, 50, 51, 52, 53};
    const std::vector<int> lathe{701, 56, 57, 58, 59, 702, 703, 704, 705, 706};
    struct Case {
        Kind page;
        int index;
        const char* title;
        std::vector<int> ids;
        int controls;  // with the captions, dividers and fills
    };
    const Case cases[] = {
        {Kind::primitive, 0, "Info", joined({hardShading, transform}), 23},
        {Kind::primitive, 1, "Object Smoothness", {44, 45}, 2},
        {Kind::primitive, 2, "Primitive Settings", idRange(301, 310), 11},
        {Kind::group, 0, "Info", transform, 21},
        {Kind::imported, 0, "Info", joined({hardShading, transform}), 23},
        {Kind::text, 0, "Info", joined({hardShading, transform, meshing}), 32},
        {Kind::text, 1, "Object Smoothness", {44, 45}, 2},
        {Kind::text, 2, "Extrude and Bevel Settings", extrude, 18},
        {Kind::vector, 2, "Extrude and Bevel Settings", extrude, 18},
        {Kind::lathe, 0, "Info", joined({hardShading, transform, meshing}), 32},
        {Kind::lathe, 2, "Lathe Settings", lathe, 15},
        {Kind::layerCycling, 2, "Extrude and Bevel Settings", extrude, 18},
        {Kind::layerCycling, 3, "Layer Cycling Settings", idRange(201, 206), 8},
        {Kind::flag, 1, "Flagpole Smoothness", {44, 45}, 2},
        {Kind::flag, 2, "Flag Settings", idRange(601, 611), 17},
        {Kind::flag, 3, "Flag Pole", idRange(612, 621), 14},
        {Kind::flag, 4, "Cloth Settings", idRange(622, 628), 7},
        {Kind::flag, 5, "Environmental Settings", idRange(629, 640), 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " on page " + std::to_string(int(c.page)));
        vqTwirlyPane* p = pane(c.page, c.index);
        EXPECT_STREQ(p->getTitleCaption()->getName(), c.title);
        EXPECT_EQ(p->getId(), Panel::kPaneId);
        EXPECT_EQ(paneIds(p), c.ids);
        EXPECT_EQ(p->builtControlCount(), c.controls);
    }
    const int pageSizes[Panel::kPageCount] = {3, 1, 1, 3, 3, 3, 4, 6};
    for (int k = 0; k < Panel::kPageCount; ++k)
        EXPECT_EQ(panel->page(Kind(k)).count(), pageSizes[k]) << "page " << k;
}

TEST_F(OrvikObjectPanelTest, ControlsStandAtTheirPlacesInsideThePanes) {
    // Places inside the pane's contents: (x, y, width, height).
    struct Case {
        Kind page;
        int index;
        int id;
        vqRect place;
    };
    auto at = [](int x, int y, int w, int h) { return vqRect(x, y, x + w, y + h); };
    const Case cases[] = {
        // Without the Hard Shading row the Reset buttons stand at y 89, with it 22 lower.
        {Kind::group, 0, 23, at(16, 89, 62, 16)},
        {Kind::imported, 0, 23, at(16, 111, 62, 16)},
        {Kind::text, 0, 19, at(240, 5, 38, 16)},
        {Kind::text, 0, 32, at(296, 27, 11, 15)},
        {Kind::text, 0, 36, at(247, 111, 62, 16)},
        {Kind::text, 1, 45, at(170, 5, 142, 28)},
        {Kind::vector, 2, 54, at(5, 15, 142, 28)},
        {Kind::vector, 2, 46, at(5, 108, 150, 16)},
        {Kind::vector, 2, 51, at(175, 133, placeOf(pane(Kind::vector, 2)->findControl(51)).width(),
                                32)},
        {Kind::lathe, 2, 702, at(5, 107, 135, 40)},
        {Kind::lathe, 2, 705, at(177, 96, 135, 16)},
        {Kind::primitive, 2, 310, at(175, 105, placeOf(pane(Kind::primitive, 2)->findControl(310)).width(), 16)},
        {Kind::flag, 2, 606, at(172, 16, 135, 16)},
        {Kind::flag, 5, 640, at(165, 149, 142, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.id));
        vqControl* control = pane(c.page, c.index)->findControl(c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(placeOf(control), c.place);
    }
    // A number field is placed by its field's corner: Meshing's Final Z, 33 wide, and Scale X,
    // 48 wide, each with its caption 12 wide to the left.
    auto* finalZ = static_cast<vqCapEd*>(pane(Kind::lathe, 0)->findControl(43));
    EXPECT_EQ(placeOf(finalZ->getEditField()).left(), 242);
    EXPECT_EQ(placeOf(finalZ->getEditField()).top(), 22 + 160);
    EXPECT_EQ(finalZ->getFieldWidth(), 33);
    auto* scaleX = static_cast<vqCapEd*>(pane(Kind::flag, 0)->findControl(33));
    EXPECT_EQ(scaleX->getFieldWidth(), 48);
    EXPECT_EQ(scaleX->getCaptionWidth(), 12);
    EXPECT_EQ(placeOf(scaleX->getEditField()).left(), 247);
}

TEST_F(OrvikObjectPanelTest, ControlsStartWithTheirRangesValuesAndItems) {
    struct SliderCase {
        Kind page;
        int index;
        int id;
        double minimum, maximum, value;
        int decimals;
    };
    const SliderCase sliders[] = {
        {Kind::text, 1, 44, 0, 100, 10, 0},        {Kind::vector, 2, 47, -100, 200, 100, 0},
        {Kind::vector, 2, 48, -10, 10, 0, 2},      {Kind::primitive, 2, 303, 1, 1000, 100, 0},
        {Kind::flag, 3, 615, 0, 10, 5, 1},         {Kind::flag, 3, 616, -500, 500, 50, 0},
        {Kind::flag, 5, 631, -10, 10, 0, 1},
    };
    for (const SliderCase& c : sliders) {
        auto* slider = static_cast<vqSlider*>(pane(c.page, c.index)->findControl(c.id));
        ASSERT_NE(slider, nullptr) << c.id;
        EXPECT_EQ(slider->getMinimum(), c.minimum) << c.id;
        EXPECT_EQ(slider->getMaximum(), c.maximum) << c.id;
        EXPECT_EQ(slider->getValue(), c.value) << c.id;
        EXPECT_EQ(slider->getDecimals(), c.decimals) << c.id;
    }
    auto* depth = static_cast<vqSlider*>(pane(Kind::layerCycling, 2)->findControl(54));
    EXPECT_TRUE(depth->isKneeScale());
    EXPECT_EQ(depth->getKneeValue(), 20);
    // Built below its range, for the refresh to give it its value.
    EXPECT_EQ(static_cast<vqSlider*>(pane(Kind::flag, 5)->findControl(639))->getValue(), 0);

    struct MenuCase {
        Kind page;
        int index;
        int id;
        std::vector<int> values;
        int selected;  // 0: none chosen
    };
    const MenuCase menus[] = {
        {Kind::layerCycling, 3, 204, {1, 2, 3, 4, 5, 7, 10, 12, 15, 20, 24, 25, 30}, 0},
        {Kind::layerCycling, 3, 205, idRange(1, 8), 3},
        {Kind::lathe, 2, 701, {1, 2, 3}, 3},
        {Kind::lathe, 2, 703, idRange(1, 6), 2},
        {Kind::primitive, 2, 301, idRange(1, 10), 0},
        {Kind::flag, 2, 603, {1, 2}, 0},
        {Kind::flag, 3, 613, {1, 2, 4, 3}, 0},
        {Kind::flag, 3, 618, {1, 2, 3}, 2},
        {Kind::flag, 3, 620, {1, 2, 3}, 1},
        // The bevel menus are filled when their page is first shown.
        {Kind::text, 2, 46, {}, -1},
    };
    for (const MenuCase& c : menus) {
        auto* menu = static_cast<vqMenu*>(pane(c.page, c.index)->findControl(c.id));
        ASSERT_NE(menu, nullptr) << c.id;
        std::vector<int> values;
        for (int i = 0; i < menu->itemCount(); ++i)
            values.push_back(menu->valueAt(i));
        EXPECT_EQ(values, c.values) << c.id;
        EXPECT_EQ(menu->getSelectedValue(), c.selected) << c.id;
    }
    auto* layerMenu = static_cast<vqMenu*>(pane(Kind::layerCycling, 3)->findControl(204));
    EXPECT_EQ(layerMenu->getValueByText("24 Frames", nullptr), 24);

    struct FieldCase {
        Kind page;
        int index;
        int id;
        double value, minimum, maximum;
    };
    const FieldCase fields[] = {
        {Kind::flag, 0, 35, 100, 0.1, 10000}, {Kind::text, 0, 40, 20, 1, 100},
        {Kind::flag, 4, 626, 1, 0, 5},        {Kind::flag, 5, 636, 1, -1, 1000},
    };
    for (const FieldCase& c : fields) {
        auto* field = static_cast<vqCapEd*>(pane(c.page, c.index)->findControl(c.id));
        ASSERT_NE(field, nullptr) << c.id;
        EXPECT_EQ(field->getValue(), c.value) << c.id;
        EXPECT_EQ(field->getEditField()->getMinimum(), c.minimum) << c.id;
        EXPECT_EQ(field->getEditField()->getMaximum(), c.maximum) << c.id;
    }
    auto* hardShading = static_cast<vqEditField*>(pane(Kind::imported, 0)->findControl(19));
    char text[64] = {};
    hardShading->getText(text);
    EXPECT_STREQ(text, "40");
    EXPECT_EQ(hardShading->getMaximum(), 180);

    // Check boxes: on for the object parts and faces, off for the flag's environment.
    EXPECT_TRUE(static_cast<vqCheckbox*>(pane(Kind::vector, 2)->findControl(49))->isChecked());
    EXPECT_TRUE(static_cast<vqCheckbox*>(pane(Kind::primitive, 2)->findControl(307))->isChecked());
    EXPECT_FALSE(static_cast<vqCheckbox*>(pane(Kind::flag, 5)->findControl(633))->isChecked());
    EXPECT_FALSE(static_cast<vqCheckbox*>(pane(Kind::text, 0)->findControl(37))->isChecked());
}

TEST_F(OrvikObjectPanelTest, SlidersAndNumberFieldsJoinTheirPanesTabOrder) {
    struct Case {
        Kind page;
        int index;
        std::vector<int> tabOrder;
    };
    const Case cases[] = {
        {Kind::text, 0, joined({{19}, idRange(20, 22), idRange(24, 26), idRange(28, 30),
                                idRange(33, 35), idRange(38, 43)})},
        {Kind::text, 1, {44, 45}},
        {Kind::vector, 2, {54, 55, 47, 48, 53}},
        {Kind::lathe, 2, {704, 706}},
        {Kind::layerCycling, 3, {201, 202, 206}},
        {Kind::flag, 2, {601, 602, 604, 605, 609, 610, 611}},
        {Kind::flag, 5, {629, 630, 631, 635, 636, 637, 638, 639, 640}},
    };
    for (const Case& c : cases) {
        vqTwirlyPane* p = pane(c.page, c.index);
        std::vector<int> order;
        for (int i = 0; i < p->controlCount(); ++i)
            order.push_back(knownId(static_cast<vqControl*>(p->controlAt(i))));
        EXPECT_EQ(order, c.tabOrder) << p->getTitleCaption()->getName();
    }
}

TEST_F(OrvikObjectPanelTest, TheLockButtonsFollowTheSharedScaleLock) {
    for (bool locked : {true, false}) {
        Panel::lockScaleState = locked;
        make(vqRect(0, 0, Panel::kDefaultWidth, Panel::kDefaultHeight));
        for (Kind kind : {Kind::primitive, Kind::group, Kind::flag}) {
            auto* lock = static_cast<vqPictureButton*>(pane(kind, 0)->findControl(32));
            EXPECT_EQ(lock->isOn(), locked) << int(kind);
            EXPECT_EQ(lock->getButtonType(), 5);
        }
    }
}

// ---------------------------------------------------------------------------- header

TEST_F(OrvikObjectPanelTest, AfterConstructionTheHeaderShowsTheVectorLookAndNoPage) {
    EXPECT_STREQ(panel->getTitleCaption()->getName(), "Vector Object");
    EXPECT_STREQ(panel->getFileNameCaption()->getName(), "Big fancy file.ai");
    EXPECT_FALSE(panel->getReloadButton()->isHidden());
    EXPECT_FALSE(panel->getReplaceButton()->isHidden());
    EXPECT_TRUE(panel->getEditTextButton()->isHidden());
    EXPECT_TRUE(panel->getConvertToOutlinesButton()->isHidden());
    EXPECT_TRUE(panel->getSelectChildrenButton()->isHidden());
    EXPECT_EQ(panel->getCurrentPage(), nullptr);
    for (int k = 0; k < Panel::kPageCount; ++k) {
        for (vqTwirlyPane* p : panel->page(Kind(k)))
            EXPECT_TRUE(p->isHidden()) << p->getTitleCaption()->getName();
    }
    EXPECT_EQ(panel->findControl(54), nullptr);
    EXPECT_EQ(placeOf(panel->getNameField()), vqRect(10, 35, 194, 55));
    EXPECT_EQ(placeOf(panel->getEditTextButton()), placeOf(panel->getConvertToOutlinesButton()));
    EXPECT_EQ(placeOf(panel->getReplaceButton()), vqRect(281, 35, 337, 55));
    EXPECT_STREQ(panel->getTitle(), Panel::kTitle);
    // Only the group and imported pages open their Info pane at construction.
    EXPECT_TRUE(pane(Kind::group, 0)->isOpen());
    EXPECT_TRUE(pane(Kind::imported, 0)->isOpen());
    EXPECT_FALSE(pane(Kind::text, 0)->isOpen());
    EXPECT_TRUE(pane(Kind::text, 1)->isOpen());
    // Only the Info panes with the Hard Shading row explain themselves on their title.
    EXPECT_STREQ(pane(Kind::group, 0)->getTitleCaption()->getHelpText(), "");
    EXPECT_NE(std::string(pane(Kind::imported, 0)->getTitleCaption()->getHelpText()), "");
    EXPECT_NE(std::string(pane(Kind::flag, 1)->getTitleCaption()->getHelpText()), "");
}

// ---------------------------------------------------------------------------- pages

TEST_F(OrvikObjectPanelTest, EachPageStacksItsPanesBelowTheHeader) {
    struct Case {
        Kind page;
        std::vector<std::string> places;
        int contentHeight;
    };
    const Case cases[] = {
        {Kind::primitive,
         {"Info 15,78 326x15", "Object Smoothness 15,98 326x57",
          "Primitive Settings 15,160 326x150"},
         315},
        {Kind::group, {"Info 15,78 326x128"}, 211},
        {Kind::imported, {"Info 15,78 326x150"}, 233},
        {Kind::text,
         {"Info 15,78 326x15", "Object Smoothness 15,98 326x57",
          "Extrude and Bevel Settings 15,160 326x244"},
         409},
        {Kind::vector,
         {"Info 15,78 326x15", "Object Smoothness 15,98 326x57",
          "Extrude and Bevel Settings 15,160 326x244"},
         409},
        {Kind::lathe,
         {"Info 15,78 326x15", "Object Smoothness 15,98 326x57", "Lathe Settings 15,160 326x172"},
         337},
        {Kind::layerCycling,
         {"Info 15,78 326x15", "Object Smoothness 15,98 326x57",
          "Extrude and Bevel Settings 15,160 326x244", "Layer Cycling Settings 15,409 326x124"},
         538},
        {Kind::flag,
         {"Info 15,78 326x15", "Flagpole Smoothness 15,98 326x57", "Flag Settings 15,160 326x223",
          "Flag Pole 15,388 326x202", "Cloth Settings 15,595 326x117",
          "Environmental Settings 15,717 326x200"},
         922},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(int(c.page)));
        panel->showPage(panel->page(c.page), false);
        EXPECT_EQ(placesOf(c.page), c.places);
        EXPECT_EQ(panel->getContentHeight(), c.contentHeight);
        EXPECT_EQ(panel->getCurrentPage(), &panel->page(c.page));
        for (int k = 0; k < Panel::kPageCount; ++k) {
            if (Kind(k) == c.page) continue;
            for (vqTwirlyPane* p : panel->page(Kind(k)))
                EXPECT_TRUE(p->isHidden()) << "page " << k;
        }
    }
}

TEST_F(OrvikObjectPanelTest, ALookupByIdFindsTheControlOfTheCurrentPage) {
    for (Kind kind : {Kind::text, Kind::vector, Kind::layerCycling}) {
        panel->showPage(panel->page(kind), true);
        vqControl* depth = panel->findControl(54);
        ASSERT_NE(depth, nullptr);
        EXPECT_EQ(depth, panel->page(kind)[2]->findControl(54));
    }
    // The part switches of the lathe page share their ids with the bevel pane's.
    panel->showPage(panel->page(Kind::lathe), true);
    auto* outer = static_cast<vqCheckbox*>(panel->findControl(58));
    ASSERT_NE(outer, nullptr);
    EXPECT_STREQ(outer->getLabel(), "Outer Edge");
    EXPECT_EQ(panel->findControl(54), nullptr);
    // An edit field is found by its window id.
    EXPECT_EQ(panel->findControl(19), pane(Kind::lathe, 0)->findControl(19));
    EXPECT_NE(panel->findControl(19), nullptr);
}

TEST_F(OrvikObjectPanelTest, TwirlingAPaneRestacksThePageBelowIt) {
    panel->showPage(panel->page(Kind::text), true);
    clickTwirl(pane(Kind::text, 1));
    EXPECT_FALSE(pane(Kind::text, 1)->isOpen());
    EXPECT_EQ(placesOf(Kind::text),
              (std::vector<std::string>{"Info 15,78 326x15", "Object Smoothness 15,98 326x15",
                                        "Extrude and Bevel Settings 15,118 326x244"}));
    EXPECT_EQ(panel->getContentHeight(), 367);

    clickTwirl(pane(Kind::text, 0));
    EXPECT_TRUE(pane(Kind::text, 0)->isOpen());
    // The smoothness pane now stands 5 pixels below the open Info pane (223 high).
    EXPECT_EQ(placesOf(Kind::text),
              (std::vector<std::string>{"Info 15,78 326x223", "Object Smoothness 15,306 326x15",
                                        "Extrude and Bevel Settings 15,326 326x244"}));
    EXPECT_EQ(panel->getContentHeight(), 575);

    clickTwirl(pane(Kind::text, 1));
    EXPECT_TRUE(pane(Kind::text, 1)->isOpen());
    EXPECT_EQ(placeOf(pane(Kind::text, 2)).top(), 306 + 57 + 5);

    // The vector page keeps its own states: its panes are as built.
    panel->showPage(panel->page(Kind::vector), true);
    EXPECT_EQ(placesOf(Kind::vector),
              (std::vector<std::string>{"Info 15,78 326x15", "Object Smoothness 15,98 326x57",
                                        "Extrude and Bevel Settings 15,160 326x244"}));
}

TEST_F(OrvikObjectPanelTest, ShowingAPageAgainKeepsItsLayoutUnlessForced) {
    Panel::Page& text = panel->page(Kind::text);
    panel->showPage(text, false);
    // Closed without a notice: only a forced layout takes the new height into account.
    text[1]->close(false);
    panel->showPage(text, false);
    EXPECT_EQ(placeOf(text[2]).top(), 160);
    panel->showPage(text, true);
    EXPECT_EQ(placeOf(text[2]).top(), 118);
}

TEST_F(OrvikObjectPanelTest, SizesFromNothingToHugeKeepThePanesInPlace) {
    const vqRect sizes[] = {vqRect(0, 0, 0, 0), vqRect(0, 0, 100000, 100000)};
    for (const vqRect& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()));
        panel->showPage(panel->page(Kind::flag), true);
        panel->setRect(size);
        test::pumpUntilIdle();
        panel->relayoutCurrentPage();
        EXPECT_EQ(placesOf(Kind::flag).back(), "Environmental Settings 15,717 326x200");
        EXPECT_EQ(panel->getContentHeight(), 922);
    }
    // Made at no size at all, the panes have no width but stack all the same.
    make(vqRect(0, 0, 0, 0));
    panel->showPage(panel->page(Kind::lathe), true);
    EXPECT_EQ(placesOf(Kind::lathe).back(), "Lathe Settings 15,160 0x172");
    EXPECT_EQ(panel->getContentHeight(), 337);
}

// ---------------------------------------------------------------------------- refresh

class OrvikObjectPanelRefreshTest : public OrvikObjectPanelTest {
  protected:
    void SetUp() override {
        OrvikObjectPanelTest::SetUp();
        scenes.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                           nullptr);
        make(vqRect(0, 0, Panel::kDefaultWidth, Panel::kDefaultHeight), &scenes);
    }
    void TearDown() override {
        panel.reset();
        OrvikObjectPanelTest::TearDown();
    }
    SceneX& scene() { return *scenes.getDocumentScene(); }
    ObjectP* primitive(const char* name, int type, DAGNode* under = nullptr) {
        auto* o = new ObjectP(&scene(), name);
        o->setPrimitiveType(type);
        o->setParentByName(under ? under->getName() : scene().getRoot()->getName());
        return o;
    }
    Object* underRoot(Object* o) {
        o->setParentByName(scene().getRoot()->getName());
        return o;
    }
    void select(SceneMember* member) {
        scene().clearSelection(false);
        if (member) scene().addToSelection(member, 0, false, false);
        panel->refresh(0);
    }
    std::string title() { return panel->getTitleCaption()->getName(); }

    OrvikSceneManager scenes;
};

TEST_F(OrvikObjectPanelRefreshTest, TheRefreshShowsThePageOfThePrimarySelectionsKind) {
    ObjectP* group = primitive("Group", kPrimitiveGroupNull);
    ObjectP* cube = primitive("Cube", kPrimitiveCube, group);
    ObjectP* null = primitive("Inner", kPrimitiveNull, group);
    ObjectP* imported = primitive("Mesh", kPrimitiveCustom);

    select(cube);
    EXPECT_EQ(panel->getCurrentPage(), &panel->page(Kind::primitive));
    EXPECT_EQ(title(), "3D Primitive");
    char name[64] = {};
    panel->getNameField()->getText(name);
    EXPECT_STREQ(name, "Cube");
    EXPECT_TRUE(panel->getReloadButton()->isHidden());
    EXPECT_FALSE(pane(Kind::primitive, 2)->isHidden());

    select(null);
    EXPECT_EQ(panel->getCurrentPage(), &panel->page(Kind::group));
    EXPECT_EQ(title(), "Null Object");
    EXPECT_TRUE(pane(Kind::primitive, 0)->isHidden());

    select(imported);
    EXPECT_EQ(panel->getCurrentPage(), &panel->page(Kind::imported));
    EXPECT_EQ(title(), "Imported Object");
    EXPECT_FALSE(panel->getReloadButton()->isHidden());
    EXPECT_FALSE(panel->getFileNameLabel()->isHidden());

    // A top-level null stands for its track: no page.
    select(group);
    EXPECT_EQ(panel->getCurrentPage(), nullptr);
    EXPECT_EQ(title(), "Object Track");
    EXPECT_TRUE(platform::isEnabled(panel->getNameField()->getNativeHandle()));
}

TEST_F(OrvikObjectPanelRefreshTest, ExtrudedObjectsAndFlagsShowThePageOfTheirFaceAndStyle) {
    makeRectProfile(scene(), "Plate", 40, 20);
    new ProfileM(&scene(), "Layers");
    new ProfileT(&scene(), "Letter", nullptr, 0);
    auto* latheStyle = new ObjectXStyle(&scene(), "Turned");
    latheStyle->setExtrusionStyle(ObjectXStyle::kLathe);
    auto extruded = [&](const char* name, const char* face, const char* style) -> Object* {
        auto* o = new ObjectX(&scene(), name);
        o->setFace(face);
        if (style) o->setStyle(style);
        return underRoot(o);
    };
    struct Case {
        Object* object;
        Kind page;
        const char* title;
        bool fileButtons;
        bool editText;
    };
    const Case cases[] = {
        {extruded("Outline", "Plate", nullptr), Kind::vector, "Vector Object", true, false},
        {extruded("Vase", "Plate", "Turned"), Kind::lathe, "3D Lathe Object", false, false},
        {extruded("Cycle", "Layers", nullptr), Kind::layerCycling, "Layer Cycling Object", true,
         false},
        {extruded("Char", "Letter", nullptr), Kind::text, "3D Text", false, true},
        {underRoot(new FlagCluster(&scene(), "Banner")), Kind::flag, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->getName());
        select(c.object);
        EXPECT_EQ(panel->getCurrentPage(), &panel->page(c.page));
        if (c.title) {
            EXPECT_EQ(title(), c.title);
        }
        EXPECT_EQ(panel->getReloadButton()->isHidden(), !c.fileButtons);
        EXPECT_EQ(panel->getFileNameLabel()->isHidden(), !c.fileButtons);
        EXPECT_EQ(panel->getEditTextButton()->isHidden(), !c.editText);
        for (vqTwirlyPane* p : panel->page(c.page))
            EXPECT_FALSE(p->isHidden()) << p->getTitleCaption()->getName();
    }
    // An extruded object without a face leaves the panel as it was.
    Panel::Page* shown = panel->getCurrentPage();
    select(extruded("Faceless", "Missing", nullptr));
    EXPECT_EQ(panel->getCurrentPage(), shown);
}

TEST_F(OrvikObjectPanelRefreshTest, NothingSelectedShowsNoPageAndAnEmptyHeader) {
    select(primitive("Cube", kPrimitiveCube));
    select(nullptr);
    EXPECT_EQ(panel->getCurrentPage(), nullptr);
    EXPECT_EQ(title(), "");
    char name[64] = {};
    panel->getNameField()->getText(name);
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(platform::isEnabled(panel->getNameField()->getNativeHandle()));
    for (vqWindow* w : std::initializer_list<vqWindow*>{
             panel->getSelectChildrenButton(), panel->getReloadButton(),
             panel->getReplaceButton(), panel->getEditTextButton(),
             panel->getConvertToOutlinesButton(), panel->getFileNameLabel()})
        EXPECT_TRUE(w->isHidden());
    for (vqTwirlyPane* p : panel->page(Kind::primitive))
        EXPECT_TRUE(p->isHidden());
    EXPECT_EQ(panel->findControl(301), nullptr);
}

TEST_F(OrvikObjectPanelRefreshTest, ANullOfACameraOrLightTrackShowsTheTracksTitle) {
    struct Case {
        int trackType;
        const char* title;
    };
    const Case cases[] = {{AnimTrack::kCameraTrack, "Camera Track"},
                          {AnimTrack::kLightTrack, "Light Track"}};
    for (const Case& c : cases) {
        std::string name = "Track" + std::to_string(c.trackType);
        ObjectP* null = primitive(name.c_str(), kPrimitiveNull);
        new AnimTrack(&scene(), (name + "_AnimTrack").c_str(), c.trackType);
        select(null);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(panel->getCurrentPage(), nullptr);
        char shown[64] = {};
        panel->getNameField()->getText(shown);
        EXPECT_EQ(std::string(shown), name);
    }
}

}  // namespace orvik_object_panel_test
