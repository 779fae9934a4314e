// Object Controls' edits through the real panel, application and managers: each control's change
// reported as the control reports it (a drag, a typed value, a toggle, a choice, a click) changes
// exactly its setting on the selected objects it concerns, as one undo step that undo takes back;
// values out of range are brought into range or refused, and a selection that went meanwhile is
// no target.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "app/panels/orvik_object_panel.h"
#include "core/bounds3d.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/preferences.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/flags/flag_unit.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "profiles/animated_profile_frame.h"
#include "profiles/profile_i.h"
#include "profiles/profile_m.h"
#include "tests/app/app_test_fixture.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/support/announced_members.h"
#include "tests/support/keyword_blocks.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/graphics/vq_picture.h"

namespace orvik_object_panel_commands_test {

using Panel = OrvikObjectPanel;

// The keywords whose lines differ between two blocks of the same member (a keyword is the first
// word of its line).
std::set<std::string> changedKeywords(const std::string& before, const std::string& after) {
    auto lines = [](const std::string& text) {
        std::multiset<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.insert(line);
        return out;
    };
    const std::multiset<std::string> a = lines(before), b = lines(after);
    std::set<std::string> keywords;
    auto note = [&](const std::multiset<std::string>& from, const std::multiset<std::string>& in) {
        for (const std::string& line : from) {
            if (in.count(line) == from.count(line)) continue;
            std::istringstream words(line);
            std::string keyword;
            words >> keyword;
            keywords.insert(keyword);
        }
    };
    note(a, b);
    note(b, a);
    return keywords;
}

class OrvikObjectPanelCommandTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        windows.emplace();
        newDocument();
        setSceneUndoDepth(scene(), 30);
        panel = std::make_unique<Panel>(vqRect(0, 0, Panel::kDefaultWidth, 1000), &windows->client,
                                        &sceneManager());
        panel->setManagers({app->objectManager(), app->trackManager(), app->objectStyleManager()});
        panel->show();
        savedLock = Panel::lockScaleState;
    }
    void TearDown() override {
        Panel::lockScaleState = savedLock;
        setAnimatedProfileFrameCount(30);
        panel.reset();
        windows.reset();
        freePictureCache();  // the panes' twirls and the field spinners' pictures
        AppTest::TearDown();
    }

    SceneX& scene() { return *sceneManager().getDocumentScene(); }
    template <class T>
    T* underRoot(T* o) {
        o->setParentByName(scene().getRoot()->getName());
        return o;
    }
    ObjectXStyle* style(const char* name, double depth) {
        auto* s = new ObjectXStyle(&scene(), name);
        s->depth = depth;
        return s;
    }
    ObjectX* extruded(const char* name, ObjectXStyle* s, const char* face = nullptr) {
        std::string faceName = face ? face : std::string(name) + " face";
        if (!scene().findMember(kMemberTypeProfile, faceName.c_str()))
            makeRectProfile(scene(), faceName.c_str(), 40, 20);
        auto* o = new ObjectX(&scene(), name);
        o->setFace(faceName.c_str());
        o->setStyle(s->getName());
        return underRoot(o);
    }
    ObjectP* primitive(const char* name, int type, double size = 100) {
        auto* o = new ObjectP(&scene(), name);
        o->setPrimitiveType(type);
        o->setPrimVal1(size);
        o->setPrimVal2(size);
        o->setPrimVal3(size);
        return underRoot(o);
    }
    // The members selected in order, the first the primary selection, and the page shown.
    void select(const std::vector<SceneMember*>& members) {
        scene().clearSelection(false);
        for (SceneMember* member : members)
            scene().addToSelection(member, 1, false, false);
        panel->refresh(0);
    }

    // ---- the changes the controls report
    vqControl* control(int id) {
        vqControl* c = panel->findControl(id);
        EXPECT_NE(c, nullptr) << "control " << id << " is not on the page";
        return c;
    }
    vqEditField* field(int id) {
        vqControl* c = control(id);
        if (auto* capEd = dynamic_cast<vqCapEd*>(c)) return capEd->getEditField();
        return dynamic_cast<vqEditField*>(c);
    }
    // A field's text committed, as Return commits it.
    void type(int id, const char* text) {
        vqEditField* f = field(id);
        ASSERT_NE(f, nullptr);
        f->setText(text);
        f->notifyEdited();
    }
    void report(int id, vqChangeValue value, vqChangePhase phase = vqChangePhase::single) {
        vqControl* c = control(id);
        ASSERT_NE(c, nullptr);
        c->notifyParent({value, phase});
    }
    // A slider dragged through the values, from its press to its release.
    void drag(int id, const std::vector<double>& values) {
        auto* slider = dynamic_cast<vqSlider*>(control(id));
        ASSERT_NE(slider, nullptr);
        for (size_t i = 0; i < values.size(); ++i) {
            slider->setValueRaw(values[i]);
            const vqChangePhase phase = i == 0                   ? vqChangePhase::begins
                                        : i + 1 == values.size() ? vqChangePhase::ends
                                                                 : vqChangePhase::continues;
            report(id, values[i], phase);
        }
    }
    void setSlider(int id, double value) { drag(id, {value, value}); }
    void toggle(int id) {
        auto* box = dynamic_cast<vqCheckbox*>(control(id));
        ASSERT_NE(box, nullptr);
        if (box->isChecked()) {
            box->uncheck();
        } else {
            box->check();
        }
        report(id, box->isChecked());
    }
    void choose(int id, int value) {
        auto* menu = dynamic_cast<vqMenu*>(control(id));
        ASSERT_NE(menu, nullptr);
        menu->selectItemById(value);
        report(id, vqMenuChoice{0, value});
    }
    void click(int id) { report(id, vqClick{1}); }

    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(scene(), undo, redo);
        return undo;
    }

    std::optional<apptest::FrameAndClient> windows;
    std::unique_ptr<Panel> panel;
    bool savedLock = true;
};

// ---------------------------------------------------------------------------- one setting each

TEST_F(OrvikObjectPanelCommandTest, EachControlChangesItsSettingOnTheSelectedObjectsInOneUndoStep) {
    ObjectXStyle* deep = style("Deep", 12);
    ObjectXStyle* flat = style("Flat", 3);
    ObjectX* plate = extruded("Plate", deep);
    ObjectX* sign = extruded("Sign", flat);
    ObjectP* cube = primitive("Box", kPrimitiveCube, 150);
    cube->getTransform().setRotate({10, 20, 30});
    ObjectP* ball = primitive("Ball", kPrimitiveSphere, 50);
    auto* turned = style("Turned", 8);
    turned->setExtrusionStyle(ObjectXStyle::kLathe);
    ObjectX* vase = extruded("Vase", turned);
    auto* banner = underRoot(new FlagCluster(&scene(), "Banner"));
    // Built once, as the views build it: its flag, pole and cap are its members from then on.
    banner->getDynamicGeometry(kQualityPreview, nullptr);

    struct Case {
        const char* what;
        std::vector<SceneMember*> selection;
        std::function<void()> gesture;
        // Each member that changes, with the keywords whose lines change; every other member of
        // the fixture keeps its block.
        std::vector<std::pair<SceneMember*, std::set<std::string>>> changes;
    };
    const std::vector<Case> cases = {
        {"Depth dragged over two objects of different styles",
         {plate, sign, cube},
         [&] {
             drag(54, {20, 35, 42.5});
         },
         {{deep, {"depth"}}, {flat, {"depth"}}}},
        {"Edge Offset set", {sign}, [&] { setSlider(48, -2.5); }, {{flat, {"frontFaceOffset"}}}},
        {"Back Face switched off", {plate}, [&] { toggle(57); }, {{deep, {"backPart"}}}},
        {"Position X typed",
         {cube, plate},
         [&] { type(24, "35"); },
         {{cube, {"translate"}}, {plate, {"translate"}}}},
        {"Rotation reset", {cube}, [&] { click(31); }, {{cube, {"rotate"}}}},
        {"Hard shading angle typed",
         {cube},
         [&] { type(19, "40.7"); },
         {{cube, {"hardShadingAngle"}}}},
        {"Smoothness preview set",
         {cube},
         [&] { setSlider(44, 70); },
         {{cube, {"smoothnessPreview"}}}},
        {"Meshing switched on", {plate}, [&] { toggle(37); }, {{plate, {"meshingOn"}}}},
        {"Final mesh X typed", {plate}, [&] { type(41, "7"); }, {{plate, {"bestTileResolution"}}}},
        {"A sphere made a cube",
         {ball},
         [&] { choose(301, kPrimitiveCube); },
         {{ball, {"primitiveType", "primVal1", "primVal2", "primVal3"}}}},
        {"A cube's second face switched off", {cube}, [&] { toggle(306); }, {{cube, {"faceOn4"}}}},
        {"A lathe's front end cap chosen",
         {vase},
         [&] { choose(703, ObjectXStyle::kCapRounded); },
         {{turned, {"tailCapType"}}}},
        {"A flag's width set", {banner}, [&] { setSlider(601, 80.6); }, {{banner, {"Width"}}}},
    };
    std::vector<SceneMember*> all = {deep, flat, plate, sign, cube, ball, turned, vase, banner};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selection);
        ASSERT_NE(panel->getCurrentPage(), nullptr);
        std::vector<std::string> before;
        for (SceneMember* m : all)
            before.push_back(blockText(*m));
        const int undoBefore = undoCount();
        sceneManager().changes().discardPending();
        const MemberTextsBefore beforeGesture(scene());
        c.gesture();
        EXPECT_EQ(undoCount(), undoBefore + 1) << "one undo step";
        // The views and panels that show a changed member hear of it.
        beforeGesture.expectChangesAnnounced(sceneManager().changes().pending(), "the edit");
        for (size_t i = 0; i < all.size(); ++i) {
            std::set<std::string> expected;
            for (const auto& [member, keywords] : c.changes)
                if (member == all[i]) expected = keywords;
            EXPECT_EQ(changedKeywords(before[i], blockText(*all[i])), expected)
                << all[i]->getName();
        }
        sceneManager().changes().discardPending();
        const MemberTextsBefore beforeUndo(scene());
        applyUndoSnapshot(scene());
        beforeUndo.expectChangesAnnounced(sceneManager().changes().pending(), "its undo");
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(blockText(*all[i]), before[i]) << "undo gives back " << all[i]->getName();
    }
}

// ---------------------------------------------------------------------------- the values written

TEST_F(OrvikObjectPanelCommandTest, TheEditsWriteTheValuesTheirControlsMean) {
    ObjectXStyle* deep = style("Deep", 12);
    ObjectX* plate = extruded("Plate", deep);
    ObjectP* cube = primitive("Box", kPrimitiveCube, 100);
    ObjectP* cylinder = primitive("Can", kPrimitiveCylinder, 20);
    cylinder->setPrimVal2(80);
    auto* banner = underRoot(new FlagCluster(&scene(), "Banner"));

    select({plate});
    drag(54, {20, 42.5});
    EXPECT_DOUBLE_EQ(deep->depth, 42.5);
    // Bevel Scale is a percent; with the hole's scale following, both change.
    ASSERT_TRUE(deep->getTrackXScale());
    setSlider(47, 150);
    EXPECT_DOUBLE_EQ(deep->perimXScale, 1.5);
    EXPECT_DOUBLE_EQ(deep->holeXScale, 1.5);
    // The built-in bevel listed as "Half Pipe" is the profile "Semicircle".
    choose(Panel::kPerimEdgeMenuId, Panel::kFirstBuiltInBevelValue + 39);
    EXPECT_STREQ(deep->getPerimProfileRef().getName(), "Semicircle");
    ASSERT_NE(deep->getPerimProfile(), nullptr) << "the library bevel came into the document";
    // Unchecking "Use Same Profile" lets the holes have their own, and takes the same materials
    // away with it.
    toggle(49);
    EXPECT_FALSE(deep->getTrackProfile());
    EXPECT_FALSE(deep->getTrackProperties());
    EXPECT_TRUE(control(51)->isDisabled());
    EXPECT_FALSE(control(50)->isDisabled());
    choose(Panel::kHoleEdgeMenuId, Panel::kFirstBuiltInBevelValue + 0);
    EXPECT_STREQ(deep->getHoleProfileRef().getName(), "Basic, Flat Sides");
    EXPECT_STREQ(deep->getPerimProfileRef().getName(), "Semicircle");

    select({cube});
    Panel::lockScaleState = false;
    type(33, "100");
    type(34, "50");
    type(35, "200");
    Panel::lockScaleState = true;
    type(33, "200");
    const Vector3 scale = cube->getTransform().getScale();
    EXPECT_DOUBLE_EQ(scale[0], 2.0);
    EXPECT_DOUBLE_EQ(scale[1], 1.0);
    EXPECT_DOUBLE_EQ(scale[2], 4.0);
    EXPECT_DOUBLE_EQ(field(35)->getFloat(), 400) << "the followers show their new scale";
    // 0 and negative angles, and the keywords, leave the shading to the object.
    for (const char* automatic : {"0", "-5", "FILE"}) {
        type(19, "40");
        type(19, automatic);
        EXPECT_DOUBLE_EQ(cube->getHardShadingAngle(), -1.0) << automatic;
        char shown[64];
        field(19)->getText(shown);
        EXPECT_STREQ(shown, "AUTO");
    }

    // A cylinder turned into a torus keeps about its extent.
    select({cylinder});
    choose(301, kPrimitiveTorus);
    EXPECT_EQ(cylinder->getPrimitiveType(), kPrimitiveTorus);
    EXPECT_DOUBLE_EQ(cylinder->getPrimVal1(), 20);
    EXPECT_DOUBLE_EQ(cylinder->getPrimVal2(), 20);
    EXPECT_DOUBLE_EQ(cylinder->getPrimVal3(), 5);

    select({banner});
    choose(622, 3);  // "Limp Flag"
    EXPECT_DOUBLE_EQ(banner->getFlagUnit().Bend, 20);
    EXPECT_DOUBLE_EQ(banner->getFlagUnit().Shear, 20);
    EXPECT_DOUBLE_EQ(field(624)->getFloat(), 20) << "the preset shows in the cloth fields";
    FlagUnit& unit = banner->getFlagUnit();
    unit.LockEdge = kLockEdgeLeft;
    unit.FlagpoleLength = 100;
    unit.Width = 64;
    unit.Height = 48;
    choose(606, 4);  // Quick Size "Huge"
    EXPECT_DOUBLE_EQ(unit.Height, 90);
    EXPECT_DOUBLE_EQ(unit.Width, 120);
    EXPECT_DOUBLE_EQ(unit.FlagpoleRadius, 1);
    EXPECT_DOUBLE_EQ(unit.flagPosition[1], 50);
    toggle(633);
    EXPECT_EQ(unit.SelfCollision, kSelfCollisionFast);
    toggle(633);
    EXPECT_EQ(unit.SelfCollision, kSelfCollisionNone);
}

TEST_F(OrvikObjectPanelCommandTest, ALayerCyclesSettingsAreItsFacesAndCountFramesFromOne) {
    setAnimatedProfileFrameCount(90);
    auto* cycle = new ProfileM(&scene(), "Layers");
    ObjectXStyle* deep = style("Deep", 12);
    extruded("Cycling", deep, "Layers");
    select({scene().findMember(kMemberTypeObject, "Cycling")});
    ASSERT_EQ(panel->getCurrentPage(), &panel->page(Panel::PageKind::layerCycling));
    const int undoBefore = undoCount();
    type(201, "5");
    EXPECT_EQ(cycle->getStartFrame(), 4);
    // Beyond the frames of the cycle, or before the first: refused, and no step to undo.
    for (const char* outside : {"91", "0", "-3"}) {
        type(201, outside);
        EXPECT_EQ(cycle->getStartFrame(), 4) << outside;
    }
    EXPECT_EQ(undoCount(), undoBefore + 1);
    choose(205, 4);
    EXPECT_EQ(cycle->getCycleOption(), 4);
    type(202, "0");
    EXPECT_EQ(getAnimatedProfileFrameCount(), 90) << "no cycle of no frames";
    EXPECT_EQ(undoCount(), undoBefore + 2);
    // Undo gives the face its settings back, one gesture at a time.
    applyUndoSnapshot(scene());
    EXPECT_EQ(cycle->getCycleOption(), ProfileM(&scene(), "Fresh").getCycleOption());
    EXPECT_EQ(cycle->getStartFrame(), 4);
    applyUndoSnapshot(scene());
    EXPECT_EQ(cycle->getStartFrame(), 0);
}

TEST_F(OrvikObjectPanelCommandTest, EachFlagControlWritesItsSetting) {
    auto* banner = underRoot(new FlagCluster(&scene(), "Banner"));
    banner->getDynamicGeometry(kQualityPreview, nullptr);
    FlagUnit& unit = banner->getFlagUnit();
    select({banner});
    ASSERT_EQ(panel->getCurrentPage(), &panel->page(Panel::PageKind::flag));
    struct Case {
        const char* what;
        std::function<void()> gesture;
        std::function<double()> setting;
        double expected;
        // The pivot offset is the flag's working value, kept in no keyword: no undo state holds
        // it, and its gesture leaves no step.
        int undoSteps = 1;
    };
    const Case cases[] = {
        {"Horiz Mesh Count", [&] { setSlider(604, 12.7); }, [&] { return unit.Nu; }, 12},
        {"Pole Length", [&] { setSlider(614, 250); }, [&] { return unit.FlagpoleLength; }, 250},
        {"top Cap Scale", [&] { setSlider(619, 150); }, [&] { return unit.FlagpoleTopCapScale; },
         1.5},
        {"Pivot Offset", [&] { setSlider(616, 40); }, [&] { return unit.flagPosition[1]; }, 40,
         0},
        {"Slow-Motion", [&] { setSlider(630, 50); }, [&] { return unit.SloMo; }, 0.5},
        {"Pre-Roll", [&] { setSlider(629, 2.5); }, [&] { return unit.PreRollFrames; },
         2.5 * unit.frameRate},
        {"Internal Scale", [&] { setSlider(639, 7); }, [&] { return unit.ScaleY; }, 7},
        {"Edge Mass", [&] { setSlider(640, 300); }, [&] { return unit.EdgeMassPercent; }, 300},
        {"Lock Edges", [&] { choose(607, kLockEdgeTop); }, [&] { return unit.LockEdge; },
         kLockEdgeTop},
        {"Pole Style", [&] { choose(613, 4); }, [&] { return unit.FlagpoleType; }, 4},
        {"Show Flag Pole", [&] { toggle(612); }, [&] { return unit.ShowFlagpole; }, 0},
        {"Looping On", [&] { toggle(634); }, [&] { return unit.LoopOn; }, 1},
        {"Loop Start", [&] { type(635, "12.9"); }, [&] { return unit.LoopAnchor; }, 12},
        {"Nudge Y", [&] { type(610, "3.5"); }, [&] { return unit.FlagNudge[1]; }, 3.5},
        {"Cloth Weight", [&] { type(626, "0.4"); }, [&] { return unit.Mass; }, 0.4},
        {"Cloth Conform", [&] { type(627, "9"); }, [&] { return unit.AccuracySteps; }, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int undoBefore = undoCount();
        c.gesture();
        EXPECT_DOUBLE_EQ(c.setting(), c.expected);
        EXPECT_EQ(undoCount(), undoBefore + c.undoSteps);
    }
}

// ---------------------------------------------------------------------------- the header

TEST_F(OrvikObjectPanelCommandTest, TheNameFieldRenamesThePrimaryObjectAndItsTrack) {
    ObjectP* null = ObjectP::createNullObject(&scene(), "Lead", 0);
    underRoot(null);
    auto* track = new AnimTrack(&scene(), "Lead_AnimTrack", AnimTrack::kObjectTrack);
    track->setTrackNode(null);
    ObjectP* cube = primitive("Box", kPrimitiveCube);
    cube->setParentByName("Lead");
    primitive("Ball", kPrimitiveSphere);
    auto rename = [&](const char* text) {
        vqEditField* name = panel->getNameField();
        name->setText(text);
        name->notifyEdited();
    };

    select({cube});
    const int undoBefore = undoCount();
    rename("Box");
    EXPECT_EQ(undoCount(), undoBefore) << "its own name is no rename";
    rename("ball");
    EXPECT_STREQ(cube->getName(), "Box") << "a name in use (whatever its case) is refused";
    EXPECT_EQ(messages,
              std::vector<std::string>{"That name already exists. Please choose another."});
    rename("box");
    EXPECT_STREQ(cube->getName(), "box") << "its own name in another case";
    rename("Crate");
    EXPECT_STREQ(cube->getName(), "Crate");
    EXPECT_EQ(undoCount(), undoBefore + 2);

    // The null at the top of the scene stands for its track: both take the name.
    select({null});
    rename("Leader");
    EXPECT_STREQ(null->getName(), "Leader");
    EXPECT_STREQ(track->getName(), "Leader_AnimTrack");
    applyUndoSnapshot(scene());
    EXPECT_STREQ(null->getName(), "Lead");
}

// A cluster keeps no quote, backslash or byte beyond ASCII in its name: the rename's step is
// about the name it took, so that undo finds the cluster and gives its old name back, and redo
// the cleaned one.
TEST_F(OrvikObjectPanelCommandTest, UndoingACleanedClusterRenameGivesTheOldNameBack) {
    auto* cluster = new ObjectC(&scene(), "Sign");
    underRoot(cluster);
    select({cluster});
    vqEditField* name = panel->getNameField();
    name->setText("Caf\xc3\xa9 \"Neon\" \\ Sign");
    name->notifyEdited();
    const std::string cleaned = cluster->getName();
    EXPECT_EQ(cleaned, "Caf__ _Neon_ _ Sign");
    ASSERT_TRUE(applyUndoSnapshot(scene()));
    EXPECT_STREQ(cluster->getName(), "Sign");
    ASSERT_TRUE(applyRedoSnapshot(scene()));
    EXPECT_EQ(cluster->getName(), cleaned);
}

TEST_F(OrvikObjectPanelCommandTest, TheHeaderButtonsSayWhyTheyCannotAct) {
    ObjectP* cube = primitive("Box", kPrimitiveCube);
    ObjectP* ship = primitive("Ship", kPrimitiveCustom);
    ObjectP* rigging = primitive("Rigging", kPrimitiveCube);
    rigging->setParentByName("Ship");

    select({cube});
    panel->getReloadButton()->notifyParent({vqClick{1}});
    select({ship, cube});
    panel->getReplaceButton()->notifyParent({vqClick{1}});
    EXPECT_EQ(messages, (std::vector<std::string>{"Unable to reload the selected object(s).",
                                                  "You can only replace a single object at a "
                                                  "time."}));

    // Select All Children: the mesh's whole tree.
    select({ship});
    panel->getSelectChildrenButton()->notifyParent({vqClick{1}});
    EXPECT_TRUE(scene().isInSelection(rigging));
}

TEST_F(OrvikObjectPanelCommandTest, AnObjectOfAKindWithoutAPageIsSaidAndTheShownPageStays) {
    ObjectP* cube = primitive("Box", kPrimitiveCube);
    auto* cluster = underRoot(new ObjectC(&scene(), "Cluster"));
    select({cube});
    Panel::Page* shown = panel->getCurrentPage();
    ASSERT_NE(shown, nullptr);
    select({cluster});
    panel->refresh(0);
    EXPECT_EQ(messages,
              std::vector<std::string>{"Unknown object type. Please alert support@tolbrent.org"});
    EXPECT_EQ(panel->getCurrentPage(), shown);
    select({cube});
    select({cluster});
    EXPECT_EQ(messages.size(), 2u) << "told again when chosen again";
}

// ---------------------------------------------------------------------------- bad input

TEST_F(OrvikObjectPanelCommandTest, ValuesOutOfRangeAreBroughtInOrRefusedAndLeaveTheModel) {
    ObjectP* cube = primitive("Box", kPrimitiveCube, 100);
    ObjectX* plate = extruded("Plate", style("Deep", 12));
    select({cube});
    const std::string untouched = blockText(*cube);

    struct Refused {
        const char* what;
        std::function<void()> gesture;
    };
    const Refused refused[] = {
        {"a position too far to draw", [&] { type(24, "99999999999"); }},
        {"a pivot too far to draw", [&] { type(21, "-5000000"); }},
        {"a smoothness that is no number",
         [&] {
             auto* slider = dynamic_cast<vqSlider*>(control(44));
             slider->setValueRaw(std::numeric_limits<double>::quiet_NaN());
             report(44, std::numeric_limits<double>::quiet_NaN());
         }},
        {"a kind the menu does not offer", [&] { choose(301, 42); }},
        {"a kind that is no primitive", [&] { choose(301, kPrimitiveNull); }},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        r.gesture();
        EXPECT_EQ(blockText(*cube), untouched);
    }

    // A scale of nothing is brought to the least the field keeps (0.1 %).
    Panel::lockScaleState = false;
    type(33, "0");
    EXPECT_DOUBLE_EQ(cube->getTransform().getScale()[0], 0.001);
    type(33, "5000000");
    EXPECT_DOUBLE_EQ(cube->getTransform().getScale()[0], 100.0);

    select({plate});
    type(38, "500");
    EXPECT_DOUBLE_EQ(plate->getDraftTileResolution()[0], 100);
    type(38, "-3");
    EXPECT_DOUBLE_EQ(plate->getDraftTileResolution()[0], 1);
}

// A number typed into a control's own field, as the user types it: the model takes it, kept
// within the control's limits (the depth has none above: its help asks for larger depths typed),
// and the object's geometry is built again from it in one undo step (its box measured along the
// axis the setting sizes; every box finite and not empty). A text that is no number changes
// nothing and records nothing.
TEST_F(OrvikObjectPanelCommandTest, TypedValuesAreKeptInTheirLimitsAndTheGeometryFollows) {
    ObjectXStyle* deep = style("Deep", 12);
    ObjectX* plate = extruded("Plate", deep);
    ObjectP* cube = primitive("Box", kPrimitiveCube, 100);
    ObjectXStyle* turned = style("Turned", 8);
    turned->setExtrusionStyle(ObjectXStyle::kLathe);
    turned->buildAngleStart = 90;
    turned->buildAngleEnd = 180;
    ObjectX* vase = extruded("Vase", turned);
    auto* banner = underRoot(new FlagCluster(&scene(), "Banner"));

    enum Axis { kX, kZ, kNone };
    auto extent = [](Object& object, Axis axis) {
        Bounds3D box;
        object.computeBounds(box, kQualityPreview);
        EXPECT_FALSE(box.isEmpty()) << "the object still has geometry";
        for (double v : {box.minX, box.maxX, box.minY, box.maxY, box.minZ, box.maxZ})
            EXPECT_TRUE(std::isfinite(v));
        return axis == kX ? box.maxX - box.minX : axis == kZ ? box.maxZ - box.minZ : 0.0;
    };
    // The text typed into the first (or, for the knob's end angle, the second) field.
    auto typeInto = [&](int id, const char* text, bool second) {
        vqControl* c = control(id);
        vqEditField* f = nullptr;
        if (auto* slider = dynamic_cast<vqSlider*>(c)) f = slider->getFirstField();
        if (auto* knob = dynamic_cast<vqDirectionKnob*>(c))
            f = second ? knob->getSecondField() : knob->getFirstField();
        ASSERT_NE(f, nullptr) << "control " << id << " has no field";
        f->setText(text);
        f->notifyEdited();
    };

    struct Case {
        const char* what;
        Object* object;
        int id;
        const char* text;
        bool secondField;
        std::function<double()> model;
        // NaN: the value stays as it was.
        double expected;
        Axis measured;
        double expectedExtent;
    };
    const double kept = std::numeric_limits<double>::quiet_NaN();
    auto depth = [&] { return deep->depth; };
    auto width = [&] { return cube->getPrimVal1(); };
    const std::vector<Case> cases = {
        {"a depth of 20", plate, 54, "20", false, depth, 20, kZ, 20},
        {"a depth beyond the track's end", plate, 54, "250", false, depth, 250, kZ, 250},
        {"a negative depth", plate, 54, "-5", false, depth, 0, kZ, 0},
        {"a depth in letters", plate, 54, "deep", false, depth, kept, kZ, 12},
        {"a bevel five times as wide", plate, 47, "500", false,
         [&] { return deep->perimXScale; }, 2, kNone, 0},
        {"a lathe's end angle beyond a turn", vase, 702, "400", true,
         [&] { return turned->buildAngleEnd; }, 360, kNone, 0},
        {"a lathe's start angle below straight up", vase, 702, "-30", false,
         [&] { return turned->buildAngleStart; }, 0, kNone, 0},
        {"a cube of no size", cube, 302, "0", false, width, 1, kNone, 0},
        {"a cube 250 wide", cube, 302, "250", false, width, 250, kNone, 0},
        {"a flag of no width", banner, 601, "0", false,
         [&] { return banner->getFlagUnit().Width; }, 1, kNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select({c.object});
        const double before = c.model();
        const double beforeExtent = extent(*c.object, c.measured);
        const int undoBefore = undoCount();
        typeInto(c.id, c.text, c.secondField);
        const bool changes = !std::isnan(c.expected);
        EXPECT_DOUBLE_EQ(c.model(), changes ? c.expected : before);
        const double measured = extent(*c.object, c.measured);
        if (c.measured != kNone) {
            EXPECT_NEAR(measured, c.expectedExtent, 1e-6);
        }
        EXPECT_EQ(undoCount(), undoBefore + (changes ? 1 : 0));
        if (!changes) continue;
        applyUndoSnapshot(scene());
        EXPECT_DOUBLE_EQ(c.model(), before) << "undo gives the value back";
        EXPECT_DOUBLE_EQ(extent(*c.object, c.measured), beforeExtent) << "and the geometry";
    }
}

TEST_F(OrvikObjectPanelCommandTest, ASelectionDeletedMeanwhileIsNoTarget) {
    ObjectXStyle* deep = style("Deep", 12);
    ObjectX* plate = extruded("Plate", deep);
    ObjectX* sign = extruded("Sign", style("Flat", 3));
    select({plate, sign});
    // The page still shows the deleted object's settings when the next change comes.
    delete sign;
    drag(54, {30, 60});
    EXPECT_DOUBLE_EQ(deep->depth, 60);
    delete plate;
    // A track in the scene: nothing selected still records nothing of it.
    new AnimTrack(&scene(), "Spare_AnimTrack", AnimTrack::kObjectTrack);
    const int undoBefore = undoCount();
    drag(54, {10, 20});
    type(24, "5");
    choose(Panel::kPerimEdgeMenuId, Panel::kFirstBuiltInBevelValue + 5);
    EXPECT_DOUBLE_EQ(deep->depth, 60);
    EXPECT_EQ(undoCount(), undoBefore) << "nothing selected, nothing recorded";
    panel->refresh(0);
    EXPECT_EQ(panel->getCurrentPage(), nullptr);
}

// ---------------------------------------------------------------------------- moving together

TEST_F(OrvikObjectPanelCommandTest, ANodeMovedByASelectedAncestorIsNotMovedAgain) {
    // The track's null, a group null inside it and a cube inside the group.
    underRoot(ObjectP::createNullObject(&scene(), "Track", 0));
    ObjectP* group = ObjectP::createNullObject(&scene(), "Group", 0);
    group->setParentByName("Track");
    ObjectP* child = primitive("Child", kPrimitiveCube);
    child->setParentByName("Group");
    select({group, child});
    ASSERT_NE(panel->findControl(24), nullptr);
    type(24, "12");
    EXPECT_DOUBLE_EQ(group->getTransform().getTranslate()[0], 12);
    EXPECT_DOUBLE_EQ(child->getTransform().getTranslate()[0], 0) << "the child moves with it";
    // Its own settings are still the child's to change.
    select({child, group});
    type(24, "4");
    EXPECT_DOUBLE_EQ(child->getTransform().getTranslate()[0], 0);
    select({child});
    type(24, "4");
    EXPECT_DOUBLE_EQ(child->getTransform().getTranslate()[0], 4);
}

// ---------------------------------------------------------------------------- the bevel libraries

class OrvikObjectPanelBevelLibraryTest : public OrvikObjectPanelCommandTest {
  protected:
    void SetUp() override {
        OrvikObjectPanelCommandTest::SetUp();
        OrvikPrefs& prefs = sceneManager().preferences();
        prefs.loadCustomEdges();
        for (const char* layer : {"Layer 1", "Layer 2"}) {
            ProfileI* edge = makeBevelProfile(*prefs.getCustomEdgeScene(), layer, 4);
            edge->setFilename("/edges/bevels.ai");
            edge->setLayer(layer);
        }
        prefs.loadUserDrawnBevels();
        for (const char* layer : {"Wave", "Notch", "Ridge"})
            makeBevelProfile(*prefs.getUserDrawnBevelScene(), layer, 2)->setLayer(layer);
        bevelStyle = style("Beveled", 10);
        select({extruded("Plate", bevelStyle)});
    }
    vqMenu& outerMenu() { return *static_cast<vqMenu*>(control(Panel::kPerimEdgeMenuId)); }
    // The menu's items as "text=value", a sub-menu as "text>" followed by its items as
    // "text>item=value" (the built-in groups' items left out: the fill's tests read them).
    static std::vector<std::string> items(vqMenu& menu) {
        const std::set<std::string> libraries = {"Custom Edges", "User-Drawn Bevels",
                                                 "Delete User-Drawn Bevel"};
        std::vector<std::string> out;
        for (int i = 0; i < menu.itemCount(); ++i) {
            AString text;
            menu.getItemTextString(i, text);
            vqMenu* sub = menu.submenuAt(i);
            if (!sub) {
                out.push_back(std::string(text.c_str()) + "=" + std::to_string(menu.valueAt(i)));
                continue;
            }
            out.push_back(std::string(text.c_str()) + ">");
            if (!libraries.count(text.c_str())) continue;
            for (int k = 0; k < sub->itemCount(); ++k) {
                AString item;
                sub->getItemTextString(k, item);
                out.push_back(std::string(text.c_str()) + ">" + item.c_str() + "=" +
                              std::to_string(sub->valueAt(k)));
            }
        }
        return out;
    }

    ObjectXStyle* bevelStyle = nullptr;
};

TEST_F(OrvikObjectPanelBevelLibraryTest, TheMenusListTheLibrariesBeforeAndAfterTheBuiltInBevels) {
    const std::vector<std::string> expected = {
        "Custom Edges>",
        "Custom Edges>Reload Custom Edges=10000",
        "Custom Edges>---=9999",
        "Custom Edges>bevels.ai:Layer 1=1",
        "Custom Edges>bevels.ai:Layer 2=2",
        "User-Drawn Bevels>",
        "User-Drawn Bevels>Wave=3",
        "User-Drawn Bevels>Notch=4",
        "User-Drawn Bevels>Ridge=5",
        "Bevels>",
        "Inset Face>",
        "Pipes and Half Pipes>",
        "Sharp>",
        "Stacks>",
        "Woodwork>",
        "Special Purpose>",
        "Chiseled>",
        "---=9999",
        "Delete User-Drawn Bevel>",
        "Delete User-Drawn Bevel>Wave=20001",
        "Delete User-Drawn Bevel>Notch=20002",
        "Delete User-Drawn Bevel>Ridge=20003",
    };
    std::vector<std::string> shown = items(outerMenu());
    // The built-in groups' own items are checked by the fill's tests.
    EXPECT_EQ(shown, expected);
}

TEST_F(OrvikObjectPanelBevelLibraryTest, AChosenLibraryBevelComesIntoTheDocumentUnderItsLabel) {
    choose(Panel::kPerimEdgeMenuId, 2);
    EXPECT_STREQ(bevelStyle->getPerimProfileRef().getName(), "bevels.ai:Layer 2");
    EXPECT_NE(scene().findMember(kMemberTypeProfile, "bevels.ai:Layer 2"), nullptr);
    choose(Panel::kPerimEdgeMenuId, 4);
    EXPECT_STREQ(bevelStyle->getPerimProfileRef().getName(), "Notch");
    // Both menus show it: the holes follow the perimeter.
    EXPECT_STREQ(outerMenu().getTitle(), "");
    auto& hole = *static_cast<vqMenu*>(control(Panel::kHoleEdgeMenuId));
    EXPECT_EQ(hole.getSelectedValue(), 4);
    // The built-in bevels count after both libraries.
    choose(Panel::kPerimEdgeMenuId, Panel::kFirstBuiltInBevelValue + 39);
    EXPECT_STREQ(bevelStyle->getPerimProfileRef().getName(), "Semicircle");
}

TEST_F(OrvikObjectPanelBevelLibraryTest, DeletingAUserDrawnBevelAsksFirstAndRebuildsTheMenus) {
    SceneX& library = *sceneManager().preferences().getUserDrawnBevelScene();
    std::string asked;
    platform::test::respond(clickAlertButton(kAlertButton2, &asked));
    choose(Panel::kPerimEdgeMenuId, 20002);
    EXPECT_EQ(asked, "Are you sure you want to delete the user-drawn bevel:\rNotch");
    EXPECT_EQ(library.getMemberCount(kMemberTypeProfile), 3) << "No keeps it";

    platform::test::respond(clickAlertButton(kAlertButton1, nullptr));
    choose(Panel::kPerimEdgeMenuId, 20002);
    ASSERT_EQ(library.getMemberCount(kMemberTypeProfile), 2);
    EXPECT_EQ(library.findMember(kMemberTypeProfile, "Notch"), nullptr);
    const std::vector<std::string> shown = items(outerMenu());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "User-Drawn Bevels>Ridge=4"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Delete User-Drawn Bevel>Ridge=20002"),
              shown.end());
    // The library's file was written: read again, it holds the two left.
    sceneManager().preferences().loadUserDrawnBevels();
    EXPECT_EQ(
        sceneManager().preferences().getUserDrawnBevelScene()->getMemberCount(kMemberTypeProfile),
        2);
}

TEST_F(OrvikObjectPanelBevelLibraryTest, TheDocumentsCopiesOfLibraryBevelsTakeTheirOutlinesAgain) {
    choose(Panel::kPerimEdgeMenuId, 3);
    auto* copy = dynamic_cast<ProfileI*>(scene().findMember(kMemberTypeProfile, "Wave"));
    ASSERT_NE(copy, nullptr);
    // The user draws the library's bevel again and a new one, and the change of the libraries is
    // announced: the menus are built again and the copy follows.
    SceneX& library = *sceneManager().preferences().getUserDrawnBevelScene();
    auto* entry = dynamic_cast<ProfileI*>(library.findMember(kMemberTypeProfile, "Wave"));
    entry->getProfilePort()->setOutline(outlineOf({polyline({{0, 0}, {9, 1}, {9, 9}})}));
    makeBevelProfile(library, "Crest", 3)->setLayer("Crest");
    const std::string changed = blockText(*entry);
    sceneManager().changes().announce(ChangeKind::preferences);
    sceneManager().changes().deliver();
    EXPECT_EQ(blockText(*copy).substr(blockText(*copy).find("filename")),
              changed.substr(changed.find("filename")));
    const std::vector<std::string> shown = items(outerMenu());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "User-Drawn Bevels>Crest=6"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Delete User-Drawn Bevel>Crest=20004"),
              shown.end());
}

}  // namespace orvik_object_panel_commands_test
