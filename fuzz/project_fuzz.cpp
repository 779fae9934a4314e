// libFuzzer target for reading projects (".vqa"): any input is read by a scene manager that holds
// a small document, as a project is read from memory. A read that fails must give the document
// back as it was; one that succeeds must write a project that reads again without failing and
// writes the same bytes (a saved project is a fixed point of opening and saving). Run e.g.
//   build/fuzz/fuzz/fuzz_project -rss_limit_mb=2048 -timeout=30 -max_len=65536
//       -dict=fuzz/project.dict corpus/ tests/data/projects fuzz/seeds/project

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "app/services/app_managers.h"
#include "app/services/app_material_services.h"
#include "app/startup.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "core/services.h"
#include "core/user_messages.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "platform/bitmap.h"

namespace {

// Messages go nowhere: there is no window.
class QuietMessages : public UserMessages {
  public:
    void showMessage(const char*, vqWindow*) override {}
    int askQuestion(const char*, const char*, const char*, vqWindow*) override { return 2; }
};

// The program's material services, each bitmap resource decoded once. Every input makes two
// scene managers, and their image caches decoding the placeholder pictures pixel by pixel took
// three quarters of each input's time; the pictures are the program's own, the same every time.
class OnceDecodedPictures : public AppMaterialServices {
  public:
    OnceDecodedPictures() : AppMaterialServices(managers_) {}
    bool pictureResource(int resourceId, platform::Bitmap& picture) override {
        auto found = decoded_.find(resourceId);
        if (found == decoded_.end()) {
            platform::Bitmap decoded;
            if (!AppMaterialServices::pictureResource(resourceId, decoded)) return false;
            found = decoded_.emplace(resourceId, std::move(decoded)).first;
        }
        picture = found->second;
        return true;
    }

  private:
    static inline const AppManagers managers_{};  // none, as in a program without windows
    std::map<int, platform::Bitmap> decoded_;
};

std::unique_ptr<SceneX> smallDocument() {
    auto scene = std::make_unique<SceneX>();
    new CameraX(scene.get(), kMainCameraName);
    new MaterialX(scene.get(), "defaultMtl");
    ObjectP::createCubeObject(scene.get(), "Cube", 2, 3, 4);
    return scene;
}

std::string projectText(OrvikSceneManager& manager) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    manager.writeCommands(io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// The bytes read as a project by a manager holding the small document; the read's result.
int readInto(OrvikSceneManager& manager, const void* bytes, size_t size) {
    manager.setDocument(smallDocument(), nullptr);
    GlobalMemBlock block;
    if (size > 0) {
        if (!block.alloc(size)) std::abort();
        std::memcpy(block.data(), bytes, size);
    }
    return manager.readProjectFromMemory(block, 0, false, false, false);
}

void fail(const char* what, const std::string& first, const std::string& second) {
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    const size_t line = first.rfind('\n', at) == std::string::npos ? 0 : first.rfind('\n', at) + 1;
    std::fprintf(stderr, "%s at byte %zu:\n  first:  %.200s\n  second: %.200s\n", what, at,
                 first.c_str() + line, second.c_str() + std::min(line, second.size()));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StartedProgram program;
    static QuietMessages messages;
    static ScopedService<UserMessages> installed{messages};
    static OnceDecodedPictures pictures;
    static ScopedService<MaterialServices> installedPictures{pictures};
    // The same for every input, and a scene manager is slow to make (its image cache decodes
    // the placeholder pictures), so it is written once.
    static const std::string before = [] {
        OrvikSceneManager untouched;
        untouched.setDocument(smallDocument(), nullptr);
        return projectText(untouched);
    }();
    OrvikSceneManager manager;
    if (readInto(manager, data, size) != 0) {
        const std::string after = projectText(manager);
        if (after != before) fail("a failed read changed the document", before, after);
        return 0;
    }
    const std::string once = projectText(manager);
    OrvikSceneManager again;
    if (readInto(again, once.data(), once.size()) != 0) fail("the saved project fails", once, once);
    const std::string twice = projectText(again);
    if (twice != once) fail("saved again, the project differs", once, twice);
    return 0;
}
