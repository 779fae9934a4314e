// The commands around the character builder: linking blocks to their text-block nulls (and
// converting older blocks), deleting selected characters, deleting objects beside a text (on
// tracks or on none, as older projects have them, and undone), substituting text variables, and
// the work around the 3D text window (run by a fake window that types into the block).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "core/matrix_ops.h"
#include "core/transform.h"
#include "document/undo_snapshots.h"
#include "document/window_geometry.h"
#include "managers/text_window_services.h"
#include "objects/primitives/primitive_meshes.h"
#include "tests/animation/shown_timeline.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/timeline_playback_recorder.h"
#include "tests/support/user_messages_recorder.h"
#include "text/orvik_text_manager.h"
#include "text/text_char.h"

namespace text_object_commands_test {

using manager_fixture::deleteMembersNotIn;
using manager_fixture::memberNames;
using manager_fixture::sceneText;

std::string plainText(const TextBlock& block) {
    std::string text;
    for (int i = 0; i < block.getCharCount(); ++i)
        text += char(block.getChar(i)->Char);
    return text;
}

// The character index of each text object of the block, in scene order.
std::vector<int> objectIndices(SceneX& scene, const TextBlock& block) {
    std::vector<int> indices;
    for (SceneMember* member : *scene.getMemberArray(kMemberTypeObject)) {
        TextBlock* owner = nullptr;
        if (!isTextObject(member, &owner) || owner != &block) continue;
        auto* face = ProfileT::fromMember(DAGNode::fromMember(member)->getFaceProfile());
        indices.push_back(face->getCharIndex());
    }
    return indices;
}

Matrix4 worldMatrix(DAGNode& node) {
    Transform world;
    return node.getWorldTransform(world).getMatrix();
}

bool nearlyEqual(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-9) return false;
    return true;
}

bool sameVector(const Vector3& a, const Vector3& b) {
    return std::fabs(a[0] - b[0]) < 1e-9 && std::fabs(a[1] - b[1]) < 1e-9 &&
           std::fabs(a[2] - b[2]) < 1e-9;
}

// The 3D text window as the tests drive it: it records what it was handed and, when told to,
// types its text into the block and applies it (its OK: the character objects are made).
class FakeTextWindow : public TextWindowServices, public TimelinePlaybackRecorder {
  public:
    void runTextWindow(TextWindowRun& run) override {
        ++runs;
        handed.push_back(Handed{run.rect[0], run.rect[1], run.rect[2], run.rect[3], run.fontName,
                                run.centreCheck, run.whitespaceCheck, run.block,
                                run.keptEditorText.get()});
        run.endBlock = run.block;
        if (!type) return;
        if (ok) ok(*run.block);
        run.applied = true;
        run.centreCheck = centre;
        run.whitespaceCheck = whitespace;
        run.rect[0] = 40;
        run.rect[1] = 30;
        run.rect[2] = 1000;
        run.rect[3] = 632;
        if (keep && !run.keptEditorText) run.keptEditorText.reset(new TextBlock(*run.block));
        run.keptValues[0] = 7;
        run.keptValues[1] = 3;
    }

    struct Handed {
        int x, y, width, height;
        std::string font;
        bool centre, whitespace;
        TextBlock* block;
        TextBlock* kept;
    };
    bool type = false;
    bool keep = false;  // the editor keeps a text of its own
    std::function<void(TextBlock&)> ok;  // the OK handler's work on the block
    bool centre = true;
    bool whitespace = true;
    int runs = 0;
    std::vector<Handed> handed;
};

class TextCommandsTest : public manager_fixture::ManagerTest {
  protected:
    TextCommandsTest() {
        setSceneUndoDepth(scene(), 20);
        setSceneCurrentFrame(getSceneCurrentFrame());
    }

    // The text given to the block and its editor (OrigIndex = position in both).
    void setText(TextBlock& block, const char* text) {
        for (int i = 0; text[i]; ++i) {
            if (i >= block.getCharCount()) block.addChar();
            block.getChar(i)->Char = uint16_t(text[i]);
        }
        block.resetOriginalIndices();
        TextBlock* editor = block.findEditorBlock();
        for (int i = 0; text[i]; ++i) {
            TextChar* c = editor->addChar(new TextChar(uint16_t(text[i])));
            c->OrigIndex = i;
        }
    }
    Text addWord(const char* text, std::initializer_list<int> indices, DAGNode* parent = nullptr) {
        Text made = addText(text, int(std::strlen(text)), indices, parent);
        setText(*made.block, text);
        return made;
    }
    // An older block: its character objects loose under the parent, no text-block null.
    Text addOlderWord(const char* text, DAGNode* parent = nullptr) {
        std::vector<int> all;
        for (int i = 0; text[i]; ++i)
            all.push_back(i);
        Text made = addText(text, int(all.size()), {}, parent);
        setText(*made.block, text);
        delete made.null;
        made.null = nullptr;
        for (int index : all) {
            const std::string name = std::string(text) + "_" + std::to_string(index);
            const std::string face = name + "-face";
            new ProfileT(&scene(), face.c_str(), made.block, index);
            ObjectX* character = addExtruded(name.c_str(), parent);
            character->setFace(face.c_str());
            made.characters.push_back(character);
        }
        return made;
    }
    Object* object(const char* name) {
        return Object::fromMember(scene().findMember(kMemberTypeObject, name));
    }

    FakeTextWindow window;
    ScopedService<TextWindowServices> installedWindow{window};
    ScopedService<TimelinePlayback> installedPlayback{window};
    UserMessagesRecorder messages;
};

// ------------------------------------------------------------------------ linking

TEST_F(TextCommandsTest, LinkingAnOlderBlockMovesTheSharedTransformToANewNull) {
    Group* trackNode = addGroup("Track Node");
    Text word = addOlderWord("Hey", trackNode);
    for (size_t i = 0; i < word.characters.size(); ++i) {
        Transform& t = word.characters[i]->getTransform();
        t.setTranslate({5.0, -2.0, 1.0});
        t.setRotate({0.0, 30.0, 10.0});
        t.setScale({2.0, 2.0, 1.0});
        t.setOrigin({double(i) * 10.0, 4.0, 0.0});
    }
    word.block->Origin = Vector3{1.0, 2.0, 3.0};

    objectManager.linkTextBlocks();

    auto* null = ObjectP::fromMember(object("Hey"));
    ASSERT_NE(null, nullptr);
    EXPECT_TRUE(null->isTextBlockNull());
    EXPECT_EQ(null->getParent(), trackNode);
    EXPECT_FALSE(null->hasFlag(DAGNode::kOpenHierarchy));
    EXPECT_EQ(word.block->IsLinked, TextBlock::kLinked);
    // The null stands just before the first character in the object array.
    EXPECT_EQ(scene().indexOfMember(null, kMemberTypeObject) + 1,
              scene().indexOfMember(word.characters[0], kMemberTypeObject));
    for (size_t i = 0; i < word.characters.size(); ++i) {
        ObjectX* character = word.characters[i];
        EXPECT_EQ(character->getParent(), null);
        const Transform& t = character->getTransform();
        EXPECT_TRUE(sameVector(t.getTranslate(), Vector3{0.0, 0.0, 0.0}));
        EXPECT_TRUE(sameVector(t.getRotate(), Vector3{0.0, 0.0, 0.0}));
        EXPECT_TRUE(sameVector(t.getScale(), Vector3{1.0, 1.0, 1.0}));
        EXPECT_TRUE(sameVector(t.getOrigin(), Vector3{double(i) * 10.0, 4.0, 0.0}));
    }
    EXPECT_TRUE(sameVector(null->getTransform().getOrigin(), Vector3{1.0, 2.0, 3.0}));
    EXPECT_NEAR(null->getTransform().getRotate()[1], 30.0, 1e-9);
    EXPECT_TRUE(messages.messages.empty());

    // Linking again changes nothing.
    const std::string linked = sceneText(scene());
    objectManager.linkTextBlocks();
    EXPECT_EQ(sceneText(scene()), linked);
}

TEST_F(TextCommandsTest, OneDifferingComponentKeepsEveryTransformAndIsToldOnce) {
    Text first = addOlderWord("Ab");
    Text second = addOlderWord("Cd");
    first.characters[1]->getTransform().setRotate({0.0, 0.0, 0.01});
    second.characters[0]->getTransform().setScale({1.0, 1.002, 1.0});
    // Within the tolerance: this block still links with its transform moved.
    Text third = addOlderWord("Ef");
    third.characters[1]->getTransform().setScale({1.0005, 1.0, 1.0});
    std::vector<Vector3> rotations;
    for (ObjectX* character : first.characters)
        rotations.push_back(character->getTransform().getRotate());

    objectManager.linkTextBlocks();

    EXPECT_EQ(first.block->IsLinked, TextBlock::kNotLinked);
    EXPECT_EQ(second.block->IsLinked, TextBlock::kNotLinked);
    EXPECT_EQ(third.block->IsLinked, TextBlock::kLinked);
    for (size_t i = 0; i < first.characters.size(); ++i) {
        EXPECT_EQ(first.characters[i]->getParent(), object("Ab"));
        EXPECT_TRUE(sameVector(first.characters[i]->getTransform().getRotate(), rotations[i]));
    }
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
              "Some Tolbrent Text Blocks could not be linked.\r\rEditing these text blocks may "
              "change their positions.");
}

TEST_F(TextCommandsTest, LinkingDeletesBlocksWithoutObjectsAndNamesBlocksWithoutAnOfficialName) {
    Text empty = addWord("Gone", {});
    delete empty.null;
    // A block of an older project named after its text, without an official name.
    Text unnamed = addOlderWord("Plain");
    unnamed.block->setName("Plain");
    unnamed.block->setOfficialName("");
    // An object of another kind bears the name the null would take.
    Text taken = addOlderWord("Taken");
    ObjectP* primitive = addPrimitive("Taken");

    objectManager.linkTextBlocks();

    EXPECT_EQ(findTextBlock(&scene(), "Gone Block"), nullptr);
    EXPECT_EQ(findTextBlock(&scene(), "Gone Block - Editor TextBlock"), nullptr);

    EXPECT_STREQ(unnamed.block->getName(), "Plain Block");
    EXPECT_STREQ(unnamed.block->getOfficialName(true).c_str(), "Plain");
    auto* plainNull = ObjectP::fromMember(object("Plain"));
    ASSERT_NE(plainNull, nullptr);
    EXPECT_TRUE(plainNull->isTextBlockNull());
    EXPECT_EQ(unnamed.characters[0]->getParent(), plainNull);
    EXPECT_EQ(objectIndices(scene(), *unnamed.block), (std::vector<int>{0, 1, 2, 3, 4}));

    const AString official = taken.block->getOfficialName(true);
    EXPECT_STRNE(official.c_str(), "Taken");
    auto* takenNull = ObjectP::fromMember(object(official.c_str()));
    ASSERT_NE(takenNull, nullptr);
    EXPECT_TRUE(takenNull->isTextBlockNull());
    EXPECT_EQ(taken.characters[1]->getParent(), takenNull);
    EXPECT_EQ(object("Taken"), primitive);
    EXPECT_FALSE(primitive->isTextBlockNull());
    EXPECT_EQ(primitive->countChildren(false), 0);
}

TEST_F(TextCommandsTest, LinkingKeepsTheWorldPlacementOfASharedMove) {
    Text word = addOlderWord("Yo");
    for (size_t i = 0; i < word.characters.size(); ++i) {
        Transform& t = word.characters[i]->getTransform();
        t.setTranslate({3.0, 1.0, -7.0});
        t.setOrigin({double(i) * 12.0, 5.0, 0.0});
    }
    std::vector<Matrix4> before;
    for (ObjectX* character : word.characters)
        before.push_back(worldMatrix(*character));
    objectManager.linkTextBlocks();
    ASSERT_EQ(word.block->IsLinked, TextBlock::kLinked);
    for (size_t i = 0; i < word.characters.size(); ++i)
        EXPECT_TRUE(nearlyEqual(worldMatrix(*word.characters[i]), before[i])) << i;
}

TEST_F(TextCommandsTest, AnOlderBlockOnATrackGoesUnderTheTrackNodeInItsNull) {
    // The older structure: the characters stand loose under the root, on a track whose node is a
    // null of its own.
    ObjectP* trackNode = addNull("Word Track Node");
    Text word = addOlderWord("Word");
    auto* track = new AnimTrack(&scene(), "Word_AnimTrack", AnimTrack::kObjectTrack);
    track->setTrackNode(trackNode);
    PtrArray<DAGNode*> elements(0, 10);
    for (ObjectX* character : word.characters)
        elements.append(character);
    track->setAssociatedObjects(elements);

    objectManager.linkTextBlocks();

    auto* null = ObjectP::fromMember(object("Word"));
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->getParent(), trackNode);
    for (ObjectX* character : word.characters)
        EXPECT_EQ(character->getParent(), null);
    EXPECT_EQ(word.block->IsLinked, TextBlock::kLinked);
}

// ------------------------------------------------------------------------ deleting characters

struct DeleteCase {
    const char* text;
    bool whitespaceObjects;
    std::vector<int> selected;
    const char* left;  // null: the block is gone
};

TEST_F(TextCommandsTest, DeletingSelectedCharactersRenumbersOrDeletesTheBlock) {
    const DeleteCase cases[] = {
        {"Hello", true, {1, 3}, "Hlo"},
        {"Hi", true, {0, 1}, nullptr},
        {"A B", false, {0, 2}, nullptr},  // only a blank left, without whitespace objects
        {"A B", true, {0}, " B"},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.text);
        ManagerTest::Text word = addText("W", 0, {});
        setText(*word.block, c.text);
        word.block->CreateWhitespaces = c.whitespaceObjects;
        std::vector<ObjectX*> characters;
        for (int i = 0; c.text[i]; ++i) {
            if (!c.whitespaceObjects && c.text[i] == ' ') {
                characters.push_back(nullptr);
                continue;
            }
            const std::string name = "W_" + std::to_string(i);
            new ProfileT(&scene(), (name + "-face").c_str(), word.block, i);
            ObjectX* character = addExtruded(name.c_str(), word.null);
            character->setFace((name + "-face").c_str());
            characters.push_back(character);
        }
        auto* track = new AnimTrack(&scene(), "W Track", AnimTrack::kObjectTrack);
        PtrArray<DAGNode*> elements(0, 10);
        elements.append(word.null);
        for (ObjectX* character : characters)
            if (character) elements.append(character);
        track->setAssociatedObjects(elements);
        scene().clearSelection(true);
        for (int index : c.selected)
            scene().addToSelection(characters[size_t(index)], 1, false);
        std::vector<std::string> kept;
        for (size_t i = 0; i < characters.size(); ++i)
            if (characters[i] && std::find(c.selected.begin(), c.selected.end(), int(i)) ==
                                     c.selected.end())
                kept.emplace_back(characters[i]->getName());

        objectManager.deleteSelectedTextCharacters(&scene());

        for (int index : c.selected)
            EXPECT_EQ(object(("W_" + std::to_string(index)).c_str()), nullptr) << index;
        TextBlock* block = findTextBlock(&scene(), "W Block");
        if (!c.left) {
            EXPECT_EQ(block, nullptr);
            EXPECT_EQ(findTextBlock(&scene(), "W Block - Editor TextBlock"), nullptr);
        } else {
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(plainText(*block), c.left);
            EXPECT_EQ(plainText(*block->findEditorBlock()), c.left);
            std::vector<int> expected;
            for (int i = 0; i < int(kept.size()); ++i)
                expected.push_back(i);
            EXPECT_EQ(objectIndices(scene(), *block), expected);
            for (const std::string& name : kept)
                EXPECT_NE(object(name.c_str()), nullptr) << name;
        }
        // The next case starts from an empty document of texts.
        delete track;
        delete block;
        delete object("W");
        for (const std::string& name : kept)
            delete object(name.c_str());
        scene().clearSelection(true);
    }
}

TEST_F(TextCommandsTest, AnIndexOutsideItsBlockIsToldAndTheDeletionGoesOn) {
    // Without a track manager nothing calls the objects orphans: they go all the same.
    dropTrackManager();
    Text word = addWord("Oops", {0, 1, 2, 3});
    auto* face = ProfileT::fromMember(word.characters[1]->getFaceProfile());
    face->setCharIndex(9);
    select({word.characters[1], word.characters[0]});
    objectManager.deleteSelectedTextCharacters(&scene());
    // Told once, before the block is rebuilt (the builder may tell of missing glyphs after it).
    ASSERT_GE(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
              "\rINTERNAL TEXT ERROR: 'Oops_1 tried to access char index 9 when text is only 4 "
              "chars long.");
    EXPECT_EQ(std::count(messages.messages.begin(), messages.messages.end(), messages.messages[0]),
              1);
    EXPECT_EQ(plainText(*word.block), "ops");
    EXPECT_EQ(object("Oops_0"), nullptr);
    EXPECT_EQ(object("Oops_1"), nullptr);
    // The rebuild gives every remaining character an object again, the one whose object went
    // with the bad index included.
    EXPECT_EQ(objectIndices(scene(), *word.block), (std::vector<int>{0, 1, 2}));
}

// ------------------------------------------------------------------------ deleting objects

// The names of the scene's objects.
std::set<std::string> objectNames(SceneX& scene) {
    std::set<std::string> names;
    for (SceneMember* member : *scene.getMemberArray(kMemberTypeObject))
        names.insert(member->getName());
    return names;
}

std::set<std::string> missingFrom(const std::set<std::string>& before,
                                  const std::set<std::string>& after) {
    std::set<std::string> missing;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::inserter(missing, missing.end()));
    return missing;
}

// Where the title and the cube stand: each on a track of its own or on none (older projects
// and objects made without a timeline are on none).
struct TrackedCase {
    bool titleOnTrack;
    bool cubeOnTrack;
};
constexpr TrackedCase kTrackedCases[] = {
    {false, false}, {true, false}, {false, true}, {true, true}};

class ObjectDeletionTest : public TextCommandsTest {
  protected:
    // The title "Title" (five character objects under its null) and the cube "Cube".
    void addTitleAndCube(const TrackedCase& c) {
        title = addWord("Title", {0, 1, 2, 3, 4});
        cube = addPrimitive("Cube", nullptr, kPrimitiveCube);
        if (c.titleOnTrack) {
            PtrArray<DAGNode*> elements(0, 10);
            elements.append(title.null);
            for (ObjectX* character : title.characters)
                elements.append(character);
            (new AnimTrack(&scene(), "Title_AnimTrack", AnimTrack::kObjectTrack))
                ->setAssociatedObjects(elements);
        }
        if (c.cubeOnTrack) {
            PtrArray<DAGNode*> elements(0, 10);
            elements.append(cube);
            (new AnimTrack(&scene(), "Cube_AnimTrack", AnimTrack::kObjectTrack))
                ->setAssociatedObjects(elements);
        }
    }
    // The Edit menu's Delete of the member alone; the scene's text before it.
    std::string deleteAlone(SceneMember* selected) {
        select({selected});
        std::string saved = sceneText(scene());
        objectManager.deleteSelection(OrvikObjectManager::EmptiedTracks::askFirst, true, true);
        return saved;
    }
    void undo() { ASSERT_EQ(applyUndoSnapshot(scene()).what, UndoRestored::wholeScene); }
    // The check run once for each case of kTrackedCases, on the title and the cube placed as
    // the case has them and given the names of the objects before it; each case starts from the
    // document as it was.
    void forEachTrackedCase(const std::function<void(const std::set<std::string>&)>& check) {
        const std::set<std::string> empty = memberNames(scene());
        for (const TrackedCase& c : kTrackedCases) {
            SCOPED_TRACE(std::string("title ") + (c.titleOnTrack ? "on" : "off") +
                         " a track, cube " + (c.cubeOnTrack ? "on" : "off"));
            addTitleAndCube(c);
            check(objectNames(scene()));
            scene().clearSelection(true);
            deleteMembersNotIn(scene(), empty);
        }
    }

    Text title{};
    ObjectP* cube = nullptr;
};

TEST_F(ObjectDeletionTest, DeletingACubeLeavesATitleOnNoTrackWhole) {
    forEachTrackedCase([&](const std::set<std::string>& objects) {
        const std::string saved = deleteAlone(cube);
        EXPECT_EQ(missingFrom(objects, objectNames(scene())), std::set<std::string>{"Cube"});
        EXPECT_EQ(objectNames(scene()).size(), objects.size() - 1) << "nothing new";
        ASSERT_EQ(findTextBlock(&scene(), "Title Block"), title.block);
        EXPECT_EQ(plainText(*title.block), "Title");
        EXPECT_EQ(objectIndices(scene(), *title.block), (std::vector<int>{0, 1, 2, 3, 4}));
        undo();
        EXPECT_EQ(sceneText(scene()), saved);
    });
}

TEST_F(ObjectDeletionTest, DeletingOneCharacterTakesItAlone) {
    forEachTrackedCase([&](const std::set<std::string>& objects) {
        const std::set<std::string> names = memberNames(scene());
        const std::string saved = deleteAlone(title.characters[2]);
        EXPECT_EQ(missingFrom(objects, objectNames(scene())), std::set<std::string>{"Title_2"});
        // (The rebuilt text may be given a track of its own, with a new node: nothing is lost.)
        TextBlock* block = findTextBlock(&scene(), "Title Block");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(plainText(*block), "Tile");
        EXPECT_EQ(objectIndices(scene(), *block), (std::vector<int>{0, 1, 2, 3}));
        // The character comes back in its place, on its own face ("Title_2-face", which the
        // deleted object left behind unused), and the scene is the one saved: no copy of the face
        // under another name.
        undo();
        EXPECT_EQ(objectNames(scene()), objects);
        block = findTextBlock(&scene(), "Title Block");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(plainText(*block), "Title");
        EXPECT_EQ(objectIndices(scene(), *block), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(memberNames(scene()), names);
        EXPECT_EQ(sceneText(scene()), saved);
    });
}

// A text whose last character object goes is left showing nothing: its block goes with it, even
// where characters without objects (an older project's) remain in it.
TEST_F(ObjectDeletionTest, ATextLeftWithoutObjectsLosesItsBlock) {
    Text word = addWord("AB", {0});
    word.block->CreateWhitespaces = true;
    ObjectP* other = addPrimitive("Cube", nullptr, kPrimitiveCube);
    const std::set<std::string> objects = objectNames(scene());
    deleteAlone(word.characters[0]);
    EXPECT_EQ(findTextBlock(&scene(), "AB Block"), nullptr);
    EXPECT_EQ(findTextBlock(&scene(), "AB Block - Editor TextBlock"), nullptr);
    EXPECT_EQ(object("AB_0"), nullptr);
    EXPECT_EQ(object("Cube"), other);
    EXPECT_NE(object("AB"), nullptr) << "the null was on no track and was not selected";
    undo();
    EXPECT_EQ(objectNames(scene()), objects);
    TextBlock* block = findTextBlock(&scene(), "AB Block");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(plainText(*block), "AB");
    EXPECT_EQ(objectIndices(scene(), *block), std::vector<int>{0});
}

// ------------------------------------------------------------------------ text variables

TEST_F(TextCommandsTest, TheCurrentBatchReplacesTheVariablesOfBlocksThatHaveThem) {
    Text greeting = addWord("Greeting", {});
    Text plain = addWord("Plain", {});
    TextBlock* editor = greeting.block->findEditorBlock();
    editor->removeChars(0, editor->getCharCount());
    for (const char* c = "Hi <<1>>, <<2:title>>!"; *c; ++c)
        editor->addChar(new TextChar(uint16_t(*c)));
    const std::string plainBefore = plainText(*plain.block);
    const std::string greetingBefore = plainText(*greeting.block);
    // Without a batch nothing changes.
    objectManager.applyTextVariables();
    EXPECT_EQ(plainText(*greeting.block), greetingBefore);

    sceneManager.textVariableBatches = {{"Ann", "Director"}, {"Bob", "Editor"}};
    sceneManager.textVariableBatchNumber = 2;

    objectManager.applyTextVariables();
    EXPECT_EQ(plainText(*greeting.block), "Hi Bob, Editor!");
    EXPECT_TRUE(greeting.block->HasVariables);
    EXPECT_EQ(plainText(*editor), "Hi <<1>>, <<2:title>>!");
    EXPECT_EQ(plainText(*plain.block), plainBefore);
    EXPECT_FALSE(plain.block->HasVariables);

    sceneManager.textVariableBatchNumber = 1;
    objectManager.applyTextVariables();
    EXPECT_EQ(plainText(*greeting.block), "Hi Ann, Director!");
    // No copy of a block is left behind.
    EXPECT_EQ(getTextBlockCount(&scene()), 4);
}

// ------------------------------------------------------------------------ the text window

TEST_F(TextCommandsTest, ANewTextIsNamedLinkedSelectedAndUndoneInOneStep) {
    const std::string saved = sceneText(scene());
    const std::set<std::string> savedNames = memberNames(scene());
    window.type = true;
    window.ok = [this](TextBlock& block) {
        // The builder's part: the characters typed, an object made for each and selected.
        setText(block, "Hi");
        scene().clearSelection(true);
        for (int i = 0; i < 2; ++i) {
            const std::string name = "Hi_" + std::to_string(i);
            new ProfileT(&scene(), (name + "-face").c_str(), &block, i);
            ObjectX* character = addExtruded(name.c_str());
            character->setFace((name + "-face").c_str());
            scene().addToSelection(character, 1, false);
        }
    };
    const double origin[3] = {4.0, 5.0, 6.0};
    objectManager.createTextObject(nullptr, origin, false, 0, false);

    ASSERT_EQ(window.runs, 1);
    TextBlock* block = window.handed[0].block;
    EXPECT_STREQ(block->getName(), "TextBlock.1 Block");
    EXPECT_STREQ(block->getOfficialName(true).c_str(), "TextBlock.1");
    EXPECT_TRUE(block->hasEditorTextBlock());
    EXPECT_TRUE(sameVector(block->Origin, Vector3{4.0, 5.0, 6.0}));
    EXPECT_TRUE(block->CenterTextBlock);
    auto* null = ObjectP::fromMember(object("TextBlock.1"));
    ASSERT_NE(null, nullptr);
    EXPECT_TRUE(null->isTextBlockNull());
    EXPECT_EQ(object("Hi_0")->getParent(), null);
    EXPECT_EQ(object("Hi_1")->getParent(), null);
    // The null is the primary selection.
    EXPECT_EQ(scene().getFirstSelected(), null);
    EXPECT_EQ(objectManager.primary(), null);

    EXPECT_EQ(applyUndoSnapshot(scene()).what, UndoRestored::wholeScene);
    EXPECT_EQ(memberNames(scene()), savedNames);
    EXPECT_EQ(sceneText(scene()), saved);
}

TEST_F(TextCommandsTest, ACancelledNewTextLeavesNoBlockAndTheNextOpeningKeepsTheChoices) {
    objectManager.createTextObject(nullptr, nullptr, false, 0, false);
    EXPECT_EQ(getTextBlockCount(&scene()), 0);

    // An applied opening: its check boxes, rectangle and kept editor text reach the next one.
    window.type = true;
    window.keep = true;
    window.centre = true;
    window.whitespace = true;
    window.playing = true;
    window.secondPlayState = true;
    objectManager.createTextObject(nullptr, nullptr, false, 0, false);
    EXPECT_EQ(window.resumed, std::vector<bool>{true}) << "played again in its second state";
    window.type = false;
    window.playing = false;
    objectManager.createTextObject(nullptr, nullptr, false, 0, false);
    ASSERT_EQ(window.runs, 3);
    const FakeTextWindow::Handed& third = window.handed[2];
    EXPECT_TRUE(third.centre);
    EXPECT_TRUE(third.whitespace);
    EXPECT_NE(third.kept, nullptr);
    EXPECT_EQ(objectManager.textWindowChoices().keptEditorValues[0], 7);
    EXPECT_EQ(objectManager.textWindowChoices().keptEditorValues[1], 3);
    EXPECT_EQ(window.resumed, std::vector<bool>{true});
    // The choices are the manager's: another one starts from the defaults.
    OrvikObjectManager other;
    EXPECT_FALSE(other.textWindowChoices().centre);
    EXPECT_EQ(other.textWindowChoices().keptEditorValues[0], -1);
}

TEST_F(TextCommandsTest, ATemporaryTextIsDeletedWhenTheWindowCloses) {
    window.type = true;
    window.ok = [this](TextBlock& block) { setText(block, "T"); };
    objectManager.createTextObject(nullptr, nullptr, true, 0, false);
    ASSERT_EQ(window.runs, 1);
    EXPECT_EQ(getTextBlockCount(&scene()), 0);
}

TEST_F(TextCommandsTest, AnExistingBlockWhoseCharactersLackObjectsTurnsTheWhitespaceChoiceOff) {
    Text word = addWord("Two", {0, 1});
    word.block->CreateWhitespaces = 1;
    word.block->IsLinked = TextBlock::kLinkNeverSet;
    objectManager.createTextObject(word.block, nullptr, false, 0, false);
    ASSERT_EQ(window.runs, 1);
    EXPECT_FALSE(window.handed[0].whitespace);
    EXPECT_TRUE(window.handed[0].font.empty());
    EXPECT_EQ(window.handed[0].block, word.block);
    EXPECT_EQ(word.block->IsLinked, TextBlock::kLinked);
    EXPECT_TRUE(sameVector(word.block->Origin, Vector3{0.0, 0.0, 0.0}));
}

TEST_F(TextCommandsTest, EditingAnObjectWithoutATextBlockDoesNothing) {
    ObjectP* cube = addPrimitive("Cube");
    const std::string before = sceneText(scene());
    EXPECT_FALSE(objectManager.editTextOfObject(cube));
    EXPECT_EQ(window.runs, 0);
    EXPECT_EQ(sceneText(scene()), before);

    Text word = addWord("Edit", {0, 1, 2, 3});
    EXPECT_TRUE(objectManager.editTextOfObject(word.characters[2]));
    ASSERT_EQ(window.runs, 1);
    EXPECT_EQ(window.handed[0].block, word.block);
}

// The scene manager's services with a text manager and a 1920 x 1080 screen.
class ScreenAndTextManager : public manager_fixture::FixtureSceneManagerServices, public WindowGeometry {
  public:
    OrvikTextManager* textManager() override { return &texts; }
    bool screenSize(int32_t& width, int32_t& height) override {
        width = 1920;
        height = 1080;
        return true;
    }
    OrvikTextManager texts;
};

TEST_F(TextCommandsTest, TheWindowOpensWhereTheLastOneClosedHeldToTheScreen) {
    ScreenAndTextManager services;
    services.manager = &sceneManager;
    services.tracks = &trackManager;
    ScopedService<SceneManagerServices> installed(services);
    ScopedService<WindowGeometry> installedWindowGeometry(services);
    services.texts.setTextDialogPos(-50, 2000);
    services.texts.setTextDialogSize(800, 3000);
    sceneManager.textDialogLastFontUsed = "Serif Bold";
    window.type = true;

    objectManager.createTextObject(nullptr, nullptr, false, 0, false);
    objectManager.createTextObject(nullptr, nullptr, false, 0, false);
    Text word = addWord("Old", {0, 1, 2});
    objectManager.createTextObject(word.block, nullptr, false, 0, false);

    ASSERT_EQ(window.runs, 3);
    const FakeTextWindow::Handed& first = window.handed[0];
    EXPECT_EQ((std::vector<int>{first.x, first.y, first.width, first.height}),
              (std::vector<int>{0, 0, 970, 1080}));
    EXPECT_EQ(first.font, "Serif Bold");
    // The window closed at (40, 30) with its outer size 1000 x 632.
    const FakeTextWindow::Handed& second = window.handed[1];
    EXPECT_EQ((std::vector<int>{second.x, second.y, second.width, second.height}),
              (std::vector<int>{40, 30, 1000, 600}));
    // An existing block starts with its own fonts.
    EXPECT_EQ(window.handed[2].font, "");
}

// The user's answer to the conversion question: "Cancel".
class RefusingUser : public UserMessagesRecorder {
  public:
    int askQuestion(const char* text, const char*, const char*, vqWindow*) override {
        questions.push_back(text);
        return 2;
    }
    std::vector<std::string> questions;
};

TEST_F(TextCommandsTest, ARefusedTrackConversionEndsTheOpeningWithOnlyTheUndoState) {
    Text word = addWord("Old", {0, 1, 2});
    auto* track = new AnimTrack(&scene(), "Old_AnimTrack", AnimTrack::kObjectTrack);
    PtrArray<DAGNode*> elements(0, 10);
    elements.append(word.null);
    for (ObjectX* character : word.characters)
        elements.append(character);
    track->setAssociatedObjects(elements);
    track->appendPose();
    track->getSegment(0)->setVersion(3, 0);  // a track of an older project
    ShownTimeline timeline(trackManager);
    trackManager.setRowsShown(true);
    RefusingUser user;
    const std::string before = sceneText(scene());

    objectManager.createTextObject(word.block, nullptr, false, 0, false);

    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_NE(user.questions[0].find("Old_AnimTrack"), std::string::npos);
    EXPECT_EQ(window.runs, 0);
    EXPECT_EQ(sceneText(scene()), before);
    int undo = 0, redo = 0;
    getSceneUndoCounts(scene(), undo, redo);
    EXPECT_EQ(undo, 1);
    trackManager.setRowsShown(false);
}

// ------------------------------------------------------------------------ with the builder
// These run the real character builder (buildTextObjects) as the window's OK does.

// The window's OK on a block: the text typed at the end with the default attributes, then the
// characters built as the window builds them.
void typeAndBuild(OrvikObjectManager& manager, TextBlock& block, const char* text) {
    TextBlock previous(block);
    for (const char* c = text; *c; ++c)
        block.insertChar(block.getCharCount(), uint16_t(*c), TextAttr(), false);
    manager.buildTextObjects(&block, &previous, false, block.CreateWhitespaces != 0, -1, nullptr,
                             false, false, true, true);
}

// The names of the block's character objects by character index ("" where none).
std::vector<std::string> characterNames(SceneX& scene, const TextBlock& block) {
    std::vector<std::string> names(size_t(block.getCharCount()));
    for (SceneMember* member : *scene.getMemberArray(kMemberTypeObject)) {
        TextBlock* owner = nullptr;
        if (!isTextObject(member, &owner) || owner != &block) continue;
        auto* face = ProfileT::fromMember(DAGNode::fromMember(member)->getFaceProfile());
        if (face->getCharIndex() >= 0 && face->getCharIndex() < block.getCharCount())
            names[size_t(face->getCharIndex())] = member->getName();
    }
    return names;
}

TEST_F(TextCommandsTest, TypingHelloMakesFiveCharactersUnderTheNullUndoneInOneStep) {
    const std::string saved = sceneText(scene());
    const std::set<std::string> savedNames = memberNames(scene());
    window.type = true;
    window.ok = [this](TextBlock& block) { typeAndBuild(objectManager, block, "Hello"); };
    objectManager.createTextObject(nullptr, nullptr, false, 0, false);

    TextBlock* block = findTextBlock(&scene(), "TextBlock.1 Block");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(plainText(*block), "Hello");
    auto* null = ObjectP::fromMember(object("TextBlock.1"));
    ASSERT_NE(null, nullptr);
    EXPECT_TRUE(null->isTextBlockNull());
    EXPECT_EQ(objectIndices(scene(), *block), (std::vector<int>{0, 1, 2, 3, 4}));
    for (const std::string& name : characterNames(scene(), *block))
        EXPECT_EQ(DAGNode::fromMember(object(name.c_str()))->getParent(), null) << name;
    EXPECT_EQ(scene().getFirstSelected(), null);

    // The undo takes the characters' faces and everything else the text brought with it.
    EXPECT_EQ(applyUndoSnapshot(scene()).what, UndoRestored::wholeScene);
    EXPECT_EQ(memberNames(scene()), savedNames);
    EXPECT_EQ(sceneText(scene()), saved);
    // The redo brings them back.
    EXPECT_EQ(applyRedoSnapshot(scene()).what, UndoRestored::wholeScene);
    block = findTextBlock(&scene(), "TextBlock.1 Block");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(objectIndices(scene(), *block), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(TextCommandsTest, ABatchRebuildsOnlyTheCharactersThatChanged) {
    window.type = true;
    window.whitespace = false;
    window.ok = [this](TextBlock& block) { typeAndBuild(objectManager, block, "Hi <<1>>"); };
    objectManager.createTextObject(nullptr, nullptr, false, 0, false);
    TextBlock* block = findTextBlock(&scene(), "TextBlock.1 Block");
    ASSERT_NE(block, nullptr);
    // The editor holds the text as typed, variables included.
    TextBlock* editor = block->findEditorBlock();
    editor->removeChars(0, editor->getCharCount());
    for (const char* c = "Hi <<1>>"; *c; ++c)
        editor->insertChar(editor->getCharCount(), uint16_t(*c), TextAttr(), false);

    sceneManager.textVariableBatches = {{"Bob"}, {"Bot"}};
    sceneManager.textVariableBatchNumber = 1;
    objectManager.applyTextVariables();
    ASSERT_EQ(plainText(*block), "Hi Bob");
    const std::vector<std::string> first = characterNames(scene(), *block);
    for (size_t i : {0u, 1u, 3u, 4u, 5u})
        EXPECT_FALSE(first[i].empty()) << i;

    sceneManager.textVariableBatchNumber = 2;
    objectManager.applyTextVariables();
    ASSERT_EQ(plainText(*block), "Hi Bot");
    const std::vector<std::string> second = characterNames(scene(), *block);
    int rebuilt = 0;
    for (size_t i = 0; i < second.size(); ++i)
        rebuilt += second[i] != first[i] ? 1 : 0;
    EXPECT_EQ(rebuilt, 1);
    EXPECT_NE(second[5], first[5]);
}

}  // namespace text_object_commands_test
