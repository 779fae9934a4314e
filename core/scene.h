#pragma once
// Scene: the members of a document or of a private scene (undo snapshots, swatch previews, the
// clipboard), kept in one array per member type code in insertion order, with the name table that
// binds each member name to its member, and the ordered selection.
//
// Scene holds what every scene does with members of any kind; SceneX (core/scene_x.h) is the
// concrete scene with its root node, animation globals, keyword format, purging and undo history.
// The accessors of a particular kind (objects, materials, profiles...) are added by the issue that
// builds that kind, over the generic per-code operations here.
//
// Names: a name is "held" when its entry's value is a live member. New names get numeric suffixes
// (makeUniqueName); names beginning with '|' are internal and never made unique.
//
// Changes: a scene attached to an announcer (the document's) tells it what changed; a private
// scene is attached to none and announces nothing (core/change_notices.h).
//
// Selection: an ordered list of member pointers, the first entry being the primary selection. A
// member leaves the selection when it is deleted. What selecting means beyond the list is asked
// of the members (SceneMember::getSelectableUnit, SceneMember::onSelectionChanged,
// DAGNode::getLinkedSelectionRoot); whether linked selection is on is asked of the application
// (CoreServices::linkedSelectionEnabled).

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/a_string.h"
#include "core/change_notices.h"
#include "core/command_enabler.h"
#include "core/member_types.h"
#include "core/name_hash_table.h"
#include "core/pointer_set.h"
#include "core/ptr_array.h"

class DAGNode;
class SceneMember;
class Scene;

class Scene : public CommandEnabler {
  public:
    static constexpr int kNameBufferSize = 256;

    explicit Scene(const char* sceneName = nullptr);
    // A scene whose name table starts with that many buckets (it grows as names come): a small
    // private scene that holds a few members need not take a document's table.
    Scene(const char* sceneName, int nameBuckets);
    // Deletes nothing: the concrete scene deletes its members before the name table goes.
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---------------------------------------------------------------- names
    virtual NameHashTable* getNameTable() { return &names_; }
    virtual const char* getSceneName() const { return sceneName_.c_str(); }
    virtual void setSceneName(const char* name) { sceneName_ = name ? name : ""; }
    // The root node, or null.
    virtual DAGNode* getRoot() { return root_; }

    // True when a live member of the scene bears the name (exact comparison).
    bool isNameHeld(const char* name) const;
    // Makes a name unique in place (name is a 256-byte buffer): a name beginning with '|' is left
    // unchanged; otherwise trailing digits that follow a '.' are replaced by a number, and a name
    // without them gets '.' and a number appended; the number counts from 1 up to the first
    // candidate that no live member holds. The name changes even when it was free ("Sphere"
    // becomes "Sphere.1", "Sphere.4" becomes "Sphere.1" when that is free, "Text3" becomes
    // "Text3.1"); callers that want a free name kept test isNameHeld first. The text before the
    // number is cut so that the result fits in 255 bytes. 0, or -1 for a null buffer.
    virtual int makeUniqueName(char* name);
    // The same, a candidate having to be free in the other scene as well (null: this one only).
    virtual int makeUniqueNameAcross(Scene* other, char* name);
    // Numbers the name in place (".1", ".2" ... appended to it, cut to fit 255 bytes) until the
    // name table holds it neither as a member's name nor as a name some link refers to; a name
    // that is neither is kept. For members made beside others (companions): they must take no
    // name a member holds, nor one a member read later in the same file may bear.
    void makeUnreferencedName(char* name) const;
    // The largest N such that some member's name is the prefix followed by the decimal digits of
    // N and nothing else; 0 when there is none.
    int highestNumberedName(const char* prefix) const;
    // True for a member that the scene's reader made during the load going on now, or earlier
    // from the same input: a second member of its name in the same file is damage, where a
    // member read over a member that was there before takes its name (see
    // SceneMember::readName). A plain Scene reads nothing.
    virtual bool isBeingLoaded(const SceneMember* /*member*/) const { return false; }
    // True for a member that a member made by the reader made along with it during the load going
    // on now (a text block's editor companion): when a member read later bears its name, the
    // companion gives the name up (see SceneMember::readName). A plain Scene reads nothing.
    virtual bool isLoadCompanion(const SceneMember* /*member*/) const { return false; }

    // ---------------------------------------------------------------- members by kind
    // Appends the member to the array of its type (nothing when it is there already).
    virtual void addMember(SceneMember* member);
    // Inserts the member into the array of the type after the index (-1: at the front; beyond
    // the end: appended); a member already in that array is moved. The new index, or -1 for a
    // bad type or a null member. A member taken out from before the end and put back before
    // anything looked at the array (a reorder) moves straight from its old slot to the new one.
    virtual int insertMember(SceneMember* member, int type, int afterIndex);
    // The same into the array of the member's own type.
    int insertMember(SceneMember* member, int afterIndex);
    // Takes the member out of the array of the type (-1: of its own type, then any array) without
    // deleting it; true when it was there. The last member of an array leaves at once; one
    // before it leaves a gap that the next look at the arrays closes, all gaps in one pass, so
    // that deleting many members (a cluster's chain, a selection) costs the arrays' length once
    // rather than once per member. The order of the others is kept either way.
    virtual bool removeMember(SceneMember* member, int type = -1);
    // Takes the member of that type and name out of its array and returns it; null (and nothing
    // changes) when there is none.
    SceneMember* removeMemberByName(int type, const char* name);

    // The number of members of a type (0 for a bad type).
    int getMemberCount(int type) const;
    // The member at an index of a type's array; null outside.
    SceneMember* getMember(int type, int index) const;
    // The live member of that name when it has that type; null otherwise.
    SceneMember* findMember(int type, const char* name) const;
    // The live member of that name, of any type; null when none.
    SceneMember* findMemberByName(const char* name) const;
    // The index in the type's array of the first member whose name equals the text byte for
    // byte; -1 when none.
    int getMemberIndex(int type, const char* name) const;
    // The index of the member in the array of the type; -1 when it is not there. The search
    // starts where the member was last found or put and goes outward: between two looks an
    // array mostly shifts by the few members put in or taken out before it.
    int indexOfMember(const SceneMember* member, int type) const;
    // True when the member is in one of the scene's arrays.
    bool containsMember(const SceneMember* member) const;
    // The array of a type (for loops that take members in order); null for a bad type.
    const PtrArray<SceneMember*>* getMemberArray(int type) const;

    // ---------------------------------------------------------------- selection
    int getSelectionCount() const { return selection_.count(); }
    // The selected member at the index, in selection order; null outside.
    SceneMember* getSelected(int index) const;
    SceneMember* getFirstSelected() const { return getSelected(0); }
    bool isInSelection(const SceneMember* member) const;
    // The selection list itself, for the callers that copy it and assign it back.
    PtrArray<SceneMember*>& getSelectionList() { return selection_; }

    // Empties the selection; with notify each member that leaves is told.
    virtual void clearSelection(bool notify);
    // Adds the member (its selectable unit with asUnit) when it is not selected; an added member
    // is told with the notify value when that is not 0. With extend, when the application's
    // linked selection is on, the selection is then extended to linked members. True when the
    // member was added.
    virtual bool addToSelection(SceneMember* member, int notify = 1, bool asUnit = true,
                                bool extend = false);
    // Takes the member out of the selection (told when notify is set); true when it was there.
    virtual bool removeFromSelection(SceneMember* member, bool notify = false);
    // The selection holds the member's selectable unit alone.
    virtual void selectOnly(SceneMember* member, bool notify);
    // Removes the member's unit when it is selected, else adds it.
    virtual void toggleSelection(SceneMember* member, bool notify);
    // Moves the member's unit to the front of the selection, inserting it there when absent (the
    // rest of the selection stays).
    void makePrimarySelected(SceneMember* member);
    // Moves a selected member to the front; a member that is not selected becomes the whole
    // selection (selectOnly with notify).
    void makePrimarySelection(SceneMember* member);
    // makePrimarySelection, then the linked extension when linked selection is on.
    void selectForClick(SceneMember* member);
    // Each selected node that has a linked-selection root (DAGNode::getLinkedSelectionRoot) is
    // replaced by that root, in its place in the order; then every root's descendants that are
    // not selected are appended, parents before children. Members that come into the selection
    // are told (notify value 1), and so are members that leave it. True when the selection
    // changed.
    bool extendSelectionToLinked();

    // ---------------------------------------------------------------- change announcements
    // The announcer the scene's changes go to (not owned; null: they go nowhere).
    void attachAnnouncer(ChangeAnnouncer* announcer) { announcer_ = announcer; }
    ChangeAnnouncer* getAnnouncer() const { return announcer_; }
    // Announces a change of the member (null: of the scene as a whole or of several members).
    void announce(ChangeKind kind, const SceneMember* member = nullptr) {
        if (announcer_) announcer_->announce(kind, member, this);
    }

    // True while the scene deletes all its members (its destructor runs).
    bool isTearingDown() const { return tearingDown_; }

  protected:
    void setTearingDown() { tearingDown_ = true; }
    // Closes the gaps removeMember left. Every look at members_ goes through it first (the
    // accessors above do): a gap's slot still holds the member that left, which may be deleted.
    void closeRemovalGaps() const {
        if (typesWithGaps_.load(std::memory_order_acquire) != 0) closeGapsNow();
    }
    // The member that stands for the member in the selection.
    static SceneMember* selectableUnit(SceneMember* member);

    NameHashTable names_;
    // Mutable: the const accessors close the gaps before they read.
    mutable PtrArray<SceneMember*> members_[kMemberTypeCount];
    // The members that left each array from before its end, still in their slots until
    // closeRemovalGaps, and one bit per type that has any. Readers may run on several threads at
    // once (a render pass): the first closes the gaps while the others wait.
    mutable PointerSet leaving_[kMemberTypeCount];
    mutable std::atomic<uint32_t> typesWithGaps_{0};
    mutable std::mutex gapsLock_;
    // Every member that is in at least one of the arrays: whether a member is in the scene is
    // asked for each copy and each purge, and must not search the arrays. A flat set: asked about
    // every member of a large scene in turn, it must not miss the cache twice per member.
    PointerSet memberSet_;
    // Where the last search for a free numbered name of each base stopped, and the vacancy count
    // (NameHashTable::vacancies) then: while nothing was given up since, the numbers below it
    // are all taken and the next search starts there, so naming n members alike costs n, not n².
    struct NumberedNameHint {
        long next = 1;
        uint64_t vacancies = 0;
    };
    std::unordered_map<std::string, NumberedNameHint> numberedNameHints_;
    std::mutex numberedNameHintsLock_;
    PtrArray<SceneMember*> selection_;
    AString sceneName_;
    DAGNode* root_ = nullptr;
    ChangeAnnouncer* announcer_ = nullptr;
    bool tearingDown_ = false;

  private:
    void closeGapsNow() const;
    // insertMember for a member whose own slot is the type's only gap; -1 when it is not.
    int moveFromOwnGap(SceneMember* member, int type, int afterIndex);
    // insertMember's placing, without its announcement.
    int placeMember(SceneMember* member, int type, int afterIndex);
    // Notes where the member now stands in the array of the type.
    static void noteIndex(const SceneMember* member, int type, int index);
};

// Copies the base into the 256-byte buffer and makes it unique in the scene, and in the other
// scene too when one is given. The scene's result (0), or -1 without a scene or buffer.
int makeUniqueSceneName(Scene* scene, const char* base, char* buffer, Scene* other = nullptr);
