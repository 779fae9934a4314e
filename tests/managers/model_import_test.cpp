// Importing 3D models: the file chosen in the import dialog (answered by responders), its type
// taken from its extension, the new mesh objects named, typed, textured, selected, centred and
// scaled, and one undo taking the document back; files that cannot be imported (told, the scene
// left as it was); replacing an imported mesh object's model and reloading it from its file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "app/services/app_document_dialogs.h"
#include "core/a_path.h"
#include "core/bounds3d.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/node_pivots.h"
#include "document/object_file.h"
#include "document/undo_snapshots.h"
#include "geometry/packed_obj_db.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/key.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_modal.h"
#include "tests/animation/shown_timeline.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/user_messages_recorder.h"
#include "toolkit/dialogs/vq_file_dialogs.h"

namespace model_import_test {

using manager_fixture::memberNames;

namespace fs = std::filesystem;
namespace T = platform::test;
using manager_fixture::sceneText;

// Two groups with faces, no texture coordinates, away from the origin.
constexpr const char* kTwoGroups =
    "v 10 0 0\nv 12 0 0\nv 12 2 0\nv 10 2 0\n"
    "v 20 0 4\nv 22 0 4\nv 21 3 4\n"
    "g Hull\nf 1 2 3 4\n"
    "g Sail\nf 5 6 7\n";
// One group of another shape, for the replacement and the reload.
constexpr const char* kBoat =
    "v 0 0 0\nv 5 0 0\nv 5 5 0\nv 0 5 0\nv 0 0 5\nv 5 0 5\n"
    "g Boat\nf 1 2 3 4\nf 1 2 6 5\n";

class ModelImportTest : public manager_fixture::ManagerTest {
  protected:
    ModelImportTest() {
        setSceneUndoDepth(scene(), 20);
        setSceneCurrentFrame(getSceneCurrentFrame());
        dir_ = fs::temp_directory_path() /
               ("model_import_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void SetUp() override {
        platform::Options options;
        options.testClock = true;
        ASSERT_EQ(platform::init(options), 0);
        T::onUnanswered([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override {
        EXPECT_EQ(T::pendingResponders(), 0) << "an expected dialog did not come";
        T::clearResponders();
        platform::shutdown();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string pathOf(const std::string& name) const { return (dir_ / name).string(); }

    // The next import dialog chooses the path.
    static void choose(const std::string& path) { T::respond(T::answerPath(path)); }

    // Imports the path into the document (the dialog answered with it).
    int import(const std::string& path, int* type = nullptr, bool forceNewTrack = false) {
        choose(path);
        APath chosen;
        const int result = objectManager.importObjectFile(nullptr, &chosen, type, forceNewTrack);
        if (result == 0 || result == -1) {
            EXPECT_STREQ(chosen.c_str(), path.c_str());
        }
        return result;
    }

    // Undoes an import: the centring's state (when the objects were centred), then the
    // import's whole-scene state.
    void undoImport(bool centred) {
        if (centred) {
            EXPECT_NE(applyUndoSnapshot(scene()).what, UndoRestored::wholeScene);
        }
        EXPECT_EQ(applyUndoSnapshot(scene()).what, UndoRestored::wholeScene);
    }

    ObjectP* mesh(const char* name) {
        return dynamic_cast<ObjectP*>(scene().findMember(kMemberTypeObject, name));
    }
    int objectCount() { return scene().getMemberCount(kMemberTypeObject); }

    UserMessagesRecorder shown;

  private:
    fs::path dir_;
    // The file dialogs are the application's (the toolkit's), as the program runs them.
    AppManagers noApplication_;
    AppDocumentDialogs fileDialogs_{noApplication_};
    ScopedService<DocumentDialogs> installedDialogs_{fileDialogs_};
};

// The combined world box of the objects.
Bounds3D worldBox(const std::vector<Object*>& objects) {
    Bounds3D all;
    bool first = true;
    for (Object* object : objects) {
        Bounds3D box;
        object->getWorldBounds(box, 0);
        if (first) {
            all = box;
            first = false;
            continue;
        }
        all.minX = std::min(all.minX, box.minX), all.maxX = std::max(all.maxX, box.maxX);
        all.minY = std::min(all.minY, box.minY), all.maxY = std::max(all.maxY, box.maxY);
        all.minZ = std::min(all.minZ, box.minZ), all.maxZ = std::max(all.maxZ, box.maxZ);
    }
    return all;
}

// ---------------------------------------------------------------- a successful import

TEST_F(ModelImportTest, ObjFileBecomesSelectedCentredMeshObjectsUndoneByOneUndo) {
    const std::string path = write("ship.obj", kTwoGroups);
    const std::string saved = sceneText(scene());
    const std::set<std::string> savedNames = memberNames(scene());
    int undoBefore = 0, redo = 0;
    getSceneUndoCounts(scene(), undoBefore, redo);

    int type = -1;
    ASSERT_EQ(import(path, &type), 0);
    EXPECT_EQ(type, ObjectP::kFileObj);
    EXPECT_TRUE(shown.messages.empty());
    EXPECT_EQ(objectManager.importOptions().lastImportType, ObjectP::kFileObj);
    // The options are the manager's: another one keeps its own.
    EXPECT_EQ(OrvikObjectManager().importOptions().lastImportType,
              OrvikObjectManager::kImportAllFormats);

    std::vector<Object*> made;
    for (const char* name : {"Hull", "Sail"}) {
        ObjectP* object = mesh(name);
        ASSERT_NE(object, nullptr) << name;
        made.push_back(object);
        EXPECT_EQ(object->getObjectKind(), Object::kKindPrimitive);
        EXPECT_EQ(object->getFileTypeCode(), ObjectP::kFileObj);
        EXPECT_STREQ(object->getFilename().c_str(), path.c_str());
        EXPECT_STREQ(object->getOrigName(), name);
        EXPECT_TRUE(scene().isInSelection(object)) << name;
        // No texture coordinates in the file: spherical ones, from each vertex's direction.
        const PackedObjDB& vertices = object->getCustomMesh();
        ASSERT_GT(vertices.getVertexCount(), 0);
        for (const PackedVertex& pv : vertices.vertices) {
            const double length = std::sqrt(pv.x * pv.x + pv.y * pv.y + pv.z * pv.z);
            const double x = pv.x / length, y = pv.y / length, z = pv.z / length;
            const double turn = std::acos(z / std::sqrt(x * x + z * z)) / 3.1415927 * 0.5;
            EXPECT_NEAR(pv.u, x > 0 ? 0.5 + turn : 0.5 - turn, 1e-5) << name;
            EXPECT_NEAR(pv.v, (1.0 + y) * 0.5, 1e-5) << name;
        }
    }
    EXPECT_EQ(objectManager.primary(), made[0]);

    // Centred: the objects' combined box straddles the origin evenly.
    const Bounds3D box = worldBox(made);
    EXPECT_NEAR(box.minX + box.maxX, 0.0, 1e-6);
    EXPECT_NEAR(box.minY + box.maxY, 0.0, 1e-6);
    EXPECT_NEAR(box.minZ + box.maxZ, 0.0, 1e-6);

    // The import's state, taken before the dialog, and the centring's take it all back.
    int undoAfter = 0;
    getSceneUndoCounts(scene(), undoAfter, redo);
    EXPECT_EQ(undoAfter, undoBefore + 2);
    undoImport(true);
    EXPECT_EQ(scene().getSelectionCount(), 0);
    EXPECT_EQ(memberNames(scene()), savedNames);
    EXPECT_EQ(sceneText(scene()), saved);
}

// Texture coordinates the file gives are the mesh's own: no spherical ones over them.
TEST_F(ModelImportTest, TextureCoordinatesOfTheFileAreKept) {
    const std::string path = write("tile.obj",
                                   "v 0 0 0\nv 1 0 0\nv 1 1 0\n"
                                   "vt 0.25 0.5\nvt 0.75 0.5\nvt 0.75 1\n"
                                   "g Tile\nf 1/1 2/2 3/3\n");
    ASSERT_EQ(import(path), 0);
    ObjectP* tile = mesh("Tile");
    ASSERT_NE(tile, nullptr);
    std::multiset<std::pair<float, float>> coordinates;
    for (const PackedVertex& pv : tile->getCustomMesh().vertices)
        coordinates.insert({pv.u, pv.v});
    const std::multiset<std::pair<float, float>> given{{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 1.0f}};
    EXPECT_EQ(coordinates, given);
}

// Scaling is about the world origin, after the centring; a rotation the object had is reset, and
// one undo still takes the import back.
TEST_F(ModelImportTest, ScaleGrowsEachObjectAndItsDistanceFromTheOriginByTheFactor) {
    struct Case {
        float scale;
        bool centre;
    };
    for (const Case c : {Case{2.5f, false}, Case{1.0f, false}, Case{2.5f, true}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " centre " << c.centre);
        // Unscaled and uncentred, each object's pivot is the centre of its group's box.
        const std::string path = write("twins.obj", kTwoGroups);
        const std::vector<Vector3> pivots{{11, 1, 0}, {21, 1.5, 4}};

        const std::string saved = sceneText(scene());
        const std::set<std::string> savedNames = memberNames(scene());
        objectManager.importOptions().scale = c.scale;
        objectManager.importOptions().moveToCenter = c.centre;
        ASSERT_EQ(import(path), 0);
        std::vector<Object*> made{mesh("Hull"), mesh("Sail")};
        ASSERT_TRUE(made[0] && made[1]);
        if (c.centre) {
            // The centring moved both by one translation; the scaling then multiplied it.
            const Bounds3D box = worldBox(made);
            const Vector3 centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2,
                                 (box.minZ + box.maxZ) / 2};
            for (size_t axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(centre[axis], 0.0, 1e-6);
        }
        for (size_t i = 0; i < made.size(); ++i) {
            const Vector3 pivot = getNodeWorldPivot(*made[i]);
            const Vector3 scale = made[i]->getTransform().getScale();
            for (size_t axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(scale[axis], c.scale, 1e-6);
                if (!c.centre) {
                    EXPECT_NEAR(pivot[axis], pivots[i][axis] * c.scale, 1e-6);
                }
            }
        }
        if (c.centre) {
            // The pivots keep their offsets from each other, grown by the factor.
            const Vector3 a = getNodeWorldPivot(*made[0]), b = getNodeWorldPivot(*made[1]);
            for (size_t axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(b[axis] - a[axis], (pivots[1][axis] - pivots[0][axis]) * c.scale,
                            1e-6);
        }
        undoImport(c.centre);
        EXPECT_EQ(memberNames(scene()), savedNames);
        EXPECT_EQ(sceneText(scene()), saved);
    }
}

// An own object file: its objects come in (renamed beside the ones they were written from), keep
// the file type their file gave them, and a rotation is reset by a scaled import.
TEST_F(ModelImportTest, OwnObjectFileKeepsItsTypesAndAScaledImportResetsRotation) {
    ObjectP* source = addPrimitive("Box");
    source->setFileTypeCode(ObjectP::kFileLwo);
    source->getTransform().setRotate({30, 0, 0});
    const std::string path = pathOf("box.vqo");
    PtrArray<Object*> objects{0, 10};
    objects.append(source);
    ASSERT_EQ(exportObjectFile(path.c_str(), objects), 0);

    objectManager.importOptions().scale = 2.0f;
    const int before = objectCount();
    int type = -1;
    ASSERT_EQ(import(path, &type), 0);
    EXPECT_EQ(type, ObjectP::kFileOwn);
    ObjectP* copy = nullptr;  // beside it the new track's node
    for (int i = before; i < objectCount(); ++i)
        if (auto* object = dynamic_cast<ObjectP*>(scene().getMember(kMemberTypeObject, i));
            object && object->getFileTypeCode() == ObjectP::kFileLwo)
            copy = object;
    ASSERT_NE(copy, nullptr);
    EXPECT_STRNE(copy->getName(), "Box");
    EXPECT_EQ(copy->getFileTypeCode(), ObjectP::kFileLwo);
    EXPECT_TRUE(scene().isInSelection(copy));
    for (size_t axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(copy->getTransform().getRotate()[axis], 0.0, 1e-9);
        EXPECT_NEAR(copy->getTransform().getScale()[axis], 2.0, 1e-9);
    }
}

// ---------------------------------------------------------------- the type of a file

TEST_F(ModelImportTest, ExtensionDecidesTheTypeWhateverItsCase) {
    struct Case {
        const char* name;
        int result;
        int type;             // -1: not reached
        const char* message;  // the message shown, "" for none
    };
    const Case cases[] = {
        {"ship.OBJ", 0, ObjectP::kFileObj, ""},
        {"ship.Fbx", -1, ObjectP::kFileFbx,
         "\rThis Unknown file was unable to be imported.\rPerhaps the wrong format was "
         "selected,\ror the file is of an unsupported version."},
        // Read by their readers, the text gives them no object.
        {"ship.3ds", -1, ObjectP::kFile3ds, "\rNo valid objects were found in this file."},
        {"ship.lwo", -1, ObjectP::kFileLwo, "\rNo valid objects were found in this file."},
        // Read as FACT, OBJ text holds no group.
        {"ship.fac", -1, ObjectP::kFileFact, "\rNo valid objects were found in this file."},
        {"ship.txt", 204, -1,
         "\rUnable to open file with extension: .txt\r\rBe sure to select the correct file "
         "type\rin the import dialog.\r"},
        {"ship.objx", 204, -1, "\rUnable to open file with extension: .objx\r"},
        {"ship", 204, -1, "\rUnable to open file with extension: \r"},
        {"obj.dir/ship", 204, -1, "\rUnable to open file with extension: \r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(pathOf("obj.dir"));
        const std::string path = write(c.name, kTwoGroups);
        const std::string before = sceneText(scene());
        const int last = objectManager.importOptions().lastImportType;
        shown.messages.clear();
        int type = -1;
        choose(path);
        EXPECT_EQ(objectManager.importObjectFile(nullptr, nullptr, &type, false), c.result);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(objectManager.importOptions().lastImportType, c.type >= 0 ? c.type : last);
        if (c.message[0]) {
            ASSERT_EQ(shown.messages.size(), 1u);
            EXPECT_EQ(shown.messages[0].rfind(c.message, 0), 0u) << shown.messages[0];
        } else {
            EXPECT_TRUE(shown.messages.empty());
        }
        if (c.result != 0) {
            EXPECT_EQ(sceneText(scene()), before);
        }
        for (const char* name : {"Hull", "Sail"})
            delete mesh(name);
    }
}

// The dialog opens on the entry of the last imported type; the entry the user picks plays no part
// (a ".3ds" file chosen under the OBJ entry is a 3DS file).
TEST_F(ModelImportTest, DialogPreselectsTheLastTypeAndTheExtensionAloneDecides) {
    const auto entryOf = [](int type) {
        for (int i = 0; i < vqFileSpec::kModelTypeCount; ++i)
            if (vqFileSpec::kModelTypes[i].typeCode == type) return i;
        return -1;
    };
    std::vector<int> preselected;
    const auto chooseUnder = [&](const std::string& path, int entry) {
        T::respond([&preselected, path, entry](const T::ModalRequest& r) {
            ASSERT_NE(r.file, nullptr);
            preselected.push_back(r.file->filterIndex);
            if (path.empty()) {
                r.answer->how = T::ChooserAnswer::How::Cancel;
                return;
            }
            r.answer->how = T::ChooserAnswer::How::Path;
            r.answer->path = path;
            r.answer->filterIndex = entry;
        });
    };
    chooseUnder(write("ship.obj", kTwoGroups), entryOf(ObjectP::kFile3ds));
    int type = -1;
    EXPECT_EQ(objectManager.importObjectFile(nullptr, nullptr, &type, false), 0);
    EXPECT_EQ(type, ObjectP::kFileObj);

    chooseUnder(write("ship.3ds", "not read"), entryOf(ObjectP::kFileObj));
    shown.messages.clear();
    EXPECT_EQ(objectManager.importObjectFile(nullptr, nullptr, &type, false), -1);
    EXPECT_EQ(type, ObjectP::kFile3ds);
    ASSERT_EQ(shown.messages.size(), 1u);
    EXPECT_EQ(shown.messages[0].rfind("\rNo valid objects were found", 0), 0u);

    chooseUnder("", -1);
    EXPECT_EQ(objectManager.importObjectFile(nullptr, nullptr, nullptr, false), 209);
    const std::vector<int> expected{entryOf(OrvikObjectManager::kImportAllFormats),
                                    entryOf(ObjectP::kFileObj), entryOf(ObjectP::kFile3ds)};
    EXPECT_EQ(preselected, expected);
}

TEST_F(ModelImportTest, CancelledDialogKeepsTheUndoStateAndTheOptions) {
    objectManager.importOptions().scale = 3.0f;
    const std::string before = sceneText(scene());
    int undoBefore = 0, undoAfter = 0, redo = 0;
    getSceneUndoCounts(scene(), undoBefore, redo);
    T::respond(T::answerCancel());
    APath path("/left/alone.obj");
    int type = 42;
    EXPECT_EQ(objectManager.importObjectFile(nullptr, &path, &type, false), 209);
    EXPECT_STREQ(path.c_str(), "/left/alone.obj");
    EXPECT_EQ(type, 42);
    EXPECT_TRUE(shown.messages.empty());
    EXPECT_EQ(objectManager.importOptions().scale, 3.0f);
    EXPECT_EQ(objectManager.importOptions().lastImportType,
              OrvikObjectManager::kImportAllFormats);
    getSceneUndoCounts(scene(), undoAfter, redo);
    EXPECT_EQ(undoAfter, undoBefore + 1);
    EXPECT_EQ(sceneText(scene()), before);
}

// ---------------------------------------------------------------- files that fail

TEST_F(ModelImportTest, FileThatCannotBeReadIsToldAndChangesNothing) {
    const std::string cut = [&] {
        ObjectP* box = addPrimitive("Box");
        PtrArray<Object*> objects{0, 10};
        objects.append(box);
        const std::string whole = pathOf("whole.vqo");
        EXPECT_EQ(exportObjectFile(whole.c_str(), objects), 0);
        delete box;
        std::ifstream in(whole, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        return bytes.substr(0, bytes.size() / 2);
    }();
    struct Case {
        const char* name;
        bool exists;
        std::string bytes;
        int result;
        const char* message;  // the start of the last message
    };
    const std::string garbage("\x7f\x45\x4c\x46\x00\x01\xff\xfe garbage \x00\x80\n\x01", 20);
    const Case cases[] = {
        {"missing.obj", false, "", -1, "\rThis OBJ file was unable to be imported."},
        {"empty.obj", true, "", -1, "\rNo valid objects were found in this file."},
        {"garbage.obj", true, garbage, -1, "\rNo valid objects were found in this file."},
        {"points.obj", true, "v 1 2 3\nv 4 5 6\n", -1,
         "\rNo valid objects were found in this file."},
        {"missing.vqo", false, "", -1, "\rThis VQO file was unable to be imported."},
        {"cut.vqo", true, cut, -3, "\rThis VQO file was unable to be imported."},
    };
    ObjectP* selected = addPrimitive("Kept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select({});
        const std::string path = c.exists ? write(c.name, c.bytes) : pathOf(c.name);
        const std::string before = sceneText(scene());
        const int objectsBefore = objectCount();
        shown.messages.clear();
        EXPECT_EQ(import(path), c.result);
        ASSERT_FALSE(shown.messages.empty());
        EXPECT_EQ(shown.messages.back().rfind(c.message, 0), 0u) << shown.messages.back();
        EXPECT_EQ(objectCount(), objectsBefore);
        EXPECT_EQ(sceneText(scene()), before);
    }
    EXPECT_EQ(mesh("Kept"), selected);
}

// ---------------------------------------------------------------- replacing the model

TEST_F(ModelImportTest, ReplaceRefusesWithoutOneImportedMeshSelected) {
    ObjectP* first = addPrimitive("First");
    ObjectP* second = addPrimitive("Second");
    ObjectX* extruded = addExtruded("Flat");
    struct Case {
        const char* label;
        std::vector<SceneMember*> selection;
        int result;
    };
    const Case cases[] = {
        {"nothing", {}, 203},
        {"two objects", {first, second}, 202},
        {"an extruded object", {extruded}, 204},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene().clearSelection(true);
        for (SceneMember* member : c.selection)
            scene().addToSelection(member, 1, false);
        objectManager.updateSelection(true);
        const std::string before = sceneText(scene());
        EXPECT_EQ(objectManager.replaceImportedModel(), c.result);
        EXPECT_EQ(sceneText(scene()), before);
    }
    // A child of a selected object counts: two objects.
    ObjectP* child = addPrimitive("Child", first);
    (void)child;
    select({first});
    objectManager.updateSelection(true);
    EXPECT_EQ(objectManager.replaceImportedModel(), 202);
}

TEST_F(ModelImportTest, ReplaceTakesTheNewMeshAndKeepsNameTransformAndPlace) {
    const std::string ship = write("ship.obj", kTwoGroups);
    objectManager.importOptions().moveToCenter = false;
    ASSERT_EQ(import(ship), 0);
    ObjectP* hull = mesh("Hull");
    delete mesh("Sail");
    hull->getTransform().setTranslate({7, 8, 9});
    hull->getTransform().setRotate({0, 45, 0});
    select({hull});
    objectManager.updateSelection(true);
    const int objects = objectCount();
    const Transform placed = hull->getTransform();

    const std::string boat = write("boat.obj", kBoat);
    objectManager.importOptions().scale = 4.0f;  // the temporary scene's, not the object's
    choose(boat);
    EXPECT_EQ(objectManager.replaceImportedModel(), 0);
    EXPECT_EQ(mesh("Hull"), hull);
    EXPECT_EQ(objectCount(), objects);
    EXPECT_EQ(mesh("Boat"), nullptr);
    EXPECT_STREQ(hull->getFilename().c_str(), boat.c_str());
    EXPECT_STREQ(hull->getOrigName(), "Boat");
    EXPECT_EQ(hull->getFileTypeCode(), ObjectP::kFileObj);
    EXPECT_EQ(hull->getCustomMesh().getFaceCount(), 2);
    for (size_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(hull->getTransform().getTranslate()[axis], placed.getTranslate()[axis]);
        EXPECT_EQ(hull->getTransform().getRotate()[axis], placed.getRotate()[axis]);
        EXPECT_EQ(hull->getTransform().getScale()[axis], placed.getScale()[axis]);
    }
    EXPECT_EQ(scene().getSelectionCount(), 1);
    EXPECT_TRUE(scene().isInSelection(hull));

    // The replacement is undone by the object's own state.
    EXPECT_NE(applyUndoSnapshot(scene()).what, UndoRestored::wholeScene);
    hull = mesh("Hull");
    ASSERT_NE(hull, nullptr);
    EXPECT_STREQ(hull->getOrigName(), "Hull");
    EXPECT_EQ(hull->getCustomMesh().getFaceCount(), 1);
}

// An own object file serves as well: its first object must be a mesh object.
TEST_F(ModelImportTest, ReplaceFromAnObjectFileTakesItsFirstMeshObject) {
    objectManager.importOptions().moveToCenter = false;
    const auto exported = [&](SceneMember* member, const char* name) {
        PtrArray<Object*> objects{0, 10};
        objects.append(dynamic_cast<Object*>(member));
        const std::string path = pathOf(name);
        EXPECT_EQ(exportObjectFile(path.c_str(), objects), 0);
        return path;
    };
    ASSERT_EQ(import(write("boat.obj", kBoat)), 0);
    const std::string boat = exported(mesh("Boat"), "boat.vqo");
    delete mesh("Boat");
    ObjectX* flatObject = addExtruded("Flat");
    const std::string flat = exported(flatObject, "flat.vqo");

    ASSERT_EQ(import(write("ship.obj", kTwoGroups)), 0);
    ObjectP* hull = mesh("Hull");
    delete mesh("Sail");
    const int objects = objectCount();
    struct Case {
        const std::string& path;
        int result;
        const char* origName;
        int faces;
        int type;
    };
    const Case cases[] = {
        {flat, 207, "Hull", 1, ObjectP::kFileObj},
        {boat, 0, "Boat", 2, ObjectP::kFileOwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        select({hull});
        objectManager.updateSelection(true);
        choose(c.path);
        EXPECT_EQ(objectManager.replaceImportedModel(), c.result);
        EXPECT_EQ(objectCount(), objects);
        EXPECT_STREQ(hull->getOrigName(), c.origName);
        EXPECT_EQ(hull->getCustomMesh().getFaceCount(), c.faces);
        EXPECT_EQ(hull->getFileTypeCode(), c.type);
    }
    EXPECT_STREQ(hull->getFilename().c_str(), boat.c_str());
}

TEST_F(ModelImportTest, AdoptTakesOnlyAnImportedMeshAsTheFirstObject) {
    ObjectP* target = addPrimitive("Target");
    SceneX empty;
    EXPECT_EQ(objectManager.adoptImportedMesh(&empty, target), 207);
    EXPECT_EQ(objectManager.adoptImportedMesh(nullptr, target), 207);
    SceneX extruded;
    new ObjectX(&extruded, "Flat");
    EXPECT_EQ(objectManager.adoptImportedMesh(&extruded, target), 207);
}

// ---------------------------------------------------------------- reloading

TEST_F(ModelImportTest, ReloadReadsAChangedFileOnceForAllItsObjects) {
    const std::string path = write("ship.obj", kTwoGroups);
    objectManager.importOptions().moveToCenter = false;
    ASSERT_EQ(import(path), 0);
    ObjectP* hull = mesh("Hull");
    ObjectP* sail = mesh("Sail");
    ASSERT_TRUE(hull && sail);
    EXPECT_EQ(hull->getCustomMesh().getFaceCount(), 1);

    // The file changes: the hull gets a second face.
    write("ship.obj",
          "v 10 0 0\nv 12 0 0\nv 12 2 0\nv 10 2 0\nv 10 0 2\n"
          "v 20 0 4\nv 22 0 4\nv 21 3 4\n"
          "g Hull\nf 1 2 3 4\nf 1 2 5\n"
          "g Sail\nf 6 7 8\n");
    SceneX* cache = nullptr;
    APath file(path.c_str());
    EXPECT_EQ(objectManager.reloadImportedMesh(&cache, &file, hull), 0);
    EXPECT_EQ(hull->getCustomMesh().getFaceCount(), 2);
    ASSERT_NE(cache, nullptr);
    EXPECT_STREQ(cache->getSceneName(), path.c_str());

    // The second object of the file comes from the cache: the file is not read again.
    fs::remove(path);
    SceneX* kept = cache;
    EXPECT_EQ(objectManager.reloadImportedMesh(&cache, &file, sail), 0);
    EXPECT_EQ(cache, kept);
    EXPECT_EQ(sail->getCustomMesh().getFaceCount(), 1);

    // An object whose source is not in the file.
    sail->setOrigName("Mast");
    EXPECT_EQ(objectManager.reloadImportedMesh(&cache, &file, sail), -1);
    delete cache;
}

TEST_F(ModelImportTest, ReloadFromARelocatedFileKeepsTheStoredPath) {
    const std::string path = write("ship.obj", kTwoGroups);
    objectManager.importOptions().moveToCenter = false;
    ASSERT_EQ(import(path), 0);
    ObjectP* hull = mesh("Hull");
    fs::remove(path);
    const std::string moved =
        write("moved.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 0 1\ng Hull\nf 1 2 3\nf 1 2 4\n");

    SceneX* cache = nullptr;
    APath file(moved.c_str());
    EXPECT_EQ(objectManager.reloadImportedMesh(&cache, &file, hull), 0);
    EXPECT_EQ(hull->getCustomMesh().getFaceCount(), 2);
    EXPECT_STREQ(hull->getFilename().c_str(), path.c_str());
    ASSERT_NE(cache, nullptr);
    EXPECT_STREQ(cache->getSceneName(), path.c_str());

    // Nothing to read: -1, the object as it was.
    SceneX* none = nullptr;
    APath gone(pathOf("gone.obj").c_str());
    hull->setFilename(APath(gone));
    EXPECT_EQ(objectManager.reloadImportedMesh(&none, &gone, hull), -1);
    EXPECT_EQ(hull->getCustomMesh().getFaceCount(), 2);
    delete none;
    delete cache;
}

// ---------------------------------------------------------------- tracks

// No target row: the new objects go on a new "Object Track.1". With a timeline, a selected object
// on a track offers its row, which the next import joins after it, unless a new track is forced.
TEST_F(ModelImportTest, NewObjectsGoOnANewTrackOrTheTargetRowsTrack) {
    ShownTimeline timeline(trackManager);
    trackManager.setRowsShown(true);
    ASSERT_EQ(import(write("ship.obj", kTwoGroups)), 0);
    ASSERT_EQ(getSceneTrackCount(), 1);
    AnimTrack* track = getSceneTrack(0);
    EXPECT_STREQ(track->getTrackNode()->getName(), "Object Track.1");
    for (const char* name : {"Hull", "Sail"}) {
        EXPECT_EQ(trackManager.findTrackOfNode(mesh(name)), track) << name;
        EXPECT_EQ(mesh(name)->getParent(), track->getTrackNode()) << name;
    }

    select({mesh("Sail")});
    ASSERT_EQ(import(write("boat.obj", kBoat)), 0);
    EXPECT_EQ(getSceneTrackCount(), 1);
    EXPECT_EQ(trackManager.findTrackOfNode(mesh("Boat")), track);
    int sailAt = -1, boatAt = -1;
    ASSERT_TRUE(track->containsNode(mesh("Sail"), &sailAt, -1));
    ASSERT_TRUE(track->containsNode(mesh("Boat"), &boatAt, -1));
    EXPECT_GT(boatAt, sailAt);

    // Forced: the new objects leave the offered track for one new track of their own.
    select({mesh("Boat")});
    ASSERT_EQ(import(write("raft.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng Raft\nf 1 2 3\n"), nullptr,
                     true),
              0);
    AnimTrack* own = trackManager.findTrackOfNode(mesh("Raft"));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, track);
    EXPECT_EQ(mesh("Raft")->getParent(), own->getTrackNode());
    EXPECT_EQ(getSceneTrackCount(), 2);

    // Shift held: one new track each.
    platform::test::setKeyState(platform::Key::Shift, true);
    ASSERT_EQ(import(write("pair.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng Left\nf 1 2 3\n"
                                       "g Right\nf 1 2 3\n"),
                     nullptr, true),
              0);
    platform::test::setKeyState(platform::Key::Shift, false);
    EXPECT_EQ(getSceneTrackCount(), 4);
    AnimTrack* left = trackManager.findTrackOfNode(mesh("Left"));
    AnimTrack* right = trackManager.findTrackOfNode(mesh("Right"));
    ASSERT_TRUE(left && right);
    EXPECT_NE(left, right);
    trackManager.setRowsShown(false);
}

}  // namespace model_import_test
