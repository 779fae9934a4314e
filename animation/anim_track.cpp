// The track record: construction, copying and destruction, the keyword block, the display
// states and the segment list with its lookups by frame, insertion and removal.

#include "animation/anim_track.h"

#include <algorithm>
#include <cstring>

#include "animation/anim_globals.h"
#include "animation/anim_group.h"
#include "animation/anim_pose.h"
#include "animation/anim_scene_lookup.h"
#include "animation/anim_track_segment.h"
#include "animation/anim_transition.h"
#include "animation/fragmentation_params.h"
#include "animation/track_change_notices.h"
#include "core/change_notices.h"
#include "core/command_io.h"
#include "core/dag_node.h"
#include "core/keyword_fields.h"
#include "core/scene_x.h"
#include "objects/warps/warp_instance.h"

namespace {

constexpr int kClassTokenSize = 65;  // a "begin" class name: at most 64 characters

const char* const kTrackTypeNames[] = {"object", "camera", "light", "warp"};
const char* const kOnOffNames[] = {"on", "off"};
const char* const kSoloNames[] = {"on", "off", "ghost"};

// The name of a value from a list, or null for a value outside it.
template <size_t N>
const char* nameOfValue(const char* const (&names)[N], int value) {
    return value >= 0 && value < int(N) ? names[value] : nullptr;
}

// Writes `keyword "<name>"` for a value that has a name; nothing otherwise.
template <size_t N>
int writeNamed(CommandIO& io, const char* keyword, const char* const (&names)[N], int value) {
    const char* name = nameOfValue(names, value);
    return name ? writeField(io, keyword, name) : 0;
}

bool covers(const AnimTrackSegment* segment, int frame) {
    return segment->getFrameStart() <= frame &&
           int64_t(frame) <= int64_t(segment->getFrameStart()) + segment->getDuration() - 1;
}

int64_t lastFrameOf(const AnimTrackSegment* segment) {
    return int64_t(segment->getFrameStart()) + segment->getDuration() - 1;
}

}  // namespace

// ------------------------------------------------------------------------ construction

AnimTrack::AnimTrack(Scene* scene, const char* name, int trackType)
    : SceneMember(scene, kMemberTypeTrack, name) {
    registerCommands();
    trackType_ = trackType;
}

AnimTrack::AnimTrack(Scene* scene, const char* name, const AnimTrack& source)
    : SceneMember(scene, name, source) {
    registerCommands();
    copyContents(source, true);
}

AnimTrack::AnimTrack(Scene* target, const AnimTrack& source, int copyMode)
    : SceneMember(target, source, copyMode) {
    registerCommands();
    copyContents(source, true);
}

AnimTrack::~AnimTrack() {
    warpInstance_.reset();
    Scene* scene = getScene();
    // While the scene is torn down it deletes the group nodes itself, and the hierarchy is gone.
    if (scene && !scene->isTearingDown()) {
        // One record per distinct group node; the members go back under the root and the nodes
        // are deleted, last gathered first.
        PtrArray<AnimGroup*> groups;
        PtrArray<DAGNode*> nodes;
        for (AnimTrackSegment* segment : segments_) {
            for (AnimGroup* group : segment->getGroups()) {
                DAGNode* node = group->getGroupNode();
                if (nodes.indexOf(node) >= 0) continue;
                nodes.append(node);
                groups.append(group);
            }
        }
        for (int i = groups.count() - 1; i >= 0; --i) {
            groups[i]->unparentMembers();
            if (DAGNode* node = groups[i]->getGroupNode()) deleteSceneMemberAnnounced(node);
        }
    }
    deleteSegments();
}

void AnimTrack::registerCommands() {
    static const bool registered = [this] {
        SceneMember::registerCommands();
        registerCommand(this, "begin", &readBegin);
        registerCommand(this, "trackType", &readTrackType,
                        +[](CommandIO& io, AnimTrack& t, const char* keyword) {
                            return writeNamed(io, keyword, kTrackTypeNames, t.trackType_);
                        });
        registerCommand(this, "vis", &readVis, +[](CommandIO& io, AnimTrack& t, const char* k) {
            return writeNamed(io, k, kOnOffNames, t.vis_);
        });
        registerCommand(this, "solo", &readSolo, +[](CommandIO& io, AnimTrack& t, const char* k) {
            return writeNamed(io, k, kSoloNames, t.solo_);
        });
        registerCommand(this, "lock", &readLock, +[](CommandIO& io, AnimTrack& t, const char* k) {
            return writeNamed(io, k, kOnOffNames, t.lock_);
        });
        registerCommand(this, "animType", &readAnimType,
                        +[](CommandIO& io, AnimTrack& t, const char* keyword) {
                            const char* name = t.animType_ == kPerTrack     ? "per_track"
                                               : t.animType_ == kPerSegment ? "per_segment"
                                                                            : nullptr;
                            return name ? writeField(io, keyword, name) : 0;
                        });
        registerCommand(this, "trackNode", &readTrackNodeLine,
                        +[](CommandIO& io, AnimTrack& t, const char* keyword) {
                            return writeField(io, keyword, t.trackNode_.getName());
                        });
        registerCommand(this, "associatedObject", &readAssociatedObject,
                        +[](CommandIO& io, AnimTrack& t, const char* keyword) {
                            int r = 0;
                            for (const NameRef& name : t.associatedObjects_) {
                                if (writeField(io, keyword, name.getName()) != 0) r = -1;
                            }
                            return r;
                        });
        registerCommand(this, "end", &readBlockEnd);
        return true;
    }();
    (void)registered;
}

NameHashTable* AnimTrack::nameTable() const {
    Scene* scene = getScene();
    return scene ? scene->getNameTable() : nullptr;
}

int AnimTrack::frameOf(double time) {
    return truncateToInt32(time);
}

AnimTrackSegment* AnimTrack::makeSegment(bool transition) const {
    Scene* scene = getScene();
    if (transition) return new AnimTransition(scene, trackType_);
    return new AnimPose(scene, trackType_);
}

void AnimTrack::deleteSegments() {
    for (int i = segments_.count() - 1; i >= 0; --i)
        delete segments_[i];
    segments_.setCount(0);
}

// ------------------------------------------------------------------------ copying

AnimTrack& AnimTrack::operator=(const AnimTrack& other) {
    if (&other != this) copyContents(other, true);
    return *this;
}

void AnimTrack::copyContents(const AnimTrack& other, bool copyWarp) {
    if (copyWarp && other.warpInstance_) {
        if (!warpInstance_) warpInstance_ = std::make_unique<WarpInstance>();
        *warpInstance_ = *other.warpInstance_;
    }
    deleteSegments();
    associatedObjects_.setCount(0);
    cameras_.setCount(0);
    selected_ = other.selected_;
    vis_ = other.vis_;
    solo_ = other.solo_;
    lock_ = other.lock_;
    animType_ = other.animType_;
    trackType_ = other.trackType_;
    // Re-entered by name, so a track copied into another scene names the nodes of the same names
    // there.
    NameHashTable* table = nameTable();
    trackNode_.set(table, other.trackNode_.getName());
    for (const NameRef& name : other.associatedObjects_)
        associatedObjects_.appendName(table, name.getName());
    for (const NameRef& name : other.cameras_)
        cameras_.appendName(table, name.getName());
    for (AnimTrackSegment* source : other.segments_) {
        AnimTrackSegment* copy = makeSegment(source->isTransition());
        if (source->isTransition()) {
            static_cast<AnimTransition*>(copy)->copyFrom(*static_cast<AnimTransition*>(source));
        } else {
            static_cast<AnimPose*>(copy)->copyFromScene(*static_cast<AnimPose*>(source));
        }
        segments_.append(copy);
    }
}

// ------------------------------------------------------------------------ member operations

int AnimTrack::writeCommands(CommandIO& io) {
    int r = writeFields(io, *this);
    for (AnimTrackSegment* segment : segments_) {
        if (writeBlock(segment, io) != 0 && r == 0) r = -1;
    }
    return r;
}

void AnimTrack::appendUnwrittenState(std::string& out) const {
    out += selected_ ? 'S' : 's';
    for (const AnimTrackSegment* segment : segments_) {
        out += segment->isSelected() ? 'S' : 's';
        out += segment->isCurrent() ? 'C' : 'c';
    }
}

void AnimTrack::markInUse() {
    setInUse(true);
    if (animType_ != kPerSegment) return;
    for (AnimTrackSegment* segment : segments_)
        segment->markElementNodesInUse();
}

// ------------------------------------------------------------------------ display states

void AnimTrack::setVisState(int value) {
    if (vis_ != value) announceChange(ChangeKind::tracks);
    vis_ = value;
    if (DAGNode* node = getTrackNode()) node->setVisible(value == kStateOn);
}

int AnimTrack::getVisState() const {
    if (const DAGNode* node = getTrackNode()) return node->isVisible(true) ? kStateOn : kStateOff;
    return vis_;
}

void AnimTrack::setSoloState(int value) {
    if (solo_ != value) announceChange(ChangeKind::tracks);
    solo_ = value;
    if (DAGNode* node = getTrackNode()) {
        node->setSolo(value == kStateOn);
        node->setSoloGhost(value == kStateGhost);
    }
}

int AnimTrack::getSoloState() const {
    if (const DAGNode* node = getTrackNode()) {
        if (node->isSoloGhost(true)) return kStateGhost;
        return node->isSolo(true) ? kStateOn : kStateOff;
    }
    return solo_;
}

void AnimTrack::setLockState(int value) {
    if (lock_ != value) announceChange(ChangeKind::tracks);
    lock_ = value;
    if (DAGNode* node = getTrackNode()) node->setLocked(value != kStateOff);
}

int AnimTrack::getLockState() const {
    if (const DAGNode* node = getTrackNode()) return node->isLocked(true) ? kStateOn : kStateOff;
    return lock_;
}

// ------------------------------------------------------------------------ names and fields

DAGNode* AnimTrack::getTrackNode() const {
    return DAGNode::fromMember(trackNode_.getValueAs<SceneMember>());
}

void AnimTrack::setTrackNode(const NameRef& name) {
    setTrackNodeName(name.getName());
}

void AnimTrack::setTrackNode(const DAGNode* node) {
    setTrackNodeName(node ? node->getName() : "");
}

void AnimTrack::setTrackNodeName(const char* name) {
    if (std::strcmp(trackNode_.getName(), name ? name : "") == 0) return;
    trackNode_.set(nameTable(), name);
    announceChange(ChangeKind::tracks);
}

const char* AnimTrack::getDisplayName() const {
    if (const DAGNode* node = getTrackNode()) return node->getName();
    return getName();
}

void AnimTrack::rename(const char* newName) {
    if (!newName) return;
    DAGNode* node = getTrackNode();
    if (!node) {
        setName(newName);
        return;
    }
    node->setName(newName);
    char own[kNameBufferSize];
    std::snprintf(own, sizeof own, "%s%s", newName, kNameSuffix);
    setName(own);
}

void AnimTrack::setWarpInstance(std::unique_ptr<WarpInstance> warp) {
    warpInstance_ = std::move(warp);
}

int AnimTrack::getVersionMajor() const {
    return segments_.isEmpty() ? 0 : segments_[0]->getVersionMajor();
}

int AnimTrack::getVersionMinor() const {
    return segments_.isEmpty() ? 0 : segments_[0]->getVersionMinor();
}

bool AnimTrack::isFragmentationEnabled() const {
    return !segments_.isEmpty() && segments_[0]->getFragmentationParams().Enabled != 0;
}

void AnimTrack::setFragmentationParams(const FragmentationParams& params) {
    for (AnimTrackSegment* segment : segments_)
        segment->getFragmentationParams() = params;
    announceChange(ChangeKind::tracks);
}

// ------------------------------------------------------------------------ segment list

AnimTrackSegment* AnimTrack::getSegment(int i) const {
    return i >= 0 && i < segments_.count() ? segments_[i] : nullptr;
}

int AnimTrack::indexOfSegment(const AnimTrackSegment* segment) const {
    for (int i = 0; i < segments_.count(); ++i) {
        if (segments_[i] == segment) return i;
    }
    return -1;
}

AnimTrackSegment* AnimTrack::findSegmentAtFrame(int frame, bool searchBackward, int* outIndex,
                                                const AnimTrackSegment* exclude) const {
    auto found = [outIndex](AnimTrackSegment* segment, int index) {
        if (outIndex) *outIndex = index;
        return segment;
    };
    if (outIndex) *outIndex = -1;
    const int n = segments_.count();
    if (n > 0 && segments_[0]->getFrameStart() > frame) return found(segments_[0], 0);
    int stoppedAt = -1;
    for (int i = 0; i < n; ++i) {
        AnimTrackSegment* segment = segments_[i];
        if (segment->getFrameStart() > frame) {
            stoppedAt = i;
            break;
        }
        if (segment != exclude && covers(segment, frame)) return found(segment, i);
    }
    if (stoppedAt >= 0) {
        if (!searchBackward) {
            for (int i = stoppedAt; i < n; ++i) {
                if (segments_[i] != exclude) return found(segments_[i], i);
            }
        } else {
            for (int i = stoppedAt - 1; i >= 0; --i) {
                if (segments_[i] != exclude && lastFrameOf(segments_[i]) < frame)
                    return found(segments_[i], i);
            }
        }
    }
    if (searchBackward) {
        for (int i = n - 1; i >= 0; --i) {
            if (segments_[i] == exclude) continue;
            if (lastFrameOf(segments_[i]) < frame) return found(segments_[i], i);
            break;
        }
    }
    return nullptr;
}

AnimTrackSegment* AnimTrack::findSegmentAtTime(double time, bool searchBackward,
                                               int* outIndex) const {
    return findSegmentAtFrame(frameOf(time), searchBackward, outIndex);
}

AnimTrackSegment* AnimTrack::getSegmentCovering(int frame, int* outIndex) const {
    for (int i = 0; i < segments_.count(); ++i) {
        if (covers(segments_[i], frame)) {
            if (outIndex) *outIndex = i;
            return segments_[i];
        }
    }
    if (outIndex) *outIndex = -1;
    return nullptr;
}

AnimTrackSegment* AnimTrack::getPoseAtFrame(int frame) const {
    if (segments_.isEmpty()) return nullptr;
    if (frame < segments_[0]->getFrameStart()) return segments_[0];
    int index = -1;
    AnimTrackSegment* segment = getSegmentCovering(frame, &index);
    if (!segment) return segments_[segments_.count() - 1];
    return segment->isTransition() ? getSegment(index - 1) : segment;
}

void AnimTrack::appendPose() {
    segments_.append(makeSegment(false));
    announceChange(ChangeKind::tracks);
}

void AnimTrack::appendTransition() {
    segments_.append(makeSegment(true));
    announceChange(ChangeKind::tracks);
}

int AnimTrack::insertSegment(const PtrArray<DAGNode*>& objects, const PtrArray<DAGNode*>& cameras,
                             int kind, int startFrame, int endFrame, AnimTrackSegment** outSplit,
                             int* outSplitIndex) {
    if (outSplit) *outSplit = nullptr;
    if (outSplitIndex) *outSplitIndex = -1;
    if (kind != kPoseKind && kind != kTransitionKind) return -1;
    announceChange(ChangeKind::tracks);

    // 1. The segment under the start, the one before it and the one at the end.
    int iC = -1, iB = -1;
    getSegmentCovering(startFrame, &iC);
    AnimTrackSegment* B = findSegmentAtFrame(startFrame, true, &iB);
    AnimTrackSegment* E = findSegmentAtFrame(endFrame, false);

    // 2. A range inside one segment shortens it, moves it on or splits it in two.
    if (B && B == E && covers(B, startFrame) && covers(B, endFrame)) {
        const int bStart = B->getFrameStart();
        const int64_t bLast = lastFrameOf(B);
        if (bStart == startFrame && bLast == endFrame) {
            // The new segment is clipped to nothing in front of B; the row code removes it.
            if (outSplitIndex) *outSplitIndex = iB;
        } else if (bStart == startFrame) {
            // The rest after the range keeps its former last frame.
            B->setFrameStart(endFrame + 1);
            B->setDuration(int(bLast - endFrame));
        } else if (bLast == endFrame) {
            B->setDuration(startFrame - bStart);
        } else {
            AnimTrackSegment* R = makeSegment(B->isTransition());
            R->assign(*B);
            segments_.insertAfter(R, iB);
            B->setDuration(startFrame - bStart);
            R->setFrameStart(endFrame + 1);
            R->setDuration(int(bLast - endFrame));
            B->setNeedsUpdate(true);
            R->setNeedsUpdate(true);
            if (outSplit) *outSplit = R;
            if (outSplitIndex) *outSplitIndex = iB + 1;
        }
    }

    // 3. The neighbours; the new segment ends before the next one.
    AnimTrackSegment* P = findSegmentAtFrame(startFrame - 1, true);
    int iN = -1;
    AnimTrackSegment* N = findSegmentAtFrame(startFrame, false, &iN);
    if (!N) iN = segments_.count();
    if (N && endFrame > N->getFrameStart() - 1) endFrame = N->getFrameStart() - 1;

    // 4. The segment itself; a range clipped away leaves it empty rather than negative.
    AnimTrackSegment* S = makeSegment(kind == kTransitionKind);
    S->setFrameStart(startFrame);
    S->setDuration(int(std::max<int64_t>(0, int64_t(endFrame) - startFrame + 1)));
    S->setNeedsUpdate(true);

    if (kind == kTransitionKind) {
        // 5. A transition takes the elements of its neighbour.
        if (P) {
            S->copyElementsFrom(*P);
        } else if (N) {
            S->copyElementsFrom(*N);
            N->setAllInherited();
            S->replaceGroupNodes();
        } else {
            S->setObjectElements(objects);
        }
    } else {
        // 6. A pose: the transitions beside the segment it lands in are prepared again.
        if (AnimTrackSegment* before = getSegment(iC - 1); before && iC > 0 && before->isTransition())
            before->setNeedsUpdate(true);
        if (AnimTrackSegment* after = getSegment(iC + 1); after && after->isTransition())
            after->setNeedsUpdate(true);
        auto* pose = static_cast<AnimPose*>(S);
        if (P && objects.count() > 0) {
            pose->copyElementStructure(*P);
        } else if (N && objects.count() > 0) {
            pose->copyElementStructure(*N);
            N->setAllInherited();
        } else {
            pose->setObjectElements(objects);
            pose->setCameraElements(cameras);
        }
        pose->captureStart();
        // The new pose takes its seeds now rather than at its first copy, so that every copy
        // of it, an undo state's included, gives back the same pose.
        pose->getPoseSettings().drawMissingSeeds();
    }

    // 7.
    S->setAllInherited();
    segments_.insertAfter(S, iN - 1);
    return iN;
}

void AnimTrack::removeSegmentAt(int i) {
    if (i < 0 || i >= segments_.count()) return;
    AnimTrackSegment* segment = segments_[i];
    segments_.remove(i);
    delete segment;
    announceChange(ChangeKind::tracks);
}

AnimTrackSegment* AnimTrack::takeSegmentAt(int i) {
    if (i < 0 || i >= segments_.count()) return nullptr;
    AnimTrackSegment* segment = segments_[i];
    segments_.remove(i);
    announceChange(ChangeKind::tracks);
    return segment;
}

void AnimTrack::insertSegmentAt(AnimTrackSegment* segment, int i) {
    if (!segment) return;
    segments_.insertAfter(segment, std::clamp(i, 0, segments_.count()) - 1);
    announceChange(ChangeKind::tracks);
}

// ------------------------------------------------------------------------ keywords

int AnimTrack::readBegin(CommandIO& io, AnimTrack& track) {
    char name[kClassTokenSize];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (std::strcmp(name, AnimPose::kClassName) == 0) {
        track.appendPose();
    } else if (std::strcmp(name, AnimTransition::kClassName) == 0) {
        track.appendTransition();
    } else {
        io.recordError("A track holds no \"%s\" block.", name);
        return -1;
    }
    AnimTrackSegment* segment = track.segments_[track.segments_.count() - 1];
    // Older files have no "animVersion" line: what they hold is version 3 data.
    segment->setVersion(3, 0);
    return io.pushTarget(segment);
}

int AnimTrack::readTrackType(CommandIO& io, AnimTrack& track) {
    char token[kNameBufferSize];
    if (io.readToken(token, sizeof token) < 0) return -1;
    if (std::strcmp(token, "camera") == 0) {
        track.trackType_ = kCameraTrack;
    } else if (std::strcmp(token, "warp") == 0) {
        track.trackType_ = kWarpTrack;
    } else if (std::strcmp(token, "light") == 0) {
        track.trackType_ = kLightTrack;
    } else {
        track.trackType_ = kObjectTrack;
    }
    return 0;
}

int AnimTrack::readTrackNodeLine(CommandIO& io, AnimTrack& track) {
    char name[kNameBufferSize];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (DAGNode* node = animlookup::findObject(track.getScene(), name)) track.setTrackNode(node);
    return 0;
}

int AnimTrack::readAssociatedObject(CommandIO& io, AnimTrack& track) {
    char name[kNameBufferSize];
    if (io.readToken(name, sizeof name) < 0) return -1;
    DAGNode* node = animlookup::findObject(track.getScene(), name);
    if (!node && io.presetMode()) node = animlookup::makePlaceholderObject(track.getScene(), name);
    if (!node) return 0;
    PtrArray<DAGNode*> nodes;
    nodes.append(node);
    track.addAssociatedObjects(nodes, nullptr, true);
    return 0;
}

// A row state word: "off", "ghost" where the state has it, anything else on. -1 when no word.
int AnimTrack::readStateWord(CommandIO& io, bool ghostAllowed) {
    char token[kNameBufferSize];
    if (io.readToken(token, sizeof token) < 0) return -1;
    if (std::strcmp(token, "off") == 0) return kStateOff;
    if (ghostAllowed && std::strcmp(token, "ghost") == 0) return kStateGhost;
    return kStateOn;
}

int AnimTrack::readVis(CommandIO& io, AnimTrack& track) {
    const int state = readStateWord(io, false);
    if (state < 0) return -1;
    track.setVisState(state);
    return 0;
}

int AnimTrack::readSolo(CommandIO& io, AnimTrack& track) {
    const int state = readStateWord(io, true);
    if (state < 0) return -1;
    track.setSoloState(state);
    return 0;
}

int AnimTrack::readLock(CommandIO& io, AnimTrack& track) {
    const int state = readStateWord(io, false);
    if (state < 0) return -1;
    track.setLockState(state);
    return 0;
}

int AnimTrack::readAnimType(CommandIO& io, AnimTrack& track) {
    char token[kNameBufferSize];
    if (io.readToken(token, sizeof token) < 0) return -1;
    track.animType_ = std::strcmp(token, "per_segment") == 0 ? kPerSegment : kPerTrack;
    return 0;
}

// ------------------------------------------------------------------------ registration

AnimTrack* asTrack(SceneMember* member) {
    return dynamic_cast<AnimTrack*>(member);
}

void registerAnimTrackClass() {
    registerMemberClass(AnimTrack::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new AnimTrack(&scene, nullptr, AnimTrack::kObjectTrack);
    });
}
