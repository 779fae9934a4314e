#pragma once
// A scene for the animation records: its globals from their factory, objects (mesh objects),
// group nodes and cameras (plain nodes of those kinds), the "Group" and "ObjectP" classes the
// records make members of, and fake animation services that record messages, answer Escape
// after a number of polls and keep camera views.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/animation_services.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/support/fake_materials.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/user_messages_recorder.h"

// Its messages and Escape polls are the recorder's.
class FakeAnimationServices : public AnimationServices, public UserMessagesRecorder {
  public:
    bool getCameraView(SceneMember* camera, CameraView& out) override {
        auto it = views.find(camera);
        if (it == views.end()) return false;
        out = it->second;
        return true;
    }
    bool setCameraView(SceneMember* camera, const CameraView& view) override {
        auto it = views.find(camera);
        if (it == views.end()) return false;
        it->second = view;
        return true;
    }
    bool setTextBlockAnimateBy(Scene*, const char* name, int unit) override {
        auto it = textBlocks.find(name);
        if (it == textBlocks.end()) return false;
        it->second = unit;
        return true;
    }
    bool getExtrusionDepth(SceneMember* object, double& depth) override {
        auto it = depths.find(object);
        if (it == depths.end()) return false;
        depth = it->second;
        return true;
    }

    std::map<SceneMember*, CameraView> views;
    std::map<std::string, int> textBlocks;
    std::map<SceneMember*, double> depths;
};

// A null that stands for a text block.
class TestTextBlockNull : public TestNode {
  public:
    using TestNode::TestNode;
    bool isTextBlockNull() const override { return true; }
};

class AnimSceneTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        registerAnimGlobalsClass();
        registerTestMeshObjectClass();
        registerTestMemberClasses();
        registerMemberClass("Group", [](SceneX& s, const char*) -> SceneMember* {
            return new TestNode(&s, "", kMemberTypeGroup);
        });
        registerMemberClass("ObjectP", [](SceneX& s, const char*) -> SceneMember* {
            return new TestMeshObject(&s, "");
        });
    }

    AnimSceneTest() : services_(fake) {
        new FakeMaterial(&scene, "defaultMtl");
        new FakeMaterial(&other, "defaultMtl");
    }

    TestMeshObject* object(const char* name, SceneX* in = nullptr) {
        return new TestMeshObject(in ? in : &scene, name);
    }
    TestNode* groupNode(const char* name, SceneX* in = nullptr) {
        return new TestNode(in ? in : &scene, name, kMemberTypeGroup);
    }
    TestNode* camera(const char* name) { return new TestNode(&scene, name, kMemberTypeCamera); }

    ScopedFakeMaterials materials;
    FakeAnimationServices fake;
    ScopedService<AnimationServices> services_;
    SceneX scene;
    SceneX other;
};

// The object written as its block by a stream in preset mode.
inline std::string presetBlockText(CommandEnabler& object) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr, true);
    io.setOutputBlock(&block);
    writeBlock(&object, io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// Reads one block of the object's class into it by a stream in preset mode; the failures.
inline int readPresetBlockInto(const std::string& text, CommandEnabler& object) {
    BlockLoader loader(&object);
    MemCmdIO io(&loader, true);
    io.setInputBytes(text.data(), int64_t(text.size()));
    int failures = 0;
    for (int guard = 0; io.hasInput() && guard < 10000; ++guard) {
        const int r = io.runOneCommand();
        if (r == -3) break;
        if (r != 0) ++failures;
    }
    return failures;
}
