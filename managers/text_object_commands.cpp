// OrvikObjectManager: the commands around the character builder (buildTextObjects): opening the
// 3D text window on a new or existing block and tidying up after it, editing a text object's
// block, deleting selected characters, rebuilding blocks, and substituting the current
// text-variable batch into the blocks before a batch render. Linking blocks to their text-block
// nulls is in text_block_linking.cpp.
//
// The 3D text window belongs to the editors; it is reached through TextWindowServices::runTextWindow
// (without it a window "opens" and is cancelled: nothing is applied).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "animation/orvik_track_manager.h"
#include "core/arrays.h"
#include "core/dag_node.h"
#include "core/errors.h"
#include "core/member_types.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/timeline_playback.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "document/scene_manager.h"
#include "document/scene_naming.h"
#include "document/undo_snapshots.h"
#include "document/window_geometry.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "managers/text_window_services.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x_style.h"
#include "text/orvik_text_manager.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

constexpr const char* kTextWindowTitle = "3D Text";
constexpr int kMinTextWindowWidth = 970;

// The text manager the scene manager's services answer, or null.
OrvikTextManager* textManager() {
    return sceneManagerServices().textManager();
}

// The window's rectangle from the text manager's last one, held to the screen; at least 970
// pixels wide.
void textWindowRect(int (&rect)[4]) {
    int x = 100, y = 100, width = 990, height = 500;
    if (OrvikTextManager* texts = textManager()) {
        texts->getTextDialogPos(x, y);
        texts->getTextDialogSize(width, height);
    }
    int32_t screenWidth = 0, screenHeight = 0;
    if (windowGeometry().screenSize(screenWidth, screenHeight)) {
        width = std::min(width, int(screenWidth));
        height = std::min(height, int(screenHeight));
        x = std::clamp(x, 0, std::max(0, int(screenWidth) - width));
        y = std::clamp(y, 0, std::max(0, int(screenHeight) - height));
    }
    width = std::max(width, kMinTextWindowWidth);
    rect[0] = x;
    rect[1] = y;
    rect[2] = width;
    rect[3] = height;
}

// A new object block "TextBlock.1" (its member name "TextBlock.1 Block") with its editor.
TextBlock* makeNewTextBlock(SceneX& scene) {
    char official[256];
    makeUniqueSceneName(&scene, "TextBlock", official);
    char member[256];
    std::snprintf(member, sizeof member, "%.249s%s", official, TextBlock::kNameSuffix);
    if (sceneHasName(&scene, member, false)) scene.makeUniqueName(member);
    auto* block = new TextBlock(&scene, member);
    block->setOfficialName(official);
    return block;
}

// The block's text objects and their character index; the profile that carries it.
ProfileT* textFace(SceneMember* member) {
    DAGNode* node = DAGNode::fromMember(member);
    return node ? ProfileT::fromMember(node->getFaceProfile()) : nullptr;
}

// After character k left the block, the objects of the characters after it move down one place.
void renumberAfterRemoval(SceneX& scene, TextBlock& block, int removed) {
    const PtrArray<SceneMember*>* objects = scene.getMemberArray(kMemberTypeObject);
    if (!objects) return;
    for (SceneMember* member : *objects) {
        TextBlock* owner = nullptr;
        ProfileT* face = isTextObject(member, &owner) && owner == &block ? textFace(member)
                                                                          : nullptr;
        if (!face || face->getCharIndex() <= removed) continue;
        face->setCharIndex(face->getCharIndex() - 1);
        if (TextChar* moved = block.getChar(face->getCharIndex())) --moved->OrigIndex;
    }
}

void reportBadIndex(SceneMember& object, int index, int count) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "\rINTERNAL TEXT ERROR: '%s tried to access char index %d when text is only %d "
                  "chars long.",
                  object.getName(), index, count);
    showMessage(text);
}

void appendBlockOnce(std::vector<std::string>& names, const TextBlock& block) {
    if (std::find(names.begin(), names.end(), block.getName()) == names.end())
        names.emplace_back(block.getName());
}

// Whether the characters are shown with whitespace objects, judged as the builder does from the
// objects the block has now: as many as the non-blank characters clears the flag, as many as all
// characters sets it, anything else leaves it.
void correctWhitespaceFlag(OrvikObjectManager& manager, TextBlock& block, TextBlock& previous) {
    PtrArray<Object*> placed(0, 10);
    manager.collectPlacedTextBlockObjects(block, placed);
    const int objects = placed.count();
    int flag = -1;
    if (objects == block.countVisible())
        flag = 0;
    else if (objects == block.getCharCount())
        flag = 1;
    if (flag < 0) return;
    block.CreateWhitespaces = uint8_t(flag);
    previous.CreateWhitespaces = uint8_t(flag);
}

// True when the editor's text holds the opening of a text variable.
bool editorHasVariables(const TextBlock& block) {
    const TextBlock* editor = block.findEditorBlock();
    if (!editor) return false;
    for (int i = 0; i + 1 < editor->getCharCount(); ++i)
        if (editor->getChar(i)->Char == '<' && editor->getChar(i + 1)->Char == '<') return true;
    return false;
}

// The timeline row of the block's track: the row holding its text-block null (or, before the
// block was linked, its first character object); -1 (the only or the first selected row) when no
// row does.
int blockRowIndex(OrvikTrackManager& tracks, SceneX& scene, TextBlock& block) {
    DAGNode* node = DAGNode::fromMember(
        scene.findMember(kMemberTypeObject, block.getOfficialName(true).c_str()));
    if (!node || !node->isTextBlockNull()) {
        PtrArray<SceneMember*> characters(0, 10);
        block.collectObjects(characters);
        node = characters.count() > 0 ? DAGNode::fromMember(characters[0]) : nullptr;
    }
    int row = -1;
    if (!node || !tracks.findRowTrackOfNode(node, &row)) return -1;
    return row;
}

// Handles to the document's blocks that have an editor: the loops below may add copies or delete
// blocks while they run.
std::vector<NameRef> blocksWithEditors(SceneX& scene) {
    std::vector<NameRef> blocks;
    for (int i = 0; i < getTextBlockCount(&scene); ++i) {
        TextBlock* block = getTextBlock(&scene, i);
        if (block && block->hasEditorTextBlock()) blocks.push_back(block->getNameRef());
    }
    return blocks;
}

}  // namespace

// ------------------------------------------------------------------------ rebuilding blocks

void OrvikObjectManager::rebuildTextBlock(TextBlock* block, bool resetTransforms) {
    SceneX* scene = documentScene();
    if (!block || !scene) return;
    std::unique_ptr<TextBlock> previous(new TextBlock(*block));
    int row = -1;
    if (OrvikTrackManager* tracks = appTrackManager())
        row = tracks->getRowIndex(tracks->findRowTrackOfNode(primary_, nullptr));
    if (!scene->findMember(kMemberTypeObjectXStyle, ObjectXStyle::kDefaultStyleName))
        throwAllocationFailure();
    textWindowServices().layoutTextBlock(*block);
    correctWhitespaceFlag(*this, *block, *previous);
    textWindowServices().loadTextBlockFonts(*block);
    buildTextObjects(block, previous.get(), resetTransforms, block->CreateWhitespaces != 0, row,
                     nullptr, false, false, false, false);
}

// ------------------------------------------------------------------------ deleting characters

void OrvikObjectManager::deleteSelectedTextCharacters(SceneX* scene) {
    if (!scene) return;
    NameRefArray selected(0, 10);
    for (SceneMember* member : scene->getSelectionList())
        selected.append(member->getNameRef());
    NameRefArray listed(0, 10);
    collectNodeRefsWithGroups(listed, selected);
    // Only what this deletion leaves without a track or without objects is an orphan of it;
    // the objects that were on no track before stay.
    const OrphanCandidates candidates = noteOrphanCandidates();

    std::vector<std::string> touched;
    for (const NameRef& handle : listed) {
        auto* member = handle.getValueAs<SceneMember>();
        TextBlock* block = nullptr;
        if (!member || !isTextObject(member, &block)) continue;
        ProfileT* face = textFace(member);
        if (!block) {
            face->setCharIndex(-1);
            continue;
        }
        appendBlockOnce(touched, *block);
        const int k = face->getCharIndex();
        if (k < 0 || k >= block->getCharCount()) {
            reportBadIndex(*member, k, block->getCharCount());
            face->setCharIndex(-1);
            continue;
        }
        textWindowServices().checkTextBlockFonts(*block, false);
        const bool empty = block->removeChar(k);
        face->setCharIndex(-1);
        if (empty)
            delete block;
        else
            renumberAfterRemoval(*scene, *block, k);
    }

    OrvikTrackManager* tracks = appTrackManager();
    if (tracks) tracks->removeNodesFromTracks(listed);
    deleteOrphanedMembers(candidates);
    // The listed objects are gone with their characters even where no track held them (without
    // a track manager none does): children come before their parents.
    for (const NameRef& handle : listed) {
        auto* member = handle.getValueAs<SceneMember>();
        if (member && member->getMemberType() == kMemberTypeObject)
            delete DAGNode::fromMember(member);
    }
    if (tracks) {
        tracks->recomputeTracks(nullptr);
        tracks->goToTime(-1.0, true, false, true);
    }

    std::vector<TextBlock*> blocks;
    for (const std::string& name : touched) {
        auto* block = TextBlock::fromMember(scene->findMember(kMemberTypeTextBlock, name.c_str()));
        if (block) blocks.push_back(block);
    }
    for (size_t i = blocks.size(); i-- > 0;) {
        if (!blocks[i]->CreateWhitespaces && blocks[i]->isBlank()) {
            delete blocks[i];
            blocks.erase(blocks.begin() + std::ptrdiff_t(i));
        }
    }
    for (TextBlock* block : blocks)
        rebuildTextBlock(block, true);
    if (tracks) {
        tracks->recomputeTracks(nullptr);
        tracks->goToTime(-1.0, true, false, true);
    }
}

// ------------------------------------------------------------------------ text variables

void OrvikObjectManager::applyTextVariables() {
    SceneX* scene = documentScene();
    OrvikSceneManager* sceneManager = appSceneManager();
    if (!scene || !sceneManager || getTextBlockCount(scene) == 0) return;
    // Without a batch the blocks would take their editors' text with the variables in it, unbuilt
    // (the objects would no longer show the block): they stay as they are.
    if (sceneManager->getTextVariableBatchCount() == 0) return;
    AStringArray values;
    for (const AString& field : sceneManager->getTextVariableBatch(-1))
        values.append(field);
    for (const NameRef& handle : blocksWithEditors(*scene)) {
        TextBlock* block = TextBlock::liveBlock(handle);
        // A block whose text has no variable is left as it is, objects and all.
        if (!block || !editorHasVariables(*block)) continue;
        std::unique_ptr<TextBlock> previous(new TextBlock(*block));
        AString unclosed;
        block->substituteVariables(values, unclosed);
        if (!block->HasVariables) continue;
        textWindowServices().layoutTextBlock(*block);
        textWindowServices().loadTextBlockFonts(*block);
        scene->clearSelection(true);
        const AString nullName = block->getOfficialName(true);
        buildTextObjects(block, previous.get(), false, block->CreateWhitespaces != 0, -1, nullptr,
                         false, false, true, true);
        if (OrvikTrackManager* tracks = appTrackManager()) {
            tracks->syncAllTrackGroups();
            if (auto* null = DAGNode::fromMember(
                    scene->findMember(kMemberTypeObject, nullName.c_str()))) {
                PtrArray<DAGNode*> nodes(0, 1);
                nodes.append(null);
                tracks->recordTweaks(false, true, false, &nodes, nullptr, false);
            }
            tracks->recomputeTracks(nullptr);
            tracks->goToTime(-1.0, true, false, true);
        }
        refreshAfterEdit(true, true);
        updateSelection(false);
    }
}

// ------------------------------------------------------------------------ the text window

void OrvikObjectManager::createTextObject(TextBlock* block, const double* origin, bool temporary,
                                          int option, bool ownTrack) {
    SceneX* scene = documentScene();
    if (!scene) return;
    TextWindowChoices& choices = textWindowChoices();
    recordSceneUndo(*scene, true, undoactions::kEditText);

    TextWindowServices::TextWindowRun run;
    textWindowRect(run.rect);
    const bool newText = block == nullptr;
    OrvikSceneManager* sceneManager = appSceneManager();
    if (newText && sceneManager) run.fontName = sceneManager->textDialogLastFontUsed.c_str();
    if (newText) {
        block = makeNewTextBlock(*scene);
        block->CreateWhitespaces = temporary ? 0 : uint8_t(choices.whitespace);
    } else {
        choices.whitespace = block->CreateWhitespaces != 0;
        if (OrvikTrackManager* tracks = appTrackManager()) {
            if (!tracks->confirmTrackConversion(blockRowIndex(*tracks, *scene, *block))) return;
        }
        block->resetOriginalIndices();
        PtrArray<Object*> placed(0, 10);
        collectPlacedTextBlockObjects(*block, placed);
        if (placed.count() != block->getCharCount()) choices.whitespace = false;
    }
    if (origin)
        block->Origin = Vector3{origin[0], origin[1], origin[2]};
    else if (newText)
        block->Origin = Vector3{0.0, 0.0, 0.0};
    if (choices.windowOpen && !textWindowServices().checkTextBlockFonts(*block, true)) return;

    bool secondPlayState = false;
    const bool wasPlaying = timelinePlayback().stop(&secondPlayState);
    if (!newText || temporary) {
        choices.lockTopBaseline = block->LockTopBaseline != 0;
        choices.centre = block->CenterTextBlock != 0;
    }
    if (choices.lockTopBaseline) {
        choices.centre = true;
        block->CenterTextBlock = 1;
    }

    run.block = block;
    run.origin[0] = block->Origin[0];
    run.origin[1] = block->Origin[1];
    run.origin[2] = block->Origin[2];
    run.temporary = temporary;
    run.option = option;
    run.ownTrack = ownTrack;
    run.centreCheck = choices.centre;
    run.whitespaceCheck = choices.whitespace;
    run.keptEditorText = std::move(keptEditorText_);
    run.keptValues[0] = choices.keptEditorValues[0];
    run.keptValues[1] = choices.keptEditorValues[1];
    block->computeTopBaseline();
    const NameRef blockHandle = block->getNameRef();

    choices.windowOpen = true;
    textWindowServices().runTextWindow(run);
    choices.windowOpen = false;

    TextBlock* ended = run.endBlock;
    // The window may have deleted the block it was given: only the handle says so safely.
    if (!newText && TextBlock::liveBlock(blockHandle) == block)
        block->IsLinked =
            block->IsLinked == TextBlock::kNotLinked ? TextBlock::kNotLinked : TextBlock::kLinked;
    keptEditorText_ = std::move(run.keptEditorText);
    choices.keptEditorValues[0] = run.keptValues[0];
    choices.keptEditorValues[1] = run.keptValues[1];
    if (OrvikTextManager* texts = textManager()) {
        texts->setTextDialogPos(run.rect[0], run.rect[1]);
        texts->setTextDialogSize(run.rect[2], run.rect[3] - TextWindowServices::kTitleBarHeight);
    }

    if (ended && run.applied) {
        ended->CenterTextBlock = uint8_t(run.centreCheck);
        if (!temporary) {
            refreshAfterEdit(false, false);
            refreshAfterObjectsAdded(false, false);
        }
        if (sceneManager) sceneManager->textDialogLastFontUsed = ended->getLastFontName();
    }
    choices.centre = run.centreCheck;
    choices.whitespace = run.whitespaceCheck;
    if (ended) ended->computeTopBaseline();
    refreshAfterEdit(true, true);
    updateSelection(false);
    textWindowServices().focusCurrentWindow();

    if (wasPlaying) timelinePlayback().resume(secondPlayState);
    if (temporary && ended) delete ended;

    linkTextBlocks();
    refreshAfterEdit(true, true);
    refreshAfterObjectsAdded(false, false);
    SceneMember* first = scene->getFirstSelected();
    if (first && isTextObject(first)) {
        if (DAGNode* null = DAGNode::fromMember(first)->getParent()) {
            scene->clearSelection(true);
            scene->addToSelection(null, 1, false);
        }
    }
    updateSelection(false);
}

bool OrvikObjectManager::editTextOfObject(Object* object) {
    TextBlock* block = getObjectTextBlock(object);
    if (!block) return false;
    const NameRef handle = block->getNameRef();
    createTextObject(block, nullptr, false, 0, false);
    block = TextBlock::liveBlock(handle);
    if (!block) return true;
    PtrArray<Object*> characters(0, 10);
    collectTextBlockObjects(*block, *block, characters);
    if (OrvikTrackManager* tracks = appTrackManager()) tracks->updateTracksForObjects(characters);
    return true;
}
