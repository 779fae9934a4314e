#pragma once
// SceneMember: the base of every named item of a scene (objects, styles, materials, image files
// and maps, profiles, text blocks, cameras, lights, groups, tracks, the animation globals).
//
// A member is known by its name: the name is an entry of its scene's name table whose value is
// the member, and members refer to each other through counted handles (NameRef) to such entries,
// so a rename reaches every reference at its next resolve. A member "owns" its name while the
// entry's value is the member itself; a member whose name another member took (or a copy that
// was not bound, see the copy constructor) holds the handle without owning it.
//
// Besides its name a member keeps its scene, its member type code (core/member_types.h), an
// in-use mark (recomputed before saves and purges; a permanent member always counts as in use
// and is never purged), a savable mark (the scene writers skip members without it) and its port
// table: the output ports it computes its geometry through, each under a name.
//
// Persistence: the member's own keyword lines start with `name "<name>"`. Keywords are
// registered by the concrete class's constructor (registerCommands of each base, then its own):
// a base constructor cannot reach the class's keyword table.

#include <atomic>
#include <cstdint>
#include <string>

#include "core/command_enabler.h"
#include "core/member_types.h"
#include "core/name_ref.h"
#include "core/object_serial.h"
#include "core/ptr_array.h"

class CommandIO;
class DAGNode;
class OutputPort;
class Scene;
enum class ChangeKind : uint8_t;

// What a copy into another scene does with a member of the same name that the target holds
// (document/member_copier.h tells each mode's part in a copy).
enum MemberCopyMode : int {
    kCopyUpdate = 0,
    kCopyShare = 1,
    kCopyDuplicate = 2,
    kCopyCopy = 3,
    kCopyReplace = 4,
    kCopySnapshot = 5,
};

class SceneMember : public CommandEnabler {
  public:
    // Names are built in 256-byte buffers: at most 255 bytes.
    static constexpr int kNameBufferSize = 256;
    static constexpr int kMaxNameLength = kNameBufferSize - 1;

    // A new member of the scene under the name (control characters become '_'): the name is
    // entered in the scene's name table with the member as its value and the member is added to
    // the typed array of its type. A null or empty name leaves the member unnamed (it is still
    // added). A null scene makes a member that belongs to no scene.
    SceneMember(Scene* scene, int memberType, const char* name);
    // A copy of the source within the scene under the given name (the caller has checked that the
    // name is free): bound to the name and added like a new member. The member type and the
    // savable mark come from the source.
    SceneMember(Scene* scene, const char* name, const SceneMember& source);
    // A copy of the source made into the target scene under a copy mode (0 update, 1 share,
    // 2 duplicate, 3 copy, 4 replace, 5 snapshot). The source's name is entered in the target's
    // name table; a name beginning with '|' is handled as mode 0. Modes 0 and 4: the copy is
    // bound to the name and added to its typed array only when no live member holds the name.
    // Modes 1, 2, 3 and 5: when a live member holds the name, the copy takes the name made unique
    // in the target (Scene::makeUniqueName); it is bound and added. Other modes do neither. The
    // member type and the savable mark come from the source.
    SceneMember(Scene* target, const SceneMember& source, int copyMode);
    SceneMember(const SceneMember&) = delete;
    SceneMember& operator=(const SceneMember&) = delete;

    // ---------------------------------------------------------------- virtual operations
    // Leaves the scene's selection and typed arrays, clears the value of the name's entry when
    // the member owns it, releases the name and detaches its ports.
    ~SceneMember() override;
    // Changes the type code; a member in the scene's arrays moves to the array of the new type.
    virtual void setMemberType(int type);
    virtual int getMemberType() const;
    // True when the other member has equal settings; the base answers true.
    virtual bool isEqual(const SceneMember& other);
    // Renames the member: control characters become '_' (at most 255 bytes kept); nothing when
    // the name is the current one. A member that owns its name renames the entry in the table,
    // so every handle follows; the new name is not checked for being free. A member that does
    // not own its name (or has none) binds itself to the new name's entry. An empty name leaves
    // the member unnamed.
    virtual void setName(const char* name);
    virtual void setSavable(bool on);
    // Sets the in-use mark; kinds that use other members mark those too.
    virtual void markInUse();
    virtual void setPermanent(bool on);
    // Link the member's port inputs to their sources, and hand the member's settings to its
    // ports; the base has no ports to wire.
    virtual void connectPorts();
    virtual void updatePortSettings();
    // Told when the load that read the member has ended (SceneX::finishLoading), its whole file
    // read: a member mends here what damage left dangling (links to members the file never
    // held, values outside their lists), so that the scene is at once what the next load of it
    // would give. The base has nothing to mend.
    virtual void finishLoad() {}

    // ---------------------------------------------------------------- selection and marks
    // The member that stands for this one in the selection (an object's selectable unit, the
    // nearest ancestor object marked as one); the base stands for itself.
    virtual SceneMember* getSelectableUnit() { return this; }
    // Told when the member entered (selected true) or left its scene's selection; flag is the
    // selecting caller's notify value. The base does nothing.
    virtual void onSelectionChanged(bool /*selected*/, int /*flag*/) {}
    // Clears the in-use marks the member keeps outside its own mark (SceneX::updateMemberLinks
    // with the clear-other-marks flag); the base keeps none.
    virtual void clearOtherMarks() {}
    // Whether the scene writer writes the member's block when it writes the member's kind; the
    // base always has something to write. A member that only keeps defaults until it is first
    // changed (the animation globals) answers false until then.
    virtual bool hasContentToWrite() const { return true; }

    // What a copy of the member carries and an undo gives back that its keyword text leaves out
    // (a track's selected and current segments), appended to out: whole-scene undo states compare
    // it beside the text to tell whether the member changed (document/undo_shared_records.h). The
    // base writes everything it carries.
    virtual void appendUnwrittenState(std::string& /*out*/) const {}

    // The member as a node of the hierarchy, or null (the base is none). Asked for every element
    // of every frame (DAGNode::fromMember): one virtual call where a dynamic cast walks the
    // class's ancestry.
    virtual DAGNode* asDAGNode() { return nullptr; }

    // ---------------------------------------------------------------- names
    // The name text, following renames; "" when the member has none.
    const char* getName() const;
    // The name handle.
    const NameRef& getNameRef() const { return name_; }
    // True when the name's entry names this member.
    bool ownsName() const;
    Scene* getScene() const { return scene_; }
    // Tells the scene's announcer that the member changed (nothing in a scene attached to none).
    void announceChange(ChangeKind kind) const;

    // ---------------------------------------------------------------- marks
    void setInUse(bool on) { inUse_ = on; }
    // The in-use mark, or the permanent mark.
    bool isInUse() const { return inUse_ || permanent_; }
    bool isPermanent() const { return permanent_; }
    bool isSavable() const { return savable_; }
    // In the scene's selection; the first entry of the selection.
    bool isSelected() const;
    bool isFirstSelected() const;
    // True for the scene-graph node kinds other than the root: plain nodes, objects, lights,
    // cameras and groups.
    bool isNodeType() const;

    // ---------------------------------------------------------------- ports
    // Enters a port under a name (at most 63 bytes kept): a record of that name gets the port,
    // otherwise a record is appended. The table does not own the ports.
    void registerPort(OutputPort* port, const char* name);
    // Takes a port out of the table (its records are removed).
    void unregisterPort(OutputPort* port);
    // The port registered under the name (exact comparison), or null.
    OutputPort* findPort(const char* name) const;
    int getPortCount() const { return ports_.count(); }
    OutputPort* getPort(int i) const;
    // Taken afresh (ObjectSerial::next) whenever the port table changes, and when the member is
    // made: no two tables, nor two states of one, share a serial. A link that found a port of the
    // member keeps it while the serial stays (PortInput::getSourcePort).
    uint64_t getPortTableSerial() const { return portTableSerial_; }

    // ---------------------------------------------------------------- keywords
    // Registers "name" in the keyword table of the calling object's class.
    void registerCommands();
    // Writes the line `name "<name>"`; 0.
    int writeCommands(CommandIO& io) override;

    // The "name" handler: the name read is given to the member with setName, so a member read
    // into a scene that already holds the name takes it over, as a rename onto a held name does.
    // When the holder was itself read during the same load (two members of one name in one file,
    // a damaged or hand-edited file), or is a permanent member (the root), the member takes the
    // name made unique instead (an internal name too, which is numbered as an unreferenced name
    // is) and the clash is recorded as the stream's error. A companion made during the load gives
    // the name up (Scene::isLoadCompanion). An empty name changes nothing: the member keeps the
    // name it has.
    static int readName(CommandIO& io, SceneMember& member);

    // In place: control characters (below 32, and 127) become '_', except that one of them among
    // the first two bytes that would make the name begin with the program's own "__" becomes '-';
    // cut to 255 bytes.
    static void cleanName(char* name);

  protected:
    // Binds the member to a name of its scene's table (the entry's value becomes the member),
    // releasing its old handle. An empty name leaves it unnamed.
    void bindName(const char* name);

  private:
    struct PortRecord {
        char name[64];
        OutputPort* port;
        bool operator==(const PortRecord& other) const { return port == other.port; }
    };

    friend class Scene;

    NameRef name_;
    Scene* scene_;
    // One bit per member-type array of the scene that holds the member, so that adding a member
    // does not search the array.
    uint32_t inArrays_ = 0;
    // Where the member stood in the array of its own type when the scene last found or put it
    // there: the scene's search for it starts there (Scene::indexOfMember). Atomic: readers of a
    // scene may search on several threads at once.
    mutable std::atomic<int> arrayIndexHint_{-1};
    int memberType_;
    bool inUse_ = true;
    bool permanent_ = false;
    bool savable_ = true;
    PtrArray<PortRecord> ports_;
    uint64_t portTableSerial_ = ObjectSerial::next();
};

// Deletes a member through its virtual destructor, which takes it out of its scene.
void deleteSceneMember(SceneMember* member);
