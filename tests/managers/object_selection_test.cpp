// The object manager's selection: select-all's filters, clicking rows, walking the selected objects
// through groups, descendants and deleted members, the panel refreshes of updateSelection, the
// node lists, and the text objects of a block.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "animation/anim_track.h"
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

}  // namespace object_selection_test

namespace object_selection_test {

// The eleven panel calls of a refresh, in order, when every panel exists.
const Names kPanelRefresh = {"refresh 14 0", "refresh 15 3", "style 12",     "style 14",
                             "refresh 4 0",  "views 14",     "refresh 1 0",  "refresh 7 0",
                             "refresh 12 0", "refresh 2 0",  "refresh 3 0"};

// The panels refresh on the first call whatever the selection, then only when the selection, the
// primary object or its style changed; an empty selection keeps refreshing while the last
// refreshed list is not empty.
TEST_F(ObjectSelectionTest, UpdateSelectionRefreshesPanelsWhenSomethingChanged) {
    managers.addAllPanels();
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
        managers.log.clear();
        objectManager.updateSelection(step.force);
        EXPECT_EQ(managers.log, step.refreshes ? kPanelRefresh : Names{});
    }

    // The primary object's descendants joined the selection; its style is shown.
    select({first});
    objectManager.updateSelection(false);
    EXPECT_EQ(selectedNames(), (Names{"First", "Child"}));
    EXPECT_EQ(objectManager.primary(), first);
    EXPECT_EQ(objectManager.primaryStyle(), first->getStyle());
    EXPECT_EQ(managers.shownStyle, first->getStyle());

    // After a document reset the next call refreshes again, however unchanged.
    objectManager.updateSelection(false);
    managers.log.clear();
    objectManager.resetSelectionState();
    EXPECT_EQ(objectManager.primary(), nullptr);
    objectManager.updateSelection(false);
    EXPECT_EQ(managers.log, kPanelRefresh);
}

// Only the panels that exist are called.
TEST_F(ObjectSelectionTest, UpdateSelectionSkipsMissingPanels) {
    managers.panels = {PanelId::objectDrawing, PanelId::preview3D};
    objectManager.updateSelection(false);
    EXPECT_EQ(managers.log, (Names{"refresh 14 0", "style 14", "views 14", "refresh 1 0"}));
}

}  // namespace object_selection_test
