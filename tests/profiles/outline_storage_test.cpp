// Outline arrays cut from shared slabs while a batch is open: where they come from, and that
// each keeps its contents whatever happens to the arrays, batches and threads around it.

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "profiles/input_profile2.h"
#include "profiles/outline_storage.h"

namespace {

std::ptrdiff_t distance(const void* a, const void* b) {
    const auto x = reinterpret_cast<std::intptr_t>(a), y = reinterpret_cast<std::intptr_t>(b);
    return x > y ? x - y : y - x;
}

// A curve of n points whose positions encode a tag, and the check that they still do.
Curve2 taggedCurve(int n, double tag) {
    Curve2 curve(Curve2::Bezier);
    curve.points().setCapacity(n);
    for (int i = 0; i < n; ++i)
        curve.addPoint(tag, double(i));
    return curve;
}

bool hasTag(const Curve2& curve, int n, double tag) {
    if (curve.getPointCount() != n) return false;
    for (int i = 0; i < n; ++i) {
        if (curve.getPoint(i)[0] != tag || curve.getPoint(i)[1] != double(i)) return false;
    }
    return true;
}

TEST(OutlineStorage, ArraysOfABatchShareSlabsAndOthersAreOwnBlocks) {
    std::vector<Curve2> batched, single;
    batched.reserve(5);
    single.reserve(4);
    {
        OutlineStorage::Batch batch;
        for (int i = 0; i < 4; ++i)
            batched.push_back(taggedCurve(3, i));
        // An array too large for a slab is a block of its own, batch or not.
        batched.push_back(taggedCurve(int(OutlineStorage::kSlabBytes / sizeof(Curve2Point)), 9));
    }
    for (int i = 0; i < 4; ++i)
        single.push_back(taggedCurve(3, i));
    // Consecutive small arrays of a batch lie within one slab, a header apart.
    for (int i = 1; i < 4; ++i) {
        EXPECT_LT(distance(batched[i].points().data(), batched[i - 1].points().data()),
                  std::ptrdiff_t(256));
    }
    for (const std::vector<Curve2>* curves : {&batched, &single}) {
        for (const Curve2& curve : *curves) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(curve.points().data()) % 16, 0u);
        }
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(hasTag(batched[i], 3, i));
        EXPECT_TRUE(hasTag(single[i], 3, i));
    }
}

TEST(OutlineStorage, ArraysKeepTheirContentsWhileSlabsAreReused) {
    // Outlines built in one batch; most are freed, a few kept, one freed on another thread.
    std::vector<InputProfile2> kept(3);
    InputProfile2 elsewhere;
    {
        OutlineStorage::Batch batch;
        std::vector<Curve2> scratch;
        for (int round = 0; round < 2000; ++round) {
            InputProfile2 outline;
            CompositeCurve2 composite;
            composite.appendCurve(taggedCurve(5, round));
            outline.appendComposite(composite);
            if (round % 700 == 0) {
                kept[round / 700] = std::move(outline);
            } else if (round == 1999) {
                elsewhere = std::move(outline);
            } else {
                scratch.push_back(taggedCurve(7, -round));  // grows and frees along the way
            }
        }
    }
    std::thread([&] { elsewhere = InputProfile2(); }).join();
    // Later batches, nested, cut many arrays from whatever slabs are free.
    {
        OutlineStorage::Batch outer;
        std::vector<Curve2> more;
        {
            OutlineStorage::Batch inner;
            for (int i = 0; i < 3000; ++i)
                more.push_back(taggedCurve(4, 1e6 + i));
        }
        for (int i = 0; i < 3000; ++i)
            more.push_back(taggedCurve(4, 2e6 + i));
        for (int i = 0; i < 6000; ++i)
            ASSERT_TRUE(hasTag(more[i], 4, (i < 3000 ? 1e6 : 2e6 - 3000) + i)) << i;
    }
    for (int k = 0; k < 3; ++k) {
        const Curve2* curve = kept[k].getComposite(0)->getCurve(0);
        ASSERT_NE(curve, nullptr);
        EXPECT_TRUE(hasTag(*curve, 5, k * 700)) << k;
    }
}

}  // namespace
