// libFuzzer target for the save/load property of tests/app/scene_round_trip_test.cpp: the input
// bytes are the choices of the scene generator (tests/support/scene_generator.h), which builds a
// scene with members of every kind through the code; saved, loaded and saved again it must give
// the same bytes, and its load must report nothing. The test runs a few hundred seeds; this runs
// as many scenes as it is given time for, e.g.
//   build/fuzz/fuzz/fuzz_scene_round_trip -rss_limit_mb=2048 -timeout=30 -max_total_time=600
// A failing input prints the first line that differs and aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "tests/core/scene_test_members.h"
#include "tests/support/scene_generator.h"

namespace {

// The load's messages, one a line.
std::string loadAll(const std::string& text, SceneX& scene) {
    SceneLoader loader(&scene);
    MemCmdIO io(&loader);
    io.setInputBytes(text.data(), int64_t(text.size()));
    std::string messages;
    runCommands(io, 0, [&](const char* message) { (messages += message) += '\n'; });
    if (io.targetDepth() > 1) scene.finishLoading();
    return messages;
}

void fail(const char* what, const std::string& first, const std::string& second) {
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    const size_t line = first.rfind('\n', at) == std::string::npos ? 0 : first.rfind('\n', at) + 1;
    std::fprintf(stderr, "%s at byte %zu:\n  saved:  %.200s\n  loaded: %.200s\n", what, at,
                 first.c_str() + line, second.c_str() + std::min(line, second.size()));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StartedProgram program;
    static scenegen::ScopedProfileLibrary library;
    scenegen::ByteChoices choices(data, size);
    SceneX scene;
    scenegen::buildScene(scene, choices);
    const std::string first = writeSceneText(scene);
    SceneX loaded;
    loaded.setWriteAllMembers(true);
    const std::string messages = loadAll(first, loaded);
    if (!messages.empty()) fail(messages.c_str(), first, first);
    const std::string second = writeSceneText(loaded);
    if (second != first) fail("the second save differs", first, second);
    return 0;
}
