#include "document/scene_stream_loading.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/command_io.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "core/user_messages.h"

namespace {

// The message texts are kept in buffers of these sizes, so over-long errors and paths are cut
// the same way wherever they are shown.
constexpr int kErrorBufferSize = 256;
constexpr int kMessageBufferSize = 512;
constexpr int kEndOfInput = -3;

// Runs commands until the scene's own "end" pops it (depth back to `depth`) or the input ends.
// 0, or the code of the command that failed.
int readSceneBlock(CommandIO& stream, int depth) {
    while (stream.targetDepth() > depth) {
        if (!stream.hasInput()) return 0;
        const int result = stream.runOneCommand();
        if (result != 0) return result;
    }
    return 0;
}

// The same run, where a failing line costs only what follows it in its own block: a member's
// block is passed over up to its end line (what follows a failing line in it may read wrongly), a
// line of the scene itself alone, so that one damaged line never costs the members after it.
// 0, or kEndOfInput when the input ended inside a command.
int readSceneBlockPassingDamage(CommandIO& stream, int depth) {
    while (stream.targetDepth() > depth && stream.hasInput()) {
        const int lineDepth = stream.targetDepth();
        CommandEnabler* target = stream.topTarget();
        const int result = stream.runOneCommand();
        if (result == 0) continue;
        if (result == kEndOfInput || stream.isBroken()) return result;
        const bool sameBlock = stream.targetDepth() == lineDepth && stream.topTarget() == target;
        const bool memberBlock = sameBlock && lineDepth > depth + 1;
        showPassedOverLine(stream, target, memberBlock);
        if (memberBlock && stream.skipTopBlock() == kEndOfInput) return 0;
    }
    return 0;
}

void showFirstError(const CommandIO& stream) {
    const std::string text(std::string_view(stream.firstError()).substr(0, kErrorBufferSize - 1));
    if (!text.empty()) showMessage(text.c_str());
}

void showLoadFailure(const CommandIO& stream) {
    char text[kMessageBufferSize];
    std::snprintf(text, sizeof text, "\rError loading scene data in file:\r  %s",
                  stream.inputPath());
    showMessage(text);
}

// A block cut short leaves the scene (and the members being read) on the stream: they are taken
// off, so the stream never holds a scene it does not own. Each member gets the end work its "end"
// line would have done (a profile's handles typed, its trailing quadratic raised), so that what
// was read saves as it reads back; the scene gets its own (its nodes linked to their parents).
void closeUnfinishedScene(CommandIO& stream, int depth, SceneX& scene) {
    if (stream.targetDepth() <= depth) return;
    while (stream.targetDepth() > depth + 1) stream.finishTopBlock();
    stream.popTarget();
    scene.finishLoading();
}

}  // namespace

SceneX* loadSceneFromStream(CommandIO& stream, SceneX* scene, SceneDamage damage) {
    std::unique_ptr<SceneX> created;
    if (!scene) {
        created = std::make_unique<SceneX>();
        scene = created.get();
    }
    const int depth = stream.targetDepth();
    int result = stream.pushTarget(scene);
    if (result == 0)
        result = damage == SceneDamage::costsItsBlock ? readSceneBlockPassingDamage(stream, depth)
                                                      : readSceneBlock(stream, depth);
    closeUnfinishedScene(stream, depth, *scene);
    if (result != 0) {
        showFirstError(stream);
        if (result != kEndOfInput) {
            showLoadFailure(stream);
            return nullptr;
        }
    }
    markDefaultMembersPermanent(scene);
    created.release();
    return scene;
}

void showPassedOverLine(const CommandIO& stream, CommandEnabler* target, bool restOfBlock) {
    const char* className = target ? target->getClassName() : nullptr;
    char text[kMessageBufferSize];
    std::snprintf(text, sizeof text,
                  restOfBlock ? "Scene error: a line of block <<%s>> near byte %lld could not be "
                                "read; the rest of the block was passed over."
                              : "Scene error: a line of block <<%s>> near byte %lld could not be "
                                "read; passed over.",
                  className ? className : "", static_cast<long long>(stream.tokenPosition()));
    showMessage(text);
}
