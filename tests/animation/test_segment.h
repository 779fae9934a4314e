#pragma once
// A segment kind for the tests of the segment base: the shared keywords and child blocks, a warp
// of its own on request, and an evaluation that puts the element nodes at their start
// transforms and records how it was asked.

#include "animation/anim_track_segment.h"
#include "core/command_io.h"
#include "objects/warps/warp_instance.h"

// The smallest segment kind: the shared keywords and child blocks, nothing of its own.
class TestSegment : public AnimTrackSegment {
  public:
    explicit TestSegment(Scene* scene, int trackType = 0) : AnimTrackSegment(scene, trackType) {
        static const bool registered =
            (registerSharedKeywords(classCommandTable<TestSegment>(), &readBegin), true);
        (void)registered;
    }
    CommandTable* getCommandTable() override { return classCommandTable<TestSegment>(); }
    const char* getClassName() override { return "TestSegment"; }
    bool isTransition() const override { return transition; }
    WarpInstance* getAttachedBlock() override { return warp ? &ownWarp : nullptr; }
    // Stands for a kind's arrangement: every element node put at its start transform.
    int evaluateAt(double time, bool startOnly, bool withTweak) override {
        ++evaluations;
        lastTime = time;
        lastStartOnly = startOnly;
        lastWithTweak = withTweak;
        for (AnimElementCache* cache : getElementCaches()) {
            if (cache->getElementNode()) cache->getNodeTransform() = cache->getStartTransform();
        }
        return 0;
    }
    int applyToScene(const PtrArray<AnimTrackSegment*>&, int, int) override {
        ++applications;
        needsUpdate_ = false;
        return 0;
    }
    int setupFrom(int, const AnimTrackSegment&) override { return 0; }
    int rebuildElementCaches(const AnimTrackSegment&) override { return 0; }
    void ensureWarp(const WarpInstance& w) override {
        ownWarp = w;
        warp = true;
        ++warpsTaken;
    }

    static int readBegin(CommandIO& io, TestSegment& segment) {
        char name[256];
        if (io.readToken(name, sizeof name) < 0) return -1;
        const int r = segment.readSharedChildBlock(io, name);
        return r == 1 ? -1 : r;
    }

    bool transition = false;
    bool warp = false;
    int warpsTaken = 0;
    int evaluations = 0;
    int applications = 0;
    double lastTime = -1.0;
    bool lastStartOnly = false;
    bool lastWithTweak = false;
    WarpInstance ownWarp;
};

