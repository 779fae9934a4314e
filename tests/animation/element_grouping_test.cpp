// Gathering the elements of segments: a text broken into block, paragraph, line and word nulls
// in every segment of a track (and back), groups made from chosen nodes, groups inherited along
// a track and groups removed once they lost their members.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/anim_scene_lookup.h"
#include "animation/anim_track_segment.h"
#include "tests/animation/anim_fixture.h"
#include "tests/animation/test_segment.h"
#include "tests/support/bit_digest.h"
#include "tests/text/text_block_support.h"
#include "text/text_block.h"

namespace {

PtrArray<DAGNode*> groupingNodes(std::initializer_list<DAGNode*> list) {
    PtrArray<DAGNode*> out;
    for (DAGNode* n : list)
        out.append(n);
    return out;
}

// The null objects the grouping makes for text units.
class TestNullObject : public TestMeshObject {
  public:
    using TestMeshObject::TestMeshObject;
    bool isNullObject() const override { return true; }
};

std::string names(const AnimTrackSegment& s) {
    std::string out;
    for (const AnimElementCache* cache : s.getElementCaches()) {
        if (!out.empty()) out += ' ';
        const DAGNode* object = cache->getObject();
        const DAGNode* group = cache->getGroupNode();
        out += object ? object->getName() : group ? std::string("[") + group->getName() + "]" : "-";
    }
    return out;
}

std::string childrenOf(const DAGNode* node) {
    std::string out;
    for (int i = 0; i < node->countChildren(false); ++i) {
        if (!out.empty()) out += ' ';
        out += node->getChild(i)->getName();
    }
    return out;
}

class ElementGroupingTest : public AnimSceneTest {
  protected:
    static void SetUpTestSuite() {
        AnimSceneTest::SetUpTestSuite();
        registerMemberClass("ObjectP", [](SceneX& s, const char*) -> SceneMember* {
            return new TestNullObject(&s, "");
        });
    }

    TestMeshObject* child(const char* name, DAGNode* parent = nullptr) {
        TestMeshObject* o = object(name);
        o->linkParent(parent ? parent : scene.getRoot());
        return o;
    }

    textblocks::EmptyCatalogue catalogue;
    textblocks::CharacterObjects characters;
};

// Two paragraphs on two lines, four words: "ab cd" return "ef gh"; an object per visible
// character, named by its index (c0 c1 c3 c4 c6 c7 c9 c10), under the text's null.
class TextGroupingTest : public ElementGroupingTest {
  protected:
    TextGroupingTest() {
        block = new TextBlock(&scene, "Title Block");
        block->setOfficialName("Title");
        block->addAttr();
        textblocks::appendText(*block, "ab cd\ref gh");
        block->appendLine(0);
        block->appendLine(6);
        textNull = characters.addNull(scene, "Title");
        textNull->linkParent(scene.getRoot());
        PtrArray<DAGNode*> all = groupingNodes({textNull});
        for (int i : {0, 1, 3, 4, 6, 7, 9, 10}) {
            TestNode* c = characters.add(scene, ("c" + std::to_string(i)).c_str(), block, i);
            c->linkParent(textNull);
            all.append(c);
        }
        for (TestSegment* s : {&first, &second}) {
            s->setObjectElements(all);
            track.append(s);
        }
        second.setFrameStart(30);
    }

    // Applies the unit to the track, rebuilding the decomposition.
    void animateBy(int unit) {
        block->AnimateBy = unit;
        AnimTrackSegment::applyTextAnimateBy(textNull, track, true);
    }

    DAGNode* node(const char* name) { return DAGNode::fromMember(scene.findMemberByName(name)); }

    TextBlock* block = nullptr;
    TestNode* textNull = nullptr;
    TestSegment first{&scene};
    TestSegment second{&scene};
    PtrArray<AnimTrackSegment*> track;
};

// Seeded texts of words, blanks, paragraph ends and line starts, an object for most of their
// characters, on a track of one to three segments, animated by unit after unit.
class TextGroupingSweepTest : public ElementGroupingTest {
  protected:
    struct SweepText {
        TextBlock* block = nullptr;
        TestNode* null = nullptr;
        std::vector<std::unique_ptr<TestSegment>> segments;
        PtrArray<AnimTrackSegment*> track;
    };

    void makeSweepText(BitSweepRandom& rnd, int index, SweepText& t) {
        const std::string name = "T" + std::to_string(index);
        t.block = new TextBlock(&scene, (name + " Block").c_str());
        t.block->setOfficialName(name.c_str());
        t.block->addAttr();
        std::string text;
        const int length = rnd.below(24);
        for (int i = 0; i < length; ++i)
            text += "abcde  \r"[rnd.below(8)];
        textblocks::appendText(*t.block, text);
        t.block->appendLine(0);
        for (int at = 1; at < length; ++at) {
            if (rnd.chance(0.15)) t.block->appendLine(at);
        }
        t.null = characters.addNull(scene, name.c_str());
        t.null->linkParent(scene.getRoot());
        PtrArray<DAGNode*> elements = groupingNodes({t.null});
        for (int i = 0; i < length; ++i) {
            if (rnd.chance(0.15)) continue;  // a character without an object
            TestNode* c =
                characters.add(scene, (name + "c" + std::to_string(i)).c_str(), t.block, i);
            c->linkParent(t.null);
            c->getTransform().setTranslate({double(i), rnd.range(-1, 1), 0.0});
            if (rnd.chance(0.15)) {
                // A character whose element is a part of it, not itself.
                elements.append(child((name + "c" + std::to_string(i) + " part").c_str(), c));
            } else if (rnd.chance(0.9)) {
                elements.append(c);  // one not among the elements now and then
            }
        }
        if (rnd.chance(0.3)) elements.append(child((name + " Other").c_str()));
        const int segments = 1 + rnd.below(3);
        for (int k = 0; k < segments; ++k) {
            t.segments.push_back(std::make_unique<TestSegment>(&scene));
            t.segments.back()->setObjectElements(elements);
            t.segments.back()->setFrameStart(30 * k);
            t.track.append(t.segments.back().get());
        }
    }

    static void addNodeTree(BitDigest& d, DAGNode* node) {
        const std::string name = node->getName();
        d.add(name.data(), name.size());
        const Vector3 origin = node->getTransform().getOrigin();
        for (double c : origin)
            d.add(c);
        d.add(node->countChildren(false));
        for (int i = 0; i < node->countChildren(false); ++i)
            addNodeTree(d, node->getChild(i));
    }

    uint64_t digestOfGrouping(const SweepText& t) {
        BitDigest d;
        for (const auto& segment : t.segments) {
            const std::string list = names(*segment);
            d.add(list.data(), list.size());
            d.add(int(segment->getNeedsUpdate()));
            for (const AnimElementCache* cache : segment->getElementCaches()) {
                const DAGNode* parent = cache->getParentNode();
                const std::string parentName = parent ? parent->getName() : "-";
                d.add(parentName.data(), parentName.size());
                d.add(cache->getAnimateBy());
                d.add(int(cache->getIsAnimated()));
                for (double c : cache->getStartTransform().getOrigin())
                    d.add(c);
            }
        }
        addNodeTree(d, t.null);
        for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i) {
            const std::string name = scene.getMember(kMemberTypeObject, i)->getName();
            d.add(name.data(), name.size());
        }
        return d.value();
    }
};

}  // namespace

TEST_F(TextGroupingTest, TextIsGroupedIntoBlocksParagraphsLinesAndWords) {
    struct Case {
        int unit;
        const char* elements;  // the list of each segment
        std::vector<std::pair<const char*, const char*>> nulls;  // a null and its children
    };
    const Case cases[] = {
        {AnimElementCache::kAnimateByLine,
         "Title Line Group.1 c0 c1 c3 c4 Line Group.2 c6 c7 c9 c10",
         {{"Line Group.1", "c0 c1 c3 c4"}, {"Line Group.2", "c6 c7 c9 c10"}}},
        // From line to word: the line nulls are dissolved and deleted.
        {AnimElementCache::kAnimateByWord,
         "Title Word Group.1 c0 c1 Word Group.2 c3 c4 Word Group.3 c6 c7 Word Group.4 c9 c10",
         {{"Word Group.1", "c0 c1"},
          {"Word Group.2", "c3 c4"},
          {"Word Group.3", "c6 c7"},
          {"Word Group.4", "c9 c10"}}},
        {AnimElementCache::kAnimateByParagraph,
         "Title Paragraph Group.1 c0 c1 c3 c4 Paragraph Group.2 c6 c7 c9 c10",
         {{"Paragraph Group.1", "c0 c1 c3 c4"}, {"Paragraph Group.2", "c6 c7 c9 c10"}}},
        {AnimElementCache::kAnimateByBlock, "Title Block Group.1 c0 c1 c3 c4 c6 c7 c9 c10",
         {{"Block Group.1", "c0 c1 c3 c4 c6 c7 c9 c10"}}},
        // By character: only the dissolving.
        {AnimElementCache::kAnimateByCharacter, "Title c0 c1 c3 c4 c6 c7 c9 c10", {}},
    };
    const int objectsBefore = scene.getMemberCount(kMemberTypeObject);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        animateBy(c.unit);
        for (const TestSegment* s : {&first, &second}) {
            EXPECT_EQ(names(*s), c.elements);
            EXPECT_TRUE(s->getNeedsUpdate());
            EXPECT_EQ(s->getElementCaches()[0]->getAnimateBy(), c.unit);
        }
        // One null per unit, the only nulls in the scene, each under the text's null.
        EXPECT_EQ(scene.getMemberCount(kMemberTypeObject), objectsBefore + int(c.nulls.size()));
        std::string units;
        for (const auto& [name, members] : c.nulls) {
            DAGNode* null = node(name);
            ASSERT_NE(null, nullptr) << name;
            EXPECT_EQ(null->getParent(), textNull);
            EXPECT_EQ(childrenOf(null), members);
            if (!units.empty()) units += ' ';
            units += name;
            // The null stands right before its first character in the scene's objects.
            const int at = scene.indexOfMember(null, kMemberTypeObject);
            EXPECT_EQ(scene.getMember(kMemberTypeObject, at + 1)->getName(),
                      std::string(members).substr(0, std::string(members).find(' ')));
            // Both segments hold the same null, their characters' elements parented to it.
            for (const TestSegment* s : {&first, &second}) {
                const AnimElementCache* cache =
                    AnimTrackSegment::findCacheByObject(s->getElementCaches(), null);
                ASSERT_NE(cache, nullptr);
                EXPECT_EQ(cache->getParentNode(), textNull);
            }
        }
        EXPECT_EQ(childrenOf(textNull), units.empty() ? "c0 c1 c3 c4 c6 c7 c9 c10" : units);
        const AnimElementCache* c9 =
            AnimTrackSegment::findCacheByObject(second.getElementCaches(), node("c9"));
        EXPECT_EQ(c9->getParentNode(), c.nulls.empty() ? textNull : node("c9")->getParent());
    }
    EXPECT_GE(first.evaluations, 1);
    EXPECT_TRUE(first.lastStartOnly);
}

TEST_F(TextGroupingTest, WithoutRebuildOnlyTheUnitIsSetAndOtherNodesAreLeftAlone) {
    block->AnimateBy = AnimElementCache::kAnimateByWord;
    AnimTrackSegment::applyTextAnimateBy(textNull, track, false);
    EXPECT_EQ(first.getElementCaches()[0]->getAnimateBy(), AnimElementCache::kAnimateByWord);
    EXPECT_EQ(names(first), "Title c0 c1 c3 c4 c6 c7 c9 c10");

    // A node that stands for no text block changes nothing.
    TestMeshObject* plain = child("Plain");
    AnimTrackSegment::applyTextAnimateBy(plain, track, true);
    TestNode* orphanNull = characters.addNull(scene, "No Such Text");
    AnimTrackSegment::applyTextAnimateBy(orphanNull, track, true);
    EXPECT_EQ(names(first), "Title c0 c1 c3 c4 c6 c7 c9 c10");
    EXPECT_FALSE(first.getNeedsUpdate());
}

TEST_F(ElementGroupingTest, GroupsChosenNodesWithAnElementOfTheirOwn) {
    TestMeshObject* a = child("A");
    TestMeshObject* b = child("B");
    TestMeshObject* c = child("C");
    TestSegment s(&scene);
    s.setObjectElements(groupingNodes({a, b, c}));
    s.groupNodes(&scene, "G", groupingNodes({c, b}), true);
    EXPECT_EQ(names(s), "A [G] B C");  // before the first member's element
    ASSERT_EQ(s.getGroups().count(), 1);
    AnimGroup* group = s.getGroups()[0];
    EXPECT_EQ(group->getGroupType(), 1);
    EXPECT_TRUE(group->isMember(b));
    EXPECT_TRUE(group->isMember(c));
    EXPECT_FALSE(s.getElementCaches()[1]->getIsInherited());
    EXPECT_TRUE(s.getNeedsUpdate());
    DAGNode* g = group->getGroupNode();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getParent(), scene.getRoot());

    // A lone group node retypes its group and adds nothing.
    s.groupNodes(&scene, "G", groupingNodes({g}), false);
    EXPECT_EQ(group->getGroupType(), 0);
    EXPECT_EQ(s.getElementCaches().count(), 4);

    // A node without an element puts the new group's element at the end; grouping takes the
    // members out of the groups they were in.
    TestMeshObject* outside = child("Outside");
    s.groupNodes(&scene, "H", groupingNodes({a, outside}), false);
    EXPECT_EQ(names(s), "A [G] B C [H]");
    EXPECT_EQ(s.getGroups().count(), 2);

    TestNode* holder = groupNode("Holder");
    holder->linkParent(scene.getRoot());
    c->linkParent(holder);
    // A group node stands for its object children (a lone one would be retyped instead).
    s.groupNodes(&scene, "K", groupingNodes({holder, child("Extra")}), false);
    ASSERT_EQ(s.getGroups().count(), 3);
    EXPECT_TRUE(s.getGroups()[2]->isMember(c));
    EXPECT_FALSE(group->isMember(c));

    // Nodes that make no member: the node made for the group goes, the lists stay.
    const int groupNodes = scene.getMemberCount(kMemberTypeGroup);
    s.groupNodes(&scene, "Nothing", groupingNodes({camera("Cam")}), false);
    EXPECT_EQ(scene.getMemberCount(kMemberTypeGroup), groupNodes);
    EXPECT_EQ(s.getGroups().count(), 3);
    EXPECT_EQ(s.getElementCaches().count(), 6);

    PtrArray<DAGNode*> found;
    s.collectGroupsOfNodes(found, groupingNodes({b, a, c, outside}));
    ASSERT_EQ(found.count(), 3);
    EXPECT_EQ(found[0], g);
    PtrArray<DAGNode*> members;
    s.collectMembersOfGroups(groupingNodes({g, g}), members);
    ASSERT_EQ(members.count(), 1);
    EXPECT_EQ(members[0], b);

    s.addNodesToGroup(g, groupingNodes({a}));
    EXPECT_TRUE(group->isMember(a));
    EXPECT_FALSE(s.getGroups()[1]->isMember(a));

    s.removeGroupWithCache(group);
    EXPECT_EQ(s.getGroups().count(), 2);
    EXPECT_EQ(names(s), "A B C [H] [K]");
}

TEST_F(ElementGroupingTest, GroupsFollowThePreviousSegmentForInheritingElements) {
    TestMeshObject* a = child("A");
    TestMeshObject* b = child("B");
    TestMeshObject* c = child("C");
    TestSegment previous(&scene);
    previous.setObjectElements(groupingNodes({a, b, c}));
    previous.groupNodes(&scene, "G", groupingNodes({a, c}), true);
    previous.getElementCaches()[0]->setIsAnimated(false);  // the group's element
    DAGNode* g = previous.getGroups()[0]->getGroupNode();

    TestSegment next(&scene);
    next.setObjectElements(groupingNodes({a, b, c}));
    next.getElementCaches()[1]->setIsAnimated(false);
    EXPECT_TRUE(next.inheritGroupsFrom(previous));
    EXPECT_EQ(names(next), "[G] A B C");
    ASSERT_EQ(next.getGroups().count(), 1);
    EXPECT_EQ(next.getGroups()[0]->getGroupNode(), g);
    EXPECT_EQ(next.getGroups()[0]->getGroupType(), 1);  // hard in a pose
    EXPECT_FALSE(next.getElementCaches()[0]->getIsAnimated());
    EXPECT_TRUE(next.getElementCaches()[2]->getIsAnimated());  // B took the previous flag
    // Nothing more to take: the propagation along the track stops here.
    next.setNeedsUpdate(false);
    EXPECT_FALSE(next.inheritGroupsFrom(previous));
    EXPECT_FALSE(next.getNeedsUpdate());

    // A group the previous segment no longer has leaves the inheriting segment.
    TestSegment bare(&scene);
    bare.setObjectElements(groupingNodes({a, b, c}));
    EXPECT_TRUE(next.inheritGroupsFrom(bare));
    EXPECT_EQ(names(next), "A B C");
    EXPECT_EQ(next.getGroups().count(), 0);

    // Elements that do not inherit take nothing.
    TestSegment own(&scene);
    own.setObjectElements(groupingNodes({a, b, c}));
    for (AnimElementCache* cache : own.getElementCaches())
        cache->setIsInherited(false);
    EXPECT_FALSE(own.inheritGroupsFrom(previous));
    EXPECT_EQ(own.getGroups().count(), 0);
    EXPECT_TRUE(own.getElementCaches()[0]->getIsAnimated());
}

TEST_F(ElementGroupingTest, EmptyGroupsAreRemovedAndTheirNodeOnceNoSegmentNamesIt) {
    TestMeshObject* a = child("A");
    TestMeshObject* b = child("B");
    TestSegment s0(&scene), s1(&scene);
    for (TestSegment* s : {&s0, &s1}) {
        s->setObjectElements(groupingNodes({a, b}));
        s->groupNodes(&scene, "G", groupingNodes({a, b}), true);
    }
    DAGNode* g = s0.getGroups()[0]->getGroupNode();
    PtrArray<AnimTrackSegment*> track;
    track.append(&s0);
    track.append(&s1);

    // Members in a later segment keep the group everywhere.
    s0.getGroups()[0]->setMembers(PtrArray<DAGNode*>());
    s0.removeEmptyGroups(track, 0);
    EXPECT_EQ(s0.getGroups().count(), 1);
    EXPECT_EQ(animlookup::findGroup(&scene, "G"), g);

    // Without members from the second segment on: removed there, the node stays for s0.
    s1.getGroups()[0]->setMembers(PtrArray<DAGNode*>());
    a->linkParent(g);
    s1.removeEmptyGroups(track, 1);
    EXPECT_EQ(s1.getGroups().count(), 0);
    EXPECT_EQ(names(s1), "A B");
    EXPECT_EQ(s0.getGroups().count(), 1);
    EXPECT_NE(animlookup::findGroup(&scene, "G"), nullptr);

    // No segment names it any more: the node goes, its children back under the root.
    s0.removeEmptyGroups(track, 0);
    EXPECT_EQ(s0.getGroups().count(), 0);
    EXPECT_EQ(names(s0), "A B");
    EXPECT_EQ(animlookup::findGroup(&scene, "G"), nullptr);
    EXPECT_EQ(a->getParent(), scene.getRoot());
}

// The digest was taken of the decompositions as they were made before their making was split
// into its steps.
TEST_F(TextGroupingSweepTest, SweepGivesTheRecordedDecompositions) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digest was recorded on x86-64";
#endif
    BitSweepRandom rnd(0x6E0C5u);
    BitDigest all;
    int unitNulls = 0;
    for (int i = 0; i < 40; ++i) {
        SweepText t;
        makeSweepText(rnd, i, t);
        const int changes = 1 + rnd.below(4);
        for (int k = 0; k < changes; ++k) {
            t.block->AnimateBy = rnd.below(7);
            AnimTrackSegment::applyTextAnimateBy(t.null, t.track, rnd.chance(0.85));
            for (int c = 0; c < t.null->countChildren(false); ++c)
                unitNulls +=
                    std::string(t.null->getChild(c)->getName()).find("Group") != std::string::npos;
            const uint64_t one = digestOfGrouping(t);
            all.add(&one, sizeof one);
        }
    }
    EXPECT_GT(unitNulls, 40);
    EXPECT_EQ(all.value(), 0x5da9ac893b92bf7aull) << "0x" << std::hex << all.value();
}
