// Object Controls showing the selected object's values: for each kind of object the controls of
// its page show the model's settings, through the real panel, scene and objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/panels/orvik_object_panel.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/flags/flag_unit.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "profiles/animated_profile_frame.h"
#include "profiles/profile_m.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "app/panes/vq_twirly_pane.h"
#include "text/profile_t.h"
#include "text/text_block.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace orvik_object_panel_fill_test {

using Panel = OrvikObjectPanel;

// What a control shows as one number: a slider's first value, a check box's check (1 or 0), a
// menu's selected value, a number field's value, a knob's first value.
double shownValue(vqControl* control) {
    if (auto* slider = dynamic_cast<vqSlider*>(control)) return slider->getValue();
    if (auto* box = dynamic_cast<vqCheckbox*>(control)) return box->isChecked() ? 1 : 0;
    if (auto* menu = dynamic_cast<vqMenu*>(control)) return menu->getSelectedValue();
    if (auto* capEd = dynamic_cast<vqCapEd*>(control)) return capEd->getEditField()->getFloat();
    if (auto* knob = dynamic_cast<vqDirectionKnob*>(control)) return knob->getValue1();
    ADD_FAILURE() << "no value to read from control " << control->getId();
    return -1;
}

struct Shows {
    int id;
    double value;
};

class OrvikObjectPanelFillTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        host = top("objectFillHost", vqRect(0, 0, 420, 1000));
        scenes.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                           nullptr);
        panel = std::make_unique<Panel>(vqRect(0, 0, Panel::kDefaultWidth, Panel::kDefaultHeight),
                                        host, &scenes);
        panel->show();
        platform::test::pumpUntilIdle();
        take();
    }
    void TearDown() override {
        panel.reset();
        freePictureCache();
        ControlHostTest::TearDown();
    }
    SceneX& scene() { return *scenes.getDocumentScene(); }
    template <class T>
    T* underRoot(T* o) {
        o->setParentByName(scene().getRoot()->getName());
        return o;
    }
    ObjectX* extruded(const char* name, const char* face, ObjectXStyle* style) {
        auto* o = new ObjectX(&scene(), name);
        o->setFace(face);
        o->setStyle(style->getName());
        return underRoot(o);
    }
    ObjectP* primitive(const char* name, int type) {
        auto* o = new ObjectP(&scene(), name);
        o->setPrimitiveType(type);
        return underRoot(o);
    }
    void select(SceneMember* member) {
        scene().clearSelection(false);
        scene().addToSelection(member, 0, false, false);
        panel->refresh(0);
    }
    vqControl* control(int id) {
        vqControl* c = panel->findControl(id);
        EXPECT_NE(c, nullptr) << "control " << id;
        return c;
    }
    void expectShows(const std::vector<Shows>& table) {
        for (const Shows& s : table) {
            if (vqControl* c = control(s.id)) {
                EXPECT_DOUBLE_EQ(shownValue(c), s.value) << s.id;
            }
        }
    }
    // The text a field shows.
    std::string fieldText(int id) {
        vqControl* c = control(id);
        vqEditField* field = dynamic_cast<vqEditField*>(c);
        if (auto* capEd = dynamic_cast<vqCapEd*>(c)) field = capEd->getEditField();
        char text[64] = {};
        if (field) field->getText(text);
        return text;
    }
    void place(DAGNode& node, const Vector3& origin, const Vector3& translate,
               const Vector3& rotate, const Vector3& scale) {
        Transform& t = node.getTransform();
        t.setOrigin(origin);
        t.setTranslate(translate);
        t.setRotate(rotate);
        t.setScale(scale);
    }
    bool enabled(int id) { return !control(id)->isDisabled(); }
    bool hidden(int id) { return control(id)->isHidden(); }
    std::string sliderLabel(int id) { return control(id)->getName(); }
    std::string boxLabel(int id) { return static_cast<vqCheckbox*>(control(id))->getLabel(); }

    tktest::RecWindow* host = nullptr;
    OrvikSceneManager scenes;
    std::unique_ptr<Panel> panel;
};

// ---------------------------------------------------------------------------- extruded objects

TEST_F(OrvikObjectPanelFillTest, ExtrudedPagesShowTheirStylesValues) {
    makeRectProfile(scene(), "Plate", 40, 20);
    new ProfileT(&scene(), "Letter", nullptr, 0);
    auto* cycle = new ProfileM(&scene(), "Layers");
    setAnimatedProfileFrameCount(90);
    cycle->setStartFrame(0);
    cycle->setChangeCounter(5, false);
    cycle->setCycleOption(4);
    cycle->setRandomSeed(17);
    cycle->setShowBeforeStart(0);

    auto* deep = new ObjectXStyle(&scene(), "Deep");
    deep->depth = 12.5;
    deep->spikeAngle = 30;
    deep->perimXScale = 0.75;
    deep->frontFaceOffset = -2;
    deep->trackProfile = 0;  // the hole has its own profile: its menu is usable
    deep->trackProperties = 0;
    deep->trackXScale = 1;  // the hole scale follows: its slider is not
    deep->holeXScale = 1.5;
    deep->partFlags = ObjectXStyle::kFrontPart | ObjectXStyle::kPerimPart;
    auto* plain = new ObjectXStyle(&scene(), "Plain");
    plain->trackXScale = 0;
    plain->partFlags = ObjectXStyle::kBackPart | ObjectXStyle::kHolePart;

    struct Case {
        ObjectX* object;
        std::vector<Shows> shows;
        bool holeMenuEnabled, sameMaterialsEnabled, holeScaleEnabled;
    };
    const Case cases[] = {
        {extruded("Outline", "Plate", deep),
         {{54, 12.5},
          {55, 30},
          {47, 75},
          {48, -2},
          {49, 0},
          {51, 0},
          {52, 1},
          {53, 150},
          {56, 1},
          {57, 0},
          {58, 1},
          {59, 0}},
         true,
         false,
         false},
        {extruded("Char", "Letter", plain),
         {{54, 8},
          {55, 0},
          {47, 100},
          {48, 0},
          {49, 1},
          {51, 1},
          {52, 0},
          {53, 100},
          {56, 0},
          {57, 1},
          {58, 0},
          {59, 1}},
         false,
         true,
         true},
        // A layer cycle's page also shows its profile; its start frame counts from 1.
        {extruded("Cycle", "Layers", deep),
         {{54, 12.5}, {47, 75}, {201, 1}, {202, 90}, {203, 0}, {204, 5}, {205, 4}, {206, 17}},
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->getName());
        select(c.object);
        ASSERT_NE(panel->getCurrentPage(), nullptr);
        expectShows(c.shows);
        EXPECT_EQ(enabled(50), c.holeMenuEnabled);
        EXPECT_EQ(enabled(51), c.sameMaterialsEnabled);
        EXPECT_EQ(enabled(53), c.holeScaleEnabled);
    }
    setAnimatedProfileFrameCount(30);
}

TEST_F(OrvikObjectPanelFillTest, ALatheShowsItsAxisCapsAndBuildAngles) {
    makeRectProfile(scene(), "Path", 40, 20);
    auto* turned = new ObjectXStyle(&scene(), "Turned");
    turned->setExtrusionStyle(ObjectXStyle::kLathe);
    turned->buildAxis = ObjectXStyle::kAxisY;
    turned->partFlags = ObjectXStyle::kFrontPart | ObjectXStyle::kHolePart;
    turned->tailCapType = ObjectXStyle::kCapRounded;
    turned->tailCapScale = 35;
    turned->headCapType = ObjectXStyle::kCapBeveled;
    turned->headCapScale = 80;
    turned->buildAngleStart = 45;
    turned->buildAngleEnd = 270;
    ObjectX* vase = extruded("Vase", "Path", turned);

    select(vase);
    ASSERT_EQ(panel->getCurrentPage(), &panel->page(Panel::PageKind::lathe));
    // The tail cap is the front (top) end.
    expectShows({{701, 2},
                 {56, 1},
                 {57, 0},
                 {58, 0},
                 {59, 1},
                 {703, 5},
                 {704, 35},
                 {705, 3},
                 {706, 80},
                 {702, 45}});
    EXPECT_DOUBLE_EQ(static_cast<vqDirectionKnob*>(control(702))->getValue2(), 270);

    // A notched cap has no item: the menu falls back to its first, "None".
    turned->tailCapType = ObjectXStyle::kCapNotchedTail;
    select(vase);
    expectShows({{703, 1}});
}

// ---------------------------------------------------------------------------- primitives

TEST_F(OrvikObjectPanelFillTest, APrimitiveRelabelsItsSizeSlidersAndFaceSwitchesByKind) {
    struct Case {
        int type;
        std::vector<const char*> sliders;  // null: hidden
        std::vector<const char*> faces;    // the shown face switches, from 305
    };
    const Case cases[] = {
        {kPrimitiveSphere, {"Radius", nullptr, nullptr}, {}},
        {kPrimitiveFloor, {"Width", "Depth", nullptr}, {}},
        {kPrimitiveCube,
         {"Width", "Height", "Depth"},
         {"Front", "Back", "Top", "Bottom", "Right", "Left"}},
        {kPrimitiveCylinder, {"Radius", "Height", nullptr}, {"Sides", "Top", "Bottom"}},
        {kPrimitiveCone, {"Radius", "Height", nullptr}, {"Sides", "Bottom"}},
        {kPrimitiveTorus, {"Width", "Depth", "Radius"}, {}},
        {kPrimitivePyramid4,
         {"Width", "Height", nullptr},
         {"Front", "Back", "Right", "Left", "Bottom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        select(primitive(("Shape" + std::to_string(c.type)).c_str(), c.type));
        expectShows({{301, double(c.type)}});
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(hidden(302 + i), c.sliders[size_t(i)] == nullptr) << 302 + i;
            if (c.sliders[size_t(i)]) {
                EXPECT_EQ(sliderLabel(302 + i), c.sliders[size_t(i)]);
            }
        }
        for (int i = 0; i < 6; ++i) {
            const bool shown = size_t(i) < c.faces.size();
            EXPECT_EQ(hidden(305 + i), !shown) << 305 + i;
            if (shown) {
                EXPECT_EQ(boxLabel(305 + i), c.faces[size_t(i)]);
            }
        }
    }
}

TEST_F(OrvikObjectPanelFillTest, APrimitiveShowsItsSizesFacesAndTheRangeOfItsKind) {
    ObjectP* torus = primitive("Ring", kPrimitiveTorus);
    torus->setPrimVal1(300);
    torus->setPrimVal2(120);
    torus->setPrimVal3(25);
    ObjectP* cube = primitive("Box", kPrimitiveCube);
    cube->setPrimVal1(150);
    cube->setPrimVal2(60);
    cube->setPrimVal3(700);
    cube->setFaceOn(3, 0);  // the back face

    select(torus);
    expectShows({{302, 300}, {303, 120}, {304, 25}});
    auto* third = static_cast<vqSlider*>(control(304));
    EXPECT_EQ(third->getMaximum(), 100);
    EXPECT_TRUE(third->isKneeScale());
    EXPECT_EQ(third->getKneeValue(), 10);

    // The cube widens the third slider again: a depth beyond the torus's range is shown whole.
    select(cube);
    EXPECT_EQ(sliderLabel(304), "Depth");
    EXPECT_EQ(third->getMinimum(), 1);
    EXPECT_EQ(third->getMaximum(), 1000);
    EXPECT_EQ(third->getKneeValue(), 200);
    // "Back" (306) reads faceOn4: the only switch off.
    expectShows({{302, 150},
                 {303, 60},
                 {304, 700},
                 {305, 1},
                 {306, 0},
                 {307, 1},
                 {308, 1},
                 {309, 1},
                 {310, 1}});
}

// ---------------------------------------------------------------------------- flags

TEST_F(OrvikObjectPanelFillTest, AFlagShowsItsUnitsSettings) {
    auto* banner = underRoot(new FlagCluster(&scene(), "Banner"));
    FlagUnit& u = banner->getFlagUnit();
    u.Width = 64.9;
    u.Height = 48.2;
    u.MeshType = 2;
    u.Nu = 12;
    u.Nv = 9;
    u.LockEdge = kLockEdgeTop;
    u.LockPoints = kLockPointsCorners;
    u.FlagNudge = {1.5, -2, 3.25};
    u.ShowFlagpole = 0;
    u.FlagpoleType = kFlagpoleCube;
    u.FlagpoleLength = 120;
    u.FlagpoleRadius = 2.5;
    u.flagPosition = {0, 40, 0};
    u.ShowFlagpoleCap = 1;
    u.FlagpoleTopCapStyle = kCapCube;
    u.FlagpoleTopCapScale = 1.5;
    u.FlagpoleBottomCapStyle = kCapBall;
    u.FlagpoleBottomCapScale = 0.5;
    u.Stretch = 0.5;
    u.Bend = 20;
    u.Shear = 30;
    u.Mass = 0.4;
    u.AccuracySteps = 9;
    u.AirFriction = 6;
    u.PreRollTime = 2.5;
    u.SloMo = 1.0;
    u.WindVariation = -3;
    u.UseLocalForces = 1;
    u.SelfCollision = kSelfCollisionAccurate;
    u.LoopOn = 1;
    u.LoopAnchor = 12;
    u.LoopRepeat = 48;
    u.LoopBlend = 6;
    u.Flatten = 40;
    u.ScaleX = 7;
    u.EdgeMassPercent = 250;

    select(banner);
    ASSERT_EQ(panel->getCurrentPage(), &panel->page(Panel::PageKind::flag));
    // The size is cut to whole numbers; the cap scales and slow motion show as percent.
    expectShows({{601, 64},  {602, 48}, {603, 2},    {604, 12},  {605, 9},  {607, 4},   {608, 3},
                 {609, 1.5}, {610, -2}, {611, 3.25}, {612, 0},   {613, 4},  {614, 120}, {615, 2.5},
                 {616, 40},  {617, 1},  {618, 3},    {619, 150}, {620, 2},  {621, 50},  {623, 0.5},
                 {624, 20},  {625, 30}, {626, 0.4},  {627, 9},   {628, 6},  {629, 2.5}, {630, 100},
                 {631, -3},  {632, 1},  {633, 1},    {634, 1},   {635, 12}, {636, 48},  {637, 6},
                 {638, 40},  {639, 7},  {640, 250}});

    // Only "None" turns "Prevent Self-Collision" off.
    for (int collision : {kSelfCollisionNone, kSelfCollisionFast}) {
        u.SelfCollision = collision;
        select(banner);
        expectShows({{633, collision == kSelfCollisionNone ? 0.0 : 1.0}});
    }
}

// ---------------------------------------------------------------------------- bevel menus

TEST_F(OrvikObjectPanelFillTest, TheBevelMenusListTheBuiltInBevelsInTheirGroups) {
    makeRectProfile(scene(), "Plate", 40, 20);
    select(extruded("Outline", "Plate", new ObjectXStyle(&scene(), "Plain")));
    struct Group {
        const char* name;
        int items;
        const char* first;
    };
    const Group groups[] = {{"Bevels", 19, "Basic, Flat Sides"},
                            {"Inset Face", 17, "Bevel, Power"},
                            {"Pipes and Half Pipes", 14, "Half Pipe, Double"},
                            {"Sharp", 14, "Pleats, 2"},
                            {"Stacks", 8, "Fins, Thin"},
                            {"Woodwork", 11, "Grooves, Beveled"},
                            {"Special Purpose", 16, "Bowl, Crescent"},
                            {"Chiseled", 8, "Chiseled"}};
    for (int id : {Panel::kPerimEdgeMenuId, Panel::kHoleEdgeMenuId}) {
        auto* menu = static_cast<vqMenu*>(control(id));
        ASSERT_EQ(menu->itemCount(), 8) << id;
        // Values run on through the groups: 1000 for the first built-in bevel, 1106 the last.
        int value = Panel::kFirstBuiltInBevelValue;
        for (int g = 0; g < 8; ++g) {
            SCOPED_TRACE(groups[g].name);
            char text[256] = {};
            menu->getItemText(g, text);
            EXPECT_STREQ(text, groups[g].name);
            vqMenu* sub = menu->submenuAt(g);
            ASSERT_NE(sub, nullptr);
            ASSERT_EQ(sub->itemCount(), groups[g].items);
            sub->getItemText(0, text);
            EXPECT_STREQ(text, groups[g].first);
            for (int i = 0; i < sub->itemCount(); ++i)
                EXPECT_EQ(sub->indexOfValue(value++), i);
        }
        EXPECT_EQ(value, 1107);
    }
}

TEST_F(OrvikObjectPanelFillTest, AStylesBevelShowsAsItsMenuItemOrAsTheMenusTitle) {
    makeRectProfile(scene(), "Plate", 40, 20);
    struct Case {
        const char* perimeter;
        int selected;  // the item's value, 0 when no item matches
        const char* title;
    };
    const Case cases[] = {
        {"Basic, Flat Sides", 1000, ""},
        // A built-in profile listed under another name.
        {"Semicircle", 1039, ""},
        {"logo.ai:Outline", 0, "Outline"},
        {"Edge:", 0, "Edge:"},
        {"Handmade", 0, "Handmade"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perimeter);
        auto* style = new ObjectXStyle(&scene(), ("Style" + std::to_string(n)).c_str());
        style->setPerimProfile(c.perimeter);
        select(extruded(("Object" + std::to_string(n++)).c_str(), "Plate", style));
        // The hole tracks the perimeter: both menus show the same bevel.
        for (int id : {Panel::kPerimEdgeMenuId, Panel::kHoleEdgeMenuId}) {
            auto* menu = static_cast<vqMenu*>(control(id));
            EXPECT_STREQ(menu->getTitle(), c.title) << id;
            if (c.selected) {
                EXPECT_EQ(menu->getSelectedValue(), c.selected) << id;
            }
        }
    }
    EXPECT_STREQ(Panel::builtInBevelMenuName("Piping, Large"), "Pipe, Large");
    EXPECT_STREQ(Panel::builtInBevelMenuName("Pipe, Full"), "Pipe, Full");
}

// ---------------------------------------------------------------------------- Info and header

TEST_F(OrvikObjectPanelFillTest, TheInfoPanesShowTheTransformShadingMeshingAndSmoothness) {
    makeRectProfile(scene(), "Plate", 40, 20);
    new ProfileT(&scene(), "Letter", nullptr, 0);
    auto* style = new ObjectXStyle(&scene(), "Deep");
    ObjectX* outline = extruded("Outline", "Plate", style);
    outline->setHardShadingAngle(30, false);
    outline->setMeshingOn(true);
    outline->setDraftTileResolution({12, 13});
    outline->setDraftEdgeMeshing(14);
    outline->setBestTileResolution({6, 7});
    outline->setBestEdgeMeshing(8);
    outline->setSmoothnessPreview(33);
    outline->setSmoothnessRender(66);
    place(*outline, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1.25, 0.5, 2});
    ObjectX* character = extruded("Char", "Letter", style);
    place(*character, {0, 0, 0}, {-10, 20.5, 0}, {0, 90, 0}, {1, 1, 1});
    character->setHardShadingAngle(-1, false);
    ObjectP* cube = primitive("Box", kPrimitiveCube);
    cube->setHardShadingAngle(-1, false);
    place(*cube, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {3, 3, 3});
    ObjectP* mesh = primitive("Mesh", kPrimitiveCustom);
    mesh->setHardShadingAngle(-1, false);
    // A fragmented object whose fragments are drawn instead is placed by its first fragment.
    ObjectP* broken = primitive("Broken", kPrimitiveCube);
    broken->setStateFlag(Object::kStateHasFragments, true);
    broken->setStateFlag(Object::kStateAnimateFragments, true);
    ObjectP* piece = primitive("Piece", kPrimitiveCube);
    piece->setParentByName("Broken");
    piece->setStateFlag(Object::kStateIsFragment, true);
    place(*piece, {0, 0, 0}, {9, 8, 7}, {0, 0, 45}, {1, 1, 1});

    struct Case {
        Object* object;
        const char* angle;
        std::vector<Shows> shows;
    };
    const Case cases[] = {
        {outline,
         "30",
         {{20, 1}, {21, 2}, {22, 3}, {24, 4}, {25, 5}, {26, 6}, {28, 7}, {29, 8}, {30, 9},
          {33, 125}, {34, 50}, {35, 200}, {37, 1}, {38, 12}, {39, 13}, {40, 14}, {41, 6},
          {42, 7}, {43, 8}, {44, 33}, {45, 66}}},
        {character, "FILE", {{24, -10}, {25, 20.5}, {29, 90}, {37, 0}}},
        {cube, "AUTO", {{24, 0}, {33, 300}, {44, 20}, {45, 50}}},
        {mesh, "FILE", {{33, 100}}},
        {broken, "AUTO", {{24, 9}, {25, 8}, {26, 7}, {30, 45}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->getName());
        select(c.object);
        ASSERT_NE(panel->getCurrentPage(), nullptr);
        EXPECT_EQ(fieldText(19), c.angle);
        expectShows(c.shows);
    }
}

TEST_F(OrvikObjectPanelFillTest, TheHeaderNamesTheFileTheObjectCameFrom) {
    auto* art = makeRectProfile(scene(), "Art", 40, 20);
    art->setFilename("/home/user/art/Big Logo.ai");
    makeRectProfile(scene(), "Drawn", 40, 20);
    auto* turned = new ObjectXStyle(&scene(), "Turned");
    turned->setExtrusionStyle(ObjectXStyle::kLathe);
    auto* plain = new ObjectXStyle(&scene(), "Plain");
    ObjectX* artwork = extruded("Artwork", "Art", plain);
    ObjectX* drawn = extruded("Drawing", "Drawn", plain);
    ObjectX* vase = extruded("Vase", "Drawn", turned);
    ObjectP* ship = primitive("Ship", kPrimitiveCustom);
    ship->setFilename("/models/ship.obj");
    primitive("Rigging", kPrimitiveCube)->setParentByName("Ship");

    struct Case {
        Object* object;
        bool fileRow;
        const char* fileName;
        bool fileButtons;
        bool selectChildren;
    };
    // In this order: the lathe after the imported mesh hides the row and empties it.
    const Case cases[] = {
        {artwork, true, "Big Logo.ai", true, false},
        {drawn, true, "", true, false},
        {ship, true, "/models/ship.obj", true, true},
        {vase, false, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->getName());
        select(c.object);
        EXPECT_EQ(!panel->getFileNameLabel()->isHidden(), c.fileRow);
        EXPECT_STREQ(panel->getFileNameCaption()->getName(), c.fileName);
        EXPECT_EQ(!panel->getReloadButton()->isHidden(), c.fileButtons);
        EXPECT_EQ(!panel->getReplaceButton()->isHidden(), c.fileButtons);
        EXPECT_EQ(!panel->getSelectChildrenButton()->isHidden(), c.selectChildren);
    }
}

TEST_F(OrvikObjectPanelFillTest, ATextBlocksNullShowsItsFirstCharacterAndWhetherItsLinked) {
    auto* block = new TextBlock(&scene(), "Title Block");
    block->setOfficialNameAndName("Title");
    block->IsLinked = TextBlock::kLinked;
    ObjectP* null = ObjectP::createNullObject(&scene(), "Title", ObjectP::kNullTextBlock);
    underRoot(null);
    auto* style = new ObjectXStyle(&scene(), "Letters");
    style->depth = 17;
    for (int i = 0; i < 2; ++i) {
        const std::string name = "T" + std::to_string(i);
        new ProfileT(&scene(), (name + " face").c_str(), block, i);
        ObjectX* character = extruded(name.c_str(), (name + " face").c_str(), style);
        character->setParentByName("Title");
        character->getTransform().setTranslate({10.0 * (i + 1), 0, 0});
    }
    makeRectProfile(scene(), "Plate", 40, 20);
    ObjectX* parent = extruded("Parent", "Plate", new ObjectXStyle(&scene(), "Plain"));
    primitive("Kid", kPrimitiveSphere)->setParentByName("Parent");

    select(null);
    ASSERT_EQ(panel->getCurrentPage(), &panel->page(Panel::PageKind::text));
    EXPECT_FALSE(panel->getEditTextButton()->isHidden());
    expectShows({{24, 10}, {54, 17}});
    // The characters move with a linked block's null: they are not selected apart.
    EXPECT_FALSE(panel->getSelectChildrenButton()->isHidden());
    EXPECT_TRUE(panel->getSelectChildrenButton()->isDisabled());
    block->IsLinked = TextBlock::kNotLinked;
    select(null);
    EXPECT_FALSE(panel->getSelectChildrenButton()->isDisabled());

    block->IsLinked = TextBlock::kLinked;
    select(null);
    select(parent);
    EXPECT_FALSE(panel->getSelectChildrenButton()->isHidden());
    EXPECT_FALSE(panel->getSelectChildrenButton()->isDisabled());
}

// Several objects selected: the page shows the primary selection's settings (an edit applies to
// all of them).
TEST_F(OrvikObjectPanelFillTest, AMixedSelectionShowsThePrimaryObjectsValues) {
    makeRectProfile(scene(), "Plate", 40, 20);
    auto* deep = new ObjectXStyle(&scene(), "Deep");
    deep->depth = 30;
    auto* thin = new ObjectXStyle(&scene(), "Thin");
    thin->depth = 2;
    ObjectX* a = extruded("A", "Plate", deep);
    ObjectX* b = extruded("B", "Plate", thin);
    a->getTransform().setTranslate({5, 0, 0});
    ObjectP* cube = primitive("Box", kPrimitiveCube);
    struct Case {
        std::vector<SceneMember*> selection;
        Panel::PageKind page;
        std::vector<Shows> shows;
    };
    const Case cases[] = {
        {{a, b}, Panel::PageKind::vector, {{54, 30}, {24, 5}}},
        {{b, a}, Panel::PageKind::vector, {{54, 2}, {24, 0}}},
        {{cube, a}, Panel::PageKind::primitive, {{302, cube->getPrimVal1()}}},
    };
    for (const Case& c : cases) {
        scene().clearSelection(false);
        for (SceneMember* m : c.selection)
            scene().addToSelection(m, 1, false, false);
        panel->refresh(0);
        SCOPED_TRACE(c.selection.front()->getName());
        ASSERT_EQ(panel->getCurrentPage(), &panel->page(c.page));
        expectShows(c.shows);
    }
}

TEST_F(OrvikObjectPanelFillTest, ATimeChangeMovesOnlyTheTransformFieldsOfAnOpenInfoPane) {
    makeRectProfile(scene(), "Plate", 40, 20);
    auto* style = new ObjectXStyle(&scene(), "Deep");
    ObjectX* outline = extruded("Outline", "Plate", style);
    select(outline);
    vqTwirlyPane* info = panel->page(Panel::PageKind::vector)[0];
    ASSERT_FALSE(info->isOpen()) << "the vector page starts with its Info pane closed";

    // The animation moved the object; the depth changed behind the panel's back.
    outline->getTransform().setTranslate({42, 0, 0});
    style->depth = 99;
    panel->onTimeChanged();
    expectShows({{24, 0}, {54, 8}});

    info->open(false);
    panel->onTimeChanged();
    expectShows({{24, 42}, {54, 8}});
    // The views' moves reach the panel as the document's notices.
    outline->getTransform().setTranslate({7, 0, 0});
    outline->announceChange(ChangeKind::transform);
    scenes.changes().deliver();
    expectShows({{24, 7}, {54, 8}});

    // Opened by the user after a time change, the pane shows the transform of now.
    info->close(false);
    outline->getTransform().setTranslate({3, 0, 0});
    panel->onTimeChanged();
    expectShows({{24, 7}});
    info->open(true);
    expectShows({{24, 3}, {54, 8}});
}

}  // namespace orvik_object_panel_fill_test
