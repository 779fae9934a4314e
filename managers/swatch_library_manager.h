#pragma once
// SwatchLibraryManager: what the four swatch managers (materials, lights, lighting styles, object
// styles) share. Each owns a SwatchList (its library, shown in its bin) and, only while it reads
// or writes a library file, a library scene holding the members the file carries.
//
// A library file is a run of blocks with no header: the library scene as "begin SceneX" ...
// "end SceneX" (not for lighting styles, which carry their own scenes), then one block per placed
// swatch in list order ("begin <record class>" ... "end <record class>"). The manager's keyword
// table holds one keyword, "begin", whose reader takes the scene block into the library scene
// and makes a record for each swatch block. The record's own lines list it: its "Name" (or the
// member its scene block brought in) hands it to the kind's list through
// SwatchLibraryServices::addSwatch, which the application binds to the manager's list (see
// SwatchManagerLibraries below), so while a file is read they land in the fresh list that stands in
// for the library.
//
// Records carry no bin position (the swatch files have none either): a read list lays its
// swatches out in file order, cell after cell, with the kind's columns, so a packed bin comes
// back as it was written.
//
// A kind's manager supplies its kind, its record class and constructors, its panels and the steps
// the common courses leave open (the virtuals below). UI thread only.

#include <functional>
#include <memory>
#include <vector>

#include "core/command_enabler.h"
#include "document/scene_manager.h"
#include "document/swatch_library_services.h"
#include "managers/manager_services.h"
#include "managers/manager_set.h"
#include "managers/swatch_list.h"

class AFile;
class CommandIO;
class OrvikStyle;
class SceneMember;
class SceneX;

// What the drop handling needs of a panel's swatch control: the kind of bin it belongs to, the
// swatch it shows (null for an empty cell), its cell, and whether dropping it copies its swatch
// (a palette control rather than a bin cell). The panels' swatch controls implement it. While a
// drag is under way the controls publish the dragged swatch here.
class SwatchControlView {
  public:
    // Control kinds: which manager handles drops and double clicks between them.
    static constexpr int kMaterialKind = 1;
    static constexpr int kObjectStyleKind = 3;
    static constexpr int kLightingStyleKind = 4;
    static constexpr int kLightKind = 5;

    virtual ~SwatchControlView() = default;
    virtual int controlKind() const = 0;
    virtual OrvikStyle* shownSwatch() const = 0;
    virtual int cellRow() const = 0;
    virtual int cellColumn() const = 0;
    virtual bool copiesOnDrop() const = 0;
    // The control's window id, by which the material docks (10801 to 10806) and the Material
    // Swatches bin's cells (11200 and up) are told apart; 0 for a control without one.
    virtual int controlId() const { return 0; }
    // Whether the control is an editor's (the Material Editor's, the Light Editor's): it shows
    // the swatch being edited, and a drop onto it gives the editor the dropped swatch.
    virtual bool isEditorControl() const { return false; }

    // The swatch being dragged (null when no drag is under way), kept in the document's editing
    // state (nothing is kept without a document).
    static OrvikStyle* draggedSwatch();
    static void setDraggedSwatch(OrvikStyle* swatch);
};

// The three answers of the name-conflict question, as the alert numbers its buttons.
enum class ConflictAnswer : int { none = 0, replaceOld = 1, renameNew = 2, ignoreNew = 3 };
// The clash code a member copy takes for an answer (document/member_copier.h): Replace old 2,
// Rename new 4, Ignore new 1 (none: Ignore new).
int clashCodeFor(ConflictAnswer answer);

class SwatchLibraryManager : public CommandEnabler {
  public:
    // The ids of the conflict questions' texts in the interface strings.
    static constexpr int kMaterialConflictText = 249;
    static constexpr int kObjectStyleConflictText = 252;
    static constexpr int kStyleMaterialConflictText = 253;
    static constexpr int kLightingStyleConflictText = 256;

    // The list with the kind's cells per row (5 for materials and lights, 1 for the styles).
    SwatchLibraryManager(SwatchKind kind, int columns);
    // Deletes every swatch, the list and a library scene still present.
    ~SwatchLibraryManager() override;
    SwatchLibraryManager(const SwatchLibraryManager&) = delete;
    SwatchLibraryManager& operator=(const SwatchLibraryManager&) = delete;

    SwatchKind kind() const { return kind_; }
    // The library (during a read: the fresh list the file is read into).
    SwatchList& swatches() { return *swatches_; }
    const SwatchList& swatches() const { return *swatches_; }
    SceneX* libraryScene() const { return libraryScene_.get() ? libraryScene_.get() : borrowed_; }

    // ---- the library file body: the library scene's block (unless the kind has none), then the
    // placed swatches' blocks in list order. 0, or the first failure of a block.
    int writeCommands(CommandIO& io) override;
    // A swatch block begun inside another block shows that the other lost its "end" line: the
    // reader closes it there, so one damaged record does not take the next ones with it.
    bool claimsBlock(const char* className) override;

    // ---- the "begin" reader: "SceneX" (kinds with a scene block) reads the block into the
    // library scene; the kind's record class makes a record in the library scene and pushes it.
    // -1 for an unreadable class token, another class or when no library scene is present.
    int readBeginBlock(CommandIO& io);

    // What a read of a library file leaves to its manager's merge: the file's swatches in a list
    // of their own (the kind's columns) and the scene holding their members. Destroying it
    // deletes the swatches first, then the scene.
    struct LibraryRead {
        std::unique_ptr<SwatchList> incoming;
        std::unique_ptr<SceneX> scene;
        // False when the file could not be read from at all (not open).
        bool opened = false;
        ~LibraryRead();
        LibraryRead() = default;
        LibraryRead(LibraryRead&&) noexcept = default;
        LibraryRead& operator=(LibraryRead&&) noexcept = default;
    };
    // The common first steps of a library load: the list set aside, a fresh one and a fresh
    // library scene in place, the file read block by block (a damaged block is passed over and
    // the blocks after it still read), and the own list put back. The library-scene field is
    // clear again on return. Records the file made that no list took are deleted.
    LibraryRead readLibraryFile(AFile& file);
    // Writes the library file (the scene's members, then the placed swatches) into the open file
    // with the scene as the library scene for the call; the scene stays the caller's. 0, or -1
    // when a block or the file failed.
    int writeLibraryFile(AFile& file, SceneX& scene);

    // ---- the name-conflict question: asked once per load and topic through
    // SceneManagerServices::askThreeButtonQuestion with "Replace old", "Rename new" and
    // "Ignore new", the text of the string id (its fallback when the strings lack it); the answer
    // is remembered in `remembered` and given again without asking while it is set.
    static ConflictAnswer askNameConflict(ConflictAnswer& remembered, int textId,
                                          const char* fallbackText);

    // ---- removing swatches: the list visited from its last swatch to its first (only the marked
    // ones with onlyMarked); each swatch's file deleted first with deleteFiles, then the kind's
    // step (beforeRemovingSwatch), then the swatch deleted; then afterRemovingSwatches, the row
    // count, and with deleteFiles the bin packed and the kind's folder written again in full;
    // the kind's swatch panel redrawn.
    virtual void removeSwatches(bool onlyMarked, bool deleteFiles);

    // ---- the bins' duplicate command: a copy of every marked swatch, in list order (the kind's
    // copy of a swatch, named after it and made unique), listed at the first free cell and left
    // unmarked. The copies the list took, in the same order.
    std::vector<OrvikStyle*> duplicateSelected();
    // A swatch bearing the name of another listed swatch (a lighting style, whose name its
    // owner scene only reserves, comes so from its constructors) takes the first free numbered
    // variant of it, "<name>.1" on ("<name>1" after a closing full stop), so that the list takes
    // it as a swatch of its own.
    void nameApartFromList(OrvikStyle& swatch);

    // Whether the swatch is still one of this library's records or the one the kind's editor
    // holds: what a drop checks of the swatch a control published before it hands it on, as
    // the swatch may have been removed while it was being dragged.
    bool knowsSwatch(const OrvikStyle* swatch) const;

    // ---- a drop of a swatch control onto another of the same kind (or a double click: no
    // target): 1 when handled, 0 when refused (a control of another kind). See the .cpp for the
    // course; the kind's steps are the virtuals below.
    virtual int handleSwatchDrop(SwatchControlView& source, SwatchControlView* target,
                                 int dropFlag);

    // The kind's panels redrawn after its swatches changed, and its folder written: only the
    // swatch (and the index) when one is given, else every swatch.
    virtual void redrawSwatchPanels();
    void saveLibraryFolder(OrvikStyle* only);

  protected:
    // ---- the kind's steps
    // The control kind whose drops this manager handles (SwatchControlView::k...Kind).
    virtual int controlKind() const = 0;
    // The record class of the kind's swatch blocks, and a new record in the reading form.
    virtual const char* recordClassName() const = 0;
    virtual std::unique_ptr<OrvikStyle> newReadingRecord(SceneX* scene) = 0;
    // Whether the library file carries a scene block (all kinds but lighting styles).
    virtual bool hasSceneBlock() const { return true; }
    // The kind's swatch panel (Material Swatches, Light Swatches...).
    virtual PanelId swatchPanel() const = 0;
    // A new swatch made from the dragged one for a copying drop (the kind's constructor from a
    // swatch with the dragged swatch's owner scene and name), not yet listed.
    virtual std::unique_ptr<OrvikStyle> copyDroppedSwatch(OrvikStyle& dragged) = 0;
    // The swatch the kind's editor holds outside the library (none but the Light Editor's).
    virtual const OrvikStyle* editorHeldSwatch() const { return nullptr; }
    // A double click: the swatch applied (to the selected objects, the lights...).
    virtual void applySwatch(OrvikStyle& swatch, int dropFlag) = 0;
    // A swatch about to be removed from the library; after every removal of a course.
    virtual void beforeRemovingSwatch(OrvikStyle& /*swatch*/) {}
    virtual void afterRemovingSwatches() {}
    // The placed swatches from the list's end back to the target's swatch moved one cell on, and
    // the dragged swatch put into the target's former cell (reordering in the bin).
    virtual void reorderForDrop(OrvikStyle& dragged, OrvikStyle& target);
    // Marks after a drop (only the swatch the target's cell shows then) or a double click (none).
    void markAfterDrop(SwatchControlView* target);
    // A new swatch listed at the cell. A listed record of its name (one whose member went, so
    // that the new member could take the freed name) takes the new swatch's member and stands
    // for it, as the list has it, and the new swatch goes: its maker gets that record, at the
    // cell asked for when it had none. The record the list holds for the member, or null when
    // the list took nothing.
    OrvikStyle* listNewSwatch(std::unique_ptr<OrvikStyle> made, int row, int column);

    // The library scene of a write: a scene the caller keeps.
    void borrowLibraryScene(SceneX* scene) { borrowed_ = scene; }
    // The registration of "begin" into the derived class's table, from its registerCommands.
    void registerBeginReader();

  public:
    // The other managers this one works with (the object manager applies its swatches); none
    // until connected. The record must outlive the connection.
    void connectManagers(const ManagerSet& managers) { managers_ = &managers; }
    const ManagerSet& managers() const { return *managers_; }

  private:
    static void bindToLibraryScene(OrvikStyle& record, SceneX& library);

  private:
    SwatchKind kind_;
    std::unique_ptr<SwatchList> swatches_;
    std::unique_ptr<SceneX> libraryScene_;
    // While a file is read: a scene per record for the member it carries in a scene block of its
    // own, so that the members clash neither with the library scene's nor with each other's
    // (every such block brings the defaults along); the records then take the library scene's
    // members of their names.
    std::vector<std::unique_ptr<SceneX>> recordScenes_;
    SceneX* borrowed_ = nullptr;
    // The records the reader made during a read: those no list took are deleted after it.
    std::vector<OrvikStyle*> readRecords_;
    const ManagerSet* managers_ = &ManagerSet::none();
};

// The document layer's swatch services (document/swatch_library_services.h) bound to the
// managers' lists: each kind's list is its manager's, which the resolver answers (null: no
// manager, and then null, false and nothing). The application resolves through its managers.
class SwatchManagerLibraries : public SwatchLibraryServices {
  public:
    using ManagerOfKind = std::function<SwatchLibraryManager*(SwatchKind)>;
    explicit SwatchManagerLibraries(ManagerOfKind managerOf) : managerOf_(std::move(managerOf)) {}

    SwatchLibraryList* swatchLibraryList(SwatchKind kind) override;
    bool addSwatch(SwatchKind kind, OrvikStyle* swatch, int row, int column) override;
    OrvikStyle* findSwatch(SwatchKind kind, const char* name) override;
    void removeSwatch(SwatchKind kind, OrvikStyle* swatch) override;
    // The list emptied: every swatch removed without touching its file (both flags false), then
    // the swatches that removal keeps (the editor's, the docks') deleted too: the list is emptied
    // as the document goes or before a library is read into it afresh, and a swatch kept would
    // hold a name of the going document.
    void emptySwatchList(SwatchKind kind) override;

  private:
    ManagerOfKind managerOf_;
};
