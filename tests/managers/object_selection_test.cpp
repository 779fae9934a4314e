// The object manager's selection: select-all's filters, clicking rows, walking the selected objects
// through groups, descendants and deleted members, the panel refreshes of updateSelection, the
// node lists, and the text objects of a block.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/fragmentation_params.h"
#include "objects/cameras/camera.h"
#include "tests/managers/manager_fixture.h"

namespace object_selection_test {

using manager_fixture::ManagerTest;
using Names = std::vector<std::string>;

class ObjectSelectionTest : public ManagerTest {};

// The walk yields a selected group's members, a selected object and then its descendants, each
// object once, and skips what is not an object or not selectable on its own.
TEST_F(ObjectSelectionTest, WalkExpandsGroupsAndDescendantsOnce) {
    Group* group = addGroup("Group");
    ObjectP* a = addPrimitive("A", group);
    addPrimitive("B", group);
    ObjectP* parent = addNull("Parent");
    ObjectP* child = addPrimitive("Child", parent);
    addPrimitive("Grandchild", child);
    ObjectP* part = addPrimitive("Part", parent);
    part->setStateFlag(Object::kStateStandalone, false);  // selected through its cluster

    select({group, parent, a, child});
    EXPECT_EQ(walkedNames(), (Names{"A", "B", "Parent", "Child", "Grandchild"}));
    EXPECT_EQ(objectManager.countSelectedObjects(), 5);
    EXPECT_EQ(objectManager.getFirstSelectedObject(), a);

    // Without descendants the style walk sees only the selected units.
    ObjectX* extruded = addExtruded("Extruded", parent);
    ObjectX* plainExtruded = addExtruded("Other");
    select({parent, plainExtruded});
    int cursor = 0;
    std::vector<ObjectXStyle*> styles;
    while (ObjectXStyle* style = objectManager.nextSelectedObjectStyle(cursor))
        styles.push_back(style);
    EXPECT_EQ(styles, std::vector<ObjectXStyle*>{plainExtruded->getStyle()});
    ASSERT_NE(extruded->getStyle(), plainExtruded->getStyle());
}

// A member deleted after the walk began ends it at its place; the walk keeps the list it built,
// so selecting during the walk does not change what it yields.
TEST_F(ObjectSelectionTest, WalkEndsAtDeletedMemberAndIgnoresLaterSelection) {
    Group* group = addGroup("Group");
    ObjectP* a = addPrimitive("A", group);
    ObjectP* b = addPrimitive("B", group);
    addPrimitive("C", group);
    ObjectP* outside = addPrimitive("Outside", group);
    select({a, b});

    int cursor = 0;
    EXPECT_EQ(objectManager.nextSelectedObject(cursor), a);
    scene().addToSelection(outside);
    deleteSceneMember(b);
    EXPECT_EQ(objectManager.nextSelectedObject(cursor), nullptr);

    select({group});
    EXPECT_EQ(walkedNames(), (Names{"A", "C", "Outside"}));
}

// The manager stays while documents come and go: nothing it keeps after a walk, a count or an
// update may reach into a document that is gone (the sanitizers see a stale handle).
TEST_F(ObjectSelectionTest, DocumentReplacedAfterWalks) {
    ObjectX* first = addExtruded("First");
    addPrimitive("Child", first);
    select({first});
    objectManager.updateSelection(false);
    EXPECT_EQ(walkedNames(), (Names{"First", "Child"}));
    EXPECT_EQ(objectManager.countSelectedObjects(), 2);
    int cursor = 0;
    EXPECT_EQ(objectManager.nextSelectedObjectStyle(cursor), first->getStyle());
    EXPECT_EQ(objectManager.nextSelectedObjectStyle(cursor), nullptr);

    objectManager.clearSelection();
    sceneManager.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Second", nullptr)), nullptr);
    objectManager.resetSelectionState();
    objectManager.updateSelection(false);
    EXPECT_EQ(objectManager.primary(), nullptr);
    EXPECT_EQ(walkedNames(), Names{});
}

TEST_F(ObjectSelectionTest, FirstSelectedObjectName) {
    char buffer[260];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(objectManager.getFirstSelectedObjectName(buffer));
    EXPECT_STREQ(buffer, "");

    ObjectP* sphere = addPrimitive("Sphere");
    select({sphere});
    sphere->setName("Renamed Sphere");
    EXPECT_TRUE(objectManager.getFirstSelectedObjectName(buffer));
    EXPECT_STREQ(buffer, "Renamed Sphere");
}

// Exactly one notice: the document's selection changed.
bool announcesSelectionOnly(const std::vector<ChangeNotice>& notices, const Scene* scene) {
    return notices.size() == 1 && notices[0].kind == ChangeKind::selection &&
           notices[0].scene == scene && notices[0].member == nullptr;
}

// The selection is announced on the first call whatever the selection, then only when the
// selection, the primary object or its style changed; an empty selection keeps being announced
// while the last announced list is not empty.
TEST_F(ObjectSelectionTest, UpdateSelectionAnnouncesWhenSomethingChanged) {
    openAllEditingPanels();
    ObjectX* first = addExtruded("First");
    ObjectP* second = addPrimitive("Second");
    addPrimitive("Child", first);

    struct Step {
        const char* label;
        std::vector<SceneMember*> selection;
        bool force;
        bool refreshes;
    };
    const Step steps[] = {
        {"first call, empty selection", {}, false, true},
        {"empty again", {}, false, false},
        {"one object", {first}, false, true},
        {"unchanged", {first}, false, false},
        {"forced", {first}, true, true},
        {"another joins", {first, second}, false, true},
        {"order changes the primary", {second, first}, false, true},
        {"emptied", {}, false, true},
        {"still empty: the last list is kept", {}, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        scene().clearSelection(true);
        for (SceneMember* member : step.selection)
            scene().addToSelection(member, 1, false);
        announced();
        objectManager.updateSelection(step.force);
        const std::vector<ChangeNotice> notices = announced();
        if (step.refreshes) {
            EXPECT_TRUE(announcesSelectionOnly(notices, &scene()));
        } else {
            EXPECT_TRUE(notices.empty());
        }
    }

    // The primary object's descendants joined the selection; its style is shown.
    select({first});
    objectManager.updateSelection(false);
    EXPECT_EQ(selectedNames(), (Names{"First", "Child"}));
    EXPECT_EQ(objectManager.primary(), first);
    EXPECT_EQ(objectManager.primaryStyle(), first->getStyle());

    // After a document reset the next call refreshes again, however unchanged.
    objectManager.updateSelection(false);
    announced();
    objectManager.resetSelectionState();
    EXPECT_EQ(objectManager.primary(), nullptr);
    objectManager.updateSelection(false);
    EXPECT_TRUE(announcesSelectionOnly(announced(), &scene()));
}

// Select all: top-level objects and text-block nulls are left to their tracks and texts; hidden
// objects (themselves or through an ancestor) go to "select invisible" only; locked objects never;
// objects the track manager does not render only without visibleOnly or without a track manager.
// (A track's lock is its node's locked flag, so a locked track is a locked object here.)
TEST_F(ObjectSelectionTest, SelectAllFilters) {
    addPrimitive("Top");
    ObjectP* holder = addNull("Holder");
    addPrimitive("Visible", holder);
    addPrimitive("Hidden", holder)->setVisible(false);
    addPrimitive("Locked", holder)->setLocked(true);
    ObjectP* hiddenLocked = addPrimitive("HiddenLocked", holder);
    hiddenLocked->setVisible(false);
    hiddenLocked->setLocked(true);
    ObjectP* hiddenParent = addNull("HiddenParent", holder);
    hiddenParent->setVisible(false);
    addPrimitive("UnderHidden", hiddenParent);
    ObjectP* lockedParent = addNull("LockedParent", holder);
    lockedParent->setLocked(true);
    addPrimitive("UnderLocked", lockedParent);
    addText("Word", 2, {0, 1}, holder);
    addPrimitive("Transparent", holder)->setOpacity(0.0);

    struct Case {
        const char* label;
        bool visibleOnly;
        bool includeAll;
        bool withTracks;
        Names selected;
    };
    const Case cases[] = {
        {"visible", true, false, true, {"Visible", "Word_0", "Word_1"}},
        {"invisible", false, false, true, {"Hidden", "HiddenParent", "UnderHidden"}},
        {"visible without tracks",
         true,
         false,
         false,
         {"Visible", "Word_0", "Word_1", "Transparent"}},
        {"everything visible and unlocked",
         true,
         true,
         true,
         {"Top", "Holder", "Visible", "Word", "Word_0", "Word_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sceneServices.tracks = c.withTracks ? &trackManager : nullptr;
        select({holder});
        objectManager.updateSelection(false);
        objectManager.selectAll(c.visibleOnly, c.includeAll);
        EXPECT_EQ(selectedNames(), c.selected);
        EXPECT_EQ(objectManager.primary(), nullptr);
    }
}

// A row click: an unselected object becomes the selection, a selected one moves to the front
// (the others stay) and becomes primary at the next update; toggling adds and removes; unknown
// names and locked tracks change nothing.
TEST_F(ObjectSelectionTest, SelectMemberIfUnlocked) {
    ObjectP* a = addPrimitive("A");
    ObjectP* b = addPrimitive("B");
    ObjectP* c = addPrimitive("C");
    auto* track = new AnimTrack(&scene(), "C_AnimTrack", AnimTrack::kObjectTrack);
    track->setTrackNode(c);
    track->setLockState(AnimTrack::kStateOn);

    struct Step {
        const char* name;
        bool toggle;
        int result;
        Names selected;
    };
    const Step steps[] = {
        {"A", false, 1, {"A"}}, {"B", true, 1, {"A", "B"}},  {"B", false, 1, {"B", "A"}},
        {"A", true, 1, {"B"}},  {"Nobody", false, 0, {"B"}}, {"C", false, 0, {"B"}},
        {"C", true, 0, {"B"}},  {"A", false, 1, {"A"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.name) + (step.toggle ? " toggled" : " clicked"));
        EXPECT_EQ(objectManager.selectMemberIfUnlocked(step.name, step.toggle), step.result);
        EXPECT_EQ(selectedNames(), step.selected);
    }

    select({a, b});
    objectManager.updateSelection(false);
    EXPECT_EQ(objectManager.primary(), a);
    objectManager.selectMemberIfUnlocked("B", false);
    objectManager.updateSelection(false);
    EXPECT_EQ(objectManager.primary(), b);
    EXPECT_EQ(selectedNames(), (Names{"B", "A"}));
}

// Selecting a node's tree adds its descendants (not the node), parents first; replacing empties
// the selection and the cache first.
TEST_F(ObjectSelectionTest, SelectNodeTree) {
    ObjectP* other = addPrimitive("Other");
    ObjectP* top = addNull("Top");
    ObjectP* child = addPrimitive("Child", top);
    addPrimitive("Grandchild", child);
    addPrimitive("Second", top);

    select({other});
    objectManager.updateSelection(false);
    objectManager.selectNodeTree(top, false);
    EXPECT_EQ(selectedNames(), (Names{"Other", "Child", "Grandchild", "Second"}));
    EXPECT_EQ(objectManager.primary(), other);

    objectManager.selectNodeTree(child, true);
    EXPECT_EQ(selectedNames(), (Names{"Grandchild"}));
    EXPECT_EQ(objectManager.primary(), nullptr);

    objectManager.selectNodeTree(nullptr, true);
    EXPECT_EQ(selectedNames(), (Names{"Grandchild"}));
}

// Nodes with groups: a group and its children, an object's descendants before it, no duplicates;
// the selectable-node list of the same members for comparison.
TEST_F(ObjectSelectionTest, NodeListsOfAMemberList) {
    Group* group = addGroup("Group");
    ObjectP* inGroup = addPrimitive("InGroup", group);
    ObjectP* parent = addNull("Parent");
    ObjectP* child = addPrimitive("Child", parent);
    addPrimitive("Grandchild", child);
    auto* material = scene().findMember(kMemberTypeMaterial, "defaultMtl");
    ASSERT_NE(material, nullptr);

    NameRefArray members(0, 10);
    for (SceneMember* member : std::vector<SceneMember*>{group, material, parent, inGroup})
        members.append(member->getNameRef());
    auto names = [](const NameRefArray& list) {
        Names out;
        for (const NameRef& handle : list)
            out.emplace_back(handle.getName());
        return out;
    };
    NameRefArray withGroups(0, 10);
    EXPECT_EQ(names(objectManager.collectNodeRefsWithGroups(withGroups, members)),
              (Names{"Group", "InGroup", "Grandchild", "Child", "Parent"}));
    NameRefArray selectable(0, 10);
    EXPECT_EQ(names(objectManager.expandToSelectableNodes(selectable, members, false)),
              (Names{"InGroup", "Parent"}));
}

// Text objects: by block name (a copy of the block finds the document's objects), by character
// index up to a counter's length (first object of each index, missing ones skipped, existing
// contents kept), and every placed character; a text's null shows its first character's settings.
TEST_F(ObjectSelectionTest, TextObjectsOfABlock) {
    Text hello = addText("Hello", 4, {2, 0, 1});
    Text other = addText("Other", 1, {0});
    // A second object of index 0, later in scene order, and a character placed nowhere (-1).
    auto* duplicate = new ProfileT(&scene(), "Hello_0b-face", hello.block, 0);
    addExtruded("Hello_0b", hello.null)->setFace(duplicate->getName());
    auto* unplaced = new ProfileT(&scene(), "Hello_x-face", hello.block, -1);
    addExtruded("Hello_x", hello.null)->setFace(unplaced->getName());

    auto names = [](const PtrArray<Object*>& objects) {
        Names out;
        for (Object* object : objects)
            out.emplace_back(object->getName());
        return out;
    };

    SceneX editor;
    auto* copy = new TextBlock(&editor, hello.block->getName(), *hello.block);
    std::unique_ptr<PtrArray<Object*>> byName(objectManager.collectTextObjectsByBlockName(*copy));
    EXPECT_EQ(names(*byName), (Names{"Hello_2", "Hello_0", "Hello_1", "Hello_0b", "Hello_x"}));

    PtrArray<Object*> out(0, 10);
    out.append(other.characters[0]);
    EXPECT_EQ(objectManager.collectTextBlockObjects(*hello.block, *hello.block, out), 0);
    EXPECT_EQ(names(out), (Names{"Other_0", "Hello_0", "Hello_1", "Hello_2"}));

    // A counter taken before characters were removed asks for fewer indices.
    TextBlock shorter(*hello.block);
    shorter.removeChars(1, 3);
    out.removeAll();
    objectManager.collectTextBlockObjects(*hello.block, shorter, out);
    EXPECT_EQ(names(out), (Names{"Hello_0"}));

    out.append(other.characters[0]);
    objectManager.collectPlacedTextBlockObjects(*hello.block, out);
    EXPECT_EQ(names(out), (Names{"Hello_2", "Hello_0", "Hello_1", "Hello_0b"}));

    select({hello.null});
    objectManager.updateSelection(false);
    EXPECT_EQ(objectManager.primary(), hello.null);
    EXPECT_EQ(objectManager.getPrimaryObject(), hello.characters[1]);
    EXPECT_EQ(objectManager.primaryStyle(), hello.characters[1]->getStyle());

    // A text's null whose block has no objects shows itself.
    Text empty = addText("Empty", 3, {});
    select({empty.null});
    objectManager.updateSelection(false);
    EXPECT_EQ(objectManager.getPrimaryObject(), empty.null);
    EXPECT_EQ(objectManager.primaryStyle(), nullptr);
}

// After an edit the scene's structure is announced (the layer list, the timeline and the views
// follow it), whichever panels exist and whether the timeline's rows were synced; no panel is
// driven. Then the objects whose fragments need rebuilding on fragmenting tracks are handed on.
TEST_F(ObjectSelectionTest, RefreshAfterEdit) {
    for (bool withPanels : {false, true}) {
        for (bool syncTimeline : {false, true}) {
            SCOPED_TRACE(std::string(withPanels ? "panels" : "no panels") +
                         (syncTimeline ? ", rows synced" : ""));
            if (withPanels) {
                openAllEditingPanels();
            } else {
                openAllEditingPanels(false);
            }
            objectManager.updateSelection(false);
            announced();
            EXPECT_EQ(objectManager.refreshAfterEdit(syncTimeline, false), 0);
            const std::vector<ChangeNotice> notices = announced();
            EXPECT_TRUE(has(notices, ChangeKind::hierarchy));
            EXPECT_FALSE(has(notices, ChangeKind::selection)) << "the selection did not change";
        }
    }

    // The fragments: only objects marked for rebuilding whose track fragments.
    ObjectP* marked = addPrimitive("Marked");
    ObjectP* unmarked = addPrimitive("Unmarked");
    ObjectP* offTrack = addPrimitive("OffTrack");
    ObjectP* notFragmenting = addPrimitive("NotFragmenting");
    for (ObjectP* object : {marked, offTrack, notFragmenting})
        object->setUpdateFlag(Object::kUpdateTrackMembership);
    for (ObjectP* object : {marked, unmarked, notFragmenting}) {
        const std::string name = std::string(object->getName()) + "_AnimTrack";
        auto* track = new AnimTrack(&scene(), name.c_str(), AnimTrack::kObjectTrack);
        track->setTrackNode(object);
        track->appendPose();
        FragmentationParams params;
        params.Enabled = object != notFragmenting;
        track->setFragmentationParams(params);
    }
    openAllEditingPanels(false);
    objectManager.refreshAfterEdit(false, true);
    EXPECT_TRUE(marked->hasStateFlag(Object::kStateHasFragments));
    EXPECT_FALSE(notFragmenting->hasStateFlag(Object::kStateHasFragments));
}

// After objects were added the scene's structure is announced, panels or none.
TEST_F(ObjectSelectionTest, RefreshAfterObjectsAdded) {
    openAllEditingPanels();
    announced();
    objectManager.refreshAfterObjectsAdded(false, true);
    EXPECT_TRUE(has(announced(), ChangeKind::hierarchy));
    openAllEditingPanels(false);
    objectManager.refreshAfterObjectsAdded(true, false);
    EXPECT_TRUE(has(announced(), ChangeKind::hierarchy));
}

// Resetting the view puts the main camera at the high-right view, unless a render holds it.
TEST_F(ObjectSelectionTest, ResettingTheViewWaitsWhileARenderHoldsIt) {
    Camera* camera = getCurrentSceneCamera();
    ASSERT_NE(camera, nullptr);
    camera->setEye({1, 2, 3});
    sceneManager.viewOffline = true;
    objectManager.refreshAfterObjectsAdded(true, false);
    EXPECT_EQ(camera->getEye()[0], 1.0);
    EXPECT_EQ(camera->getEye()[2], 3.0);
    sceneManager.viewOffline = false;
    objectManager.refreshAfterObjectsAdded(true, false);
    EXPECT_EQ(camera->getEye()[0], 300.0);
    EXPECT_EQ(camera->getEye()[1], 500.0);
    EXPECT_EQ(camera->getEye()[2], 500.0);
}

}  // namespace object_selection_test
