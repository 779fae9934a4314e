#pragma once
// The saved text of a scene, as the undo tests compare states by it, and the walk that undoes and
// redoes a run of recorded edits state by state against it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/change_notices.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/undo_snapshots.h"
#include "objects/primitives/object_p.h"
#include "tests/support/announced_members.h"
#include "tests/support/scene_generator.h"
#include "text/text_attr.h"
#include "text/text_block.h"

namespace undotest {

inline std::string undoSceneText(SceneX& scene) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    writeBlock(&scene, io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

inline std::vector<SceneMember*> membersOfType(const SceneX& scene, int type) {
    std::vector<SceneMember*> members;
    for (int i = 0; i < scene.getMemberCount(type); ++i)
        members.push_back(scene.getMember(type, i));
    return members;
}

// A scene holding members of every kind drawn from the seed, and twenty boxes more to move and
// delete. Two values that the kinds' own copies do not carry into another scene (so no recorded
// state can hold them) are set as a copy leaves them: a text run's font-catalogue index, a cache
// rebuilt from the font's name, and the transform order of an imported mesh, which a primitive's
// copy sets to "trs".
inline void buildRichScene(SceneX& scene, uint64_t seed) {
    scenegen::SeededChoices choices(seed);
    scenegen::buildScene(scene, choices);
    for (int i = 0; i < 20; ++i)
        ObjectP::createCubeObject(&scene, ("Box " + std::to_string(i)).c_str(), 1, 2, 3);
    for (SceneMember* member : membersOfType(scene, kMemberTypeTextBlock)) {
        auto* block = dynamic_cast<TextBlock*>(member);
        for (int i = 0; block && i < block->getAttrCount(); ++i)
            block->getAttr(i)->Index = 0;
    }
    for (SceneMember* member : membersOfType(scene, kMemberTypeObject))
        if (auto* p = dynamic_cast<ObjectP*>(member)) p->getTransform().setTransformOrder("trs");
}

// The first line at which two saved texts differ, with the line of each, for a failure message.
inline std::string firstDifference(const std::string& want, const std::string& got) {
    size_t at = 0, line = 1;
    while (at < want.size() && at < got.size() && want[at] == got[at])
        if (want[at++] == '\n') ++line;
    auto lineAt = [at](const std::string& text) {
        const size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t from = start == std::string::npos ? 0 : start + 1;
        return text.substr(from, text.find('\n', from) - from);
    };
    return "line " + std::to_string(line) + ": wanted \"" + lineAt(want) + "\", got \"" +
           lineAt(got) + "\"";
}

// The slot of the latest undo state, null without one: a new state fills another slot, also at a
// depth of two or more, where it drops the oldest and the count stays.
inline const UndoEntry* latestUndoSlot(const SceneX& scene) {
    const UndoHistory* history = scene.findUndoHistory();
    const int count = history ? history->getCurrentCount() : 0;
    return count > 0 ? history->getEntry(count - 1) : nullptr;
}

// Makes `count` edits (each records its state before it changes the scene and returns its name),
// then undoes every recorded state the history keeps (all, or the last `depth`, two or more, when
// the depth is given), each undo giving back the saved text from before its edit, and redoes them
// all, each redo giving back the text from after its edit (the texts as the given writer writes
// them: the whole scene unless told). The check of announcements asks each undo and redo (and,
// where the edits are the program's own commands, each edit too) to announce every member whose
// saved text (as memberText leaves it) changed; a scene attached to no announcer is given one for
// the walk. Returns the number of states recorded.
enum class AnnouncementCheck {
    none,
    undoAndRedo,
    editsUndoAndRedo,
};
inline int expectStepwiseUndoRedo(
    SceneX& scene, int count, const std::function<std::string()>& edit, int depth = -1,
    AnnouncementCheck check = AnnouncementCheck::undoAndRedo,
    const std::function<std::string(SceneX&)>& undoSceneText = undotest::undoSceneText,
    const MemberTextsBefore::TextShown& memberText = {}) {
    EXPECT_TRUE(depth < 0 || depth >= 2);
    ChangeAnnouncer ownAnnouncer;
    ChangeAnnouncer* const attached = scene.getAnnouncer();
    ChangeAnnouncer& announcer = attached ? *attached : ownAnnouncer;
    scene.attachAnnouncer(&announcer);
    struct Detach {
        SceneX& scene;
        ChangeAnnouncer* attached;
        ~Detach() { scene.attachAnnouncer(attached); }
    } detach{scene, attached};
    // One edit, undo or redo, with the check that it announced what it changed.
    auto checked = [&](bool wanted, auto&& run, const auto& what) {
        announcer.discardPending();
        const MemberTextsBefore before(scene, memberText);
        auto result = run();
        if (wanted) before.expectChangesAnnounced(announcer.pending(), what(result));
        return result;
    };
    const bool checkUndoAndRedo = check != AnnouncementCheck::none;
    auto step = [&](UndoResult (*apply)(SceneX&), const std::string& what) {
        return checked(
            checkUndoAndRedo, [&] { return bool(apply(scene)); },
            [&](bool) { return what; });
    };
    setSceneUndoDepth(scene, depth < 0 ? count : depth);
    std::vector<std::string> states{undoSceneText(scene)};
    std::vector<std::string> names;
    std::vector<size_t> recordedAt;  // the state before each edit that recorded one
    for (int i = 0; i < count; ++i) {
        const UndoEntry* latest = latestUndoSlot(scene);
        names.push_back(checked(
            check == AnnouncementCheck::editsUndoAndRedo, edit,
            [](const std::string& name) { return name; }));
        states.push_back(undoSceneText(scene));
        if (latestUndoSlot(scene) != latest) recordedAt.push_back(size_t(i));
    }
    const size_t first =
        depth < 0 || recordedAt.size() <= size_t(depth) ? 0 : recordedAt.size() - size_t(depth);
    for (size_t k = recordedAt.size(); k-- > first;) {
        const size_t before = recordedAt[k];
        EXPECT_TRUE(step(applyUndoSnapshot, "undo of " + names[before]));
        if (const std::string text = undoSceneText(scene); text != states[before]) {
            ADD_FAILURE() << "undo of edit " << before << ": " << names[before] << "; "
                          << firstDifference(states[before], text);
            return int(recordedAt.size());
        }
    }
    EXPECT_FALSE(applyUndoSnapshot(scene));
    for (size_t k = first; k < recordedAt.size(); ++k) {
        const size_t after = recordedAt[k] + 1;
        EXPECT_TRUE(step(applyRedoSnapshot, "redo of " + names[after - 1]));
        if (const std::string text = undoSceneText(scene); text != states[after]) {
            ADD_FAILURE() << "redo of edit " << after - 1 << ": " << names[after - 1] << "; "
                          << firstDifference(states[after], text);
            return int(recordedAt.size());
        }
    }
    EXPECT_FALSE(applyRedoSnapshot(scene));
    return int(recordedAt.size());
}

}  // namespace undotest
