// The object manager's creators: each kind of new object lands in the document under its unique
// name, on its own object track, with its default sizes, style and material, builds geometry that
// the renderers can draw, and is undone by one undo; the lathe and image-plane outlines, the
// fragments, the hard-shading preference, a document without its default style or material, and
// a vector object's face replaced from an artwork file.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/errors.h"
#include "core/global_mem_block.h"
#include "core/matrix_ops.h"
#include "core/mem_cmd_io.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "geometry/packed_obj_db.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "materials/material_stack.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/flags/flag_unit.h"
#include "objects/primitives/object_p.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "tests/animation/shown_timeline.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/test_folders.h"

namespace object_creation_test {

using manager_fixture::memberNames;
using manager_fixture::sceneText;

// The managers' program with an undo history on its document.
class ObjectCreationTest : public manager_fixture::ManagerTest {
  protected:
    ObjectCreationTest() {
        setSceneUndoDepth(scene(), 20);
        // The creators' refresh moves the scene to its current frame, after which the frame
        // settings are written with the document: they are so from the start here, so that the
        // saved text and the text after an undo are alike in that.
        setSceneCurrentFrame(getSceneCurrentFrame());
    }
};

// Faces of the object's preview geometry, or of its descendants' for a cluster.
int previewFaces(Object& object) {
    int faces = 0;
    if (PackedObjDB* mesh = object.getDynamicGeometry(kQualityPreview, nullptr))
        faces += mesh->getFaceCount();
    for (int i = 0; i < object.countChildren(false); ++i)
        if (auto* child = dynamic_cast<Object*>(object.getChild(i))) faces += previewFaces(*child);
    return faces;
}

// ---------------------------------------------------------------- every kind, one table

struct Kind {
    const char* label;
    std::function<void(OrvikObjectManager&)> create;
    const char* name;
    bool drawn;  // builds faces (nulls draw nothing, nor does the objects' disk)
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = [] {
        std::vector<Kind> list;
        const char* primitiveLabels[] = {"sphere",   "plane",    "floor", "cube",
                                         "slab",     "cylinder", "cone",  "torus",
                                         "pyramid3", "pyramid4", "disk"};
        for (int type = kPrimitiveSphere; type <= kPrimitiveDisk; ++type)
            list.push_back({primitiveLabels[type - 1],
                            [type](OrvikObjectManager& m) {
                                m.createPrimitiveObject(nullptr, true, type, false, true);
                            },
                            "Primitive.1", type != kPrimitiveDisk});
        list.push_back(
            {"null", [](OrvikObjectManager& m) { m.createNullObject(nullptr, true, false, true); },
             "Null.1", false});
        list.push_back(
            {"group null",
             [](OrvikObjectManager& m) { m.createGroupNullObject(nullptr, true, false, true); },
             "Group.1", false});
        list.push_back({"flag",
                        [](OrvikObjectManager& m) { m.createFlagObject(nullptr, true, false, 10); },
                        "Flag.1", true});
        list.push_back({"vector",
                        [](OrvikObjectManager& m) {
                            m.createExtrudedObject(false, nullptr, true, true, false, true, false,
                                                   0, 0);
                        },
                        "Vector Object.1", true});
        list.push_back({"lathe",
                        [](OrvikObjectManager& m) {
                            m.createExtrudedObject(true, nullptr, true, true, false, true, false, 0,
                                                   0);
                        },
                        "Lathe Object.1", true});
        list.push_back({"image plane",
                        [](OrvikObjectManager& m) {
                            m.createExtrudedObject(false, nullptr, true, false, false, true, true,
                                                   200, 150);
                        },
                        "Vector Object.1", true});
        return list;
    }();
    return table;
}

// One kind created in a program of its own.
class KindCreation : public ObjectCreationTest {
  public:
    void TestBody() override {}
    void check(const Kind& kind);
};

void KindCreation::check(const Kind& kind) {
    {
        SceneX& doc = scene();
        const std::string saved = sceneText(doc);
        const std::set<std::string> savedNames = memberNames(doc);

        kind.create(objectManager);

        auto* object = dynamic_cast<Object*>(doc.findMember(kMemberTypeObject, kind.name));
        ASSERT_NE(object, nullptr);
        // The new object is the selection (with its parts, which the selection cache adds).
        ASSERT_GE(doc.getSelectionCount(), 1);
        EXPECT_EQ(doc.getSelected(0), object);
        EXPECT_EQ(objectManager.primary(), object);
        for (int i = 1; i < doc.getSelectionCount(); ++i) {
            auto* part = DAGNode::fromMember(doc.getSelected(i));
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->getParent(), object) << part->getName();
        }
        ASSERT_EQ(getSceneTrackCount(), 1);
        AnimTrack* track = getSceneTrack(0);
        EXPECT_STREQ(track->getName(), "Object Track.1_AnimTrack");
        ASSERT_NE(track->getTrackNode(), nullptr);
        EXPECT_STREQ(track->getTrackNode()->getName(), "Object Track.1");
        EXPECT_EQ(object->getParent(), track->getTrackNode());
        int element = -1;
        EXPECT_TRUE(track->containsNode(object, &element, -1));
        EXPECT_GE(element, 0);
        EXPECT_EQ(trackManager.findTrackOfNode(object), track);
        // Objects joining a track are marked for their fragments to be looked at; nulls are not.
        const auto* primitive = dynamic_cast<ObjectP*>(object);
        const bool null = primitive && (primitive->getPrimitiveType() == kPrimitiveNull ||
                                        primitive->getPrimitiveType() == kPrimitiveGroupNull);
        EXPECT_EQ(object->hasUpdateFlag(Object::kUpdateTrackMembership), !null);
        // A flag's poles and caps stay in the flag and go on the track with it.
        for (int i = 0; i < object->countChildren(false); ++i) {
            DAGNode* part = object->getChild(i);
            EXPECT_EQ(part->getParent(), object);
            EXPECT_TRUE(track->containsNode(part, nullptr, -1)) << part->getName();
        }
        if (kind.drawn) {
            EXPECT_GT(previewFaces(*object), 0);
        } else {
            EXPECT_EQ(previewFaces(*object), 0);
        }

        // Undo takes the tracks and the selection back, and the object with what it brought
        // along (its profiles, style and materials): the document is byte for byte the saved one.
        EXPECT_EQ(applyUndoSnapshot(doc).what, UndoRestored::wholeScene);
        EXPECT_EQ(getSceneTrackCount(), 0);
        EXPECT_EQ(doc.getSelectionCount(), 0);
        EXPECT_EQ(memberNames(doc), savedNames);
        EXPECT_EQ(sceneText(doc), saved);
    }
}

TEST_F(ObjectCreationTest, EveryKindLandsOnItsOwnTrackSelectedDrawnAndUndoneInOneStep) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.label);
        KindCreation().check(kind);
    }
}

TEST_F(ObjectCreationTest, NamesAreMadeUniqueAndEachCreationGetsANewTrack) {
    SceneX& doc = scene();
    for (int i = 0; i < 3; ++i)
        objectManager.createPrimitiveObject(nullptr, true, kPrimitiveCube, false, true);
    objectManager.createPrimitiveObject(nullptr, true, kPrimitiveSphere, false, true);
    for (const char* name : {"Primitive.1", "Primitive.2", "Primitive.3", "Primitive.4"})
        EXPECT_NE(doc.findMember(kMemberTypeObject, name), nullptr) << name;
    ASSERT_EQ(getSceneTrackCount(), 4);
    EXPECT_STREQ(getSceneTrack(3)->getTrackNode()->getName(), "Object Track.4");
    EXPECT_STREQ(getSceneTrack(3)->getName(), "Object Track.4_AnimTrack");

    // A taken companion name alone is made unique.
    new ProfileI(&doc, "Vector Object.1-faceProfile");
    ObjectX* vector =
        objectManager.createExtrudedObject(false, nullptr, true, true, false, true, false, 0, 0);
    ASSERT_NE(vector, nullptr);
    EXPECT_STREQ(vector->getName(), "Vector Object.1");
    EXPECT_STREQ(vector->getFace()->getName(), "Vector Object.1-faceProfile.1");
    EXPECT_STREQ(vector->getStyle()->getName(), "Vector Object.1-style");
    // The style is a copy of the document's default style, with its part materials.
    auto* defaultStyle =
        static_cast<ObjectXStyle*>(doc.findMember(kMemberTypeObjectXStyle, kDefaultStyleName));
    ASSERT_NE(defaultStyle, nullptr);
    EXPECT_NE(vector->getStyle(), defaultStyle);
    EXPECT_EQ(vector->getStyle()->getDepth(), defaultStyle->getDepth());
    MaterialStackArray* front = vector->getMaterialStacks(Object::kFront);
    ASSERT_TRUE(front && front->count() > 0 && (*front)[0].getItemCount() > 0);
    EXPECT_STREQ((*front)[0].getItem(0)->getMaterialName(), kDefaultMaterialName);

    // A given name is used as it stands, even when it is taken.
    ObjectP* given = nullptr;
    objectManager.createPrimitiveObject(nullptr, false, kPrimitiveCube, false, false, nullptr,
                                        nullptr, &given, "Primitive.1");
    ASSERT_NE(given, nullptr);
    EXPECT_STREQ(given->getName(), doc.findMember(kMemberTypeObject, "Primitive.1")->getName());
}

TEST_F(ObjectCreationTest, PrimitivesTakeTheirDefaultSizesAndKeepTheirConstructorsMaterial) {
    struct Sizes {
        int type;
        double v1, v2, v3;
    };
    const Sizes table[] = {
        {kPrimitiveSphere, 50, 50, 50},  {kPrimitiveCube, 100, 100, 100},
        {kPrimitiveSlab, 100, 5, 100},   {kPrimitiveTorus, 50, 50, 12},
        {kPrimitivePlane, 100, 100, -1}, {kPrimitiveCylinder, 50, 100, -1},
        {kPrimitiveNull, 0, -1, -1},     {kPrimitiveGroupNull, 0, -1, -1},
    };
    for (const Sizes& row : table) {
        SCOPED_TRACE(ObjectP::primitiveTypeName(row.type));
        ObjectP* object = nullptr;
        objectManager.createPrimitiveObject(nullptr, true, row.type, false, true, nullptr, nullptr,
                                            &object);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getPrimitiveType(), row.type);
        EXPECT_DOUBLE_EQ(object->getPrimVal1(), row.v1);
        if (row.v2 >= 0) {
            EXPECT_DOUBLE_EQ(object->getPrimVal2(), row.v2);
        }
        if (row.v3 >= 0) {
            EXPECT_DOUBLE_EQ(object->getPrimVal3(), row.v3);
        }
        EXPECT_STREQ(object->getOrigName(), "");
        MaterialStackArray* front = object->getMaterialStacks(Object::kFront);
        ASSERT_NE(front, nullptr);
        ASSERT_GT(front->count(), 0);
        EXPECT_STREQ((*front)[0].getItem(0)->getMaterialName(), kDefaultMaterialName);
    }
}

// Each kind announces the scene's new structure once it is made; mesh objects made by the
// fragmenter wait for its one refresh. No panel is driven.
TEST_F(ObjectCreationTest, EachKindAnnouncesWhatItChanged) {
    openAllEditingPanels();
    auto noticesOf = [&](const std::function<void()>& create) {
        announced();
        create();
        return announced();
    };

    EXPECT_TRUE(has(noticesOf([&] { objectManager.createNullObject(nullptr, true, false, true); }),
                    ChangeKind::hierarchy));
    EXPECT_TRUE(has(noticesOf([&] {
                        objectManager.createPrimitiveObject(nullptr, true, kPrimitiveSphere,
                                                            false, true);
                    }),
                    ChangeKind::hierarchy));

    ObjectP* source = nullptr;
    objectManager.createPrimitiveObject(nullptr, false, kPrimitiveCube, false, false, nullptr,
                                        nullptr, &source);
    const PackedObjDB cut(*source->getDynamicGeometry(kQualityPreview, nullptr));
    EXPECT_FALSE(has(noticesOf([&] {
                         objectManager.createPrimitiveObject(nullptr, true, kPrimitiveCustom,
                                                             false, false, &cut, source);
                     }),
                     ChangeKind::hierarchy));

    EXPECT_TRUE(has(noticesOf([&] {
                        objectManager.createExtrudedObject(false, nullptr, true, true, false,
                                                           true, false, 0, 0);
                    }),
                    ChangeKind::hierarchy));
}

TEST_F(ObjectCreationTest, LatheAndImagePlaneOutlines) {
    ObjectX* lathe =
        objectManager.createExtrudedObject(true, nullptr, true, true, false, true, false, 0, 0);
    ASSERT_NE(lathe, nullptr);
    EXPECT_TRUE(lathe->isLathe());
    double box[4];
    lathe->getFace()->getOutlineBounds(box, true);
    EXPECT_NEAR(box[1] - box[0], 50, 1e-9);
    EXPECT_NEAR(box[3] - box[2], 50, 1e-9);
    ObjectXStyle* style = lathe->getStyle();
    EXPECT_EQ(style->getBuildAxis(), 2);
    Profile* perim = style->getPerimProfile();
    ASSERT_NE(perim, nullptr);
    EXPECT_STREQ(perim->getName(), "Lathe Object.1-perimProfile");
    EXPECT_EQ(lathe->getOutlineProfile(), perim);
    EXPECT_EQ(perim->getOutline()->mirror, 1);
    perim->getOutlineBounds(box, false);
    EXPECT_NEAR(box[0], 10, 1e-9);
    EXPECT_NEAR(box[1], 30, 1e-9);
    EXPECT_NEAR(box[2], 0, 1e-9);
    EXPECT_NEAR(box[3], 100, 1e-9);
    // The vector editor finds the outline's first curve selected.
    EXPECT_TRUE(perim->getOutline()->isCompositeSelected(0));

    ObjectX* plane = objectManager.createExtrudedObject(false, nullptr, true, false, false, true,
                                                        true, 200, 150);
    ASSERT_NE(plane, nullptr);
    plane->getFace()->getOutlineBounds(box, false);
    EXPECT_NEAR(box[0], -100, 1e-9);
    EXPECT_NEAR(box[1], 100, 1e-9);
    EXPECT_NEAR(box[2], -75, 1e-9);
    EXPECT_NEAR(box[3], 75, 1e-9);
    EXPECT_EQ(plane->getStyle()->getDepth(), 0);
    EXPECT_NE(scene().findMember(kMemberTypeObjectXStyle, "defaultObjXStyle"), nullptr);
}

TEST_F(ObjectCreationTest, TheVectorEditorsObjectStartsWithAnEmptyFace) {
    ObjectX* drawn = objectManager.createExtrudedObjectOnSelectedTrack(false, false);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->getFace()->getOutline()->getCompositeCount(), 0);
    EXPECT_EQ(getSceneTrackCount(), 1);
    int undo = 0, redo = 0;
    getSceneUndoCounts(scene(), undo, redo);
    EXPECT_EQ(undo, 1);  // one state, taken before the object was made
}

TEST_F(ObjectCreationTest, HardShadingPreferenceReachesPlacedFlagsAndExtrudedObjectsOnly) {
    sceneServices.preferences().hardShadingAngle = 25;
    ObjectP* sphere = nullptr;
    objectManager.createPrimitiveObject(nullptr, true, kPrimitiveSphere, false, true, nullptr,
                                        nullptr, &sphere);
    objectManager.createFlagObject(nullptr, true, false, 10);
    ObjectX* vector =
        objectManager.createExtrudedObject(false, nullptr, true, true, false, true, false, 0, 0);
    ObjectX* unplaced =
        objectManager.createExtrudedObject(false, nullptr, false, true, false, true, false, 0, 0);
    auto* flag = dynamic_cast<FlagCluster*>(scene().findMember(kMemberTypeObject, "Flag.1"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getHardShadingAngle(), 25);
    EXPECT_EQ(flag->getFlagUnit().ScaleX, 10);
    EXPECT_EQ(flag->getFlagUnit().ScaleY, 10);
    EXPECT_EQ(vector->getHardShadingAngle(), 25);
    EXPECT_NE(unplaced->getHardShadingAngle(), 25);
    EXPECT_NE(sphere->getHardShadingAngle(), 25);
}

TEST_F(ObjectCreationTest, UnplacedObjectsStayOffTheTimeline) {
    ObjectP* loose = nullptr;
    objectManager.createPrimitiveObject(nullptr, false, kPrimitiveCone, false, true, nullptr,
                                        nullptr, &loose);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(getSceneTrackCount(), 0);
    EXPECT_TRUE(loose->getParent()->isRoot());
    EXPECT_EQ(scene().getSelectionCount(), 0);
    // A flag records its undo state even when it is not placed.
    int undo = 0, redo = 0;
    getSceneUndoCounts(scene(), undo, redo);
    objectManager.createFlagObject(nullptr, false, false, 10);
    int undoAfter = 0;
    getSceneUndoCounts(scene(), undoAfter, redo);
    EXPECT_EQ(undoAfter, undo + 1);
    auto* flag = DAGNode::fromMember(scene().findMember(kMemberTypeObject, "Flag.1"));
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->getParent()->isRoot());
    EXPECT_EQ(getSceneTrackCount(), 0);

    // Without a track manager a placed object is selected but goes on no track.
    dropTrackManager();
    ObjectP* placed = nullptr;
    objectManager.createPrimitiveObject(nullptr, true, kPrimitiveCone, false, true, nullptr,
                                        nullptr, &placed);
    EXPECT_EQ(getSceneTrackCount(), 0);
    EXPECT_TRUE(placed->getParent()->isRoot());
    ASSERT_EQ(scene().getSelectionCount(), 1);
    EXPECT_EQ(scene().getSelected(0), placed);
}

// With a timeline the track manager offers the selected object's row: a new object joins that
// track after it, unless a track of its own is asked for; a hidden track takes no new object
// from the vector editor.
TEST_F(ObjectCreationTest, WithATimelineANewObjectJoinsTheSelectedObjectsTrack) {
    ShownTimeline timeline(trackManager);
    trackManager.setRowsShown(true);
    ObjectP* sphere = nullptr;
    objectManager.createPrimitiveObject(nullptr, true, kPrimitiveSphere, false, true, nullptr,
                                        nullptr, &sphere);
    ASSERT_EQ(timeline.getRowCount(), 1);
    EXPECT_EQ(timeline.getRow(0), getSceneTrack(0));

    ObjectP* cone = nullptr;
    objectManager.createPrimitiveObject(nullptr, true, kPrimitiveCone, false, true, nullptr,
                                        nullptr, &cone);
    ASSERT_EQ(getSceneTrackCount(), 1);
    AnimTrack* track = getSceneTrack(0);
    EXPECT_EQ(cone->getParent(), track->getTrackNode());
    int sphereAt = -1, coneAt = -1;
    ASSERT_TRUE(track->containsNode(sphere, &sphereAt, -1));
    ASSERT_TRUE(track->containsNode(cone, &coneAt, -1));
    EXPECT_EQ(coneAt, sphereAt + 1);

    ObjectP* apart = nullptr;
    objectManager.createPrimitiveObject(nullptr, true, kPrimitiveCube, true, true, nullptr, nullptr,
                                        &apart);
    ASSERT_EQ(getSceneTrackCount(), 2);
    EXPECT_EQ(timeline.getRowCount(), 2);
    EXPECT_EQ(apart->getParent(), getSceneTrack(1)->getTrackNode());
    EXPECT_FALSE(track->containsNode(apart, nullptr, -1));

    scene().selectOnly(sphere, false);
    track->getTrackNode()->setVisible(false);
    const int objects = scene().getMemberCount(kMemberTypeObject);
    EXPECT_EQ(objectManager.createExtrudedObjectOnSelectedTrack(false, false), nullptr);
    EXPECT_EQ(scene().getMemberCount(kMemberTypeObject), objects);
    track->getTrackNode()->setVisible(true);
    ObjectX* drawn = objectManager.createExtrudedObjectOnSelectedTrack(false, false);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(trackManager.findTrackOfNode(drawn), track);
    trackManager.setRowsShown(false);
}

TEST_F(ObjectCreationTest, AFragmentHangsUnderItsSourceWithItsPivotAtItsCentre) {
    SceneX& doc = scene();
    ObjectP* source = ObjectP::createCubeObject(&doc, "Source", 10, 10, 10);
    source->setParentByName(doc.getRoot()->getName());
    source->getTransform().setTranslate({100, 0, 0});
    PackedObjDB* mesh = source->getDynamicGeometry(kQualityPreview, nullptr);
    ASSERT_NE(mesh, nullptr);
    // The cut lies off the source's centre, as a fragment cut from it does.
    PackedObjDB cut(*mesh);
    cut.transform(makeTranslationMatrix(5, 6, 7));

    ObjectP* fragment = nullptr;
    objectManager.createPrimitiveObject(nullptr, true, kPrimitiveCustom, false, true, &cut, source,
                                        &fragment);
    ASSERT_NE(fragment, nullptr);
    EXPECT_STREQ(fragment->getName(), "Fragment.1");
    EXPECT_EQ(fragment->getParent(), source);
    EXPECT_TRUE(fragment->hasStateFlag(Object::kStateIsFragment));
    EXPECT_TRUE(source->hasStateFlag(Object::kStateHasFragments));
    EXPECT_EQ(fragment->getHardShadingAngle(), -1.0);
    EXPECT_EQ(fragment->getPrimitiveType(), kPrimitiveCustom);
    const Vector3 origin = fragment->getTransform().getOrigin();
    const Vector3 expectedOrigin = {5, 6, 7};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(origin[axis], expectedOrigin[axis], 1e-9);
        EXPECT_EQ(fragment->getTransform().getTranslate()[axis], 0);
        EXPECT_EQ(fragment->getTransform().getRotate()[axis], 0);
        EXPECT_EQ(fragment->getTransform().getScale()[axis], 1);
    }
    // Its material stacks are copies of the source's.
    MaterialStackArray* from = source->getMaterialStacks(Object::kFront);
    MaterialStackArray* to = fragment->getMaterialStacks(Object::kFront);
    ASSERT_TRUE(from && to);
    ASSERT_EQ(to->count(), from->count());
    EXPECT_STREQ((*to)[0].getItem(0)->getMaterialName(), (*from)[0].getItem(0)->getMaterialName());
    EXPECT_GT(previewFaces(*fragment), 0);
}

TEST_F(ObjectCreationTest, ADocumentWithoutItsDefaultStyleOrMaterial) {
    SceneX& doc = scene();
    // No default material: a primitive still builds, its stack naming the missing material.
    delete doc.findMember(kMemberTypeMaterial, kDefaultMaterialName);
    ObjectP* sphere = nullptr;
    objectManager.createPrimitiveObject(nullptr, true, kPrimitiveSphere, false, true, nullptr,
                                        nullptr, &sphere);
    ASSERT_NE(sphere, nullptr);
    EXPECT_GT(previewFaces(*sphere), 0);

    // No default style: the allocation exception, before anything is made.
    delete doc.findMember(kMemberTypeObjectXStyle, kDefaultStyleName);
    const std::string before = sceneText(doc);
    EXPECT_THROW(
        objectManager.createExtrudedObject(false, nullptr, true, true, false, true, false, 0, 0),
        AllocationFailure);
    EXPECT_EQ(sceneText(doc), before);
    EXPECT_EQ(doc.findMember(kMemberTypeObject, "Vector Object.1"), nullptr);
}

TEST_F(ObjectCreationTest, AVectorObjectsFaceIsReplacedFromArtworkKeepingItsName) {
    UserMessagesRecorder messages;
    ObjectX* vector =
        objectManager.createExtrudedObject(false, nullptr, true, true, false, true, false, 0, 0);
    ASSERT_NE(vector, nullptr);
    ASSERT_EQ(objectManager.primary(), vector);
    Profile* oldFace = vector->getFace();
    const int profiles = scene().getMemberCount(kMemberTypeProfile);

    // A file without artwork changes nothing and says so.
    objectManager.replaceFaceArtwork("/nonexistent/artwork.ai");
    EXPECT_EQ(vector->getFace(), oldFace);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], "\rThere were no usable vector paths in this file.");

    const std::string artwork = testDataFolder() + "/artwork/layered.ai";
    objectManager.replaceFaceArtwork(artwork.c_str());
    Profile* face = vector->getFace();
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face, oldFace);
    EXPECT_STREQ(face->getName(), "Vector Object.1-faceProfile");
    EXPECT_EQ(scene().getMemberCount(kMemberTypeProfile), profiles);  // the old face is gone
    EXPECT_GT(face->getOutline()->getCompositeCount(), 0);
    double box[4];
    face->getOutlineBounds(box, true);
    EXPECT_NEAR(box[0], 0, 1e-9);  // the artwork's layers together span 0 to 200
    EXPECT_NEAR(box[1], 200, 1e-9);
    EXPECT_GT(previewFaces(*vector), 0);
}

}  // namespace object_creation_test
