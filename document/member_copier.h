#pragma once
// Copying members between scenes: the clipboard scrap, the undo snapshots, merging projects and
// object files, and the swatch libraries all move members through these operations.
//
// A member's references to other members are names, so a copy must leave the same names meaning
// the same things in the target. The copy mode says what happens to a member of the same name
// that the target already holds:
//   0 update     it is overwritten with the kind's update assignment and returned
//   1 share      it is returned as it stands
//   2 duplicate  it stays; the copy takes a unique variant of the name (references duplicated)
//   3 copy       the same; the face profile copied, a same-named style linked
//   4 replace    it is overwritten with the kind's replace assignment and returned
//   5 snapshot   as 3; references are kept as names (undo snapshots)
// Without a member of that name every mode makes a new copy under the source's name. Library
// profiles and the members "defaultMtl" and "defaultObjXStyle" are always shared.
//
// Kinds are recognised by class name, in this order: "AnimGlobals", "AnimTrack", cameras ('C'),
// lights ('L'), text blocks ('T'), "ObjectX", "ObjectP", clusters ("ObjectC..."), "ObjectXStyle",
// "ProfileL", "ProfileI", "ProfileM", other profiles ('P'), materials ('M'), "ImageMap", image
// files (other 'I'). Groups and gradients ('G') and every other class are never copied. A plain
// cluster copies its settings and stacks but not its member list (nor does its assignment): the
// merge below gives it the list once its members are in.

#include <functional>

#include "core/scene_member.h"

class Scene;
class SceneMember;
class SceneX;

// The answers of a merge's conflict callback; kMergeForAll added makes the answer hold for every
// later clash of the same merge.
enum MergeChoice : int {
    kMergeIgnoreNew = 1,
    kMergeReplaceOld = 2,
    kMergeRenameNew = 4,
    kMergeStop = 8,
    kMergeForAll = 0x10,
};

// Asked about each name clash of a merge with (the target's member, the incoming member); asked
// once with two nulls before each incoming text block (answer kMergeRenameNew to keep the
// target's text objects of a block of that name).
// A callable, so that the asker can keep the answers of the copy under way.
using MergeConflictCallback = std::function<int(SceneMember* existing, SceneMember* incoming)>;

// The member of the target that stands for the source under the mode (an existing one, an
// overwritten one or a new copy), renamed towards wanted when given (renameMemberUnique); null
// for a kind that is not copied or a mode above 5.
SceneMember* copyMember(SceneX& target, SceneMember& source, int copyMode,
                        const char* wanted = nullptr);
// The target's member of that name when there is one (of any kind), else a new copy of the source
// under the name; null for kinds that are not copied.
SceneMember* copyMemberUnderName(SceneX& target, SceneMember& source, const char* name);
// copyMemberUnderName with the source's own name.
SceneMember* copyMemberToScene(SceneX& target, SceneMember& source);
// The names of the members every scene shares: "defaultMtl" and "defaultObjXStyle".
bool isSharedByEveryScene(const char* name);
// Overwrites the existing member with the source's settings by its kind's replace assignment,
// also for the members every scene shares (which a copy never writes over). False when the two
// are not of one copied kind.
bool assignMemberSettings(SceneMember& existing, SceneMember& source);
// Gives the member the wanted name, or a unique variant of it when another live member holds it;
// a member that already bears a numbered variant of the wanted name keeps its name.
void renameMemberUnique(Scene& scene, SceneMember& member, const char* wanted);

// Merges one member of the source scene into the target; returns the choice to carry to the next
// member (kMergeStop ends the merge).
int mergeMember(SceneX& target, SceneX& source, SceneX* overrideScene,
                const MergeConflictCallback& callback, SceneMember& member, int previous,
                bool snapshot);
// Merges every copyable member of the source into the target: the animation globals (when they
// were loaded, set or copied in, as an undo state's are), then text blocks, cameras, lights, image
// files, image maps, materials, profiles, extrusion styles and objects, then tracks (which replace
// all of the target's). A live member of the override scene stands in for the source's member of
// its name. A cluster that comes in lists the members its source lists, by the names they have in
// the target. Returns the last choice, 0 when no clash was met.
int copyMembersToScene(SceneX& target, SceneX& source, const MergeConflictCallback& callback,
                       SceneX* overrideScene, bool snapshot);
// The conflict callback that always overwrites the target's member.
int alwaysReplace(SceneMember* existing, SceneMember* incoming);
