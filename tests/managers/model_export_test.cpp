// Exporting 3D models: the file and options chosen in the export dialog (answered by
// responders), the type taken from the chosen filter's extension, the objects of the scope
// gathered without the top-level nodes, the export scale applied for the write only, and the
// results of the ways that write nothing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/services/app_document_dialogs.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "io/model_file_formats.h"
#include "managers/orvik_object_manager.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_modal.h"
#include "tests/managers/manager_fixture.h"

namespace model_export_test {

namespace fs = std::filesystem;
namespace T = platform::test;

// The export dialog's filters: the program's own format, then FBX, OBJ, 3DS, LWO.
constexpr int kObjFilter = 2;
constexpr int kLwoFilter = 4;

class ModelExportTest : public manager_fixture::ManagerTest {
  protected:
    ModelExportTest() {
        dir_ = fs::temp_directory_path() /
               ("model_export_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        track_ = addGroup("Track");
        for (const char* name : {"Cube", "Hidden", "Picked"})
            addPrimitive(name, track_);
        addPrimitive("TopLevel");
        static_cast<DAGNode*>(scene().findMember(kMemberTypeObject, "Hidden"))->setVisible(false);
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

    std::string pathOf(const std::string& name) const { return (dir_ / name).string(); }

    // The exported objects the written file gives back (one per part section), by name.
    std::set<std::string> readBack(const std::string& path) {
        SceneX back;
        PtrArray<Object*> created;
        EXPECT_EQ(importModelFile(path.c_str(), back.getRoot(), created), 0);
        std::set<std::string> names;
        for (Object* object : created) {
            const std::string name = object->getName();
            names.insert(name.substr(0, name.find("-Section")));
        }
        return names;
    }

    DAGNode* track_ = nullptr;

  private:
    fs::path dir_;
    AppManagers noApplication_;
    AppDocumentDialogs fileDialogs_{noApplication_};
    ScopedService<DocumentDialogs> installedDialogs_{fileDialogs_};
};

TEST_F(ModelExportTest, TheScopeGathersObjectsBelowTheTopLevel) {
    struct Case {
        int scope;
        std::set<std::string> written;  // empty: nothing to export
    };
    const Case cases[] = {
        {0, {"Cube", "Hidden", "Picked"}},
        {1, {"Picked"}},
        {2, {"Cube", "Picked"}},
    };
    scene().addToSelection(scene().findMember(kMemberTypeObject, "Picked"));
    scene().addToSelection(scene().findMember(kMemberTypeObject, "TopLevel"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        objectManager.exportOptions().scope = c.scope;
        const std::string path = pathOf("scope" + std::to_string(c.scope) + ".lwo");
        ASSERT_EQ(objectManager.exportObjectsTo(scene(), path.c_str()), 0);
        EXPECT_EQ(readBack(path), c.written);
    }
    scene().getSelectionList().clear();
    objectManager.exportOptions().scope = 1;
    EXPECT_EQ(objectManager.exportObjectsTo(scene(), pathOf("none.lwo").c_str()),
              OrvikObjectManager::kNothingToExport);
    EXPECT_FALSE(fs::exists(pathOf("none.lwo")));
}

TEST_F(ModelExportTest, TheDialogsFilterNamesTheTypeAndTheOptionsAreKept) {
    // A name typed with a text extension while the OBJ filter is chosen is written as OBJ.
    T::respond(T::answerPath(pathOf("scene.txt"), kObjFilter));
    EXPECT_EQ(objectManager.exportObjects(), 0);
    EXPECT_TRUE(fs::exists(pathOf("scene.obj")));
    EXPECT_FALSE(fs::exists(pathOf("scene.txt")));
    EXPECT_EQ(objectManager.exportOptions().typeCode, ObjectP::kFileObj);

    T::respond(T::answerPath(pathOf("scene"), kLwoFilter));
    EXPECT_EQ(objectManager.exportObjects(), 0);
    EXPECT_EQ(readBack(pathOf("scene.lwo")), (std::set<std::string>{"Cube", "Hidden", "Picked"}));
    EXPECT_EQ(objectManager.exportOptions().typeCode, ObjectP::kFileLwo);

    T::respond(T::answerCancel());
    EXPECT_EQ(objectManager.exportObjects(), 0);
}

TEST_F(ModelExportTest, TheScaleCountsForTheWriteOnly) {
    const Matrix4 before = track_->getWorldMatrix();
    objectManager.exportOptions().scale = 2.5f;
    const std::string plain = pathOf("plain.obj"), scaled = pathOf("scaled.obj");
    objectManager.exportOptions().scale = 1.0f;
    ASSERT_EQ(objectManager.exportObjectsTo(scene(), plain.c_str()), 0);
    objectManager.exportOptions().scale = 2.5f;
    ASSERT_EQ(objectManager.exportObjectsTo(scene(), scaled.c_str()), 0);
    EXPECT_EQ(track_->getWorldMatrix(), before);
    SceneX a, b;
    PtrArray<Object*> first, second;
    ASSERT_EQ(importModelFile(plain.c_str(), a.getRoot(), first), 0);
    ASSERT_EQ(importModelFile(scaled.c_str(), b.getRoot(), second), 0);
    ASSERT_EQ(first.count(), second.count());
    ASSERT_GT(first.count(), 0);
    // The same faces, each at 2.5 times its distance from the origin.
    for (int i = 0; i < first.count(); ++i) {
        Bounds3D small, large;
        first[i]->getWorldBoundsAt(small, kQualityRender);
        second[i]->getWorldBoundsAt(large, kQualityRender);
        EXPECT_NEAR(large.maxX, 2.5 * small.maxX, 1e-4);
        EXPECT_NEAR(large.minY, 2.5 * small.minY, 1e-4);
        EXPECT_NEAR(large.maxZ, 2.5 * small.maxZ, 1e-4);
    }
    // A writer that fails leaves the scene as it was too.
    EXPECT_EQ(objectManager.exportObjectsTo(scene(), pathOf("no/folder/x.lwo").c_str()), -1);
    EXPECT_EQ(track_->getWorldMatrix(), before);
}

TEST_F(ModelExportTest, TypesWithoutAWriterWriteNothing) {
    for (const char* name : {"scene.xyz", "scene.fbx", "scene.LWO"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(objectManager.exportObjectsTo(scene(), pathOf(name).c_str()), -1);
        EXPECT_FALSE(fs::exists(pathOf(name)));
    }
}

}  // namespace model_export_test
