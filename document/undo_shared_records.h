#pragma once
// The stored states of members that whole-scene undo states share (document/undo_scene_states.h).
//
// A record is one stored state of one member: its copy, made into a private snapshot scene
// together with the copies of the other members recorded in the same step, and the keyword text
// (the system's own text format, core/command_io.h) that the live member wrote when it was
// copied. A state lists one record per member, and consecutive states list the same record for a
// member that did not change between them: a step stores copies of what changed only. A record,
// and the snapshot its copy lives in, lives as long as a state lists it.
//
// Whether a member changed is decided by its text, never by a stamp (nothing in the model marks
// every change): a record stands for a live member when the member writes the text it wrote when
// it was copied, and so does each of the record's inputs. A text is the member's keyword block,
// without the node's place among its siblings (which the state keeps, and which a deletion changes
// for every sibling after it), and what its copies carry that the block leaves out
// (SceneMember::appendUnwrittenState: a track's selected segments). The inputs are what a copy reads of
// other members: the members the text names (every quoted text of it that is the name of a member
// of the scene), and those their own texts name in turn. A copy brings along copies of them (a
// face profile, a style, materials and their pictures) or decides by them what it brings.
// Hierarchy nodes and the kinds a whole-scene state records itself (objects, text blocks,
// tracks) are not inputs: a copy keeps only their names, and their own records keep their
// states. A quoted text that named no member when the record was made is not watched: a member
// that takes such a name later does not become an input.
//
// A state lists its members as runs of consecutive members (RecordedRun), and consecutive states
// share a run where it holds the same records in the same places, so that what a step adds is
// proportional to what changed, its list included. A run ends after a member whose record's
// address picks it (one in 64 on average, at most 1024 a run), so that runs of unchanged members
// end at the same members whatever was added or deleted elsewhere.
//
// The latest record of each member, and the runs of the latest state, are kept as weak references
// in the history's recorder data, for the next state to share.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/undo_history.h"

class SceneMember;
class SceneX;

struct MemberRecord {
    // A member the copy read, by name, and the text it wrote then; its address then, never
    // followed before the scene is known to hold it, spares looking the name up.
    struct Input {
        std::string name;
        std::shared_ptr<const std::string> text;
        const SceneMember* member = nullptr;
    };

    std::string name;                  // the member's name when it was recorded
    std::shared_ptr<SceneX> snapshot;  // shared by the records copied in one step
    // The snapshot's member of the name, as a handle into the snapshot would name it; null when
    // the member's kind is not copied.
    SceneMember* copy = nullptr;
    std::string text;  // what the live member wrote when it was copied
    std::vector<Input> inputs;
};
using SharedMemberRecord = std::shared_ptr<const MemberRecord>;

// One member of a whole-scene state: its record, and where it stood among its parent's children
// when the state was recorded: after the recorded member whose record is `after` (a record of the
// same state; null for the first of them, and for a member that is no node or has no parent).
// Kept as a neighbour rather than an index, so that deleting a member changes the place of its
// next sibling only.
struct RecordedMember {
    SharedMemberRecord record;
    const MemberRecord* after = nullptr;
    bool operator==(const RecordedMember&) const = default;
};
using RecordedRun = std::vector<RecordedMember>;
using SharedRecordedRun = std::shared_ptr<const RecordedRun>;

// The keyword texts of the live members during one recording: each written at most once where it
// is kept, and written into one reused buffer where it is only compared.
class MemberTexts {
  public:
    MemberTexts();
    ~MemberTexts();
    MemberTexts(const MemberTexts&) = delete;
    MemberTexts& operator=(const MemberTexts&) = delete;

    // The member's text (its keyword block, then what the block leaves out), valid until the next
    // call of written; none when it could not be written.
    std::optional<std::string_view> written(SceneMember& member);
    // The member's text, kept for the rest of the recording (the records made in it share it);
    // null when it could not be written.
    const std::shared_ptr<const std::string>& kept(SceneMember& member);

  private:
    GlobalMemBlock block_;
    std::unique_ptr<MemCmdIO> io_;
    std::string text_;  // the last text written, with what the keyword text leaves out
    std::unordered_map<const SceneMember*, std::shared_ptr<const std::string>> kept_;
};

// True when the live member of the scene stands as the record holds it: it writes the record's
// text, and every input of the record is held by a member that writes the input's text. A text
// that could not be written stands for nothing.
bool recordStandsFor(const MemberRecord& record, SceneX& scene, SceneMember& live,
                     MemberTexts& texts);

// A plain copy of an extruded object into a scene without its style duplicates the style, and with
// it every material and picture the style uses under names made unique ("ImageFile.1"), which a
// restore would bring into the document. A style the object shares (neither a lathe's nor a
// noodle's, which are never shared) that the target lacks goes in first under its own name, so
// that the object's copy names it as the object does, and what it uses comes once. A style whose
// bevel or hole is the object's face stays with the object's copy, which carries that profile
// once. Undo snapshots and the write-backs of their records copy objects this way.
void copySharedStyleFirst(SceneX& target, SceneMember& member);

// A copy of the member into the target under the copy mode (copyMember) that also carries what a
// stored state must give back and a plain copy leaves for a rebuild to make: a cluster's member
// list, a text block's links to its pair; an object's shared style goes first
// (copySharedStyleFirst). The records are made and written back with it.
SceneMember* copyRecordedMember(SceneX& target, SceneMember& source, int copyMode);

// Copies the members of the scene into one new snapshot scene, in the order given (parents before
// their children, as the restore wants them), and makes a record of each, in the same order.
std::vector<SharedMemberRecord> recordMembers(SceneX& scene,
                                              const std::vector<SceneMember*>& members,
                                              MemberTexts& texts);

// The latest record of each live member, by its address: the record it was last recorded as, or
// written back from; and the runs of the latest state recorded, by their first record. Weak
// references: the states alone keep records and runs alive.
class LatestMemberRecords : public UndoRecorderData {
  public:
    // The member's latest record while a state still lists it, else null.
    SharedMemberRecord find(const SceneMember* member) const;
    void note(const SceneMember* member, const SharedMemberRecord& record);

    // The runs the members make, each shared with the latest state's run of the same members in
    // the same places where there is one; they become the latest runs.
    std::vector<SharedRecordedRun> shareRuns(const std::vector<RecordedMember>& members);
    // A state the scene was made again: its runs become the latest.
    void noteRuns(const std::vector<SharedRecordedRun>& runs);

  private:
    std::unordered_map<const SceneMember*, std::weak_ptr<const MemberRecord>> latest_;
    size_t pruneAt_ = 1024;  // the count at which the references no state keeps are dropped
    std::unordered_map<const MemberRecord*, std::weak_ptr<const RecordedRun>> runs_;
};

// The history's latest records, made when it has none (a history keeps one recorder's data).
LatestMemberRecords& latestMemberRecords(UndoHistory& history);
