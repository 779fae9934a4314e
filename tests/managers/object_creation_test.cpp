// The object manager's creators: each kind of new object lands in the document under its unique
// name, on its own object track, with its default sizes, style and material, builds geometry that
// the renderers can draw, and is undone by one undo; the lathe and image-plane outlines, the
// fragments, the hard-shading preference, a document without its default style or material, and
// a vector object's face replaced from an artwork file.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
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
#include "objects/flag_cluster.h"
#include "objects/flag_unit.h"
#include "objects/object_p.h"
#include "objects/object_x.h"
#include "objects/object_x_style.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "tests/document/document_program.h"
#include "tests/support/user_messages_recorder.h"

namespace object_creation_test {

// The application as far as the creators reach it: the scene manager with a new document, the
// track manager (without a timeline), the object manager, and the services that answer them.
class CreationProgram : public SceneManagerServices, public AnimationServices,
                        public ManagerServices {
  public:
    CreationProgram() {
        manager.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", false)), nullptr);
        setSceneUndoDepth(document(), 20);
    }

    SceneX& document() { return *manager.getDocumentScene(); }

    OrvikSceneManager* sceneManager() override { return &manager; }
    OrvikTrackManager* trackManager() override { return withTracks ? &tracks : nullptr; }
    SceneX* currentScene() override { return manager.getDocumentScene(); }
    OrvikObjectManager* objectManager() override { return &objects; }

    DocumentProgram program;
    OrvikSceneManager manager;
    OrvikTrackManager tracks;
    OrvikObjectManager objects;
    bool withTracks = true;

  private:
    ScopedService<SceneManagerServices> installedScene_{*this};
    ScopedService<AnimationServices> installedAnimation_{*this};
    ScopedService<ManagerServices> installedManagers_{*this};
};

std::string sceneText(SceneX& scene) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    writeBlock(&scene, io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

std::set<std::string> memberNames(SceneX& scene) {
    std::set<std::string> names;
    for (int type = 0; type < kMemberTypeCount; ++type)
        for (int i = 0; i < scene.getMemberCount(type); ++i)
            names.insert(scene.getMember(type, i)->getName());
    return names;
}

// Deletes the members whose names are not among the kept ones, children before their parents.
void deleteMembersNotIn(SceneX& scene, const std::set<std::string>& kept) {
    for (bool deleted = true; deleted;) {
        deleted = false;
        for (int type = 0; type < kMemberTypeCount && !deleted; ++type)
            for (int i = scene.getMemberCount(type) - 1; i >= 0 && !deleted; --i) {
                SceneMember* member = scene.getMember(type, i);
                auto* node = DAGNode::fromMember(member);
                if (kept.count(member->getName()) || (node && node->countChildren(false) > 0))
                    continue;
                delete member;
                deleted = true;
            }
    }
}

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
        const char* primitiveLabels[] = {"sphere", "plane", "floor", "cube", "slab", "cylinder",
                                         "cone", "torus", "pyramid3", "pyramid4", "disk"};
        for (int type = kPrimitiveSphere; type <= kPrimitiveDisk; ++type)
            list.push_back({primitiveLabels[type - 1],
                            [type](OrvikObjectManager& m) {
                                m.createPrimitiveObject(nullptr, true, type, false, true);
                            },
                            "Primitive.1", type != kPrimitiveDisk});
        list.push_back({"null",
                        [](OrvikObjectManager& m) { m.createNullObject(nullptr, true, false, true); },
                        "Null.1", false});
        list.push_back({"group null",
                        [](OrvikObjectManager& m) {
                            m.createGroupNullObject(nullptr, true, false, true);
                        },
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
                            m.createExtrudedObject(true, nullptr, true, true, false, true, false,
                                                   0, 0);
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

TEST(ObjectCreation, EveryKindLandsOnItsOwnTrackSelectedDrawnAndUndoneInOneStep) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.label);
        CreationProgram app;
        SceneX& doc = app.document();
        const std::string saved = sceneText(doc);
        const std::set<std::string> savedNames = memberNames(doc);

        kind.create(app.objects);

        auto* object = dynamic_cast<Object*>(doc.findMember(kMemberTypeObject, kind.name));
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(doc.getSelectionCount(), 1);
        EXPECT_EQ(doc.getSelected(0), object);
        ASSERT_EQ(getSceneTrackCount(), 1);
        AnimTrack* track = getSceneTrack(0);
        EXPECT_STREQ(track->getName(), "Object Track.1_AnimTrack");
        ASSERT_NE(track->getTrackNode(), nullptr);
        EXPECT_STREQ(track->getTrackNode()->getName(), "Object Track.1");
        EXPECT_EQ(object->getParent(), track->getTrackNode());
        int element = -1;
        EXPECT_TRUE(track->containsNode(object, &element, -1));
        EXPECT_GE(element, 0);
        EXPECT_EQ(app.tracks.findTrackOfNode(object), track);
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

        // Undo takes the tracks and the selection back; the new members themselves stay (a
        // whole-scene state keeps what was added after it), and without them the document is
        // byte for byte the saved one.
        EXPECT_EQ(applyUndoSnapshot(doc), kUndoResultWholeScene);
        EXPECT_EQ(getSceneTrackCount(), 0);
        EXPECT_EQ(doc.getSelectionCount(), 0);
        deleteMembersNotIn(doc, savedNames);
        EXPECT_EQ(sceneText(doc), saved);
    }
}

TEST(ObjectCreation, NamesAreMadeUniqueAndEachCreationGetsANewTrack) {
    CreationProgram app;
    SceneX& doc = app.document();
    for (int i = 0; i < 3; ++i)
        app.objects.createPrimitiveObject(nullptr, true, kPrimitiveCube, false, true);
    app.objects.createPrimitiveObject(nullptr, true, kPrimitiveSphere, false, true);
    for (const char* name : {"Primitive.1", "Primitive.2", "Primitive.3", "Primitive.4"})
        EXPECT_NE(doc.findMember(kMemberTypeObject, name), nullptr) << name;
    ASSERT_EQ(getSceneTrackCount(), 4);
    EXPECT_STREQ(getSceneTrack(3)->getTrackNode()->getName(), "Object Track.4");
    EXPECT_STREQ(getSceneTrack(3)->getName(), "Object Track.4_AnimTrack");

    // A taken companion name alone is made unique.
    new ProfileI(&doc, "Vector Object.1-faceProfile");
    ObjectX* vector =
        app.objects.createExtrudedObject(false, nullptr, true, true, false, true, false, 0, 0);
    ASSERT_NE(vector, nullptr);
    EXPECT_STREQ(vector->getName(), "Vector Object.1");
    EXPECT_STREQ(vector->getFace()->getName(), "Vector Object.1-faceProfile.1");
    EXPECT_STREQ(vector->getStyle()->getName(), "Vector Object.1-style");

    // A given name is used as it stands, even when it is taken.
    ObjectP* given = nullptr;
    app.objects.createPrimitiveObject(nullptr, false, kPrimitiveCube, false, false, nullptr,
                                      nullptr, &given, "Primitive.1");
    ASSERT_NE(given, nullptr);
    EXPECT_STREQ(given->getName(), doc.findMember(kMemberTypeObject, "Primitive.1")->getName());
}

TEST(ObjectCreation, PrimitivesTakeTheirDefaultSizesAndKeepTheirConstructorsMaterial) {
    struct Sizes {
        int type;
        double v1, v2, v3;
    };
    const Sizes table[] = {
        {kPrimitiveSphere, 50, 50, 50},     {kPrimitiveCube, 100, 100, 100},
        {kPrimitiveSlab, 100, 5, 100},      {kPrimitiveTorus, 50, 50, 12},
        {kPrimitivePlane, 100, 100, -1},    {kPrimitiveCylinder, 50, 100, -1},
        {kPrimitiveNull, 0, -1, -1},        {kPrimitiveGroupNull, 0, -1, -1},
    };
    for (const Sizes& row : table) {
        SCOPED_TRACE(ObjectP::primitiveTypeName(row.type));
        CreationProgram app;
        ObjectP* object = nullptr;
        app.objects.createPrimitiveObject(nullptr, true, row.type, false, true, nullptr, nullptr,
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

TEST(ObjectCreation, LatheAndImagePlaneOutlines) {
    CreationProgram app;
    ObjectX* lathe =
        app.objects.createExtrudedObject(true, nullptr, true, true, false, true, false, 0, 0);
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
    // The vector editor finds the outline's first piece selected.
    EXPECT_TRUE(perim->getOutline()->isCompositeSelected(0));

    ObjectX* plane =
        app.objects.createExtrudedObject(false, nullptr, true, false, false, true, true, 200, 150);
    ASSERT_NE(plane, nullptr);
    plane->getFace()->getOutlineBounds(box, false);
    EXPECT_NEAR(box[0], -100, 1e-9);
    EXPECT_NEAR(box[1], 100, 1e-9);
    EXPECT_NEAR(box[2], -75, 1e-9);
    EXPECT_NEAR(box[3], 75, 1e-9);
    EXPECT_EQ(plane->getStyle()->getDepth(), 0);
    EXPECT_NE(app.document().findMember(kMemberTypeObjectXStyle, "defaultObjXStyle"), nullptr);
}

TEST(ObjectCreation, TheVectorEditorsObjectStartsWithAnEmptyFace) {
    CreationProgram app;
    ObjectX* drawn = app.objects.createExtrudedObjectOnSelectedTrack(false, false);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->getFace()->getOutline()->getCompositeCount(), 0);
    EXPECT_EQ(getSceneTrackCount(), 1);
    int undo = 0, redo = 0;
    getSceneUndoCounts(app.document(), undo, redo);
    EXPECT_EQ(undo, 1);  // one state, taken before the object was made
}

TEST(ObjectCreation, HardShadingPreferenceReachesPlacedFlagsAndExtrudedObjectsOnly) {
    CreationProgram app;
    app.preferences().hardShadingAngle = 25;
    ObjectP* sphere = nullptr;
    app.objects.createPrimitiveObject(nullptr, true, kPrimitiveSphere, false, true, nullptr,
                                      nullptr, &sphere);
    app.objects.createFlagObject(nullptr, true, false, 10);
    ObjectX* vector =
        app.objects.createExtrudedObject(false, nullptr, true, true, false, true, false, 0, 0);
    ObjectX* unplaced =
        app.objects.createExtrudedObject(false, nullptr, false, true, false, true, false, 0, 0);
    auto* flag = dynamic_cast<FlagCluster*>(app.document().findMember(kMemberTypeObject, "Flag.1"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getHardShadingAngle(), 25);
    EXPECT_EQ(flag->getFlagUnit().ScaleX, 10);
    EXPECT_EQ(flag->getFlagUnit().ScaleY, 10);
    EXPECT_EQ(vector->getHardShadingAngle(), 25);
    EXPECT_NE(unplaced->getHardShadingAngle(), 25);
    EXPECT_NE(sphere->getHardShadingAngle(), 25);
}

TEST(ObjectCreation, UnplacedObjectsStayOffTheTimeline) {
    CreationProgram app;
    ObjectP* loose = nullptr;
    app.objects.createPrimitiveObject(nullptr, false, kPrimitiveCone, false, true, nullptr,
                                      nullptr, &loose);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(getSceneTrackCount(), 0);
    EXPECT_TRUE(loose->getParent()->isRoot());
    EXPECT_EQ(app.document().getSelectionCount(), 0);

    // Without a track manager a placed object is selected but goes on no track.
    app.withTracks = false;
    ObjectP* placed = nullptr;
    app.objects.createPrimitiveObject(nullptr, true, kPrimitiveCone, false, true, nullptr,
                                      nullptr, &placed);
    EXPECT_EQ(getSceneTrackCount(), 0);
    EXPECT_TRUE(placed->getParent()->isRoot());
    ASSERT_EQ(app.document().getSelectionCount(), 1);
    EXPECT_EQ(app.document().getSelected(0), placed);
}

// With a timeline the track manager offers the selected object's row: a new object joins that
// track after it, unless a track of its own is asked for; a hidden track takes no new object
// from the vector editor.
TEST(ObjectCreation, WithATimelineANewObjectJoinsTheSelectedObjectsTrack) {
    CreationProgram app;
    OrvikMultiTrackControl timeline(app.tracks);
    app.tracks.setTimeline(&timeline);
    ObjectP* sphere = nullptr;
    app.objects.createPrimitiveObject(nullptr, true, kPrimitiveSphere, false, true, nullptr,
                                      nullptr, &sphere);
    ASSERT_EQ(timeline.getRowCount(), 1);
    EXPECT_EQ(timeline.getRow(0)->getTrack(), getSceneTrack(0));

    ObjectP* cone = nullptr;
    app.objects.createPrimitiveObject(nullptr, true, kPrimitiveCone, false, true, nullptr, nullptr,
                                      &cone);
    ASSERT_EQ(getSceneTrackCount(), 1);
    AnimTrack* track = getSceneTrack(0);
    EXPECT_EQ(cone->getParent(), track->getTrackNode());
    int sphereAt = -1, coneAt = -1;
    ASSERT_TRUE(track->containsNode(sphere, &sphereAt, -1));
    ASSERT_TRUE(track->containsNode(cone, &coneAt, -1));
    EXPECT_EQ(coneAt, sphereAt + 1);

    ObjectP* apart = nullptr;
    app.objects.createPrimitiveObject(nullptr, true, kPrimitiveCube, true, true, nullptr, nullptr,
                                      &apart);
    ASSERT_EQ(getSceneTrackCount(), 2);
    EXPECT_EQ(timeline.getRowCount(), 2);
    EXPECT_EQ(apart->getParent(), getSceneTrack(1)->getTrackNode());
    EXPECT_FALSE(track->containsNode(apart, nullptr, -1));

    app.document().selectOnly(sphere, false);
    track->getTrackNode()->setVisible(false);
    const int objects = app.document().getMemberCount(kMemberTypeObject);
    EXPECT_EQ(app.objects.createExtrudedObjectOnSelectedTrack(false, false), nullptr);
    EXPECT_EQ(app.document().getMemberCount(kMemberTypeObject), objects);
    track->getTrackNode()->setVisible(true);
    ObjectX* drawn = app.objects.createExtrudedObjectOnSelectedTrack(false, false);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(app.tracks.findTrackOfNode(drawn), track);
    app.tracks.setTimeline(nullptr);
}


TEST(ObjectCreation, AFragmentHangsUnderItsSourceWithItsPivotAtItsCentre) {
    CreationProgram app;
    SceneX& doc = app.document();
    ObjectP* source = ObjectP::createCubeObject(&doc, "Source", 10, 10, 10);
    source->setParentByName(doc.getRoot()->getName());
    source->getTransform().setTranslate({100, 0, 0});
    PackedObjDB* mesh = source->getDynamicGeometry(kQualityPreview, nullptr);
    ASSERT_NE(mesh, nullptr);
    // The piece lies off the source's centre, as a cut piece does.
    PackedObjDB piece(*mesh);
    piece.transform(makeTranslationMatrix(5, 6, 7));

    ObjectP* fragment = nullptr;
    app.objects.createPrimitiveObject(nullptr, true, kPrimitiveCustom, false, true, &piece, source,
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

TEST(ObjectCreation, ADocumentWithoutItsDefaultStyleOrMaterial) {
    CreationProgram app;
    SceneX& doc = app.document();
    // No default material: a primitive still builds, its stack naming the missing material.
    delete doc.findMember(kMemberTypeMaterial, kDefaultMaterialName);
    ObjectP* sphere = nullptr;
    app.objects.createPrimitiveObject(nullptr, true, kPrimitiveSphere, false, true, nullptr,
                                      nullptr, &sphere);
    ASSERT_NE(sphere, nullptr);
    EXPECT_GT(previewFaces(*sphere), 0);

    // No default style: the allocation exception, before anything is made.
    delete doc.findMember(kMemberTypeObjectXStyle, kDefaultStyleName);
    const std::string before = sceneText(doc);
    EXPECT_THROW(
        app.objects.createExtrudedObject(false, nullptr, true, true, false, true, false, 0, 0),
        AllocationFailure);
    EXPECT_EQ(sceneText(doc), before);
    EXPECT_EQ(doc.findMember(kMemberTypeObject, "Vector Object.1"), nullptr);
}

TEST(ObjectCreation, AVectorObjectsFaceIsReplacedFromArtworkKeepingItsName) {
    CreationProgram app;
    UserMessagesRecorder messages;
    ObjectX* vector =
        app.objects.createExtrudedObject(false, nullptr, true, true, false, true, false, 0, 0);
    ASSERT_NE(vector, nullptr);
    ASSERT_EQ(app.objects.primary(), vector);
    Profile* oldFace = vector->getFace();

    // A file without artwork changes nothing and says so.
    app.objects.replaceFaceArtwork("/nonexistent/artwork.ai");
    EXPECT_EQ(vector->getFace(), oldFace);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], "\rThere were no usable vector paths in this file.");

    const std::string artwork = std::string(TOLBRENT_TEST_DATA) + "/artwork/layered.ai";
    app.objects.replaceFaceArtwork(artwork.c_str());
    Profile* face = vector->getFace();
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face, oldFace);
    EXPECT_STREQ(face->getName(), "Vector Object.1-faceProfile");
    EXPECT_GT(face->getOutline()->getCompositeCount(), 0);
    double box[4];
    face->getOutlineBounds(box, true);
    EXPECT_NEAR(box[0], 0, 1e-9);  // the artwork's layers together span 0 to 200
    EXPECT_NEAR(box[1], 200, 1e-9);
    EXPECT_GT(previewFaces(*vector), 0);
}

}  // namespace object_creation_test
