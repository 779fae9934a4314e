// Taking nodes out of the tracks (with what hangs below them and their fragment pieces), the
// tracks left empty and the questions before a deletion takes a track along, the recomputation of
// tracks, and element records that follow a node whose transform changed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/anim_element_cache.h"
#include "animation/anim_transition.h"
#include "animation/current_scene_animation.h"
#include "animation/timeline_controls.h"
#include "core/name_ref.h"
#include "objects/object_p.h"
#include "tests/animation/track_fixture.h"

namespace track_removal_test {

// The program's messages as the recorder keeps them, and the questions answered from a list (the
// first button once the list is used up); every question asked is kept.
class QuestionAnswers : public UserMessagesRecorder {
  public:
    int askQuestion(const char* text, const char* button1, const char* button2,
                    vqWindow*) override {
        questions.push_back(text);
        buttons.push_back(std::string(button1) + "/" + button2);
        if (answers.empty()) return 1;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    std::vector<std::string> questions;
    std::vector<std::string> buttons;
    std::vector<int> answers;
};

class TrackRemovalTest : public TrackSceneTest {
  protected:
    // A timeline with one row per track of the scene, in order.
    OrvikMultiTrackControl& timeline() {
        if (!timeline_) {
            timeline_ = std::make_unique<OrvikMultiTrackControl>(manager);
            manager.setTimeline(timeline_.get());
            for (int i = 0; i < getSceneTrackCount(); ++i)
                timeline_->addTrackRow(getSceneTrack(i), -1, false);
        }
        return *timeline_;
    }
    // A track on the node with the elements (its node first), and two poses with a transition
    // between them, each holding every element.
    AnimTrack* posedTrack(DAGNode* trackNode, std::initializer_list<DAGNode*> elements) {
        AnimTrack* t = track((std::string(trackNode->getName()) + "_AnimTrack").c_str());
        t->setTrackNode(trackNode);
        PtrArray<DAGNode*> list = nodeList(elements);
        t->setAssociatedObjects(list);
        t->collectElements(list, -1.0);
        addSegment(*t, 0, 9)->setObjectElements(list);
        addSegment(*t, 10, 19, true)->setObjectElements(list);
        addSegment(*t, 20, 29)->setObjectElements(list);
        return t;
    }
    AnimTrack* posedTrack(const char* name, std::initializer_list<DAGNode*> elements) {
        return posedTrack(placedObject(name, 0.0), elements);
    }
    NameRefArray names(std::initializer_list<const char*> list) {
        NameRefArray out;
        for (const char* name : list)
            out.appendName(scene.getNameTable(), name);
        return out;
    }
    // The names of the track's elements in its list and in every segment, one line each.
    static std::string elementsOf(const AnimTrack& t) {
        std::string out;
        for (const NameRef& name : t.getAssociatedObjects())
            out += std::string(out.empty() ? "" : " ") + name.getName();
        for (const AnimTrackSegment* s : t.getSegments()) {
            out += " |";
            for (const AnimElementCache* c : s->getElementCaches())
                out += std::string(" ") + (c->getObject() ? c->getObject()->getName() : "?");
        }
        return out;
    }
    // The transition of a posed track.
    static const AnimTransition& transitionOf(const AnimTrack& t) {
        return *static_cast<const AnimTransition*>(t.getSegment(1));
    }

    QuestionAnswers user;
    OrvikTrackManager manager;
    std::unique_ptr<OrvikMultiTrackControl> timeline_;
};

// ------------------------------------------------------------------------ removing nodes

TEST_F(TrackRemovalTest, AnObjectLeavesEveryTrackWithWhatHangsBelowIt) {
    // A text object under its track's node: its line and characters go along; another track that
    // also animates a character loses it too; the neighbour stays.
    TestMeshObject* titleNode = placedObject("Title", 0.0);
    TestMeshObject* text = placedObject("text", 0.0, titleNode);
    TestMeshObject* line = placedObject("line", 0.0, text);
    TestMeshObject* h = placedObject("H", 1.0, line);
    TestMeshObject* i = placedObject("i", 2.0, line);
    TestMeshObject* other = placedObject("other", 5.0, titleNode);
    AnimTrack* t = posedTrack(titleNode, {text, line, h, i, other});
    AnimTrack* u = posedTrack("Echo", {i});
    ASSERT_EQ(elementsOf(*t),
              "Title text line H i other | Title text line H i other | Title text line H i "
              "other | Title text line H i other");

    EXPECT_EQ(manager.removeNodesFromTracks(names({"text"})), 0);
    EXPECT_EQ(elementsOf(*t), "Title other | Title other | Title other | Title other");
    EXPECT_EQ(elementsOf(*u), "Echo | Echo | Echo | Echo");
    // The object left its track's hierarchy for the root; its own hierarchy stays whole.
    EXPECT_TRUE(text->getParent()->isRoot());
    EXPECT_EQ(line->getParent(), text);
    EXPECT_EQ(h->getParent(), line);
    EXPECT_EQ(other->getParent(), t->getTrackNode());
}

TEST_F(TrackRemovalTest, FragmentPiecesGoWithTheirObjectButOtherChildrenStay) {
    // The object hangs below another object, so only its own fragment pieces follow it.
    TestMeshObject* rockNode = placedObject("Rock", 0.0);
    TestMeshObject* holder = placedObject("holder", 0.0, rockNode);
    TestMeshObject* rock = placedObject("rock", 0.0, holder);
    rock->setStateFlag(Object::kStateHasFragments, true);
    TestMeshObject* piece1 = placedObject("piece1", 0.0, rock);
    TestMeshObject* piece2 = placedObject("piece2", 0.0, rock);
    TestMeshObject* moss = placedObject("moss", 0.0, rock);
    for (TestMeshObject* piece : {piece1, piece2})
        piece->setStateFlag(Object::kStateIsFragment, true);
    AnimTrack* t = posedTrack(rockNode, {holder, rock, piece1, piece2, moss});

    manager.removeNodesFromTracks(names({"rock"}));
    EXPECT_EQ(elementsOf(*t),
              "Rock holder moss | Rock holder moss | Rock holder moss | Rock "
              "holder moss");
    EXPECT_EQ(rock->getParent(), holder);  // its parent is not at the top of a hierarchy
}

TEST_F(TrackRemovalTest, AGroupStandsForItsChildrenAndUnknownNamesAreSkipped) {
    TestNode* group = groupNode("G");
    group->linkParent(scene.getRoot());
    TestMeshObject* a = placedObject("a", 0.0, group);
    TestMeshObject* b = placedObject("b", 0.0);
    AnimTrack* t = posedTrack("T", {a, b});
    manager.removeNodesFromTracks(names({"G", "nobody"}));
    EXPECT_EQ(elementsOf(*t), "T b | T b | T b | T b");
    EXPECT_EQ(a->getParent(), group);
}

// ------------------------------------------------------------------------ recomputing

TEST_F(TrackRemovalTest, RecomputingPreparesEveryTrackAndKeepsTheSelection) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* b = placedObject("b", 0.0);
    AnimTrack* t = posedTrack("T", {a});
    AnimTrack* u = posedTrack("U", {b});
    scene.addToSelection(b, 0);
    scene.addToSelection(a, 0);
    for (AnimTrack* track : {t, u}) {
        ASSERT_FALSE(transitionOf(*track).isPrepared());
        for (AnimTrackSegment* s : track->getSegments())
            s->setNeedsUpdate(false);  // what the timeline cannot know of an edit elsewhere
    }

    EXPECT_EQ(manager.recomputeTracks(nullptr), 0);
    for (AnimTrack* track : {t, u}) {
        EXPECT_TRUE(transitionOf(*track).isPrepared());
        for (const AnimTrackSegment* s : track->getSegments())
            EXPECT_FALSE(s->getNeedsUpdate());
    }
    ASSERT_EQ(scene.getSelectionCount(), 2);
    EXPECT_EQ(scene.getSelected(0), b);
    EXPECT_EQ(scene.getSelected(1), a);
}

TEST_F(TrackRemovalTest, RecomputingARowRebuildsOnlyThatTrack) {
    AnimTrack* t = posedTrack("T", {placedObject("a", 0.0)});
    AnimTrack* u = posedTrack("U", {placedObject("b", 0.0)});
    timeline();
    EXPECT_EQ(manager.recomputeTracks(manager.getTrackControl(0)), 0);
    EXPECT_TRUE(transitionOf(*t).isPrepared());
    EXPECT_FALSE(transitionOf(*u).isPrepared());
    EXPECT_EQ(manager.recomputeTracks(nullptr), 0);
    EXPECT_TRUE(transitionOf(*u).isPrepared());
}

// ------------------------------------------------------------------------ a node's new transform

TEST_F(TrackRemovalTest, PosesFollowANodeWhoseTransformChanged) {
    TestMeshObject* a = placedObject("a", 0.0);
    AnimTrack* t = posedTrack("T", {a});
    AnimTrack* u = posedTrack("U", {a});
    // The second pose holds a 4 units further along and turned by 30 degrees.
    for (AnimTrack* track : {t, u}) {
        AnimElementCache* cache = track->getSegment(2)->findCacheOfObject(a);
        Transform start = cache->getStartTransform();
        start.setTranslate({4.0, 0.0, 0.0});
        start.setRotate({0.0, 0.0, 30.0});
        cache->setStartTransform(start);
    }
    manager.recomputeTracks(nullptr);

    // The node is rebuilt about a new origin, with a translation that keeps it in place.
    const Transform previous = a->getTransform();
    Transform rebuilt = previous;
    rebuilt.setOrigin({2.0, 1.0, 0.0});
    rebuilt.setTranslate({-2.0, -1.0, 0.0});
    a->getTransform() = rebuilt;
    manager.updateNodeInSegments(a, previous);

    for (AnimTrack* track : {t, u}) {
        const Transform& first = track->getSegment(0)->findCacheOfObject(a)->getStartTransform();
        const Transform& second = track->getSegment(2)->findCacheOfObject(a)->getStartTransform();
        EXPECT_EQ(first.getOrigin(), (Vector3{2.0, 1.0, 0.0}));
        EXPECT_EQ(first.getTranslate(), (Vector3{-2.0, -1.0, 0.0}));
        EXPECT_EQ(second.getOrigin(), (Vector3{2.0, 1.0, 0.0}));
        EXPECT_EQ(second.getTranslate(), (Vector3{2.0, -1.0, 0.0}));
        EXPECT_EQ(second.getRotate(), (Vector3{0.0, 0.0, 30.0}));
        for (const AnimTrackSegment* s : track->getSegments())
            EXPECT_TRUE(s->getNeedsUpdate());
    }
    // Evaluated at the first pose the node stands as rebuilt.
    manager.recomputeTracks(nullptr);
    t->evaluateAtTime(0.0, false, false, false);
    EXPECT_TRUE(a->getTransform().isNear(rebuilt, true, 1e-9));
}

}  // namespace track_removal_test
