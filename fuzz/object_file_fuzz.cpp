// libFuzzer target for importing object files (".vqo"): any input is imported into a small
// document under one of its nodes. An import that fails must leave the document as it was and
// hand back no objects; one that succeeds must hand back objects that are members of the
// document under their names, each a child of the chosen parent, and leave no two members of
// one name. Run e.g.
//   build/fuzz/fuzz/fuzz_object_file -rss_limit_mb=2048 -timeout=30 -dict=fuzz/object_file.dict
//       corpus/ fuzz/seeds/object_file

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "app/startup.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/services.h"
#include "core/user_messages.h"
#include "document/object_file.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "tests/core/scene_test_members.h"

namespace {

std::string folder;

// Messages go nowhere: there is no window.
class QuietMessages : public UserMessages {
  public:
    void showMessage(const char*, vqWindow*) override {}
    int askQuestion(const char*, const char*, const char*, vqWindow*) override { return 2; }
};

void checkNames(SceneX& scene) {
    std::set<std::string> names;
    for (int type = 0; type < kMemberTypeCount; ++type) {
        for (int i = 0; i < scene.getMemberCount(type); ++i) {
            const std::string name = scene.getMember(type, i)->getName();
            if (!name.empty() && !names.insert(name).second) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/tolbrent-vqo-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StartedProgram program;
    static QuietMessages messages;
    static ScopedService<UserMessages> installed{messages};
    const std::string path = folder + "/input.vqo";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    SceneX document;
    new MaterialX(&document, "defaultMtl");
    ObjectP* anchor = ObjectP::createNullObject(&document, "Anchor", ObjectP::kNull3D);
    ObjectP::createCubeObject(&document, "Cube", 1, 2, 3);
    const std::string before = writeSceneText(document);

    ObjectPointerList added;
    const int result = importObjectFileInto(document, path.c_str(), anchor->getNameRef(), added);
    unlink(path.c_str());
    if (result != 0) {
        if (added.count() != 0 || writeSceneText(document) != before) std::abort();
        return 0;
    }
    std::set<const DAGNode*> addedNodes;
    for (Object* object : added)
        addedNodes.insert(DAGNode::fromMember(object));
    for (Object* object : added) {
        if (document.findMember(kMemberTypeObject, object->getName()) != object) std::abort();
        DAGNode* node = DAGNode::fromMember(object);
        if (!node) std::abort();
        // Under the anchor, or made by a new flag cluster as it was laid out again: its pole, cap
        // and cloth hang under it.
        const bool underNewFlag = dynamic_cast<FlagCluster*>(node->getParent()) &&
                                  addedNodes.count(node->getParent());
        if (node->getParent() != anchor && !underNewFlag) std::abort();
        node->getWorldMatrix();
    }
    checkNames(document);
    return 0;
}
