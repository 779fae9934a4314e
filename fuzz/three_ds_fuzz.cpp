// libFuzzer target for 3DS model files: any input is read from memory into a scene as
// imported-mesh objects, which must be members of the scene with meshes whose corners and
// positions are sound; the objects are then written in the same format and the file must read
// back (the export may refuse an object too large for the format, writing nothing). Run e.g.
//   build/fuzz/fuzz/fuzz_three_ds -rss_limit_mb=2048 -timeout=10 corpus/ fuzz/seeds/three_ds

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/scene_x.h"
#include "fuzz/model_chunks_fuzz_checks.h"
#include "io/binary_input.h"
#include "io/three_ds_export.h"
#include "io/three_ds_import.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "tests/support/fake_materials.h"

namespace {

std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerObjectPClass();
    folder = model_chunks_fuzz::scratchFolder("three_ds");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScopedFakeMaterials materials;
    SceneX scene;
    new FakeMaterial(&scene, Object::kDefaultMaterialName);
    PtrArray<Object*> created;
    BinaryInput input(data, int64_t(size), BinaryInput::ByteOrder::Little);
    if (import3DSInput(input, "input.3ds", scene.getRoot(), created) != 0) std::abort();
    model_chunks_fuzz::checkImported(scene, created);
    if (created.count() == 0) return 0;

    const std::string written = folder + "/written.3ds";
    if (export3DSFile(written.c_str(), created, 1, true) != 0) std::abort();
    SceneX back;
    new FakeMaterial(&back, Object::kDefaultMaterialName);
    PtrArray<Object*> again;
    const bool exists = access(written.c_str(), F_OK) == 0;
    if (exists && import3DSFile(written.c_str(), back.getRoot(), again) != 0) std::abort();
    model_chunks_fuzz::checkImported(back, again);
    unlink(written.c_str());
    return 0;
}
