// A font's outlines wait as contours until a slot is first read: reading gives what building the
// outline at once gives, a later glyph replaces an earlier one, copies keep what waits, and
// readers on several threads see each slot built once.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "text/glyph_outline_builder.h"
#include "text/glyph_outlines.h"

namespace {

using tolbrent::GlyphContour;
using tolbrent::GlyphContourArray;
using tolbrent::GlyphContourKind;
using tolbrent::GlyphOutlineBuilder;
using tolbrent::GlyphOutlines;
using tolbrent::GlyphPoint;

constexpr double kScale = 1.0 / 1000;

// A quadratic contour (first point repeated at the end) around a box of the given size, with a
// run of two control points on its top so that it holds Linear and Bezier pieces.
GlyphContourArray contours(int size) {
    const std::vector<GlyphPoint> points = {
        {0, 0, 1},        {size, 0, 1},        {size, size, 0},
        {size / 2, size + 40, 0}, {0, size, 1}, {0, 0, 1}};
    GlyphContourArray result;
    GlyphContour contour;
    for (const GlyphPoint& p : points)
        contour.append(p);
    result.append(contour);
    return result;
}

InputProfile2 builtAtOnce(const GlyphContourArray& glyph) {
    InputProfile2 outline;
    GlyphOutlineBuilder().build(glyph, kScale, GlyphContourKind::Quadratic, outline);
    return outline;
}

TEST(GlyphOutlines, WaitingSlotsAreBuiltWhenFirstReadAsBuildingAtOnceWould) {
    GlyphOutlines outlines;
    outlines.setCount(3);
    outlines.setGlyph(1, contours(500), kScale, GlyphContourKind::Quadratic);
    outlines.setGlyph(2, contours(700), kScale, GlyphContourKind::Quadratic);
    EXPECT_EQ(outlines.waitingCount(), 2);

    const InputProfile2& first = outlines[1];
    EXPECT_EQ(outlines.waitingCount(), 1);
    ASSERT_GT(first.getCompositeCount(), 0);
    EXPECT_EQ(first, builtAtOnce(contours(500)));
    EXPECT_EQ(&outlines[1], &first) << "a built slot stays where it is";

    int slots = 0;
    for (const InputProfile2& outline : outlines) {
        (void)outline;
        ++slots;
    }
    EXPECT_EQ(slots, 3);
    EXPECT_EQ(outlines.waitingCount(), 0);
    EXPECT_EQ(outlines[2], builtAtOnce(contours(700)));
    EXPECT_EQ(outlines[0].getCompositeCount(), 0);
}

TEST(GlyphOutlines, ReplacingEmptyingAndDroppingSlotsSettleWhatWaits) {
    GlyphOutlines outlines;
    outlines.setCount(3);
    outlines.setGlyph(1, contours(500), kScale, GlyphContourKind::Quadratic);
    outlines.setGlyph(1, contours(900), kScale, GlyphContourKind::Quadratic);
    EXPECT_EQ(outlines.waitingCount(), 1) << "the later glyph replaces the waiting one";
    EXPECT_EQ(outlines[1], builtAtOnce(contours(900)));

    outlines.setGlyph(1, GlyphContourArray(), kScale, GlyphContourKind::Quadratic);
    EXPECT_EQ(outlines.waitingCount(), 0);
    EXPECT_EQ(outlines[1].getCompositeCount(), 0) << "no contours empty a built slot";

    outlines.setGlyph(2, contours(500), kScale, GlyphContourKind::Quadratic);
    outlines.setCount(2);
    EXPECT_EQ(outlines.waitingCount(), 0) << "a slot cut off waits no more";
    outlines.setCount(3);
    EXPECT_EQ(outlines[2].getCompositeCount(), 0) << "a slot added again is empty";
    outlines.setCount(4);
    outlines.setGlyph(3, contours(800), kScale, GlyphContourKind::Quadratic);
    EXPECT_EQ(outlines.waitingCount(), 1) << "a slot added after others waited can wait too";
    EXPECT_EQ(outlines[3], builtAtOnce(contours(800)));

    outlines.setGlyph(0, contours(500), kScale, GlyphContourKind::Quadratic);
    outlines.clearAll();
    EXPECT_EQ(outlines.waitingCount(), 0);
    EXPECT_EQ(outlines.count(), 4);
    EXPECT_EQ(outlines[0].getCompositeCount(), 0);
    EXPECT_EQ(outlines[3].getCompositeCount(), 0);
}

TEST(GlyphOutlines, CopiesKeepWaitingSlotsAndBuildThemTheSame) {
    GlyphOutlines source;
    source.setCount(2);
    source.setGlyph(0, contours(500), kScale, GlyphContourKind::Quadratic);
    source.setGlyph(1, contours(600), kScale, GlyphContourKind::Quadratic);
    (void)source[0];

    GlyphOutlines copy(source);
    EXPECT_EQ(copy.waitingCount(), 1);
    GlyphOutlines assigned;
    assigned = source;
    EXPECT_EQ(assigned.waitingCount(), 1);
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(copy[slot], source[slot]) << slot;
        EXPECT_EQ(assigned[slot], source[slot]) << slot;
    }
}

// Readers on several threads, each through its own order of slots: every reader sees every slot
// built, equal to building it at once.
TEST(GlyphOutlines, ReadersOnSeveralThreadsSeeEverySlotBuiltOnce) {
    constexpr int kSlots = 64;
    constexpr int kReaders = 4;
    GlyphOutlines outlines;
    outlines.setCount(kSlots);
    for (int slot = 0; slot < kSlots; ++slot)
        outlines.setGlyph(slot, contours(300 + slot), kScale, GlyphContourKind::Quadratic);

    const GlyphOutlines& shared = outlines;
    std::vector<std::vector<const InputProfile2*>> seen(kReaders);
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            for (int k = 0; k < kSlots; ++k) {
                const int slot = (k * (2 * r + 1) + r) % kSlots;
                seen[r].push_back(&shared[slot]);
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();

    EXPECT_EQ(outlines.waitingCount(), 0);
    for (int slot = 0; slot < kSlots; ++slot)
        EXPECT_EQ(outlines[slot], builtAtOnce(contours(300 + slot))) << slot;
    for (int r = 0; r < kReaders; ++r) {
        for (int k = 0; k < kSlots; ++k) {
            const int slot = (k * (2 * r + 1) + r) % kSlots;
            EXPECT_EQ(seen[r][k], &outlines[slot]) << "reader " << r << " slot " << slot;
        }
    }
}

}  // namespace
