#include "document/undo_shared_records.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "core/command_io.h"
#include "core/scene_x.h"
#include "document/member_copier.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/groups/object_c.h"
#include "profiles/profile.h"
#include "text/text_block.h"

namespace {

constexpr int kSnapshotNameBuckets = 61;

// The quoted texts of a keyword text, each as the reader takes it: inside the quotes a run of
// backslashes before a quote is halved, and an odd run's last backslash makes the quote part of
// the text; other backslashes stay as they are.
std::vector<std::string> quotedTexts(std::string_view text) {
    std::vector<std::string> texts;
    size_t at = text.find('"');
    while (at != std::string_view::npos) {
        std::string quoted;
        size_t run = 0;
        for (++at; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '\\') {
                ++run;
                continue;
            }
            if (c == '"') {
                quoted.append(run / 2, '\\');
                if (run % 2 == 0) break;
                quoted += '"';
            } else {
                quoted.append(run, '\\');
                quoted += c;
            }
            run = 0;
        }
        texts.push_back(std::move(quoted));
        at = at < text.size() ? text.find('"', at + 1) : std::string_view::npos;
    }
    return texts;
}

// Whether a copy can read the member as an input: never a node of the hierarchy nor a kind the
// whole-scene states record themselves, whose copies keep only the names of such members.
bool readByCopies(SceneMember& member) {
    const int type = member.getMemberType();
    return !member.asDAGNode() && type != kMemberTypeObject && type != kMemberTypeTextBlock &&
           type != kMemberTypeTrack;
}

// The inputs of a member that wrote the text: the members it names, then those they name, each
// once.
std::vector<MemberRecord::Input> inputsOf(SceneX& scene, SceneMember& member,
                                          std::string_view text, MemberTexts& texts) {
    std::vector<MemberRecord::Input> inputs;
    std::unordered_set<const SceneMember*> seen{&member};
    std::vector<std::string> pending = quotedTexts(text);
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        SceneMember* named = scene.findMemberByName(name.c_str());
        if (!named || !seen.insert(named).second || !readByCopies(*named)) continue;
        const std::shared_ptr<const std::string>& kept = texts.kept(*named);
        inputs.push_back({name, kept, named});
        if (kept)
            for (std::string& more : quotedTexts(*kept))
                pending.push_back(std::move(more));
    }
    return inputs;
}

// The member of the scene that holds the input's name now.
SceneMember* holderOf(SceneX& scene, const MemberRecord::Input& input) {
    if (input.member && scene.containsMember(input.member)) {
        auto* member = const_cast<SceneMember*>(input.member);
        if (member->ownsName() && input.name == member->getName()) return member;
    }
    return scene.findMemberByName(input.name.c_str());
}

bool sameText(const std::shared_ptr<const std::string>& a,
              const std::shared_ptr<const std::string>& b) {
    return a && b && (a == b || *a == *b);
}

}  // namespace

// ------------------------------------------------------------------------ texts

namespace {

// A stream for texts that are only compared: without the places of nodes among their siblings,
// which the states keep themselves.
std::unique_ptr<MemCmdIO> comparedTextStream() {
    auto io = std::make_unique<MemCmdIO>(nullptr);
    io->setWritesChildPlaces(false);
    return io;
}

}  // namespace

MemberTexts::MemberTexts() : io_(comparedTextStream()) {}

MemberTexts::~MemberTexts() = default;

std::optional<std::string_view> MemberTexts::written(SceneMember& member) {
    if (io_->setOutputBlock(&block_, 0) != 0 || writeBlock(&member, *io_) != 0) {
        // A failed write marks the stream for good: the next text gets a stream of its own.
        io_ = comparedTextStream();
        return std::nullopt;
    }
    text_.assign(static_cast<const char*>(block_.data()), size_t(io_->outputEnd()));
    member.appendUnwrittenState(text_);
    return std::string_view(text_);
}

const std::shared_ptr<const std::string>& MemberTexts::kept(SceneMember& member) {
    auto found = kept_.find(&member);
    if (found != kept_.end()) return found->second;
    std::shared_ptr<const std::string> text;
    if (const std::optional<std::string_view> view = written(member))
        text = std::make_shared<const std::string>(*view);
    return kept_.emplace(&member, std::move(text)).first->second;
}

// ------------------------------------------------------------------------ records

bool recordStandsFor(const MemberRecord& record, SceneX& scene, SceneMember& live,
                     MemberTexts& texts) {
    const std::optional<std::string_view> text = texts.written(live);
    if (!text || *text != record.text) return false;
    for (const MemberRecord::Input& input : record.inputs) {
        SceneMember* named = holderOf(scene, input);
        if (!named || !sameText(texts.kept(*named), input.text)) return false;
    }
    return true;
}

void copySharedStyleFirst(SceneX& snapshot, SceneMember& member) {
    auto* object = dynamic_cast<ObjectX*>(&member);
    ObjectXStyle* style = object ? object->getStyle() : nullptr;
    if (!style || style->isLathe() || style->isNoodle() ||
        snapshot.findMemberByName(style->getName()))
        return;
    const Profile* face = object->getFace();
    if (face && (style->getPerimProfile() == face || style->getHoleProfile() == face)) return;
    copyMember(snapshot, *style, kCopyCopy);
}

SceneMember* copyRecordedMember(SceneX& target, SceneMember& source, int copyMode) {
    copySharedStyleFirst(target, source);
    SceneMember* copy = copyMember(target, source, copyMode);
    if (auto* cluster = dynamic_cast<ObjectC*>(copy))
        if (const auto* recorded = dynamic_cast<const ObjectC*>(&source))
            cluster->setMembersLike(*recorded);
    // A block's pair is recorded apart from it (in another step's snapshot when it did not
    // change): the copy would link only what its snapshot holds, or make a companion of its own.
    if (auto* block = TextBlock::fromMember(copy))
        if (const auto* recorded = TextBlock::fromMember(&source)) block->takeLinksOf(*recorded);
    return copy;
}

std::vector<SharedMemberRecord> recordMembers(SceneX& scene,
                                              const std::vector<SceneMember*>& members,
                                              MemberTexts& texts) {
    // The texts are taken before anything is copied: they describe the members the copies are
    // made from.
    std::vector<std::shared_ptr<MemberRecord>> made;
    made.reserve(members.size());
    for (SceneMember* member : members) {
        auto record = std::make_shared<MemberRecord>();
        record->name = member->getName();
        if (const std::optional<std::string_view> text = texts.written(*member)) {
            record->text = *text;
            record->inputs = inputsOf(scene, *member, *text, texts);
        } else {
            // A member that cannot be written can never be found unchanged.
            record->inputs.push_back({record->name, nullptr});
        }
        made.push_back(std::move(record));
    }
    // A step copies few members: the snapshot's name table starts small and grows with them.
    auto snapshot = std::make_shared<SceneX>(nullptr, kSnapshotNameBuckets);
    for (SceneMember* member : members)
        copyRecordedMember(*snapshot, *member, kCopyCopy);
    std::vector<SharedMemberRecord> records;
    records.reserve(made.size());
    for (std::shared_ptr<MemberRecord>& record : made) {
        // Named as a handle of the snapshot names it once every copy is made.
        record->copy = snapshot->findMemberByName(record->name.c_str());
        record->snapshot = snapshot;
        records.push_back(std::move(record));
    }
    return records;
}

// ------------------------------------------------------------------------ the latest records

SharedMemberRecord LatestMemberRecords::find(const SceneMember* member) const {
    const auto found = latest_.find(member);
    return found == latest_.end() ? nullptr : found->second.lock();
}

void LatestMemberRecords::note(const SceneMember* member, const SharedMemberRecord& record) {
    latest_[member] = record;
    if (latest_.size() < pruneAt_) return;
    for (auto it = latest_.begin(); it != latest_.end();)
        it = it->second.expired() ? latest_.erase(it) : std::next(it);
    pruneAt_ = std::max<size_t>(1024, 2 * latest_.size());
}

namespace {

constexpr size_t kLongestRun = 1024;

// Whether a run ends after the member: its record's address, mixed (records made one after
// another lie at even strides), picks one member in 64.
bool endsRun(const RecordedMember& member) {
    auto bits = uint64_t(reinterpret_cast<uintptr_t>(member.record.get()));
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdull;
    bits ^= bits >> 33;
    bits *= 0xc4ceb9fe1a85ec53ull;
    bits ^= bits >> 33;
    return (bits & 63) == 0;
}

}  // namespace

std::vector<SharedRecordedRun> LatestMemberRecords::shareRuns(
    const std::vector<RecordedMember>& members) {
    std::vector<SharedRecordedRun> runs;
    std::unordered_map<const MemberRecord*, std::weak_ptr<const RecordedRun>> made;
    for (size_t start = 0; start < members.size();) {
        size_t end = start + 1;
        while (end < members.size() && end - start < kLongestRun && !endsRun(members[end - 1]))
            ++end;
        SharedRecordedRun run;
        if (const auto found = runs_.find(members[start].record.get()); found != runs_.end()) {
            run = found->second.lock();
            if (run && !std::equal(run->begin(), run->end(), members.begin() + long(start),
                                   members.begin() + long(end)))
                run = nullptr;
        }
        if (!run)
            run = std::make_shared<const RecordedRun>(members.begin() + long(start),
                                                      members.begin() + long(end));
        made.emplace(members[start].record.get(), run);
        runs.push_back(std::move(run));
        start = end;
    }
    runs_ = std::move(made);
    return runs;
}

void LatestMemberRecords::noteRuns(const std::vector<SharedRecordedRun>& runs) {
    runs_.clear();
    for (const SharedRecordedRun& run : runs)
        if (!run->empty()) runs_.emplace(run->front().record.get(), run);
}

LatestMemberRecords& latestMemberRecords(UndoHistory& history) {
    if (auto* latest = dynamic_cast<LatestMemberRecords*>(history.getRecorderData())) return *latest;
    auto made = std::make_unique<LatestMemberRecords>();
    LatestMemberRecords& latest = *made;
    history.setRecorderData(std::move(made));
    return latest;
}
