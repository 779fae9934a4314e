// OrvikObjectManager::linkTextBlocks: every text block of the document gets the structure the rest
// of the program expects of 3D text (its character objects under one text-block null that carries
// the block's common transform and stands on the block's track); blocks of older projects, whose
// characters hang loose under a track's node, are converted on the way.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "core/user_messages.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "text/text_block.h"

namespace {

constexpr const char* kNotLinkedMessage =
    "Some Tolbrent Text Blocks could not be linked.\r\rEditing these text blocks may change their "
    "positions.";
// Rotations (degrees) and scales closer than this count as the same.
constexpr double kSameTransformTolerance = 0.001;

// Where the climb from the first character object up its ancestors ended.
struct Climb {
    bool found = false;             // it ended on a text-block null
    DAGNode* ancestor = nullptr;    // the last ancestor reached (the null when found)
    DAGNode* top = nullptr;         // the ancestor right below the root (the tracks hold it)
    DAGNode* insertBefore = nullptr;  // the null goes just before it in the object array
};

Climb climbFrom(DAGNode& first) {
    Climb climb;
    climb.insertBefore = &first;
    DAGNode* node = &first;
    for (;;) {
        DAGNode* parent = node->getParent();
        if (!parent || parent->isRoot()) {
            climb.ancestor = parent ? parent : node;
            break;
        }
        if (parent->isTextBlockNull()) {
            climb.found = true;
            climb.ancestor = parent;
            break;
        }
        if (parent->getParent() && parent->getParent()->isRoot()) {
            climb.ancestor = parent;
            break;
        }
        node = parent;
        climb.insertBefore = node;
    }
    climb.top = &first;
    while (climb.top->getParent() && !climb.top->getParent()->isRoot())
        climb.top = climb.top->getParent();
    return climb;
}

bool sameComponents(const Vector3& a, const Vector3& b) {
    return std::fabs(a[0] - b[0]) <= kSameTransformTolerance &&
           std::fabs(a[1] - b[1]) <= kSameTransformTolerance &&
           std::fabs(a[2] - b[2]) <= kSameTransformTolerance;
}

// The name made unique in the scene when a live member other than `self` already bears it.
std::string freeName(SceneX& scene, const std::string& name, const SceneMember* self) {
    SceneMember* holder = scene.findMemberByName(name.c_str());
    if (!holder || holder == self) return name;
    char buffer[256];
    makeUniqueSceneName(&scene, name.c_str(), buffer);
    return buffer;
}

// Official name and member name of a block that has no official name yet: the official name is
// the block's member name, the block is renamed after it with " Block".
std::string settleNames(SceneX& scene, TextBlock& block) {
    const AString stored = block.getOfficialName(true);
    if (!stored.isEmpty()) return stored.c_str();
    const std::string official = block.getName();
    block.setName(freeName(scene, official + TextBlock::kNameSuffix, &block).c_str());
    const std::string unique = freeName(scene, official, &block);
    block.setOfficialName(unique.c_str());
    return unique;
}

// The object of the official name when it can serve as the block's text-block null; a new
// text-block null otherwise, under a free name that then becomes the official name.
ObjectP* textBlockNull(SceneX& scene, TextBlock& block, const std::string& official) {
    auto* existing = dynamic_cast<ObjectP*>(
        DAGNode::fromMember(scene.findMember(kMemberTypeObject, official.c_str())));
    if (existing && existing->isTextBlockNull()) {
        existing->setName(official.c_str());
        return existing;
    }
    // Another kind of object bears the name: it is left alone and the null takes a free name.
    const std::string name = existing ? freeName(scene, official, nullptr) : official;
    if (name != official) block.setOfficialName(name.c_str());
    return ObjectP::createNullObject(&scene, name.c_str(), ObjectP::kNullTextBlock);
}

void placeNull(SceneX& scene, TextBlock& block, ObjectP& null, const Climb& climb) {
    null.setOpenHierarchy(false);
    null.getTransform().setOrigin(block.Origin);
    const int before = scene.indexOfMember(climb.insertBefore, kMemberTypeObject);
    if (before >= 0) scene.insertMember(&null, kMemberTypeObject, before - 1);
    if (null.getParent() != climb.ancestor) null.linkParent(climb.ancestor);
}

// The characters go under the null. When they share rotation and scale, the null takes the first
// character's transform and each character keeps only its origin (IsLinked 1); otherwise every
// character keeps its transform (IsLinked 2). False for the latter.
bool adoptCharacters(TextBlock& block, ObjectP& null, const PtrArray<Object*>& characters) {
    for (Object* character : characters)
        character->linkParent(&null);
    const Transform& first = characters[0]->getTransform();
    for (Object* character : characters) {
        const Transform& own = character->getTransform();
        if (!sameComponents(own.getRotate(), first.getRotate()) ||
            !sameComponents(own.getScale(), first.getScale())) {
            block.IsLinked = TextBlock::kNotLinked;
            return false;
        }
    }
    block.IsLinked = TextBlock::kLinked;
    const Vector3 nullOrigin = null.getTransform().getOrigin();
    null.getTransform() = Transform(first.getMatrix(), nullOrigin, first.getTransformOrder(),
                                    first.getRotateOrder());
    for (Object* character : characters) {
        Transform fresh("trs", "xyz");
        fresh.setOrigin(character->getTransform().getOrigin());
        character->getTransform() = fresh;
    }
    return true;
}

bool isBelow(const DAGNode* node, const DAGNode* ancestor) {
    for (const DAGNode* up = node ? node->getParent() : nullptr; up; up = up->getParent())
        if (up == ancestor) return true;
    return false;
}

// An older block's characters on the tracks that hold their top ancestor: the null joins each
// such track under its node, the characters hanging below the track's node go under the null and
// follow it on the track.
void moveOntoTracks(OrvikTrackManager& tracks, ObjectP& null, const DAGNode& top,
                    const PtrArray<Object*>& characters) {
    PtrArray<AnimTrack*> sceneTracks(0, 10);
    OrvikTrackManager::collectSceneTracks(sceneTracks);
    for (int t = 0; t < sceneTracks.count(); ++t) {
        AnimTrack* track = sceneTracks[t];
        if (!track || !track->containsNode(&top, nullptr, -1.0)) continue;
        DAGNode* trackNode = track->getTrackNode();
        if (trackNode && null.getParent() != trackNode) null.linkParent(trackNode);
        PtrArray<DAGNode*> moved(0, 10);
        moved.append(&null);
        tracks.moveNodesToTrack(t, moved, nullptr, false, true);

        PtrArray<DAGNode*> nodes(0, 10);
        for (Object* character : characters) {
            if (trackNode && !isBelow(character, trackNode)) continue;
            // The ancestors between the character and the null's place go on the track too.
            for (DAGNode* up = character->getParent(); up && up != trackNode && up != &null;
                 up = up->getParent())
                if (nodes.indexOf(up) < 0) nodes.append(up);
            if (character->getParent() != &null) character->linkParent(&null);
            nodes.append(character);
        }
        if (nodes.count() == 0) continue;
        tracks.moveNodesToTrack(t, nodes, &null, false, true);
        tracks.recordTweaks(false, true, false, &nodes, nullptr, false);
    }
}

}  // namespace

void OrvikObjectManager::linkTextBlocks() {
    SceneX* scene = documentScene();
    if (!scene) return;
    int notLinked = 0;
    for (int i = getTextBlockCount(scene) - 1; i >= 0; --i) {
        // Deleting a block takes its editor with it: the index is held to what is left.
        i = std::min(i, getTextBlockCount(scene) - 1);
        if (i < 0) break;
        TextBlock* block = getTextBlock(scene, i);
        if (!block || !block->hasEditorTextBlock()) continue;

        std::unique_ptr<PtrArray<Object*>> characters(collectTextObjectsByBlockName(*block));
        if (characters->count() == 0) {
            delete block;
            continue;
        }
        const Climb climb = climbFrom(*(*characters)[0]);
        SceneMember* named =
            scene->findMember(kMemberTypeObject, block->getOfficialName(true).c_str());
        if (named && climb.found) continue;

        const std::string official = settleNames(*scene, *block);
        ObjectP* null = textBlockNull(*scene, *block, official);
        placeNull(*scene, *block, *null, climb);
        if (block->IsLinked == TextBlock::kLinkNeverSet &&
            !adoptCharacters(*block, *null, *characters))
            ++notLinked;
        if (climb.found) continue;
        if (OrvikTrackManager* tracks = appTrackManager())
            moveOntoTracks(*tracks, *null, *climb.top, *characters);
    }
    if (notLinked > 0) showMessage(kNotLinkedMessage);
}
