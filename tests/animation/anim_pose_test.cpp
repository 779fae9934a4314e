// The pose: its block written and read back equal (with its settings blocks, or with a warp in
// their place), the version check, copies within and across scenes, captures of the scene, hand
// tweaks, and its evaluation at a time: start transforms, the path action's window, the tweak and
// the visibility ramp, with bad settings and deleted elements.

#include "animation/anim_pose.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "tests/animation/anim_fixture.h"

namespace {

PtrArray<DAGNode*> poseNodes(std::initializer_list<DAGNode*> list) {
    PtrArray<DAGNode*> out;
    for (DAGNode* n : list)
        out.append(n);
    return out;
}

Transform placed(double x, double y, double z) {
    Transform t;
    t.setTranslate({x, y, z});
    return t;
}

bool finite(const Transform& t) {
    for (const Vector3& v : {t.getOrigin(), t.getTranslate(), t.getRotate(), t.getScale()}) {
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) return false;
    }
    return true;
}

class AnimPoseTest : public AnimSceneTest {
  protected:
    TestMeshObject* child(const char* name, DAGNode* parent = nullptr, SceneX* in = nullptr) {
        SceneX& s = in ? *in : scene;
        TestMeshObject* o = object(name, &s);
        o->linkParent(parent ? parent : s.getRoot());
        return o;
    }

    // A pose of frames 0 to 10 over A (under the track's node, which stands under the root) and
    // B (under A), with a group of A.
    void fill(AnimPose& pose) {
        a = child("A", child("Track"));
        b = child("B", a);
        a->getTransform() = placed(1, 2, 3);
        b->getTransform() = placed(0, 5, 0);
        pose.setFrameStart(0);
        pose.setDuration(11);
        pose.setObjectElements(poseNodes({a, b}));
        pose.addGroup("Team")->setMembers(poseNodes({b}));
        pose.setDescription("Opening");
        AnimVis vis;
        vis.setVisType(AnimVis::kFadeOn);
        vis.setEndTime(50.0);
        pose.setVis(vis);
        AnimPathAction action;
        action.actionType = AnimPathAction::kPoseSpin;
        action.amount1 = 90.0;
        action.randomSeed = 7;
        pose.setPathAction(action);
        AnimPoseSettings settings;
        settings.distributeType = AnimPoseSettings::kCircleZ;
        settings.distributeParam2b = 270.0;  // an end angle of its own: read back as written
        settings.shuffleSeed = 11;
        settings.distributeSeed = 12;
        settings.randomizeSeed = 13;
        pose.setPoseSettings(settings);
        pose.setStartCenter({1.5, -2.0, 0.25});
        Bounds3D box;
        box.extend({-1, -2, -3});
        box.extend({4, 5, 6});
        pose.setStartBounds(box);
    }

    TestMeshObject* a = nullptr;
    TestMeshObject* b = nullptr;
};

}  // namespace

TEST_F(AnimPoseTest, SavedAndReloadedEqual) {
    AnimPose pose(&scene);
    fill(pose);
    Transform tweak;
    tweak.setRotate({0, 0, 12.5});
    pose.getElementCaches()[1]->setTweakTransform(tweak);
    const std::string text = blockText(pose);
    EXPECT_NE(text.find(" startCenter 1.5 -2 0.25\n"), std::string::npos);
    EXPECT_NE(text.find(" startBounds -1 -2 -3  4 5 6\n"), std::string::npos);
    EXPECT_NE(text.find("begin AnimPoseSettings"), std::string::npos);
    EXPECT_LT(text.find("begin AnimPathAction"), text.find("begin AnimVis"));

    AnimPose back(&scene);
    const LoadResult r = readBlockInto(text, back);
    EXPECT_EQ(r.failures, 0) << r.errors;
    EXPECT_EQ(blockText(back), text);  // a second write is byte-identical
    EXPECT_EQ(back.getVis(), pose.getVis());
    EXPECT_EQ(back.getPathAction(), pose.getPathAction());
    EXPECT_EQ(back.getPoseSettings(), pose.getPoseSettings());
    EXPECT_EQ(back.getStartCenter(), pose.getStartCenter());
    EXPECT_EQ(back.getStartBounds().maxZ, 6.0);
    EXPECT_EQ(back.getFrameStart(), 0);
    EXPECT_EQ(back.getDuration(), 11);
    EXPECT_STREQ(back.getDescription(), "Opening");
    ASSERT_EQ(back.getElementCaches().count(), 2);
    EXPECT_EQ(back.getElementCaches()[1]->getObject(), b);
    EXPECT_EQ(back.getElementCaches()[1]->getTweakTransform().getRotate()[2], 12.5);
    ASSERT_EQ(back.getGroups().count(), 1);
    EXPECT_TRUE(back.getGroups()[0]->isMember(b));
    EXPECT_TRUE(back.getNeedsUpdate());
    EXPECT_TRUE(back.hasTweaks());

    // An empty pose too (its layout's unset end angle reads back completed, so the text is
    // compared from the first reading on).
    AnimPose empty(&scene);
    const std::string emptyText = blockText(empty);
    EXPECT_NE(emptyText.find(" startBounds 1e+20 1e+20 1e+20  -1e+20 -1e+20 -1e+20\n"),
              std::string::npos);
    AnimPose emptyBack(&scene);
    EXPECT_EQ(readBlockInto(emptyText, emptyBack).failures, 0);
    EXPECT_TRUE(emptyBack.getStartBounds().isEmpty());
    EXPECT_EQ(emptyBack.getElementCaches().count(), 0);
    const std::string emptyAgain = blockText(emptyBack);
    AnimPose emptyThird(&scene);
    EXPECT_EQ(readBlockInto(emptyAgain, emptyThird).failures, 0);
    EXPECT_EQ(blockText(emptyThird), emptyAgain);
}

// The lines of the block's own level in order: each line's keyword, "begin <class>" for a
// nested block (whose lines are passed over), the matrix rows left out.
static std::vector<std::string> outerLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    int depth = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (first == "begin") {
            if (++depth == 2) out.push_back(first + " " + second);
        } else if (first == "end") {
            --depth;
        } else if (depth == 1 && !first.empty() && first[0] != '-' &&
                   !std::isdigit(static_cast<unsigned char>(first[0]))) {
            out.push_back(first);
        }
    }
    return out;
}

TEST_F(AnimPoseTest, BlockKeepsTheSharedLinesThenTheChildBlocksThenItsOwn) {
    AnimPose pose(&scene);
    fill(pose);
    const std::vector<std::string> expected = {"animVersion",
                                               "frameStart",
                                               "frameEnd",
                                               "parentNode",
                                               "parentMatrix",
                                               "description",
                                               "begin FragmentationParams",
                                               "begin AnimGroup",
                                               "begin AnimElementCache",
                                               "begin AnimElementCache",
                                               "startCenter",
                                               "startBounds",
                                               "begin AnimPoseSettings",
                                               "begin AnimPathAction",
                                               "begin AnimVis"};
    EXPECT_EQ(outerLines(blockText(pose)), expected);

    // Every pose made later writes the same lines, in the same order.
    AnimPose again(&scene);
    EXPECT_EQ(readBlockInto(blockText(pose), again).failures, 0);
    EXPECT_EQ(outerLines(blockText(again)), expected);
}

TEST_F(AnimPoseTest, APoseWithAWarpWritesTheWarpInPlaceOfItsSettings) {
    AnimPose pose(&scene, 3);
    fill(pose);
    WarpInstance warp;
    warp.amount = 60.0;
    pose.ensureWarp(warp);
    ASSERT_NE(pose.getAttachedBlock(), nullptr);
    const std::string text = blockText(pose);
    EXPECT_NE(text.find("begin WarpInstance"), std::string::npos);
    for (const char* absent : {"startCenter", "startBounds", "AnimPoseSettings", "AnimPathAction",
                               "AnimVis"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
    AnimPose back(&scene, 3);
    EXPECT_EQ(readBlockInto(text, back).failures, 0);
    ASSERT_NE(back.getAttachedBlock(), nullptr);
    EXPECT_EQ(back.getAttachedBlock()->amount, 60.0);
    EXPECT_EQ(back.getVis(), AnimVis());
    EXPECT_EQ(back.getPathAction(), AnimPathAction());
    EXPECT_EQ(blockText(back), text);

    // The shared warp settings follow the track's warp; the pose's own values stay.
    WarpInstance track;
    track.style = kWarpSpherifyCustom;
    track.amount = 5.0;
    track.extentLeft = -3.0;
    back.setWarpSettings(track, false);
    EXPECT_EQ(back.getAttachedBlock()->style, kWarpSpherifyCustom);
    EXPECT_EQ(back.getAttachedBlock()->amount, 60.0);
    EXPECT_EQ(back.getAttachedBlock()->extentLeft, -3.0);
    track.style = kWarpBendFromCenter;
    back.setWarpSettings(track, true);
    EXPECT_EQ(back.getAttachedBlock()->style, kWarpSpherifyCustom);
    back.resetLayoutBlocks();
    EXPECT_EQ(back.getAttachedBlock()->amount, WarpInstance().amount);
}

TEST_F(AnimPoseTest, KeywordsFramesVersionsAndBadBlocks) {
    struct Case {
        const char* lines;
        int failures;
        int duration;
        size_t messages;
    };
    const Case cases[] = {
        {"frameStart 10\nframeEnd 19.7\n", 0, 10, 0},
        {"animVersion \"5.5\"\n", 0, 1, 0},
        {"animVersion \"4.9\"\n", 0, 1, 0},
        {"animVersion \"5.6\"\n", 1, 1, 1},
        {"animVersion \"6.0\"\n", 1, 1, 1},
        {"animateTextBy on\n", 0, 1, 0},
        {"begin Sprocket\nend Sprocket\n", 3, 1, 0},  // unknown block; its lines fail too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        fake.messages.clear();
        AnimPose pose(&scene);
        const LoadResult r =
            readBlockInto(std::string("begin AnimPose\n") + c.lines + "end AnimPose\n", pose);
        EXPECT_EQ(r.failures >= 1, c.failures >= 1) << r.errors;
        EXPECT_EQ(pose.getDuration(), c.duration);
        EXPECT_EQ(fake.messages.size(), c.messages);
        EXPECT_EQ(pose.getStartCenter(), (Vector3{0, 0, 0}));
    }
    AnimPose pose(&scene);
    const LoadResult r = readBlockInto("begin AnimPose\nend AnimTransition\n", pose);
    EXPECT_GE(r.failures, 1);
}

TEST_F(AnimPoseTest, TweaksAreCountedBeyondTheTolerance) {
    AnimPose pose(&scene);
    EXPECT_FALSE(pose.hasTweaks());
    pose.setObjectElements(poseNodes({child("A")}));
    Transform tiny;
    tiny.setTranslate({5e-6, 0, 0});
    pose.getElementCaches()[0]->setTweakTransform(tiny);
    EXPECT_FALSE(pose.hasTweaks());
    tiny.setTranslate({2e-5, 0, 0});
    pose.getElementCaches()[0]->setTweakTransform(tiny);
    EXPECT_TRUE(pose.hasTweaks());
}

TEST_F(AnimPoseTest, CopiesWithinAndAcrossScenes) {
    AnimPose source(&scene);
    fill(source);
    WarpInstance warp;
    warp.numWaves = 9;
    source.ensureWarp(warp);
    source.setSelected(true);

    AnimPose same(&scene);
    EXPECT_EQ(same.setupFrom(1, source), 0);
    EXPECT_TRUE(same.getNeedsUpdate());
    EXPECT_EQ(same.getDuration(), 11);
    EXPECT_EQ(same.getVis(), source.getVis());
    EXPECT_TRUE(same.isSelected());
    ASSERT_EQ(same.getElementCaches().count(), 2);
    EXPECT_NE(same.getElementCaches()[0], source.getElementCaches()[0]);
    EXPECT_EQ(same.getElementCaches()[0]->getObject(), a);
    ASSERT_EQ(same.getGroups().count(), 1);
    EXPECT_EQ(same.getGroups()[0]->getGroupNode(), source.getGroups()[0]->getGroupNode());
    ASSERT_NE(same.getAttachedBlock(), nullptr);
    EXPECT_EQ(same.getAttachedBlock()->numWaves, 9);

    // Across scenes the groups and caches are entered by name in the other scene.
    TestMeshObject* otherA = child("A", nullptr, &other);
    AnimPose across(&other);
    across.setupFrom(2, source);
    ASSERT_EQ(across.getGroups().count(), 1);
    EXPECT_STREQ(across.getGroups()[0]->getGroupName().getName(), "Team");
    ASSERT_NE(across.getGroups()[0]->getGroupNode(), nullptr);
    EXPECT_EQ(across.getGroups()[0]->getGroupNode()->getScene(), &other);
    EXPECT_EQ(across.getElementCaches()[0]->getObject(), otherA);
    EXPECT_EQ(across.getElementCaches()[1]->getObject(), nullptr);  // no B there

    AnimPose rebuilt(&scene);
    rebuilt.setFrameStart(40);
    rebuilt.setObjectElements(poseNodes({child("Old")}));
    rebuilt.rebuildElementCaches(source);
    EXPECT_FALSE(rebuilt.isSelected());
    EXPECT_EQ(rebuilt.getFrameStart(), 40);  // frames are not settings
    EXPECT_EQ(rebuilt.getElementCaches().count(), 2);
    EXPECT_EQ(rebuilt.getPathAction(), source.getPathAction());

    AnimPose structure(&scene);
    structure.copyElementStructure(source);
    EXPECT_EQ(structure.getElementCaches().count(), 2);
    EXPECT_EQ(structure.getGroups().count(), 1);
    EXPECT_EQ(structure.getVis(), AnimVis());  // the settings are not part of it
}

TEST_F(AnimPoseTest, CapturesTheSceneAndRecordsHandTweaks) {
    AnimPose pose(&scene);
    fill(pose);
    AnimPoseSettings settings;
    settings.distributeType = AnimPoseSettings::kCircleZ;
    pose.setPoseSettings(settings);
    a->getTransform() = placed(9, 9, 9);
    pose.captureStart();
    EXPECT_EQ(pose.getElementCaches()[0]->getStartTransform(), placed(9, 9, 9));
    EXPECT_EQ(pose.getVis(), AnimVis());
    EXPECT_EQ(pose.getPoseSettings().distributeType, AnimPoseSettings().distributeType);
    EXPECT_TRUE(std::isfinite(pose.getStartCenter()[0]));

    pose.captureStartResetText();
    EXPECT_EQ(pose.getElementCaches()[0]->getPoseTransforms().count(), 1);

    Transform t = placed(0, 0, 7);
    pose.setElementTransform(b, t, false, false, true, false);
    EXPECT_EQ(pose.getElementCaches()[1]->getTweakTransform(), t);
    pose.setElementTransform(b, placed(1, 1, 1), true, true, false, true);
    EXPECT_EQ(pose.getElementCaches()[1]->getStartTransform(), placed(1, 1, 1));
    EXPECT_TRUE(pose.getElementCaches()[1]->getTweakTransform().getMatrix().isIdentity());

    pose.resetToNeutral();
    EXPECT_TRUE(a->getTransform().getMatrix().isIdentity());
    for (const AnimElementCache* cache : pose.getElementCaches()) {
        EXPECT_TRUE(cache->getStartTransform().getMatrix().isIdentity());
        EXPECT_TRUE(finite(cache->getStartTransform()));
    }
}

TEST_F(AnimPoseTest, EvaluatesStartsPathActionTweakAndRampAtChosenTimes) {
    AnimPose pose(&scene);
    fill(pose);
    pose.getGroups()[0]->setMembers(PtrArray<DAGNode*>());  // nothing grouped
    Transform tweak;
    tweak.setTranslate({0, 0, 1});
    pose.getElementCaches()[0]->setTweakTransform(tweak);
    struct Case {
        double frame;
        double spin;     // the path action's turn about y
        double opacity;  // FadeOn over the first half
    };
    const Case cases[] = {{0, 0, 0}, {2.5, 22.5, 0.5}, {5, 45, 1}, {10, 90, 1}, {20, 90, 1},
                          {-5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        ASSERT_EQ(pose.evaluateAt(c.frame, false, true), 0);
        const Transform& t = a->getTransform();
        EXPECT_NEAR(t.getTranslate()[0], 1.0, 1e-9);
        EXPECT_NEAR(t.getTranslate()[2], 4.0, 1e-9);  // 3, and the tweak's 1
        EXPECT_NEAR(t.getRotate()[1], c.spin, 1e-9);
        EXPECT_NEAR(a->getOpacity(), c.opacity, 1e-9);
        EXPECT_NEAR(b->getOpacity(), c.opacity, 1e-9);  // the ramp reaches the children
        // B is no top-level element: it stays at its start.
        EXPECT_EQ(b->getTransform(), placed(0, 5, 0));
    }
    // The start only, with and without the tweak.
    pose.evaluateAt(5, true, false);
    EXPECT_EQ(a->getTransform(), placed(1, 2, 3));
    pose.evaluateAt(5, true, true);
    EXPECT_EQ(a->getTransform(), placed(1, 2, 4));

    // A grouped element moves with its group, not by itself.
    pose.getGroups()[0]->setMembers(poseNodes({a}));
    pose.evaluateAt(10, false, false);
    EXPECT_NEAR(a->getTransform().getRotate()[1], 0.0, 1e-9);
}

TEST_F(AnimPoseTest, BadInputGivesFiniteTransformsAndNoCrash) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An empty pose, a pose of no frames.
    AnimPose empty(&scene);
    EXPECT_EQ(empty.evaluateAt(3, false, true), 0);
    empty.setDuration(0);
    EXPECT_EQ(empty.evaluateAt(0, false, true), 0);

    // One element of a one-frame pose evaluated at its own frame and at NaN.
    AnimPose one(&scene);
    TestMeshObject* solo = child("Solo");
    solo->getTransform() = placed(2, 0, 0);
    one.setObjectElements(poseNodes({solo}));
    AnimPathAction action;
    action.actionType = AnimPathAction::kPoseFreeTumble;
    action.amount1 = nan;
    action.startTime = nan;
    one.setPathAction(action);
    AnimVis vis;
    vis.setVisType(AnimVis::kFadeOff);
    vis.setStartTime(nan);
    vis.setEndTime(nan);
    one.setVis(vis);
    for (double frame : {0.0, nan, 1e300, -1e300}) {
        one.evaluateAt(frame, false, true);
        EXPECT_TRUE(finite(solo->getTransform())) << frame;
        EXPECT_TRUE(std::isfinite(solo->getOpacity())) << frame;
    }
    // A NaN tweak does not carry the node off.
    Transform badTweak;
    badTweak.setTranslate({nan, 0, 0});
    one.getElementCaches()[0]->setTweakTransform(badTweak);
    one.evaluateAt(0, false, true);
    EXPECT_TRUE(finite(solo->getTransform()));

    // A pose whose elements were deleted.
    AnimPose orphan(&scene);
    fill(orphan);
    deleteSceneMember(b);
    deleteSceneMember(a);
    EXPECT_EQ(orphan.evaluateAt(5, false, true), 0);
    orphan.captureStart();
    orphan.resetToNeutral();
    EXPECT_FALSE(orphan.hasTweaks());
    // It is written and read without failing; the deleted members are no longer named.
    const std::string text = blockText(orphan);
    AnimPose back(&scene);
    EXPECT_EQ(readBlockInto(text, back).failures, 0);
    EXPECT_EQ(back.getElementCaches().count(), 2);
    EXPECT_FALSE(back.getGroups()[0]->isMember(nullptr));
    EXPECT_EQ(back.getGroups()[0]->getMemberNames().count(), 0);
}

// 100,000 elements are measured in bench/segment_element_caches_bench.cpp.
TEST_F(AnimPoseTest, ManyElementsEvaluatedAndCopied) {
    constexpr int kCount = 20000;
    PtrArray<DAGNode*> all;
    for (int i = 0; i < kCount; ++i) {
        auto* node = new TestNode(&scene, ("E" + std::to_string(i)).c_str(), kMemberTypeObject);
        node->linkParent(scene.getRoot());
        node->getTransform() = placed(i, 0, 0);
        all.append(node);
    }
    AnimPose pose(&scene);
    pose.setDuration(10);
    pose.setObjectElements(all);
    Transform tweak;
    tweak.setTranslate({0, 1, 0});
    for (AnimElementCache* cache : pose.getElementCaches())
        cache->setTweakTransform(tweak);
    pose.evaluateAt(5, false, true);
    EXPECT_EQ(all[kCount - 1]->getTransform(), placed(kCount - 1, 1, 0));
    AnimPose copy(&scene);
    copy.setupFrom(1, pose);
    EXPECT_EQ(copy.getElementCaches().count(), kCount);
    EXPECT_TRUE(copy.hasTweaks());
}
