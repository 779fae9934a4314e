#pragma once
// A scene for the pose application and transition tests: a text of "letters" (mesh objects with
// box meshes of chosen sizes) under a text-block null under a track's node, as a text stands in
// the program, poses holding them in arrangements of their own, and a track-like list of segments
// (pose, transition, pose, ...) prepared as a track prepares them. The segments' elements are the
// null, then the letters: letter i is element i + 1.

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_transition.h"
#include "tests/animation/anim_fixture.h"
#include "tests/objects/test_meshes.h"

// A box from lo to hi as two rectangles (its front and back), enough for its bounds.
inline PackedObjDB letterMesh(const Vector3& lo, const Vector3& hi) {
    PackedObjDB mesh;
    addTestRectangle(mesh, lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1], lo[2]);
    addTestRectangle(mesh, lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1], hi[2]);
    return mesh;
}

inline Transform placedAt(const Vector3& t, const Vector3& r = {0, 0, 0},
                          const Vector3& s = {1, 1, 1}) {
    Transform out("trs", "xyz");
    out.setTranslate(t);
    out.setRotate(r);
    out.setScale(s);
    return out;
}

// Every element of the matrix bitwise equal.
inline bool sameBits(const Matrix4& a, const Matrix4& b) {
    return std::memcmp(a.m.data(), b.m.data(), sizeof(double) * 16) == 0;
}

inline bool finiteMatrix(const Matrix4& m) {
    for (double v : m.m) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

class TransitionSceneTest : public AnimSceneTest {
  protected:
    ~TransitionSceneTest() override { startOver(); }

    // No segments and no letters (the old text stays in the scene, hidden, apart from any
    // segment).
    void startOver() {
        for (AnimTrackSegment* s : segments)
            delete s;
        segments.clear();
        if (text) text->setVisible(false);
        text = nullptr;
        letters.clear();
        elements.clear();
    }

    // A letter w wide, h high and d deep, its box centred on its own x axis and standing on y = 0.
    TestMeshObject* letter(const std::string& name, double w = 2.0, double h = 2.0,
                           double d = 1.0) {
        if (!text) {
            // As in the program, the text hangs under its track's node, which stands under the
            // root: so its letters are the top-level elements.
            if (!trackNode) {
                trackNode = object("Track");
                trackNode->linkParent(scene.getRoot());
            }
            text = new TestTextBlockNull(&scene, ("Text" + std::to_string(++texts)).c_str());
            text->linkParent(trackNode);
            elements.append(text);
        }
        TestMeshObject* o = object(name.c_str());
        o->linkParent(text);
        o->setMesh(letterMesh({-w / 2, 0, 0}, {w / 2, h, d}));
        letters.append(o);
        elements.append(o);
        return o;
    }
    AnimElementCache& cacheOf(AnimTrackSegment& segment, int letter) {
        return *segment.getElementCaches()[letter + 1];
    }
    const AnimTransition::ElementRun& runOf(AnimTransition& t, int letter) {
        return t.getElementRuns()[letter + 1];
    }
    void word(int n, double w = 2.0) {
        for (int i = 0; i < n; ++i)
            letter("L" + std::to_string(i), w);
    }

    // A pose of the frames holding the letters where the placement puts letter i.
    template <typename Placement>
    AnimPose* pose(int frameStart, int duration, Placement place) {
        for (int i = 0; i < letters.count(); ++i)
            letters[i]->getTransform() = place(i);
        auto* p = new AnimPose(&scene);
        p->setFrameStart(frameStart);
        p->setDuration(duration);
        p->setObjectElements(elements);
        p->setNeedsUpdate(true);
        segments.append(p);
        return p;
    }
    AnimTransition* transition(int frameStart, int duration) {
        auto* t = new AnimTransition(&scene);
        t->setFrameStart(frameStart);
        t->setDuration(duration);
        t->setObjectElements(elements);
        t->setNeedsUpdate(true);
        segments.append(t);
        return t;
    }

    // Brings the segments up to date as a track does: the poses, then every segment.
    void prepare() {
        for (int i = 0; i < segments.count(); ++i) {
            if (!segments[i]->isTransition()) segments[i]->applyToScene(segments, i, 0);
        }
        for (int i = 0; i < segments.count(); ++i)
            segments[i]->applyToScene(segments, i, 0);
    }

    // The letters' matrices after evaluating the segment at the frame.
    std::vector<Matrix4> matricesAt(AnimTrackSegment& segment, double frame) {
        segment.evaluateAt(frame, false, false);
        std::vector<Matrix4> out;
        for (DAGNode* l : letters)
            out.push_back(l->getTransform().getMatrix());
        return out;
    }

    DAGNode* trackNode = nullptr;
    DAGNode* text = nullptr;
    int texts = 0;
    PtrArray<DAGNode*> letters{0, 10};
    PtrArray<DAGNode*> elements{0, 10};
    PtrArray<AnimTrackSegment*> segments{0, 10};
};
