#include "document/object_scrap.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "animation/anim_track_segment.h"
#include "animation/object_selection_services.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/member_copier.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "materials/shader.h"
#include "materials/shader_block.h"
#include "objects/base/object.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

// What a copy takes: the objects in copy order, each with the index of its block among the
// blocks (-1: none), and the text blocks.
struct CopyPlan {
    std::vector<Object*> objects;
    std::vector<int> blockIndices;
    std::vector<TextBlock*> blocks;

    bool has(const Object* object) const {
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }
    void add(Object* object, int blockIndex) {
        if (has(object)) return;
        objects.push_back(object);
        blockIndices.push_back(blockIndex);
    }
};

// A text character brings every character of its block, each followed by its descendants.
void planText(CopyPlan& plan, TextBlock& block) {
    const int blockIndex = int(plan.blocks.size());
    plan.blocks.push_back(&block);
    SceneMemberList characters;
    block.collectObjects(characters);
    for (SceneMember* member : characters) {
        auto* character = dynamic_cast<Object*>(member);
        if (!character) continue;
        plan.add(character, blockIndex);
        NameRefArray descendants;
        collectDescendantNodes(character, descendants);
        for (const NameRef& ref : descendants)
            if (auto* object = dynamic_cast<Object*>(ref.getValueAs<SceneMember>()))
                plan.add(object, -1);
    }
}

CopyPlan planCopy(const ScrapObjectList& objects) {
    CopyPlan plan;
    for (Object* object : objects) {
        TextBlock* block = nullptr;
        if (!isTextObject(object, &block) || !block) {
            plan.add(object, -1);
        } else if (std::find(plan.blocks.begin(), plan.blocks.end(), block) == plan.blocks.end()) {
            planText(plan, *block);
        }
    }
    return plan;
}

// A block and its editor companion copied as a linked pair (the copy's own new companion goes).
void copyTextBlock(SceneX& scene, TextBlock& block) {
    const int before = getTextBlockCount(&scene);
    TextBlock* copy = TextBlock::fromMember(copyMember(scene, block, kCopyDuplicate));
    if (!copy) return;
    if (getTextBlockCount(&scene) == before + 2) delete getTextBlock(&scene, before + 1);
    TextBlock* editor = block.findEditorBlock();
    if (!editor) return;
    TextBlock* editorCopy = TextBlock::fromMember(copyMember(scene, *editor, kCopyDuplicate));
    if (!editorCopy) return;
    copy->setEditorTextBlock(editorCopy, false);
    editorCopy->setObjectTextBlock(copy, false);
}

std::vector<Object*> objectsOf(const SceneX& scene) {
    std::vector<Object*> objects;
    for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i)
        if (auto* object = dynamic_cast<Object*>(scene.getMember(kMemberTypeObject, i)))
            objects.push_back(object);
    return objects;
}

std::vector<TextBlock*> textBlocksOf(const SceneX& scene) {
    std::vector<TextBlock*> blocks;
    for (int i = 0; i < getTextBlockCount(&scene); ++i)
        blocks.push_back(getTextBlock(&scene, i));
    return blocks;
}

// Gives the member the name, or a numbered variant of it when another member holds it.
void renameFree(SceneX& scene, SceneMember& member, const char* wanted) {
    char name[Scene::kNameBufferSize];
    std::snprintf(name, sizeof name, "%s", wanted);
    if (std::string(member.getName()) == name) return;
    if (scene.isNameHeld(name)) scene.makeUniqueName(name);
    member.setName(name);
}

// An object block pasted: its own new companion goes, and it takes the official name made
// unique in the target as official and member name.
void settlePastedObjectBlock(SceneX& target, const TextBlock& source, TextBlock& paste) {
    if (TextBlock* companion = paste.findEditorBlock()) {
        paste.setEditorTextBlock(nullptr, false);
        delete companion;
    }
    char name[Scene::kNameBufferSize];
    makeUniqueSceneName(&target, source.getOfficialName(false).c_str(), name);
    // Named first: a block named "<text> Block.<n>" would take its official name from that.
    paste.setName(name);
    paste.setOfficialName(name);
}

// A pasted editor block becomes the companion of the object block pasted last.
void linkPastedEditor(TextBlock& owner, TextBlock& editor) {
    TextBlock* old = owner.findEditorBlock();
    if (old && old != &editor) {
        owner.setEditorTextBlock(nullptr, false);
        delete old;
    }
    owner.setEditorTextBlock(&editor, false);
    editor.setObjectTextBlock(&owner, false);
}

// A pasted text character shows the pasted block of its index, named after its character.
void relinkTextCharacter(Object& object, int blockIndex, const std::vector<TextBlock*>& blocks) {
    auto* face = dynamic_cast<ProfileT*>(object.getFaceProfile());
    if (!face || blockIndex < 0 || blockIndex >= int(blocks.size())) {
        showMessage(ObjectScrap::kLinkupErrorMessage);
        return;
    }
    TextBlock& block = *blocks[size_t(blockIndex)];
    if (const TextChar* character = block.getChar(face->getCharIndex())) {
        char name[Scene::kNameBufferSize];
        std::snprintf(name, sizeof name, "%s", object.getName());
        if (block.makeCharProfileName(character->Char, name, true)) object.setName(name);
    }
    face->setTextBlock(&block);
}

}  // namespace

ObjectScrap::ObjectScrap() : copiedLayers_(std::make_unique<ShaderBlockArray>()) {
    newScene();
}

ObjectScrap::~ObjectScrap() = default;

SceneX& ObjectScrap::getSegmentScene() {
    if (!segmentScene_) segmentScene_ = std::make_unique<SceneX>(kSegmentSceneName);
    return *segmentScene_;
}

void ObjectScrap::setSegments(std::vector<std::unique_ptr<AnimTrackSegment>> copies) {
    segments_ = std::move(copies);
}

void ObjectScrap::newScene() {
    scene_ = std::make_unique<SceneX>(kSceneName);
}

bool ObjectScrap::hasObjects() const {
    return scene_ && scene_->getMemberCount(kMemberTypeObject) > 0;
}

void ObjectScrap::copyObjects(const ScrapObjectList& objects) {
    newScene();
    parentIndices_.removeAll();
    textBlockIndices_.removeAll();
    const CopyPlan plan = planCopy(objects);
    for (TextBlock* block : plan.blocks)
        copyTextBlock(*scene_, *block);

    // The lists hold one entry per copy: a source that made no copy is left out of them.
    std::vector<int> copyIndex(plan.objects.size(), -1);
    std::vector<size_t> copied;
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        Object& source = *plan.objects[i];
        auto* copy = dynamic_cast<Object*>(copyMember(*scene_, source, kCopyCopy));
        if (!copy) continue;
        copyIndex[i] = int(copied.size());
        copied.push_back(i);
        // Without its parent the copy keeps its place in the world on its own.
        copy->linkParent(scene_->getRootNode());
        DAGNode* parent = source.getParent();
        if (parent && !parent->isRoot() && !plan.has(dynamic_cast<Object*>(parent)))
            copy->getTransform().setMatrix(source.getWorldMatrix());
    }
    for (size_t i : copied) {
        const auto at = std::find(plan.objects.begin(), plan.objects.end(),
                                  dynamic_cast<Object*>(plan.objects[i]->getParent()));
        parentIndices_.append(
            at == plan.objects.end() ? -1 : copyIndex[size_t(at - plan.objects.begin())]);
        textBlockIndices_.append(plan.blockIndices[i]);
    }
    copiedOutlines_.removeAll();
    copiedCurves_.removeAll();
}

ScrapObjectList& ObjectScrap::getObjects(ScrapObjectList& out) const {
    out.removeAll();
    if (scene_)
        for (Object* object : objectsOf(*scene_))
            out.append(object);
    return out;
}

ScrapObjectList& ObjectScrap::pasteObjects(ScrapObjectList& out, SceneX& target, bool offset) {
    out.removeAll();
    const PtrArray<SceneMember*>& selection = target.getSelectionList();
    const std::vector<SceneMember*> selected(selection.begin(), selection.end());

    if (scene_) {
        // Text blocks: object blocks come before their editor companions.
        std::vector<TextBlock*> pastedBlocks;
        for (TextBlock* block : textBlocksOf(*scene_)) {
            const bool isObjectBlock = block->hasEditorTextBlock();
            TextBlock* paste = TextBlock::fromMember(copyMember(target, *block, kCopyDuplicate));
            if (!paste) continue;
            if (isObjectBlock) {
                pastedBlocks.push_back(paste);
                settlePastedObjectBlock(target, *block, *paste);
            } else if (!pastedBlocks.empty()) {
                linkPastedEditor(*pastedBlocks.back(), *paste);
            }
        }
        const Vector3 shift = sceneManagerServices().preferences().duplicationOffset;
        for (TextBlock* block : pastedBlocks) {
            if (!block->hasEditorTextBlock()) continue;
            renameFree(target, *block,
                       (std::string(block->getName()) + TextBlock::kNameSuffix).c_str());
            if (offset)
                for (int k = 0; k < 3; ++k)
                    block->Origin[k] += shift[k];
        }

        // Objects, each at the top level until the pasted parents are known.
        const std::vector<Object*> sources = objectsOf(*scene_);
        std::vector<Object*> pasted(sources.size(), nullptr);
        for (size_t i = 0; i < sources.size(); ++i) {
            auto* paste = dynamic_cast<Object*>(copyMember(target, *sources[i], kCopyCopy));
            if (!paste) continue;
            pasted[i] = paste;
            out.append(paste);
            paste->linkParent(target.getRootNode());
            if (isTextObject(paste))
                relinkTextCharacter(
                    *paste, i < size_t(textBlockIndices_.count()) ? textBlockIndices_[int(i)] : -1,
                    pastedBlocks);
        }
        // A pasted child hangs under its pasted parent with the transform it had under the
        // original, so it stands where the original stood relative to its parent.
        for (size_t i = 0; i < pasted.size() && int(i) < parentIndices_.count(); ++i) {
            const int parent = parentIndices_[int(i)];
            if (pasted[i] && parent >= 0 && parent < int(pasted.size()) && pasted[size_t(parent)])
                pasted[i]->linkParent(pasted[size_t(parent)]);
        }
    }

    objectSelectionServices().clearObjectSelection();
    target.clearSelection(true);
    for (SceneMember* member : selected)
        if (target.containsMember(member)) target.addToSelection(member, 1, false);
    return out;
}

void ObjectScrap::setCopiedOutlines(const InputProfile2Array& outlines) {
    copiedOutlines_ = outlines;
    copiedCurves_.removeAll();
    scene_.reset();
}

void ObjectScrap::setCopiedCurves(const CompositeCurve2Array& curves) {
    copiedCurves_ = curves;
    copiedOutlines_.removeAll();
    scene_.reset();
}

void ObjectScrap::setCopiedLayer(const ShaderBlock* layer) {
    copiedLayers_->removeAll();
    copiedLayer_.reset(layer ? new ShaderBlock(*layer) : nullptr);
    copiedShader_.reset();
}

void ObjectScrap::setCopiedShader(const Shader* shader) {
    copiedLayers_->removeAll();
    copiedLayer_.reset();
    copiedShader_ = shader ? shader->clone() : nullptr;
}

void ObjectScrap::setCopiedLayers(const ShaderBlockArray& layers) {
    *copiedLayers_ = layers;
    copiedLayer_.reset();
    copiedShader_.reset();
}

ShaderBlockArray& ObjectScrap::getCopiedLayers(ShaderBlockArray& out) const {
    out = *copiedLayers_;
    return out;
}
