// libFuzzer target for 3DS model files: any input is imported, checked, written again and read
// back (fuzz/model_reader_fuzz.h): the same faces must come back, every member under a name of its
// own. Run e.g.
//   build/fuzz/fuzz/fuzz_three_ds -rss_limit_mb=2048 -timeout=10 corpus/ fuzz/seeds/three_ds

#include "fuzz/model_reader_fuzz.h"
#include "io/three_ds_export.h"
#include "io/three_ds_import.h"

namespace {

int write3DS(const char* path, PtrArray<Object*> objects) {
    return export3DSFile(path, std::move(objects), kQualityRender, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    model_reader_fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return model_reader_fuzz::run(data, size, ".3ds", &import3DSFile, &write3DS, false);
}
