// The scene manager's Undo and Redo commands. What a step changed reaches the views and panels
// as the restore's announcements (document/undo_snapshots.h); what remains here is the model work
// a restored state implies, asked of the managers above (UndoServices), the same after every
// step whatever the state was about.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/alert_beep.h"
#include "core/busy_cursor.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/undo_services.h"
#include "document/undo_shared_records.h"
#include "document/undo_snapshots.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile.h"
#include "text/text_block.h"

namespace {

// The text blocks of the document as they stood before a restore, by name and keyword text: the
// restore is compared with them to find the blocks it gave another text.
class NotedTextBlocks {
  public:
    explicit NotedTextBlocks(SceneX& document) {
        MemberTexts texts;
        for (int i = 0; i < getTextBlockCount(&document); ++i)
            if (TextBlock* block = getTextBlock(&document, i))
                if (const std::optional<std::string_view> text = texts.written(*block))
                    texts_.emplace(block->getName(), *text);
    }

    // The blocks whose text is not the one noted for their name (or that have none noted).
    std::vector<NameRef> changedSince(SceneX& document) const {
        MemberTexts texts;
        std::vector<NameRef> changed;
        for (int i = 0; i < getTextBlockCount(&document); ++i) {
            TextBlock* block = getTextBlock(&document, i);
            if (!block) continue;
            const auto noted = texts_.find(block->getName());
            const std::optional<std::string_view> text = texts.written(*block);
            if (noted == texts_.end() || !text || *text != noted->second)
                changed.push_back(block->getNameRef());
        }
        return changed;
    }

  private:
    std::unordered_map<std::string, std::string> texts_;
};

// The objects cut into fragments whose shape comes from a restored member: an extruded object
// whose face, style, or style's perimeter or hole profile the state wrote back. Their fragments
// are no part of a state about those members and still show the shape as it was.
std::vector<NameRef> fragmentsCutFromOtherShapes(SceneX& document, const UndoResult& result) {
    std::vector<NameRef> objects;
    if (result.what != UndoRestored::memberList) return objects;
    const auto restored = [&result](const SceneMember* member) {
        for (const RestoredMember& entry : result.members)
            if (member && entry.member == member) return true;
        return false;
    };
    for (int i = 0; i < document.getMemberCount(kMemberTypeObject); ++i) {
        ObjectX* object = ObjectX::fromMember(document.getMember(kMemberTypeObject, i));
        if (!object || !object->hasStateFlag(Object::kStateHasFragments)) continue;
        const ObjectXStyle* style = object->getStyle();
        if (restored(object->getFace()) || restored(style) ||
            (style && (restored(style->getPerimProfile()) || restored(style->getHoleProfile()))))
            objects.push_back(object->getNameRef());
    }
    return objects;
}

// After every restore the scene stands as the restored tracks put it at the current frame: a
// state may hold the tracks, what they move or follow, or the frame itself, and nothing else
// moves the nodes before the next change of time. A member-list state that gave a text block
// another text leaves its text objects as they were (they are no part of a state about the
// block): they are built again first, and only theirs, since a build of a text re-bases its
// track's poses on the characters. A whole scene brings its text objects back with their blocks,
// and its fragments with the outlines they were cut from; a member list does not, and the
// fragments cut from its members are cut again, last, from the scene as it now stands.
void completeRestore(SceneX& document, const UndoResult& result,
                     const std::vector<NameRef>& changedBlocks) {
    if (!result) return;
    if (result.what == UndoRestored::memberList && !changedBlocks.empty())
        undoServices().layOutTextBlocks(changedBlocks);
    undoServices().evaluateTracksAtCurrentFrame();
    const std::vector<NameRef> recut = fragmentsCutFromOtherShapes(document, result);
    if (!recut.empty()) undoServices().rebuildFragments(recut);
}

// One step of the document's history in either direction, under the busy cursor; the beep alone
// when there is no step to take.
void stepDocumentHistory(OrvikSceneManager& manager, bool undo) {
    BusyCursor busy(true, false);
    int undoCount = 0, redoCount = 0;
    SceneX* document = manager.getDocumentScene();
    if (document) getSceneUndoCounts(*document, undoCount, redoCount);
    if ((undo ? undoCount : redoCount) == 0) {
        alertBeep();
        return;
    }
    const NotedTextBlocks before(*document);
    const UndoResult result = undo ? applyUndoSnapshot(*document) : applyRedoSnapshot(*document);
    completeRestore(*document, result, before.changedSince(*document));
}

}  // namespace

void OrvikSceneManager::undo() {
    stepDocumentHistory(*this, true);
}

void OrvikSceneManager::redo() {
    stepDocumentHistory(*this, false);
}
