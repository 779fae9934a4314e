// The element list of a segment: building it for nodes, following another segment's list as
// elements are added, deleted and renamed, adding, moving, expanding and removing elements, the
// parenting pass, the top-level test, the conversions and the centre of a set of nodes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animation/anim_track_segment.h"
#include "core/matrix_ops.h"
#include "text/text_block.h"
#include "tests/animation/anim_fixture.h"
#include "tests/animation/test_segment.h"

namespace {

PtrArray<DAGNode*> cacheNodes(std::initializer_list<DAGNode*> list) {
    PtrArray<DAGNode*> out;
    for (DAGNode* n : list)
        out.append(n);
    return out;
}

// An object of a chosen kind (extruded, cluster) with chosen state flags.
class KindObject : public TestMeshObject {
  public:
    KindObject(Scene* scene, const char* name, int kind) : TestMeshObject(scene, name) {
        objectKind_ = kind;
    }
};

class SegmentElementCachesTest : public AnimSceneTest {
  protected:
    // A node of the scene under parent (the root when none).
    TestMeshObject* child(const char* name, DAGNode* parent = nullptr) {
        TestMeshObject* o = object(name);
        o->linkParent(parent ? parent : scene.getRoot());
        return o;
    }
    TestSegment& segment() { return segment_; }

    // The element objects' names, "-" for an element without an object, joined by blanks.
    static std::string names(const AnimTrackSegment& s) {
        std::string out;
        for (const AnimElementCache* cache : s.getElementCaches()) {
            if (!out.empty()) out += ' ';
            const DAGNode* object = cache->getObject();
            out += object ? object->getName() : "-";
        }
        return out;
    }
    static std::string parentOf(const AnimElementCache* cache) {
        const DAGNode* parent = cache->getParentNode();
        return parent ? parent->getName() : "<none>";
    }

    TestSegment segment_{&scene};
};

Transform cachePlaced(double x, double y, double z) {
    Transform t;
    t.setTranslate({x, y, z});
    return t;
}

}  // namespace

TEST_F(SegmentElementCachesTest, BuildsOneCachePerNodeWithParentsStartsAndTextUnits) {
    TestMeshObject* top = child("Top");
    TestMeshObject* a = child("A", top);
    TestMeshObject* loose = child("Loose");  // under the root: the first node holds it
    top->getTransform() = cachePlaced(1, 2, 3);
    a->getTransform() = cachePlaced(4, 5, 6);
    auto* textNull = new TestTextBlockNull(&scene, "Hello", kMemberTypeObject);
    textNull->linkParent(scene.getRoot());
    auto* block = new TextBlock(&scene, "Hello Block");
    block->setOfficialName("Hello");
    block->AnimateBy = AnimElementCache::kAnimateByWord;

    TestSegment& s = segment();
    s.addElementCache();  // a list with a record is emptied first
    ASSERT_EQ(s.setObjectElements(cacheNodes({top, a, loose, textNull})), 0);
    EXPECT_EQ(names(s), "Top A Loose Hello");
    const auto& caches = s.getElementCaches();
    EXPECT_EQ(parentOf(caches[0]), "<none>");
    EXPECT_EQ(parentOf(caches[1]), "Top");
    EXPECT_EQ(parentOf(caches[2]), "Top");
    EXPECT_EQ(caches[0]->getStartTransform(), top->getTransform());
    EXPECT_EQ(caches[1]->getStartTransform(), a->getTransform());
    EXPECT_TRUE(caches[1]->getIsAnimated());
    EXPECT_TRUE(caches[1]->getIsInherited());
    EXPECT_EQ(caches[3]->getAnimateBy(), AnimElementCache::kAnimateByWord);
    EXPECT_EQ(caches[0]->getAnimateBy(), AnimElementCache::kAnimateByNone);

    // An empty node list leaves the list alone.
    s.setObjectElements(PtrArray<DAGNode*>());
    EXPECT_EQ(s.getElementCaches().count(), 4);

    TestNode* cam = camera("Cam");
    cam->getTransform() = cachePlaced(0, 0, 50);
    s.setCameraElements(cacheNodes({cam}));
    ASSERT_EQ(s.getElementCaches().count(), 1);
    EXPECT_EQ(s.getElementCaches()[0]->getCamera(), cam);
    EXPECT_EQ(s.getElementCaches()[0]->getObject(), nullptr);
    EXPECT_EQ(s.getElementCaches()[0]->getStartTransform(), cam->getTransform());
}

TEST_F(SegmentElementCachesTest, FollowsAnotherListAsElementsAreAddedDeletedAndRenamed) {
    TestMeshObject* a = child("A");
    TestMeshObject* b = child("B");
    TestMeshObject* c = child("C");
    TestMeshObject* x = child("X");
    TestMeshObject* y = child("Y");
    TestMeshObject* p = child("P");
    TestSegment& mine = segment();
    mine.setObjectElements(cacheNodes({a, x, y, b}));
    AnimElementCache* cacheA = mine.getElementCaches()[0];
    AnimElementCache* cacheB = mine.getElementCaches()[3];

    TestSegment other(&scene);
    other.setObjectElements(cacheNodes({b, c, a}));
    other.getElementCaches()[1]->setStartTransform(cachePlaced(7, 8, 9));
    for (AnimElementCache* cache : other.getElementCaches())
        cache->setParent(p);
    mine.matchElementCaches(other);
    EXPECT_EQ(names(mine), "B C A");
    EXPECT_EQ(mine.getElementCaches()[0], cacheB);  // kept records, reordered
    EXPECT_EQ(mine.getElementCaches()[2], cacheA);
    EXPECT_EQ(mine.getElementCaches()[1]->getStartTransform(), cachePlaced(7, 8, 9));
    for (const AnimElementCache* cache : mine.getElementCaches())
        EXPECT_EQ(parentOf(cache), "P");

    // A rename is followed by both lists; a deleted element stops resolving and is matched away.
    b->setName("Bee");
    EXPECT_EQ(names(mine), "Bee C A");
    deleteSceneMember(c);
    other.removeElements(cacheNodes({}));  // nothing named: nothing changes
    EXPECT_EQ(names(other), "Bee - A");
    TestSegment third(&scene);
    third.setObjectElements(cacheNodes({a, child("D")}));
    mine.matchElementCaches(third);
    EXPECT_EQ(names(mine), "A D");
    EXPECT_EQ(mine.getElementCaches()[0], cacheA);

    // An other segment without elements empties the list.
    TestSegment empty(&scene);
    mine.matchElementCaches(empty);
    EXPECT_EQ(mine.getElementCaches().count(), 0);
}

TEST_F(SegmentElementCachesTest, AddsElementsNearTheirAnchor) {
    TestMeshObject* top = child("Top");
    TestMeshObject* a = child("A", top);
    TestMeshObject* a1 = child("A1", a);
    TestMeshObject* a2 = child("A2", a);
    TestMeshObject* b = child("B", top);
    TestSegment& s = segment();
    s.setObjectElements(cacheNodes({top, a, a1, a2, b}));
    Transform tweak;
    tweak.setRotate({0, 0, 45});
    s.getElementCaches()[3]->setTweakTransform(tweak);  // A2: the last of A's subtree

    EXPECT_EQ(s.addElement(a2, nullptr, false, false), 3);  // already an element
    EXPECT_EQ(s.getElementCaches().count(), 5);

    // After a (not under the root) and its two descendants.
    TestMeshObject* n = child("N", top);
    EXPECT_EQ(s.addElement(n, a, true, true), 4);
    EXPECT_EQ(names(s), "Top A A1 A2 N B");
    EXPECT_EQ(s.getElementCaches()[4]->getTweakTransform(), tweak);  // from the cache at p
    EXPECT_EQ(parentOf(s.getElementCaches()[4]), "Top");

    // Before the anchor, and at the anchor itself when the anchor is under the root.
    EXPECT_EQ(s.addElement(child("M", top), a, false, false), 1);
    EXPECT_EQ(s.addElement(child("R"), top, true, false), 1);
    EXPECT_EQ(names(s), "Top R M A A1 A2 N B");

    // An anchor that is no element puts the element first; no anchor appends it.
    EXPECT_EQ(s.addElement(child("F"), child("Stranger"), false, false), 0);
    EXPECT_EQ(s.addElement(child("Z"), nullptr, false, true), 9);
    EXPECT_EQ(names(s), "F Top R M A A1 A2 N B Z");
    EXPECT_EQ(s.addElement(nullptr, nullptr, false, false), -1);
}

TEST_F(SegmentElementCachesTest, MovesElements) {
    TestSegment& s = segment();
    TestMeshObject* b = child("B");
    TestMeshObject* d = child("D");
    s.setObjectElements(cacheNodes({child("A"), b, child("C"), d}));
    s.moveElementCache(0, 2);
    EXPECT_EQ(names(s), "B C A D");
    s.moveElementCache(3, 0);
    EXPECT_EQ(names(s), "D B C A");
    s.moveElementCache(9, 0);  // outside: nothing
    EXPECT_EQ(names(s), "D B C A");
    s.moveElementOfNode(b, 10);  // appended
    EXPECT_EQ(names(s), "D C A B");
    s.moveElementOfNode(d, 0);
    EXPECT_EQ(names(s), "D C A B");  // already there
    s.moveElementOfNode(child("None"), 0);
    EXPECT_EQ(names(s), "D C A B");
}

TEST_F(SegmentElementCachesTest, ExpandsAnElementIntoItsChildren) {
    TestMeshObject* node = child("Node");
    TestSegment& s = segment();
    s.setObjectElements(
        cacheNodes({child("A"), child("B"), child("C"), child("D"), node, child("E")}));
    TestMeshObject* c1 = child("c1", node);
    TestMeshObject* c2 = child("c2", node);
    TestMeshObject* c3 = child("c3", node);
    c2->getTransform() = cachePlaced(0, 1, 0);
    TestMeshObject* old = child("old");
    s.addElement(old, nullptr, false, false);
    s.setElementParent(6, node);  // an element of a former child: dissolved
    s.expandElement(node);
    EXPECT_EQ(names(s), "A B C D Node c1 c2 c3 E");
    for (int i = 5; i <= 7; ++i)
        EXPECT_EQ(parentOf(s.getElementCaches()[i]), "Node");
    EXPECT_EQ(s.getElementCaches()[6]->getStartTransform(), c2->getTransform());
    (void)c1;
    (void)c3;
    EXPECT_EQ(s.setElementParent(-1, node), -1);
    EXPECT_EQ(s.setElementParent(9, node), -1);
}

TEST_F(SegmentElementCachesTest, RemovesElementsAndReparentsTheirChildrenElements) {
    TestMeshObject* top = child("Top");
    TestMeshObject* mid = child("Mid", top);
    TestMeshObject* low = child("Low", mid);
    TestMeshObject* leaf = child("Leaf", low);
    TestSegment& s = segment();
    s.setObjectElements(cacheNodes({top, mid, low, leaf}));
    AnimGroup* group = s.addGroup("G");
    group->setMembers(cacheNodes({mid, leaf}));
    s.removeElements(cacheNodes({mid, low}));
    EXPECT_EQ(names(s), "Top Leaf");
    // Leaf's parent (Low) went, and so did Low's parent: the nearest that stays.
    EXPECT_EQ(parentOf(s.getElementCaches()[1]), "Top");
    EXPECT_FALSE(group->isMember(mid));
    EXPECT_TRUE(group->isMember(leaf));
    EXPECT_EQ(mid->getParent(), top);  // the groups keep the parents
}

TEST_F(SegmentElementCachesTest, ParentingPassPutsObjectsUnderTheirRecordedParents) {
    TestMeshObject* holder = child("Holder");
    TestMeshObject* a = child("A");
    TestMeshObject* b = child("B", holder);
    TestMeshObject* c = child("C", holder);
    b->getTransform() = cachePlaced(1, 0, 0);
    TestSegment& s = segment();
    s.setObjectElements(cacheNodes({a, b, c}));
    s.getElementCaches()[0]->setParent(holder);  // A goes under Holder
    s.getElementCaches()[1]->setParent(nullptr);  // B goes to the root
    const Transform cBefore = c->getTransform();
    s.applyElementParents(s.getElementCaches());
    EXPECT_EQ(a->getParent(), holder);
    EXPECT_EQ(b->getParent(), scene.getRoot());
    EXPECT_EQ(c->getParent(), holder);
    EXPECT_EQ(c->getTransform(), cBefore);  // left untouched
}

TEST_F(SegmentElementCachesTest, TopLevelElementsByKindFragmentsAndText) {
    // Elements hang under their track's node, which stands under the root.
    TestMeshObject* track = child("Track");
    TestMeshObject* loose = child("Loose");
    TestMeshObject* plain = child("Plain", track);
    TestMeshObject* under = child("Under", plain);
    auto* cluster = new KindObject(&scene, "Cluster", Object::kKindCluster);
    cluster->linkParent(track);
    TestMeshObject* chopped = child("Chopped", track);
    chopped->setStateFlag(Object::kStateHasFragments, true);
    chopped->setStateFlag(Object::kStateAnimateFragments, true);
    TestMeshObject* piece = child("Piece", chopped);
    piece->setStateFlag(Object::kStateIsFragment, true);
    auto* textNull = new TestTextBlockNull(&scene, "Text", kMemberTypeObject);
    textNull->linkParent(track);
    TestMeshObject* character = child("Char", textNull);
    TestMeshObject* unit = child("Unit", textNull);
    TestMeshObject* unitChar = child("UnitChar", unit);
    struct Case {
        const Object* object;
        bool whole, parts;  // wholeObjects true, false
    };
    const Case cases[] = {
        {track, false, false},      {loose, false, false},     {plain, true, true},
        {under, false, false},      {cluster, false, false},   {chopped, true, false},
        {piece, false, true},       {character, true, true},   {unit, true, true},
        {unitChar, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->getName());
        EXPECT_EQ(c.object->isTopLevelElement(true), c.whole);
        EXPECT_EQ(c.object->isTopLevelElement(false), c.parts);
    }

    TestSegment& s = segment();
    s.setObjectElements(cacheNodes({plain, under, chopped, piece}));
    for (AnimElementCache* cache : s.getElementCaches())
        cache->appendPoseTransform(cachePlaced(1, 1, 1));
    PtrArray<AnimElementCache*> top;
    s.getTopLevelCaches(top);
    ASSERT_EQ(top.count(), 2);
    EXPECT_EQ(top[0]->getObject(), plain);
    EXPECT_EQ(top[1]->getObject(), piece);
    EXPECT_EQ(s.getElementCaches()[1]->getPoseTransforms().count(), 0);  // emptied
    EXPECT_EQ(s.getElementCaches()[0]->getPoseTransforms().count(), 1);
    EXPECT_EQ(s.getElementCaches().count(), 4);
}

TEST_F(SegmentElementCachesTest, ConvertsOldOriginsOfExtrudedObjectsOnly) {
    auto* extruded = new KindObject(&scene, "X", Object::kKindExtruded);
    extruded->linkParent(scene.getRoot());
    extruded->getTransform() = cachePlaced(5, 5, 5);
    TestMeshObject* plain = child("Plain");
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        TestSegment s(&scene);
        s.setObjectElements(cacheNodes({extruded, plain}));
        // The version of an older file, as its reader sets it.
        std::string text = "begin TestSegment\nanimVersion \"" + std::to_string(version) +
                           ".0\"\nend TestSegment\n";
        ASSERT_EQ(readBlockInto(text, s).failures, 0);
        for (AnimElementCache* cache : s.getElementCaches()) {
            Transform start;
            start.setTranslate({1.0, 2.0, 3.0});
            start.setOrigin({0.5, 0.25, 12.7});
            cache->setStartTransform(start);
        }
        s.convertOldOrigins();
        const Transform& x = s.getElementCaches()[0]->getStartTransform();
        const Transform& p = s.getElementCaches()[1]->getStartTransform();
        if (version == 3) {
            EXPECT_NEAR(x.getTranslate()[2], 15.0, 1e-12);
            EXPECT_NEAR(x.getOrigin()[2], 0.7, 1e-12);
            EXPECT_EQ(x.getOrigin()[0], 0.5);
            EXPECT_EQ(extruded->getTransform().getTranslate(), (Vector3{0, 0, 0}));
            EXPECT_EQ(p.getTranslate()[2], 3.0);  // not extruded: unchanged
            EXPECT_EQ(s.getVersionMajor(), 5);
        } else {
            EXPECT_EQ(x.getTranslate()[2], 3.0);
            EXPECT_EQ(x.getOrigin()[2], 12.7);
            EXPECT_EQ(s.getVersionMajor(), 4);
        }
        extruded->getTransform() = cachePlaced(5, 5, 5);
    }
}

TEST_F(SegmentElementCachesTest, TransformsCapturedResetAndApplied) {
    TestMeshObject* a = child("A");
    TestMeshObject* b = child("B");
    a->getTransform() = cachePlaced(1, 0, 0);
    TestSegment& s = segment();
    s.setFrameStart(12);
    s.setObjectElements(cacheNodes({a, b}));
    Transform tweak;
    tweak.setScale({2, 2, 2});
    for (AnimElementCache* cache : s.getElementCaches())
        cache->setTweakTransform(tweak);

    a->getTransform() = cachePlaced(3, 0, 0);
    s.setElementStartFromNode(a);
    EXPECT_EQ(s.getElementCaches()[0]->getStartTransform(), cachePlaced(3, 0, 0));
    s.setElementOriginAndChildren(a, {0, 0, 4}, NameRefArray());
    EXPECT_EQ(s.getElementCaches()[0]->getStartTransform().getOrigin(), (Vector3{0, 0, 4}));

    b->getTransform() = cachePlaced(0, 9, 0);
    s.adoptNodeTransforms();
    EXPECT_EQ(s.getElementCaches()[1]->getStartTransform(), cachePlaced(0, 9, 0));
    EXPECT_TRUE(s.getElementCaches()[1]->getTweakTransform().getMatrix().isIdentity());

    s.getElementCaches()[0]->setTweakTransform(tweak);
    s.resetTweaks();
    EXPECT_TRUE(s.getElementCaches()[0]->getTweakTransform().getMatrix().isIdentity());
    EXPECT_EQ(s.getElementCaches()[0]->getVersionMajor(), 5);

    a->getTransform() = cachePlaced(-1, -1, -1);
    s.applyStartTransforms();
    EXPECT_EQ(s.evaluations, 1);
    EXPECT_EQ(s.lastTime, 12.0);
    EXPECT_EQ(a->getTransform(), cachePlaced(3, 0, 0));
}

TEST_F(SegmentElementCachesTest, FlagsGroupTypesAndFragmentModes) {
    TestMeshObject* a = child("A");
    a->setGroupType(AnimElementCache::kGroupHard);
    a->setStateFlag(Object::kStateHasFragments, true);
    a->setStateFlag(Object::kStateAnimateFragments, true);
    TestMeshObject* b = child("B");
    b->setStateFlag(Object::kStateAnimateFragments, false);
    TestSegment& s = segment();
    s.setObjectElements(cacheNodes({a, b}));
    TestSegment other(&scene);
    other.setObjectElements(cacheNodes({a, b}));

    s.setElementAnimated(b, false);
    EXPECT_FALSE(s.getElementCaches()[1]->getIsAnimated());
    s.setElementGroupType(a);
    EXPECT_EQ(s.getElementCaches()[0]->getGroupType(), AnimElementCache::kGroupHard);

    PtrArray<AnimTrackSegment*> segments;
    segments.append(&s);
    segments.append(&other);
    AnimTrackSegment::setAnimateFragmentsForNode(a, segments);
    AnimTrackSegment::setAnimateFragmentsForNode(b, segments);
    for (AnimTrackSegment* seg : segments) {
        EXPECT_EQ(seg->getElementCaches()[0]->getAnimateFragmentsBy(),
                  AnimElementCache::kFragmentsByFragment);
        EXPECT_EQ(seg->getElementCaches()[1]->getAnimateFragmentsBy(),
                  AnimElementCache::kFragmentsByObject);
    }
    PtrArray<DAGNode*> fragmented;
    s.collectFragmentAnimatedObjects(fragmented);
    ASSERT_EQ(fragmented.count(), 1);
    EXPECT_EQ(fragmented[0], a);

    s.getElementCaches()[0]->setIsInherited(false);
    s.setAllInherited();
    EXPECT_TRUE(s.getElementCaches()[0]->getIsInherited());
}

TEST_F(SegmentElementCachesTest, WhereNodesGoWhenTheyMoveToAnotherTrack) {
    TestMeshObject* top = child("Top");
    TestMeshObject* a = child("A", top);
    TestMeshObject* stranger = child("Stranger");
    TestSegment& s = segment();
    s.setObjectElements(cacheNodes({top, a}));
    struct Case {
        const char* what;
        DAGNode* node;
        DAGNode* parentIn;
        bool useFirst;
        DAGNode* result;
        DAGNode* parentOut;
    };
    const Case cases[] = {
        {"an element whose given parent is an element", a, top, false, a, top},
        {"an element: its recorded parent", a, stranger, false, a, top},
        {"the first element has no parent", top, nullptr, false, top, nullptr},
        {"no element, the first one asked for", stranger, nullptr, true, top, nullptr},
        {"no element: the first element's object as parent", stranger, nullptr, false, nullptr,
         top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DAGNode* parent = c.parentIn;
        EXPECT_EQ(s.resolveElementAndParent(c.node, parent, c.useFirst), c.result);
        EXPECT_EQ(parent, c.parentOut);
    }
    TestSegment empty(&scene);
    DAGNode* parent = top;
    EXPECT_EQ(empty.resolveElementAndParent(a, parent, true), nullptr);
    EXPECT_EQ(parent, nullptr);

    // Children named by a node take it as their elements' parent.
    NameRefArray children;
    children.appendName(scene.getNameTable(), "Stranger");
    s.addElement(stranger, nullptr, false, false);
    s.setElementOriginAndChildren(a, {1, 1, 1}, children);
    EXPECT_EQ(parentOf(s.getElementCaches()[2]), "A");
}

TEST_F(SegmentElementCachesTest, CopiesTheListsOfAnotherSegment) {
    TestMeshObject* a = child("A");
    TestMeshObject* b = child("B", a);
    TestNode* g = groupNode("G");
    TestSegment source(&scene);
    source.setObjectElements(cacheNodes({a, b}));
    source.getElementCaches()[1]->setIsInherited(false);
    source.getElementCaches()[1]->setStartTransform(cachePlaced(0, 2, 0));
    Transform tweak;
    tweak.setRotate({10, 0, 0});
    source.getElementCaches()[1]->setTweakTransform(tweak);
    source.addGroup("G")->setMembers(cacheNodes({b}));
    AnimElementCache* groupCache = source.addElementCache();
    groupCache->setGroup(g);

    TestSegment& s = segment();
    s.setObjectElements(cacheNodes({child("Old")}));
    s.copyElementsFrom(source);
    EXPECT_EQ(names(s), "A B -");
    EXPECT_FALSE(s.getElementCaches()[1]->getIsInherited());
    EXPECT_EQ(s.getElementCaches()[1]->getStartTransform(), cachePlaced(0, 2, 0));
    EXPECT_TRUE(s.getElementCaches()[1]->getTweakTransform().getMatrix().isIdentity());
    EXPECT_EQ(parentOf(s.getElementCaches()[1]), "A");
    EXPECT_EQ(s.getElementCaches()[2]->getGroupNode(), g);
    ASSERT_EQ(s.getGroups().count(), 1);
    EXPECT_NE(s.getGroups()[0], source.getGroups()[0]);
    EXPECT_EQ(s.getGroups()[0]->getGroupNode(), g);
    EXPECT_TRUE(s.getGroups()[0]->isMember(b));
}

TEST_F(SegmentElementCachesTest, PresetElementsNamedByIndexAndPresetSettings) {
    TestMeshObject* track = child("Track");
    TestMeshObject* n0 = child("N0", track);
    TestMeshObject* n1 = child("N1", track);
    TestMeshObject* n2 = child("N2", track);
    TestSegment preset(&scene);
    preset.setObjectElements(cacheNodes({child("2"), child("0")}));
    PtrArray<DAGNode*> out;
    preset.matchPresetNodes(3, out, cacheNodes({n0, n1, n2}));
    ASSERT_EQ(out.count(), 3);
    EXPECT_EQ(out[0], n2);
    EXPECT_EQ(out[1], n0);
    EXPECT_EQ(out[2], n1);

    // The preset's settings land on the elements, past its end from its last element.
    preset.setDescription("Spin");
    preset.getElementCaches()[0]->setIsAnimated(false);
    preset.getElementCaches()[1]->setReverseArch(true);
    Transform presetTweak;
    presetTweak.setRotate({0, 90, 0});
    presetTweak.setOrigin({9, 9, 9});
    preset.getElementCaches()[1]->setTweakTransform(presetTweak);
    TestSegment& s = segment();
    s.setObjectElements(cacheNodes({n0, n1, n2}));
    Transform ownTweak;
    ownTweak.setOrigin({1, 2, 3});
    for (AnimElementCache* cache : s.getElementCaches()) {
        cache->setAnimateBy(AnimElementCache::kAnimateByLine);
        cache->setTweakTransform(ownTweak);
    }
    s.getElementCaches()[2]->setStartTransform(cachePlaced(4, 4, 4));
    s.applyPresetSegment(preset);
    EXPECT_STREQ(s.getDescription(), "Spin");
    EXPECT_FALSE(s.getElementCaches()[0]->getIsAnimated());
    EXPECT_TRUE(s.getElementCaches()[1]->getReverseArch());
    EXPECT_TRUE(s.getElementCaches()[2]->getReverseArch());
    const AnimElementCache* last = s.getElementCaches()[2];
    EXPECT_EQ(last->getAnimateBy(), AnimElementCache::kAnimateByLine);
    EXPECT_EQ(last->getStartTransform(), cachePlaced(4, 4, 4));
    EXPECT_EQ(last->getTweakTransform().getRotate(), (Vector3{0, 90, 0}));
    EXPECT_EQ(last->getTweakTransform().getOrigin(), (Vector3{1, 2, 3}));
}

TEST_F(SegmentElementCachesTest, CentreOfNodesInTheirTopLevelFrame) {
    TestMeshObject* top = child("Top");
    TestMeshObject* a = child("A", top);
    a->getTransform().setOrigin({1, 2, 3});
    TestSegment& s = segment();
    EXPECT_EQ(s.computeCenter(&scene, cacheNodes({}), nullptr, nullptr), (Vector3{0, 0, 0}));
    EXPECT_EQ(s.computeCenter(&scene, cacheNodes({a}), nullptr, nullptr), (Vector3{1, 2, 3}));

    // A moved top-level parent: the centre stays in its frame.
    top->getTransform() = cachePlaced(100, 0, 0);
    a->getTransform().setTranslate({5, 0, 0});
    const Vector3 c = s.computeCenter(&scene, cacheNodes({a}), nullptr, nullptr);
    EXPECT_NEAR(c[0], 6.0, 1e-9);
    EXPECT_NEAR(c[1], 2.0, 1e-9);

    // Several nodes: the middle of their boxes, and each node's matrix in that frame.
    TestMeshObject* b = child("B", top);
    b->getTransform().setTranslate({-5, 0, 0});
    Matrix4Array ma, mb;
    const Vector3 both = s.computeCenter(&scene, cacheNodes({a, b}), &ma, &mb);
    ASSERT_EQ(mb.count(), 2);
    EXPECT_TRUE(std::isfinite(both[0]));
    EXPECT_NEAR(transformPoint(mb[0], {0, 0, 0})[0], 5.0, 1e-9);
    EXPECT_NEAR(transformPoint(ma[1], {0, 0, 0})[0], -5.0, 1e-9);
}

// Long lists (a long text by character) are followed, cut and copied without walking the list
// once per element; 100,000 elements are measured in bench/segment_element_caches_bench.cpp.
TEST_F(SegmentElementCachesTest, LongListsAreMatchedCutAndCopied) {
    constexpr int kCount = 20000;
    PtrArray<DAGNode*> all;
    DAGNode* root = scene.getRoot();
    for (int i = 0; i < kCount; ++i) {
        auto* node = new TestNode(&scene, ("E" + std::to_string(i)).c_str(), kMemberTypeObject);
        node->linkParent(root);
        all.append(node);
    }
    TestSegment& s = segment();
    s.setObjectElements(all);
    TestSegment other(&scene);
    PtrArray<DAGNode*> reversed = all;
    reversed.reverse();
    other.setObjectElements(reversed);
    s.matchElementCaches(other);
    ASSERT_EQ(s.getElementCaches().count(), kCount);
    EXPECT_EQ(s.getElementCaches()[0]->getObject(), all[kCount - 1]);
    PtrArray<DAGNode*> half;
    for (int i = 0; i < kCount; i += 2)
        half.append(all[i]);
    s.removeElements(half);
    EXPECT_EQ(s.getElementCaches().count(), kCount / 2);
    PtrArray<AnimElementCache*> top;
    s.getTopLevelCaches(top);
    s.copyElementsFrom(other);
    EXPECT_EQ(s.getElementCaches().count(), kCount);
    EXPECT_EQ(top.count(), 0);  // plain nodes are no objects of their own
}
