// Animated profile cycles: the orders they play, the switching of their ports and what consumers
// of those ports see, their keyword block, their copies and cycles naming missing profiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "core/seeded_random.h"
#include "profiles/animated_profile_frame.h"
#include "profiles/profile_i.h"
#include "profiles/profile_l.h"
#include "profiles/profile_m.h"
#include "profiles/profile_ports.h"
#include "profiles/standard_shapes.h"
#include "profiles/switch_port.h"
#include "tests/profiles/profile_test_util.h"

namespace {

InputProfile2 squareOutline(double width) {
    InputProfile2 outline;
    outline.appendComposite(makeRectangleShape(width, width));
    return outline;
}

// A port of another member that pulls a cycle's flattening through an input, as an extruded
// object pulls its face, and counts its computations.
class ConsumerPort : public OutputPort {
  public:
    ConsumerPort() : OutputPort("Consumer", nullptr), input_("Face", this) {}
    bool compute(const Settings*) override {
        ++computes;
        seen = input_.fetchAs<ProfileGeometry>();
        return true;
    }
    void* getResult() override { return &seen; }
    void clearResult() override {}

    PortInput& input() { return input_; }
    // The geometry the port computed from, after bringing it up to date.
    const ProfileGeometry* pull() {
        getOutput();
        return seen;
    }

    int computes = 0;
    const ProfileGeometry* seen = nullptr;

  private:
    PortInput input_;
};

class ProfileMTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerProfileClasses(); }
    // The frame globals belong to the whole program: every test starts from their defaults.
    void SetUp() override { resetFrames(); }
    void TearDown() override { resetFrames(); }
    static void resetFrames() {
        setAnimatedProfileFrameCount(30);
        setAnimatedProfileFrame(nullptr, 0);
    }

    ProfileI* makeProfile(const char* name, double width, Scene* in = nullptr) {
        auto* p = new ProfileI(in ? in : &scene, name);
        p->getProfilePort()->setOutline(squareOutline(width));
        return p;
    }
    // A cycle over n square profiles "P0", "P1", ... of widths 10, 20, ...
    ProfileM* makeCycle(int n, int option, int counter = 1, int start = 0, int show = 1) {
        auto* m = new ProfileM(&scene, "Cycle");
        for (int i = 0; i < n; ++i) {
            const std::string name = "P" + std::to_string(i);
            Profile* p = findProfile(scene, name.c_str());
            m->addProfile(p ? p : makeProfile(name.c_str(), 10.0 * (i + 1)));
        }
        m->setCycleOption(option);
        m->setChangeCounter(counter);
        m->setStartFrame(start);
        m->setShowBeforeStart(show);
        return m;
    }
    // The index the cycle selects at frames 0 .. frames - 1.
    static std::vector<int> play(ProfileM& m, int frames) {
        std::vector<int> out;
        for (int f = 0; f < frames; ++f) {
            setAnimatedProfileFrame(nullptr, f);
            out.push_back(m.computeCurrentIndex());
        }
        return out;
    }

    SceneX scene;
};

// The independent model of the random order: seeded with the seed plus 1 (that first number
// unused), then blocks of n picks drawn with seed 0, a pick that occurred in the block drawn
// again, each pick repeated counter times, blocks until the frame count is covered.
std::vector<int> modelRandomOrder(int seed, int n, int counter, int frames) {
    seededRandom(seed + 1);
    std::vector<int> table;
    for (int start = 0; start < frames; start += n * counter) {
        std::vector<int> block;
        while (int(block.size()) < n) {
            const int i = int(double(seededRandom(0)) * n);
            if (std::find(block.begin(), block.end(), i) != block.end()) continue;
            block.push_back(i);
            table.insert(table.end(), size_t(counter), i);
        }
    }
    return table;
}

}  // namespace

// Every order over a few frames, with the starts, counters and degenerate lists that matter.
TEST_F(ProfileMTest, EveryOrderOverTheFrames) {
    using M = ProfileM;
    struct Case {
        const char* label;
        int profiles, option, counter, start, show;
        std::vector<int> expected;  // from frame 0
    } cases[] = {
        {"loop by twos from frame 10", 4, M::LOOP, 2, 10, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                              0, 1, 1, 2, 2, 3, 3, 0, 0, 1}},
        {"nothing before the start",
         4,
         M::LOOP,
         2,
         10,
         0,
         {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 1}},
        {"play once", 3, M::PLAY_ONCE, 1, 0, 1, {0, 1, 2, -1, -1}},
        {"play then hold the last", 3, M::PLAY_THEN_HOLD, 1, 0, 1, {0, 1, 2, 2, 2, 2}},
        {"ping-pong over three", 3, M::PING_PONG, 1, 0, 1, {0, 1, 2, 1, 0, 1, 2}},
        {"ping-pong over four", 4, M::PING_PONG, 1, 0, 1, {0, 1, 2, 3, 2, 1, 0, 1}},
        {"ping-pong over one", 1, M::PING_PONG, 1, 0, 1, {0, 0, 0}},
        {"reverse play once", 3, M::REVERSE_PLAY_ONCE, 1, 0, 1, {2, 1, 0, -1, -1}},
        {"reverse play then hold the first",
         3,
         M::REVERSE_PLAY_THEN_HOLD,
         1,
         0,
         1,
         {2, 1, 0, 0, 0}},
        {"reverse loop, the last before the start",
         3,
         M::REVERSE_LOOP,
         2,
         2,
         1,
         {2, 2, 2, 2, 1, 1, 0, 0, 2}},
        {"play once by threes from frame 1", 2, M::PLAY_ONCE, 3, 1, 1, {0, 0, 0, 0, 1, 1, 1, -1}},
        {"an empty list shows nothing", 0, M::LOOP, 1, 0, 1, {-1, -1}},
        {"an empty ping-pong shows nothing", 0, M::PING_PONG, 1, 0, 1, {-1, -1}},
        {"a counter of 0 plays as 1", 2, M::LOOP, 0, 0, 1, {0, 1, 0}},
        {"an unknown option shows the first before the start, then nothing",
         2,
         9,
         1,
         1,
         1,
         {0, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProfileM* m = makeCycle(c.profiles, c.option, c.counter, c.start, c.show);
        EXPECT_EQ(play(*m, int(c.expected.size())), c.expected);
        // The selection serves the profile of that index, and none for -1.
        for (int f = 0; f < int(c.expected.size()); ++f) {
            setAnimatedProfileFrame(nullptr, f);
            EXPECT_EQ(m->selectCurrentProfile(), m->getListedProfile(c.expected[size_t(f)]));
            EXPECT_EQ(m->getLastIndex(), c.expected[size_t(f)]);
        }
        delete m;
    }
}

// The random order: blocks holding every profile once, pinned to the generator, repeatable,
// rebuilt for a new seed or counter, and never read outside its table.
TEST_F(ProfileMTest, TheRandomOrder) {
    // Three profiles, one frame each, 30 frames: every aligned block of three holds 0, 1, 2.
    ProfileM* m = makeCycle(3, ProfileM::RANDOMIZE);
    const std::vector<int> frames = play(*m, 31);
    for (int s = 0; s < 30; s += 3) {
        std::vector<int> block(frames.begin() + s, frames.begin() + s + 3);
        std::sort(block.begin(), block.end());
        EXPECT_EQ(block, (std::vector<int>{0, 1, 2})) << "block at " << s;
    }
    // The frame equal to the frame count, the last the cycles can be at, shows a profile too.
    EXPECT_GE(frames[30], 0);

    // Pinned to the generator: seed 7, two frames per profile, 13 frames (three blocks of 6).
    m->setChangeCounter(2);
    m->setRandomSeed(7);
    setAnimatedProfileFrameCount(13);
    const std::vector<int> model = modelRandomOrder(7, 3, 2, 13);
    ASSERT_EQ(model.size(), 18u);
    const std::vector<int> seen = play(*m, 14);
    EXPECT_EQ(seen, std::vector<int>(model.begin(), model.begin() + 14));
    for (size_t i = 0; i < model.size(); ++i)
        EXPECT_EQ(m->getRandomOrderEntry(int(i)), model[i]) << "entry " << i;

    // The same seed gives the same table whatever was drawn in between; before the start the
    // entry at the start is shown.
    seededRandom(12345);
    ProfileM twin(&scene, "Twin");
    for (int i = 0; i < 3; ++i)
        twin.addProfile(m->getListedProfile(i));
    twin.setCycleOption(ProfileM::RANDOMIZE);
    twin.setChangeCounter(2);
    twin.setRandomSeed(7);
    twin.setStartFrame(5);
    EXPECT_EQ(play(twin, 14), (std::vector<int>{model[5], model[5], model[5], model[5], model[5],
                                                model[5], model[6], model[7], model[8], model[9],
                                                model[10], model[11], model[12], model[13]}));

    // A new seed empties the table, rebuilt at the next selection with other draws.
    m->setRandomSeed(8);
    EXPECT_EQ(m->getRandomOrderSize(), 0);
    const std::vector<int> reseeded = modelRandomOrder(8, 3, 2, 13);
    EXPECT_EQ(play(*m, 14), std::vector<int>(reseeded.begin(), reseeded.begin() + 14));
    // Under RANDOMIZE a new counter rebuilds the table at once: five blocks of the three.
    m->setChangeCounter(1);
    const std::vector<int> rebuilt = modelRandomOrder(8, 3, 1, 13);
    ASSERT_EQ(m->getRandomOrderSize(), 15);
    for (int f = 0; f < 15; ++f)
        EXPECT_EQ(m->getRandomOrderEntry(f), rebuilt[size_t(f)]) << "frame " << f;

    // A seed of -1 (seeded with 0) still restarts the generator: the table does not depend on
    // what was drawn before.
    m->setRandomSeed(-1);
    seededRandom(99);
    const std::vector<int> first = play(*m, 13);
    m->setRandomSeed(-1);
    seededRandom(3);
    seededRandom(0);
    EXPECT_EQ(play(*m, 13), first);

    // A frame count read from a file can be huge: the table holds one chunk of blocks at a time,
    // the first drawn as one sequence from the seed, so a project's first 65536 frames play as
    // they always did; a far frame costs only the chunk that holds it.
    m->setRandomSeed(5);
    setAnimatedProfileFrameCount(2000000000);
    setAnimatedProfileFrame(nullptr, 7);
    EXPECT_GE(m->computeCurrentIndex(), 0);
    EXPECT_LE(m->getRandomOrderSize(), ProfileM::kOrderChunkFrames + 3);
    const std::vector<int> firstChunk = modelRandomOrder(5, 3, 1, 65536);
    for (int f : {0, 1, 2, 29, 1000, 65535})
        EXPECT_EQ(m->getRandomOrderEntry(f), firstChunk[size_t(f)]) << "frame " << f;
    for (int f : {1000000, 1999999999, 2000000000}) {
        const int entry = m->getRandomOrderEntry(f);
        EXPECT_GE(entry, 0) << "frame " << f;
        EXPECT_LE(m->getRandomOrderSize(), ProfileM::kOrderChunkFrames + 3);
        // The aligned block holding the frame plays each profile once, and asking again (after
        // another chunk was at hand) gives the same entries.
        const int start = f - f % 3;
        std::vector<int> block;
        for (int g = start; g < start + 3; ++g)
            block.push_back(m->getRandomOrderEntry(g));
        std::sort(block.begin(), block.end());
        EXPECT_EQ(block, (std::vector<int>{0, 1, 2})) << "frame " << f;
        m->getRandomOrderEntry(0);
        EXPECT_EQ(m->getRandomOrderEntry(f), entry);
    }
    EXPECT_EQ(m->getRandomOrderEntry(0), firstChunk[0]);
    m->setChangeCounter(1000000000);  // blocks of three billion frames
    EXPECT_GE(m->computeCurrentIndex(), 0);
    EXPECT_EQ(m->getRandomOrderSize(), 3);
    setAnimatedProfileFrameCount(13);

    // A start beyond a later, lower frame count asks for an entry the table cannot hold.
    twin.setStartFrame(12);
    setAnimatedProfileFrameCount(4);
    twin.setRandomSeed(7);  // the table does not follow the count until it is built again
    setAnimatedProfileFrame(nullptr, 2);
    EXPECT_EQ(twin.computeCurrentIndex(), -1);
    EXPECT_EQ(twin.selectCurrentProfile(), nullptr);
    delete m;
}

// A randomized cycle read from a file draws no order table, however late it starts; the first
// frame asked for draws only the chunk of the table that holds it.
TEST_F(ProfileMTest, ReadingDrawsNoOrderTable) {
    ProfileM* m = makeCycle(3, ProfileM::LOOP);
    // The block without its end line: the lines alone.
    const LoadResult lr = readBlockInto(
        "begin ProfileM\nstartFrame 2147483645\ntotalFrames 2147483647\n"
        "cycleOption \"RANDOMIZE\"\nchangeCounter 1\nrandomSeed 9\nchangeCounter 2\n",
        *m);
    EXPECT_EQ(lr.failures, 0) << lr.firstError;
    EXPECT_EQ(m->getStartFrame(), 2147483645);
    EXPECT_EQ(m->getRandomOrderSize(), 0);

    // Before its start the cycle shows the profile of the start frame.
    const int index = m->computeCurrentIndex();
    EXPECT_GE(index, 0);
    EXPECT_LE(m->getRandomOrderSize(), ProfileM::kOrderChunkFrames + 6);
    EXPECT_EQ(index, m->getRandomOrderEntry(2147483645));

    // The end line selects the profile of the current frame the same way.
    EXPECT_EQ(readBlockInto("begin ProfileM\nend ProfileM\n", *m).failures, 0);
    EXPECT_EQ(m->getLastIndex(), index);
    EXPECT_LE(m->getRandomOrderSize(), ProfileM::kOrderChunkFrames + 6);
}

// The frame globals: clamping to the count, negative frames, the count lowering the frame, and
// the provider of the document scene.
TEST_F(ProfileMTest, TheProgramWideFrame) {
    ProfileM* m = makeCycle(3, ProfileM::LOOP);
    new ProfileI(&scene, "Other");
    EXPECT_EQ(setAnimatedProfileFrame(&scene, 1000), 5);  // the scene's profile count
    EXPECT_EQ(getAnimatedProfileFrame(), 30);
    EXPECT_EQ(m->getLastIndex(), 0);  // 30 mod 3

    setAnimatedProfileFrame(nullptr, 4);
    EXPECT_EQ(m->getLastIndex(), 0);  // no scene: nothing reselected
    EXPECT_EQ(setAnimatedProfileFrame(&scene, -5), 5);
    EXPECT_EQ(getAnimatedProfileFrame(), 4);
    EXPECT_EQ(m->getLastIndex(), 1);  // kept the frame, but reselected

    setAnimatedProfileFrameCount(2);
    EXPECT_EQ(getAnimatedProfileFrame(), 2);
    setAnimatedProfileFrameCount(40);
    EXPECT_EQ(getAnimatedProfileFrame(), 2);
    // setStartFrame admits frames below the count only.
    EXPECT_EQ(m->setStartFrame(40), -1);
    EXPECT_EQ(m->setStartFrame(-1), -1);
    EXPECT_EQ(m->setStartFrame(39), 0);
    EXPECT_EQ(m->getStartFrame(), 39);
    m->setStartFrame(0);

    // Without a scene the frame is set and no scene is visited; with one, its cycles switch.
    EXPECT_EQ(setAnimatedProfileFrame(nullptr, 2), 0);
    EXPECT_EQ(getAnimatedProfileFrame(), 2);
    EXPECT_EQ(m->getLastIndex(), 1);
    EXPECT_EQ(setAnimatedProfileFrame(&scene, -1), 5);
    EXPECT_EQ(m->getLastIndex(), 2);
    EXPECT_EQ(m->getSwitchPort("Profile")->getTarget(),
              m->getListedProfile(2)->findPort("Profile"));
}

// The seven switching ports follow the selected profile, and consumers recompute only when it
// switches or when the selected profile's port is stale as they ask.
TEST_F(ProfileMTest, PortsSwitchToTheSelectedProfile) {
    ProfileM* m = makeCycle(2, ProfileM::LOOP, 2);
    Profile* a = m->getListedProfile(0);
    Profile* b = m->getListedProfile(1);
    const char* names[] = {"Profile",
                           "Preview2DFlattenedProfile",
                           "PreviewFlattenedProfile",
                           "RenderFlattenedProfile",
                           "Preview2DBounds",
                           "PreviewBounds",
                           "RenderBounds"};
    ASSERT_EQ(m->getPortCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(m->getPort(i)->getName(), names[i]);
        EXPECT_EQ(m->findPort(names[i]), m->getSwitchPort(names[i]));
        // No target until the first switching: nothing is served.
        EXPECT_EQ(m->getSwitchPort(names[i])->getTarget(), nullptr);
        EXPECT_EQ(m->getPort(i)->getOutput(), nullptr);
        EXPECT_TRUE(m->getPort(i)->isUpToDate());
        EXPECT_TRUE(m->getPort(i)->hasUnconnectedInput());
    }
    EXPECT_EQ(m->getFlattenedProfile(kQualityRender), nullptr);

    ConsumerPort consumer;
    ASSERT_EQ(consumer.input().connect(m->getNameRef(), "RenderFlattenedProfile"), 0);
    const ProfileGeometry* renderA = a->getFlattenedProfile(kQualityRender);
    const ProfileGeometry* renderB = b->getFlattenedProfile(kQualityRender);

    struct Step {
        int frame;
        const ProfileGeometry* seen;
        int computes;
    } steps[] = {
        {0, renderA, 1},                   // first switching to A
        {1, renderA, 1},                   // still A: the consumer's cache serves
        {2, renderB, 2},                   // switched to B
        {3, renderB, 2}, {4, renderA, 3},  // back to A
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frame);
        setAnimatedProfileFrame(&scene, s.frame);
        EXPECT_EQ(consumer.pull(), s.seen);
        EXPECT_EQ(consumer.computes, s.computes);
        Profile* selected = s.seen == renderA ? a : b;
        for (const char* name : names)
            EXPECT_EQ(m->getSwitchPort(name)->getTarget(), selected->findPort(name)) << name;
    }

    // Pulling through the cycle serves the selected profile's ports; the quality codes map as
    // the cycle's own: Preview2D, Render, anything else Preview.
    EXPECT_EQ(m->getFlattenedProfile(kQualityPreview2D), a->getFlattenedProfile(kQualityPreview2D));
    EXPECT_EQ(m->getFlattenedProfile(kQualityRender), renderA);
    EXPECT_EQ(m->getFlattenedProfile(kQualityPreview), a->getFlattenedProfile(kQualityPreview));
    EXPECT_EQ(m->getFlattenedProfile(7), a->getFlattenedProfile(kQualityPreview));
    const auto* box = static_cast<const Bounds2D*>(m->findPort("RenderBounds")->getOutput());
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->maxX - box->minX, 10.0);

    // An edit of A leaves its port stale: the consumer, asking through the cycle, sees that and
    // recomputes. Once someone else has brought A's port up to date, the cycle's stamp has not
    // moved and the consumer keeps its result; it notices switches, not edits.
    a->getProfilePort()->setOutline(squareOutline(12));
    consumer.pull();
    EXPECT_EQ(consumer.computes, 4);
    a->getProfilePort()->setOutline(squareOutline(14));
    a->getFlattenedProfile(kQualityRender);
    consumer.pull();
    EXPECT_EQ(consumer.computes, 4);

    // Settings given to a switching port reach the target and, at a switch, the new target.
    Profile::FlattenedProfileSettings fine;
    fine.chordTolerance = 0.01;
    m->getSwitchPort("RenderFlattenedProfile")->setSettings(&fine);
    auto toleranceOf = [](Profile* p) {
        return static_cast<const Profile::FlattenedProfileSettings*>(
                   p->getFlattenedPort(kQualityRender)->getSettings())
            ->chordTolerance;
    };
    EXPECT_EQ(toleranceOf(a), 0.01);
    EXPECT_EQ(toleranceOf(b), 1.5);
    setAnimatedProfileFrame(&scene, 2);
    EXPECT_EQ(toleranceOf(b), 0.01);
    // getOutputFor hands the settings to the target without keeping them.
    Profile::FlattenedProfileSettings coarse;
    coarse.chordTolerance = 3.0;
    EXPECT_EQ(m->getSwitchPort("RenderFlattenedProfile")->getOutputFor(&coarse), renderB);
    EXPECT_EQ(toleranceOf(b), 3.0);
    EXPECT_EQ(static_cast<const Profile::FlattenedProfileSettings*>(
                  m->getSwitchPort("RenderFlattenedProfile")->getSettings())
                  ->chordTolerance,
              0.01);

    // Nothing selected (played once, past the end): every port lets go, and the consumer sees
    // the change and gets nothing.
    m->setCycleOption(ProfileM::PLAY_ONCE);
    const int before = consumer.computes;
    const uint64_t stamp = m->getSwitchPort("Profile")->getStamp();
    setAnimatedProfileFrame(&scene, 9);
    for (const char* name : names)
        EXPECT_EQ(m->getSwitchPort(name)->getTarget(), nullptr) << name;
    EXPECT_GT(m->getSwitchPort("Profile")->getStamp(), stamp);
    EXPECT_EQ(consumer.pull(), nullptr);
    EXPECT_EQ(consumer.computes, before + 1);
    delete m;
}

// The profile operations forward to the selected profile, which is refreshed once when it is
// newly selected.
TEST_F(ProfileMTest, ProfileOperationsForwardToTheSelectedProfile) {
    ProfileM* m = makeCycle(2, ProfileM::PLAY_ONCE);
    auto* a = static_cast<ProfileI*>(m->getListedProfile(0));
    a->setFilename("/art/a.ai");
    a->getOutline();
    const uint64_t fresh = a->getStamp();

    EXPECT_EQ(m->getOutline(), a->getOutline());
    // The first selection refreshed A, whose refresh marks its outline changed: a new stamp.
    EXPECT_GT(a->getStamp(), fresh);
    const uint64_t selected = a->getStamp();
    EXPECT_EQ(m->getStamp(), selected);
    m->getOutline();
    EXPECT_EQ(a->getStamp(), selected);  // not refreshed again

    double got[4], want[4];
    m->get2DBounds(got);
    a->get2DBounds(want);
    EXPECT_EQ(std::vector<double>(got, got + 4), std::vector<double>(want, want + 4));
    uint64_t stampM = 0, stampA = 0;
    EXPECT_EQ(m->getFlattenedWith(true, false, false, 0.5, 30.0, &stampM),
              a->getFlattenedWith(true, false, false, 0.5, 30.0, &stampA));
    EXPECT_EQ(stampM, stampA);
    EXPECT_EQ(m->getFlattenedForRender(true, false, 8, 30.0, false),
              a->getFlattenedForRender(true, false, 8, 30.0, false));
    EXPECT_STREQ(m->getCurrentFilename(), "/art/a.ai");
    m->setCurrentFilename("/art/b.ai");
    EXPECT_STREQ(a->getFilename().c_str(), "/art/b.ai");

    // Outline edits through the cycle reach the selected profile's ports.
    const uint64_t beforeEdit = a->getStamp();
    m->transformOutline(makeTranslationMatrix(5, 0, 0), false, false);
    a->getOutline();
    EXPECT_GT(a->getStamp(), beforeEdit);

    // Nothing selected: nothing served, the bounds are zero.
    setAnimatedProfileFrame(nullptr, 5);
    uint64_t stamp = 77;
    EXPECT_EQ(m->getOutline(), nullptr);
    EXPECT_EQ(m->getStamp(), 0u);
    EXPECT_FALSE(m->refresh());
    EXPECT_EQ(m->getFlattenedWith(true, false, false, 0.5, 30.0, &stamp), nullptr);
    EXPECT_EQ(stamp, 0u);
    EXPECT_EQ(m->getFlattenedForRender(true, false, 8, 30.0, false), nullptr);
    EXPECT_EQ(std::vector<double>(m->get2DBounds(got), got + 4), std::vector<double>(4, 0.0));
    EXPECT_EQ(m->getCurrentFilename(), nullptr);
    EXPECT_EQ(m->getLastIndex(), -1);
    delete m;
}

// A cycle naming profiles that do not exist (yet), or naming a cycle: those frames show nothing,
// and nothing loops.
TEST_F(ProfileMTest, CyclesNamingMissingProfiles) {
    ProfileM* m = makeCycle(1, ProfileM::LOOP);
    m->addProfileName("Gone");
    m->addProfile(m);  // itself
    EXPECT_EQ(m->getProfileNameCount(), 3);

    setAnimatedProfileFrame(&scene, 0);
    EXPECT_NE(m->getSwitchPort("Profile")->getTarget(), nullptr);
    for (int frame : {1, 2}) {
        setAnimatedProfileFrame(&scene, frame);
        EXPECT_EQ(m->getLastIndex(), frame);            // the index is taken ...
        EXPECT_EQ(m->selectCurrentProfile(), nullptr);  // ... but selects nothing
        EXPECT_EQ(m->getSwitchPort("Profile")->getTarget(), nullptr);
        EXPECT_EQ(m->getOutline(), nullptr);
        EXPECT_EQ(m->getFlattenedProfile(kQualityRender), nullptr);
    }

    // Marking terminates, and marks what exists.
    Profile* p0 = m->getListedProfile(0);
    p0->setInUse(false);
    m->setInUse(false);
    m->markInUse();
    EXPECT_TRUE(m->isInUse());
    EXPECT_TRUE(p0->isInUse());

    // The missing profile appears: its frames show it.
    ProfileI* gone = makeProfile("Gone", 40);
    setAnimatedProfileFrame(&scene, 1);
    EXPECT_EQ(m->selectCurrentProfile(), gone);
    EXPECT_EQ(m->getSwitchPort("Profile")->getTarget(), gone->findPort("Profile"));

    // A target that is deleted is let go of, and never touched.
    ConsumerPort consumer;
    consumer.input().connect(m->getNameRef(), "PreviewFlattenedProfile");
    EXPECT_NE(consumer.pull(), nullptr);
    const int computes = consumer.computes;
    delete gone;
    EXPECT_EQ(m->getSwitchPort("Profile")->getTarget(), nullptr);
    EXPECT_EQ(m->getFlattenedProfile(kQualityPreview), nullptr);
    setAnimatedProfileFrame(&scene, 1);
    EXPECT_FALSE(m->getSwitchPort("Profile")->hasTarget());
    EXPECT_EQ(consumer.pull(), nullptr);
    EXPECT_EQ(consumer.computes, computes + 1);
    delete m;
}

// The block as written, read back byte for byte, and the lines the reader forgives.
TEST_F(ProfileMTest, TheKeywordBlock) {
    ProfileM* m = makeCycle(2, ProfileM::PING_PONG, 3);
    m->setStartFrame(5);
    m->setRandomSeed(42);
    m->setShowBeforeStart(0);
    m->addProfileName("Gone \"quoted\"");
    setAnimatedProfileFrameCount(48);
    EXPECT_EQ(blockText(*m),
              "begin ProfileM\n"
              " name \"Cycle\"\n"
              " startFrame 5\n"
              " totalFrames 48\n"
              " changeCounter 3\n"
              " cycleOption \"PING_PONG\"\n"
              " randomSeed 42\n"
              " showBeforeStart 0\n"
              " profileName \"P0\"\n"
              " profileName \"P1\"\n"
              " profileName \"Gone \\\"quoted\\\"\"\n"
              "end ProfileM\n");

    // The scene written, read into another and written again gives the same text.
    const std::string first = blockText(scene);
    setAnimatedProfileFrameCount(30);
    SceneX loaded;
    const LoadResult r = readBlockInto(first, loaded);
    EXPECT_EQ(r.failures, 0) << r.firstError;
    EXPECT_EQ(getAnimatedProfileFrameCount(), 48);  // the start's temporary count replaced
    EXPECT_EQ(blockText(loaded), first);
    auto* m2 = dynamic_cast<ProfileM*>(findProfile(loaded, "Cycle"));
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m2->getProfileKind(), Profile::kKindCycle);
    EXPECT_EQ(m2->getStartFrame(), 5);
    EXPECT_EQ(m2->getChangeCounter(), 3);
    EXPECT_EQ(m2->getCycleOption(), ProfileM::PING_PONG);
    EXPECT_EQ(m2->getRandomSeed(), 42);
    EXPECT_FALSE(m2->getShowBeforeStart());
    ASSERT_EQ(m2->getProfileNameCount(), 3);
    EXPECT_EQ(m2->getListedProfile(1), findProfile(loaded, "P1"));
    EXPECT_STREQ(m2->getProfileName(2).getName(), "Gone \"quoted\"");
    setAnimatedProfileFrame(&loaded, 8);  // (8 - 5) / 3 = 1
    EXPECT_EQ(m2->getSwitchPort("Profile")->getTarget(),
              findProfile(loaded, "P1")->findPort("Profile"));

    // What the reader forgives and what it does at the end.
    struct Case {
        const char* label;
        std::string body;
        int failures;
        int option, counter, start, seed, count;
    } cases[] = {
        {"an unknown option reads as LOOP", "cycleOption \"Loop\"\n", 0, ProfileM::LOOP, 1, 0, 1,
         30},
        {"unreadable numbers keep the fields",
         "startFrame x\ntotalFrames x\nchangeCounter x\nrandomSeed x\nshowBeforeStart x\n"
         "cycleOption \"REVERSE_LOOP\"\n",
         0, ProfileM::REVERSE_LOOP, 1, 0, 1, 30},
        {"a negative start keeps the start, but sets the count", "startFrame -4\n", 0,
         ProfileM::LOOP, 1, 0, 1, -3},
        {"a start alone leaves the count one above it", "startFrame 12\nchangeCounter 4\n", 0,
         ProfileM::LOOP, 4, 12, 1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setAnimatedProfileFrameCount(30);
        SceneX s;
        ProfileM p(&s, "M");
        const LoadResult lr = readBlockInto("begin ProfileM\n" + c.body + "end ProfileM\n", p);
        EXPECT_EQ(lr.failures, c.failures) << lr.firstError;
        EXPECT_EQ(lr.finalDepth, 1);
        EXPECT_EQ(p.getCycleOption(), c.option);
        EXPECT_EQ(p.getChangeCounter(), c.counter);
        EXPECT_EQ(p.getStartFrame(), c.start);
        EXPECT_EQ(p.getRandomSeed(), c.seed);
        EXPECT_EQ(getAnimatedProfileFrameCount(), c.count);
        if (c.option == ProfileM::LOOP) {
            EXPECT_NE(blockText(p).find("cycleOption \"LOOP\""), std::string::npos);
        }
    }
    setAnimatedProfileFrameCount(30);
    setAnimatedProfileFrame(nullptr, 0);

    // The end line normalises the selected profile's outline (a quadratic raised to a cubic).
    SceneX s;
    auto* q = new ProfileI(&s, "Q");
    Curve2 curve(Curve2::Bezier);
    for (const Vector2& v : {Vector2{0, 0}, Vector2{5, 10}, Vector2{10, 0}})
        curve.addPoint(v[0], v[1]);
    CompositeCurve2 composite;
    composite.appendCurve(curve);
    composite.updateConnections();
    InputProfile2 outline;
    outline.appendComposite(composite);
    q->getProfilePort()->setOutline(outline);
    ProfileM cycle(&s, "M");
    const LoadResult lr = readBlockInto("begin ProfileM\nprofileName \"Q\"\nend ProfileM\n", cycle);
    EXPECT_EQ(lr.failures, 0) << lr.firstError;
    EXPECT_EQ(q->getOutline()->getComposite(0)->getCurve(0)->getPointCount(), 4);
    EXPECT_EQ(readBlockInto("begin ProfileM\nend ProfileI\n", cycle).failures, 1);

    // The factory makes the class.
    SceneMember* made = s.createMember("ProfileM");
    ASSERT_NE(dynamic_cast<ProfileM*>(made), nullptr);
    EXPECT_EQ(static_cast<ProfileM*>(made)->getCycleOption(), ProfileM::LOOP);
    EXPECT_EQ(static_cast<ProfileM*>(made)->getProfileNameCount(), 0);
}

// The copies: under a name, under each copy mode, and by assignment.
TEST_F(ProfileMTest, Copies) {
    ProfileM* m = makeCycle(2, ProfileM::REVERSE_LOOP, 2, 3, 0);
    m->setRandomSeed(9);
    auto* lib = new ProfileL(&scene, "Lib");
    lib->setLibIdx(4);
    m->addProfile(lib);
    m->addProfileName("Gone");
    setAnimatedProfileFrame(&scene, 4);
    ASSERT_EQ(m->getLastIndex(), 3);
    auto expectSettings = [](const ProfileM& c) {
        EXPECT_EQ(c.getCycleOption(), ProfileM::REVERSE_LOOP);
        EXPECT_EQ(c.getChangeCounter(), 2);
        EXPECT_EQ(c.getStartFrame(), 3);
        EXPECT_FALSE(c.getShowBeforeStart());
        EXPECT_EQ(c.getRandomSeed(), 9);
        EXPECT_EQ(c.getLastIndex(), -1);
    };
    auto namesOf = [](const ProfileM& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.getProfileNameCount(); ++i)
            out.push_back(c.getProfileName(i).getName());
        return out;
    };

    {
        SCOPED_TRACE("under a name: the same handles");
        ProfileM copy(&scene, "Copy", *m);
        expectSettings(copy);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(copy.getProfileName(i), m->getProfileName(i));
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(copy.getSwitchPort(m->getPort(i)->getName())->getTarget(), nullptr);
    }
    {
        SCOPED_TRACE("mode 0 into an empty scene: profiles copied as their own kind");
        SceneX other;
        ProfileM copy(&other, *m, 0);
        expectSettings(copy);
        EXPECT_EQ(namesOf(copy), (std::vector<std::string>{"P0", "P1", "Lib", "defaultProfileI"}));
        auto* p1 = dynamic_cast<ProfileI*>(copy.getListedProfile(1));
        ASSERT_NE(p1, nullptr);
        EXPECT_EQ(p1->getScene(), &other);
        EXPECT_TRUE(*p1->getOutline() == *m->getListedProfile(1)->getOutline());
        auto* lib2 = dynamic_cast<ProfileL*>(copy.getListedProfile(2));
        ASSERT_NE(lib2, nullptr);
        EXPECT_EQ(lib2->getLibIdx(), 4);
        EXPECT_EQ(copy.getListedProfile(3), nullptr);
        EXPECT_EQ(getProfileCount(other), 4);  // three copies and the cycle
    }
    {
        SCOPED_TRACE("mode 0 over a scene holding the names: those profiles are updated");
        SceneX other;
        ProfileI* old = makeProfile("P0", 99, &other);
        ProfileM copy(&other, *m, 0);
        EXPECT_EQ(copy.getListedProfile(0), old);
        EXPECT_TRUE(*old->getOutline() == squareOutline(10));
    }
    {
        SCOPED_TRACE("mode 1 in the same scene: the same names");
        ProfileM copy(&scene, *m, 1);
        EXPECT_STREQ(copy.getName(), "Cycle.1");
        EXPECT_EQ(namesOf(copy), (std::vector<std::string>{"P0", "P1", "Lib", "defaultProfileI"}));
        EXPECT_EQ(copy.getListedProfile(0), m->getListedProfile(0));
        EXPECT_EQ(copy.getListedProfile(2), lib);
    }
    {
        SCOPED_TRACE("mode 2 in the same scene: every listed profile duplicated");
        const int before = getProfileCount(scene);
        auto* copy = new ProfileM(&scene, *m, 2);
        EXPECT_EQ(namesOf(*copy),
                  (std::vector<std::string>{"P0.1", "P1.1", "Lib.1", "defaultProfileI"}));
        EXPECT_NE(copy->getListedProfile(0), m->getListedProfile(0));
        EXPECT_TRUE(*copy->getListedProfile(0)->getOutline() ==
                    *m->getListedProfile(0)->getOutline());
        EXPECT_EQ(getProfileCount(scene), before + 4);
        for (int i = 2; i >= 0; --i)
            delete copy->getListedProfile(i);
        delete copy;
    }
    {
        SCOPED_TRACE("mode 5: the handles unchanged");
        SceneX other;
        ProfileM copy(&other, *m, 5);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(copy.getProfileName(i), m->getProfileName(i));
        EXPECT_EQ(copy.getListedProfile(0), m->getListedProfile(0));
    }
    {
        SCOPED_TRACE("assignment: overwrite what this scene holds, copy what it lacks");
        SceneX other;
        ProfileI* old = makeProfile("P1", 77, &other);
        ProfileM target(&other, "T");
        target.addProfileName("Stale");
        target = *m;
        EXPECT_EQ(target.getLastIndex(), 3);
        EXPECT_EQ(target.getCycleOption(), ProfileM::REVERSE_LOOP);
        EXPECT_EQ(namesOf(target),
                  (std::vector<std::string>{"P0", "P1", "Lib", "defaultProfileI"}));
        EXPECT_EQ(target.getListedProfile(1), old);
        EXPECT_TRUE(*old->getOutline() == squareOutline(20));
        EXPECT_EQ(target.getListedProfile(0)->getScene(), &other);
        const ProfileM& same = target;
        target = same;  // assigning itself keeps the list
        EXPECT_EQ(target.getProfileNameCount(), 4);
    }
}
