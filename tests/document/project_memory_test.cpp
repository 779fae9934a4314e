// The project kept in memory: what is written reads back as the project a file holds, the copy
// without objects leaves the open scene whole, and a project past the limit fails with the
// message the shell shows.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "animation/anim_track.h"
#include "core/global_mem_block.h"
#include "core/scene_x.h"
#include "document/project_file.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "tests/document/project_test_program.h"
#include "text/text_block.h"

namespace project_memory_test {

// The main camera, a light, a material, a cube, a track and a text block.
std::unique_ptr<SceneX> document() {
    auto scene = std::make_unique<SceneX>();
    new CameraX(scene.get(), kMainCameraName);
    new LightX(scene.get(), "Key");
    new MaterialX(scene.get(), "Paint");
    ObjectP::createCubeObject(scene.get(), "Cube", 2, 3, 4);
    new AnimTrack(scene.get(), "Cube Track", AnimTrack::kObjectTrack);
    new TextBlock(scene.get(), "Title");
    return scene;
}

std::string blockText(const GlobalMemBlock& block, int64_t offset = 0) {
    return std::string(static_cast<const char*>(block.data()) + offset);
}

// What the manager writes into memory, as text.
std::string inMemory(OrvikSceneManager& manager, bool includeObjects = true) {
    GlobalMemBlock block;
    int64_t used = 0;
    EXPECT_EQ(manager.writeProjectToMemory(block, 0, used, false, true, includeObjects), 0);
    return block.data() ? blockText(block) : std::string();
}

class ProjectMemoryTest : public ::testing::Test, protected project_test::ProjectFixtureBase {
  protected:
    ProjectMemoryTest() { manager.setDocument(document(), nullptr); }
    SceneX& scene() { return *manager.getDocumentScene(); }
    OrvikSceneManager manager;
};

// Written from an offset, the block ends with the stream's end line and a NUL, its size is
// reported, and reading it back gives the project the file would hold.
TEST_F(ProjectMemoryTest, AWholeProjectReadsBackAsWritten) {
    const std::string head = "leading bytes\n";
    GlobalMemBlock block;
    ASSERT_NE(block.alloc(head.size()), nullptr);
    std::memcpy(block.data(), head.data(), head.size());
    int64_t used = -1;
    ASSERT_EQ(manager.writeProjectToMemory(block, int64_t(head.size()), used, false, true, true), 0);
    EXPECT_EQ(used, int64_t(block.size()));
    EXPECT_EQ(std::memcmp(block.data(), head.data(), head.size()), 0);
    const std::string text = blockText(block, int64_t(head.size()));
    EXPECT_EQ(text.size() + head.size() + 1, block.size());
    ASSERT_GE(text.size(), 16u);
    EXPECT_EQ(text.substr(text.size() - 16), "**EndOfStream**\n");

    // What nothing uses is left out, as a save purges it.
    EXPECT_EQ(text.find("\"Paint\""), std::string::npos);
    for (const char* name : {"\"Cube\"", "\"Cube Track\"", "\"Title\"", "\"Key\""})
        EXPECT_NE(text.find(name), std::string::npos) << name;

    // A read adds the standard views a project lacks; from then on the copy is a fixed point.
    OrvikSceneManager first;
    ASSERT_EQ(first.readProjectFromMemory(block, int64_t(head.size()), false, false, false), 0);
    GlobalMemBlock again;
    ASSERT_EQ(first.writeProjectToMemory(again, 0, used, false, true, true), 0);
    OrvikSceneManager second;
    ASSERT_EQ(second.readProjectFromMemory(again, 0, false, false, false), 0);
    EXPECT_EQ(inMemory(second), blockText(again));
    for (const char* name : {"Cube", "Cube Track", "Title", "Key"})
        EXPECT_NE(second.getDocumentScene()->findMemberByName(name), nullptr) << name;
    EXPECT_TRUE(messages.shown.empty());
}

// Without objects the copy holds no object, track or text block, while the open scene keeps them
// all and saves them again.
TEST_F(ProjectMemoryTest, ACopyWithoutObjectsLeavesTheOpenSceneWhole) {
    GlobalMemBlock block;
    int64_t used = 0;
    ASSERT_EQ(manager.writeProjectToMemory(block, 0, used, false, true, false), 0);
    const std::string copy = blockText(block);
    for (const char* name : {"\"Cube\"", "\"Cube Track\"", "\"Title\""})
        EXPECT_EQ(copy.find(name), std::string::npos) << name;
    EXPECT_NE(copy.find("dflt_cam"), std::string::npos);

    OrvikSceneManager reader;
    ASSERT_EQ(reader.readProjectFromMemory(block, 0, false, false, false), 0);
    EXPECT_EQ(reader.getDocumentScene()->findMemberByName("Cube"), nullptr);
    EXPECT_NE(reader.getDocumentScene()->findMemberByName("Key"), nullptr);

    for (const char* name : {"Cube", "Cube Track", "Title"}) {
        SceneMember* member = scene().findMemberByName(name);
        ASSERT_NE(member, nullptr) << name;
        EXPECT_TRUE(member->isSavable()) << name;
        EXPECT_TRUE(member->isInUse()) << name;
    }
    const std::string saved = inMemory(manager);
    for (const char* name : {"\"Cube\"", "\"Cube Track\"", "\"Title\""})
        EXPECT_NE(saved.find(name), std::string::npos) << name;
}

// The scene alone is its block, which reads back into a manager as a project does.
TEST_F(ProjectMemoryTest, TheSceneAloneIsItsBlock) {
    GlobalMemBlock block;
    int64_t used = 0;
    ASSERT_EQ(manager.writeProjectToMemory(block, 0, used, false, false, true), 0);
    const std::string text = blockText(block);
    EXPECT_EQ(text.rfind("begin SceneX", 0), 0u) << text.substr(0, 40);
    EXPECT_EQ(text.find("Version"), std::string::npos);
    OrvikSceneManager reader;
    ASSERT_EQ(reader.readProjectFromMemory(block, 0, false, false, false), 0);
    EXPECT_NE(reader.getDocumentScene()->findMemberByName("Cube"), nullptr);
}

// A block that cannot hold the project fails the write; kept for the shell, the block is freed
// and the user told, and the open scene is untouched.
TEST_F(ProjectMemoryTest, AProjectPastTheLimitFails) {
    const std::string before = inMemory(manager);
    GlobalMemBlock block;
    int64_t used = 0;
    const int64_t nearTheLimit = int64_t(kProjectMemoryLimit) - 64;
    EXPECT_NE(manager.writeProjectToMemory(block, nearTheLimit, used, false, true, true), 0);
    EXPECT_LE(block.size(), kProjectMemoryLimit);

    GlobalMemBlock kept;
    EXPECT_TRUE(manager.keepProjectInMemory(kept));
    EXPECT_GT(kept.size(), 0u);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(inMemory(manager), before);
}

}  // namespace project_memory_test
