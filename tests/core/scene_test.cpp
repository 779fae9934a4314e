#include "core/scene_x.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/core_services.h"
#include "tests/core/scene_test_members.h"
#include "tests/support/keyword_fixtures.h"

namespace {

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { registerTestMemberClasses(); }
};

std::vector<std::string> namesOf(const Scene& scene, int type) {
    std::vector<std::string> names;
    for (int i = 0; i < scene.getMemberCount(type); ++i)
        names.emplace_back(scene.getMember(type, i)->getName());
    return names;
}

std::string unique(Scene& scene, const char* name) {
    char buffer[Scene::kNameBufferSize];
    std::snprintf(buffer, sizeof buffer, "%s", name);
    scene.makeUniqueName(buffer);
    return buffer;
}

// ---------------------------------------------------------------------------- members, names

TEST_F(SceneTest, NewSceneHoldsItsRootOnly) {
    SceneX scene("Untitled");
    EXPECT_STREQ(scene.getSceneName(), "Untitled");
    ASSERT_NE(scene.getRoot(), nullptr);
    EXPECT_STREQ(scene.getRoot()->getName(), "root");
    EXPECT_EQ(scene.getRoot()->getMemberType(), kMemberTypeRoot);
    EXPECT_EQ(scene.findMember(kMemberTypeRoot, "root"), scene.getRoot());
    // The animation globals come from their own subsystem's factory, not registered here.
    EXPECT_EQ(scene.getAnimGlobals(), nullptr);
    EXPECT_FALSE(scene.hasUndoHistory());
    EXPECT_EQ(scene.getSelectionCount(), 0);
}

TEST_F(SceneTest, TypedArraysKeepInsertionOrderAndLookupsCheckTheKind) {
    SceneX scene;
    auto* a = new TestNode(&scene, "A");
    auto* m = new TestMaterial(&scene, "Gold");
    auto* b = new TestNode(&scene, "B");
    auto* g = new TestNode(&scene, "G", kMemberTypeGroup);
    EXPECT_EQ(namesOf(scene, kMemberTypeObject), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(scene.getMember(kMemberTypeObject, 2), nullptr);
    EXPECT_EQ(scene.getMember(kMemberTypeObject, -1), nullptr);
    EXPECT_EQ(scene.getMember(99, 0), nullptr);
    EXPECT_EQ(scene.findMember(kMemberTypeMaterial, "Gold"), m);
    EXPECT_EQ(scene.findMember(kMemberTypeObject, "Gold"), nullptr);
    EXPECT_EQ(scene.findMemberByName("G"), g);
    EXPECT_EQ(scene.getMemberIndex(kMemberTypeObject, "B"), 1);
    EXPECT_EQ(scene.getMemberIndex(kMemberTypeObject, "b"), -1);

    // Insert after an index (-1 at the front), remove by name without deleting.
    EXPECT_EQ(scene.removeMemberByName(kMemberTypeObject, "A"), a);
    EXPECT_EQ(scene.removeMemberByName(kMemberTypeObject, "A"), nullptr);
    EXPECT_EQ(scene.insertMember(a, kMemberTypeObject, -1), 0);
    EXPECT_EQ(namesOf(scene, kMemberTypeObject), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(scene.insertMember(a, kMemberTypeObject, 1), 1);  // moves it after B
    EXPECT_EQ(namesOf(scene, kMemberTypeObject), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(scene.insertMember(a, -1), 0);
    EXPECT_EQ(namesOf(scene, kMemberTypeObject), (std::vector<std::string>{"A", "B"}));

    // Deleting a member takes it out of its array and frees its name.
    delete b;
    EXPECT_EQ(namesOf(scene, kMemberTypeObject), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(scene.isNameHeld("B"));
    EXPECT_EQ(scene.findMemberByName("B"), nullptr);
}

// Members deleted from before the end of their array, in several orders, with and without a look
// at the arrays between deletions, and one taken out and put back before any look: the others keep
// their order, every lookup agrees with it, and nothing taken out or deleted is still listed.
TEST_F(SceneTest, MembersTakenOutFromAnywhereLeaveTheOthersInOrder) {
    struct Case {
        const char* what;
        std::vector<int> deleted;  // indices into N0..N9, in the order deleted
        bool lookBetween;
    };
    const Case cases[] = {
        {"a chain from its deepest level, before the rest", {4, 3, 2, 1, 0}, false},
        {"the same, looked at between", {4, 3, 2, 1, 0}, true},
        {"every other one from the front", {0, 2, 4, 6, 8}, false},
        {"from the end and then before it", {9, 8, 5, 7, 6}, false},
        {"all of them from the front", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneX scene;
        std::vector<TestNode*> nodes;
        for (int i = 0; i < 10; ++i)
            nodes.push_back(new TestNode(&scene, ("N" + std::to_string(i)).c_str()));
        auto* kept = new TestMaterial(&scene, "Kept");
        auto* moved = new TestMaterial(&scene, "Moved");
        new TestMaterial(&scene, "Last");
        ASSERT_TRUE(scene.removeMember(moved));
        EXPECT_FALSE(scene.containsMember(moved));
        std::vector<std::string> expected;
        for (int i = 0; i < 10; ++i)
            if (std::find(c.deleted.begin(), c.deleted.end(), i) == c.deleted.end())
                expected.push_back(nodes[size_t(i)]->getName());
        int left = 10;
        for (int index : c.deleted) {
            delete nodes[size_t(index)];
            --left;
            if (c.lookBetween) {
                EXPECT_EQ(scene.getMemberCount(kMemberTypeObject), left);
            }
        }
        // Put back before any look: listed once, at its new place.
        scene.addMember(moved);
        EXPECT_EQ(namesOf(scene, kMemberTypeObject), expected);
        EXPECT_EQ(namesOf(scene, kMemberTypeMaterial),
                  (std::vector<std::string>{"Kept", "Last", "Moved"}));
        EXPECT_EQ(scene.indexOfMember(kept, kMemberTypeMaterial), 0);
        EXPECT_EQ(scene.indexOfMember(moved, kMemberTypeMaterial), 2);
        for (size_t i = 0; i < expected.size(); ++i) {
            SceneMember* member = scene.findMemberByName(expected[i].c_str());
            EXPECT_EQ(scene.indexOfMember(member, kMemberTypeObject), int(i)) << expected[i];
            EXPECT_EQ(scene.getMemberIndex(kMemberTypeObject, expected[i].c_str()), int(i));
        }
        const PtrArray<SceneMember*>* objects = scene.getMemberArray(kMemberTypeObject);
        ASSERT_NE(objects, nullptr);
        EXPECT_EQ(objects->count(), int(expected.size()));
        // What is left is deleted with the scene, once each (the sanitizers would tell).
    }
}

// Random edits of one array, checked against a plain list at random moments (a look closes the
// gaps, so edits between looks meet the gaps left before them): members made, deleted, taken out
// and put back anywhere, moved within the array (taken out and put straight back, as a text's
// characters are lined up), several taken out before one goes back. The array, each member's
// index (searched from where it was last seen) and membership stay in step with the list.
TEST_F(SceneTest, ArraysStayInStepWithTheirIndexesThroughRandomEdits) {
    SceneX scene;
    std::vector<SceneMember*> listed, outside;
    std::mt19937 random(73);
    auto below = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    auto somewhere = [&random](size_t n) {
        return std::uniform_int_distribution<int>(-2, int(n) + 1)(random);
    };
    // The list as insertMember leaves it for a member put after the index.
    auto insertIntoList = [&listed](SceneMember* member, int afterIndex) {
        auto at = std::find(listed.begin(), listed.end(), member);
        if (at != listed.end()) {
            if (afterIndex >= int(at - listed.begin())) --afterIndex;
            listed.erase(at);
        }
        afterIndex = std::clamp(afterIndex, -1, int(listed.size()) - 1);
        listed.insert(listed.begin() + afterIndex + 1, member);
        return afterIndex + 1;
    };
    int made = 0, mismatches = 0;
    for (int step = 0; step < 4000 && mismatches == 0; ++step) {
        const int what = int(below(8));
        if (what == 0 || listed.size() < 4) {
            listed.push_back(new TestNode(&scene, ("M" + std::to_string(made++)).c_str()));
        } else if (what == 1) {
            SceneMember* gone = listed[below(listed.size())];
            listed.erase(std::find(listed.begin(), listed.end(), gone));
            delete gone;
        } else if (what == 2) {
            SceneMember* member = listed[below(listed.size())];
            EXPECT_TRUE(scene.removeMember(member));
            listed.erase(std::find(listed.begin(), listed.end(), member));
            outside.push_back(member);
        } else if (what == 3 && !outside.empty()) {
            const size_t k = below(outside.size());
            SceneMember* member = outside[k];
            outside.erase(outside.begin() + long(k));
            const int after = somewhere(listed.size());
            if (scene.insertMember(member, after) != insertIntoList(member, after)) ++mismatches;
        } else if (what == 4 || what == 5) {
            // Taken out and put straight back, at its own place as often as elsewhere.
            SceneMember* member = listed[below(listed.size())];
            const int at = int(std::find(listed.begin(), listed.end(), member) - listed.begin());
            const int after = what == 4 ? at - 1 : somewhere(listed.size() - 1);
            EXPECT_TRUE(scene.removeMember(member));
            listed.erase(listed.begin() + at);
            if (scene.insertMember(member, after) != insertIntoList(member, after)) ++mismatches;
        } else if (what == 6) {
            SceneMember* member = listed[below(listed.size())];
            const int after = somewhere(listed.size());
            if (scene.insertMember(member, after) != insertIntoList(member, after)) ++mismatches;
        } else {
            for (size_t i = 0; i < listed.size(); ++i) {
                if (scene.getMember(kMemberTypeObject, int(i)) != listed[i]) ++mismatches;
            }
            if (scene.getMemberCount(kMemberTypeObject) != int(listed.size())) ++mismatches;
            for (size_t i = 0; i < listed.size(); ++i) {
                SceneMember* member = listed[below(listed.size())];
                const int at = int(std::find(listed.begin(), listed.end(), member) - listed.begin());
                if (scene.indexOfMember(member, kMemberTypeObject) != at) ++mismatches;
                if (!scene.containsMember(member)) ++mismatches;
            }
            for (SceneMember* member : outside) {
                if (scene.indexOfMember(member, kMemberTypeObject) != -1) ++mismatches;
                if (scene.containsMember(member)) ++mismatches;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    for (size_t i = 0; i < listed.size(); ++i)
        ASSERT_EQ(scene.indexOfMember(listed[i], kMemberTypeObject), int(i));
    for (SceneMember* member : outside)
        delete member;
}

TEST_F(SceneTest, RenamesReachEveryHandleThroughForwarding) {
    SceneX scene;
    auto* gold = new TestMaterial(&scene, "Gold");
    auto* user = new TestNode(&scene, "User");
    user->material.set(scene.getNameTable(), "Gold");
    NameRef outside(scene.getNameTable(), "Gold");

    gold->setName("Brass");
    EXPECT_STREQ(gold->getName(), "Brass");
    EXPECT_STREQ(user->material.getName(), "Brass");
    EXPECT_EQ(outside.getValue(), gold);
    EXPECT_EQ(scene.findMember(kMemberTypeMaterial, "Brass"), gold);
    EXPECT_FALSE(scene.isNameHeld("Gold"));

    // Control characters become '_'; renaming to the same name changes nothing.
    gold->setName("Bra\tss\x7f");
    EXPECT_STREQ(gold->getName(), "Bra_ss_");
    EXPECT_STREQ(user->material.getName(), "Bra_ss_");
    NameHashEntry* entry = gold->getNameRef().getEntry();
    gold->setName("Bra_ss_");
    EXPECT_EQ(gold->getNameRef().getEntry(), entry);

    // A renamed member's old name is free for a new member, which old handles do not follow.
    gold->setName("Copper");
    auto* another = new TestMaterial(&scene, "Bra_ss_");
    EXPECT_EQ(outside.getValue(), gold);
    EXPECT_EQ(scene.findMemberByName("Bra_ss_"), another);

    // Names are cut to 255 bytes.
    gold->setName(std::string(300, 'x').c_str());
    EXPECT_EQ(std::strlen(gold->getName()), 255u);
}

TEST_F(SceneTest, MakeUniqueNameRules) {
    SceneX scene;
    for (const char* name : {"Sphere", "Sphere.1", "Box.2", "Text3", "Trace Material"})
        new TestNode(&scene, name);
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Sphere", "Sphere.2"},    // Sphere.1 is held
        {"Sphere.4", "Sphere.2"},  // the number restarts at 1
        {"Box", "Box.1"},          // a free name changes too
        {"Box.2", "Box.1"},
        {"Text3", "Text3.1"},  // digits without a '.' are part of the name
        {"Trace Material.1", "Trace Material.1"},
        {"|CamAlt1", "|CamAlt1"},  // internal names stay
        {"Sphere.", "Sphere..1"},
        {"", ".1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unique(scene, c.in), c.out) << c.in;

    // Unbound names (a handle to a name no member bears) do not count as held.
    NameRef dangling(scene.getNameTable(), "Box.1");
    EXPECT_EQ(unique(scene, "Box"), "Box.1");

    // The result fits 255 bytes.
    std::string longName(255, 'n');
    new TestNode(&scene, longName.c_str());
    std::string made = unique(scene, longName.c_str());
    EXPECT_EQ(made.size(), 255u);
    EXPECT_EQ(made.substr(253), ".1");

    // Across two scenes the candidate must be free in both.
    SceneX other;
    new TestNode(&other, "Box.1");
    char buffer[256] = "Box";
    EXPECT_EQ(makeUniqueSceneName(&scene, "Box", buffer, &other), 0);
    EXPECT_STREQ(buffer, "Box.3");  // Box.1 is held there, Box.2 here
    EXPECT_EQ(makeUniqueSceneName(&scene, "Box", buffer), 0);
    EXPECT_STREQ(buffer, "Box.1");
}

TEST_F(SceneTest, NumberedNamesTakeTheLowestFreeNumberAsMembersComeAndGo) {
    SceneX scene;
    new TestNode(&scene, "Block");
    std::vector<SceneMember*> blocks;
    for (int i = 1; i <= 2000; ++i) {
        const std::string name = unique(scene, "Block");
        ASSERT_EQ(name, "Block." + std::to_string(i));
        blocks.push_back(new TestNode(&scene, name.c_str()));
    }
    // A name asked for but not taken is offered again.
    EXPECT_EQ(unique(scene, "Block"), "Block.2001");
    EXPECT_EQ(unique(scene, "Block.7"), "Block.2001");
    // A name given up is the lowest free again, whether its member went or was renamed.
    delete blocks[4];
    EXPECT_EQ(unique(scene, "Block"), "Block.5");
    new TestNode(&scene, "Block.5");
    blocks[9]->setName("Other");
    EXPECT_EQ(unique(scene, "Block"), "Block.10");
    EXPECT_EQ(unique(scene, "Other"), "Other.1");
}

TEST_F(SceneTest, HighestNumberedName) {
    SceneX scene;
    for (const char* name :
         {"Light 1", "Light 12", "Light 3", "Light 07", "Light 4b", "Light ", "Light 99999999999"})
        new TestNode(&scene, name);
    EXPECT_EQ(scene.highestNumberedName("Light "), 12);
    EXPECT_EQ(scene.highestNumberedName("Camera "), 0);
}

// ---------------------------------------------------------------------------------- copy modes

TEST_F(SceneTest, CopyModesNameTheCopy) {
    struct Case {
        int mode;
        bool held;         // the target holds the source's name
        const char* name;  // the copy's name
        bool added;        // in the target's array and bound to its name
    } cases[] = {
        {0, false, "Sphere", true},  {0, true, "Sphere", false},  {4, false, "Sphere", true},
        {4, true, "Sphere", false},  {1, false, "Sphere", true},  {1, true, "Sphere.1", true},
        {2, true, "Sphere.1", true}, {3, true, "Sphere.1", true}, {5, true, "Sphere.1", true},
        {3, false, "Sphere", true},  {6, false, "Sphere", false}, {-1, true, "Sphere", false},
    };
    SceneX source;
    auto* original = new TestNode(&source, "Sphere");
    original->value = 7;
    original->setFlag(DAGNode::kLocked, true);
    for (const Case& c : cases) {
        SceneX target;
        TestNode* existing = c.held ? new TestNode(&target, "Sphere") : nullptr;
        auto* copy = new TestNode(&target, *original, c.mode);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.held ? " held" : " free"));
        EXPECT_STREQ(copy->getName(), c.name);
        EXPECT_EQ(target.containsMember(copy), c.added);
        EXPECT_EQ(copy->ownsName(), c.added);
        EXPECT_EQ(copy->value, 7);
        EXPECT_TRUE(copy->hasFlag(DAGNode::kLocked));
        if (existing) {
            EXPECT_EQ(target.findMemberByName("Sphere"), existing);
        }
        delete copy;  // a copy left out of the scene still goes cleanly
        if (existing) {
            EXPECT_EQ(target.findMemberByName("Sphere"), existing);
        }
    }
}

TEST_F(SceneTest, InternalNamesAreCopiedAsUpdates) {
    SceneX source;
    auto* cam = new TestNode(&source, "|CamAlt1", kMemberTypeCamera);
    SceneX target;
    auto* held = new TestNode(&target, "|CamAlt1", kMemberTypeCamera);
    auto* copy = new TestNode(&target, *cam, 3);
    EXPECT_STREQ(copy->getName(), "|CamAlt1");
    EXPECT_FALSE(target.containsMember(copy));
    EXPECT_EQ(target.findMemberByName("|CamAlt1"), held);
    delete copy;
    SceneX empty;
    auto* fresh = new TestNode(&empty, *cam, 3);
    EXPECT_TRUE(empty.containsMember(fresh));
    EXPECT_EQ(fresh->getMemberType(), kMemberTypeCamera);
}

TEST_F(SceneTest, CopyIntoAnotherSceneLinksToTheParentOfThatName) {
    SceneX source;
    auto* group = new TestNode(&source, "Group", kMemberTypeGroup);
    group->setParentByName("root");
    auto* child = new TestNode(&source, "Child");
    child->setParentByName("Group");
    SceneX target;
    auto* targetGroup = new TestNode(&target, "Group", kMemberTypeGroup);
    auto* copy = new TestNode(&target, *child, 3);
    EXPECT_EQ(copy->getParent(), targetGroup);
    EXPECT_EQ(targetGroup->getChild(0), copy);
    SceneX bare;
    auto* orphan = new TestNode(&bare, *child, 3);
    EXPECT_EQ(orphan->getParent(), nullptr);
    EXPECT_STREQ(orphan->getParentName(), "Group");  // linked once the scene holds a Group
    auto* late = new TestNode(&bare, "Group", kMemberTypeGroup);
    EXPECT_EQ(bare.relinkNodes(), 0);
    EXPECT_EQ(orphan->getParent(), late);
}

// ----------------------------------------------------------------------------------- selection

TEST_F(SceneTest, SelectionOrderAndOperations) {
    SceneX scene;
    auto* a = new TestNode(&scene, "A");
    auto* b = new TestNode(&scene, "B");
    auto* c = new TestNode(&scene, "C");
    auto order = [&] {
        std::string s;
        for (int i = 0; i < scene.getSelectionCount(); ++i)
            s += scene.getSelected(i)->getName();
        return s;
    };
    EXPECT_TRUE(scene.addToSelection(a));
    EXPECT_FALSE(scene.addToSelection(a));
    EXPECT_TRUE(scene.addToSelection(b, 1, 1, 1));
    EXPECT_FALSE(scene.addToSelection(nullptr));
    EXPECT_EQ(order(), "AB");
    EXPECT_TRUE(a->isFirstSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(c->isSelected());
    EXPECT_EQ(scene.getSelected(2), nullptr);

    scene.toggleSelection(c, true);
    EXPECT_EQ(order(), "ABC");
    scene.toggleSelection(a, true);
    EXPECT_EQ(order(), "BC");
    scene.makePrimarySelected(c);
    EXPECT_EQ(order(), "CB");
    scene.makePrimarySelected(a);  // inserted at the front
    EXPECT_EQ(order(), "ACB");
    scene.makePrimarySelection(b);  // selected: moved to the front
    EXPECT_EQ(order(), "BAC");
    EXPECT_TRUE(scene.removeFromSelection(a));
    EXPECT_FALSE(scene.removeFromSelection(a));
    EXPECT_EQ(order(), "BC");
    scene.selectForClick(c);
    EXPECT_EQ(order(), "CB");
    scene.makePrimarySelection(a);  // not selected: the selection becomes it alone
    EXPECT_EQ(order(), "A");
    scene.selectOnly(b, false);
    EXPECT_EQ(order(), "B");

    // The list may be copied and assigned back; a deleted member leaves it.
    scene.addToSelection(c);
    PtrArray<SceneMember*> saved = scene.getSelectionList();
    scene.clearSelection(false);
    EXPECT_EQ(order(), "");
    scene.getSelectionList() = saved;
    EXPECT_EQ(order(), "BC");
    delete b;
    EXPECT_EQ(order(), "C");
}

// A node that records what it is told of the selection into a shared log. A node named "part..."
// is selected as its parent; one named "char..." links its selection to its grandparent.
class SelectingNode : public TestNode {
  public:
    SelectingNode(Scene* scene, const char* name, std::vector<std::string>& log)
        : TestNode(scene, name), log_(log) {}
    SceneMember* getSelectableUnit() override {
        return std::strncmp(getName(), "part", 4) == 0 ? getParent() : this;
    }
    void onSelectionChanged(bool selected, int flag) override {
        log_.push_back(std::string(selected ? "+" : "-") + getName() + std::to_string(flag));
    }
    DAGNode* getLinkedSelectionRoot() override {
        if (std::strncmp(getName(), "char", 4) == 0 && getParent()) return getParent()->getParent();
        return TestNode::getLinkedSelectionRoot();
    }
    void clearOtherMarks() override { log_.push_back(std::string("clear ") + getName()); }

  private:
    std::vector<std::string>& log_;
};

struct LinkingServices : CoreServices {
    bool linkedSelectionEnabled() override { return linking; }
    bool linking = true;
};

// The selection in order, names separated by blanks.
std::string selectionOf(const Scene& scene) {
    std::string out;
    for (int i = 0; i < scene.getSelectionCount(); ++i)
        out += (out.empty() ? "" : " ") + std::string(scene.getSelected(i)->getName());
    return out;
}

TEST_F(SceneTest, MembersChooseTheirUnitsAndHearSelectionChanges) {
    std::vector<std::string> events;
    LinkingServices services;
    services.linking = false;
    ScopedService<CoreServices> installed(services);

    SceneX scene;
    auto* flag = new SelectingNode(&scene, "Flag", events);
    auto* part = new SelectingNode(&scene, "part1", events);
    part->setParentByName("Flag");
    EXPECT_TRUE(scene.addToSelection(part, 2, true, false));
    EXPECT_EQ(scene.getSelected(0), flag);
    EXPECT_TRUE(scene.addToSelection(part, 1, false, true));  // as itself; linking off
    EXPECT_FALSE(scene.addToSelection(part, 1, false, true));
    scene.selectForClick(flag);
    scene.clearSelection(true);
    scene.addToSelection(flag, 0);  // notify 0: not told
    scene.removeFromSelection(flag, false);
    EXPECT_THAT(events, testing::ElementsAre("+Flag2", "+part11", "-Flag1", "-part11"));
}

TEST_F(SceneTest, LinkedSelectionTakesWholeLinkedGroups) {
    std::vector<std::string> events;
    LinkingServices services;
    ScopedService<CoreServices> installed(services);

    // A fragmented object whose parent links its children, and a text group whose characters
    // link to the group above their line.
    SceneX scene;
    auto* broken = new SelectingNode(&scene, "Broken", events);
    broken->setFlag(DAGNode::kLinkChildren, true);
    for (const char* name : {"frag1", "frag2"})
        (new SelectingNode(&scene, name, events))->setParentByName("Broken");
    (new SelectingNode(&scene, "shard", events))->setParentByName("frag2");
    new SelectingNode(&scene, "Text", events);
    auto* line = new SelectingNode(&scene, "Line", events);
    line->setParentByName("Text");
    for (const char* name : {"charA", "charB"})
        (new SelectingNode(&scene, name, events))->setParentByName("Line");
    auto* loose = new SelectingNode(&scene, "Loose", events);

    struct Case {
        std::vector<const char*> selected;
        bool changes;
        std::string expected;
    };
    const Case cases[] = {
        // A fragment stands in for its parent, which comes with every descendant.
        {{"Loose", "frag2"}, true, "Loose Broken frag1 frag2 shard"},
        // Two characters of one group give the group once, in the first one's place.
        {{"charB", "Loose", "charA"}, true, "Text Loose Line charA charB"},
        // Nothing linked: nothing changes.
        {{"Loose", "Line"}, false, "Loose Line"},
        // A group's own top, and a node under a fragment, link to nothing.
        {{"Broken"}, false, "Broken"},
        {{"Text", "shard"}, false, "Text shard"},
    };
    for (const Case& c : cases) {
        scene.clearSelection(false);
        for (const char* name : c.selected)
            scene.addToSelection(scene.findMemberByName(name), 0);
        events.clear();
        EXPECT_EQ(scene.extendSelectionToLinked(), c.changes) << c.expected;
        EXPECT_EQ(selectionOf(scene), c.expected);
        if (!c.changes) {
            EXPECT_TRUE(events.empty());
        }
    }

    // Members told: only those that came in or left.
    scene.clearSelection(false);
    scene.addToSelection(loose, 0);
    scene.addToSelection(scene.findMemberByName("charA"), 0);
    events.clear();
    scene.extendSelectionToLinked();
    EXPECT_THAT(events, testing::UnorderedElementsAre("+Text1", "+Line1", "+charB1"));

    // A click, and an added member with extend, run the extension while linking is on.
    scene.clearSelection(false);
    scene.selectForClick(scene.findMemberByName("frag1"));
    EXPECT_EQ(selectionOf(scene), "Broken frag1 frag2 shard");
    scene.clearSelection(false);
    scene.addToSelection(scene.findMemberByName("charB"), 0, true, true);
    EXPECT_EQ(selectionOf(scene), "Text Line charA charB");
    services.linking = false;
    scene.clearSelection(false);
    scene.addToSelection(scene.findMemberByName("charB"), 0, true, true);
    EXPECT_EQ(selectionOf(scene), "charB");
}

TEST_F(SceneTest, OtherMarksAreClearedOnlyWhenAsked) {
    std::vector<std::string> events;
    SceneX scene;
    new SelectingNode(&scene, "A", events);
    new SelectingNode(&scene, "B", events);
    scene.updateMemberLinks(1, false);
    scene.purgeUnusedMembers(1, false);
    EXPECT_TRUE(events.empty());
    scene.updateMemberLinks(1, true);
    EXPECT_THAT(events, testing::ElementsAre("clear A", "clear B"));
    events.clear();
    scene.purgeUnusedMembers(1, true);
    EXPECT_THAT(events, testing::ElementsAre("clear A", "clear B"));
}

// ------------------------------------------------------------------------------ use and purge

TEST_F(SceneTest, PurgeKeepsWhatIsUsedPermanentOrInternal) {
    SceneX scene;
    auto* used = new TestMaterial(&scene, "Used");
    new TestMaterial(&scene, "Unused");
    auto* permanent = new TestMaterial(&scene, "Kept");
    permanent->setPermanent(true);
    new TestMaterial(&scene, "|Internal");
    new TestMaterial(&scene, "defaultMtl");
    auto* camera = new TestNode(&scene, "Camera", kMemberTypeCamera);
    auto* background = new TestMaterial(&scene, "Camera_BKGDIMG");
    camera->material.set(scene.getNameTable(), "Camera_BKGDIMG");
    auto* object = new TestNode(&scene, "Object");
    object->material.set(scene.getNameTable(), "Used");

    EXPECT_TRUE(scene.isMemberInUse(used));
    EXPECT_FALSE(scene.isMemberInUse(scene.findMemberByName("Unused")));
    EXPECT_TRUE(scene.isMemberInUse(background));

    scene.purgeUnusedMembers(1, true);
    EXPECT_EQ(
        namesOf(scene, kMemberTypeMaterial),
        (std::vector<std::string>{"Used", "Kept", "|Internal", "defaultMtl", "Camera_BKGDIMG"}));
    EXPECT_EQ(namesOf(scene, kMemberTypeObject), (std::vector<std::string>{"Object"}));

    // Nothing uses "Used" once its object is gone.
    delete object;
    scene.purgeUnusedMembers(1, true);
    EXPECT_EQ(scene.findMemberByName("Used"), nullptr);
    EXPECT_NE(scene.findMemberByName("Kept"), nullptr);
}

// Nodes that name themselves, or each other in a ring, as the member they use are marked once,
// and the marking walk ends (a purge and a question of use both run it).
TEST_F(SceneTest, MarkingEndsOnMembersThatNameThemselvesOrEachOther) {
    SceneX scene;
    auto* alone = new TestNode(&scene, "Alone");
    alone->material.set(scene.getNameTable(), "Alone");
    auto* first = new TestNode(&scene, "First");
    auto* second = new TestNode(&scene, "Second");
    first->material.set(scene.getNameTable(), "Second");
    second->material.set(scene.getNameTable(), "First");
    EXPECT_TRUE(scene.isMemberInUse(alone));
    EXPECT_TRUE(scene.isMemberInUse(first));
    scene.purgeUnusedMembers(1, true);
    EXPECT_EQ(namesOf(scene, kMemberTypeObject),
              (std::vector<std::string>{"Alone", "First", "Second"}));
}

TEST_F(SceneTest, SavableMarksDecideWhatIsWritten) {
    SceneX scene;
    auto* a = new TestNode(&scene, "A");
    new TestNode(&scene, "B");
    auto* hidden = new TestMaterial(&scene, "__scratch");
    scene.setObjectsSavable(false);
    EXPECT_FALSE(a->isSavable());
    EXPECT_FALSE(a->isInUse());
    std::string text = writeSceneText(scene);
    EXPECT_EQ(text.find("TestNode"), std::string::npos);
    EXPECT_NE(text.find("__scratch"), std::string::npos);  // in use
    scene.setWriteAllMembers(true);
    text = writeSceneText(scene);
    EXPECT_EQ(text.find("__scratch"), std::string::npos);
    hidden->setSavable(false);
    scene.setObjectsSavable(true);
    text = writeSceneText(scene);
    EXPECT_NE(text.find("name \"B\""), std::string::npos);
}

TEST_F(SceneTest, ControlBytesNeverMakeANameOneOfTheProgramsOwn) {
    struct Case {
        const char* given;
        const char* cleaned;
    };
    const Case cases[] = {
        {"\x01\x02\x03", "-__"}, {"\x01_Key", "-_Key"}, {"_\x1fKey", "_-Key"},
        {"Key\x01\x02", "Key__"}, {"__grp", "__grp"},     {"\x7f", "_"},
    };
    for (const Case& c : cases) {
        char name[SceneMember::kNameBufferSize];
        std::snprintf(name, sizeof name, "%s", c.given);
        SceneMember::cleanName(name);
        EXPECT_STREQ(name, c.cleaned);
    }
    // A scene writing all its members keeps one named by control bytes alone.
    SceneX scene;
    new TestMaterial(&scene, "\x01\x02\x03");
    scene.setWriteAllMembers(true);
    EXPECT_NE(writeSceneText(scene).find("name \"-__\""), std::string::npos);
}

// ------------------------------------------------------------------------------ save and load

void expectSameNodes(SceneX& a, SceneX& b) {
    for (int type = 0; type < kMemberTypeCount; ++type) {
        ASSERT_EQ(namesOf(a, type), namesOf(b, type)) << "type " << type;
        for (int i = 0; i < a.getMemberCount(type); ++i) {
            auto* x = DAGNode::fromMember(a.getMember(type, i));
            auto* y = DAGNode::fromMember(b.getMember(type, i));
            ASSERT_EQ(x == nullptr, y == nullptr);
            if (!x) continue;
            SCOPED_TRACE(x->getName());
            EXPECT_EQ(x->getFlags() & ~DAGNode::kTransientFlags, y->getFlags());
            EXPECT_TRUE(x->getTransform() == y->getTransform());
            EXPECT_STREQ(x->getParentName(), y->getParentName());
            ASSERT_EQ(x->countChildren(false), y->countChildren(false));
            for (int c = 0; c < x->countChildren(false); ++c)
                EXPECT_STREQ(x->getChild(c)->getName(), y->getChild(c)->getName());
        }
    }
}

TEST_F(SceneTest, NestedNodesSaveAndReloadEqual) {
    SceneX scene;
    auto* gold = new TestMaterial(&scene, "Gold \"24k\"");
    gold->shine = 0.1;
    // Children are made in an order that differs from their place under their parents.
    auto* leaf = new TestNode(&scene, "Leaf");
    auto* group = new TestNode(&scene, "Group", kMemberTypeGroup);
    auto* inner = new TestNode(&scene, "Inner", kMemberTypeGroup);
    auto* box = new TestNode(&scene, "Box");
    auto* cam = new TestNode(&scene, "Cam", kMemberTypeCamera);
    box->value = -3;
    box->material.set(scene.getNameTable(), gold->getName());
    group->setParentByName("root");
    box->setParentByName("root");
    cam->setParentByName("root");
    inner->setParentByName("Group");
    leaf->setParentByName("Inner");
    // A second child of Group placed before Inner.
    auto* first = new TestNode(&scene, "First");
    first->setParentByName("root");
    ASSERT_TRUE(first->linkParent(group, 0));
    EXPECT_EQ(group->getChild(0), first);

    group->getTransform().setTranslate({1.5, -2, 1e-9});
    group->getTransform().setRotate({10, 20, 30});
    inner->getTransform().setScale({2, 2, 0.5});
    inner->getTransform().setOrigin({0.1, 0.2, 0.3});
    inner->getTransform().setRotateOrder("zyx");
    leaf->getTransform().setTransformOrder("tsr");
    leaf->getTransform().setTranslate({1.0 / 3.0, 0, 0});
    leaf->setFlag(DAGNode::kLocked | DAGNode::kSoloGhost, true);
    leaf->setFlag(DAGNode::kHiddenBySolo, true);  // transient: not written
    inner->setOpenHierarchy(false);
    group->setVisible(false);

    std::string text = writeSceneText(scene);
    // The stored file was written with every digit of each number ("%.17g"): it reads as the
    // scene it was written from, which now writes the shortest exact numbers.
    SceneX stored;
    std::string storedError;
    ASSERT_EQ(loadSceneText(keywordFixture("nested_nodes_scene.txt"), stored, &storedError), 0);
    EXPECT_EQ(storedError, "");
    expectSameNodes(scene, stored);
    EXPECT_EQ(writeSceneText(stored), text);
    EXPECT_NE(text.find("translate 1.5 -2 1e-09\n"), std::string::npos) << text;
    SceneX copy;
    std::string error;
    ASSERT_EQ(loadSceneText(text, copy, &error), 0) << error;
    EXPECT_EQ(error, "");
    expectSameNodes(scene, copy);
    EXPECT_FALSE(
        DAGNode::fromMember(copy.findMemberByName("Leaf"))->hasFlag(DAGNode::kHiddenBySolo));
    auto* copiedBox = static_cast<TestNode*>(copy.findMember(kMemberTypeObject, "Box"));
    ASSERT_NE(copiedBox, nullptr);
    EXPECT_EQ(copiedBox->value, -3);
    EXPECT_EQ(copiedBox->material.getValue(), copy.findMemberByName("Gold \"24k\""));
    EXPECT_EQ(static_cast<TestMaterial*>(copy.findMemberByName("Gold \"24k\""))->shine, 0.1);
    EXPECT_EQ(copy.getRoot()->countChildren(true), 6);

    // Writing the copy gives the same text again.
    EXPECT_EQ(writeSceneText(copy), text);

    // Kinds are written in their fixed order: cameras, materials, groups, then objects.
    size_t cameraAt = text.find("begin TestCamera");
    size_t materialAt = text.find("begin TestMaterial");
    size_t groupAt = text.find("begin TestGroup");
    size_t objectAt = text.find("name \"Leaf\"");
    EXPECT_LT(cameraAt, materialAt);
    EXPECT_LT(materialAt, groupAt);
    EXPECT_LT(groupAt, objectAt);
}

TEST_F(SceneTest, BadInputLoadsWhatItCanAndKeepsTheFirstError) {
    struct Case {
        const char* label;
        const char* text;
        const char* errorPart;  // the first error mentions it
        std::vector<std::string> objects;
        std::vector<std::string> rootChildren;
    } cases[] = {
        {"unknown class",
         "begin SceneX\n begin Mystery\n  name \"M\"\n  begin Nested\n  end Nested\n end Mystery\n"
         " begin TestNode\n  name \"A\"\n  parent \"root\"\n end TestNode\nend SceneX\n",
         "Mystery",
         {"A"},
         {"A"}},
        {"missing parent",
         "begin SceneX\n begin TestNode\n  name \"A\"\n  parent \"Ghost\"\n end TestNode\n"
         " begin TestNode\n  name \"B\"\n  parent \"Elsewhere\"\n end TestNode\nend SceneX\n",
         "Ghost",
         {"A", "B"},
         {"A", "B"}},
        {"duplicate name",
         "begin SceneX\n begin TestNode\n  name \"A\"\n  parent \"root\"\n end TestNode\n"
         " begin TestNode\n  name \"A\"\n  parent \"root\"\n end TestNode\n"
         " begin TestNode\n  name \"A\"\n end TestNode\nend SceneX\n",
         "duplicate member name <<A>>",
         {"A", "A.1", "A.2"},
         {"A", "A.1"}},
        // An internal name is never numbered on its own; two members must not share it, or
        // renaming the second renames the first.
        {"internal name twice",
         "begin SceneX\n begin TestNode\n  name \"|Cam\"\n end TestNode\n"
         " begin TestNode\n  name \"|Cam\"\n  name \"B\"\n end TestNode\nend SceneX\n",
         "duplicate member name <<|Cam>>",
         {"|Cam", "B"},
         {}},
        // An empty name leaves the name given before: an unnamed member is one nothing can link
        // to.
        {"empty name",
         "begin SceneX\n begin TestNode\n  name \"A\"\n  name \"\"\n end TestNode\n"
         " begin TestNode\n  name \"B\"\n  name \"\"\n  parent \"A\"\n end TestNode\nend SceneX\n",
         "",
         {"A", "B"},
         {}},
        {"cycle of parents",
         "begin SceneX\n begin TestNode\n  name \"A\"\n  parent \"B\"\n end TestNode\n"
         " begin TestNode\n  name \"B\"\n  parent \"C\"\n end TestNode\n"
         " begin TestNode\n  name \"C\"\n  parent \"A\"\n end TestNode\n"
         " begin TestNode\n  name \"S\"\n  parent \"S\"\n end TestNode\nend SceneX\n",
         "cycle",
         {"A", "B", "C", "S"},
         {"B", "S"}},
        {"cut short",
         "begin SceneX\n begin TestNode\n  name \"B\"\n  parent \"A\"\n end TestNode\n"
         " begin TestNode\n  name \"A\"\n  translate 1 2",
         "",
         {"B", "A"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SceneX scene;
        std::string error;
        loadSceneText(c.text, scene, &error);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_EQ(namesOf(scene, kMemberTypeObject), c.objects);
        std::vector<std::string> children;
        for (int i = 0; i < scene.getRoot()->countChildren(false); ++i)
            children.emplace_back(scene.getRoot()->getChild(i)->getName());
        EXPECT_EQ(children, c.rootChildren);
        // Every node's chain of parents ends.
        for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i) {
            int steps = 0;
            for (DAGNode* n = DAGNode::fromMember(scene.getMember(kMemberTypeObject, i)); n;
                 n = n->getParent())
                ASSERT_LT(++steps, 100);
        }
    }
}

TEST_F(SceneTest, AMemberReadOverAnEarlierOneTakesItsName) {
    // Swatches read their embedded scene into a scene that may hold a member of the same name
    // (a shared material): the member read takes the name, as a rename onto it would, and that
    // is no error.
    SceneX scene;
    auto* before = new TestMaterial(&scene, "Shared");
    auto* user = new TestNode(&scene, "User");
    user->material.set(scene.getNameTable(), "Shared");
    std::string error;
    loadSceneText(
        "begin SceneX\n begin TestMaterial\n  name \"Shared\"\n  shine 5\n"
        " end TestMaterial\nend SceneX\n",
        scene, &error);
    EXPECT_EQ(error, "");
    auto* read = static_cast<TestMaterial*>(scene.findMemberByName("Shared"));
    ASSERT_NE(read, before);
    EXPECT_EQ(read->shine, 5);
    EXPECT_EQ(user->material.getValue(), read);
    EXPECT_FALSE(before->ownsName());
    EXPECT_EQ(scene.getMemberCount(kMemberTypeMaterial), 2);
    // The earlier member goes without taking the name with it.
    delete before;
    EXPECT_EQ(scene.findMemberByName("Shared"), read);
}

TEST_F(SceneTest, ASecondSceneBlockOfTheSameInputTakesNoNameOver) {
    // Two scene blocks in one file are one load: the second block's member of a name read
    // before is a clash, made unique and reported, not a member that takes the name over.
    const std::string block =
        " begin TestMaterial\n  name \"Shared\"\n  shine 1\n end TestMaterial\n"
        " begin TestNode\n  name \"User\"\n  material \"Shared\"\n end TestNode\n";
    SceneX scene;
    std::string error;
    loadSceneText("begin SceneX\n" + block + "end SceneX\nbegin SceneX\n" + block + "end SceneX\n",
                  scene, &error);
    EXPECT_NE(error.find("duplicate member name <<Shared>>"), std::string::npos) << error;
    EXPECT_EQ(namesOf(scene, kMemberTypeMaterial), (std::vector<std::string>{"Shared", "Shared.1"}));
    EXPECT_EQ(namesOf(scene, kMemberTypeObject), (std::vector<std::string>{"User", "User.1"}));
    auto* first = scene.getMember(kMemberTypeMaterial, 0);
    EXPECT_TRUE(first->ownsName());
    EXPECT_EQ(static_cast<TestNode*>(scene.findMemberByName("User"))->material.getValue(), first);

    // Another input read into the scene is another load: its member takes the name over.
    loadSceneText("begin SceneX\n" + block + "end SceneX\n", scene, &error);
    EXPECT_FALSE(first->ownsName());
    EXPECT_EQ(scene.getMemberCount(kMemberTypeMaterial), 3);
}

TEST_F(SceneTest, AMemberWhoseEndLineIsLostReadsNothingOfWhatFollows) {
    // The material's "end" line is lost: it must neither take the next node's name (and with it
    // the links to that name) nor its lines. The last node's "end" line is lost too.
    const char* text =
        "begin SceneX\n"
        " begin TestMaterial\n  name \"Gold\"\n  shine 2\n"
        " begin TestNode\n  name \"A\"\n  material \"Gold\"\n  value 3\n end TestNode\n"
        " begin TestNode\n  name \"B\"\n  value 4\n"
        "end SceneX\n"
        "begin SceneX\n begin TestNode\n  name \"C\"\n end TestNode\nend SceneX\n";
    SceneX scene;
    std::string error;
    EXPECT_EQ(loadSceneText(text, scene, &error), 0);
    EXPECT_NE(error.find("block <<TestMaterial>> has no end line before <<begin TestNode>>"),
              std::string::npos)
        << error;
    auto* gold = dynamic_cast<TestMaterial*>(scene.findMemberByName("Gold"));
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->shine, 2);
    auto* a = dynamic_cast<TestNode*>(scene.findMemberByName("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, 3);
    EXPECT_EQ(a->material.getValue(), gold);
    auto* b = dynamic_cast<TestNode*>(scene.findMemberByName("B"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, 4);
    EXPECT_NE(scene.findMemberByName("C"), nullptr);
    EXPECT_EQ(namesOf(scene, kMemberTypeObject), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SceneTest, AFailingLineCostsOnlyTheRestOfItsMember) {
    const char* text =
        "begin SceneX\n"
        " begin TestNode\n  name \"A\"\n  value 1\n  value x\n  translate 5 5 5\n end TestNode\n"
        " end TestGhost\n"
        " begin TestNode\n  name \"B\"\n  value 2\n end TestNode\n"
        "end SceneX\n";
    SceneX scene;
    std::string error;
    EXPECT_NE(loadSceneText(text, scene, &error), 0);
    EXPECT_NE(error.find("<<value>>"), std::string::npos) << error;
    auto* a = dynamic_cast<TestNode*>(scene.findMemberByName("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, 1);
    EXPECT_EQ(a->getTransform().getTranslate(), (Vector3{0, 0, 0}));
    // The stray end line is passed over; the member after it loads.
    auto* b = dynamic_cast<TestNode*>(scene.findMemberByName("B"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, 2);
}

TEST_F(SceneTest, WriteMembersTakesTheMemberFileKindsInOrder) {
    SceneX scene;
    new TestNode(&scene, "Obj");
    new TestNode(&scene, "Cam", kMemberTypeCamera);
    new TestMaterial(&scene, "Mat");
    auto* skipped = new TestMaterial(&scene, "Skipped");
    skipped->setSavable(false);
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    ASSERT_EQ(scene.writeMembers(io), 0);
    std::string text(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
    EXPECT_EQ(text.find("Cam"), std::string::npos);
    EXPECT_EQ(text.find("Skipped"), std::string::npos);
    EXPECT_LT(text.find("name \"Mat\""), text.find("name \"Obj\""));
}

// The scene's animation globals as their subsystem would make them: one per scene, reused when a
// file names the class.
class TestGlobals : public SceneMember {
  public:
    explicit TestGlobals(Scene* scene) : SceneMember(scene, kMemberTypeAnimGlobals, nullptr) {
        registerCommands();
        registerCommand(
            this, "frameRate",
            +[](CommandIO& io, TestGlobals& g) { return io.readDouble(g.frameRate); });
        registerCommand(this, "end", &readBlockEnd);
    }
    CommandTable* getCommandTable() override { return classCommandTable<TestGlobals>(); }
    const char* getClassName() override { return SceneX::kAnimGlobalsClass; }
    int writeCommands(CommandIO& io) override {
        SceneMember::writeCommands(io);
        io.writeFormatted("frameRate %.17g\n", frameRate);
        return 0;
    }
    double frameRate = 30;
};

TEST_F(SceneTest, AnimGlobalsComeFromTheirFactoryAndAreReusedOnLoad) {
    registerMemberClass(SceneX::kAnimGlobalsClass, [](SceneX& scene, const char*) -> SceneMember* {
        if (SceneMember* existing = scene.getAnimGlobals()) return existing;
        return new TestGlobals(&scene);
    });
    struct Restore {
        ~Restore() {
            registerMemberClass(SceneX::kAnimGlobalsClass,
                                [](SceneX&, const char*) -> SceneMember* { return nullptr; });
        }
    } restore;
    SceneX scene;
    auto* globals = static_cast<TestGlobals*>(scene.getAnimGlobals());
    ASSERT_NE(globals, nullptr);
    EXPECT_STREQ(globals->getName(), SceneX::kAnimGlobalsName);
    EXPECT_TRUE(globals->isPermanent());
    globals->frameRate = 25;

    // Written first, and read back into the scene's own globals.
    new TestNode(&scene, "Box");
    scene.purgeUnusedMembers(1, true);
    std::string text = writeSceneText(scene);
    EXPECT_LT(text.find("begin AnimGlobals"), text.find("begin TestNode"));
    SceneX copy;
    std::string error;
    ASSERT_EQ(loadSceneText(text, copy, &error), 0);
    EXPECT_EQ(error, "");
    EXPECT_EQ(copy.getMemberCount(kMemberTypeAnimGlobals), 1);
    EXPECT_EQ(static_cast<TestGlobals*>(copy.getAnimGlobals())->frameRate, 25);
}

}  // namespace
