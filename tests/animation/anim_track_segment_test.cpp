// The segment base through a small pose-like segment: the shared lines and child blocks, the
// version check, descriptions, frame ranges, copies, the text report and motion paths.

#include "animation/anim_track_segment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/animation/anim_fixture.h"
#include "tests/animation/test_segment.h"

namespace {

class AnimTrackSegmentTest : public AnimSceneTest {
  protected:
    TestSegment* segment(int start, int duration, SceneX* in = nullptr) {
        auto* s = new TestSegment(in ? in : &scene);
        s->setFrameStart(start);
        s->setDuration(duration);
        owned.append(s);
        return s;
    }
    ~AnimTrackSegmentTest() override {
        for (TestSegment* s : owned)
            delete s;
    }
    PtrArray<TestSegment*> owned;
};

std::string withSharedLines(const std::string& lines) {
    return "begin TestSegment\n" + lines + "end TestSegment\n";
}

PtrArray<uint8_t> flags(int n, uint8_t value = 1) {
    PtrArray<uint8_t> out;
    for (int i = 0; i < n; ++i)
        out.append(value);
    return out;
}

}  // namespace

TEST_F(AnimTrackSegmentTest, NewSegmentWritesTheSharedLines) {
    TestSegment* s = segment(0, 30);
    const std::string text = blockText(*s);
    const std::string head =
        "begin TestSegment\n"
        " animVersion \"5.0\"\n"
        " frameStart 0\n"
        " frameEnd 29\n"
        " parentNode \"\" 1\n"
        " parentMatrix  \n"
        "    0  0  0  0  \n"
        "    0  0  0  0  \n"
        "    0  0  0  0  \n"
        "    0  0  0  0  \n"
        " description \"\"\n"
        " begin FragmentationParams\n";
    // Every piece of the matrix is indented by the stream; the reader takes sixteen numbers.
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find(" end FragmentationParams\nend TestSegment\n"), std::string::npos);
}

TEST_F(AnimTrackSegmentTest, SegmentWithGroupsAndCachesSavedAndReloadedEqual) {
    TestMeshObject* a = object("A");
    TestMeshObject* b = object("B");
    TestMeshObject* parent = object("Track Node");
    TestSegment* s = segment(12, 48);
    NameRef parentName(scene.getNameTable(), parent->getName());
    Matrix4 m;
    m.at(3, 0) = 2.5;
    s->setParent(&parentName, m, false);
    s->setDescription("fly in");
    s->getFragmentationParams().Enabled = 1;
    s->getFragmentationParams().chops[0].NumSlices = 7;
    AnimGroup* group = s->addGroup("Word 1");
    group->addMember(a);
    group->addMember(b);
    AnimElementCache* ca = s->addElementCache();
    ca->setObject(a);
    ca->setParent(parent);
    AnimElementCache* cg = s->addElementCache();
    cg->setGroup(group->getGroupNode());
    cg->setTweakTransform(Transform());
    const std::string text = blockText(*s);

    TestSegment* again = segment(0, 1);
    const LoadResult load = readBlockInto(text, *again);
    ASSERT_EQ(load.failures, 0) << load.errors;
    EXPECT_TRUE(again->getNeedsUpdate());
    EXPECT_EQ(again->getFrameStart(), 12);
    EXPECT_EQ(again->getDuration(), 48);
    EXPECT_EQ(again->getParentMatrix(), m);
    EXPECT_FALSE(again->getParentFlag());
    EXPECT_STREQ(again->getDescription(), "fly in");
    EXPECT_EQ(again->getFragmentationParams(), s->getFragmentationParams());
    ASSERT_EQ(again->getGroups().count(), 1);
    ASSERT_EQ(again->getElementCaches().count(), 2);
    EXPECT_EQ(again->getElementCaches()[0]->getObject(), a);
    EXPECT_EQ(again->getGroups()[0]->getGroupNode(), group->getGroupNode());
    EXPECT_EQ(blockText(*again), text);
}

TEST_F(AnimTrackSegmentTest, NewerVersionsAreRefused) {
    struct Case {
        const char* version;
        bool loads;
        int major, minor;
    };
    for (const Case& c : {Case{"5.5", true, 5, 5}, Case{"5.6", false, 0, 0},
                          Case{"6.0", false, 0, 0}, Case{"3.2", true, 3, 2},
                          Case{"4", true, 4, 0}}) {
        fake.messages.clear();
        TestSegment* s = segment(0, 10);
        const LoadResult load =
            readBlockInto(withSharedLines(std::string("animVersion \"") + c.version + "\"\n"), *s);
        EXPECT_EQ(load.failures, c.loads ? 0 : 1) << c.version;
        EXPECT_EQ(fake.messages.size(), c.loads ? 0u : 1u) << c.version;
        if (c.loads) {
            EXPECT_EQ(s->getVersionMajor(), c.major) << c.version;
            EXPECT_EQ(s->getVersionMinor(), c.minor) << c.version;
        } else {
            EXPECT_EQ(fake.messages[0], AnimTrackSegment::kIncompatibleMessage);
        }
    }
    // The caches of an older segment convert their data by its version.
    TestSegment* old = segment(0, 10);
    ASSERT_EQ(readBlockInto(withSharedLines("animVersion \"4.0\"\n"
                                            "begin AnimElementCache\n"
                                            "tweakOrigin 1 1 1\n"
                                            "end AnimElementCache\n"),
                            *old)
                  .failures,
              0);
    EXPECT_EQ(old->getElementCaches()[0]->getTweakTransform().getOrigin(), (Vector3{0, 0, 0}));
}

TEST_F(AnimTrackSegmentTest, DescriptionsCanAlwaysBeQuoted) {
    TestSegment* s = segment(0, 1);
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {Case{"say \"hi\"", "say 'hi'"}, Case{"tab\there", "tab_here"},
                          Case{"line\rbreak", "line_break"}, Case{std::string(300, 'x'),
                                                                  std::string(255, 'x')}}) {
        s->setDescription(c.in.c_str());
        EXPECT_EQ(std::string(s->getDescription()), c.out);
    }
    s->setDescription("say \"hi\"");
    TestSegment* again = segment(0, 1);
    ASSERT_EQ(readBlockInto(blockText(*s), *again).failures, 0);
    EXPECT_STREQ(again->getDescription(), "say 'hi'");
}

TEST_F(AnimTrackSegmentTest, ADescriptionEndingInABackslashKeepsTheBlockWhole) {
    // Unescaped, the backslash took the closing quote with it: the rest of the block read as the
    // description, the groups were lost and the reader had to recover.
    TestMeshObject* a = object("A");
    for (const char* description : {"Move to C:\\", "C:\\dir\\\\", "\\"}) {
        TestSegment* s = segment(3, 10);
        s->setDescription(description);
        s->addGroup("Word 1")->addMember(a);
        const std::string text = blockText(*s);
        TestSegment* again = segment(0, 1);
        const LoadResult load = readBlockInto(text, *again);
        EXPECT_EQ(load.errors, "") << text;
        EXPECT_STREQ(again->getDescription(), description);
        ASSERT_EQ(again->getGroups().count(), 1) << text;
        EXPECT_EQ(blockText(*again), text);
    }
}

TEST_F(AnimTrackSegmentTest, FrameRangeFollowsTheLines) {
    struct Case {
        const char* lines;
        int start, duration;
    };
    for (const Case& c : {Case{"frameStart 10\nframeEnd 10\n", 10, 1},
                          Case{"frameEnd 30\nframeStart 10\n", 10, 31},  // end read first
                          Case{"frameStart 20\nframeEnd 10\n", 20, -9},  // reversed: kept
                          Case{"frameStart 5.9\nframeEnd 7.9\n", 5, 3},
                          Case{"frameStart -2147483648\nframeEnd 2147483647\n", INT32_MIN,
                               INT32_MAX}}) {
        TestSegment* s = segment(0, 1);
        ASSERT_EQ(readBlockInto(withSharedLines(c.lines), *s).failures, 0) << c.lines;
        EXPECT_EQ(s->getFrameStart(), c.start) << c.lines;
        EXPECT_EQ(s->getDuration(), c.duration) << c.lines;
        EXPECT_TRUE(s->getNeedsUpdate());
    }
    TestSegment* one = segment(10, 1);
    EXPECT_NE(blockText(*one).find(" frameEnd 10\n"), std::string::npos);
    std::string report;
    one->dump(report);
    EXPECT_EQ(report.substr(0, report.find('\n')), "POSE -- Start Frame 10 -- End Frame 10");
}

TEST_F(AnimTrackSegmentTest, ReportListsElementsThatStillExist) {
    TestMeshObject* a = object("A");
    TestMeshObject* gone = object("Gone");
    a->setStateFlag(Object::kStateHasFragments, true);
    a->setStateFlag(Object::kStateAnimateFragments, false);
    a->getTransform().setTranslate({1, 2, 3});
    TestSegment* s = segment(0, 5);
    s->transition = true;
    s->addElementCache()->setObject(gone);
    AnimElementCache* c = s->addElementCache();
    c->setObject(a);
    Transform start;
    start.setOrigin({0.05, 0, 0});  // a small origin still counts as the identity
    c->setStartTransform(start);
    deleteSceneMember(gone);
    std::string report;
    s->dump(report);
    EXPECT_EQ(report,
              "TRANSITION -- Start Frame 0 -- End Frame 4\n"
              "\n"
              "------------------------- A\n"
              "\tParent: <none>\n"
              "\tStart Transform - Identity\n"
              "\tTweak Transform - Identity\n"
              "\tLocal Transform\n"
              "\t\to: 0 0 0\n"
              "\t\tt: 1 2 3\n"
              "\t\tr: 0 0 0\n"
              "\t\ts: 1 1 1\n"
              "\tHas Fragments (Animate Object)\n"
              "\n");
}

TEST_F(AnimTrackSegmentTest, CopiesReenterNamesInTheirScene) {
    TestMeshObject* a = object("A");
    groupNode("G");
    TestSegment* s = segment(3, 9);
    s->setSelected(true);
    s->setDescription("d");
    s->addGroup("G")->addMember(a);
    s->addElementCache()->setObject(a);
    NameRef parent(scene.getNameTable(), "Track Node");
    s->setParent(&parent, Matrix4(), true);

    TestSegment* copy = segment(0, 1, &other);
    copy->assign(*s);
    EXPECT_EQ(copy->getScene(), &scene);  // the scene is copied too
    EXPECT_TRUE(copy->isSelected());
    EXPECT_EQ(copy->getFrameEnd(), 11);
    EXPECT_EQ(blockText(*copy), blockText(*s));

    // Across scenes: the source's nodes became new ones there.
    TestMeshObject* a2 = object("A copy", &other);
    TestSegment* target = segment(3, 9, &other);
    target->addGroup("G");
    target->addElementCache()->setObject(object("A", &other));
    PtrArray<DAGNode*> oldNodes, newNodes;
    oldNodes.append(a);
    newNodes.append(a2);
    PtrArray<AnimGroup*> oldGroups;
    NameRefArray newGroupNames;
    s->warp = true;
    target->copyFromOtherScene(nullptr, nullptr, *s, oldNodes, newNodes, oldGroups,
                               newGroupNames);
    EXPECT_STREQ(target->getDescription(), "d");
    EXPECT_STREQ(target->getParentNode().getName(), "Track Node");
    EXPECT_EQ(target->getParentNode().getTable(), other.getNameTable());
    EXPECT_EQ(target->warpsTaken, 0);  // the target has no warp of its own
    target->warp = true;
    target->copyFromOtherScene(nullptr, nullptr, *s, oldNodes, newNodes, oldGroups,
                               newGroupNames);
    EXPECT_EQ(target->warpsTaken, 1);
}

TEST_F(AnimTrackSegmentTest, InheritanceRunsDownThroughGroups) {
    TestMeshObject* a = object("A");
    TestMeshObject* b = object("B");
    TestSegment* s = segment(0, 10);
    AnimGroup* line = s->addGroup("Line");
    AnimGroup* word = s->addGroup("Word");
    line->addMember(word->getGroupNode());
    word->addMember(a);
    // A damaged file: the word also holds the line.
    word->addMember(line->getGroupNode());
    AnimElementCache* cl = s->addElementCache();
    cl->setGroup(line->getGroupNode());
    cl->setObject(nullptr);
    AnimElementCache* cw = s->addElementCache();
    cw->setGroup(word->getGroupNode());
    cw->setObject(word->getGroupNode());
    AnimElementCache* ca = s->addElementCache();
    ca->setObject(a);
    AnimElementCache* cb = s->addElementCache();
    cb->setObject(b);
    s->setIsInheritedRecursive(*cl, false);
    EXPECT_FALSE(cl->getIsInherited());
    EXPECT_FALSE(cw->getIsInherited());
    EXPECT_FALSE(ca->getIsInherited());
    EXPECT_TRUE(cb->getIsInherited());

    AStringArray names;
    s->collectGroupNames(names);
    ASSERT_EQ(names.count(), 2);
    EXPECT_STREQ(names[1].c_str(), "Word");
}

TEST_F(AnimTrackSegmentTest, MotionPathsRecordedKeptAndCancelled) {
    TestSegment* empty = segment(0, 10);
    EXPECT_TRUE(empty->hasMotionPath(0));

    TestMeshObject* a = object("A");
    a->getTransform().setTranslate({1, 0, 0});
    TestSegment* s = segment(5, 10);
    s->addElementCache()->setObject(a);
    s->addElementCache();  // no node: nothing to record
    EXPECT_TRUE(s->recordMotionPaths(5, flags(2), flags(2), false));
    EXPECT_TRUE(s->recordMotionPaths(6, flags(2), flags(2), false));
    EXPECT_EQ(s->getElementCaches()[0]->getMotionPathPoints().count(), 2);
    EXPECT_EQ(*s->getElementCaches()[0]->getMotionPathPoint(1), (Vector3{1, 0, 0}));
    EXPECT_FALSE(s->hasMotionPath(1));
    EXPECT_FALSE(s->hasMotionPath(7));
    // The first frame again: emptied, unless the paths are kept.
    s->recordMotionPaths(5, flags(2), flags(2), true);
    EXPECT_EQ(s->getElementCaches()[0]->getMotionPathPoints().count(), 3);
    s->recordMotionPaths(5, flags(2), flags(2), false);
    EXPECT_EQ(s->getElementCaches()[0]->getMotionPathPoints().count(), 1);
    s->recordMotionPaths(7, flags(2, 0), PtrArray<uint8_t>(), false);  // nothing flagged
    EXPECT_EQ(s->getElementCaches()[0]->getMotionPathPoints().count(), 1);

    // 30 frames of 100 elements: Escape polled at elements 0, 10, 20...; held down at the third
    // poll, the run stops and every path is emptied.
    TestSegment* longRun = segment(0, 30);
    for (int i = 0; i < 100; ++i)
        longRun->addElementCache()->setObject(a);
    fake.escapePolls = 0;
    EXPECT_TRUE(longRun->recordMotionPaths(0, flags(100), flags(100), false));
    EXPECT_EQ(fake.escapePolls, 10);
    fake.escapePolls = 0;
    fake.escapeAfter = 2;
    EXPECT_FALSE(longRun->recordMotionPaths(1, flags(100), flags(100), false));
    EXPECT_EQ(fake.escapePolls, 3);
    for (AnimElementCache* c : longRun->getElementCaches())
        EXPECT_EQ(c->getMotionPathPoints().count(), 0);
}
