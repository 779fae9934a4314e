// The character objects of a text block built, kept and replaced as the block is edited: through
// the document scene of the managers' program, with a real installed font (DejaVu Sans; the tests
// skip without it) and a plain line layout standing in for the text window's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/anim_element_cache.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "profiles/input_profile2.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/track_segments.h"
#include "tests/support/user_messages_recorder.h"
#include "text/font.h"
#include "text/profile_t.h"
#include "text/text_attr.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace text_object_build_test {

using manager_fixture::sceneText;

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontName = "DejaVu Sans";
constexpr const char* kSecondFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
constexpr const char* kSecondFontName = "DejaVu Serif Bold";
constexpr double kSize = 72.0;

// The block's fonts: the test font for every code, or only for the codes listed.
tolbrent::Font* loadFont(const char* path, const char* name,
                         const std::vector<int>& onlyCodes = {}) {
    if (onlyCodes.empty())
        return new tolbrent::Font(false, tolbrent::kFontFileTrueType, name, path, nullptr);
    tolbrent::CharCodeArray codes(0, 10);
    for (int code : onlyCodes)
        codes.append(uint16_t(code));
    return new tolbrent::Font(false, tolbrent::kFontFileTrueType, name, path, &codes);
}

// The text window's layout, as far as the build reads it: characters side by side on lines of
// 1.2 x size, each cell as wide as its glyph's advance at the run's size and width (half the size
// for a glyph the font lacks), a return starting the next line.
void layOut(TextBlock& block) {
    double x = 0.0, y = 0.0;
    for (int k = 0; k < block.getCharCount(); ++k) {
        TextChar& c = *block.getChar(k);
        const TextAttr* attr = block.getCharAttr(k);
        const tolbrent::Font* font = block.findFont(attr->Name.c_str());
        const double advance = font ? font->getAdvanceWidth(c.Char) : 0.0;
        c.CharWidth =
            advance > 0 ? advance * attr->Size * attr->WidthScale / 100.0 : attr->Size / 2.0;
        c.CharPosX = x;
        c.CharPosY = y;
        if (c.Char == TextChar::kReturn) {
            x = 0.0;
            y += 1.2 * attr->Size;
        } else {
            x += c.CharWidth;
        }
    }
}

Bounds2D outlineBox(const ObjectX& object) {
    auto* profile = ProfileT::fromMember(object.getFace());
    return profile->getOutline()->getPointBounds(false);
}

// The build's arguments that the tests vary; the rest are the text window's.
struct BuildArgs {
    bool resetTransforms = true;
    bool createWhitespaces = false;
    bool rebuildAll = false;
    bool spread = true;
};

class TextObjectBuildTest : public manager_fixture::ManagerTest {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << "fonts-dejavu-core is missing";
    }

    // A new text: its block (one run of the test font at 72 points), its text-block null under
    // the root, no characters.
    TextBlock* newText(const char* text, tolbrent::Font* font = nullptr) {
        auto* block = new TextBlock(&scene(), text);
        block->setOfficialNameAndName(text);
        TextAttr* run = block->addAttr();
        run->Name = kFontName;
        run->Size = kSize;
        block->addFont(font ? font : loadFont(kFontPath, kFontName));
        addNull(text, nullptr, ObjectP::kNullTextBlock);
        return block;
    }

    // One edit as the text window makes it: the starting indices reset, a copy taken, the edit,
    // the layout, then the build.
    template <class Edit>
    int edit(TextBlock* block, Edit&& change, BuildArgs args = {}) {
        block->resetOriginalIndices();
        auto previous = std::make_unique<TextBlock>(*block);
        change(*block);
        layOut(*block);
        const int result = objectManager.buildTextObjects(
            block, previous.get(), args.resetTransforms, args.createWhitespaces, -1, nullptr, false,
            args.rebuildAll, true, args.spread);
        previous.reset();
        return result;
    }
    // Typing the text at the position.
    int type(TextBlock* block, int at, const std::string& text, BuildArgs args = {}) {
        return edit(
            block,
            [&](TextBlock& b) {
                for (size_t i = 0; i < text.size(); ++i)
                    b.insertChar(at + int(i), (unsigned char)text[i], *b.getAttr(0), false);
            },
            args);
    }

    // The block's character objects in the order of the scene's object array.
    std::vector<ObjectX*> characterObjects(TextBlock* block) {
        std::vector<ObjectX*> out;
        for (SceneMember* member : *scene().getMemberArray(kMemberTypeObject)) {
            TextBlock* owner = nullptr;
            if (isTextObject(member, &owner) && owner == block)
                out.push_back(static_cast<ObjectX*>(Object::fromMember(member)));
        }
        return out;
    }
    // The names of the character objects' profiles, in the objects' order.
    std::vector<std::string> faceNames(TextBlock* block) {
        std::vector<std::string> names;
        for (ObjectX* object : characterObjects(block))
            names.emplace_back(object->getFace()->getName());
        return names;
    }
    // Every drawn character's outline is its glyph scaled by ProfileScale and moved by
    // ProfileOffset.
    ::testing::AssertionResult placedAsRecorded(TextBlock* block) {
        for (ObjectX* object : characterObjects(block)) {
            const int k = charIndexOf(object);
            const TextChar& c = *block->getChar(k);
            const tolbrent::Font* font = block->findFont(block->getCharAttr(k)->Name.c_str());
            if (c.isWhitespace() || !font || font->getAdvanceWidth(c.Char) <= 0) continue;
            const Bounds2D em = font->getGlyphOutline(c.Char)->getPointBounds(false);
            const Bounds2D box = outlineBox(*object);
            const double expected[4] = {em.minX * c.ProfileScale[0] + c.ProfileOffset[0],
                                        em.maxX * c.ProfileScale[0] + c.ProfileOffset[0],
                                        em.minY * c.ProfileScale[1] + c.ProfileOffset[1],
                                        em.maxY * c.ProfileScale[1] + c.ProfileOffset[1]};
            const double actual[4] = {box.minX, box.maxX, box.minY, box.maxY};
            for (int i = 0; i < 4; ++i)
                if (std::abs(expected[i] - actual[i]) > 1e-6)
                    return ::testing::AssertionFailure()
                           << "character " << k << " bound " << i << " is " << actual[i]
                           << ", its record puts it at " << expected[i];
        }
        return ::testing::AssertionSuccess();
    }
    // An edit (an insertion and a rescaled character) undone by one whole-scene undo state
    // gives the scene back byte for byte, once what the edit made is taken away (such a state
    // keeps members made after it).
    void checkUndoOfAnEdit() {
        setSceneUndoDepth(scene(), 20);
        setSceneCurrentFrame(getSceneCurrentFrame());
        TextBlock* block = newText("Hello");
        ASSERT_EQ(type(block, 0, "Hello"), 0);
        // A second build settles the run after the block's null, where every later build keeps it.
        ASSERT_EQ(edit(block, [](TextBlock&) {}), 0);
        std::set<std::string> names;
        for (int type = 0; type < kMemberTypeCount; ++type)
            for (int i = 0; i < scene().getMemberCount(type); ++i)
                names.insert(scene().getMember(type, i)->getName());
        const std::string saved = sceneText(scene());

        recordSceneUndo(scene(), true, undoactions::kEditText);
        ASSERT_EQ(edit(block,
                       [](TextBlock& b) {
                           b.insertChar(2, 'Z', *b.getAttr(0), false);
                           b.isolateRange(0, 1);
                           b.getCharAttr(0)->Size = 2 * kSize;
                       }),
                  0);
        ASSERT_NE(sceneText(scene()), saved);

        // The whole-scene state brings the recorded members back; what the edit made stays and is
        // taken away here.
        EXPECT_EQ(applyUndoSnapshot(scene()).what, UndoRestored::wholeScene);
        for (bool deleted = true; deleted;) {
            deleted = false;
            for (int type = 0; type < kMemberTypeCount && !deleted; ++type)
                for (int i = scene().getMemberCount(type) - 1; i >= 0 && !deleted; --i) {
                    SceneMember* member = scene().getMember(type, i);
                    if (names.count(member->getName())) continue;
                    deleteSceneMember(member);
                    deleted = true;
                }
        }
        EXPECT_EQ(sceneText(scene()), saved);
    }
    int charIndexOf(ObjectX* object) {
        return ProfileT::fromMember(object->getFace())->getCharIndex();
    }
    int profileCount() {
        int n = 0;
        for (SceneMember* member : *scene().getMemberArray(kMemberTypeProfile))
            n += ProfileT::fromMember(member) ? 1 : 0;
        return n;
    }

    // The objects stand together in the array, in text order, one per character index from 0,
    // each under the block's null with its own style.
    ::testing::AssertionResult consecutiveInTextOrder(TextBlock* block, int expected) {
        const std::vector<ObjectX*> objects = characterObjects(block);
        if (int(objects.size()) != expected)
            return ::testing::AssertionFailure() << objects.size() << " objects, not " << expected;
        SceneMember* null =
            scene().findMember(kMemberTypeObject, block->getOfficialName(false).c_str());
        int at = objects.empty() ? 0 : scene().indexOfMember(objects[0], kMemberTypeObject) - 1;
        std::set<ObjectXStyle*> styles;
        for (size_t i = 0; i < objects.size(); ++i) {
            ++at;
            if (scene().indexOfMember(objects[i], kMemberTypeObject) != at)
                return ::testing::AssertionFailure() << "object " << i << " is out of its run";
            if (charIndexOf(objects[i]) != int(i))
                return ::testing::AssertionFailure()
                       << "object " << i << " shows character " << charIndexOf(objects[i]);
            if (objects[i]->getParent() != DAGNode::fromMember(null))
                return ::testing::AssertionFailure() << "object " << i << " is not under the null";
            if (!styles.insert(objects[i]->getStyle()).second)
                return ::testing::AssertionFailure() << "object " << i << " shares its style";
        }
        return ::testing::AssertionSuccess();
    }
};

// ------------------------------------------------------------------------------ typing

TEST_F(TextObjectBuildTest, TypingHelloMakesFiveExtrudedCharactersWithTheBlocksAttributes) {
    TextBlock* block = newText("Hello");
    ASSERT_EQ(type(block, 0, "Hello"), 0);

    ASSERT_TRUE(consecutiveInTextOrder(block, 5));
    const std::vector<ObjectX*> objects = characterObjects(block);
    const char* names[] = {"Hello H", "Hello e", "Hello l", "Hello l.1", "Hello o"};
    const tolbrent::Font& font = *block->getFont(0);
    auto* defaultStyle = findObjectXStyle(scene(), ObjectXStyle::kDefaultStyleName);
    ASSERT_NE(defaultStyle, nullptr);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        ObjectX& object = *objects[size_t(k)];
        const TextChar& c = *block->getChar(k);
        EXPECT_STREQ(object.getName(), names[k]);
        EXPECT_EQ(object.getStyle()->getDepth(), defaultStyle->getDepth());
        EXPECT_EQ(object.getSmoothnessPreview(), 20.0);
        EXPECT_EQ(object.getSmoothnessRender(), 50.0);
        EXPECT_EQ(c.OrigIndex, k);
        // The glyph at 72 points, placed where the layout puts the character (all left-aligned:
        // shifted right by half the layout width).
        const double x = c.CharPosX + block->MaxWidth / 2.0;
        EXPECT_DOUBLE_EQ(c.ProfileOffset[0], x);
        EXPECT_DOUBLE_EQ(c.ProfileOffset[1], 0.0);
        EXPECT_DOUBLE_EQ(c.ProfileScale[0], kSize);
        EXPECT_DOUBLE_EQ(c.ProfileScale[1], kSize);
        const Bounds2D em = font.getGlyphOutline(c.Char)->getPointBounds(false);
        const Bounds2D placed = outlineBox(object);
        EXPECT_NEAR(placed.minX, em.minX * kSize + x, 1e-6);
        EXPECT_NEAR(placed.maxY, em.maxY * kSize, 1e-6);
        // A fresh transform pivoting on the character's box: it sits where its outline is.
        EXPECT_EQ(object.getTransform().getTranslate(), (Vector3{0, 0, 0}));
        EXPECT_NEAR(object.getTransform().getOrigin()[0], (placed.minX + placed.maxX) / 2, 1.0);
    }
    // The selection holds exactly the characters.
    EXPECT_EQ(scene().getSelectionCount(), 5);
    for (ObjectX* object : objects)
        EXPECT_TRUE(scene().isInSelection(object));
    // Something to draw: the characters are extruded.
    Bounds3D box;
    objects[0]->computeBounds(box, kQualityPreview);
    EXPECT_GT(box.maxZ - box.minZ, 0.0);
}

// ------------------------------------------------------------------------------ edits

// Each edit of a five-letter text: which old characters keep their objects (known by their
// profiles, which a replaced character never shares) and how many objects and profiles are new;
// every outline, kept or new, is its glyph placed as the character's record says.
TEST_F(TextObjectBuildTest, EditsReplaceOnlyTheObjectsOfChangedCharacters) {
    struct Case {
        const char* label;
        std::function<void(TextBlock&)> change;
        std::vector<int> keptOld;  // per character after the edit: its old index, -1 when new
    };
    const std::vector<Case> cases = {
        {"insert in the middle",
         [](TextBlock& b) { b.insertChar(2, 'X', *b.getAttr(0), false); },
         {0, 1, -1, 2, 3, 4}},
        {"delete one", [](TextBlock& b) { b.removeChar(1); }, {0, 2, 3, 4}},
        {"change the font of one (the window marks it)",
         [](TextBlock& b) {
             b.isolateRange(3, 1);
             b.getCharAttr(3)->Name = kSecondFontName;
             b.addFont(loadFont(kSecondFontPath, kSecondFontName));
             b.getChar(3)->NewFlag = 1;
         },
         {0, 1, 2, -1, 4}},
        {"change the size of one (unmarked: rescaled in place)",
         [](TextBlock& b) {
             b.isolateRange(1, 1);
             b.getCharAttr(1)->Size = 2 * kSize;
         },
         {0, 1, 2, 3, 4}},
        {"retype the first (the window marks it)",
         [](TextBlock& b) {
             b.getChar(0)->Char = 'J';
             b.getChar(0)->NewFlag = 1;
         },
         {-1, 1, 2, 3, 4}},
    };
    int number = 0;
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.label);
        const std::string name = "Case" + std::to_string(++number);
        TextBlock* block = newText(name.c_str());
        ASSERT_EQ(type(block, 0, "Hello"), 0);
        const std::vector<std::string> before = faceNames(block);
        const int profiles = profileCount();

        ASSERT_EQ(this->edit(block, edit.change), 0);
        ASSERT_TRUE(consecutiveInTextOrder(block, int(edit.keptOld.size())));
        const std::vector<std::string> after = faceNames(block);
        int fresh = 0;
        for (size_t k = 0; k < after.size(); ++k) {
            SCOPED_TRACE(k);
            const int old = edit.keptOld[k];
            if (old >= 0) {
                EXPECT_EQ(after[k], before[size_t(old)]);
            } else {
                ++fresh;
                EXPECT_EQ(std::find(before.begin(), before.end(), after[k]), before.end());
            }
        }
        EXPECT_EQ(profileCount() - profiles, fresh);
        EXPECT_TRUE(placedAsRecorded(block));
    }
}

// A kept character rescaled twice, with an insertion in between, stays on its glyph: each
// rescale pivots on where the outline really stands (alignment shift included).
TEST_F(TextObjectBuildTest, RescaledCharactersStayOnTheirGlyphAcrossEdits) {
    TextBlock* block = newText("Scale");
    ASSERT_EQ(type(block, 0, "Hello"), 0);
    const std::string e = faceNames(block)[1];
    auto resize = [&](int k, double size) {
        return edit(block, [&](TextBlock& b) {
            b.isolateRange(k, 1);
            b.getCharAttr(k)->Size = size;
        });
    };
    ASSERT_EQ(resize(1, 2 * kSize), 0);
    EXPECT_DOUBLE_EQ(block->getChar(1)->ProfileScale[0], 2 * kSize);
    ASSERT_TRUE(placedAsRecorded(block));
    ASSERT_EQ(type(block, 0, "Oh "), 0);
    ASSERT_TRUE(placedAsRecorded(block));
    ASSERT_EQ(resize(4, kSize / 2), 0);
    EXPECT_TRUE(placedAsRecorded(block));
    EXPECT_EQ(faceNames(block)[3], e);
}

TEST_F(TextObjectBuildTest, RebuildAllReplacesEveryObjectEvenWithoutAChange) {
    TextBlock* block = newText("Hi");
    ASSERT_EQ(type(block, 0, "Hi"), 0);
    const std::vector<std::string> before = faceNames(block);
    BuildArgs args;
    args.rebuildAll = true;
    ASSERT_EQ(edit(
                  block, [](TextBlock&) {}, args),
              0);
    ASSERT_TRUE(consecutiveInTextOrder(block, 2));
    for (const std::string& face : faceNames(block))
        EXPECT_EQ(std::find(before.begin(), before.end(), face), before.end());
    // Nothing edited and no rebuild: every object stays.
    const std::vector<std::string> rebuilt = faceNames(block);
    ASSERT_EQ(edit(block, [](TextBlock&) {}), 0);
    EXPECT_EQ(faceNames(block), rebuilt);
}

// ------------------------------------------------------------------------------ undo

TEST_F(TextObjectBuildTest, UndoOfAnEditGivesTheSceneBackByteForByte) {
    dropTrackManager();
    checkUndoOfAnEdit();
}

// The same with the text on its track. The whole-scene state does not give the track's poses
// back their layout seeds (shuffleSeed, distributeSeed, randomizeSeed), so the bytes differ there.
TEST_F(TextObjectBuildTest, UndoOfAnEditOnItsTrackGivesTheSceneBackByteForByte) {
    checkUndoOfAnEdit();
}

// The characters on the block's track, in text order: the track made for a new text, then the
// same track for a character typed into the middle.
TEST_F(TextObjectBuildTest, CharactersStandOnTheBlocksTrackInTextOrder) {
    TextBlock* block = newText("Track");
    ASSERT_EQ(type(block, 0, "Hello"), 0);
    ASSERT_EQ(getSceneTrackCount(), 1);
    auto trackedText = [&] {
        std::string text;
        PtrArray<DAGNode*> elements(0, 10);
        getSceneTrack(0)->collectElements(elements, getSceneCurrentFrame());
        for (DAGNode* node : elements) {
            TextBlock* owner = nullptr;
            if (node && isTextObject(node, &owner) && owner == block)
                text += char(block->getChar(charIndexOf(static_cast<ObjectX*>(node)))->Char);
        }
        return text;
    };
    EXPECT_EQ(trackedText(), "Hello");
    ASSERT_EQ(type(block, 2, "X"), 0);
    EXPECT_EQ(getSceneTrackCount(), 1);
    EXPECT_EQ(trackedText(), "HeXllo");
    ASSERT_TRUE(consecutiveInTextOrder(block, 6));
}

// ------------------------------------------------------------------------------ poses

// The text's track with two poses: the first leaves the characters where they are, the second
// turns and moves the first character.
TEST_F(TextObjectBuildTest, EditsSpreadTheFirstCharactersPoseOverTheTextOrClearIt) {
    for (bool spread : {true, false}) {
        SCOPED_TRACE(spread);
        const std::string name = spread ? "Spread" : "Cleared";
        TextBlock* block = newText(name.c_str());
        ASSERT_EQ(type(block, 0, "Hi"), 0);
        std::vector<ObjectX*> objects = characterObjects(block);
        // The characters' own track, with a second pose after its first.
        AnimTrack* track = trackManager.findTrackOfNode(objects[0]);
        ASSERT_NE(track, nullptr);
        ASSERT_EQ(track->getSegmentCount(), 1);
        PtrArray<DAGNode*> elements(0, 4);
        track->collectElements(elements, getSceneCurrentFrame());
        tracktest::appendSegment(*track, false, 60, 30, elements);
        AnimElementCache* first = track->getSegment(1)->findCacheOfObject(objects[0]);
        ASSERT_NE(first, nullptr);
        Transform turned = first->getStartTransform();
        turned.setRotate({0.0, 0.0, 30.0});
        turned.setTranslate({10.0, 5.0, 0.0});
        first->setStartTransform(turned);
        const Matrix4 firstMatrix = turned.getMatrix();

        BuildArgs args;
        args.resetTransforms = false;
        args.spread = spread;
        ASSERT_EQ(type(block, 2, "!", args), 0);

        // Every kept character takes the first one's placement in the turned pose (the text
        // turns as one), each about its own pivot; without spreading the pose is cleared.
        objects = characterObjects(block);
        int kept = 0;
        for (ObjectX* object : objects) {
            AnimElementCache* cache = track->getSegment(1)->findCacheOfObject(object);
            if (!cache) continue;
            ++kept;
            const Matrix4 expected = spread ? firstMatrix : Matrix4();
            const Matrix4& actual = cache->getStartTransform().getMatrix();
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR(actual[i], expected[i], 1e-6) << object->getName() << " element " << i;
            EXPECT_EQ(cache->getStartTransform().getOrigin(), object->getTransform().getOrigin());
        }
        EXPECT_GE(kept, 2);
    }
}

// ------------------------------------------------------------------------------ edge cases

TEST_F(TextObjectBuildTest, DeletingEveryCharacterDeletesTheBlock) {
    TextBlock* block = newText("Hi");
    ASSERT_EQ(type(block, 0, "Hi"), 0);
    EXPECT_EQ(edit(block, [](TextBlock& b) { b.removeChars(0, 2); }), -1);
    EXPECT_EQ(findTextBlock(&scene(), "Hi Block"), nullptr);
    EXPECT_EQ(scene().findMember(kMemberTypeObject, "Hi H"), nullptr);
    EXPECT_EQ(scene().findMember(kMemberTypeObject, "Hi i"), nullptr);
    // The null is left to its owner.
    EXPECT_NE(scene().findMember(kMemberTypeObject, "Hi"), nullptr);
}

TEST_F(TextObjectBuildTest, SpacesGetObjectsOnlyWhenWhitespacesAreCreated) {
    for (bool whitespaces : {false, true}) {
        SCOPED_TRACE(whitespaces);
        const char* text = whitespaces ? "with" : "without";
        TextBlock* block = newText(text);
        BuildArgs args;
        args.createWhitespaces = whitespaces;
        ASSERT_EQ(type(block, 0, "a b", args), 0);
        EXPECT_EQ(block->CreateWhitespaces, whitespaces ? 1 : 0);
        const std::vector<ObjectX*> objects = characterObjects(block);
        if (!whitespaces) {
            ASSERT_EQ(objects.size(), 2u);
            EXPECT_EQ(block->getChar(1)->OrigIndex, -1);
            continue;
        }
        ASSERT_TRUE(consecutiveInTextOrder(block, 3));
        // The space shows nothing and pivots on the centre of its cell.
        EXPECT_STREQ(objects[1]->getName(), "with space");
        EXPECT_EQ(ProfileT::fromMember(objects[1]->getFace())->getOutline()->getCompositeCount(),
                  0);
        const TextChar& space = *block->getChar(1);
        const Vector3 origin = objects[1]->getTransform().getOrigin();
        EXPECT_DOUBLE_EQ(origin[0], space.ProfileOffset[0] + space.CharWidth / 2);
        EXPECT_DOUBLE_EQ(origin[1], space.ProfileOffset[1]);
    }
    // Switching whitespaces off takes the space's object away and keeps the letters'; switching
    // them on again gives the space a new one (the objects are then fewer than the characters).
    TextBlock* toggled = findTextBlock(&scene(), "with Block");
    ASSERT_NE(toggled, nullptr);
    const std::vector<std::string> letters = {faceNames(toggled)[0], faceNames(toggled)[2]};
    BuildArgs off;
    ASSERT_EQ(edit(
                  toggled, [](TextBlock&) {}, off),
              0);
    EXPECT_EQ(faceNames(toggled), letters);
    BuildArgs on;
    on.createWhitespaces = true;
    ASSERT_EQ(edit(
                  toggled, [](TextBlock&) {}, on),
              0);
    ASSERT_TRUE(consecutiveInTextOrder(toggled, 3));
    const std::vector<std::string> faces = faceNames(toggled);
    EXPECT_EQ(faces[0], letters[0]);
    EXPECT_EQ(faces[2], letters[1]);
    EXPECT_EQ(std::find(letters.begin(), letters.end(), faces[1]), letters.end());
    EXPECT_TRUE(placedAsRecorded(toggled));

    // A block of spaces alone without whitespaces: no objects, and the block stays.
    TextBlock* blank = newText("blank");
    ASSERT_EQ(type(blank, 0, "   "), 0);
    EXPECT_TRUE(characterObjects(blank).empty());
    EXPECT_NE(findTextBlock(&scene(), "blank Block"), nullptr);
}

TEST_F(TextObjectBuildTest, MissingGlyphsGetSquareFramesAndOneMessage) {
    UserMessagesRecorder messages;
    TextBlock* block = newText("Gap", loadFont(kFontPath, kFontName, {'a'}));
    ASSERT_EQ(type(block, 0, "aXY\ra"), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
              "\rOne or more objects cannot be created because their characters are missing in "
              "the font file.  Placeholder objects will be substituted.");
    // The placeholders are as wide as their cells (the frame spans 0.9 of it).
    const std::vector<ObjectX*> objects = characterObjects(block);
    ASSERT_EQ(objects.size(), 4u);  // the return is blank
    for (int k : {1, 2}) {
        const TextChar& c = *block->getChar(k);
        const Bounds2D box = outlineBox(*objects[size_t(k)]);
        EXPECT_NEAR(box.width(), 0.9 * c.CharWidth, 1e-9);
        EXPECT_NEAR(box.minX, c.ProfileOffset[0], 1e-9);
    }
    // A return alone never asks for a placeholder.
    messages.messages.clear();
    TextBlock* lines = newText("Lines", loadFont(kFontPath, kFontName, {'a'}));
    BuildArgs args;
    args.createWhitespaces = true;
    ASSERT_EQ(type(lines, 0, "a\ra", args), 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(characterObjects(lines).size(), 3u);
}

TEST_F(TextObjectBuildTest, UniformAlignmentShiftsTheTextByHalfItsWidth) {
    struct Case {
        const char* text;
        std::vector<int> alignments;
        double shift;  // in units of MaxWidth
    };
    const Case cases[] = {
        {"left", {TextAttr::kAlignLeft, TextAttr::kAlignLeft}, 0.5},
        {"right", {TextAttr::kAlignRight, TextAttr::kAlignRight}, -0.5},
        {"centre", {TextAttr::kAlignCenter, TextAttr::kAlignCenter}, 0.0},
        {"mixed", {TextAttr::kAlignLeft, TextAttr::kAlignRight}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextBlock* block = newText(c.text);
        ASSERT_EQ(edit(block,
                       [&](TextBlock& b) {
                           b.insertChar(0, 'A', *b.getAttr(0), false);
                           b.insertChar(1, 'B', *b.getAttr(0), true);
                           for (int k = 0; k < 2; ++k)
                               b.getCharAttr(k)->Alignment = c.alignments[size_t(k)];
                       }),
                  0);
        for (int k = 0; k < 2; ++k) {
            const TextChar& ch = *block->getChar(k);
            EXPECT_DOUBLE_EQ(ch.ProfileOffset[0], ch.CharPosX + c.shift * block->MaxWidth);
        }
    }
}

TEST_F(TextObjectBuildTest, CentredBlocksStayCentredOnTheirOriginAcrossEdits) {
    TextBlock* block = newText("Mid");
    block->CenterTextBlock = 1;
    block->Origin = {100.0, -40.0, 0.0};
    auto centre = [&](double& cx, double& cy) {
        double box[4] = {1e20, -1e20, 1e20, -1e20};
        for (ObjectX* object : characterObjects(block)) {
            double b[4];
            object->getFace()->get2DBounds(b);
            box[0] = std::min(box[0], b[0]);
            box[1] = std::max(box[1], b[1]);
            box[2] = std::min(box[2], b[2]);
            box[3] = std::max(box[3], b[3]);
        }
        cx = (box[0] + box[1]) / 2;
        cy = (box[2] + box[3]) / 2;
    };
    ASSERT_EQ(type(block, 0, "Tw"), 0);
    double cx = 0, cy = 0;
    centre(cx, cy);
    EXPECT_NEAR(cx, 100.0, 1e-3);
    EXPECT_NEAR(cy, -40.0, 1e-3);
    EXPECT_NE(block->LastCenterOffset[0], 0.0);
    // Typing on: the kept characters lose the last centring before they are placed again.
    const std::vector<ObjectX*> kept = characterObjects(block);
    ASSERT_EQ(type(block, 2, "ooo"), 0);
    ASSERT_TRUE(consecutiveInTextOrder(block, 5));
    EXPECT_EQ(characterObjects(block)[0], kept[0]);
    centre(cx, cy);
    EXPECT_NEAR(cx, 100.0, 1e-3);
    EXPECT_NEAR(cy, -40.0, 1e-3);
    // The kept first letter sits where a fresh build of the same text puts it.
    const Bounds2D keptBox = outlineBox(*characterObjects(block)[0]);
    BuildArgs args;
    args.rebuildAll = true;
    ASSERT_EQ(edit(
                  block, [](TextBlock&) {}, args),
              0);
    const Bounds2D freshBox = outlineBox(*characterObjects(block)[0]);
    EXPECT_NEAR(keptBox.minX, freshBox.minX, 1e-6);
    EXPECT_NEAR(keptBox.minY, freshBox.minY, 1e-6);
}

TEST_F(TextObjectBuildTest, LongTextsBuildWithoutGeometry) {
    // Without reset or spread transforms nothing but the first character is measured, so the
    // extrusions are never built here: the count is what is tested (10,000 characters are the
    // keystroke benchmark's, too slow for the sanitizers).
    TextBlock* block = newText("Long");
    BuildArgs args;
    args.resetTransforms = false;
    args.spread = false;
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += char('a' + i % 26);
    ASSERT_EQ(type(block, 0, text, args), 0);
    EXPECT_EQ(characterObjects(block).size(), 600u);
    // One more at the end keeps the other 600.
    const std::vector<ObjectX*> before = characterObjects(block);
    ASSERT_EQ(type(block, 600, "z", args), 0);
    const std::vector<ObjectX*> after = characterObjects(block);
    ASSERT_EQ(after.size(), 601u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
}

}  // namespace text_object_build_test
