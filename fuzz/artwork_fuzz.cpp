// libFuzzer target for the artwork reader: the first byte picks the import options, the rest is
// the artwork after its setup section (the header and "%%EndSetup" are put in front, so that the
// fuzzer works on the interpreted lines; the header checks have their own tests). Every import
// must succeed, keep every coordinate finite, and leave in the scene exactly the profiles of its
// results (the ones it drops go).
//   build/fuzz/fuzz/fuzz_artwork -rss_limit_mb=2048 -timeout=10 -dict=fuzz/artwork.dict corpus/

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/scene_x.h"
#include "io/ai_parser.h"
#include "profiles/composite_curve2.h"
#include "profiles/curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "profiles/profile_i.h"

namespace {

const std::string& inputPath() {
    static const std::string path =
        "/tmp/tolbrent-artwork-fuzz-" + std::to_string(static_cast<long>(getpid())) + ".ai";
    return path;
}

void checkFinite(const AIProfileRecord& record) {
    for (const CompositeCurve2& composite : record.profile->getOutline()->composites())
        for (const Curve2& curve : composite.curves())
            for (int i = 0; i < curve.getPointCount(); ++i)
                if (!std::isfinite(curve.getPoint(i)[0]) || !std::isfinite(curve.getPoint(i)[1]))
                    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t options = data[0];
    {
        std::ofstream out(inputPath(), std::ios::binary | std::ios::trunc);
        out << "%!PS-Adobe-3.0\n%%EndSetup\n";
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    SceneX scene;
    AIParser parser(&scene);
    parser.setPath(inputPath().c_str());
    const char* layer = (options & 8) ? "Layer 1" : nullptr;
    if (!parser.importFile(options & 1, layer, options & 2, options & 4)) std::abort();
    for (const auto& record : parser.getPaths()) {
        if (!record->profile || !scene.containsMember(record->profile)) std::abort();
        checkFinite(*record);
    }
    if (getProfileCount(scene) != static_cast<int>(parser.getPaths().size())) std::abort();
    return 0;
}
