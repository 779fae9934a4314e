#include "document/undo_scene_states.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/dag_node.h"
#include "core/scene_x.h"
#include "document/member_copier.h"
#include "document/undo_restore_notices.h"
#include "document/unused_members.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile.h"
#include "text/profile_t.h"

namespace {

constexpr int kRecordedKinds[] = {kMemberTypeObject, kMemberTypeTextBlock, kMemberTypeTrack};
// What an object's copy brings along (its face and style, their materials and pictures): no
// member of a state, but named by it.
constexpr int kBroughtAlongKinds[] = {kMemberTypeProfile, kMemberTypeObjectXStyle,
                                      kMemberTypeMaterial, kMemberTypeImageMap,
                                      kMemberTypeImageFile};

bool isBroughtAlong(const SceneMember& member) {
    const int type = member.getMemberType();
    return std::find(std::begin(kBroughtAlongKinds), std::end(kBroughtAlongKinds), type) !=
           std::end(kBroughtAlongKinds);
}

// ------------------------------------------------------------------------ recording

// Every object, text block and track of the document, in its order.
std::vector<SceneMember*> recordedMembersOf(const SceneX& document) {
    std::vector<SceneMember*> members;
    for (int type : kRecordedKinds)
        for (int i = 0; i < document.getMemberCount(type); ++i)
            members.push_back(document.getMember(type, i));
    return members;
}

std::vector<std::string> selectedNames(const SceneX& document) {
    std::vector<std::string> names;
    for (int i = 0; i < document.getSelectionCount(); ++i)
        names.emplace_back(document.getSelected(i)->getName());
    return names;
}

const DAGNode* parentOf(SceneMember* member) {
    const DAGNode* node = DAGNode::fromMember(member);
    return node ? node->getParent() : nullptr;
}

// For each member, the record of the member recorded before it among its parent's children (null
// when there is none): each parent's children are walked once.
void linkSiblings(const std::vector<SceneMember*>& members, std::vector<RecordedMember>& recorded) {
    std::unordered_map<const SceneMember*, size_t> at;
    for (size_t i = 0; i < members.size(); ++i)
        at.emplace(members[i], i);
    std::unordered_set<const DAGNode*> walked;
    for (SceneMember* member : members) {
        const DAGNode* parent = parentOf(member);
        if (!parent || !walked.insert(parent).second) continue;
        const MemberRecord* previous = nullptr;
        for (int c = 0; c < parent->countChildren(false); ++c) {
            const auto found = at.find(parent->getChild(c));
            if (found == at.end()) continue;
            recorded[found->second].after = previous;
            previous = recorded[found->second].record.get();
        }
    }
}

// The places of a state's records, by record.
std::unordered_map<const MemberRecord*, size_t> placesOfRecords(
    const std::vector<const RecordedMember*>& members) {
    std::unordered_map<const MemberRecord*, size_t> places;
    for (size_t k = 0; k < members.size(); ++k)
        places.emplace(members[k]->record.get(), k);
    return places;
}

// ------------------------------------------------------------------------ restoring

// The tracks the state does not hold as they are go, with what goes with them (their group nodes;
// the members under those go to the root). The members that stood for their records and went, or
// moved, must be written back.
void deleteChangedTracks(SceneX& scene, StandingMembers& standing, UndoRestoreNotices& notices) {
    const std::unordered_set<const SceneMember*> kept(standing.live.begin(), standing.live.end());
    std::vector<SceneMember*> doomed;
    for (int i = 0; i < scene.getMemberCount(kMemberTypeTrack); ++i)
        if (SceneMember* track = scene.getMember(kMemberTypeTrack, i); !kept.count(track))
            doomed.push_back(track);
    notices.noteTracksReplaced(doomed);
    scene.clearSelection(true);
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        if (scene.containsMember(*it)) delete *it;
    for (size_t i = 0; i < standing.live.size(); ++i) {
        // Addresses only until the member is known to be there.
        if (!standing.live[i]) continue;
        if (!scene.containsMember(standing.live[i]) ||
            parentOf(standing.live[i]) != standing.parents[i])
            standing.live[i] = nullptr;
    }
}

// A node written back or left standing: its record, the record of the node recorded before it
// among its parent's children, and the name of the parent it was recorded under.
struct PlacedNode {
    DAGNode* node;
    const MemberRecord* record;
    const MemberRecord* after;
    std::string parent;
};

// The write-back overwrites a node that still exists without moving it, and links a new copy only
// under a parent that exists already: a node whose parent went (an object under its track's node,
// which goes with the track) or that is written back ahead of its parent goes under its recorded
// parent once every recorded member is back.
void restoreParents(SceneX& scene, const std::vector<PlacedNode>& written) {
    for (const PlacedNode& placed : written) {
        if (placed.parent.empty()) continue;
        DAGNode* parent = DAGNode::fromMember(scene.findMemberByName(placed.parent.c_str()));
        if (parent && parent != placed.node->getParent()) placed.node->linkParent(parent);
    }
}

// The recorded children of one parent in their recorded order: each after the one it was
// recorded after, starting from those recorded first. Children whose neighbour is not among them
// (a run cut short) start chains of their own, in the order given.
std::vector<DAGNode*> recordedOrder(const std::vector<const PlacedNode*>& children) {
    std::unordered_map<const MemberRecord*, const PlacedNode*> next;
    std::unordered_set<const MemberRecord*> present;
    for (const PlacedNode* child : children)
        present.insert(child->record);
    for (const PlacedNode* child : children)
        if (child->after && present.count(child->after)) next.emplace(child->after, child);
    std::vector<DAGNode*> order;
    for (const PlacedNode* child : children) {
        if (child->after && present.count(child->after)) continue;
        for (const PlacedNode* at = child; at && order.size() < children.size();) {
            order.push_back(at->node);
            const auto found = next.find(at->record);
            at = found == next.end() ? nullptr : found->second;
        }
    }
    return order;
}

// Under each parent the recorded children take their recorded order: a node that comes back is
// linked after its siblings and goes back among them here, as does a node the edit moved among
// them. The places the recorded children hold are kept, so children the state does not hold
// (cameras and lights) stay where they are.
void restoreChildOrder(const std::vector<PlacedNode>& placed) {
    std::map<DAGNode*, std::vector<const PlacedNode*>> childrenByParent;
    for (const PlacedNode& entry : placed) {
        DAGNode* parent = entry.node->getParent();
        if (parent && entry.parent == parent->getName()) childrenByParent[parent].push_back(&entry);
    }
    for (auto& [parent, children] : childrenByParent) {
        const std::vector<DAGNode*> order = recordedOrder(children);
        std::vector<int> places;
        for (DAGNode* child : order)
            places.push_back(parent->indexOfChild(child));
        // Each goes to the lowest place left: the later moves come from higher places.
        std::sort(places.begin(), places.end());
        for (size_t i = 0; i < order.size(); ++i)
            if (parent->indexOfChild(order[i]) != places[i]) order[i]->linkParent(parent, places[i]);
    }
}

// The objects, text blocks and tracks of the scene become those of the state, in its order: those
// made since it was recorded go (a redone delete takes its objects away again, an undone creation
// its objects), and those it brought back take their recorded places rather than the end.
void matchRecordedMembers(SceneX& scene, const std::vector<SceneMember*>& recorded) {
    for (int type : kRecordedKinds) {
        std::vector<SceneMember*> inOrder;
        for (SceneMember* member : recorded)
            if (scene.containsMember(member) && member->getMemberType() == type)
                inOrder.push_back(member);
        const std::unordered_set<const SceneMember*> kept(inOrder.begin(), inOrder.end());
        for (int i = scene.getMemberCount(type) - 1; i >= 0; --i) {
            if (i >= scene.getMemberCount(type)) continue;  // went with a deleted parent
            SceneMember* live = scene.getMember(type, i);
            if (!kept.count(live)) delete live;
        }
        // Moving a member shifts the array: only those out of place move.
        for (size_t i = 0; i < inOrder.size(); ++i)
            if (scene.containsMember(inOrder[i]) &&
                (int(i) >= scene.getMemberCount(type) || scene.getMember(type, int(i)) != inOrder[i]))
                scene.insertMember(inOrder[i], type, int(i) - 1);
    }
}

// A member that the copies of the members bringing it along never share: a character's face, and
// a lathe's or noodle's style. Such a copy takes a name of its own when the name is held.
bool isNeverShared(const SceneMember& member) {
    if (dynamic_cast<const ProfileT*>(&member)) return true;
    const auto* style = dynamic_cast<const ObjectXStyle*>(&member);
    return style && (style->isLathe() || style->isNoodle());
}

// What a copy of a never-shared member duplicates along with it: a lathe's or noodle's style
// carries its own bevel and hole profiles (a library profile aside, which every scene shares).
std::vector<SceneMember*> carriedWith(const SceneMember& member) {
    std::vector<SceneMember*> carried;
    if (const auto* style = dynamic_cast<const ObjectXStyle*>(&member))
        for (Profile* profile : {style->getPerimProfile(), style->getHoleProfile()})
            if (profile && profile->getProfileKind() != Profile::kKindLibrary)
                carried.push_back(profile);
    return carried;
}

// Before the write-back: an unused member that the copies never share and that holds the name of
// one they bring along goes (a deleted character's face stays behind it), and so does what such a
// member carries (a deleted lathe's style leaves its bevel behind), so that the copy takes the
// recorded names rather than variants of them (the restore gives them their places again). A
// member still in use stays.
void freeNeverSharedNames(SceneX& scene, const std::vector<const MemberRecord*>& writing) {
    std::unordered_set<const SceneMember*> candidates;
    for (const MemberRecord* record : writing)
        for (const MemberRecord::Input& input : record->inputs) {
            SceneMember* holder = scene.findMemberByName(input.name.c_str());
            if (!holder || !isNeverShared(*holder)) continue;
            candidates.insert(holder);
            for (SceneMember* carried : carriedWith(*holder))
                candidates.insert(carried);
        }
    if (candidates.empty()) return;
    deleteUnusedMembersAmong(scene, [&candidates](const SceneMember& member) {
        return candidates.count(&member) > 0;
    });
}

}  // namespace

namespace {

// The names of the brought-along members the document holds, kind by kind in its order.
std::shared_ptr<const std::vector<std::vector<std::string>>> broughtAlongNames(
    const SceneX& document) {
    auto names = std::make_shared<std::vector<std::vector<std::string>>>();
    for (int type : kBroughtAlongKinds) {
        std::vector<std::string>& ofKind = names->emplace_back();
        for (int i = 0; i < document.getMemberCount(type); ++i)
            ofKind.emplace_back(document.getMember(type, i)->getName());
    }
    return names;
}

// After the restore: the brought-along members the state names take its order, ahead of those it
// does not name. A member that came back (dropped unused by a save, or by the write-back) was
// added at the end of its kind.
void restoreBroughtAlongOrder(SceneX& scene, const std::vector<std::vector<std::string>>& names) {
    for (size_t k = 0; k < names.size() && k < std::size(kBroughtAlongKinds); ++k) {
        const int type = kBroughtAlongKinds[k];
        std::vector<SceneMember*> inOrder;
        for (const std::string& name : names[k])
            if (SceneMember* live = scene.findMemberByName(name.c_str());
                live && live->getMemberType() == type)
                inOrder.push_back(live);
        // Moving a member shifts the array: only those out of place move.
        for (size_t i = 0; i < inOrder.size(); ++i)
            if (int(i) >= scene.getMemberCount(type) || scene.getMember(type, int(i)) != inOrder[i])
                scene.insertMember(inOrder[i], type, int(i) - 1);
    }
}

// The brought-along members nothing uses, taken before a restore.
std::unordered_set<const SceneMember*> unusedBroughtAlong(SceneX& scene) {
    std::unordered_set<const SceneMember*> unused;
    deleteUnusedMembersAmong(scene, [&unused](const SceneMember& member) {
        if (isBroughtAlong(member)) unused.insert(&member);
        return false;
    });
    return unused;
}

// After the write-back: the brought-along members that something used before the restore and
// nothing uses now, and whose names the state did not hold (brought along since: by a creation, or
// by the write-back of the reverse state), go. One nothing used before (a material made in the
// editor) stays.
void dropBroughtAlongSince(SceneX& scene, const std::unordered_set<std::string>& held,
                           const std::unordered_set<const SceneMember*>& unusedBefore) {
    deleteUnusedMembersAmong(scene, [&](const SceneMember& member) {
        return isBroughtAlong(member) && held.count(member.getName()) == 0 &&
               unusedBefore.count(&member) == 0;
    });
}

// The brought-along members of the document that none of the recorded members reads, each
// sharing its latest record while that stands for it.
std::vector<SharedMemberRecord> recordLooseMembers(SceneX& document,
                                                   const std::vector<RecordedMember>& recorded,
                                                   LatestMemberRecords& latest,
                                                   MemberTexts& texts) {
    std::unordered_set<std::string_view> read;
    for (const RecordedMember& member : recorded)
        for (const MemberRecord::Input& input : member.record->inputs)
            read.insert(input.name);
    std::vector<SceneMember*> loose;
    for (int type : kBroughtAlongKinds)
        for (int i = 0; i < document.getMemberCount(type); ++i)
            if (SceneMember* member = document.getMember(type, i); !read.count(member->getName()))
                loose.push_back(member);
    std::vector<SharedMemberRecord> records(loose.size());
    std::vector<SceneMember*> changed;
    std::vector<size_t> changedAt;
    for (size_t i = 0; i < loose.size(); ++i) {
        SharedMemberRecord record = latest.find(loose[i]);
        if (record && recordStandsFor(*record, document, *loose[i], texts)) {
            records[i] = std::move(record);
        } else {
            changed.push_back(loose[i]);
            changedAt.push_back(i);
        }
    }
    std::vector<SharedMemberRecord> made = recordMembers(document, changed, texts);
    for (size_t k = 0; k < changed.size(); ++k)
        records[changedAt[k]] = std::move(made[k]);
    for (size_t i = 0; i < loose.size(); ++i)
        latest.note(loose[i], records[i]);
    return records;
}

// After the write-back: the state's loose members that no longer stand as recorded take their
// recorded settings; one the scene no longer holds comes back.
void restoreLooseMembers(SceneX& scene, const std::vector<SharedMemberRecord>& loose,
                         LatestMemberRecords& latest, UndoRestoreNotices& notices) {
    MemberTexts texts;
    std::vector<std::string> written;
    for (const SharedMemberRecord& record : loose) {
        if (!record->copy) continue;
        SceneMember* live = scene.findMemberByName(record->name.c_str());
        if (!live || !recordStandsFor(*record, scene, *live, texts)) {
            written.push_back(record->name);
            if (!live || !assignMemberSettings(*live, *record->copy))
                live = copyRecordedMember(scene, *record->copy, kCopyReplace);
        }
        if (live) latest.note(live, record);
    }
    notices.noteWriteBacks(written);
}

}  // namespace

std::vector<const RecordedMember*> SceneState::members() const {
    std::vector<const RecordedMember*> members;
    for (const SharedRecordedRun& run : runs)
        for (const RecordedMember& member : *run)
            members.push_back(&member);
    return members;
}

void recordSceneState(SceneX& document, UndoEntry& entry, const SceneState* restoring,
                      StandingMembers* standing) {
    LatestMemberRecords& latest = latestMemberRecords(*document.getUndoHistory());
    const std::vector<SceneMember*> members = recordedMembersOf(document);
    std::unordered_map<const MemberRecord*, size_t> restoringPlaces;
    if (restoring && standing) {
        const std::vector<const RecordedMember*> restored = restoring->members();
        restoringPlaces = placesOfRecords(restored);
        standing->live.assign(restored.size(), nullptr);
        standing->parents.assign(restored.size(), nullptr);
    }
    MemberTexts texts;
    std::vector<RecordedMember> recorded(members.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < members.size(); ++i) {
        SceneMember* member = members[i];
        SharedMemberRecord record = latest.find(member);
        if (!record || !recordStandsFor(*record, document, *member, texts)) {
            changed.push_back(i);
            continue;
        }
        // A member whose latest record is the restored state's own stays as it is, when a
        // write-back by that record's name would land on it.
        if (const auto place = restoringPlaces.find(record.get());
            place != restoringPlaces.end() && member->ownsName() &&
            !standing->live[place->second]) {
            standing->live[place->second] = member;
            standing->parents[place->second] = parentOf(member);
        }
        recorded[i].record = std::move(record);
    }
    std::vector<SceneMember*> copied;
    for (size_t i : changed)
        copied.push_back(members[i]);
    std::vector<SharedMemberRecord> made = recordMembers(document, copied, texts);
    for (size_t k = 0; k < changed.size(); ++k)
        recorded[changed[k]].record = std::move(made[k]);
    for (size_t i = 0; i < members.size(); ++i)
        latest.note(members[i], recorded[i].record);
    linkSiblings(members, recorded);
    auto state = std::make_unique<SceneState>();
    state->loose = recordLooseMembers(document, recorded, latest, texts);
    state->runs = latest.shareRuns(recorded);
    state->selected = selectedNames(document);
    state->broughtAlong = broughtAlongNames(document);
    entry.setData(std::move(state));
}

bool sceneStandsAsState(SceneX& document, const SceneState& state) {
    LatestMemberRecords& latest = latestMemberRecords(*document.getUndoHistory());
    const std::vector<SceneMember*> members = recordedMembersOf(document);
    const std::vector<const RecordedMember*> recordedThen = state.members();
    if (members.size() != recordedThen.size()) return false;
    MemberTexts texts;
    std::vector<RecordedMember> now(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        now[i].record = latest.find(members[i]);
        if (now[i].record != recordedThen[i]->record ||
            !recordStandsFor(*now[i].record, document, *members[i], texts))
            return false;
    }
    // The places among siblings, which the texts leave out.
    linkSiblings(members, now);
    for (size_t i = 0; i < members.size(); ++i)
        if (now[i].after != recordedThen[i]->after) return false;
    return true;
}

void restoreSceneState(SceneX& scene, const SceneState& state, StandingMembers standing,
                       UndoRestoreNotices& notices) {
    LatestMemberRecords& latest = latestMemberRecords(*scene.getUndoHistory());
    const std::vector<const RecordedMember*> members = state.members();
    const std::unordered_set<const SceneMember*> unusedBefore = unusedBroughtAlong(scene);
    standing.live.resize(members.size(), nullptr);
    standing.parents.resize(members.size(), nullptr);
    deleteChangedTracks(scene, standing, notices);

    size_t end = 0;
    while (end < members.size() && members[end]->record->copy)
        ++end;
    std::vector<std::string> writtenBack;
    for (size_t i = 0; i < end; ++i)
        if (!standing.live[i]) writtenBack.push_back(members[i]->record->name);
    notices.noteWriteBacks(writtenBack);
    std::vector<const MemberRecord*> writing;
    for (size_t i = 0; i < end; ++i)
        if (!standing.live[i]) writing.push_back(members[i]->record.get());
    freeNeverSharedNames(scene, writing);

    std::vector<SceneMember*> restored;
    std::vector<PlacedNode> written, placed;
    for (size_t i = 0; i < end; ++i) {
        const MemberRecord& record = *members[i]->record;
        SceneMember* live = standing.live[i];
        if (!live) {
            live = copyRecordedMember(scene, *record.copy, kCopyReplace);
            if (!live) continue;
            latest.note(live, members[i]->record);
        }
        restored.push_back(live);
        DAGNode* node = DAGNode::fromMember(live);
        const DAGNode* was = DAGNode::fromMember(record.copy);
        if (!node || !was) continue;
        placed.push_back({node, &record, members[i]->after, was->getParentName()});
        if (!standing.live[i]) written.push_back(placed.back());
    }
    restoreParents(scene, written);
    matchRecordedMembers(scene, restored);
    if (state.broughtAlong) {
        std::unordered_set<std::string> held;
        for (const std::vector<std::string>& ofKind : *state.broughtAlong)
            held.insert(ofKind.begin(), ofKind.end());
        dropBroughtAlongSince(scene, held, unusedBefore);
    }
    restoreLooseMembers(scene, state.loose, latest, notices);
    if (state.broughtAlong) restoreBroughtAlongOrder(scene, *state.broughtAlong);
    restoreChildOrder(placed);
    for (const std::string& name : state.selected)
        if (SceneMember* live = scene.findMemberByName(name.c_str()))
            scene.addToSelection(live, 1, false);
    latest.noteRuns(state.runs);
}
