// What undo and redo announce: a table of edits, each recorded as the program's commands record
// it, undone and redone in a scene attached to an announcer; each step must deliver exactly the
// notices of the change it made, each once, in one call of the listener.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "core/change_notices.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "materials/material_x.h"
#include "objects/primitives/object_p.h"
#include "tests/document/undo_copy_program.h"

namespace {

using undocopy::StartedDocumentProgram;

const char* restoreNoticeKindName(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::memberAdded:
            return "added";
        case ChangeKind::memberRemoved:
            return "removed";
        case ChangeKind::renamed:
            return "renamed";
        case ChangeKind::transform:
            return "transform";
        case ChangeKind::appearance:
            return "appearance";
        case ChangeKind::visibility:
            return "visibility";
        case ChangeKind::hierarchy:
            return "hierarchy";
        case ChangeKind::selection:
            return "selection";
        case ChangeKind::tracks:
            return "tracks";
        case ChangeKind::documentState:
            return "documentState";
        default:
            return "other";
    }
}

// Every delivery, its notices written as "kind member-name" (the kind alone for a notice about
// no member). A removed member is named by the name it had before the step: its address may
// since hold another member.
class RestoreNoticeListener : public ChangeListener {
  public:
    void onChanges(const ChangeSet& changes) override {
        std::vector<std::string> delivery;
        for (const ChangeNotice& notice : changes) {
            std::string text = restoreNoticeKindName(notice.kind);
            if (notice.kind == ChangeKind::memberRemoved)
                text += " " + namesBefore[notice.member];
            else if (notice.member)
                text += std::string(" ") + notice.member->getName();
            delivery.push_back(text);
        }
        deliveries.push_back(delivery);
    }

    std::map<const SceneMember*, std::string> namesBefore;
    std::vector<std::vector<std::string>> deliveries;
};

// A scene of two objects, a material and a track, attached to an announcer.
struct NoticeScene {
    NoticeScene() {
        scene.attachAnnouncer(&announcer);
        announcer.subscribe(listener);
        ball->linkParent(scene.getRoot());
        box->linkParent(scene.getRoot());
    }

    // One undo or redo, its notices delivered: the listener's calls.
    std::vector<std::vector<std::string>> step(bool undo) {
        announcer.discardPending();
        listener.deliveries.clear();
        listener.namesBefore.clear();
        for (int type = 0; type < kMemberTypeCount; ++type)
            for (int i = 0; i < scene.getMemberCount(type); ++i)
                listener.namesBefore[scene.getMember(type, i)] =
                    scene.getMember(type, i)->getName();
        EXPECT_TRUE(undo ? applyUndoSnapshot(scene) : applyRedoSnapshot(scene));
        announcer.deliver();
        return listener.deliveries;
    }

    // The announcer outlives the scene, whose members may announce as they go.
    ChangeAnnouncer announcer;
    RestoreNoticeListener listener;
    SceneX scene;
    ObjectP* ball = ObjectP::createSphereObject(&scene, "Ball", 1);
    ObjectP* box = ObjectP::createCubeObject(&scene, "Box", 1, 1, 1);
    MaterialX* paint = new MaterialX(&scene, "Paint");
    AnimTrack* track = new AnimTrack(&scene, "Track A", AnimTrack::kObjectTrack);
};

struct RestoreNoticeCase {
    const char* name;
    // Records the edit's state and makes the edit.
    std::function<void(NoticeScene&)> edit;
    std::vector<std::string> undone;
    std::vector<std::string> redone;
};

// A member-list state holding a track replaces every track. A whole-scene restore writes back only
// what the scene does not hold as the state does: a track that did not change stays, and a member
// that did not change is not announced.
const std::vector<RestoreNoticeCase>& restoreNoticeCases() {
    static const std::vector<RestoreNoticeCase> cases = {
        {"move",
         [](NoticeScene& s) {
             recordUndo({s.track, s.ball}, false, undoactions::kMove);
             s.ball->getTransform().setTranslate({4.0, 5.0, 6.0});
         },
         // The copy-back replaces the tracks by those of the state.
         {"removed Track A", "added Track A", "tracks", "transform Ball", "documentState"},
         {"removed Track A", "added Track A", "tracks", "transform Ball", "documentState"}},
        {"rename",
         [](NoticeScene& s) {
             recordRenameUndo(s.scene, "Box", "Crate", undoactions::kRename);
             s.box->setName("Crate");
         },
         {"renamed Box", "documentState"},
         {"renamed Crate", "documentState"}},
        {"restyle",
         [](NoticeScene& s) {
             recordUndoForMember(s.paint, false, undoactions::kApplyMaterial);
             const float red[4] = {1, 0, 0, 1};
             s.paint->setColor(red);
         },
         {"appearance Paint", "documentState"},
         {"appearance Paint", "documentState"}},
        {"delete",
         [](NoticeScene& s) {
             s.scene.addToSelection(s.box, 1, false);
             recordStructureUndo(s.scene, true, undoactions::kDelete);
             delete s.box;
         },
         {"added Box", "tracks", "selection", "documentState"},
         // The redo takes the box away again.
         {"removed Box", "tracks", "selection", "documentState"}},
        {"create",
         [](NoticeScene& s) {
             recordSceneUndo(s.scene, true, undoactions::kCreateObject);
             ObjectP::createConeObject(&s.scene, "Cone", 1, 2);
             new AnimTrack(&s.scene, "Track B", AnimTrack::kObjectTrack);
         },
         {"removed Track B", "removed Cone", "tracks", "documentState"},
         {"added Cone", "added Track B", "tracks", "documentState"}},
        {"whole scene",
         [](NoticeScene& s) {
             recordSceneUndo(s.scene, true, undoactions::kEditText);
             s.ball->getTransform().setTranslate({1.0, 0.0, 0.0});
         },
         {"appearance Ball", "transform Ball", "tracks", "documentState"},
         {"appearance Ball", "transform Ball", "tracks", "documentState"}},
        {"track edit",
         [](NoticeScene& s) {
             recordSceneUndo(s.scene, true, undoactions::kDuplicateTrack);
             new AnimTrack(&s.scene, "Track A.1", AnimTrack::kObjectTrack);
         },
         {"removed Track A.1", "tracks", "documentState"},
         {"added Track A.1", "tracks", "documentState"}},
        {"regroup",
         [](NoticeScene& s) {
             auto* holder = ObjectP::createNullObject(&s.scene, "Holder", ObjectP::kNull3D);
             holder->linkParent(s.scene.getRoot());
             s.box->linkParent(holder);
             recordStructureUndo(s.scene, true, undoactions::kDelete);
             delete holder;  // the box goes to the root
             s.ball->linkParent(s.box);
         },
         {"added Holder", "hierarchy Ball", "hierarchy Box", "tracks", "documentState"},
         // The holder goes again; the nodes go back under the parents the redo state recorded.
         {"removed Holder", "hierarchy Ball", "hierarchy Box", "tracks", "documentState"}},
    };
    return cases;
}

std::vector<std::string> sortedNotices(std::vector<std::string> notices) {
    std::sort(notices.begin(), notices.end());
    return notices;
}

class UndoRestoreNoticesTest : public ::testing::Test {
  protected:
    StartedDocumentProgram program;
};

TEST_F(UndoRestoreNoticesTest, UndoAndRedoAnnounceTheChangeTheyMake) {
    for (const RestoreNoticeCase& c : restoreNoticeCases()) {
        SCOPED_TRACE(c.name);
        NoticeScene s;
        c.edit(s);
        for (bool undo : {true, false}) {
            SCOPED_TRACE(undo ? "undo" : "redo");
            const auto deliveries = s.step(undo);
            ASSERT_EQ(deliveries.size(), 1u);
            // Each notice once: the announcer keeps a change once per delivery.
            EXPECT_EQ(sortedNotices(deliveries[0]), sortedNotices(undo ? c.undone : c.redone));
        }
    }
}

// A record announces that undo has something new to offer; a record that merges into its drag's
// first state, and a step with nothing to restore, announce nothing.
TEST_F(UndoRestoreNoticesTest, RecordsAnnounceTheDocumentStateOnce) {
    NoticeScene s;
    const UndoMergeKey drag(&s);
    const auto delivered = [&s] {
        s.listener.deliveries.clear();
        s.announcer.deliver();
        return s.listener.deliveries;
    };
    using Deliveries = std::vector<std::vector<std::string>>;
    recordUndoForMember(s.ball, false, undoactions::kMove, drag);
    recordUndoForMember(s.ball, false, undoactions::kMove, drag);
    EXPECT_EQ(delivered(), (Deliveries{{"documentState"}}));
    recordUndoForMember(s.ball, false, undoactions::kMove, drag);
    EXPECT_EQ(delivered(), Deliveries{});
    recordRenameUndo(s.scene, "Box", "Crate", undoactions::kRename);
    recordSceneUndo(s.scene, true, undoactions::kDuplicate);
    EXPECT_EQ(delivered(), (Deliveries{{"documentState"}}));

    clearSceneUndo(s.scene);
    EXPECT_EQ(delivered(), (Deliveries{{"documentState"}}));
    EXPECT_FALSE(applyUndoSnapshot(s.scene));
    EXPECT_EQ(delivered(), Deliveries{});
}

// A private scene (no announcer) records and restores without announcing anywhere.
TEST_F(UndoRestoreNoticesTest, APrivateSceneAnnouncesNothing) {
    NoticeScene s;
    s.scene.attachAnnouncer(nullptr);
    recordStructureUndo(s.scene, true, undoactions::kDelete);
    delete s.box;
    EXPECT_TRUE(applyUndoSnapshot(s.scene));
    EXPECT_TRUE(applyRedoSnapshot(s.scene));
    EXPECT_FALSE(s.announcer.hasPending());
}

}  // namespace
