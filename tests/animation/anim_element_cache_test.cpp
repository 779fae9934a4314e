// The per-element record of a segment: its block, its readers with their version conversions
// and preset-mode substitutes, its handles, the tweak arithmetic and what it pushes onto nodes.

#include "animation/anim_element_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_group.h"
#include "tests/animation/anim_fixture.h"

namespace {

using AnimElementCacheTest = AnimSceneTest;

const char* const kFreshBlock =
    "begin AnimElementCache\n"
    " isInherited \"true\"\n"
    " isAnimated \"true\"\n"
    " startTranslate 0 0 0\n"
    " startRotate 0 0 0\n"
    " startRotateOrder xyz\n"
    " startScale 1 1 1\n"
    " startOrigin 0 0 0\n"
    " tweakTranslate 0 0 0\n"
    " tweakRotate 0 0 0\n"
    " tweakScale 1 1 1\n"
    " tweakOrigin 0 0 0\n"
    " cameraCache  0 0 100  0 0 0  100 0 0 0\n"
    " tweakCameraCacheUsed 0\n"
    " tweakCameraCache  0 0 100  0 0 0  100 0 0 0\n"
    " reverseArch 0\n"
    "end AnimElementCache\n";

std::string withLines(const std::string& lines) {
    return "begin AnimElementCache\n" + lines + "end AnimElementCache\n";
}

Transform makeTransform(Vector3 o, Vector3 t, Vector3 r, Vector3 s) {
    Transform x;
    x.setOrigin(o);
    x.setTranslate(t);
    x.setRotate(r);
    x.setScale(s);
    return x;
}

}  // namespace

TEST_F(AnimElementCacheTest, FreshCacheWritesItsDefaults) {
    AnimElementCache cache(&scene, 5, 0);
    EXPECT_EQ(blockText(cache), kFreshBlock);
}

TEST_F(AnimElementCacheTest, EverySettingSavedAndReloadedEqual) {
    TestMeshObject* letter = object("Letter \"A\"");
    letter->setStateFlag(Object::kStateHasFragments, true);
    TestMeshObject* parent = object("Word");
    TestNode* group = groupNode("Line 1");
    TestNode* cam = camera("Camera 1");
    AnimElementCache cache(&scene, 5, 0);
    cache.setObject(letter);
    cache.setParent(parent);
    cache.setGroup(group);
    cache.setCamera(cam);
    cache.setIsInherited(false);
    cache.setIsAnimated(false);
    cache.setGroupType(AnimElementCache::kGroupSoft);
    cache.setAnimateBy(AnimElementCache::kAnimateByWord);
    cache.setAnimateFragmentsBy(AnimElementCache::kFragmentsByObject);
    Transform start = makeTransform({1, 2, 3}, {4.5, -5, 6}, {10, 20, 30}, {2, 2, 0.5});
    start.setRotateOrder("zyx");
    cache.setStartTransform(start);
    cache.setTweakTransform(makeTransform({0.5, 0, 0}, {1, 1, 1}, {0, 0, 45}, {1.5, 1, 1}));
    cache.setCameraCache({{1, 2, 3}, {4, 5, 6}, 7, 8, 9, 10});
    cache.setTweakCameraCache({{-1, -2, -3}, {0, 0, 1}, 50, 1, 2, 3});
    cache.setTweakCameraCacheUsed(true);
    cache.setReverseArch(true);
    const std::string text = blockText(cache);
    EXPECT_NE(text.find(" animateFragmentsBy OBJECT\n"), std::string::npos);
    EXPECT_NE(text.find(" object \"Letter \\\"A\\\"\"\n"), std::string::npos);

    AnimElementCache again(&scene, 5, 0);
    ASSERT_EQ(readBlockInto(text, again).failures, 0);
    EXPECT_EQ(again.getObject(), letter);
    EXPECT_EQ(again.getParentNode(), parent);
    EXPECT_EQ(again.getGroupNode(), group);
    EXPECT_EQ(again.getCamera(), cam);
    EXPECT_EQ(again.getAnimateFragmentsBy(), AnimElementCache::kFragmentsByObject);
    EXPECT_STREQ(again.getStartTransform().getRotateOrder(), "zyx");
    EXPECT_EQ(again.getTweakCameraCache(), cache.getTweakCameraCache());
    EXPECT_EQ(blockText(again), text);
}

TEST_F(AnimElementCacheTest, TokensReadAsTheRecordSays) {
    struct Case {
        const char* line;
        bool animated;
        int groupType;
        int animateBy;
    };
    const Case cases[] = {
        {"isAnimated 0\n", true, 0, 0},  // only the exact token false is false
        {"isAnimated false\n", false, 0, 0},
        {"isAnimated FALSE\n", true, 0, 0},
        {"groupType hard\n", true, 0, 0},  // lower case is no code
        {"groupType HARD\n", true, 1, 0},
        {"groupType SOFT\n", true, 2, 0},
        {"animateBy CHARACTER\n", true, 0, 5},
        {"animateBy PARAGRAPH\n", true, 0, 2},
        {"animateBy letters\n", true, 0, 0},
    };
    for (const Case& c : cases) {
        AnimElementCache cache(&scene, 5, 0);
        ASSERT_EQ(readBlockInto(withLines(c.line), cache).failures, 0) << c.line;
        EXPECT_EQ(cache.getIsAnimated(), c.animated) << c.line;
        EXPECT_EQ(cache.getGroupType(), c.groupType) << c.line;
        EXPECT_EQ(cache.getAnimateBy(), c.animateBy) << c.line;
    }
    // A code read as 0 is not written.
    AnimElementCache cache(&scene, 5, 0);
    readBlockInto(withLines("groupType hard\n"), cache);
    EXPECT_EQ(blockText(cache), kFreshBlock);
    // A nested block, a foreign end and an unreadable vector.
    EXPECT_EQ(readBlockInto(withLines("begin AnimGroup\n"), cache).failures, 1);
    AnimElementCache other(&scene, 5, 0);
    EXPECT_EQ(readBlockInto("begin AnimElementCache\nend AnimPose\n", other).failures, 1);
    AnimElementCache partial(&scene, 5, 0);
    partial.setStartTransform(makeTransform({0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}));
    readBlockInto(withLines("startTranslate 9 x 9\n"), partial);
    EXPECT_EQ(partial.getStartTransform().getTranslate(), (Vector3{1, 2, 3}));
}

TEST_F(AnimElementCacheTest, VersionDecidesTheTweakOrigin) {
    const std::string lines = withLines("tweakOrigin 1 2 3\ntweakTranslate 1 0 0\n");
    struct Case {
        int major;
        Vector3 kept;
        Vector3 origin;  // of a transform at the origin after applyTweak
    };
    for (const Case& c : {Case{4, {0, 0, 0}, {0, 0, 0}}, Case{5, {1, 2, 3}, {1, 2, 3}}}) {
        AnimElementCache cache(&scene, c.major, 0);
        ASSERT_EQ(readBlockInto(lines, cache).failures, 0);
        EXPECT_EQ(cache.getTweakTransform().getOrigin(), c.kept) << c.major;
        Transform t;
        cache.applyTweak(t);
        EXPECT_EQ(t.getOrigin(), c.origin) << c.major;
        EXPECT_EQ(t.getTranslate(), (Vector3{1, 0, 0}));
    }
    // Before version 4 the origin goes on whatever the version.
    AnimElementCache old(&scene, 3, 0);
    old.setTweakTransform(makeTransform({1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    Transform t;
    old.applyTweak(t);
    EXPECT_EQ(t.getOrigin(), (Vector3{0, 0, 0}));
    old.removeTweak(t);
    EXPECT_EQ(t.getOrigin(), (Vector3{-1, -1, -1}));
}

TEST_F(AnimElementCacheTest, TweakArithmeticAndItsZeroScale) {
    AnimElementCache cache(&scene, 5, 0);
    cache.setTweakTransform(makeTransform({1, 0, 0}, {1, 2, 3}, {10, 0, -10}, {2, 4, 0.5}));
    Transform t = makeTransform({0, 1, 0}, {5, 5, 5}, {0, 0, 0}, {1, 1, 2});
    cache.applyTweak(t);
    EXPECT_EQ(t.getOrigin(), (Vector3{1, 1, 0}));
    EXPECT_EQ(t.getTranslate(), (Vector3{6, 7, 8}));
    EXPECT_EQ(t.getRotate(), (Vector3{10, 0, -10}));
    EXPECT_EQ(t.getScale(), (Vector3{2, 4, 1}));
    cache.removeTweak(t);
    EXPECT_EQ(t.getTranslate(), (Vector3{5, 5, 5}));
    EXPECT_EQ(t.getScale(), (Vector3{1, 1, 2}));

    // A tweak scale of 0 on one axis: the scale stays, the rest is still taken off.
    cache.setTweakTransform(makeTransform({0, 0, 0}, {1, 1, 1}, {0, 0, 5}, {1, 0, 1}));
    Transform u = makeTransform({0, 0, 0}, {3, 3, 3}, {0, 0, 5}, {7, 7, 7});
    cache.removeTweak(u);
    EXPECT_EQ(u.getScale(), (Vector3{7, 7, 7}));
    EXPECT_EQ(u.getTranslate(), (Vector3{2, 2, 2}));
    EXPECT_EQ(u.getRotate(), (Vector3{0, 0, 0}));

    Transform a = makeTransform({1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4});
    subtractTransform(a, makeTransform({1, 0, 0}, {1, 1, 1}, {1, 2, 3}, {2, 1e-6, 2}));
    EXPECT_EQ(a.getOrigin(), (Vector3{0, 1, 1}));
    EXPECT_EQ(a.getRotate(), (Vector3{2, 1, 0}));
    EXPECT_EQ(a.getScale(), (Vector3{4, 4, 4}));
}

TEST_F(AnimElementCacheTest, ApplyToNodePushesSettingsAndPicksTheTransform) {
    TestMeshObject* o = object("Cube");
    AnimElementCache cache(&scene, 5, 0);
    cache.setObject(o);
    cache.setIsAnimated(false);
    cache.setGroupType(AnimElementCache::kGroupHard);
    cache.setAnimateFragmentsBy(AnimElementCache::kFragmentsByObject);
    cache.setStartTransform(makeTransform({0, 0, 0}, {9, 9, 9}, {0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(cache.applyToNode(3).getTranslate(), (Vector3{9, 9, 9}));  // no pose transforms
    cache.appendPoseTransform(makeTransform({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(cache.applyToNode(7).getTranslate(), (Vector3{1, 0, 0}));
    EXPECT_EQ(cache.applyToNode(-1).getTranslate(), (Vector3{9, 9, 9}));
    EXPECT_FALSE(o->hasStateFlag(Object::kStateAnimated));
    EXPECT_FALSE(o->hasStateFlag(Object::kStateAnimateFragments));
    EXPECT_EQ(o->getGroupType(), 1);
    EXPECT_EQ(cache.getPoseTransform(1), nullptr);
    EXPECT_EQ(cache.getLastPoseTransform()->getTranslate(), (Vector3{1, 0, 0}));
    cache.setStartTransform(Transform());  // empties the pose transforms
    EXPECT_EQ(cache.getLastPoseTransform(), nullptr);

    // A text-block null hands animate-by to its block; the object settings are left alone.
    auto* block = new TestTextBlockNull(&scene, "Hello", kMemberTypeObject);
    fake.textBlocks["Hello"] = 0;
    AnimElementCache text(&scene, 5, 0);
    text.setObject(block);
    text.setAnimateBy(AnimElementCache::kAnimateByLine);
    text.applyToNode(0);
    EXPECT_EQ(fake.textBlocks["Hello"], 3);
}

TEST_F(AnimElementCacheTest, HandlesFollowTheirNodes) {
    TestMeshObject* o = object("Sphere");
    AnimElementCache cache(&scene, 5, 0);
    cache.setObject(o);
    // The element's own object as parent means the scene root.
    EXPECT_FALSE(cache.setParent(o));
    EXPECT_EQ(cache.getParentNode(), scene.getRoot());
    auto* block = new TestTextBlockNull(&scene, "Title", kMemberTypeObject);
    EXPECT_TRUE(cache.setParent(block));
    EXPECT_TRUE(cache.getParentIsTextBlock());
    cache.setParent(nullptr);
    EXPECT_TRUE(cache.getParentRef().isEmpty());

    // A renamed node is followed; a deleted node no longer resolves and is not written.
    o->setName("Ball");
    EXPECT_EQ(cache.getObject(), o);
    EXPECT_NE(blockText(cache).find("object \"Ball\""), std::string::npos);
    deleteSceneMember(o);
    EXPECT_EQ(cache.getObject(), nullptr);
    EXPECT_EQ(cache.getElementNode(), nullptr);
    EXPECT_EQ(blockText(cache).find("object"), std::string::npos);
    cache.applyToNode(0);  // nothing to push onto
    Vector3Array state;
    cache.captureState(state);  // the identity of no node
    EXPECT_EQ(state.count(), 4);
    cache.applyState(state);
}

TEST_F(AnimElementCacheTest, NamesOfNoMemberAndPresetMode) {
    // Outside preset mode unknown names leave the handles empty.
    AnimElementCache plain(&scene, 5, 0);
    ASSERT_EQ(readBlockInto(withLines("object \"Ghost\"\ncamera \"Nobody\"\n"), plain).failures, 0);
    EXPECT_TRUE(plain.getObjectRef().isEmpty());
    EXPECT_TRUE(plain.getCameraRef().isEmpty());
    EXPECT_EQ(scene.findMember(kMemberTypeObject, "Ghost"), nullptr);

    // In preset mode an unknown object becomes a placeholder, an unknown camera the first camera.
    TestNode* first = camera("Main");
    AnimElementCache preset(&scene, 5, 0);
    ASSERT_EQ(readPresetBlockInto(withLines("object \"Ghost\"\ncamera \"7\"\n"), preset), 0);
    ASSERT_NE(preset.getObject(), nullptr);
    EXPECT_STREQ(preset.getObject()->getName(), "Ghost");
    EXPECT_EQ(preset.getCamera(), first);

    // Preset blocks name members by their index in the scene's arrays.
    TestMeshObject* a = object("A");
    AnimElementCache indexed(&scene, 5, 0);
    indexed.setObject(a);
    indexed.setCamera(first);
    indexed.setParent(preset.getObject());
    const std::string text = presetBlockText(indexed);
    const int ghostIndex = scene.indexOfMember(preset.getObject(), kMemberTypeObject);
    EXPECT_NE(text.find("object \"" + std::to_string(scene.indexOfMember(a, kMemberTypeObject)) +
                        "\""),
              std::string::npos);
    EXPECT_NE(text.find("camera \"0\""), std::string::npos);
    EXPECT_NE(text.find("parent \"" + std::to_string(ghostIndex) + "\""), std::string::npos);
}

TEST_F(AnimElementCacheTest, OlderStartOriginsMoveIntoTheExtrusion) {
    TestMeshObject* o = object("Logo");
    o->getTransform().setOrigin({5, 5, 5});
    o->getTransform().setTranslate({1, 1, 1});
    fake.depths[o] = 21.7;  // truncated to 21: half is 10.5
    const std::string lines = withLines("object \"Logo\"\nstartOrigin 1 2 3\n");
    AnimElementCache old(&scene, 3, 0);
    ASSERT_EQ(readBlockInto(lines, old).failures, 0);
    EXPECT_EQ(old.getStartTransform().getOrigin(), (Vector3{1, 2, 13.5}));
    EXPECT_EQ(o->getTransform().getOrigin(), (Vector3{0, 0, 0}));
    EXPECT_EQ(o->getTransform().getTranslate(), (Vector3{0, 0, 0}));

    o->getTransform().setOrigin({5, 5, 5});
    AnimElementCache current(&scene, 4, 0);
    ASSERT_EQ(readBlockInto(lines, current).failures, 0);
    EXPECT_EQ(current.getStartTransform().getOrigin(), (Vector3{1, 2, 3}));
    EXPECT_EQ(o->getTransform().getOrigin(), (Vector3{5, 5, 5}));
}

TEST_F(AnimElementCacheTest, CameraStateGoesThroughTheCameraView) {
    TestNode* cam = camera("Cam");
    fake.views[cam] = {{1, 2, 3}, {0, 0, 0}, 10, 15, -5, 2};
    AnimElementCache cache(&scene, 5, 0);
    cache.setCamera(cam);
    Vector3Array state;
    cache.captureState(state);
    ASSERT_EQ(state.count(), 6);
    EXPECT_EQ(state[0], (Vector3{1, 2, 3}));
    EXPECT_EQ(state[2], (Vector3{10, 0, 0}));
    EXPECT_EQ(state[5], (Vector3{2, 0, 0}));
    state[3] = {90, 0, 0};
    cache.applyState(state);
    EXPECT_EQ(fake.views[cam].tumbleLeftRight, 90);
    state.setCount(5);  // too few: nothing changes
    state[3] = {0, 0, 0};
    cache.applyState(state);
    EXPECT_EQ(fake.views[cam].tumbleLeftRight, 90);
}

TEST_F(AnimElementCacheTest, CopiesWithinAndAcrossScenes) {
    TestMeshObject* o = object("Star");
    AnimElementCache cache(&scene, 4, 2);
    cache.setObject(o);
    cache.setReverseArch(true);
    cache.appendPoseTransform(makeTransform({0, 0, 0}, {3, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    cache.appendMotionPathPoint({1, 1, 1});

    AnimElementCache same(cache);
    EXPECT_EQ(same.getObject(), o);
    EXPECT_EQ(same.getVersionMajor(), 4);
    EXPECT_EQ(same.getPoseTransforms().count(), 1);

    // Into another scene by name: the handle names "Star" there, which resolves once it exists.
    AnimElementCache there(&other, 5, 0);
    there.assignFrom(cache);
    EXPECT_EQ(there.getScene(), &other);
    EXPECT_STREQ(there.getObjectRef().getName(), "Star");
    EXPECT_EQ(there.getObject(), nullptr);
    TestMeshObject* star = object("Star", &other);
    EXPECT_EQ(there.getObject(), star);
    EXPECT_TRUE(there.getReverseArch());
    EXPECT_EQ(there.getVersionMinor(), 2);
    EXPECT_EQ(there.getMotionPathPoints().count(), 0);  // run-time points are not copied
}

TEST_F(AnimElementCacheTest, RemapFollowsRebuiltNodes) {
    TestMeshObject* oldA = object("A");
    TestMeshObject* newA = object("A2");
    TestMeshObject* oldTrack = object("Track");
    TestMeshObject* newTrack = object("Track2");
    PtrArray<DAGNode*> oldNodes, newNodes;
    oldNodes.append(oldA);
    newNodes.append(newA);
    PtrArray<AnimGroup*> noGroups;
    NameRefArray noNames;

    AnimElementCache cache(&scene, 5, 0);
    cache.setObject(oldA);
    cache.setParent(oldTrack);
    cache.remapReferences(oldTrack, newTrack, oldNodes, newNodes, noGroups, noNames);
    EXPECT_EQ(cache.getObject(), newA);
    EXPECT_EQ(cache.getParentNode(), newTrack);

    // A group element takes the new group name; a parent that no longer resolves is emptied.
    TestNode* g = groupNode("G");
    AnimGroup oldGroup(&scene, "G", 0);
    PtrArray<AnimGroup*> groups;
    groups.append(&oldGroup);
    NameRefArray names;
    names.appendName(scene.getNameTable(), "G renamed");
    AnimElementCache grouped(&scene, 5, 0);
    grouped.setGroup(g);
    TestMeshObject* gone = object("Gone");
    grouped.setParent(gone);
    deleteSceneMember(gone);
    grouped.remapReferences(nullptr, nullptr, oldNodes, newNodes, groups, names);
    EXPECT_STREQ(grouped.getGroupRef().getName(), "G renamed");
    EXPECT_TRUE(grouped.getParentRef().isEmpty());
}
