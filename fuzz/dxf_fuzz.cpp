// libFuzzer target for DXF text: any input is imported (incomplete face data may be refused),
// checked, written again and read back (fuzz/model_reader_fuzz.h). Run e.g.
//   build/fuzz/fuzz/fuzz_dxf -rss_limit_mb=2048 -timeout=10 -dict=fuzz/dxf.dict corpus/ fuzz/seeds/dxf

#include "fuzz/model_reader_fuzz.h"
#include "io/dxf_export.h"
#include "io/dxf_import.h"

namespace {

int writeDXF(const char* path, PtrArray<Object*> objects) {
    return exportDXFFile(path, std::move(objects), true, kQualityRender, "\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    model_reader_fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return model_reader_fuzz::run(data, size, ".dxf", &importDXFFile, &writeDXF, true);
}
