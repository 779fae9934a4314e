#include "document/undo_restore_notices.h"

#include "core/dag_node.h"
#include "core/name_ref.h"
#include "core/scene_x.h"

namespace {

const DAGNode* nodeParentOf(SceneMember* member) {
    const DAGNode* node = DAGNode::fromMember(member);
    return node ? node->getParent() : nullptr;
}

template <typename Visit>
void forEachMemberOf(const SceneX& scene, Visit visit) {
    for (int type = 0; type < kMemberTypeCount; ++type)
        for (int i = 0; i < scene.getMemberCount(type); ++i)
            visit(scene.getMember(type, i));
}

// The kinds an action may list that concern the scene as a whole rather than a member.
constexpr ChangeKind kSceneWideKinds[] = {
    ChangeKind::currentFrame, ChangeKind::timelineSelection, ChangeKind::animationSettings,
    ChangeKind::cameraView,   ChangeKind::renderSettings,
};

}  // namespace

UndoRestoreNotices::UndoRestoreNotices(SceneX& scene, UndoChangeKinds changes)
    : scene_(scene), listened_(scene.getAnnouncer() != nullptr), changes_(changes) {
    if (!listened_) return;
    for (int i = 0; i < scene.getSelectionCount(); ++i)
        selection_.push_back(scene.getSelected(i));
    forEachMemberOf(scene_, [this](SceneMember* member) {
        memberOrder_.push_back(member);
        members_[member] = placeOf(member);
    });
}

void UndoRestoreNotices::noteWriteBack(const char* name) {
    SceneMember* holder = scene_.findMemberByName(name);
    writeBacks_.push_back({name, holder, nodeParentOf(holder)});
}

void UndoRestoreNotices::noteWriteBacks(const NameRefArray& names) {
    if (!listened_) return;
    for (int i = 0; i < names.count() && !names[i].isEmpty(); ++i)
        noteWriteBack(names[i].getName());
}

void UndoRestoreNotices::noteWriteBacks(const std::vector<std::string>& names) {
    if (!listened_) return;
    for (const std::string& name : names)
        noteWriteBack(name.c_str());
}

void UndoRestoreNotices::noteTracksReplaced() {
    if (!listened_) return;
    std::vector<SceneMember*> tracks;
    for (int i = 0; i < scene_.getMemberCount(kMemberTypeTrack); ++i)
        tracks.push_back(scene_.getMember(kMemberTypeTrack, i));
    noteTracksReplaced(tracks);
}

void UndoRestoreNotices::noteTracksReplaced(const std::vector<SceneMember*>& tracks) {
    if (!listened_) return;
    tracksReplaced_ = true;
    replaced_.insert(tracks.begin(), tracks.end());
}

void UndoRestoreNotices::noteRenamed(const SceneMember& member) {
    if (listened_) renamed_.push_back(&member);
}

UndoRestoreNotices::Place UndoRestoreNotices::placeOf(SceneMember* member) {
    const DAGNode* parent = nodeParentOf(member);
    return {parent, parent ? parent->indexOfChild(DAGNode::fromMember(member)) : -1};
}

bool UndoRestoreNotices::isNew(const SceneMember* member) const {
    return !members_.count(member) || replaced_.count(member);
}

void UndoRestoreNotices::announceMemberChanges(const SceneMember& member) {
    switch (member.getMemberType()) {
        case kMemberTypeTrack:
            scene_.announce(ChangeKind::tracks, &member);
            return;
        case kMemberTypeAnimGlobals:
            scene_.announce(ChangeKind::animationSettings);
            return;
        default:
            break;
    }
    const bool node = DAGNode::fromMember(const_cast<SceneMember*>(&member)) != nullptr;
    for (ChangeKind kind : {ChangeKind::transform, ChangeKind::visibility})
        if (node && changes_.has(kind)) scene_.announce(kind, &member);
    // A member that is no node (a text block, a profile, a material) has no other kind of change:
    // written back, it is told as looking different whatever the action was (a deletion of a
    // character writes its text back too).
    if (changes_.has(ChangeKind::appearance) || !node)
        scene_.announce(ChangeKind::appearance, &member);
}

void UndoRestoreNotices::announceWriteBack(const WriteBack& noted) {
    SceneMember* live = scene_.findMemberByName(noted.name.c_str());
    if (!live || live != noted.before || isNew(live)) return;  // added: announced as such
    announceMemberChanges(*live);
    if (DAGNode::fromMember(live) && nodeParentOf(live) != noted.parentBefore)
        scene_.announce(ChangeKind::hierarchy, live);
}

// Compares the noted members with those of the scene now: by address only, since a noted member
// may be gone. Removals first, so that a listener meets an address that was reused as new.
void UndoRestoreNotices::announceMembershipChanges() {
    std::unordered_set<const SceneMember*> live;
    forEachMemberOf(scene_, [&](SceneMember* member) { live.insert(member); });
    for (const SceneMember* member : memberOrder_)
        if (!live.count(member) || replaced_.count(member))
            scene_.announce(ChangeKind::memberRemoved, member);
    forEachMemberOf(scene_, [&](SceneMember* member) {
        if (isNew(member))
            scene_.announce(ChangeKind::memberAdded, member);
        else if (DAGNode::fromMember(member) && placeOf(member) != members_.at(member))
            scene_.announce(ChangeKind::hierarchy, member);
    });
}

void UndoRestoreNotices::announce() {
    ChangeAnnouncer* announcer = scene_.getAnnouncer();
    if (!listened_ || !announcer) return;
    announceMembershipChanges();
    for (const WriteBack& noted : writeBacks_)
        announceWriteBack(noted);
    if (!writeBacks_.empty())
        for (ChangeKind kind : kSceneWideKinds)
            if (changes_.has(kind)) scene_.announce(kind);
    if (tracksReplaced_) scene_.announce(ChangeKind::tracks);
    for (const SceneMember* member : renamed_)
        scene_.announce(ChangeKind::renamed, member);

    bool sameSelection = int(selection_.size()) == scene_.getSelectionCount();
    for (size_t i = 0; sameSelection && i < selection_.size(); ++i)
        sameSelection = scene_.getSelected(int(i)) == selection_[i];
    if (!sameSelection) scene_.announce(ChangeKind::selection);
    announcer->announce(ChangeKind::documentState);
}
