#include "managers/swatch_library_manager.h"

#include "managers/document_changes.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/command_io.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/document_dialogs.h"
#include "document/editing_state.h"
#include "document/member_copier.h"
#include "document/scene_stream_loading.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"

namespace {

// The class token of a "begin" line is read up to this length (with its NUL).
constexpr int kClassTokenSize = 257;
// A name buffer, and how many numbered names a swatch is offered before it keeps its own.
constexpr int kNameBufferSize = 256;
constexpr int kNameAttempts = 10000;

}  // namespace

// ================================================================================ controls

OrvikStyle* SwatchControlView::draggedSwatch() {
    EditingState* editing = documentEditingState();
    return editing ? editing->draggedSwatch() : nullptr;
}

void SwatchControlView::setDraggedSwatch(OrvikStyle* swatch) {
    if (EditingState* editing = documentEditingState()) editing->setDraggedSwatch(swatch);
}

int clashCodeFor(ConflictAnswer answer) {
    switch (answer) {
        case ConflictAnswer::replaceOld:
            return kMergeReplaceOld;
        case ConflictAnswer::renameNew:
            return kMergeRenameNew;
        default:
            return kMergeIgnoreNew;
    }
}

// ================================================================================ the manager

SwatchLibraryManager::SwatchLibraryManager(SwatchKind kind, int columns)
    : kind_(kind), swatches_(std::make_unique<SwatchList>(columns)) {}

// The swatches hold handles into the library scene's names: they go first.
SwatchLibraryManager::~SwatchLibraryManager() {
    swatches_->deleteAll();
    swatches_.reset();
    libraryScene_.reset();
}

SwatchLibraryManager::LibraryRead::~LibraryRead() {
    incoming.reset();
    scene.reset();
}

void SwatchLibraryManager::registerBeginReader() {
    registerCommand(
        getCommandTable(), "begin",
        +[](CommandIO& io, SwatchLibraryManager& manager) { return manager.readBeginBlock(io); });
}

// ---------------------------------------------------------------- library files

int SwatchLibraryManager::writeCommands(CommandIO& io) {
    if (hasSceneBlock()) {
        SceneX* scene = libraryScene();
        if (!scene) return -1;
        if (const int result = writeBlock(scene, io); result != 0) return result;
    }
    for (int i = 0; i < swatches_->count(); ++i) {
        OrvikStyle* swatch = swatches_->at(i);
        // A swatch whose member is gone has nothing to write; its block would not read back.
        if (!isPlacedSwatch(*swatch) || !swatch->getMember()) continue;
        if (const int result = writeBlock(swatch, io); result != 0) return result;
    }
    return 0;
}

int SwatchLibraryManager::readBeginBlock(CommandIO& io) {
    char className[kClassTokenSize];
    if (io.readToken(className, sizeof className) < 0) return -1;
    SceneX* scene = libraryScene();
    if (!scene) return -1;
    if (hasSceneBlock() && std::strcmp(className, "SceneX") == 0)
        return loadSceneFromStream(io, scene) ? 0 : -1;
    if (std::strcmp(className, recordClassName()) == 0) {
        SceneX* owner = scene;
        if (hasSceneBlock()) owner = recordScenes_.emplace_back(std::make_unique<SceneX>()).get();
        std::unique_ptr<OrvikStyle> record = newReadingRecord(owner);
        readRecords_.push_back(record.get());
        return io.pushTarget(record.release());
    }
    // A block of another kind is reported and passed over whole, so the blocks after it still
    // read (a failure here would also lose the line the pass stopped before).
    io.recordError("Scene error: block <<%s>> does not belong in this library; passed over.",
                   className);
    return io.skipNestedBlock(className) == -3 ? -3 : 0;
}

SwatchLibraryManager::LibraryRead SwatchLibraryManager::readLibraryFile(AFile& file) {
    LibraryRead read;
    read.incoming = std::make_unique<SwatchList>(swatches_->columns());
    read.scene = std::make_unique<SceneX>();
    std::swap(swatches_, read.incoming);
    libraryScene_ = std::move(read.scene);
    readRecords_.clear();
    {
        // The manager is the stream's root: with the library scene beneath it, the scene would
        // claim the member blocks inside a damaged record and the pass over it would stop there.
        AFileIO io(this);
        read.opened = io.attachInputFile(&file) == 0;
        if (read.opened) {
            // A damaged line or block is reported once and passed over: the rest still loads.
            while (io.hasInput() && !io.isBroken()) {
                if (io.runOneCommand() == -3) break;
            }
            if (io.firstError()[0] != '\0') showMessage(io.firstError());
        }
    }
    std::swap(swatches_, read.incoming);
    read.scene = std::move(libraryScene_);
    // Records that no list took (damaged, or a name listed already) are still the reader's.
    for (OrvikStyle* record : readRecords_)
        if (read.incoming->indexOf(record) < 0) delete record;
    readRecords_.clear();
    if (hasSceneBlock()) {
        for (int i = 0; i < read.incoming->count(); ++i)
            bindToLibraryScene(*read.incoming->at(i), *read.scene);
    }
    recordScenes_.clear();
    return read;
}

// A record read its member into the records' scene; the library scene's member of that name (the
// scene block's, or a copy when the block lacked it) becomes its member.
void SwatchLibraryManager::bindToLibraryScene(OrvikStyle& record, SceneX& library) {
    SceneMember* member = record.getMember();
    if (!member) return;
    SceneMember* kept = library.findMember(member->getMemberType(), member->getName());
    if (!kept) kept = copyMember(library, *member, kCopyShare);
    if (!kept) return;
    record.setMemberRef(NameRef(library.getNameTable(), kept->getName()), &library);
}

int SwatchLibraryManager::writeLibraryFile(AFile& file, SceneX& scene) {
    borrowLibraryScene(&scene);
    int result = -1;
    {
        AFileIO io(&scene);
        if (io.attachOutputFile(&file) == 0) {
            result = writeCommands(io);
            if (io.flush() != 0 || io.hasWriteError()) result = -1;
        }
    }
    borrowLibraryScene(nullptr);
    return result;
}

// ---------------------------------------------------------------- the conflict question

ConflictAnswer SwatchLibraryManager::askNameConflict(ConflictAnswer& remembered, int textId,
                                                     const char* fallbackText) {
    if (remembered != ConflictAnswer::none) return remembered;
    const char* text = managerServices().uiString(textId);
    if (!text || !*text) text = fallbackText;
    const int button = documentDialogs().askThreeButtonQuestion(
        text, "Replace old", "Rename new", "Ignore new", nullptr);
    switch (button) {
        case 1:
            remembered = ConflictAnswer::replaceOld;
            break;
        case 2:
            remembered = ConflictAnswer::renameNew;
            break;
        default:
            remembered = ConflictAnswer::ignoreNew;
            break;
    }
    return remembered;
}

// ---------------------------------------------------------------- removing swatches

void SwatchLibraryManager::removeSwatches(bool onlyMarked, bool deleteFiles) {
    SwatchList& list = *swatches_;
    for (int i = list.count() - 1; i >= 0; --i) {
        OrvikStyle* swatch = list.at(i);
        if (!swatch || (onlyMarked && swatch->getMark() == 0)) continue;
        if (deleteFiles) deleteSwatchFile(kind_, *swatch);
        beforeRemovingSwatch(*swatch);
        list.remove(swatch);
    }
    afterRemovingSwatches();
    list.updateRowCount();
    if (deleteFiles) {
        list.packBinPositions();
        saveLibraryFolder(nullptr);
    }
    announceLibraryChange(ChangeKind::swatches);
}

// ---------------------------------------------------------------- duplicating

std::vector<OrvikStyle*> SwatchLibraryManager::duplicateSelected() {
    std::vector<OrvikStyle*> marked;
    for (int i = 0; i < swatches_->count(); ++i)
        if (OrvikStyle* swatch = swatches_->at(i); swatch->getMark() != 0) marked.push_back(swatch);
    std::vector<OrvikStyle*> copies;
    for (OrvikStyle* swatch : marked) {
        std::unique_ptr<OrvikStyle> copy = copyDroppedSwatch(*swatch);
        // A copy that could not take its member names nothing a bin could show.
        if (!copy) continue;
        copy->clearMark();
        nameApartFromList(*copy);
        if (!swatches_->add(copy.get(), SwatchList::kFirstFree, SwatchList::kFirstFree)) continue;
        copies.push_back(copy.release());
    }
    return copies;
}

OrvikStyle* SwatchLibraryManager::listNewSwatch(std::unique_ptr<OrvikStyle> made, int row,
                                                int column) {
    if (!made) return nullptr;
    if (swatches_->add(made.get(), row, column)) return made.release();
    OrvikStyle* listed = swatches_->find(made->getName());
    if (!listed) return nullptr;
    // The list gave the refused swatch the cell it asked for (the first free one resolved); a
    // namesake without a cell takes it, so that a swatch meant for the bin shows there.
    const bool takesCell = !isPlacedSwatch(*listed) && isPlacedSwatch(*made);
    const OrvikStyle& placement = takesCell ? *made : *listed;
    const int cellRow = placement.getBinRow();
    const int cellColumn = placement.getBinColumn();
    made.reset();
    // The new swatch let go of the member's permanent mark on its way out; the record that now
    // holds the member marks it again as its own cell says. Its picture was of the member it
    // held before: it is drawn again from the new one when next shown.
    listed->setBinPosition(cellRow, cellColumn);
    listed->setThumbnailStale(true);
    return listed;
}

void SwatchLibraryManager::nameApartFromList(OrvikStyle& swatch) {
    const OrvikStyle* namesake = swatches_->find(swatch.getName());
    if (!namesake || namesake == &swatch) return;
    const std::string base = swatch.getName();
    const char* separator = !base.empty() && base.back() == '.' ? "" : ".";
    for (int n = 1; n < kNameAttempts; ++n) {
        char name[kNameBufferSize];
        std::snprintf(name, sizeof name, "%s%s%d", base.c_str(), separator, n);
        if (swatches_->find(name)) continue;
        // A name the owner scene refuses (one of its members holds it) tries the next number.
        if (swatch.setName(name, sizeof name)) return;
    }
}

bool SwatchLibraryManager::knowsSwatch(const OrvikStyle* swatch) const {
    return swatch && (swatches_->indexOf(swatch) >= 0 || swatch == editorHeldSwatch());
}

// ---------------------------------------------------------------- drops

void SwatchLibraryManager::redrawSwatchPanels() {
    announceLibraryChange(ChangeKind::swatches);
}

void SwatchLibraryManager::saveLibraryFolder(OrvikStyle* only) {
    saveSwatchLibrary(kind_, only, false);
}

void SwatchLibraryManager::reorderForDrop(OrvikStyle& dragged, OrvikStyle& target) {
    SwatchList& list = *swatches_;
    const int targetRow = target.getBinRow();
    const int targetColumn = target.getBinColumn();
    const int targetIndex = list.indexOf(&target);
    for (int i = list.count() - 1; i >= targetIndex && i >= 0; --i) {
        OrvikStyle* swatch = list.at(i);
        if (!isPlacedSwatch(*swatch)) continue;
        int row = swatch->getBinRow();
        int column = swatch->getBinColumn() + 1;
        if (column >= list.columns()) {
            column = 0;
            ++row;
        }
        swatch->setBinPosition(row, column);
    }
    dragged.setBinPosition(targetRow, targetColumn);
}

// The target's swatch is the one its cell shows now: after a drop onto an empty cell, the swatch
// put there.
void SwatchLibraryManager::markAfterDrop(SwatchControlView* target) {
    OrvikStyle* marked = nullptr;
    if (target) {
        marked = target->shownSwatch();
        if (!marked) marked = swatches_->swatchAt(target->cellRow(), target->cellColumn());
    }
    swatches_->selectSwatch(marked, false);
}

bool SwatchLibraryManager::claimsBlock(const char* className) {
    return className && std::strcmp(className, recordClassName()) == 0;
}

int SwatchLibraryManager::handleSwatchDrop(SwatchControlView& source, SwatchControlView* target,
                                           int dropFlag) {
    if (source.controlKind() != controlKind()) return 0;
    if (target && target->controlKind() != controlKind()) return 0;
    OrvikStyle* dropped = SwatchControlView::draggedSwatch();
    if (!dropped) return 0;
    if (target && target->shownSwatch() == dropped) return 0;
    SwatchList& list = *swatches_;

    OrvikStyle* shown = target ? target->shownSwatch() : nullptr;
    if (shown && isPlacedSwatch(*shown)) {
        reorderForDrop(*dropped, *shown);
        list.updateRowCount();
        list.packBinPositions();
        redrawSwatchPanels();
        saveLibraryFolder(nullptr);
        return 1;
    }

    OrvikStyle* made = nullptr;
    if (target) {
        OrvikStyle* placed = dropped;
        if (source.copiesOnDrop()) {
            std::unique_ptr<OrvikStyle> copy = copyDroppedSwatch(*dropped);
            if (copy && list.add(copy.get(), SwatchList::kUnplacedRow, SwatchList::kUnplacedRow))
                made = placed = copy.release();
        }
        list.add(placed, target->cellRow(), target->cellColumn());
        redrawSwatchPanels();
    } else {
        applySwatch(*dropped, dropFlag);
    }
    markAfterDrop(target);
    list.packBinPositions();
    redrawSwatchPanels();
    saveLibraryFolder(made);
    return 1;
}

// ================================================================================ binding

SwatchLibraryList* SwatchManagerLibraries::swatchLibraryList(SwatchKind kind) {
    SwatchLibraryManager* manager = managerOf_(kind);
    return manager ? &manager->swatches() : nullptr;
}

bool SwatchManagerLibraries::addSwatch(SwatchKind kind, OrvikStyle* swatch, int row, int column) {
    SwatchLibraryManager* manager = managerOf_(kind);
    return manager && manager->swatches().add(swatch, row, column);
}

OrvikStyle* SwatchManagerLibraries::findSwatch(SwatchKind kind, const char* name) {
    SwatchLibraryManager* manager = managerOf_(kind);
    return manager ? manager->swatches().find(name) : nullptr;
}

void SwatchManagerLibraries::removeSwatch(SwatchKind kind, OrvikStyle* swatch) {
    if (SwatchLibraryManager* manager = managerOf_(kind)) manager->swatches().remove(swatch);
}

void SwatchManagerLibraries::emptySwatchList(SwatchKind kind) {
    SwatchLibraryManager* manager = managerOf_(kind);
    if (!manager) return;
    manager->removeSwatches(false, false);
    SwatchList& list = manager->swatches();
    list.selectSwatch(nullptr, false);
    list.deleteAll();
    list.updateRowCount();
}
