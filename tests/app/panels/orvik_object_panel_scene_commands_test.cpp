// The Edit and Object menus' commands on the scene, through the application's menu routing and
// command registry, with the real Object Controls panel in its frame showing what they did and
// the real managers: each kind of object made selected, on a track, shown by the panel and
// undone in one step; selecting all, the
// invisible or nothing; Delete (with the Material Editor taking it first while something is
// selected there); Clear Objects and Clear Scene asked first; Reset Object Transform and Move To
// 3D Center replaced by the tweak warning once per project.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/anim_scene_lookup.h"
#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/command_lists/scene_edits.h"
#include "app/commands/menu_command_ids.h"
#include "app/materials_ui/orvik_material_channel.h"
#include "app/menu_dispatch.h"
#include "app/panels/object_creation_commands.h"
#include "app/panels/orvik_material_panel.h"
#include "app/panels/orvik_object_panel.h"
#include "app/views/tweak_warning.h"
#include "app/panels/vq_panel.h"
#include "app/shell/frame_manager.h"
#include "app/ui_strings.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "document/preferences.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "tests/animation/shown_timeline.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/graphics/vq_picture.h"

namespace orvik_object_panel_scene_commands_test {

namespace T = platform::test;
using Panel = OrvikObjectPanel;

class ObjectSceneCommandsTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        windows.emplace();
        newDocument();
        setSceneUndoDepth(scene(), 30);
        // In the holder of the frame manager's workspace, where the menus find it by its id.
        app->frameManager()->createFrameWindow(false, false);
        vqPanel* holder = app->frameManager()->getPanelHolder(Panel::kPanelId, true);
        ASSERT_NE(holder, nullptr);
        auto made = std::make_unique<Panel>(
            vqRect(0, 0, Panel::kDefaultWidth, Panel::kDefaultHeight), holder, &sceneManager());
        made->setManagers({app->objectManager(), app->trackManager(), app->objectStyleManager()});
        panel = made.get();
        app->frameManager()->adoptPanel(Panel::kPanelId, std::move(made));
        sceneManager().preferences().doIAlertAboutTweaks = true;
        sceneManager().tweakWarningShown = false;
    }
    void TearDown() override {
        if (app && app->trackManager()) app->trackManager()->setRowsShown(false);
        timeline.reset();
        app.reset();
        windows.reset();
        freePictureCache();
        AppTest::TearDown();
    }

    SceneX& scene() { return *sceneManager().getDocumentScene(); }
    OrvikObjectManager& objects() { return *app->objectManager(); }
    OrvikTrackManager& tracks() { return *app->trackManager(); }
    // The menu command as the frame window routes it, the notices delivered as the loop does.
    void menu(int id) {
        ASSERT_TRUE(dispatchMenuCommand(*app, id)) << id;
        sceneManager().changes().deliver();
    }
    // An object of the kind made as the commands make it (the kinds without a menu item of
    // their own among them); whether the number named a kind.
    bool create(int kind) {
        const bool made = sceneedits::createObject(objects(), &scene(), &tracks(), kind);
        sceneManager().changes().deliver();
        return made;
    }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(scene(), undo, redo);
        return undo;
    }
    std::set<std::string> selectedNames() {
        std::set<std::string> names;
        for (SceneMember* member : scene().getSelectionList())
            names.insert(member->getName());
        return names;
    }
    Object* findObject(const std::string& name) {
        return Object::fromMember(scene().findMember(kMemberTypeObject, name.c_str()));
    }
    // A cube from the Object menu, selected alone on a track of its own.
    Object* menuCube() {
        menu(menu_ids::kFirstPrimitive + kPrimitiveCube - 1);
        return Object::fromMember(scene().getFirstSelected());
    }
    // The timeline the track manager asks about the tracks a deletion empties.
    void attachTimeline() {
        timeline = std::make_unique<ShownTimeline>(tracks());
        tracks().setRowsShown(true);
    }
    // The next alert answered with the button; its text kept in asked.
    void answer(int button) {
        asked.emplace_back();
        T::respond(clickAlertButton(button, &asked.back()));
    }

    std::optional<apptest::FrameAndClient> windows;
    std::unique_ptr<ShownTimeline> timeline;
    Panel* panel = nullptr;
    // (A deque: the responders keep pointers into it.)
    std::deque<std::string> asked;
};

// ---------------------------------------------------------------------------- creating

TEST_F(ObjectSceneCommandsTest, EachKindIsMadeSelectedOnATrackShownAndUndoneInOneStep) {
    struct Case {
        std::string what;
        int menuId;      // sent from the menu; 0: the kind sent to the panel directly
        int kind;
        std::function<bool(Object&)> isOfKind;
    };
    auto primitiveOf = [](int type) {
        return [type](Object& o) {
            auto* p = dynamic_cast<ObjectP*>(&o);
            return p && p->getPrimitiveType() == type;
        };
    };
    std::vector<Case> cases;
    for (int type = kPrimitiveSphere; type <= kPrimitivePyramid4; ++type)
        cases.push_back({"primitive " + std::to_string(type), menu_ids::kFirstPrimitive + type - 1,
                         0, primitiveOf(type)});
    cases.push_back({"Ctrl+P", menu_ids::kCreateSphereKey, 0, primitiveOf(kPrimitiveSphere)});
    cases.push_back({"null", menu_ids::kCreate3DNull, 0, primitiveOf(kPrimitiveNull)});
    cases.push_back({"lathe", menu_ids::kCreate3DLathe, 0, [](Object& o) {
                         auto* x = dynamic_cast<ObjectX*>(&o);
                         return x && x->isLathe();
                     }});
    cases.push_back({"vector", 0, newobjects::kVectorObject, [](Object& o) {
                         auto* x = dynamic_cast<ObjectX*>(&o);
                         return x && !x->isLathe();
                     }});
    cases.push_back({"flag", 0, newobjects::kFlag,
                     [](Object& o) { return dynamic_cast<FlagCluster*>(&o) != nullptr; }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int undoBefore = undoCount();
        if (c.menuId) {
            menu(c.menuId);
        } else {
            EXPECT_TRUE(create(c.kind));
        }
        // (A flag's pole and cloth are selected with it.)
        Object* made = Object::fromMember(scene().getFirstSelected());
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(c.isOfKind(*made));
        EXPECT_NE(tracks().findTrackOfNode(made), nullptr);
        EXPECT_EQ(objects().primary(), made);
        char shown[vqEditField::kReadLimit] = {};
        panel->getNameField()->getText(shown);
        EXPECT_STREQ(shown, made->getName());
        EXPECT_EQ(undoCount(), undoBefore + 1);

        const std::string name = made->getName();
        sceneManager().undo();
        EXPECT_EQ(findObject(name), nullptr);
        EXPECT_EQ(undoCount(), undoBefore);
    }
}

TEST_F(ObjectSceneCommandsTest, TheFileKindsAskForTheirFileAndACancelMakesNothing) {
    for (int kind : {newobjects::kArtwork, newobjects::kArtworkCentred, newobjects::kModelImport}) {
        SCOPED_TRACE(kind);
        const int objectsBefore = scene().getMemberCount(kMemberTypeObject);
        bool asked = false;
        T::respond([&asked](const T::ModalRequest& r) {
            asked = r.kind == T::ModalKind::FileChooser;
            r.answer->how = T::ChooserAnswer::How::Cancel;
        });
        EXPECT_TRUE(create(kind));
        EXPECT_TRUE(asked);
        EXPECT_EQ(scene().getMemberCount(kMemberTypeObject), objectsBefore);
    }
    // Numbers that name no kind do nothing at all.
    for (int kind : {0, -1, 21, 1001}) {
        const int undoBefore = undoCount();
        EXPECT_FALSE(create(kind)) << kind;
        EXPECT_EQ(undoCount(), undoBefore) << kind;
    }
}

// ---------------------------------------------------------------------------- selecting

TEST_F(ObjectSceneCommandsTest, SelectAllSelectInvisibleAndDeselectAllChangeOnlyTheSelection) {
    const std::string a = menuCube()->getName();
    const std::string b = menuCube()->getName();
    Object* hidden = menuCube();
    const std::string c = hidden->getName();
    hidden->setVisible(false);
    const int undoBefore = undoCount();

    struct Case {
        int menuId;
        std::set<std::string> selected;
    };
    for (const Case& k : {Case{menu_ids::kSelectAll, {a, b}}, Case{menu_ids::kSelectInvisible, {c}},
                          Case{menu_ids::kDeselectAll, {}}, Case{menu_ids::kSelectAll, {a, b}}}) {
        SCOPED_TRACE(k.menuId);
        menu(k.menuId);
        EXPECT_EQ(selectedNames(), k.selected);
        // The panel shows the new primary selection, and the object manager's cache follows.
        Object* primary = objects().primary();
        EXPECT_EQ(primary != nullptr, !k.selected.empty());
        char shown[vqEditField::kReadLimit] = {};
        panel->getNameField()->getText(shown);
        if (primary) {
            EXPECT_EQ(k.selected.count(primary->getName()), 1u);
            EXPECT_STREQ(shown, primary->getName());
        }
    }
    EXPECT_EQ(undoCount(), undoBefore) << "selecting records no undo step";
}

// ---------------------------------------------------------------------------- deleting, clearing

TEST_F(ObjectSceneCommandsTest, DeleteAsksAboutTheEmptiedTrackAndIsOneUndoStep) {
    attachTimeline();
    Object* cube = menuCube();
    const std::string name = cube->getName();
    AnimTrack* track = tracks().findTrackOfNode(cube);
    ASSERT_NE(track, nullptr);
    const std::string trackName = track->getName();
    const int tracksBefore = scene().getMemberCount(kMemberTypeTrack);
    const int undoBefore = undoCount();

    answer(kAlertButton1);
    menu(menu_ids::kDelete);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(findObject(name), nullptr);
    EXPECT_EQ(scene().getMemberCount(kMemberTypeTrack), tracksBefore - 1);
    EXPECT_EQ(scene().getSelectionCount(), 0);
    EXPECT_EQ(undoCount(), undoBefore + 1);

    sceneManager().undo();
    EXPECT_NE(findObject(name), nullptr);
    EXPECT_NE(scene().findMember(kMemberTypeTrack, trackName.c_str()), nullptr);
}

TEST_F(ObjectSceneCommandsTest, TheMaterialEditorTakesDeleteWhileSomethingIsSelectedInIt) {
    using Editor = OrvikMaterialPanel;
    vqPanel* holder = app->frameManager()->getPanelHolder(Editor::kPanelId, true);
    ASSERT_NE(holder, nullptr);
    auto made = std::make_unique<Editor>(
        vqRect(0, 0, Editor::kDefaultWidth, Editor::kDefaultHeight), holder,
        Editor::Managers{sceneManager(), app->materialManager(), app->scrap()});
    Editor* editor = made.get();
    app->frameManager()->adoptPanel(Editor::kPanelId, std::move(made));
    editor->resetForNewScene();
    sceneManager().changes().deliver();
    const std::string name = menuCube()->getName();

    // Delete is offered to the editor first.
    editor->getRow(0)->getThumbnail()->setSelected(true, false);
    menu(menu_ids::kDelete);
    EXPECT_NE(findObject(name), nullptr) << "the editor's selection took the key";
    editor->deselectAllShaderBlocks();
    menu(menu_ids::kDelete);
    EXPECT_EQ(findObject(name), nullptr);
}

TEST_F(ObjectSceneCommandsTest, ClearObjectsAsksOnceAndOnlyYesDeletesEveryObject) {
    attachTimeline();
    const std::vector<std::string> names = {menuCube()->getName(), menuCube()->getName()};
    struct Case {
        int button;
        bool cleared;
    };
    for (const Case& c : {Case{kAlertButton2, false}, Case{kAlertButton1, true}}) {
        SCOPED_TRACE(c.button);
        asked.clear();
        const int undoBefore = undoCount();
        answer(c.button);
        // Any further question (the tracks left empty) would be one nobody answers: a failure.
        menu(menu_ids::kClearObjects);
        EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.end()),
                  std::vector<std::string>{"Are you sure you want to delete all objects in the scene?"});
        for (const std::string& name : names)
            EXPECT_EQ(findObject(name) == nullptr, c.cleared) << name;
        EXPECT_EQ(undoCount(), undoBefore + (c.cleared ? 1 : 0));
    }
    EXPECT_EQ(getSceneTrackCount(), 0) << "the emptied tracks go with their objects";
    sceneManager().undo();
    for (const std::string& name : names)
        EXPECT_NE(findObject(name), nullptr) << name;
}

TEST_F(ObjectSceneCommandsTest, ClearSceneAsksThenStartsANewProjectAfterTheSaveQuestion) {
    menuCube();
    constexpr const char* kBefore = "Scene Before Clearing";
    scene().setSceneName(kBefore);
    sceneManager().tweakWarningShown = true;

    asked.clear();
    answer(kAlertButton2);
    menu(menu_ids::kClearScene);
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.end()),
              std::vector<std::string>{"Are you sure you want to delete everything in the scene?"});
    EXPECT_STREQ(scene().getSceneName(), kBefore);
    EXPECT_TRUE(sceneManager().tweakWarningShown);

    // Yes, then No to saving the changed scene: a new, empty project.
    asked.clear();
    answer(kAlertButton1);
    answer(kAlertButton2);
    menu(menu_ids::kClearScene);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], TolbrentApp::kSaveChangesQuestion);
    EXPECT_STRNE(scene().getSceneName(), kBefore);
    EXPECT_EQ(getSceneTrackCount(), 0);
    EXPECT_EQ(undoCount(), 0);
    EXPECT_FALSE(sceneManager().tweakWarningShown) << "a new project warns about tweaks again";
}

// ---------------------------------------------------------------------------- placing

// The cube placed by hand, the placement kept in its pose as a tweak.
void placeAsTweak(OrvikTrackManager& tracks, Object& cube) {
    Transform& t = cube.getTransform();
    t.setTranslate({30.0, 40.0, 50.0});
    t.setRotate({10.0, 20.0, 30.0});
    t.setScale({2.0, 2.0, 2.0});
    tracks.recordTweaks(false, true, false, nullptr, nullptr, false);
}

Vector3 centreOf(Object& object) {
    PtrArray<DAGNode*> nodes;
    nodes.append(&object);
    return animlookup::objectsCenter(nodes);
}

void expectNear(const Vector3& got, const Vector3& want, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << what << " axis " << i;
}

TEST_F(ObjectSceneCommandsTest, ResetAndCentringWarnAboutTweaksOnceAndThenAct) {
    struct Case {
        const char* what;
        int menuId;
        std::function<void(Object&)> expectPlaced;
    };
    const Case cases[] = {
        {"reset", menu_ids::kResetObjectTransform,
         [](Object& cube) {
             const Transform& t = cube.getTransform();
             expectNear(t.getTranslate(), {0, 0, 0}, "translate");
             expectNear(t.getRotate(), {0, 0, 0}, "rotate");
             expectNear(t.getScale(), {1, 1, 1}, "scale");
         }},
        {"centre", menu_ids::kMoveTo3DCenter,
         [](Object& cube) {
             expectNear(centreOf(cube), {0, 0, 0}, "centre");
             expectNear(cube.getTransform().getScale(), {2, 2, 2}, "scale kept");
         }},
    };
    const char* warning = GetUIString(kTweakWarningString);
    ASSERT_NE(warning, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sceneManager().tweakWarningShown = false;
        Object* cube = menuCube();
        placeAsTweak(tracks(), *cube);
        const int undoBefore = undoCount();
        messages.clear();

        menu(c.menuId);
        EXPECT_EQ(messages, std::vector<std::string>{warning});
        expectNear(cube->getTransform().getTranslate(), {30, 40, 50}, "untouched by the warning");
        EXPECT_EQ(undoCount(), undoBefore);

        menu(c.menuId);
        EXPECT_EQ(messages.size(), 1u) << "warned once";
        c.expectPlaced(*cube);
        EXPECT_EQ(undoCount(), undoBefore + 1);
        // The new placement is the pose's: the time evaluated again keeps it.
        tracks().goToTime(-1, true, false, true);
        c.expectPlaced(*cube);

        sceneManager().undo();
        cube = Object::fromMember(scene().getFirstSelected());
        ASSERT_NE(cube, nullptr);
        expectNear(cube->getTransform().getTranslate(), {30, 40, 50}, "after undo");
    }
}

TEST_F(ObjectSceneCommandsTest, TheTweakWarningIsSharedSkippedWhenOffAndKeptWithoutASelection) {
    const char* warning = GetUIString(kTweakWarningString);
    Object* cube = menuCube();
    placeAsTweak(tracks(), *cube);

    // Nothing selected: nothing to place, and the warning waits for a command that places.
    menu(menu_ids::kDeselectAll);
    menu(menu_ids::kResetObjectTransform);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(sceneManager().tweakWarningShown);

    // Shown for one command, it is gone for the other.
    menu(menu_ids::kSelectAll);
    menu(menu_ids::kResetObjectTransform);
    EXPECT_EQ(messages, std::vector<std::string>{warning});
    menu(menu_ids::kMoveTo3DCenter);
    EXPECT_EQ(messages.size(), 1u);
    expectNear(centreOf(*cube), {0, 0, 0}, "centred at once");

    // The preference off: no warning at all.
    sceneManager().tweakWarningShown = false;
    sceneManager().preferences().doIAlertAboutTweaks = false;
    placeAsTweak(tracks(), *cube);
    menu(menu_ids::kResetObjectTransform);
    EXPECT_EQ(messages.size(), 1u);
    expectNear(cube->getTransform().getTranslate(), {0, 0, 0}, "reset at once");
}

}  // namespace orvik_object_panel_scene_commands_test
