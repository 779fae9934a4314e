// Edits applied to the selected objects: each edit of a multi-selection changes every selected
// object and no other member, and one undo gives back the scene byte for byte; the same with an
// empty selection and with members deleted while selected; and the widening, orphan and service
// operations of the object manager.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "core/bounds3d.h"
#include "core/progress.h"
#include "core/transform.h"
#include "core/undo_actions.h"
#include "document/node_pivots.h"
#include "document/undo_snapshots.h"
#include "geometry/vector_helpers.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "platform/ui/key.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_input.h"
#include "profiles/profile_i.h"
#include "managers/text_window_services.h"
#include "tests/managers/manager_fixture.h"

namespace selection_edits_test {

using manager_fixture::ManagerTest;
using manager_fixture::sceneText;

constexpr double kNear = 1e-6;

std::string memberText(SceneMember* member) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    writeBlock(member, io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

void expectNear3(const Vector3& actual, const Vector3& expected, const char* what) {
    for (size_t axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], kNear) << what << " axis " << axis;
}

// Cubes A and B (B turned, scaled and with its pivot moved, holding the cube B1) and the cube C,
// all on one track; extruded objects X, Y and Z, each with a style of its own; a material "Red".
class SelectionEditsTest : public ManagerTest {
  public:
    // The edit tables' cases reach the fixture from outside.
    using ManagerTest::objectManager;

    SelectionEditsTest() {
        a = addPrimitive("A");
        a->getTransform().setTranslate({10.0, 0.0, 0.0});
        b = addPrimitive("B");
        Transform& t = b->getTransform();
        t.setTranslate({-4.0, 6.0, 2.0});
        t.setRotate({0.0, 0.0, 45.0});
        t.setScale({2.0, 1.0, 0.5});
        t.setOrigin({1.0, 2.0, 3.0});
        b1 = addPrimitive("B1", b);
        b1->getTransform().setTranslate({3.0, 0.0, 0.0});
        c = addPrimitive("C");
        c->getTransform().setTranslate({0.0, -8.0, 0.0});
        x = addExtruded("X");
        y = addExtruded("Y");
        z = addExtruded("Z");
        new MaterialX(&scene(), "Red");
        track = new AnimTrack(&scene(), "Objects_AnimTrack", AnimTrack::kObjectTrack);
        PtrArray<DAGNode*> elements;
        for (DAGNode* node : {static_cast<DAGNode*>(a), static_cast<DAGNode*>(b),
                              static_cast<DAGNode*>(b1), static_cast<DAGNode*>(c)})
            elements.append(node);
        track->setAssociatedObjects(elements);
    }

    void selectAndUpdate(std::initializer_list<SceneMember*> members) {
        select(members);
        objectManager.updateSelection(true);
    }

    // Undo gives back copies of the recorded members: the pointers are looked up again.
    void refind() {
        a = ObjectP::fromMember(object("A"));
        b = ObjectP::fromMember(object("B"));
        b1 = ObjectP::fromMember(object("B1"));
        c = ObjectP::fromMember(object("C"));
        x = ObjectX::fromMember(object("X"));
        y = ObjectX::fromMember(object("Y"));
        z = ObjectX::fromMember(object("Z"));
    }

    // Measuring an object fills in what it makes on first use (its material stacks): done before
    // the texts are taken, so that only the edit's changes show.
    void measureAll() {
        for (int i = 0; i < scene().getMemberCount(kMemberTypeObject); ++i) {
            Bounds3D box;
            Object::fromMember(scene().getMember(kMemberTypeObject, i))->getWorldBoundsAt(box, 0);
        }
    }

    // Every object, style, material and track by name with its keyword text.
    std::map<std::string, std::string> memberTexts() {
        std::map<std::string, std::string> texts;
        for (int type :
             {kMemberTypeObject, kMemberTypeObjectXStyle, kMemberTypeMaterial, kMemberTypeTrack}) {
            for (int i = 0; i < scene().getMemberCount(type); ++i) {
                SceneMember* member = scene().getMember(type, i);
                texts[member->getName()] = memberText(member);
            }
        }
        return texts;
    }

    Object* object(const std::string& name) {
        return Object::fromMember(scene().findMember(kMemberTypeObject, name.c_str()));
    }

    // The transform edit of the numeric window: the primary object's values with the changes.
    Transform editedFromPrimary(const std::function<void(Transform&)>& change) {
        Object* primary = objectManager.getPrimaryObject();
        Transform edited = primary->getTransform();
        edited.setTranslate(getNodeWorldPivot(*primary));
        change(edited);
        return edited;
    }

    ObjectP* a = nullptr;
    ObjectP* b = nullptr;
    ObjectP* b1 = nullptr;
    ObjectP* c = nullptr;
    ObjectX* x = nullptr;
    ObjectX* y = nullptr;
    ObjectX* z = nullptr;
    AnimTrack* track = nullptr;
};

// What an object looked like before the edit.
struct Before {
    Transform transform;
    Vector3 worldPivot;
};

struct EditCase {
    const char* name;
    std::vector<std::string> selection;
    std::function<void(SelectionEditsTest&)> edit;
    std::set<std::string> changed;  // the members whose text must change
    // Checked on each changed object with what it was before; null when the case checks no more.
    std::function<void(SelectionEditsTest&, Object&, const Before&)> expect;
};

std::vector<EditCase> editCases() {
    const std::vector<std::string> cubes = {"A", "B"};
    return {
        {"move to centre",
         cubes,
         [](SelectionEditsTest& t) { t.objectManager.moveSelectionToCenter(false); },
         {"A", "B"},
         [](SelectionEditsTest& t, Object&, const Before&) {
             Bounds3D all;
             for (const char* name : {"A", "B", "B1"}) {
                 Bounds3D box;
                 t.object(name)->getWorldBoundsAt(box, 0);
                 extendBox(all, box);
             }
             expectNear3(boxCenter(all), {0.0, 0.0, 0.0}, "centre of the moved objects");
         }},
        {"move in x only",
         cubes,
         [](SelectionEditsTest& t) {
             t.objectManager.applyTransformEdit(t.editedFromPrimary([](Transform& e) {
                 e.setTranslate({7.0, e.getTranslate()[1], e.getTranslate()[2]});
             }),
                                                nullptr);
         },
         {"A", "B", "B1"},
         [](SelectionEditsTest&, Object& o, const Before& before) {
             const Vector3 pivot = getNodeWorldPivot(o);
             expectNear3(pivot, {7.0, before.worldPivot[1], before.worldPivot[2]}, "world pivot");
             expectNear3(o.getTransform().getRotate(), before.transform.getRotate(), "rotation");
             expectNear3(o.getTransform().getScale(), before.transform.getScale(), "scale");
         }},
        {"scale in y only",
         cubes,
         [](SelectionEditsTest& t) {
             t.objectManager.applyTransformEdit(t.editedFromPrimary([](Transform& e) {
                 e.setScale({e.getScale()[0], 2.5, e.getScale()[2]});
             }),
                                                nullptr);
         },
         {"A", "B", "B1"},
         [](SelectionEditsTest&, Object& o, const Before& before) {
             const Vector3 was = before.transform.getScale();
             expectNear3(o.getTransform().getScale(), {was[0], 2.5, was[2]}, "scale");
             expectNear3(o.getTransform().getTranslate(), before.transform.getTranslate(),
                         "translate");
             expectNear3(o.getTransform().getRotate(), before.transform.getRotate(), "rotation");
         }},
        {"rotate about z only",
         cubes,
         [](SelectionEditsTest& t) {
             t.objectManager.applyTransformEdit(t.editedFromPrimary([](Transform& e) {
                 e.setRotate({e.getRotate()[0], e.getRotate()[1], 30.0});
             }),
                                                nullptr);
         },
         {"A", "B", "B1"},
         [](SelectionEditsTest&, Object& o, const Before& before) {
             const Vector3 was = before.transform.getRotate();
             expectNear3(o.getTransform().getRotate(), {was[0], was[1], 30.0}, "rotation");
             expectNear3(o.getTransform().getScale(), before.transform.getScale(), "scale");
         }},
        {"hide",
         cubes,
         [](SelectionEditsTest& t) { t.objectManager.setSelectedObjectsVisible(false); },
         {"A", "B", "B1"},
         [](SelectionEditsTest&, Object& o, const Before&) { EXPECT_FALSE(o.isVisible(false)); }},
        {"reset transform",
         cubes,
         [](SelectionEditsTest& t) { t.objectManager.resetTransformOfSelection(); },
         {"A", "B", "B1"},
         [](SelectionEditsTest&, Object& o, const Before& before) {
             expectNear3(o.getTransform().getTranslate(), {0.0, 0.0, 0.0}, "translate");
             expectNear3(o.getTransform().getRotate(), {0.0, 0.0, 0.0}, "rotation");
             expectNear3(o.getTransform().getScale(), {1.0, 1.0, 1.0}, "scale");
             expectNear3(o.getTransform().getOrigin(), before.transform.getOrigin(), "pivot");
         }},
        {"material after recording the selection",
         cubes,
         [](SelectionEditsTest& t) {
             t.objectManager.recordUndoForSelection(undoactions::kApplyMaterial);
             int cursor = 0;
             while (Object* o = t.objectManager.nextSelectedObject(cursor))
                 o->setPartMaterial(0, "Red", Object::kFront);
         },
         {"A", "B", "B1"},
         nullptr},
        {"style after recording the styles",
         {"X", "Y"},
         [](SelectionEditsTest& t) {
             t.objectManager.recordUndoForSelectedStyles(undoactions::kMaterialSplits);
             for (ObjectX* o : {t.x, t.y})
                 o->getStyle()->setDepth(o->getStyle()->getDepth() + 40.0);
         },
         {"X-style", "Y-style"},
         nullptr},
    };
}

TEST_F(SelectionEditsTest, EachEditChangesEverySelectedObjectOnlyAndOneUndoRestoresAll) {
    for (const EditCase& edit : editCases()) {
        SCOPED_TRACE(edit.name);
        std::vector<SceneMember*> members;
        for (const std::string& name : edit.selection)
            members.push_back(scene().findMemberByName(name.c_str()));
        select({});
        for (SceneMember* member : members)
            scene().addToSelection(member, 1, false);
        objectManager.updateSelection(true);
        measureAll();

        const std::string saved = sceneText(scene());
        const std::map<std::string, std::string> textsBefore = memberTexts();
        std::map<std::string, Before> before;
        for (const std::string& name : edit.changed) {
            if (Object* o = object(name)) before[name] = {o->getTransform(), getNodeWorldPivot(*o)};
        }

        edit.edit(*this);

        const std::map<std::string, std::string> textsAfter = memberTexts();
        for (const auto& [name, text] : textsBefore) {
            if (edit.changed.count(name)) {
                EXPECT_NE(textsAfter.at(name), text) << name << " was not edited";
            } else {
                EXPECT_EQ(textsAfter.at(name), text) << name << " changed";
            }
        }
        if (edit.expect) {
            for (const auto& [name, was] : before)
                edit.expect(*this, *object(name), was);
        }

        applyUndoSnapshot(scene());
        EXPECT_EQ(sceneText(scene()), saved);
        refind();
    }
}

// A selected group stands for the styles of the extruded objects in it.
TEST_F(SelectionEditsTest, StylesOfASelectedGroupComeBackWithOneUndo) {
    Group* group = addGroup("G");
    ObjectX* p = addExtruded("P", group);
    ObjectX* q = addExtruded("Q", group);
    select({group});
    const std::string saved = sceneText(scene());

    objectManager.recordUndoForSelectedStyles(undoactions::kMaterialSplits);
    for (ObjectX* o : {p, q})
        o->getStyle()->setDepth(o->getStyle()->getDepth() + 40.0);
    applyUndoSnapshot(scene());
    EXPECT_EQ(sceneText(scene()), saved);
}

// The edge of the numeric edit's tolerance: a component must differ by more than 0.001.
TEST_F(SelectionEditsTest, NumericEditIgnoresChangesWithinTheTolerance) {
    struct Case {
        const char* name;
        std::function<void(Transform&, double)> nudge;
    };
    const Case cases[] = {
        {"position",
         [](Transform& e, double d) {
             Vector3 v = e.getTranslate();
             v[1] += d;
             e.setTranslate(v);
         }},
        {"rotation",
         [](Transform& e, double d) {
             Vector3 v = e.getRotate();
             v[0] += d;
             e.setRotate(v);
         }},
        {"scale",
         [](Transform& e, double d) {
             Vector3 v = e.getScale();
             v[2] += d;
             e.setScale(v);
         }},
    };
    selectAndUpdate({a, b});
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        const std::string saved = sceneText(scene());
        int undoBefore = 0, redo = 0;
        getSceneUndoCounts(scene(), undoBefore, redo);

        objectManager.applyTransformEdit(
            editedFromPrimary([&](Transform& e) { edit.nudge(e, 0.0005); }), nullptr);
        EXPECT_EQ(sceneText(scene()), saved);
        int undoAfter = 0;
        getSceneUndoCounts(scene(), undoAfter, redo);
        EXPECT_EQ(undoAfter, undoBefore) << "nothing changed, nothing to undo";

        objectManager.applyTransformEdit(
            editedFromPrimary([&](Transform& e) { edit.nudge(e, 0.002); }), nullptr);
        EXPECT_NE(sceneText(scene()), saved);
        applyUndoSnapshot(scene());
        EXPECT_EQ(sceneText(scene()), saved);
        refind();
        selectAndUpdate({a, b});
    }
}

// With a node the edit goes to that node alone, measured against it.
TEST_F(SelectionEditsTest, NumericEditOfOneNodeLeavesTheSelectionAlone) {
    selectAndUpdate({a, b});
    const std::string saved = sceneText(scene());
    const std::string aText = memberText(a);
    Transform edited = c->getTransform();
    edited.setTranslate({getNodeWorldPivot(*c)[0], 4.0, getNodeWorldPivot(*c)[2]});

    objectManager.applyTransformEdit(edited, c);
    expectNear3(getNodeWorldPivot(*c), {0.0, 4.0, 0.0}, "edited node");
    EXPECT_EQ(memberText(a), aText);
    applyUndoSnapshot(scene());
    EXPECT_EQ(sceneText(scene()), saved);
}

// Nothing selected, or members deleted while selected: no crash; with nothing selected nothing
// changes, and otherwise the members left are edited and one undo restores them.
TEST_F(SelectionEditsTest, EditsOfEmptyAndDeletedSelections) {
    struct Op {
        const char* name;
        std::function<void(SelectionEditsTest&)> run;
        bool edits;         // changes the selected objects
        bool needsPrimary;  // does nothing without a primary object
    };
    const Op ops[] = {
        {"centre", [](SelectionEditsTest& t) { t.objectManager.moveSelectionToCenter(false); },
         true, false},
        {"hide", [](SelectionEditsTest& t) { t.objectManager.setSelectedObjectsVisible(false); },
         true, true},
        {"reset", [](SelectionEditsTest& t) { t.objectManager.resetTransformOfSelection(); }, true,
         true},
        {"numeric",
         [](SelectionEditsTest& t) {
             Transform edited;
             edited.setTranslate({3.0, 3.0, 3.0});
             edited.setRotate({10.0, 0.0, 0.0});
             t.objectManager.applyTransformEdit(edited, nullptr);
         },
         true, true},
        {"whole texts",
         [](SelectionEditsTest& t) { t.objectManager.extendSelectionToWholeTexts(true); }, false,
         false},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        selectAndUpdate({});
        clearSceneUndo(scene());
        const std::string saved = sceneText(scene());
        op.run(*this);
        EXPECT_EQ(sceneText(scene()), saved);
    }

    // The primary object itself, then another member, deleted after the selection was taken in:
    // what is left of the selection is edited (nothing, where the primary object is needed), and
    // one undo gives it back.
    for (bool deletePrimary : {true, false}) {
        for (const Op& op : ops) {
            SCOPED_TRACE(std::string(op.name) + (deletePrimary ? ", primary deleted" : ""));
            ObjectP* victim = addPrimitive("Victim");
            victim->getTransform().setTranslate({2.0, 2.0, 2.0});
            if (deletePrimary) {
                selectAndUpdate({victim, a, c});
            } else {
                selectAndUpdate({a, victim, c});
            }
            delete victim;
            measureAll();
            clearSceneUndo(scene());
            const std::string saved = sceneText(scene());
            const std::string cText = memberText(c);

            op.run(*this);
            const bool edited = op.edits && !(deletePrimary && op.needsPrimary);
            EXPECT_EQ(memberText(c) != cText, edited);
            applyUndoSnapshot(scene());
            EXPECT_EQ(sceneText(scene()), saved);
            refind();
        }
    }
}

TEST_F(SelectionEditsTest, CentringMovesTheCharactersAndLeavesTheirTextNullInPlace) {
    manager_fixture::ManagerTest::Text text = addText("Hi", 2, {0, 1});
    text.null->getTransform().setTranslate({5.0, 5.0, 0.0});
    text.characters[0]->getTransform().setTranslate({20.0, 0.0, 0.0});
    text.characters[1]->getTransform().setTranslate({30.0, 0.0, 0.0});
    ObjectP* cube = addPrimitive("Cube", text.characters[0]);
    cube->getTransform().setTranslate({1.0, 1.0, 1.0});
    selectAndUpdate({text.null, text.characters[0], text.characters[1], cube});
    measureAll();
    const std::string nullText = memberText(text.null);
    const std::string cubeText = memberText(cube);
    const std::string firstText = memberText(text.characters[0]);
    const Vector3 gap = subtractVectors3(getNodeWorldPivot(*text.characters[1]),
                                         getNodeWorldPivot(*text.characters[0]));

    objectManager.moveSelectionToCenter(false);
    EXPECT_EQ(memberText(text.null), nullText);
    EXPECT_EQ(memberText(cube), cubeText) << "moves with its selected parent";
    expectNear3(subtractVectors3(getNodeWorldPivot(*text.characters[1]),
                                 getNodeWorldPivot(*text.characters[0])),
                gap, "the characters move together");
    EXPECT_NE(memberText(text.characters[0]), firstText) << "the characters moved";
}

TEST_F(SelectionEditsTest, KeepingDepthCentresOnlyXAndY) {
    c->getTransform().setTranslate({4.0, 4.0, 9.0});
    selectAndUpdate({c});
    objectManager.moveSelectionToCenter(true);
    Bounds3D box;
    c->getWorldBoundsAt(box, 0);
    EXPECT_NEAR(boxCenter(box)[0], 0.0, kNear);
    EXPECT_NEAR(boxCenter(box)[1], 0.0, kNear);
    EXPECT_NEAR(c->getTransform().getTranslate()[2], 9.0, kNear);
}

TEST_F(SelectionEditsTest, WholeTextsAddTheOtherCharactersAndOnRequestTheNull) {
    manager_fixture::ManagerTest::Text hello = addText("Hello", 5, {0, 1, 2, 3, 4});
    addText("Other", 2, {0, 1});  // a text none of whose characters is selected
    for (bool withNulls : {false, true}) {
        SCOPED_TRACE(withNulls ? "with nulls" : "without nulls");
        select({hello.characters[2], a});
        EXPECT_TRUE(objectManager.extendSelectionToWholeTexts(withNulls));
        std::set<std::string> expected = {"A",       "Hello_0", "Hello_1",
                                          "Hello_2", "Hello_3", "Hello_4"};
        if (withNulls) expected.insert("Hello");
        const std::vector<std::string> names = selectedNames();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
        EXPECT_EQ(names.size(), expected.size()) << "each member once";
        EXPECT_FALSE(objectManager.extendSelectionToWholeTexts(withNulls)) << "nothing new";
    }
    select({a});
    EXPECT_FALSE(objectManager.extendSelectionToWholeTexts(true));
    EXPECT_EQ(selectedNames(), std::vector<std::string>{"A"});
}

TEST_F(SelectionEditsTest, FragmentChildrenAreSelectedAndTheChildCountReturned) {
    ObjectP* whole = addPrimitive("Whole");
    ObjectP* piece1 = addPrimitive("Piece1", whole);
    addPrimitive("Plain", whole);
    ObjectP* piece2 = addPrimitive("Piece2", whole);
    ObjectP* grandchild = addPrimitive("Grandchild", piece1);
    for (ObjectP* fragment : {piece1, piece2, grandchild})
        fragment->setStateFlag(Object::kStateIsFragment, true);
    select({a});

    EXPECT_EQ(objectManager.selectFragmentChildren(whole), 3);
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"A", "Piece1", "Piece2"}));
    EXPECT_EQ(objectManager.selectFragmentChildren(nullptr), 0);
}

// What a deletion did is played here by hand: nodes taken off the track and a text's character
// objects deleted after the candidates were noted.
TEST_F(SelectionEditsTest, OnlyWhatWasLeftWithoutATrackOrWithoutObjectsIsAnOrphan) {
    manager_fixture::ManagerTest::Text shown = addText("Shown", 2, {0, 1});
    manager_fixture::ManagerTest::Text emptied = addText("Emptied", 1, {0});
    manager_fixture::ManagerTest::Text bare = addText("Bare", 3, {});
    PtrArray<DAGNode*> elements;
    for (DAGNode* node :
         {static_cast<DAGNode*>(a), static_cast<DAGNode*>(b), static_cast<DAGNode*>(b1),
          static_cast<DAGNode*>(c), static_cast<DAGNode*>(x), static_cast<DAGNode*>(y),
          static_cast<DAGNode*>(z), static_cast<DAGNode*>(shown.null),
          static_cast<DAGNode*>(shown.characters[0]), static_cast<DAGNode*>(shown.characters[1])})
        elements.append(node);
    track->setAssociatedObjects(elements);
    addPrimitive("Stray");  // on no track from the start, as in older projects
    ASSERT_TRUE(bare.block->hasEditorTextBlock());

    const OrvikObjectManager::OrphanCandidates noted = objectManager.noteOrphanCandidates();
    PtrArray<DAGNode*> leaving;
    leaving.append(b);
    leaving.append(c);
    track->removeNodes(leaving);
    delete emptied.characters[0];
    addPrimitive("Later");  // made after the note: nothing the deletion left behind
    objectManager.deleteOrphanedMembers(noted);

    for (const char* gone : {"B", "C"})
        EXPECT_EQ(object(gone), nullptr) << gone;
    EXPECT_EQ(findTextBlock(&scene(), "Emptied Block"), nullptr);
    for (const char* kept :
         {"A", "B1", "X", "Shown", "Shown_0", "Shown_1", "Stray", "Later", "Emptied", "Bare"})
        EXPECT_NE(object(kept), nullptr) << kept;
    EXPECT_NE(findTextBlock(&scene(), "Shown Block"), nullptr);
    EXPECT_NE(shown.block->findEditorBlock(), nullptr);
    EXPECT_NE(findTextBlock(&scene(), "Bare Block"), nullptr) << "it showed no object before";
}

TEST_F(SelectionEditsTest, WithoutTrackManagerNoObjectCountsAsOrphan) {
    const OrvikObjectManager::OrphanCandidates noted = objectManager.noteOrphanCandidates();
    dropTrackManager();
    track->setAssociatedObjects(PtrArray<DAGNode*>());
    const int objects = scene().getMemberCount(kMemberTypeObject);
    objectManager.deleteOrphanedMembers(noted);
    EXPECT_EQ(scene().getMemberCount(kMemberTypeObject), objects);
}

// The text window's layout is asked for each block that has a live editor block.
class LayoutRecorder : public TextWindowServices {
  public:
    void layoutTextBlock(TextBlock& block) override { laidOut.emplace_back(block.getName()); }
    std::vector<std::string> laidOut;
};

TEST_F(SelectionEditsTest, RelayoutAsksForEveryBlockWithALiveEditor) {
    addText("One", 2, {0, 1});
    manager_fixture::ManagerTest::Text two = addText("Two", 1, {0});
    addText("Three", 1, {});
    delete two.block->findEditorBlock();
    LayoutRecorder recorder;
    ScopedService<TextWindowServices> installed(recorder);

    objectManager.relayoutEditorTextBlocks();
    EXPECT_EQ(recorder.laidOut, (std::vector<std::string>{"One Block", "Three Block"}));
    EXPECT_EQ(objectManager.afterSceneLoadHook(), 0);
}

TEST_F(SelectionEditsTest, RenderPreparationBuildsEveryObjectsGeometry) {
    for (Object* o : {static_cast<Object*>(a), static_cast<Object*>(b1), static_cast<Object*>(c)})
        ASSERT_TRUE(o->isDynamicGeometryStale(kQualityRender));
    objectManager.prepareObjectsForRender(kQualityRender);
    for (Object* o : {static_cast<Object*>(a), static_cast<Object*>(b1), static_cast<Object*>(c)})
        EXPECT_FALSE(o->isDynamicGeometryStale(kQualityRender)) << o->getName();
}

TEST_F(SelectionEditsTest, SourceFileNameOfThePrimaryObject) {
    auto* outline = new ProfileI(&scene(), "outline");
    outline->setFilename("/art/logos/Company Logo.ai");
    x->setFace("outline");
    new ProfileI(&scene(), "drawn");
    y->setFace("drawn");
    ObjectP* mesh = addPrimitive("Mesh", nullptr, kPrimitiveCustom);
    mesh->setFilename("/models/teapot.obj");
    ObjectP* longMesh = addPrimitive("LongMesh", nullptr, kPrimitiveCustom);
    const std::string longName = std::string(300, 'n') + ".obj";
    longMesh->setFilename(("/models/" + longName).c_str());

    struct Case {
        const char* name;
        SceneMember* primary;
        bool found;
        std::string file;
    };
    const Case cases[] = {
        {"outline of an extruded object", x, true, "Company Logo.ai"},
        {"drawn outline", y, true, ""},
        {"imported mesh", mesh, true, "teapot.obj"},
        {"long name", longMesh, true, longName.substr(0, 260)},
        {"primitive", a, false, ""},
        {"extruded object without face", z, false, ""},
        {"nothing selected", nullptr, false, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.primary) {
            selectAndUpdate({test.primary});
        } else {
            selectAndUpdate({});
        }
        char buffer[OrvikObjectManager::kSourceFileNameSize];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(objectManager.getPrimarySourceFileName(buffer), test.found);
        EXPECT_EQ(std::string(buffer), test.file);
    }
}

TEST(SelectionEscapeCallback, RaisesTheCancelStateWhileEscapeIsDown) {
    platform::Options options;
    options.testClock = true;
    ASSERT_EQ(platform::init(options), 0);
    setCancelState(false, 0);
    OrvikObjectManager::escapeCancelCallback(nullptr, 1, 10);
    EXPECT_FALSE(isCancelRequested());

    platform::test::setKeyState(platform::Key::Escape, true);
    OrvikObjectManager::escapeCancelCallback(nullptr, 2, 10);
    EXPECT_TRUE(isCancelRequested());
    EXPECT_EQ(getCancelCode(), kCancelByUser);

    platform::test::setKeyState(platform::Key::Escape, false);
    setCancelState(false, 0);
    OrvikObjectManager::escapeCancelCallback(nullptr, 3, 10);
    EXPECT_FALSE(isCancelRequested());
    platform::shutdown();
}

}  // namespace selection_edits_test
