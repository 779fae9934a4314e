// Taking nodes out of the tracks (with what hangs below them and their fragment pieces), the
// tracks left empty and the questions before a deletion takes a track along, the recomputation of
// tracks, and element records that follow a node whose transform changed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/anim_element_cache.h"
#include "animation/anim_scene_lookup.h"
#include "animation/anim_transition.h"
#include "animation/current_scene_animation.h"
#include "animation/object_selection_services.h"
#include "core/name_ref.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"
#include "tests/objects/test_meshes.h"
#include "text/profile_t.h"
#include "text/text_block.h"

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

// What the track manager asks of the object manager, recorded: the selection it would delete and
// the fragments it would rebuild.
class RemovalServices : public TrackServices, public ObjectSelectionServices {
  public:
    bool clearObjectSelection() override {
        ++selectionClears;
        scene->clearSelection(false);
        return true;
    }
    bool deleteSelectedObjects() override {
        std::string names;
        for (int i = 0; i < scene->getSelectionCount(); ++i)
            names += std::string(names.empty() ? "" : " ") + scene->getSelected(i)->getName();
        deletions.push_back(names);
        return true;
    }
    void rebuildFragments(const PtrArray<Object*>& objects) override {
        std::string names;
        for (const Object* object : objects)
            names += std::string(names.empty() ? "" : " ") + object->getName();
        rebuilt.push_back(names);
    }

    int selectionClears = 0;
    std::vector<std::string> deletions;
    std::vector<std::string> rebuilt;
};

// A character object of a text block: its face is the block's character profile.
class TestCharacter : public TestMeshObject {
  public:
    TestCharacter(Scene* scene, const char* name, TextBlock* block, int index)
        : TestMeshObject(scene, name),
          face_(new ProfileT(scene, (std::string(name) + " face").c_str(), block, index)) {}
    SceneMember* getFaceProfile() override { return face_; }

  private:
    SceneMember* face_;
};

class TrackRemovalTest : public TrackSceneTest {
  protected:
    TrackRemovalTest() : removalScope_(removal), removalSelectionScope_(removal) {
        removal.scene = &scene;
    }

    // A timeline with one row per track of the scene, in order.
    ShownTimeline& timeline() {
        if (!timeline_) {
            timeline_ = std::make_unique<ShownTimeline>(manager);
            manager.setRowsShown(true);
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
    DAGNode* node(const char* name) { return animlookup::findObject(&scene, name); }
    // The transition of a posed track.
    static const AnimTransition& transitionOf(const AnimTrack& t) {
        return *static_cast<const AnimTransition*>(t.getSegment(1));
    }

    // The names of the scene's tracks, in order.
    std::string trackNames() {
        std::string out;
        for (int i = 0; i < getSceneTrackCount(); ++i)
            out += std::string(out.empty() ? "" : " ") + getSceneTrack(i)->getDisplayName();
        return out;
    }
    std::string rowNames() {
        std::string out;
        for (int i = 0; i < manager.getRowCount(); ++i)
            out += std::string(out.empty() ? "" : " ") + manager.getRowTrack(i)->getDisplayName();
        return out;
    }
    // A track of the type on a null of the name, with one pose.
    AnimTrack* bareTrack(const char* name, int type) {
        AnimTrack* t = track((std::string(name) + "_AnimTrack").c_str(), type);
        t->setTrackNode(placedObject(name, 0.0));
        t->setAssociatedObjects(nodeList({}));
        addSegment(*t, 0, 9);
        return t;
    }

    RemovalServices removal;
    ScopedService<AnimationServices> removalScope_;
    ScopedService<ObjectSelectionServices> removalSelectionScope_;
    QuestionAnswers user;
    OrvikTrackManager manager;
    std::unique_ptr<ShownTimeline> timeline_;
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
    EXPECT_EQ(manager.recomputeTracks(manager.getRowTrack(0)), 0);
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

// ------------------------------------------------------------------------ questions before a
// removal empties tracks

TEST_F(TrackRemovalTest, ARemovalAsksOncePerTrackItWouldEmptyAndARefusalStops) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* b = placedObject("b", 0.0);
    TestMeshObject* c = placedObject("c", 0.0);
    posedTrack("T", {a, b});
    posedTrack("U", {c});
    // Without a timeline nothing is asked.
    EXPECT_TRUE(manager.confirmTrackRemovals(-1, names({"a", "b", "c"}), true));
    EXPECT_TRUE(user.questions.empty());
    timeline();
    struct Case {
        int skipped;
        std::initializer_list<const char*> nodes;
        bool ask;
        std::vector<int> answers;
        bool result;
        std::vector<std::string> askedAbout;
    };
    const Case cases[] = {
        {-1, {"a"}, true, {}, true, {}},           // b keeps T
        {-1, {"a", "b"}, true, {1}, true, {"T"}},  // T would be emptied
        {-1, {"a", "b", "c"}, true, {1, 1}, true, {"T", "U"}},
        {-1, {"a", "b", "c"}, true, {2}, false, {"T"}},  // refused: U is not asked about
        {0, {"a", "b", "c"}, true, {1}, true, {"U"}},    // row 0 is skipped
        {-1, {"a", "b", "c"}, false, {}, true, {}},      // not asked: goes on
        {-1, {"U"}, true, {2}, false, {"U"}},            // U's own node is listed
        {-1, {"nobody"}, true, {}, true, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "skipped " << test.skipped << ", first node "
                                        << *test.nodes.begin() << ", ask " << test.ask);
        user.questions.clear();
        user.answers = test.answers;
        EXPECT_EQ(manager.confirmTrackRemovals(test.skipped, names(test.nodes), test.ask),
                  test.result);
        std::vector<std::string> expected;
        for (const std::string& name : test.askedAbout)
            expected.push_back("\rThis operation will remove the track:\r'" + name +
                               "'\r\rContinue?");
        EXPECT_EQ(user.questions, expected);
    }
    EXPECT_EQ(user.buttons.front(), "Yes/No");
    EXPECT_EQ(trackNames(), "T U");  // asking removes nothing
}

// ------------------------------------------------------------------------ tracks left empty

TEST_F(TrackRemovalTest, TracksLeftWithOnlyNullsGoWithTheWarpsThatFollowThem) {
    // The camera track leads the scene's tracks, as the program places it.
    bareTrack("Camera", AnimTrack::kCameraTrack);
    TestMeshObject* emptyNode = placedObject("Empty", 0.0);
    ObjectP* groupNull = ObjectP::createNullObject(&scene, "group", ObjectP::kNullTextBlock);
    groupNull->linkParent(emptyNode);
    ASSERT_EQ(groupNull->getPrimitiveType(), kPrimitiveGroupNull);
    posedTrack(emptyNode, {groupNull});
    bareTrack("Bend", AnimTrack::kWarpTrack);
    posedTrack("Full", {placedObject("real", 0.0)});
    bareTrack("Twist", AnimTrack::kWarpTrack);
    track("Loose_AnimTrack", AnimTrack::kWarpTrack);  // warps nothing
    timeline();
    ASSERT_EQ(rowNames(), "Camera Empty Bend Full Twist Loose_AnimTrack");

    EXPECT_FALSE(manager.removeEmptyTracks(false));
    EXPECT_EQ(rowNames(), "Camera Full Twist");
    EXPECT_EQ(trackNames(), "Camera Full Twist");  // the rows are the tracks
    EXPECT_EQ(node("Empty"), nullptr);  // the track's node went with it
    EXPECT_TRUE(user.questions.empty());
}

// A deletion takes the tracks it empties and no other: a track that held nothing but its node
// before is neither asked about nor removed with them.
TEST_F(TrackRemovalTest, OnlyTheTracksARemovalEmptiesAreAskedAboutAndRemoved) {
    TestMeshObject* a = placedObject("a", 0.0);
    posedTrack("T", {a});
    posedTrack("Spare", {});
    posedTrack("U", {placedObject("c", 0.0)});
    timeline();
    user.answers = {1};
    EXPECT_TRUE(manager.confirmTrackRemovals(-1, names({"a"}), true));
    EXPECT_EQ(user.questions, std::vector<std::string>{
                                  "\rThis operation will remove the track:\r'T'\r\rContinue?"});
    const PtrArray<AnimTrack*> emptied = manager.tracksEmptiedBy(names({"a"}));
    ASSERT_EQ(emptied.count(), 1);
    EXPECT_EQ(emptied[0], manager.getRowTrack(0));

    NameRefArray gone = names({"a"});
    manager.removeNodesFromTracks(gone);
    delete a;
    EXPECT_FALSE(manager.removeEmptyTracksAmong(&emptied, false));
    EXPECT_EQ(rowNames(), "Spare U");
    EXPECT_EQ(user.questions.size(), 1u);
}

TEST_F(TrackRemovalTest, WithoutATimelineOnlyObjectTracksWithNothingRealAreDestroyed) {
    bareTrack("Empty", AnimTrack::kObjectTrack);
    posedTrack("Full", {placedObject("real", 0.0)});
    TestMeshObject* gone = placedObject("gone", 0.0);
    AnimTrack* stale = track("Stale_AnimTrack");
    stale->setAssociatedObjects(nodeList({gone}));
    delete gone;  // its name no longer resolves
    bareTrack("Bend", AnimTrack::kWarpTrack);
    EXPECT_FALSE(manager.removeEmptyTracks(true));
    EXPECT_EQ(trackNames(), "Full Bend");
    EXPECT_TRUE(user.questions.empty());
}

// ------------------------------------------------------------------------ deleting tracks

TEST_F(TrackRemovalTest, DeletingASelectedObjectRowTakesItsWarpsAndObjects) {
    posedTrack("One", {placedObject("a", 0.0), placedObject("b", 0.0)});
    bareTrack("OneWarp", AnimTrack::kWarpTrack);
    posedTrack("Two", {placedObject("c", 0.0)});
    bareTrack("TwoWarp", AnimTrack::kWarpTrack);
    timeline();
    manager.getRowTrack(0)->setSelected(true);
    const AnimTrack* one = manager.getRowTrack(0);
    const AnimTrack* oneWarp = manager.getRowTrack(1);
    const DAGNode* oneNode = node("One");
    changes.discardPending();

    user.answers = {2};
    EXPECT_EQ(manager.deleteTracks(nullptr, false, true), 0);
    EXPECT_FALSE(changes.hasPending());
    EXPECT_EQ(user.questions,
              std::vector<std::string>{OrvikTrackManager::kObjectTracksDeletionQuestion});
    EXPECT_EQ(rowNames(), "One OneWarp Two TwoWarp");  // "No" changes nothing
    EXPECT_TRUE(removal.deletions.empty());

    EXPECT_EQ(manager.deleteTracks(nullptr, false, true), 0);  // "Yes"
    EXPECT_EQ(rowNames(), "Two TwoWarp");
    EXPECT_EQ(trackNames(), "Two TwoWarp");
    // The track's objects were selected for the object manager to delete; its node is gone.
    EXPECT_EQ(removal.deletions, std::vector<std::string>{"a b"});
    EXPECT_EQ(node("One"), nullptr);
    EXPECT_GE(removal.selectionClears, 1);
    // Each member that went was told, the node's leaving its parent too, and the track list.
    EXPECT_EQ(announced(ChangeKind::memberRemoved, one), 1);
    EXPECT_EQ(announced(ChangeKind::memberRemoved, oneWarp), 1);
    EXPECT_EQ(announced(ChangeKind::memberRemoved, oneNode), 1);
    EXPECT_EQ(announced(ChangeKind::hierarchy, scene.getRoot()), 1);
    EXPECT_GE(announced(ChangeKind::tracks), 1);
}

TEST_F(TrackRemovalTest, OneQuestionPerDeletionTheFirstMetInRowOrder) {
    struct Case {
        std::vector<int> selectedRows;
        const char* question;
    };
    const Case cases[] = {
        {{0, 2}, OrvikTrackManager::kCameraTrackDeletionQuestion},  // camera and warp
        {{2}, OrvikTrackManager::kWarpTrackDeletionQuestion},
        {{3}, nullptr},  // a light track goes without a question
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "first selected row " << test.selectedRows.front());
        user.questions.clear();
        bareTrack("Camera", AnimTrack::kCameraTrack);
        posedTrack("Object", {placedObject("o", 0.0)});
        bareTrack("Warp", AnimTrack::kWarpTrack);
        bareTrack("Light", AnimTrack::kLightTrack);
        timeline();
        for (int row : test.selectedRows)
            manager.getRowTrack(row)->setSelected(true);
        user.answers = {2};
        manager.deleteTracks(nullptr, false, true);
        if (test.question) {
            EXPECT_EQ(user.questions, std::vector<std::string>{test.question});
            EXPECT_EQ(manager.getRowCount(), 4);
        } else {
            EXPECT_TRUE(user.questions.empty());
            EXPECT_EQ(rowNames(), "Camera Object Warp");
        }
        // A fresh scene for the next case.
        timeline_.reset();
        for (int i = getSceneTrackCount() - 1; i >= 0; --i) {
            AnimTrack* t = getSceneTrack(i);
            delete t->getTrackNode();
            delete t;
        }
        delete node("o");
    }
}

TEST_F(TrackRemovalTest, AGivenRowGoesAloneAndAsksOnlyWhenItHoldsElements) {
    posedTrack("Full", {placedObject("a", 0.0)});
    AnimTrack* bare = track("Bare_AnimTrack");  // no node, no elements
    addSegment(*bare, 0, 9);
    timeline();
    // Nothing selected and no force: nothing happens.
    manager.deleteTracks(manager.getRowTrack(1), false, true);
    EXPECT_EQ(rowNames(), "Full Bare_AnimTrack");
    // Forced: the element-less row goes without a question.
    manager.deleteTracks(manager.getRowTrack(1), true, true);
    EXPECT_EQ(rowNames(), "Full");
    EXPECT_TRUE(user.questions.empty());
    manager.deleteTracks(manager.getRowTrack(0), true, true);
    EXPECT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(trackNames(), "");
    // Its objects are left to whoever deletes the row's objects.
    EXPECT_TRUE(removal.deletions.empty());
    EXPECT_NE(node("a"), nullptr);
}

// ------------------------------------------------------------------------ changed objects

TEST_F(TrackRemovalTest, FragmentedObjectsAreRebuiltTrackByTrack) {
    auto fragmented = [this](const char* name) {
        TestMeshObject* o = placedObject(name, 0.0);
        o->setStateFlag(Object::kStateHasFragments, true);
        o->setUpdateFlag(Object::kUpdateTrackMembership);
        return o;
    };
    TestMeshObject* a = fragmented("a");
    TestMeshObject* b = fragmented("b");
    TestMeshObject* c = fragmented("c");
    TestMeshObject* plain = placedObject("plain", 0.0);
    plain->setUpdateFlag(Object::kUpdateTrackMembership);
    AnimTrack* t = posedTrack("T", {a, plain, b});
    posedTrack("U", {c});
    timeline();
    t->getSegment(2)->setSelected(true);
    t->getSegment(1)->setCurrent(true);

    PtrArray<Object*> changed;
    for (Object* o : {static_cast<Object*>(c), static_cast<Object*>(a), static_cast<Object*>(plain),
                      static_cast<Object*>(b)})
        changed.append(o);
    manager.updateTracksForObjects(changed);
    EXPECT_EQ(removal.rebuilt, (std::vector<std::string>{"c", "a b"}));
    for (const Object* o : changed)
        EXPECT_FALSE(o->hasUpdateFlag(Object::kUpdateTrackMembership));
    EXPECT_TRUE(transitionOf(*t).isPrepared());
    // The timeline's marks survive the recomputation.
    EXPECT_TRUE(t->getSegment(2)->isSelected());
    EXPECT_TRUE(t->getSegment(1)->isCurrent());
    EXPECT_FALSE(t->getSegment(0)->isSelected());
}

// ------------------------------------------------------------------------ older tracks

TEST_F(TrackRemovalTest, AnOldObjectTrackIsConvertedOnlyWhenTheUserAgrees) {
    // The camera track leads the scene's tracks, as the program places it.
    bareTrack("Cam", AnimTrack::kCameraTrack)->getSegment(0)->setVersion(3, 0);
    AnimTrack* old = posedTrack("Old", {placedObject("a", 0.0)});
    AnimTrack* current = posedTrack("Current", {placedObject("b", 0.0)});
    track("Empty_AnimTrack");
    for (AnimTrackSegment* s : old->getSegments())
        s->setVersion(3, 0);
    current->getSegment(0)->setVersion(4, 0);
    timeline();
    ASSERT_EQ(rowNames(), "Cam Old Current Empty_AnimTrack");

    // Nothing to convert: the camera track, a version 4 track, a track without segments, a row
    // past the end; several rows, none selected.
    for (int row : {0, 2, 3, 9, -1})
        EXPECT_TRUE(manager.confirmTrackConversion(row)) << row;
    EXPECT_TRUE(user.questions.empty());

    user.answers = {2};
    EXPECT_FALSE(manager.confirmTrackConversion(1));  // "Cancel"
    EXPECT_EQ(old->getVersionMajor(), 3);
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0],
              "\rThis operation requires track 'Old_AnimTrack' to be converted to the new "
              "animation format.\rConversion may cause slight changes in position.");
    EXPECT_EQ(user.buttons[0], "Convert/Cancel");

    manager.getRowTrack(1)->setSelected(true);
    EXPECT_TRUE(manager.confirmTrackConversion(-1));  // the selected row, converted
    EXPECT_EQ(old->getVersionMajor(), 5);
    EXPECT_EQ(user.questions.size(), 2u);
    EXPECT_TRUE(manager.confirmTrackConversion(1));  // asked once only
    EXPECT_EQ(user.questions.size(), 2u);
}

TEST_F(TrackRemovalTest, RemovingEveryTrackKeepsTheSelectedMembersThatRemain) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* b = placedObject("b", 0.0);
    AnimTrack* t = posedTrack("T", {a});
    posedTrack("U", {b});
    scene.addToSelection(b, 0);
    scene.addToSelection(t->getTrackNode(), 0);  // deleted with its track
    scene.addToSelection(a, 0);
    manager.removeAllTracksKeepingSelection(true);
    EXPECT_EQ(getSceneTrackCount(), 0);
    EXPECT_EQ(node("T"), nullptr);
    ASSERT_EQ(scene.getSelectionCount(), 2);
    EXPECT_EQ(scene.getSelected(0), b);
    EXPECT_EQ(scene.getSelected(1), a);
}

TEST_F(TrackRemovalTest, ANodesOriginReachesTheSegmentsOfItsRow) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* loose = placedObject("loose", 0.0);
    AnimTrack* t = posedTrack("T", {a});
    timeline();
    Vector3 origin{1.0, 2.0, 3.0};
    EXPECT_EQ(manager.setNodeOriginInTrack(loose, origin, nullptr, true), 0);  // on no row
    EXPECT_EQ(manager.setNodeOriginInTrack(a, origin, nullptr, true), 0);
    for (const AnimTrackSegment* s : t->getSegments())
        EXPECT_EQ(s->findCacheOfObject(a)->getStartTransform().getOrigin(), origin);
    EXPECT_TRUE(transitionOf(*t).isPrepared());  // recomputed
}

TEST_F(TrackRemovalTest, ATextBlocksCharactersTakeTheCentresOfTheirShapesAsOrigins) {
    auto* block = new TextBlock(&scene, "");
    block->setOfficialNameAndName("Hello");
    TestMeshObject* blockNull = placedObject("Hello", 0.0);
    auto* h = new TestCharacter(&scene, "H", block, 0);
    h->linkParent(blockNull);
    PackedObjDB box;  // x 2..4, y 4..10, z 0..1
    addTestRectangle(box, 2.0, 4.0, 2.0, 6.0, 0.0);
    addTestRectangle(box, 2.0, 4.0, 2.0, 6.0, 1.0);
    h->setMesh(box);
    auto* other = new TestCharacter(&scene, "other", new TextBlock(&scene, "Other Block"), 0);
    other->linkParent(blockNull);
    other->setMesh(box);
    AnimTrack* t = posedTrack("Title", {blockNull, h, other});

    manager.recenterTextBlockObjects(block);  // without a timeline no row holds the block
    EXPECT_EQ(t->getSegment(0)->findCacheOfObject(h)->getStartTransform().getOrigin(),
              (Vector3{0.0, 0.0, 0.0}));

    timeline();
    manager.recenterTextBlockObjects(block);
    for (const AnimTrackSegment* s : t->getSegments()) {
        EXPECT_EQ(s->findCacheOfObject(h)->getStartTransform().getOrigin(),
                  (Vector3{3.0, 7.0, 0.5}));
        // A character of another block is left alone.
        EXPECT_EQ(s->findCacheOfObject(other)->getStartTransform().getOrigin(),
                  (Vector3{0.0, 0.0, 0.0}));
    }
    EXPECT_TRUE(transitionOf(*t).isPrepared());
}

}  // namespace track_removal_test
