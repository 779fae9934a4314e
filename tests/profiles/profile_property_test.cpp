// Material intervals along bevel profiles: editing, comparing, saving and reloading.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/profile_property.h"
#include "tests/profiles/profile_test_util.h"

namespace {

std::vector<MtlInterval> intervalsOf(const ProfilePropertyPart& part) {
    return std::vector<MtlInterval>(part.intervals.begin(), part.intervals.end());
}

ProfilePropertyPart partOf(std::initializer_list<MtlInterval> list) {
    MtlIntervalArray a;
    for (const MtlInterval& iv : list)
        a.append(iv);
    return ProfilePropertyPart(0, a);
}

}  // namespace

TEST(ProfileProperty, LinesReadBackIntoTheWrittenPartition) {
    ProfileProperty p;
    const LoadResult r = readBlockInto(
        "begin ProfileProperty\n mtlInterval 0 0 0.25 2\n"
        " mtlInterval 0 0.25 0.5 0\n mtlInterval 0 0.5 1 1\n"
        " mtlInterval 3 0 0.5 4\n mtlInterval 3 0.5 1 5\nend Whatever\n",
        p);
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(r.finalDepth, 1);  // "end" does not compare the class name
    ASSERT_EQ(p.getPartCount(), 2);
    EXPECT_EQ(intervalsOf(*p.findPart(0)),
              (std::vector<MtlInterval>{{0, 0.25, 2}, {0.25, 0.5, 0}, {0.5, 1, 1}}));
    EXPECT_EQ(intervalsOf(*p.findPart(3)), (std::vector<MtlInterval>{{0, 0.5, 4}, {0.5, 1, 5}}));
    EXPECT_EQ(p.findPart(3)->highlight[0], -1);

    const std::string text = blockText(p);
    EXPECT_EQ(text,
              "begin ProfileProperty\n"
              " mtlInterval 0 0 0.25 2\n"
              " mtlInterval 0 0.25 0.5 0\n"
              " mtlInterval 0 0.5 1 1\n"
              " mtlInterval 3 0 0.5 4\n"
              " mtlInterval 3 0.5 1 5\n"
              "end ProfileProperty\n");
    ProfileProperty again;
    EXPECT_EQ(readBlockInto(text, again).failures, 0);
    EXPECT_EQ(blockText(again), text);
    EXPECT_TRUE(again.isEquivalent(p));
    EXPECT_EQ(intervalsOf(*again.findPart(0)), intervalsOf(*p.findPart(0)));
}

TEST(ProfileProperty, BadLinesFailAndChangeNothing) {
    for (const char* line :
         {"mtlInterval 0 0.6 0.6 1\n", "mtlInterval 0 0.2 1.2 1\n", "mtlInterval 0 -0.1 0.5 1\n",
          "mtlInterval 0 0.2 0.5\n", "mtlInterval x 0.2 0.5 1\n", "mtlInterval 0 nan 0.5 1\n"}) {
        SCOPED_TRACE(line);
        ProfileProperty p;
        const LoadResult r =
            readBlockInto(std::string("begin ProfileProperty\n") + line + "end x\n", p);
        EXPECT_GE(r.failures, 1);
        EXPECT_EQ(p.getPartCount(), 0);
    }
    // Lines out of order or overlapping leave the partition consecutive.
    ProfileProperty p;
    readBlockInto(
        "begin ProfileProperty\n mtlInterval 0 0.5 0.9 1\n mtlInterval 0 0 0.5 2\n"
        " mtlInterval 0 0.5 1 3\nend x\n",
        p);
    const std::vector<MtlInterval> got = intervalsOf(*p.findPart(0));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front().start, 0.0);
    EXPECT_EQ(got.back().end, 1.0);
    for (size_t i = 1; i < got.size(); ++i)
        EXPECT_EQ(got[i].start, got[i - 1].end);
}

TEST(ProfileProperty, EditingBoundaries) {
    // Splitting.
    ProfilePropertyPart part = partOf({{0, 1, 3}});
    EXPECT_EQ(part.splitAt(0.5), 0);
    EXPECT_EQ(intervalsOf(part), (std::vector<MtlInterval>{{0, 0.5, 3}, {0.5, 1, 3}}));
    EXPECT_EQ(part.splitAt(0.5), -1);
    EXPECT_EQ(part.splitAt(1.0), -1);
    EXPECT_EQ(part.findBoundaryAt(0.5), 0);
    EXPECT_EQ(part.findBoundaryAt(1.0), -1);  // the last interval's end is no boundary

    // Where a boundary may go.
    struct Place {
        int i;
        double t;
        bool ok;
        double tAfter;
    } places[] = {
        {0, 0.3, true, 0.3},       {0, 0.001, false, 0.5},   {0, 0.998, false, 0.5},
        {1, 0.3, false, 0.3},      {-1, 0.5, false, 0.5},    {-1, 0.25, true, 0.25},
        {-1, 0.502, false, 0.502}, {-1, 0.503, true, 0.503},
    };
    for (const Place& p : places) {
        double t = p.t;
        EXPECT_EQ(part.canPlaceBoundary(p.i, t), p.ok) << p.i << " " << p.t;
        EXPECT_EQ(t, p.tAfter) << p.i << " " << p.t;
    }

    // Moving: within its intervals the boundary moves; dropped elsewhere the two merge and the
    // interval holding t is split there.
    ProfilePropertyPart three = partOf({{0, 0.25, 1}, {0.25, 0.5, 2}, {0.5, 1, 3}});
    EXPECT_EQ(three.moveBoundary(0, 0.4, -1), 0);
    EXPECT_EQ(intervalsOf(three),
              (std::vector<MtlInterval>{{0, 0.4, 1}, {0.4, 0.5, 2}, {0.5, 1, 3}}));
    EXPECT_EQ(three.moveBoundary(0, 0.75, 7), 0);
    EXPECT_EQ(intervalsOf(three),
              (std::vector<MtlInterval>{{0, 0.5, 7}, {0.5, 0.75, 3}, {0.75, 1, 3}}));
    EXPECT_EQ(three.moveBoundary(2, 0.5, 0), -1);

    // Removing: refused between different materials unless one is taken.
    ProfilePropertyPart two = partOf({{0, 0.5, 1}, {0.5, 1, 2}});
    EXPECT_EQ(two.removeBoundary(0, -1), -1);
    EXPECT_EQ(two.removeBoundary(1, 0), -1);
    EXPECT_EQ(two.removeBoundary(0, 0), 0);
    EXPECT_EQ(intervalsOf(two), (std::vector<MtlInterval>{{0, 1, 2}}));
    ProfilePropertyPart same = partOf({{0, 0.5, 4}, {0.5, 1, 4}});
    EXPECT_EQ(same.removeBoundary(0, -1), 0);
    EXPECT_EQ(intervalsOf(same), (std::vector<MtlInterval>{{0, 1, 4}}));

    same.resetIntervals();
    EXPECT_EQ(intervalsOf(same), (std::vector<MtlInterval>{{0, 1, 0}}));
}

TEST(ProfileProperty, PartsAndComparison) {
    ProfileProperty a;
    EXPECT_EQ(a.addPart(2), 0);
    EXPECT_EQ(a.addPart(2), -1);
    EXPECT_EQ(a.findPart(5), nullptr);
    EXPECT_EQ(intervalsOf(*a.findPart(2)), (std::vector<MtlInterval>{{0, 1, 0}}));
    a.findPart(2)->splitAt(0.4);

    // Materials and keys are not compared; ends within 0.001 are the same.
    ProfileProperty b;
    b.addPart(9);
    b.findPart(9)->splitAt(0.4009);
    b.findPart(9)->intervals[1].mtlIndex = 6;
    EXPECT_TRUE(a.isEquivalent(b));
    b.findPart(9)->intervals[0].end = 0.402;
    EXPECT_FALSE(a.isEquivalent(b));
    ProfileProperty c(a);
    c.findPart(2)->splitAt(0.7);
    EXPECT_FALSE(a.isEquivalent(c));
    c = a;
    EXPECT_TRUE(c.isEquivalent(a));
    c.addPart(3);
    EXPECT_FALSE(c.isEquivalent(a));

    c.reset();
    ASSERT_EQ(c.getPartCount(), 1);
    EXPECT_EQ(c.getPart(0)->partKey, 0);
    EXPECT_EQ(intervalsOf(*c.getPart(0)), (std::vector<MtlInterval>{{0, 1, 0}}));
}
