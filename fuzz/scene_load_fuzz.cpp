// libFuzzer target for whole-scene loading with every member class registered (text blocks and
// their character profiles, the stored, library and animated profiles, and the test kinds that
// stand for nodes, groups, cameras, materials and mesh objects): any input is read into a fresh
// scene as a load reads it (a failing line costs the rest of its block). The loaded scene must then
// have no two members of one name, give every node a world matrix, and be a fixed point of saving
// and loading: the text written after one more load is the text written before it.
// Run it with a memory limit, e.g. (one command line)
//   build/fuzz/fuzz/fuzz_scene_load -rss_limit_mb=2048 -timeout=10 -dict=fuzz/scene_load.dict
//       corpus/ tests/data/keywords/

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "core/dag_node.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "profiles/profile.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/support/fake_materials.h"
#include "text/text_block.h"

namespace {

void registerEveryClass() {
    static const bool registered = [] {
        registerTextBlockClass();
        registerProfileClasses();
        registerTestMemberClasses();
        registerTestMeshObjectClass();
        static ScopedFakeMaterials materials;  // registers "FakeMaterial" and its services
        return true;
    }();
    (void)registered;
}

// Reads the whole input as a load does (runCommands: a failing line costs the rest of its block,
// a block whose end line was lost ends where the next member begins), every scene block of it
// into the one scene: members of one input never take each other's names.
void loadForgiving(SceneX& scene, const void* data, size_t size) {
    SceneLoader loader(&scene);
    MemCmdIO io(&loader);
    io.setInputBytes(data, int64_t(size));
    runCommands(io, 0);
    if (io.targetDepth() > 1) scene.finishLoading();
}

void checkScene(SceneX& scene) {
    std::set<std::string> names;
    for (int type = 0; type < kMemberTypeCount; ++type) {
        for (int i = 0; i < scene.getMemberCount(type); ++i) {
            SceneMember* member = scene.getMember(type, i);
            const std::string name = member->getName();
            if (!name.empty() && !names.insert(name).second) std::abort();
            if (DAGNode* node = DAGNode::fromMember(member)) node->getWorldMatrix();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    registerEveryClass();
    std::string once;
    {
        SceneX scene;
        loadForgiving(scene, data, size);
        checkScene(scene);
        once = writeSceneText(scene);
    }
    std::string twice;
    {
        SceneX scene;
        loadForgiving(scene, once.data(), once.size());
        checkScene(scene);
        twice = writeSceneText(scene);
    }
    SceneX scene;
    loadForgiving(scene, twice.data(), twice.size());
    checkScene(scene);
    if (writeSceneText(scene) != twice) std::abort();
    return 0;
}
