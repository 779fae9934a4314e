// The transition as a record: its block (a new one, one with every setting, written, read and
// written again to the same bytes; older and damaged blocks), its copies (the launch order fitted
// to the elements), and the settings the panels change.

#include "animation/anim_transition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/animation/transition_fixture.h"

namespace {

class AnimTransitionTest : public TransitionSceneTest {
  protected:
    std::vector<int> orderOf(const AnimTransition& t) {
        return std::vector<int>(t.getLaunchOrder().begin(), t.getLaunchOrder().end());
    }
    // A transition of n elements (without nodes) with a launch order.
    AnimTransition* withOrder(int n, std::vector<int> order) {
        startOver();
        AnimTransition* t = transition(0, 10);
        for (int i = 0; i < n; ++i)
            t->addElementCache();
        PtrArray<int32_t> o;
        for (int v : order)
            o.append(v);
        t->setLaunchOrder(o);
        return t;
    }
};

size_t at(const std::string& text, const char* what) {
    const size_t p = text.find(what);
    EXPECT_NE(p, std::string::npos) << what << " in\n" << text;
    return p;
}

}  // namespace

TEST_F(AnimTransitionTest, ANewTransitionWritesItsBlocksAfterTheSharedLines) {
    AnimTransition t(&scene);
    const std::string text = blockText(t);
    EXPECT_EQ(text.find("launchOrder"), std::string::npos);
    const size_t elements = at(text, "end FragmentationParams");
    const size_t path = at(text, "begin AnimPath");
    const size_t smooth = at(text, "doAutoSmooth 0\n");
    const size_t smoothing = at(text, "begin AnimSmoothingParams");
    const size_t sequencing = at(text, "begin AnimSequenceParams");
    const size_t action = at(text, "begin AnimPathAction");
    const size_t vis = at(text, "begin AnimVis");
    EXPECT_LT(elements, path);
    EXPECT_LT(path, smooth);
    EXPECT_LT(smooth, smoothing);
    EXPECT_LT(smoothing, sequencing);
    EXPECT_LT(sequencing, action);
    EXPECT_LT(action, vis);
    EXPECT_EQ(text.rfind("end AnimTransition\n"), text.size() - 19);
}

TEST_F(AnimTransitionTest, WritesReadsAndWritesTheSameBytes) {
    AnimTransition* t = withOrder(3, {2, 0, 1});
    t->setDescription("Fly in");
    t->setDoAutoSmooth(true);
    t->getPath().setAll(30, 100, AnimPath::kEven, 10, 0, 360, AnimPath::kSame, 0, 0, 0, 0, 90);
    t->getSequenceParams().launchType = AnimSequenceParams::kRandom;
    t->getSequenceParams().launchSeed = 77;
    t->getSequenceParams().overlap = 60;
    t->getSmoothingParams().startSmooth = 50;
    t->getPathAction().actionType = AnimPathAction::kFreeTumble;
    t->getPathAction().amount1 = 180;
    t->getPathAction().randomSeed = 9;
    t->getVis().setVisType(AnimVis::kFadeOn);
    t->getElementCaches()[1]->setReverseArch(true);
    const std::string text = blockText(*t);
    EXPECT_NE(text.find(" launchOrder 2\n launchOrder 0\n launchOrder 1\n doAutoSmooth 1\n"),
              std::string::npos)
        << text;

    AnimTransition back(&scene);
    EXPECT_EQ(readBlockInto(text, back).failures, 0);
    EXPECT_EQ(orderOf(back), (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(back.getDoAutoSmooth());
    EXPECT_TRUE(back.getPath() == t->getPath());
    EXPECT_TRUE(back.getSequenceParams() == t->getSequenceParams());
    EXPECT_TRUE(back.getSmoothingParams() == t->getSmoothingParams());
    EXPECT_TRUE(back.getPathAction() == t->getPathAction());
    EXPECT_TRUE(back.getVis() == t->getVis());
    EXPECT_EQ(back.getElementCaches().count(), 3);
    EXPECT_TRUE(back.getElementCaches()[1]->getReverseArch());
    EXPECT_TRUE(back.getNeedsUpdate());
    EXPECT_EQ(blockText(back), text);
}

TEST_F(AnimTransitionTest, OlderAndDamagedBlocksReadAsFarAsTheyGo) {
    const std::string head = "begin AnimTransition\nanimVersion \"5.0\"\n";
    // A pose's line is accepted and ignored; a block met twice is read twice into one record.
    AnimTransition older(&scene);
    const LoadResult r = readBlockInto(head +
                                           "animateTextBy 1\n"
                                           "begin AnimPath\nbowAmount 10\ntwist 5\nend AnimPath\n"
                                           "begin AnimPath\nbowAmount 20\nend AnimPath\n"
                                           "end AnimTransition\n",
                                       older);
    EXPECT_EQ(r.failures, 0) << r.errors;
    EXPECT_TRUE(older.getNeedsUpdate());
    EXPECT_EQ(older.getPath().bowAmount, 20);
    EXPECT_EQ(older.getPath().twist, 5);

    // An unknown child block, a wrong end and a newer version each fail.
    AnimTransition unknown(&scene);
    EXPECT_GT(readBlockInto(head + "begin AnimPoseSettings\nend AnimPoseSettings\n"
                                   "end AnimTransition\n",
                            unknown)
                  .failures,
              0);
    AnimTransition wrongEnd(&scene);
    EXPECT_GT(readBlockInto(head + "end AnimPose\n", wrongEnd).failures, 0);
    AnimTransition newer(&scene);
    EXPECT_GT(
        readBlockInto("begin AnimTransition\nanimVersion \"5.6\"\nend AnimTransition\n", newer)
            .failures,
        0);
    EXPECT_EQ(fake.messages.size(), 1u);
    // A launch order that names no element is read as it stands; preparing cannot take an
    // element twice from it.
    AnimTransition damaged(&scene);
    readBlockInto(head +
                      "launchOrder 7\nlaunchOrder -2\nlaunchOrder 0\nlaunchOrder 0\n"
                      "end AnimTransition\n",
                  damaged);
    EXPECT_EQ(orderOf(damaged), (std::vector<int>{7, -2, 0, 0}));
}

TEST_F(AnimTransitionTest, CopiedLaunchOrdersFitTheElements) {
    AnimTransition* source = withOrder(4, {3, 1, 0, 2});
    AnimTransition copy(&scene);
    copy.copyFrom(*source);
    EXPECT_EQ(orderOf(copy), (std::vector<int>{3, 1, 0, 2}));

    struct Case {
        int elements;
        std::vector<int> want;
    };
    const Case cases[] = {
        {2, {1, 0}},
        {6, {3, 1, 0, 2, 4, 5}},
        {4, {3, 1, 0, 2}},
        {0, {}},
    };
    for (const Case& c : cases) {
        AnimTransition from(&scene);
        from.copyFrom(copy);
        AnimTransition* to = withOrder(c.elements, {});
        to->copyMotionSettings(from);
        EXPECT_EQ(orderOf(*to), c.want) << c.elements << " elements";
    }
    // An element the source leaves out of its order (one that does not launch by itself) stays
    // out of the copy's; only elements beyond the source's own are added.
    AnimTransition* partial = withOrder(2, {0});
    AnimTransition same(&scene);
    same.copyFrom(*partial);
    EXPECT_EQ(orderOf(same), (std::vector<int>{0}));
    AnimTransition* wider = withOrder(3, {});
    wider->copyMotionSettings(same);
    EXPECT_EQ(orderOf(*wider), (std::vector<int>{0, 2}));
    // A damaged order still gives each element once.
    AnimTransition bad(&scene);
    PtrArray<int32_t> damaged;
    for (int v : {5, 1, 1, -1})
        damaged.append(v);
    bad.setLaunchOrder(damaged);
    AnimTransition* to = withOrder(3, {});
    to->copyMotionSettings(bad);
    EXPECT_EQ(orderOf(*to), (std::vector<int>{1, 0, 2}));
}

TEST_F(AnimTransitionTest, SetupTakesTheFramesAndRebuildingKeepsThem) {
    AnimTransition* source = withOrder(2, {1, 0});
    source->setFrameStart(40);
    source->setDuration(12);
    source->getPath().bowAmount = 33;
    AnimTransition a(&scene), b(&scene);
    b.setFrameStart(5);
    b.setDuration(3);
    b.setSelected(true);
    EXPECT_EQ(a.setupFrom(1, *source), 0);
    EXPECT_EQ(a.getFrameStart(), 40);
    EXPECT_EQ(a.getDuration(), 12);
    EXPECT_TRUE(a.getNeedsUpdate());
    EXPECT_EQ(b.rebuildElementCaches(*source), 0);
    EXPECT_EQ(b.getFrameStart(), 5);
    EXPECT_EQ(b.getDuration(), 3);
    EXPECT_FALSE(b.isSelected());
    EXPECT_EQ(b.getElementCaches().count(), 2);
    EXPECT_EQ(b.getPath().bowAmount, 33);
    AnimPose pose(&scene);
    EXPECT_EQ(a.setupFrom(1, pose), -1);
    EXPECT_EQ(pose.setupFrom(1, a), -1);
}

TEST_F(AnimTransitionTest, PanelsResetSettingsAndFlipArches) {
    word(3);
    AnimTransition* t = transition(0, 10);
    PtrArray<int32_t> order;
    order.append(1);
    t->setLaunchOrder(order);
    PtrArray<SceneMember*> none;
    none.append(groupNode("elsewhere"));
    EXPECT_FALSE(t->toggleReverseArch(none));
    PtrArray<SceneMember*> some;
    some.append(letters[2]);
    EXPECT_TRUE(t->toggleReverseArch(some));
    EXPECT_TRUE(cacheOf(*t, 2).getReverseArch());
    EXPECT_FALSE(cacheOf(*t, 0).getReverseArch());

    t->getPath().bowAmount = 50;
    t->getSequenceParams().overlap = 20;
    t->getPathAction().actionType = AnimPathAction::kSpin;
    t->resetMotionSettings();
    EXPECT_TRUE(t->getPath() == AnimPath());
    EXPECT_TRUE(t->getSequenceParams() == AnimSequenceParams());
    EXPECT_EQ(t->getPathAction().actionType, AnimPathAction::kNone);
    EXPECT_EQ(t->getLaunchOrder().count(), 0);
    EXPECT_FALSE(cacheOf(*t, 2).getReverseArch());
}
