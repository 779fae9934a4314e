#pragma once
// SceneX: the concrete scene. It owns its members (deleting them with itself), its Root node and
// its animation globals, its undo history (made on first use), and it reads and writes itself as
// keyword text.
//
// Reading: inside a "begin SceneX" block every "begin <class>" line goes to the member factory,
// which makes a member of the class named (an empty one, to be filled by the block's keyword
// lines) through the factories that the subsystems register for their classes; Core knows none of
// them. A class that nobody registered is skipped with its block and reported as the stream's
// error; the rest of the scene still loads. A second member of one name in the same load (one
// input, however many "begin SceneX" blocks it holds) takes the name made unique, also reported
// (SceneMember::readName); a member read from another input takes over the name of a member that
// was there before. A member's block whose "end" line was lost ends at the next member's "begin"
// line (claimsBlock), and an "end" line of a block that is not open is reported and passed over.
// "end SceneX" closes the block and
// links the nodes to the parents their "parent" lines named (finishLoading): a parent that does
// not exist, or one that would close a cycle, leaves the node under the root, reported as the
// stream's error.
//
// Writing: the members of each kind are written as "begin"/"end" blocks, the animation globals
// first, then cameras, image files, image maps, materials, text blocks, extrusion styles, groups,
// objects, lights, profiles and tracks (so that a member is read before the members that name
// it), then members of any other kind. Only savable members are written, and of those the
// members in use, or with the write-all flag every member whose name does not begin with "__".

#include <cstdint>
#include <functional>
#include <vector>

#include "core/pointer_set.h"
#include "core/scene.h"

class CommandIO;
class Root;
class SceneX;
class UndoHistory;

// Makes an empty member of the class in the scene (it may also return a member the scene already
// has, as the animation globals do), or null when it cannot.
using MemberFactory = SceneMember* (*)(SceneX& scene, const char* className);
// True for the class names a factory serves besides its own exact names.
using MemberClassMatcher = bool (*)(const char* className);

// Registers the factory of a class name (a later registration of the name replaces it).
void registerMemberClass(const char* className, MemberFactory factory);
// Registers a factory for every class name the matcher accepts; exact names are tried first,
// then the matchers in the order of their registration.
void registerMemberClassMatcher(MemberClassMatcher matches, MemberFactory factory);
// The factory for a class name, or null.
MemberFactory findMemberFactory(const char* className);

class SceneX : public Scene {
  public:
    static constexpr const char* kAnimGlobalsName = "Animation Globals";
    static constexpr const char* kAnimGlobalsClass = "AnimGlobals";

    // A new scene: its name table, empty arrays and selection, its Root and, when the class
    // "AnimGlobals" has a factory, its animation globals named "Animation Globals" (permanent).
    // No undo history until one is asked for.
    SceneX();
    explicit SceneX(const char* sceneName);
    // The same with a name table of that many buckets to start with (Scene).
    SceneX(const char* sceneName, int nameBuckets);
    // Deletes every member (the root last), then the undo history.
    ~SceneX() override;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "SceneX"; }
    // The member classes (those with a factory).
    bool claimsBlock(const char* className) override;

    Root* getRootNode() const { return rootNode_; }
    // The scene's animation globals, or null when the class has no factory.
    SceneMember* getAnimGlobals() const;

    // Makes a member of the class through its factory; null when there is no factory.
    SceneMember* createMember(const char* className);

    // ---------------------------------------------------------------- reading
    // Links every node to the parent its name handle names (see linking in the file comment),
    // then orders each node's children by the positions their "childIndex" lines gave. The number
    // of nodes that had to be placed under the root.
    int relinkNodes();
    // The end of a load: relinkNodes, and the members read so far no longer count as being
    // loaded (but keep their names against later blocks of the same input). Loaders that read
    // members without a closing "end SceneX" call it themselves.
    int finishLoading();
    // Whether members were read since the last finishLoading: a reader that may meet member
    // blocks outside any scene block (a project's top level) finishes them itself.
    bool hasMembersBeingLoaded() const { return !loading_.empty(); }
    // Whether the member was read in the load going on now, whose finishLoad is still to come.
    bool awaitsFinishLoad(const SceneMember* member) const { return loading_.contains(member); }
    bool isBeingLoaded(const SceneMember* member) const override;
    bool isLoadCompanion(const SceneMember* member) const override;
    bool removeMember(SceneMember* member, int type = -1) override;

    // ---------------------------------------------------------------- writing
    // Writes the savable members of the image-file, image-map, material, text-block,
    // extrusion-style, object and profile arrays, in this order, each as a block. 0, or the first
    // failing block's result.
    int writeMembers(CommandIO& io);
    bool getWriteAllMembers() const { return writeAllMembers_; }
    void setWriteAllMembers(bool on) { writeAllMembers_ = on; }
    // Set while the preferences file is written from this scene.
    bool isWritingPrefs() const { return writingPrefs_; }
    void setWritingPrefs(bool on) { writingPrefs_ = on; }

    // ---------------------------------------------------------------- use marks
    // Clears every in-use mark (with clearOther also the marks the members keep elsewhere,
    // SceneMember::clearOtherMarks), then
    // lets these members mark themselves and what they use: with bit 1 of kindBits the objects,
    // profiles, tracks and text blocks; always the groups, cameras and lights; then the members
    // named "defaultMtl", "defaultObjXStyle" and "defaultBGImageMap". Deletes nothing.
    void updateMemberLinks(int kindBits, bool clearOther);
    // Clears the marks as updateMemberLinks does and lets these members mark themselves and what
    // they use: bit 1 objects and tracks, bit 2 extrusion styles, bit 4 materials; always the
    // groups, cameras, lights and the three default names. Then deletes every member left
    // unmarked among the objects, extrusion styles, image maps, image files, materials, profiles
    // and tracks, except permanent members and names beginning with '|'; with mayGo, only those
    // it lets go.
    void purgeUnusedMembers(int kindBits, bool clearOther,
                            const std::function<bool(const SceneMember&)>& mayGo = {});
    // Recomputes the marks (updateMemberLinks with bit 1) and answers the member's.
    bool isMemberInUse(SceneMember* member);
    // The savable and in-use marks of every member of a type.
    void setMembersSavable(int type, bool on);
    void setObjectsSavable(bool on) { setMembersSavable(kMemberTypeObject, on); }
    void setTracksSavable(bool on) { setMembersSavable(kMemberTypeTrack, on); }
    void setTextBlocksSavable(bool on) { setMembersSavable(kMemberTypeTextBlock, on); }

    // ---------------------------------------------------------------- ports
    // connectPorts on every member.
    void connectAllPorts();

    // ---------------------------------------------------------------- undo
    // The scene's undo history, made with depth 30 on first use.
    UndoHistory* getUndoHistory();
    // The history when there is one, without making it.
    UndoHistory* findUndoHistory() const { return undo_; }
    bool hasUndoHistory() const { return undo_ != nullptr; }

    // Keyword handlers of the scene block.
    static int readBegin(CommandIO& io, SceneX& scene);
    static int readEnd(CommandIO& io, SceneX& scene);

  private:
    void construct();
    // Whether writeCommands writes the member.
    bool shouldWrite(SceneMember* member) const;
    void clearMarks(bool clearOther);
    void markKind(int type);
    void markDefaults();

    // The members the reader made since the last finishLoading; asked about for every member read.
    PointerSet loading_;
    // The members read from the input read last (CommandIO::inputSerial), over all its scene
    // blocks: a name they hold is not taken over by another member of that input.
    uint64_t lastInput_ = 0;
    PointerSet readFromLastInput_;
    // The same in the order they were made (entries deleted since are no longer in loading_).
    std::vector<SceneMember*> loadOrder_;
    // The members those members made along with them (their companions), until finishLoading.
    PointerSet loadCompanions_;
    Root* rootNode_ = nullptr;
    UndoHistory* undo_ = nullptr;
    bool writeAllMembers_ = false;
    bool writingPrefs_ = false;
};

// While it lives, the scene writes every savable member, names beginning "__" included. A scene
// told to write all its members passes over those names (the program's own helpers), but a
// member of a swatch or a library file may bear one, typed or read from a file, and must not be
// lost by a save or an export: every member is marked in use and the marks decide instead. The
// write-all flag and the marks are given back at the end, so a live scene (the light bin) keeps
// what its own saves decide by.
class EveryMemberWritten {
  public:
    explicit EveryMemberWritten(SceneX& scene);
    ~EveryMemberWritten();
    EveryMemberWritten(const EveryMemberWritten&) = delete;
    EveryMemberWritten& operator=(const EveryMemberWritten&) = delete;

  private:
    SceneX& scene_;
    bool wroteAll_;
    // The members marked here, which were not in use before.
    std::vector<SceneMember*> marked_;
};
