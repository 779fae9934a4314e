// Materials and bevels assigned to the parts of the selected objects: a dock material reaching
// every selected object (extruded objects through the Material Splits panel's editing state),
// the question when the objects differ, flag-cluster parts edited through their cluster, refused
// part indexes, undo, the material splits spread over the selected styles and reset, the primary
// object's part material, and the bevel menus' three libraries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "managers/orvik_object_style_manager.h"
#include "managers/swatch_list.h"
#include "materials/material_x.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile_i.h"
#include "profiles/profile_l.h"
#include "profiles/profile_library.h"
#include "profiles/profile_property.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/user_messages_recorder.h"

namespace part_assignments_test {

using manager_fixture::sceneText;

// The Material Splits and Object Drawing panels with the splits panel's editing state, which puts
// part materials on the style the panel shows, as the panel's own does.
class PanelServices : public manager_fixture::RecordingManagerServices {
  public:
    ObjectXStyle* shownPanelStyle(PanelId panel) override {
        return panel == PanelId::materialSplits ? splitsStyle : drawingStyle;
    }
    void showPanelStyle(PanelId panel, ObjectXStyle* style) override {
        RecordingManagerServices::showPanelStyle(panel, style);
        (panel == PanelId::materialSplits ? splitsStyle : drawingStyle) = style;
    }
    bool hasProfileEditState() override { return editState; }
    int applyEditStatePartMaterial(int part, const NameRef& material) override {
        if (!editState || !splitsStyle) return -1;
        splitsStyle->setPartMaterial(part, material.getName(), Object::kFront);
        return 0;
    }
    ProfilePropertyPart* findEditedInterval(bool perimeter, int key) override {
        if (!editState || !splitsStyle) return nullptr;
        return perimeter ? splitsStyle->findPerimProperty(key) : splitsStyle->findHoleProperty(key);
    }

    bool editState = true;
    ObjectXStyle* splitsStyle = nullptr;
    ObjectXStyle* drawingStyle = nullptr;
};

// The question's answers: 1 "Yes", 2 "No".
class QuestionRecorder : public UserMessagesRecorder {
  public:
    int askQuestion(const char* text, const char* button1, const char* button2,
                    vqWindow*) override {
        questions.push_back(std::string(text) + "|" + button1 + "|" + button2);
        return answer;
    }
    std::vector<std::string> questions;
    int answer = 1;
};

class PartAssignmentsTest : public manager_fixture::ManagerTest {
  protected:
    PartAssignmentsTest() {
        setSceneUndoDepth(scene(), 20);
        panels.addAllPanels();
        gold = new MaterialX(&scene(), "Gold");
        silver = new MaterialX(&scene(), "Silver");
    }

    ObjectX* vectorObject() {
        ObjectX* made = nullptr;
        objectManager.createExtrudedObject(false, nullptr, false, true, false, false, false, 0, 0,
                                           &made);
        return made;
    }
    void selectAndUpdate(std::initializer_list<SceneMember*> members) {
        select(members);
        objectManager.updateSelection(true);
    }
    static std::string frontMaterial(Object* object, int part) {
        SceneMember* first = object->getMaterialStack(part, Object::kFront)->getFirstMaterial();
        return first ? first->getName() : "";
    }
    static std::string frontMaterial(ObjectXStyle* style, int part) {
        SceneMember* first = style->getMaterialStack(part, Object::kFront)->getFirstMaterial();
        return first ? first->getName() : "";
    }

    PanelServices panels;
    ScopedService<ManagerServices> installedPanels{panels};
    QuestionRecorder messages;
    MaterialX* gold = nullptr;
    MaterialX* silver = nullptr;
};

// A dock material reaches the part of every selected object: each extruded object's own style
// through the editing state, a primitive itself. Afterwards both panels show what the splits
// panel showed before.
TEST_F(PartAssignmentsTest, DockMaterialReachesEverySelectedObject) {
    ObjectX* a = vectorObject();
    ObjectX* b = vectorObject();
    ObjectP* ball = addPrimitive("Ball");
    selectAndUpdate({a, b, ball});
    ObjectXStyle* shownBefore = findObjectXStyle(scene(), ObjectXStyle::kDefaultStyleName);
    panels.splitsStyle = shownBefore;

    EXPECT_TRUE(objectManager.applyMaterialToSelectedParts(2, gold->getNameRef(), true, false));

    EXPECT_EQ(frontMaterial(a->getStyle(), 2), "Gold");
    EXPECT_EQ(frontMaterial(b->getStyle(), 2), "Gold");
    EXPECT_EQ(frontMaterial(ball, 2), "Gold");
    EXPECT_EQ(frontMaterial(a->getStyle(), 1), "defaultMtl");
    EXPECT_EQ(frontMaterial(shownBefore, 2), "defaultMtl");
    EXPECT_TRUE(ball->hasUpdateFlag(Object::kUpdateShading));
    EXPECT_EQ(panels.splitsStyle, shownBefore);
    EXPECT_EQ(panels.drawingStyle, shownBefore);
    EXPECT_TRUE(messages.questions.empty());
}

// Without the Material Splits panel's editing state the extruded objects' styles stay as they
// are; other objects still take the material.
TEST_F(PartAssignmentsTest, WithoutTheEditingStateStylesStay) {
    panels.editState = false;
    ObjectX* a = vectorObject();
    ObjectP* ball = addPrimitive("Ball");
    selectAndUpdate({a, ball});
    EXPECT_TRUE(objectManager.applyMaterialToSelectedParts(0, gold->getNameRef(), false, false));
    EXPECT_EQ(frontMaterial(a->getStyle(), 0), "defaultMtl");
    EXPECT_EQ(frontMaterial(ball, 0), "Gold");
}

// Objects that differ ask once; "No" changes nothing and has the docks show the selection again,
// "Yes" goes on without asking again and announces each changed object. A selected null is never
// the reference.
TEST_F(PartAssignmentsTest, DifferingObjectsAskOnce) {
    ObjectX* a = vectorObject();
    ObjectP* ball = addPrimitive("Ball");
    ObjectP* cube = addPrimitive("Cube", nullptr, 1);
    cube->setPartMaterial(4, "Silver", Object::kFront);
    selectAndUpdate({a, ball, cube});
    const std::string before = sceneText(scene());

    messages.answer = 2;
    announced();
    EXPECT_FALSE(objectManager.applyMaterialToSelectedParts(4, gold->getNameRef(), true, true));
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0],
              "\rReplace the material in dock number 5 for all selected objects?|Yes|No");
    const std::vector<ChangeNotice> declined = announced();
    EXPECT_TRUE(has(declined, ChangeKind::selection));
    for (const ChangeNotice& notice : declined)
        EXPECT_NE(notice.kind, ChangeKind::appearance);
    EXPECT_EQ(sceneText(scene()), before);

    messages.answer = 1;
    EXPECT_TRUE(objectManager.applyMaterialToSelectedParts(4, gold->getNameRef(), true, true));
    EXPECT_EQ(messages.questions.size(), 2u);
    const std::vector<ChangeNotice> applied = announced();
    EXPECT_TRUE(has(applied, ChangeKind::appearance, a));
    EXPECT_TRUE(has(applied, ChangeKind::appearance, ball));
    EXPECT_TRUE(has(applied, ChangeKind::appearance, cube));
    EXPECT_EQ(frontMaterial(a->getStyle(), 4), "Gold");
    EXPECT_EQ(frontMaterial(ball, 4), "Gold");
    EXPECT_EQ(frontMaterial(cube, 4), "Gold");

    // Two alike primitives behind a null: no question.
    ObjectP* null = addNull("Null");
    ObjectP* other = addPrimitive("Other");
    selectAndUpdate({null, ball, other});
    other->setPartMaterial(4, "Gold", Object::kFront);
    EXPECT_TRUE(objectManager.applyMaterialToSelectedParts(4, silver->getNameRef(), false, true));
    EXPECT_EQ(messages.questions.size(), 2u);
    EXPECT_EQ(frontMaterial(other, 4), "Silver");
}

// Part indexes outside 0 to 5 are refused by both operations and change nothing.
TEST_F(PartAssignmentsTest, PartIndexesOutsideTheSixAreRefused) {
    ObjectP* ball = addPrimitive("Ball");
    selectAndUpdate({ball});
    const std::string before = sceneText(scene());
    for (int part : {6, 7, -1}) {
        EXPECT_FALSE(objectManager.applyMaterialToSelectedParts(part, gold->getNameRef(), true,
                                                                false))
            << part;
        EXPECT_FALSE(objectManager.applyMaterialToObjectPart(ball, part, gold->getNameRef()))
            << part;
    }
    EXPECT_EQ(objectManager.getPrimaryPartMaterialName(6), nullptr);
    EXPECT_EQ(sceneText(scene()), before);
}

// A material dropped on a flag's pole goes to the cluster's pole part, which spreads it over the
// poles; the flag keeps its own. The part index is converted by the cluster.
TEST_F(PartAssignmentsTest, FlagPartsAreEditedThroughTheirCluster) {
    objectManager.createFlagObject(nullptr, false, false, 10);
    FlagCluster* cluster = FlagCluster::fromMember(scene().findMemberByName("Flag.1"));
    ASSERT_NE(cluster, nullptr);
    cluster->getFlagUnit().ShowFlagpole = 1;
    cluster->rebuildGeometry(0);
    ObjectP* pole = cluster->findSlotObject(FlagCluster::kSlotPole1);
    ObjectP* flag = cluster->getFlagObject();
    ASSERT_TRUE(pole && flag);
    ASSERT_FALSE(pole->hasStateFlag(Object::kStateStandalone));

    EXPECT_EQ(OrvikObjectManager::mapPartIndexToOwner(pole, 0), FlagCluster::kPartPoles);
    EXPECT_EQ(OrvikObjectManager::mapPartIndexToOwner(flag, 3), FlagCluster::kPartFlag);
    EXPECT_EQ(OrvikObjectManager::mapPartIndexToOwner(cluster, 3), 3);

    EXPECT_TRUE(objectManager.applyMaterialToObjectPart(pole, 0, gold->getNameRef()));
    EXPECT_EQ(frontMaterial(cluster, FlagCluster::kPartPoles), "Gold");
    EXPECT_EQ(frontMaterial(pole, 0), "Gold");
    EXPECT_EQ(frontMaterial(flag, 0), "defaultMtl");
    EXPECT_EQ(frontMaterial(cluster, FlagCluster::kPartFlag), "defaultMtl");
}

// A flag cluster spreads a part's material over its members of that part: undo takes it back
// from every one of them, for the dock material on the selected cluster and a drop on a pole.
TEST_F(PartAssignmentsTest, UndoOfAFlagPartTakesItBackFromEveryMember) {
    objectManager.createFlagObject(nullptr, false, false, 10);
    FlagCluster* cluster = FlagCluster::fromMember(scene().findMemberByName("Flag.1"));
    ASSERT_NE(cluster, nullptr);
    cluster->getFlagUnit().ShowFlagpole = 1;
    cluster->rebuildGeometry(0);
    ObjectP* pole = cluster->findSlotObject(FlagCluster::kSlotPole1);
    ASSERT_NE(pole, nullptr);
    selectAndUpdate({cluster});
    const std::string before = sceneText(scene());
    for (int part : {FlagCluster::kPartFlag, FlagCluster::kPartPoles, FlagCluster::kPartCaps}) {
        SCOPED_TRACE("part " + std::to_string(part));
        ASSERT_TRUE(objectManager.applyMaterialToSelectedParts(part, gold->getNameRef(), true,
                                                               false));
        applyUndoSnapshot(scene());
        EXPECT_EQ(sceneText(scene()), before);
    }
    ASSERT_TRUE(objectManager.applyMaterialToObjectPart(pole, 0, silver->getNameRef()));
    ASSERT_EQ(frontMaterial(pole, 0), "Silver");
    applyUndoSnapshot(scene());
    EXPECT_EQ(sceneText(scene()), before);
}

// Undo brings back the bytes: a dock material over extruded objects and a primitive, and a
// material dropped on one extruded object (both kept in styles the selection does not hold).
TEST_F(PartAssignmentsTest, UndoRestoresTheBytes) {
    ObjectX* a = vectorObject();
    ObjectX* b = vectorObject();
    ObjectP* ball = addPrimitive("Ball");
    selectAndUpdate({a, b, ball});
    const std::string before = sceneText(scene());

    ASSERT_TRUE(objectManager.applyMaterialToSelectedParts(1, gold->getNameRef(), true, false));
    ASSERT_NE(sceneText(scene()), before);
    applyUndoSnapshot(scene());
    EXPECT_EQ(sceneText(scene()), before);

    ASSERT_TRUE(objectManager.applyMaterialToObjectPart(b, 3, silver->getNameRef()));
    ASSERT_EQ(frontMaterial(b->getStyle(), 3), "Silver");
    applyUndoSnapshot(scene());
    EXPECT_EQ(sceneText(scene()), before);

    objectManager.resetMaterialsOfSelection();
    applyUndoSnapshot(scene());
    EXPECT_EQ(sceneText(scene()), before);
}

// The primary object's first front material of a part, and every selected object's parts back
// to the default material.
TEST_F(PartAssignmentsTest, PrimaryPartMaterialAndReset) {
    ObjectP* ball = addPrimitive("Ball");
    ObjectX* a = vectorObject();
    ball->setPartMaterial(0, "Gold", Object::kFront);
    a->getStyle()->setPartMaterial(5, "Silver", Object::kFront);
    EXPECT_EQ(objectManager.getPrimaryPartMaterialName(0), nullptr) << "no primary object";
    selectAndUpdate({ball, a});
    const NameRef* name = objectManager.getPrimaryPartMaterialName(0);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->getName(), "Gold");

    objectManager.resetMaterialsOfSelection();
    EXPECT_EQ(frontMaterial(ball, 0), "defaultMtl");
    EXPECT_EQ(frontMaterial(a->getStyle(), 5), "defaultMtl");
}

// Every change of an extruded object's materials marks the swatch of its style as needing an
// update; swatches of untouched styles stay as they are.
TEST_F(PartAssignmentsTest, ChangedStylesMarkTheirSwatches) {
    OrvikObjectStyleManager styleManager;
    peers.objectStyleManager = &styleManager;
    ObjectX* a = vectorObject();
    ObjectX* untouched = vectorObject();
    auto swatchOf = [&](ObjectX* object) {
        auto* swatch = new OrvikObjectStyle(&scene());
        swatch->setMemberRef(object->getStyle()->getNameRef(), &scene());
        EXPECT_TRUE(styleManager.swatches().add(swatch, -2, -2));
        return swatch;
    };
    OrvikObjectStyle* swatchA = swatchOf(a);
    OrvikObjectStyle* swatchUntouched = swatchOf(untouched);
    selectAndUpdate({a});

    ASSERT_TRUE(objectManager.applyMaterialToSelectedParts(0, gold->getNameRef(), false, false));
    EXPECT_TRUE(swatchA->getNeedsUpdate());
    EXPECT_FALSE(swatchUntouched->getNeedsUpdate());

    ASSERT_TRUE(objectManager.applyMaterialToObjectPart(untouched, 1, gold->getNameRef()));
    EXPECT_TRUE(swatchUntouched->getNeedsUpdate());
    styleManager.swatches().deleteAll();
}

// ------------------------------------------------------------------------------ material splits

class MaterialSplitsTest : public PartAssignmentsTest {
  protected:
    MaterialSplitsTest() {
        a = vectorObject();
        b = vectorObject();
        selectAndUpdate({a, b});
        primary = objectManager.primaryStyle();
        panels.splitsStyle = primary;
    }
    static MtlIntervalArray twoBands() {
        MtlIntervalArray bands;
        bands.append(MtlInterval(0.0, 0.4, 1));
        bands.append(MtlInterval(0.4, 1.0, 2));
        return bands;
    }
    ObjectX* a = nullptr;
    ObjectX* b = nullptr;
    ObjectXStyle* primary = nullptr;
};

// The split edit spreads the primary style's face indexes and the edited intervals of a key over
// every selected style, the primary one itself included; an unknown mode does nothing.
TEST_F(MaterialSplitsTest, EditSpreadsOverTheSelectedStyles) {
    ASSERT_EQ(primary, a->getStyle());
    primary->setFrontMtlIdx(3);
    primary->setBackMtlIdx(4);
    objectManager.applyMaterialSplitEdit(0, 1, true, -1);
    EXPECT_EQ(b->getStyle()->getFrontMtlIdx(), 3);
    EXPECT_EQ(b->getStyle()->getBackMtlIdx(), 0);
    objectManager.applyMaterialSplitEdit(0, 2, false, -1);
    EXPECT_EQ(b->getStyle()->getBackMtlIdx(), 4);

    ASSERT_EQ(primary->setPerimProperty(0, twoBands()), 0);
    objectManager.applyMaterialSplitEdit(0, 4, true, 7);
    for (ObjectXStyle* style : {a->getStyle(), b->getStyle()}) {
        ProfilePropertyPart* record = style->findPerimProperty(0);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->intervals.count(), 2);
        EXPECT_EQ(record->intervals[0], MtlInterval(0.0, 0.4, 1));
        EXPECT_EQ(record->intervals[1], MtlInterval(0.4, 1.0, 2));
        EXPECT_EQ(record->highlight[0], 7);
    }

    const std::string before = sceneText(scene());
    objectManager.applyMaterialSplitEdit(0, 16, true, -1);
    objectManager.applyMaterialSplitEdit(-1, 4, true, -1);
    EXPECT_EQ(sceneText(scene()), before);
}

// Without the panel's editing state nothing is spread; undo of a spread restores the bytes.
TEST_F(MaterialSplitsTest, NothingWithoutTheEditingStateAndUndoRestores) {
    primary->setFrontMtlIdx(2);
    const std::string before = sceneText(scene());
    panels.editState = false;
    objectManager.applyMaterialSplitEdit(0, 1, true, -1);
    EXPECT_EQ(sceneText(scene()), before);

    panels.editState = true;
    objectManager.applyMaterialSplitEdit(0, 1, true, -1);
    ASSERT_EQ(b->getStyle()->getFrontMtlIdx(), 2);
    applyUndoSnapshot(scene());
    EXPECT_EQ(sceneText(scene()), before);
}

// Resetting the splits leaves one default interval per property; holes that follow the perimeter
// are left to it, holes of their own are reset too.
TEST_F(MaterialSplitsTest, ResetGivesOneDefaultIntervalPerProperty) {
    ObjectXStyle* own = b->getStyle();
    own->setTrackProperties(false);
    for (ObjectXStyle* style : {primary, own}) {
        style->setPerimProperty(0, twoBands());
        style->setHoleProperty(0, twoBands());
    }
    objectManager.resetMaterialSplitsOfSelection();
    for (ObjectXStyle* style : {primary, own}) {
        ProfilePropertyPart* perimeter = style->findPerimProperty(0);
        ASSERT_NE(perimeter, nullptr);
        ASSERT_EQ(perimeter->intervals.count(), 1);
        EXPECT_EQ(perimeter->intervals[0], MtlInterval(0.0, 1.0, 0));
    }
    ProfilePropertyPart* hole = own->findHoleProperty(0);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->intervals.count(), 1);
}

// ------------------------------------------------------------------------------ bevel menus

// Menu indexes run through the custom edges, then the user-drawn bevels, then the built-in
// library; a second use of an index reuses the profile copied into the scene the first time.
TEST_F(PartAssignmentsTest, BevelMenuRunsThroughTheThreeLibraries) {
    OrvikPrefs& prefs = sceneManagerServices().preferences();
    prefs.loadCustomEdges();
    SceneX* edges = prefs.getCustomEdgeScene();
    SceneX* drawn = prefs.getUserDrawnBevelScene();
    ASSERT_TRUE(edges && drawn);
    auto* edge = new ProfileI(edges, "Edge");
    edge->setFilename("edges/Scallop.ai");
    edge->setLayer("Top");
    edge->makeStandardShape(1, 10, 10);
    auto* userBevel = new ProfileI(drawn, "User Bevel");
    userBevel->setLayer("My Ramp");
    userBevel->makeStandardShape(2, 12, 12);
    SceneX builtIn;
    auto* libraryEntry = new ProfileI(&builtIn, "Bevel, Round");
    libraryEntry->makeStandardShape(3, 8, 8);
    SceneProfileLibrary library(&builtIn);
    ScopedService<ProfileLibrary> installedLibrary(library);

    const int customCount = getProfileCount(*edges);
    const int userCount = getProfileCount(*drawn);
    const int edgeIndex = customCount - 1;
    const int userIndex = customCount + userCount - 1;
    const int libraryIndex = customCount + userCount;

    Profile* fromEdges = objectManager.getBevelProfile(&scene(), edgeIndex);
    ASSERT_NE(fromEdges, nullptr);
    EXPECT_STREQ(fromEdges->getName(), "Scallop.ai:Top");
    EXPECT_EQ(fromEdges->getScene(), &scene());

    EXPECT_EQ(objectManager.getUserBevelEntry(userIndex), userBevel);
    EXPECT_EQ(objectManager.getUserBevelEntry(edgeIndex), nullptr);
    Profile* fromUser = objectManager.getBevelProfile(&scene(), userIndex);
    ASSERT_NE(fromUser, nullptr);
    EXPECT_STREQ(fromUser->getName(), "My Ramp");
    EXPECT_EQ(fromUser->getScene(), &scene());

    Profile* fromLibrary = objectManager.getBevelProfile(&scene(), libraryIndex);
    auto* libraryProfile = dynamic_cast<ProfileL*>(fromLibrary);
    ASSERT_NE(libraryProfile, nullptr);
    EXPECT_STREQ(libraryProfile->getName(), "Bevel, Round");
    EXPECT_EQ(libraryProfile->getLibIdx(), 0);

    const int profiles = getProfileCount(scene());
    EXPECT_EQ(objectManager.getBevelProfile(&scene(), edgeIndex), fromEdges);
    EXPECT_EQ(objectManager.getBevelProfile(&scene(), userIndex), fromUser);
    EXPECT_EQ(objectManager.getBevelProfile(&scene(), libraryIndex), fromLibrary);
    EXPECT_EQ(getProfileCount(scene()), profiles);

    EXPECT_EQ(objectManager.getBevelProfile(&scene(), libraryIndex + 1), nullptr);
    EXPECT_EQ(objectManager.getBevelProfile(&scene(), -1), nullptr);
    EXPECT_EQ(objectManager.getBevelProfile(nullptr, edgeIndex), nullptr);
}

}  // namespace part_assignments_test
