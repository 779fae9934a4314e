// Duplicating and deleting through the object manager: a nested object's copy takes a unique
// name and is a member of its own (editing it leaves the source's bytes alone) and goes on the
// source's track; duplicating is undone in one step; deleting removes the objects from the scene
// and their tracks, is undone in one step, and deleting nothing only refreshes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/preferences.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "platform/clock.h"
#include "tests/animation/shown_timeline.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/user_messages_recorder.h"
#include "text/font.h"
#include "text/text_attr.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace object_duplication_test {

using manager_fixture::sceneText;

std::set<std::string> objectNames(SceneX& scene) {
    std::set<std::string> names;
    for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i)
        names.insert(scene.getMember(kMemberTypeObject, i)->getName());
    return names;
}

// The objects whose names are not among the given ones.
std::vector<ObjectP*> newObjects(SceneX& scene, const std::set<std::string>& before) {
    std::vector<ObjectP*> made;
    for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i) {
        SceneMember* member = scene.getMember(kMemberTypeObject, i);
        if (!before.count(member->getName()))
            if (auto* object = dynamic_cast<ObjectP*>(member)) made.push_back(object);
    }
    return made;
}

class DuplicationTest : public manager_fixture::ManagerTest {
  protected:
    DuplicationTest() {
        setSceneUndoDepth(scene(), 20);
        setSceneCurrentFrame(getSceneCurrentFrame());
    }

    // A primitive as the Object menu makes it: on a new track of its own, under its node.
    ObjectP* makePlaced(int type) {
        ObjectP* made = nullptr;
        objectManager.createPrimitiveObject(nullptr, true, type, true, false, nullptr, nullptr,
                                            &made);
        return made;
    }

    // The selection as a click makes it, with the manager's cache brought up to date.
    void selectOnly(SceneMember* member) {
        select({member});
        objectManager.updateSelection(false);
    }

    // The scene saved before an edit as its undo gives it back: a pose's seed that asked for a
    // new one (0) reads the test clock, every other seed stays as it was.
    std::string restoredText(const std::string& saved) {
        int drawn = 0;
        return manager_fixture::withDrawnSeeds(saved, clock.ticks(), drawn);
    }

    platform::TestClock clock{4321};

    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(scene(), undo, redo);
        return undo;
    }
};

TEST_F(DuplicationTest, ANestedObjectsCopyHasAUniqueNameAndIsIndependent) {
    ObjectP* source = makePlaced(kPrimitiveCube);
    source->setPrimVal1(70);
    selectOnly(source);
    const std::set<std::string> before = objectNames(scene());

    objectManager.duplicateSelection(nullptr);
    const std::string sourceText = blockText(*source);

    const std::vector<ObjectP*> made = newObjects(scene(), before);
    ASSERT_EQ(made.size(), 1u);
    ObjectP* copy = made[0];
    EXPECT_STRNE(copy->getName(), source->getName());
    EXPECT_EQ(copy->getPrimitiveType(), kPrimitiveCube);
    EXPECT_EQ(copy->getPrimVal1(), 70);

    copy->setPrimVal1(20);
    copy->getTransform().setTranslate({5, 6, 7});
    EXPECT_EQ(blockText(*source), sourceText);
    EXPECT_EQ(source->getPrimVal1(), 70);
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(DuplicationTest, NothingHappensWithoutAPrimaryObject) {
    makePlaced(kPrimitiveCube);
    objectManager.clearSelection();
    const std::string saved = sceneText(scene());
    objectManager.duplicateSelection(nullptr);
    EXPECT_EQ(sceneText(scene()), saved);
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(DuplicationTest, DuplicatingIsUndoneInOneStep) {
    ObjectP* source = makePlaced(kPrimitiveSphere);
    selectOnly(source);
    const std::set<std::string> before = objectNames(scene());
    // The selection is written with the scene: the state compared is the one after the click.
    const std::string saved = sceneText(scene());

    objectManager.duplicateSelection(nullptr);
    ASSERT_EQ(newObjects(scene(), before).size(), 1u);

    EXPECT_EQ(applyUndoSnapshot(scene()).what, UndoRestored::wholeScene);
    EXPECT_TRUE(newObjects(scene(), before).empty());
    EXPECT_EQ(sceneText(scene()), restoredText(saved));
}

TEST_F(DuplicationTest, ANestedObjectsCopyJoinsTheSourcesTrack) {
    ObjectP* source = makePlaced(kPrimitiveCube);
    AnimTrack* track = trackManager.findTrackOfNode(source);
    ASSERT_NE(track, nullptr);
    selectOnly(source);
    const std::set<std::string> before = objectNames(scene());
    objectManager.duplicateSelection(nullptr);
    const std::vector<ObjectP*> made = newObjects(scene(), before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(trackManager.findTrackOfNode(made[0]), track);
    EXPECT_EQ(made[0]->getParent(), source->getParent());
    EXPECT_EQ(getSceneTrackCount(), 1);
}

// Without a timeline the object manager copies the selected track nodes' objects itself.
TEST_F(DuplicationTest, ATrackNodeIsDuplicatedWithANewTrackOnce) {
    ObjectP* first = makePlaced(kPrimitiveCube);
    ObjectP* second = makePlaced(kPrimitiveSphere);
    ASSERT_EQ(getSceneTrackCount(), 2);
    select({first->getParent(), second->getParent()});
    objectManager.updateSelection(false);
    const std::set<std::string> before = objectNames(scene());

    objectManager.duplicateSelection(nullptr);

    // One new track, named after the first selected one's node, holding a copy of its object.
    ASSERT_EQ(getSceneTrackCount(), 3);
    AnimTrack* made = getSceneTrack(2);
    EXPECT_STREQ(made->getTrackNode()->getName(), "Object Track.3");
    int copies = 0;
    for (ObjectP* copy : newObjects(scene(), before))
        if (copy != made->getTrackNode()) {
            EXPECT_EQ(trackManager.findTrackOfNode(copy), made) << copy->getName();
            ++copies;
        }
    EXPECT_GE(copies, 1);
}

// The application's answer to the track manager's duplication: the object manager copies the
// track's objects.
class CopyingAnimationServices : public manager_fixture::FixtureAnimationServices {
  public:
    bool duplicateObjectsToNewTrack(const char* baseName,
                                    const PtrArray<DAGNode*>& nodes) override {
        PtrArray<Object*> copies(0, 10);
        objects->duplicateTrackObjects(baseName, nodes, copies, false);
        return true;
    }
    OrvikObjectManager* objects = nullptr;
};

// With a timeline the track manager duplicates the timeline's selected row: a new track with a
// copy of its object.
TEST_F(DuplicationTest, WithATimelineTheTrackManagerDuplicatesTheSelectedRow) {
    CopyingAnimationServices copying;
    copying.manager = &sceneManager;
    copying.objects = &objectManager;
    ScopedService<AnimationServices> installedCopying(copying);
    ShownTimeline timeline(trackManager);
    trackManager.setRowsShown(true);
    ObjectP* first = makePlaced(kPrimitiveCube);
    makePlaced(kPrimitiveSphere);
    ASSERT_EQ(getSceneTrackCount(), 2);
    trackManager.selectRowAt(0);
    select({first->getParent()});
    objectManager.updateSelection(false);
    const std::set<std::string> before = objectNames(scene());

    objectManager.duplicateSelection(nullptr);

    ASSERT_EQ(getSceneTrackCount(), 3);
    int copied = 0;
    for (const std::string& name : objectNames(scene()))
        copied += before.count(name) == 0 ? 1 : 0;
    EXPECT_GE(copied, 1);
    trackManager.setRowsShown(false);
}

// Texts with a real installed font (DejaVu Sans; the tests skip without it) laid out side by side.
class TextDuplicationTest : public DuplicationTest {
  protected:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    void SetUp() override {
        if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << "fonts-dejavu-core is missing";
    }

    // A text of the characters built into character objects as the text window builds it.
    TextBlock* buildText(const char* name, const std::string& text) {
        auto* block = new TextBlock(&scene(), name);
        block->setOfficialNameAndName(name);
        TextAttr* run = block->addAttr();
        run->Name = "DejaVu Sans";
        run->Size = 72.0;
        block->addFont(new tolbrent::Font(false, tolbrent::kFontFileTrueType, "DejaVu Sans",
                                          kFontPath, nullptr));
        block->Origin = {10.0, 20.0, 30.0};
        addNull(name, nullptr, ObjectP::kNullTextBlock);
        auto previous = std::make_unique<TextBlock>(*block);
        for (size_t i = 0; i < text.size(); ++i) {
            TextChar* c = block->insertChar(int(i), (unsigned char)text[i], *run, false);
            c->CharPosX = 50.0 * double(i);
            c->CharWidth = 50.0;
        }
        objectManager.buildTextObjects(block, previous.get(), true, false, -1, nullptr, false,
                                       false, true, false);
        return block;
    }

    // The block's character objects in the scene's order.
    std::vector<ObjectX*> charactersOf(const TextBlock& block) {
        std::vector<ObjectX*> out;
        for (SceneMember* member : *scene().getMemberArray(kMemberTypeObject)) {
            TextBlock* owner = nullptr;
            if (isTextObject(member, &owner) && owner == &block)
                out.push_back(ObjectX::fromMember(member));
        }
        return out;
    }
};

TEST_F(TextDuplicationTest, OneCharacterDuplicatesTheWholeTextOffsetWithItsOwnStyles) {
    TextBlock* source = buildText("Word", "Word");
    const std::vector<ObjectX*> sources = charactersOf(*source);
    ASSERT_EQ(sources.size(), 4u);
    std::vector<Vector3> placed;
    for (ObjectX* character : sources)
        placed.push_back(character->getTransform().getTranslate());
    selectOnly(sources[2]);
    const int blocks = getTextBlockCount(&scene());

    objectManager.duplicateSelection(nullptr);

    // One new block (its editor companion aside), under a new official name.
    TextBlock* copy = nullptr;
    for (int i = 0; i < getTextBlockCount(&scene()); ++i) {
        TextBlock* block = getTextBlock(&scene(), i);
        if (block != source && block->hasEditorTextBlock() && !charactersOf(*block).empty())
            copy = block;
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_GT(getTextBlockCount(&scene()), blocks);
    EXPECT_NE(copy->getOfficialName(false), source->getOfficialName(false));
    // The block moves by the preference's offset in x and y only.
    EXPECT_EQ(copy->Origin, (Vector3{60.0, -30.0, 30.0}));
    EXPECT_EQ(source->Origin, (Vector3{10.0, 20.0, 30.0}));

    const std::vector<ObjectX*> copies = charactersOf(*copy);
    ASSERT_EQ(copies.size(), sources.size());
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(copies[i]->getStyle(), nullptr);
        EXPECT_NE(copies[i]->getStyle(), sources[i]->getStyle());
        EXPECT_EQ(copies[i]->getStyle()->getDepth(), sources[i]->getStyle()->getDepth());
        const Vector3 moved = copies[i]->getTransform().getTranslate();
        EXPECT_NEAR(moved[0], placed[i][0] + 50.0, 1e-9);
        EXPECT_NEAR(moved[1], placed[i][1] - 50.0, 1e-9);
        EXPECT_NEAR(moved[2], placed[i][2], 1e-9);
        EXPECT_TRUE(scene().isInSelection(copies[i]));
    }
    // The copies' styles are their own: changing one leaves the source's alone.
    const double depth = sources[0]->getStyle()->getDepth();
    copies[0]->getStyle()->setDepth(depth + 25.0);
    EXPECT_EQ(sources[0]->getStyle()->getDepth(), depth);
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(TextDuplicationTest, TheOffsetGivenOrThePreferencesMovesTheCopy) {
    struct Case {
        const char* label;
        bool given;
        Vector3 offset;
    };
    sceneServices.preferences().duplicationOffset = {-4.0, 8.0, 2.0};
    const Case cases[] = {{"given", true, {5.0, 6.0, 7.0}},
                          {"preference", false, {-4.0, 8.0, 2.0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TextBlock* source = buildText(c.label, "ab");
        const std::vector<ObjectX*> sources = charactersOf(*source);
        ASSERT_EQ(sources.size(), 2u);
        selectOnly(sources[0]);
        std::set<TextBlock*> before;
        for (int i = 0; i < getTextBlockCount(&scene()); ++i)
            before.insert(getTextBlock(&scene(), i));

        objectManager.duplicateSelection(c.given ? c.offset.data() : nullptr);

        TextBlock* copy = nullptr;
        for (int i = 0; i < getTextBlockCount(&scene()); ++i)
            if (TextBlock* block = getTextBlock(&scene(), i);
                !before.count(block) && !charactersOf(*block).empty())
                copy = block;
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Origin, (Vector3{10.0 + c.offset[0], 20.0 + c.offset[1], 30.0}));
        const std::vector<ObjectX*> copies = charactersOf(*copy);
        ASSERT_EQ(copies.size(), 2u);
        for (size_t i = 0; i < copies.size(); ++i) {
            const Vector3 from = sources[i]->getTransform().getTranslate();
            const Vector3 to = copies[i]->getTransform().getTranslate();
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(to[size_t(axis)], from[size_t(axis)] + c.offset[size_t(axis)], 1e-9);
        }
    }
}

class DeletionTest : public DuplicationTest {};

TEST_F(DeletionTest, DeletingNothingOnlyRefreshes) {
    makePlaced(kPrimitiveCube);
    objectManager.clearSelection();
    openAllEditingPanels();
    announced();
    const std::string saved = sceneText(scene());

    objectManager.deleteSelection(OrvikObjectManager::EmptiedTracks::askFirst, true, true);

    EXPECT_EQ(sceneText(scene()), saved);
    EXPECT_EQ(undoCount(), 0);
    EXPECT_TRUE(has(announced(), ChangeKind::hierarchy));
}

TEST_F(DeletionTest, DeletingRemovesTheObjectsAndTheirTrackReferencesAndIsUndone) {
    ObjectP* gone = makePlaced(kPrimitiveCube);
    ObjectP* stays = makePlaced(kPrimitiveSphere);
    const std::string goneName = gone->getName();
    selectOnly(gone);
    AnimTrack* staysTrack = trackManager.findTrackOfNode(stays);
    const std::string saved = sceneText(scene());

    objectManager.deleteSelection(OrvikObjectManager::EmptiedTracks::keep, true, true);

    EXPECT_EQ(scene().findMember(kMemberTypeObject, goneName.c_str()), nullptr);
    for (int t = 0; t < getSceneTrackCount(); ++t) {
        PtrArray<DAGNode*> elements(0, 10);
        getSceneTrack(t)->collectElements(elements, -1.0, true);
        for (DAGNode* element : elements)
            EXPECT_STRNE(element ? element->getName() : "", goneName.c_str());
    }
    EXPECT_EQ(trackManager.findTrackOfNode(stays), staysTrack);
    EXPECT_EQ(undoCount(), 1);

    EXPECT_EQ(applyUndoSnapshot(scene()).what, UndoRestored::wholeScene);
    EXPECT_EQ(sceneText(scene()), restoredText(saved));
}

// The user's answers to the track questions: the first button (Yes) or the second (No).
class AnsweringMessages : public UserMessagesRecorder {
  public:
    int askQuestion(const char* text, const char*, const char*, vqWindow*) override {
        questions.emplace_back(text);
        return answer;
    }
    int answer = 1;
    std::vector<std::string> questions;
};

TEST_F(DeletionTest, EmptyingATrackIsAskedAndARefusalDeletesNothing) {
    ShownTimeline timeline(trackManager);
    trackManager.setRowsShown(true);
    AnsweringMessages messages;
    ObjectP* cube = makePlaced(kPrimitiveCube);
    const std::string name = cube->getName();
    selectOnly(cube);
    const std::string saved = sceneText(scene());

    messages.answer = 2;
    objectManager.deleteSelection(OrvikObjectManager::EmptiedTracks::askFirst, true, true);
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0],
              "\rThis operation will remove the track:\r'Object Track.1'\r\rContinue?");
    EXPECT_EQ(sceneText(scene()), saved);
    EXPECT_EQ(undoCount(), 0);

    messages.answer = 1;
    select({cube});
    objectManager.deleteSelection(OrvikObjectManager::EmptiedTracks::askFirst, true, true);
    EXPECT_EQ(scene().findMember(kMemberTypeObject, name.c_str()), nullptr);
    EXPECT_EQ(undoCount(), 1);
    trackManager.setRowsShown(false);
}

}  // namespace object_duplication_test
