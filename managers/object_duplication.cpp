// Deleting and duplicating the selected objects (the Edit menu, the Object Controls panel, the
// layer list, the track manager, the fragmenter).
//
// Deleting takes the selection out of its tracks and the scene through the text-aware deletion
// (deleteSelectedTextCharacters), so that a deleted character also leaves its text block.
//
// Duplicating copies each of the selected objects by the way it lives in the scene: an object at
// the top of the scene is its own track's node and goes with a copy of that track; a nested
// object is copied and pasted through the clipboard onto the target row; a text character stands
// for its whole text, which is copied as a new text block and built into new characters that
// keep the source characters' styles and outlines.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/dag_node.h"
#include "core/errors.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "core/undo_actions.h"
#include "document/object_scrap.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "managers/document_tracks.h"
#include "managers/manager_services.h"
#include "managers/new_object_target.h"
#include "managers/orvik_object_manager.h"
#include "managers/text_window_services.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

constexpr const char* kTextBlockBaseName = "TextBlock";

// The scene's selection as name handles, in selection order (handles stay safe when a member
// goes while the list is used).
NameRefArray selectionHandles(SceneX& scene) {
    NameRefArray handles(0, 10);
    for (SceneMember* member : scene.getSelectionList())
        handles.append(member->getNameRef());
    return handles;
}

// The selected objects copied to the clipboard, then pasted into the document: the copies, in
// the clipboard's order.
std::vector<Object*> copyAndPasteSelection(SceneX& document, ObjectScrap& clipboard) {
    ScrapObjectList selected(0, 10);
    for (SceneMember* member : document.getSelectionList())
        if (Object* object = Object::fromMember(member)) selected.append(object);
    if (selected.count() == 0) return {};
    clipboard.copyObjects(selected);
    ScrapObjectList pasted(0, 10);
    clipboard.pasteObjects(pasted, document, false);
    return {pasted.begin(), pasted.end()};
}

// The pasted copies that hang at the top of what was pasted (their children follow them).
PtrArray<DAGNode*> pastedRoots(const std::vector<Object*>& pasted) {
    PtrArray<DAGNode*> roots(0, 10);
    for (Object* copy : pasted) {
        bool underCopy = false;
        for (Object* other : pasted)
            underCopy = underCopy || (other != copy && copy->getParent() == other);
        if (!underCopy) roots.append(copy);
    }
    return roots;
}

void selectWithDescendants(SceneX& scene, DAGNode& node) {
    scene.addToSelection(&node, 1, true, true);
    NameRefArray descendants(0, 10);
    collectDescendantNodes(&node, descendants);
    for (const NameRef& handle : descendants)
        if (auto* member = handle.getValueAs<SceneMember>()) scene.addToSelection(member, 1, true);
}

// True when an ancestor of the member is selected.
bool hasSelectedAncestor(SceneX& scene, SceneMember& member) {
    auto* node = DAGNode::fromMember(&member);
    for (DAGNode* up = node ? node->getParent() : nullptr; up; up = up->getParent())
        if (scene.isInSelection(up)) return true;
    return false;
}

// The names of a text block's copy: the official name from "TextBlock", the member name that
// name with " Block", each made unique in the scene.
struct CopiedBlockNames {
    char official[Scene::kNameBufferSize] = {};
    char member[Scene::kNameBufferSize] = {};
    explicit CopiedBlockNames(SceneX& scene) {
        makeUniqueSceneName(&scene, kTextBlockBaseName, official);
        char base[Scene::kNameBufferSize + 8];
        std::snprintf(base, sizeof base, "%s%s", official, TextBlock::kNameSuffix);
        base[Scene::kNameBufferSize - 1] = '\0';
        makeUniqueSceneName(&scene, base, member);
    }
};

// The fonts of the texts among the nodes resolved without a question, each block once, before
// their characters are taken out of them.
void resolveFontsOfTexts(const NameRefArray& nodes) {
    std::vector<TextBlock*> blocks;
    for (const NameRef& handle : nodes) {
        TextBlock* block = nullptr;
        if (!isTextObject(handle.getValueAs<SceneMember>(), &block) || !block) continue;
        if (std::find(blocks.begin(), blocks.end(), block) != blocks.end()) continue;
        blocks.push_back(block);
        textWindowServices().checkTextBlockFonts(*block, false);
    }
}

// The end of every duplication: the tracks' groups and every track brought
// up to date, then the panels.
void finishDuplication(OrvikObjectManager& manager) {
    if (OrvikTrackManager* tracks = appTrackManager()) {
        tracks->syncAllTrackGroups();
        tracks->recomputeTracks(nullptr);
    }
    manager.refreshAfterEdit(true, true);
    manager.updateSelection(false);
}

}  // namespace

// ---------------------------------------------------------------- deleting

void OrvikObjectManager::deleteSelection(EmptiedTracks emptiedTracks, bool textAware,
                                         bool recordUndo) {
    SceneX* scene = documentScene();
    if (scene && scene->getFirstSelected()) {
        NameRefArray nodes(0, 10);
        expandToSelectableNodes(nodes, selectionHandles(*scene), false);
        OrvikTrackManager* tracks = appTrackManager();
        const bool ask = emptiedTracks == EmptiedTracks::askFirst;
        if (ask && textAware) resolveFontsOfTexts(nodes);
        const bool confirmed = !ask || !tracks || tracks->confirmTrackRemovals(-1, nodes, true);
        if (confirmed) {
            // The user was told (by the question here or by the caller's own) that these tracks
            // would go with their objects: they do, and no other.
            const PtrArray<AnimTrack*> emptied = tracks && emptiedTracks != EmptiedTracks::keep
                                                     ? tracks->tracksEmptiedBy(nodes)
                                                     : PtrArray<AnimTrack*>();
            if (recordUndo) recordStructureUndo(*scene, true, undoactions::kDelete);
            deleteSelectedTextCharacters(scene);
            if (emptied.count() > 0) tracks->removeEmptyTracksAmong(&emptied, false);
        }
    }
    refreshAfterEdit(true, false);
    updateSelection(false);
}

// ---------------------------------------------------------------- duplicating

namespace {

// The duplication's working lists: the source characters and, at the same indices, their copies.
struct CharacterPairs {
    std::vector<Object*> sources;
    std::vector<Object*> copies;
};

// The selection grows to whole texts: every character of each selected character's block.
void extendSelectionToTextBlocks(OrvikObjectManager& manager, SceneX& scene) {
    const NameRefArray selected = selectionHandles(scene);
    for (const NameRef& handle : selected) {
        TextBlock* block = nullptr;
        if (!isTextObject(handle.getValueAs<SceneMember>(), &block) || !block) continue;
        PtrArray<Object*> characters(0, 10);
        manager.collectTextBlockObjects(*block, *block, characters);
        for (Object* character : characters)
            scene.addToSelection(character, 1, true, true);
    }
}

// Each selected member none of whose ancestors is selected, in selection order.
std::vector<SceneMember*> topSelectedMembers(SceneX& scene) {
    std::vector<SceneMember*> top;
    for (SceneMember* member : scene.getSelectionList())
        if (DAGNode::fromMember(member) && !hasSelectedAncestor(scene, *member))
            top.push_back(member);
    return top;
}

// The character objects of the block in the document, in scene order.
std::vector<Object*> blockObjects(OrvikObjectManager& manager, const TextBlock& block) {
    std::unique_ptr<PtrArray<Object*>> found(manager.collectTextObjectsByBlockName(block));
    return {found->begin(), found->end()};
}

// The copy's style becomes a copy of the source's under a unique name, and its character outline
// takes the source's.
void matchCharacterCopy(SceneX& scene, Object& source, Object& copy) {
    auto* from = ObjectX::fromMember(&source);
    auto* to = ObjectX::fromMember(&copy);
    if (!from || !to) return;
    if (ObjectXStyle* style = from->getStyle()) {
        char name[Scene::kNameBufferSize];
        makeUniqueSceneName(&scene, style->getName(), name);
        auto* own = new ObjectXStyle(&scene, name, *style);
        to->setStyle(own->getName());
    }
    auto* sourceProfile = dynamic_cast<ProfileT*>(from->getFace());
    auto* copyProfile = dynamic_cast<ProfileT*>(to->getFace());
    if (sourceProfile && copyProfile) {
        *copyProfile = *sourceProfile;
        copyProfile->refresh();
    }
}

// The pasted copies of a nested object go on the target row; without one (no timeline), on
// the source's own track after the source and its subtree.
void placePastedCopies(const PtrArray<DAGNode*>& roots, DAGNode& source, const NewObjectTarget& target) {
    OrvikTrackManager* tracks = appTrackManager();
    if (!tracks || roots.count() == 0) return;
    if (target.row >= 0) {
        tracks->moveNodesToTrack(target.row, roots, target.parent, false, false);
        return;
    }
    const AnimTrack* own = tracks->findTrackOfNode(&source);
    for (int i = 0; own && i < getSceneTrackCount(); ++i)
        if (getSceneTrack(i) == own) tracks->moveNodesToTrack(i, roots, &source, true, false);
}

// The first object at the top of the scene takes its track with it: the track manager copies the
// selected track and has its objects copied (duplicateTrackObjects). Without that, the elements
// of the selected top-level objects (a track node stands for its elements) are copied onto a new
// track named after the first one's.
void duplicateTopLevelObjects(OrvikObjectManager& manager, SceneX& scene,
                              const std::vector<SceneMember*>& top) {
    if (duplicateDocumentSelectedTrack()) return;
    OrvikTrackManager* tracks = appTrackManager();
    PtrArray<DAGNode*> nodes(0, 10);
    const char* trackName = nullptr;
    scene.clearSelection(true);
    for (SceneMember* member : top) {
        Object* object = Object::fromMember(member);
        if (!object || !object->isTopLevel()) continue;
        const AnimTrack* track = tracks ? tracks->findTrackOfNode(object) : nullptr;
        const bool isTrackNode = track && track->getTrackNode() == object;
        if (!trackName) trackName = track ? track->getTrackNode()->getName() : object->getName();
        if (!isTrackNode) {
            nodes.append(object);
            selectWithDescendants(scene, *object);
            continue;
        }
        for (int i = 0; i < object->countChildren(false); ++i)
            if (DAGNode* child = object->getChild(i)) {
                nodes.append(child);
                selectWithDescendants(scene, *child);
            }
    }
    PtrArray<Object*> copies(0, 10);
    manager.duplicateTrackObjects(trackName ? trackName : "", nodes, copies, false);
}

// Step 8 of a text's duplication: the block copied under new names, moved by the offset in x and
// y, and built into character objects like the source's; the pairs of source and copy appended.
void duplicateTextBlock(OrvikObjectManager& manager, SceneX& scene, TextBlock& source,
                        const Vector3& shift, const NewObjectTarget& target, CharacterPairs& pairs) {
    ObjectXStyle* templateStyle = findObjectXStyle(scene, kObjectTemplateStyleName);
    const CopiedBlockNames names(scene);
    auto makeCopy = [&]() {
        auto* copy = new TextBlock(&scene, names.member, source);
        copy->setOfficialName(names.official);
        copy->Origin = {source.Origin[0] + shift[0], source.Origin[1] + shift[1], source.Origin[2]};
        copy->resetOriginalIndices();
        textWindowServices().loadTextBlockFonts(*copy);
        return copy;
    };
    // The character objects are built from the document's default extrusion style.
    if (!templateStyle) throwAllocationFailure();
    TextBlock* copy = makeCopy();
    bool whitespaces = source.CreateWhitespaces != 0;
    manager.buildTextObjects(copy, copy, true, whitespaces, target.row, target.parent, false, false,
                             true, false);
    const std::vector<Object*> sources = blockObjects(manager, source);
    std::vector<Object*> copies = blockObjects(manager, *copy);
    if (copies.size() != sources.size()) {
        // Blank characters shown as objects in one and not the other: built once more the other
        // way.
        manager.clearSelection();
        for (Object* made : copies)
            delete made;
        delete copy;
        copy = makeCopy();
        whitespaces = !whitespaces;
        manager.buildTextObjects(copy, copy, true, whitespaces, target.row, target.parent, false,
                                 false, true, false);
        copies = blockObjects(manager, *copy);
    }
    // Pairs only as far as both lists go: a copy that still differs keeps its extra characters
    // as built.
    for (size_t i = 0; i < sources.size() && i < copies.size(); ++i) {
        pairs.sources.push_back(sources[i]);
        pairs.copies.push_back(copies[i]);
        matchCharacterCopy(scene, *sources[i], *copies[i]);
    }
}

}  // namespace

void OrvikObjectManager::duplicateSelection(const double* offset) {
    SceneX* scene = documentScene();
    if (!primary_ || !scene) return;
    const Vector3 shift = offset ? Vector3{offset[0], offset[1], offset[2]}
                                 : sceneManagerServices().preferences().duplicationOffset;

    extendSelectionToTextBlocks(*this, *scene);
    const std::vector<SceneMember*> top = topSelectedMembers(*scene);
    if (!top.empty()) recordSceneUndo(*scene, true, undoactions::kDuplicate);
    const NewObjectTarget target = findNewObjectTarget(true);
    clearSelection();

    OrvikTrackManager* tracks = appTrackManager();
    bool trackDuplicated = false;
    std::vector<TextBlock*> blocks;
    for (SceneMember* member : top) {
        auto* node = DAGNode::fromMember(member);
        Object* object = Object::fromMember(member);
        TextBlock* block = nullptr;
        if (object && object->isTopLevel()) {
            if (!trackDuplicated) duplicateTopLevelObjects(*this, *scene, top);
            trackDuplicated = true;
        } else if (isTextObject(member, &block) && block) {
            if (std::find(blocks.begin(), blocks.end(), block) == blocks.end())
                blocks.push_back(block);
        } else if (node) {
            scene->clearSelection(true);
            selectWithDescendants(*scene, *node);
            const std::vector<Object*> pasted =
                copyAndPasteSelection(*scene, duplicationClipboard());
            scene->clearSelection(true);
            placePastedCopies(pastedRoots(pasted), *node, target);
            for (Object* copy : pasted)
                scene->addToSelection(copy, 1, true, false);
        }
    }

    CharacterPairs pairs;
    for (TextBlock* block : blocks)
        duplicateTextBlock(*this, *scene, *block, shift, target, pairs);
    for (Object* copy : pairs.copies)
        scene->addToSelection(copy, 1, true, true);

    if (tracks && !pairs.copies.empty()) {
        const double frame = getSceneCurrentFrame();
        tracks->goToTime(frame, false, false, true);
        for (size_t i = 0; i < pairs.copies.size(); ++i) {
            Object& copy = *pairs.copies[i];
            if (target.row >= 0) {
                PtrArray<DAGNode*> one(0, 10);
                one.append(&copy);
                tracks->moveNodesToTrack(target.row, one, nullptr, false, false);
            }
            Transform moved = pairs.sources[i]->getTransform();
            const Vector3 from = moved.getTranslate();
            moved.setTranslate({from[0] + shift[0], from[1] + shift[1], from[2] + shift[2]});
            copy.getTransform() = moved;
        }
        tracks->recordTweaks(false, true, false, nullptr, nullptr, true);
        tracks->recomputeTracks(nullptr);
        tracks->goToTime(frame, false, false, true);
        for (Object* copy : pairs.copies)
            scene->addToSelection(copy, 1, true, true);
    }
    finishDuplication(*this);
}

ObjectScrap& OrvikObjectManager::duplicationClipboard() {
    if (ObjectScrap* shared = managerServices().clipboard()) return *shared;
    if (!ownDuplicationClipboard_) ownDuplicationClipboard_ = std::make_unique<ObjectScrap>();
    return *ownDuplicationClipboard_;
}

void OrvikObjectManager::duplicateTrackObjects(const char* trackName,
                                               const PtrArray<DAGNode*>& nodes,
                                               PtrArray<Object*>& copies, bool refresh) {
    copies.removeAll();
    SceneX* scene = documentScene();
    if (nodes.count() == 0 || !scene) return;
    ObjectScrap& clipboard = duplicationClipboard();
    ScrapObjectList selected(0, 10);
    for (SceneMember* member : scene->getSelectionList())
        if (Object* object = Object::fromMember(member)) selected.append(object);
    clipboard.copyObjects(selected);

    char name[Scene::kNameBufferSize];
    makeUniqueSceneName(scene, trackName ? trackName : "", name);
    OrvikTrackManager* tracks = appTrackManager();
    // The new track is the scene's last one; when none was made, no other track is renamed or
    // given the copies.
    int newTrack = -1;
    if (tracks) {
        const int before = getSceneTrackCount();
        tracks->createTrack(name, PtrArray<DAGNode*>(0, 10), 0, true, true, true, false, -1, true);
        if (getSceneTrackCount() > before) newTrack = getSceneTrackCount() - 1;
        if (AnimTrack* made = newTrack >= 0 ? getSceneTrack(newTrack) : nullptr) made->rename(name);
    }
    ScrapObjectList pasted(0, 10);
    clipboard.pasteObjects(pasted, *scene, false);
    const PtrArray<DAGNode*> roots = pastedRoots({pasted.begin(), pasted.end()});
    scene->clearSelection(true);
    for (Object* copy : pasted)
        scene->addToSelection(copy, 1, true, false);
    if (tracks) {
        // The paste lands on the selected row: the new track's.
        if (newTrack >= 0 && roots.count() > 0)
            tracks->moveNodesToTrack(newTrack, roots, nullptr, false, false);
        tracks->selectSegment(nullptr, true, false, true);
        tracks->goToTime(-1.0, true, false, true);
    }
    if (!refresh) return;
    finishDuplication(*this);
}
