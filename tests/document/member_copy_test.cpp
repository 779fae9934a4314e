// Copying members between scenes: each copy mode against a same-named member, the members that
// are always shared, unique names, references of extruded objects, and merging whole scenes with
// conflict callbacks.

#include "document/member_copier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "materials/material_x.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/groups/group.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile_i.h"
#include "tests/document/undo_copy_program.h"
#include "text/profile_t.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

using undocopy::StartedDocumentProgram;

class MemberCopyTest : public ::testing::Test {
  protected:
    StartedDocumentProgram program;
    SceneX source;
    SceneX target;
};

LightX* lightOf(SceneMember* member) {
    return dynamic_cast<LightX*>(member);
}

// The names of a scene's members of a type, in array order.
std::vector<std::string> namesOfType(const SceneX& scene, int type) {
    std::vector<std::string> names;
    for (int i = 0; i < scene.getMemberCount(type); ++i)
        names.push_back(scene.getMember(type, i)->getName());
    return names;
}

TEST_F(MemberCopyTest, EachModeAgainstASameNamedLight) {
    auto* incoming = new LightX(&source, "Light 1");
    incoming->setIntensity(7.5);
    struct Case {
        int mode;
        bool returnsExisting;  // else a new light
        double existingIntensityAfter;
        const char* resultName;
    };
    const Case cases[] = {
        {kCopyUpdate, true, 7.5, "Light 1"},       {kCopyShare, true, 2.0, "Light 1"},
        {kCopyDuplicate, false, 2.0, "Light 1.1"}, {kCopyCopy, false, 2.0, "Light 1.1"},
        {kCopyReplace, true, 7.5, "Light 1"},      {kCopySnapshot, false, 2.0, "Light 1.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SceneX into;
        auto* existing = new LightX(&into, "Light 1");
        existing->setIntensity(2.0);
        SceneMember* result = copyMember(into, *incoming, c.mode);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result == existing, c.returnsExisting);
        EXPECT_STREQ(result->getName(), c.resultName);
        EXPECT_EQ(existing->getIntensity(), c.existingIntensityAfter);
        EXPECT_EQ(lightOf(result)->getIntensity(),
                  c.returnsExisting ? c.existingIntensityAfter : 7.5);
        EXPECT_EQ(into.getMemberCount(kMemberTypeLight), c.returnsExisting ? 1 : 2);
        EXPECT_TRUE(into.containsMember(result));
        EXPECT_EQ(incoming->getScene(), &source);
    }
    // Without a member of the name every mode makes a copy under the source's name.
    for (int mode = kCopyUpdate; mode <= kCopySnapshot; ++mode) {
        SceneX into;
        SceneMember* result = copyMember(into, *incoming, mode);
        ASSERT_NE(result, nullptr) << mode;
        EXPECT_STREQ(result->getName(), "Light 1");
        EXPECT_EQ(lightOf(result)->getIntensity(), 7.5);
    }
    EXPECT_EQ(copyMember(target, *incoming, 6), nullptr);
    EXPECT_EQ(target.getMemberCount(kMemberTypeLight), 0);
}

TEST_F(MemberCopyTest, DefaultMaterialAndLibraryProfilesAreAlwaysShared) {
    auto* incoming = new MaterialX(&source, "defaultMtl");
    const float red[4] = {1, 0, 0, 1};
    incoming->setColor(red);
    auto* own = new MaterialX(&target, "defaultMtl");
    const float blue[4] = {0, 0, 1, 1};
    own->setColor(blue);
    for (int mode = kCopyUpdate; mode <= kCopySnapshot; ++mode) {
        EXPECT_EQ(copyMember(target, *incoming, mode), own) << mode;
        float rgba[4];
        own->getColor(rgba);
        EXPECT_EQ(rgba[2], 1.0f) << mode;
    }
    EXPECT_EQ(target.getMemberCount(kMemberTypeMaterial), 1);
}

TEST_F(MemberCopyTest, NewCopiesTakeTheFirstFreeNumberedName) {
    auto* sphere = ObjectP::createSphereObject(&source, "Sphere", 1);
    ObjectP::createSphereObject(&target, "Sphere", 1);
    new MaterialX(&target, "Sphere.1");  // a name is held whatever the kind
    SceneMember* copy = copyMember(target, *sphere, kCopyCopy);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getName(), "Sphere.2");
    // An internal name is never numbered: the copy is made as an update.
    auto* internal = new LightX(&source, "|CamAlt1");
    auto* held = new LightX(&target, "|CamAlt1");
    internal->setIntensity(3);
    EXPECT_EQ(copyMember(target, *internal, kCopyUpdate), held);
    EXPECT_EQ(held->getIntensity(), 3);
}

// A name held by a member of another kind cannot take an update or a replace: the copy is made
// beside it under a numbered name rather than lost.
TEST_F(MemberCopyTest, UpdatingOverAMemberOfAnotherKindMakesACopyBesideIt) {
    auto* light = new LightX(&source, "Key");
    light->setIntensity(3);
    auto* material = new MaterialX(&target, "Key");
    for (int mode : {kCopyUpdate, kCopyReplace}) {
        SCOPED_TRACE(mode);
        auto* copy = lightOf(copyMember(target, *light, mode));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(std::string(copy->getName()), "Key");
        EXPECT_TRUE(target.containsMember(copy));
        EXPECT_EQ(copy->getIntensity(), 3);
        EXPECT_EQ(target.findMemberByName("Key"), material);
    }
    EXPECT_EQ(target.getMemberCount(kMemberTypeLight), 2);
}

TEST_F(MemberCopyTest, WantedNames) {
    auto* light = new LightX(&source, "Key");
    new LightX(&target, "Rim");
    SceneMember* free = copyMember(target, *light, kCopyCopy, "Fill");
    ASSERT_NE(free, nullptr);
    EXPECT_STREQ(free->getName(), "Fill");
    SceneMember* held = copyMember(target, *light, kCopyCopy, "Rim");
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(held->getName(), "Rim.1");
    // A member that already bears a numbered variant of the wanted name keeps it.
    renameMemberUnique(target, *held, "Rim");
    EXPECT_STREQ(held->getName(), "Rim.1");
    renameMemberUnique(target, *held, "Fill");
    EXPECT_STREQ(held->getName(), "Fill.1");
    renameMemberUnique(target, *held, "Back");
    EXPECT_STREQ(held->getName(), "Back");
}

TEST_F(MemberCopyTest, GroupsAreNeverCopiedButNamedCopiesMakeAnEmptyGroup) {
    auto* group = new Group(&source, "Group A");
    ObjectP::createSphereObject(&source, "Ball", 1)->setParentByName("Group A");
    for (int mode = kCopyUpdate; mode <= kCopySnapshot; ++mode)
        EXPECT_EQ(copyMember(target, *group, mode), nullptr) << mode;
    EXPECT_EQ(target.getMemberCount(kMemberTypeGroup), 0);
    SceneMember* named = copyMemberUnderName(target, *group, "Group B");
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->getClassName(), "Group");
    EXPECT_STREQ(named->getName(), "Group B");
}

TEST_F(MemberCopyTest, CopyUnderANameInUseReturnsTheHolderOfAnyKind) {
    auto* light = new LightX(&source, "Lamp");
    auto* material = new MaterialX(&target, "Taken");
    EXPECT_EQ(copyMemberUnderName(target, *light, "Taken"), material);
    SceneMember* copy = copyMemberToScene(target, *light);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getName(), "Lamp");
    EXPECT_EQ(target.getMemberCount(kMemberTypeLight), 1);
}

// An extruded object's face profile and style follow it as the mode says.
TEST_F(MemberCopyTest, ExtrudedObjectReferencesByMode) {
    auto* face = new ProfileI(&source, "Face");
    auto* style = new ObjectXStyle(&source, "Style");
    auto* object = new ObjectX(&source, "Word");
    object->setFace(face->getName());
    object->setStyle(style->getName());
    struct Case {
        int mode;
        const char* faceName;   // the copy's face, "" for none
        const char* styleName;  // the copy's style
    };
    const Case cases[] = {
        {kCopyDuplicate, "Face.1", "Style.1"},  // both duplicated beside the target's
        {kCopyCopy, "Face.1", "Style"},         // the face copied, the style linked
        {kCopyShare, "Face", "Style"},          // both linked
        {kCopyReplace, "Face", "Style"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SceneX into;
        auto* ownFace = new ProfileI(&into, "Face");
        auto* ownStyle = new ObjectXStyle(&into, "Style");
        auto* copy = dynamic_cast<ObjectX*>(copyMember(into, *object, c.mode));
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->getFace(), nullptr);
        ASSERT_NE(copy->getStyle(), nullptr);
        EXPECT_STREQ(copy->getFace()->getName(), c.faceName);
        EXPECT_STREQ(copy->getStyle()->getName(), c.styleName);
        EXPECT_EQ(copy->getFace() == ownFace, std::string(c.faceName) == "Face");
        EXPECT_EQ(copy->getStyle() == ownStyle, std::string(c.styleName) == "Style");
    }
}

// ------------------------------------------------------------------------ merging

int gAsked = 0;
int gAnswer = 0;
int countingAnswer(SceneMember* existing, SceneMember*) {
    if (existing) ++gAsked;
    return gAnswer;
}

TEST_F(MemberCopyTest, AnAnswerForAllIsAskedOnceAndRenamesEveryClash) {
    for (const char* name : {"A", "B", "C"}) {
        new LightX(&source, name);
        new LightX(&target, name);
    }
    new LightX(&source, "D");
    gAsked = 0;
    gAnswer = kMergeRenameNew | kMergeForAll;
    EXPECT_EQ(copyMembersToScene(target, source, countingAnswer, nullptr, false),
              kMergeRenameNew | kMergeForAll);
    EXPECT_EQ(gAsked, 1);
    EXPECT_EQ(namesOfType(target, kMemberTypeLight),
              (std::vector<std::string>{"A", "B", "C", "A.1", "B.1", "C.1", "D"}));
    // The renamed members keep their new names in their own scene.
    EXPECT_EQ(namesOfType(source, kMemberTypeLight),
              (std::vector<std::string>{"A.1", "B.1", "C.1", "D"}));
}

TEST_F(MemberCopyTest, MergeChoicesPerClash) {
    struct Case {
        int answer;
        double targetIntensity;  // of the target's "A" after the merge
        int targetLights;
        int result;
    };
    const Case cases[] = {
        {kMergeIgnoreNew, 1, 2, 0},
        {kMergeReplaceOld, 9, 2, 0},
        {kMergeRenameNew, 1, 3, 0},
        {kMergeStop, 1, 1, kMergeStop},  // "B" after the stop is not merged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        SceneX from, into;
        new LightX(&from, "A");
        lightOf(from.findMemberByName("A"))->setIntensity(9);
        new LightX(&from, "B");
        new LightX(&into, "A");
        lightOf(into.findMemberByName("A"))->setIntensity(1);
        gAnswer = c.answer;
        EXPECT_EQ(copyMembersToScene(into, from, countingAnswer, nullptr, false), c.result);
        EXPECT_EQ(lightOf(into.findMemberByName("A"))->getIntensity(), c.targetIntensity);
        EXPECT_EQ(into.getMemberCount(kMemberTypeLight), c.targetLights);
    }
    // alwaysReplace overwrites in place.
    SceneX from, into;
    new LightX(&from, "A");
    lightOf(from.findMemberByName("A"))->setIntensity(4);
    auto* own = new LightX(&into, "A");
    copyMembersToScene(into, from, alwaysReplace, nullptr, false);
    EXPECT_EQ(own->getIntensity(), 4);
    EXPECT_EQ(into.getMemberCount(kMemberTypeLight), 1);
}

int keepTextObjects(SceneMember* existing, SceneMember*) {
    return existing ? kMergeIgnoreNew : kMergeRenameNew;
}

// Before a text block comes in, the target's text objects of a block of that name go, unless the
// callback answers "rename" to the probe.
TEST_F(MemberCopyTest, AnIncomingTextBlockReplacesTheTextObjectsOfItsName) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        SceneX from, into;
        new TextBlock(&from, "Title");
        auto* block = new TextBlock(&into, "Title");
        block->addChar()->Char = 'A';
        auto* character = new ProfileT(&into, "Title A", block, 0);
        auto* letter = new ObjectX(&into, "Letter");
        letter->setFace(character->getName());
        ASSERT_TRUE(isTextObject(letter));
        new ObjectX(&into, "Plain");
        copyMembersToScene(into, from, keep ? keepTextObjects : nullptr, nullptr, false);
        EXPECT_EQ(into.findMemberByName("Letter") != nullptr, keep);
        EXPECT_NE(into.findMemberByName("Plain"), nullptr);
    }
}

TEST_F(MemberCopyTest, TracksOfTheSourceReplaceAllOfTheTargets) {
    new AnimTrack(&target, "Old Track", AnimTrack::kObjectTrack);
    new AnimTrack(&target, "Shared Track", AnimTrack::kObjectTrack);
    SceneX empty;
    copyMembersToScene(target, empty, nullptr, nullptr, false);
    EXPECT_EQ(target.getMemberCount(kMemberTypeTrack), 2);  // a source without tracks keeps them
    new AnimTrack(&source, "Shared Track", AnimTrack::kObjectTrack);
    copyMembersToScene(target, source, nullptr, nullptr, false);
    EXPECT_EQ(namesOfType(target, kMemberTypeTrack), std::vector<std::string>{"Shared Track"});
}

// A merge brings the animation settings only from a source whose settings are its own (set, read
// or copied in): a file that never held them leaves the target's as they are.
TEST_F(MemberCopyTest, AMergeBringsTheAnimationSettingsOnlyWhenTheSourceHoldsThem) {
    const struct {
        const char* name;
        void (*prepare)(AnimGlobals& globals);
        int passesAfter;
    } cases[] = {
        {"never set", [](AnimGlobals&) {}, 8},
        {"set", [](AnimGlobals& g) { g.setMotionBlurPasses(2); }, 2},
        {"copied in unchanged",
         [](AnimGlobals& g) {
             SceneX other;
             g.assign(*getAnimGlobals(&other));
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneX from, into;
        c.prepare(*getAnimGlobals(&from));
        getAnimGlobals(&into)->setMotionBlurPasses(8);
        copyMembersToScene(into, from, nullptr, nullptr, false);
        EXPECT_EQ(getAnimGlobals(&into)->getMotionBlurPasses(), c.passesAfter);
    }
}

TEST_F(MemberCopyTest, AnOverrideSceneStandsInForTheSourcesMembers) {
    new LightX(&source, "Lamp");
    auto* newer = new LightX(&target, "Lamp");  // the override
    newer->setIntensity(6);
    SceneX into;
    copyMembersToScene(into, source, nullptr, &target, false);
    ASSERT_NE(lightOf(into.findMemberByName("Lamp")), nullptr);
    EXPECT_EQ(lightOf(into.findMemberByName("Lamp"))->getIntensity(), 6);
}

std::string memberText(SceneMember& member) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    writeBlock(&member, io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// A scene of every kind merged into an empty one: every member but the groups arrives under its
// name as its own class, and the members that name no others write the same block.
TEST_F(MemberCopyTest, AMergedSceneArrivesWhole) {
    scenegen::SeededChoices choices(45);
    scenegen::buildScene(source, choices);
    copyMembersToScene(target, source, nullptr, nullptr, false);
    int compared = 0;
    for (int type = 0; type < kMemberTypeCount; ++type) {
        if (type == kMemberTypeGroup || type == kMemberTypeRoot) continue;
        for (SceneMember* member : [&] {
                 std::vector<SceneMember*> all;
                 for (int i = 0; i < source.getMemberCount(type); ++i)
                     all.push_back(source.getMember(type, i));
                 return all;
             }()) {
            SCOPED_TRACE(member->getName());
            SceneMember* arrived = target.findMemberByName(member->getName());
            ASSERT_NE(arrived, nullptr);
            EXPECT_STREQ(arrived->getClassName(), member->getClassName());
            if (type == kMemberTypeLight || type == kMemberTypeCamera ||
                type == kMemberTypeMaterial || type == kMemberTypeImageFile ||
                type == kMemberTypeImageMap) {
                EXPECT_EQ(memberText(*arrived), memberText(*member));
                ++compared;
            }
        }
    }
    EXPECT_GE(compared, 8);
}

}  // namespace
