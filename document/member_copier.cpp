#include "document/member_copier.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/groups/group.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile.h"
#include "profiles/profile_i.h"
#include "profiles/profile_l.h"
#include "profiles/profile_m.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

// ------------------------------------------------------------------------ the kinds

// What the copier does with one kind: a new copy under a mode, the assignment of the update or
// replace modes into a same-named member, and a copy under a given name. Each casts the source
// to its class and gives null (or false) when it is not of it.
struct KindOps {
    SceneMember* (*copy)(SceneX& target, SceneMember& source, int mode);
    bool (*assign)(SceneMember& existing, SceneMember& source, bool replace);
    SceneMember* (*copyNamed)(SceneX& target, const char* name, SceneMember& source);
};

template <typename Class>
SceneMember* copyAs(SceneX& target, SceneMember& source, int mode) {
    auto* of = dynamic_cast<Class*>(&source);
    return of ? new Class(&target, *of, mode) : nullptr;
}

template <typename Class>
SceneMember* copyNamedAs(SceneX& target, const char* name, SceneMember& source) {
    auto* of = dynamic_cast<Class*>(&source);
    return of ? new Class(&target, name, *of) : nullptr;
}

// The pair of existing member and source of one class, or nulls.
template <typename Class>
bool castPair(SceneMember& existing, SceneMember& source, Class*& to, Class*& from) {
    to = dynamic_cast<Class*>(&existing);
    from = dynamic_cast<Class*>(&source);
    return to && from && to != from;
}

// Kinds whose update and replace assignments are one operation.
template <typename Class>
bool assignByOperator(SceneMember& existing, SceneMember& source, bool) {
    Class *to, *from;
    if (!castPair(existing, source, to, from)) return false;
    *to = *from;
    return true;
}

bool assignMaterial(SceneMember& existing, SceneMember& source, bool) {
    MaterialX *to, *from;
    if (!castPair(existing, source, to, from)) return false;
    to->copyFrom(*from);
    return true;
}

bool assignImageFile(SceneMember& existing, SceneMember& source, bool) {
    ImageFile *to, *from;
    if (!castPair(existing, source, to, from)) return false;
    to->assign(*from);
    return true;
}

bool assignImageMap(SceneMember& existing, SceneMember& source, bool replace) {
    ImageMap *to, *from;
    if (!castPair(existing, source, to, from)) return false;
    replace ? to->bindLike(*from) : to->updateFrom(*from);
    return true;
}

bool assignObjectX(SceneMember& existing, SceneMember& source, bool replace) {
    ObjectX *to, *from;
    if (!castPair(existing, source, to, from)) return false;
    replace ? to->assignFromReusingNames(*from) : to->assignFrom(*from);
    return true;
}

bool assignObjectP(SceneMember& existing, SceneMember& source, bool) {
    ObjectP *to, *from;
    if (!castPair(existing, source, to, from)) return false;
    to->assignFrom(*from);
    return true;
}

bool assignCluster(SceneMember& existing, SceneMember& source, bool) {
    FlagCluster *toFlag, *fromFlag;
    if (castPair(existing, source, toFlag, fromFlag)) {
        toFlag->assign(*fromFlag);
        return true;
    }
    ObjectC *to, *from;
    if (!castPair(existing, source, to, from)) return false;
    to->assign(*from);
    return true;
}

bool assignStyle(SceneMember& existing, SceneMember& source, bool replace) {
    ObjectXStyle *to, *from;
    if (!castPair(existing, source, to, from)) return false;
    replace ? to->assignFromLinking(*from) : to->assignFromUpdating(*from);
    return true;
}

bool assignProfileT(SceneMember& existing, SceneMember& source, bool) {
    ProfileT *to, *from;
    if (!castPair(existing, source, to, from)) return false;
    *to = *from;
    return true;
}

// The flag cluster copies as itself. A plain cluster copies as a plain cluster (settings and
// stacks, not its member list): giving nothing back would end the copy-back of a whole-scene
// undo state at the cluster and lose every object recorded after it.
SceneMember* copyCluster(SceneX& target, SceneMember& source, int mode) {
    if (SceneMember* flag = copyAs<FlagCluster>(target, source, mode)) return flag;
    return copyAs<ObjectC>(target, source, mode);
}

SceneMember* copyClusterNamed(SceneX& target, const char* name, SceneMember& source) {
    if (SceneMember* flag = copyNamedAs<FlagCluster>(target, name, source)) return flag;
    return copyNamedAs<ObjectC>(target, name, source);
}

SceneMember* copyNothing(SceneX&, SceneMember&, int) {
    return nullptr;
}

bool assignNothing(SceneMember&, SceneMember&, bool) {
    return false;
}

SceneMember* newEmptyGroup(SceneX& target, const char* name, SceneMember&) {
    return new Group(&target, name);
}

SceneMember* copyNamedNothing(SceneX&, const char*, SceneMember&) {
    return nullptr;
}

constexpr KindOps kTrackOps{copyAs<AnimTrack>, assignByOperator<AnimTrack>, copyNamedAs<AnimTrack>};
constexpr KindOps kCameraOps{copyAs<CameraX>, assignByOperator<CameraX>, copyNamedAs<CameraX>};
constexpr KindOps kLightOps{copyAs<LightX>, assignByOperator<LightX>, copyNamedAs<LightX>};
constexpr KindOps kTextBlockOps{copyAs<TextBlock>, assignByOperator<TextBlock>,
                                copyNamedAs<TextBlock>};
constexpr KindOps kObjectXOps{copyAs<ObjectX>, assignObjectX, copyNamedAs<ObjectX>};
constexpr KindOps kObjectPOps{copyAs<ObjectP>, assignObjectP, copyNamedAs<ObjectP>};
constexpr KindOps kClusterOps{copyCluster, assignCluster, copyClusterNamed};
constexpr KindOps kStyleOps{copyAs<ObjectXStyle>, assignStyle, copyNamedAs<ObjectXStyle>};
constexpr KindOps kProfileLOps{copyAs<ProfileL>, assignByOperator<ProfileL>, copyNamedAs<ProfileL>};
constexpr KindOps kProfileIOps{copyAs<ProfileI>, assignByOperator<ProfileI>, copyNamedAs<ProfileI>};
constexpr KindOps kProfileMOps{copyAs<ProfileM>, assignByOperator<ProfileM>, copyNamedAs<ProfileM>};
constexpr KindOps kProfileTOps{copyAs<ProfileT>, assignProfileT, copyNamedAs<ProfileT>};
constexpr KindOps kMaterialOps{copyAs<MaterialX>, assignMaterial, copyNamedAs<MaterialX>};
constexpr KindOps kImageMapOps{copyAs<ImageMap>, assignImageMap, copyNamedAs<ImageMap>};
constexpr KindOps kImageFileOps{copyAs<ImageFile>, assignImageFile, copyNamedAs<ImageFile>};
constexpr KindOps kGroupOps{copyNothing, assignNothing, newEmptyGroup};
constexpr KindOps kNoOps{copyNothing, assignNothing, copyNamedNothing};

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The kind of a class name, tested in the order the file comment gives; the animation globals
// are handled by the callers (they are never made anew).
const KindOps& kindOf(const char* className) {
    const char c = className[0];
    if (std::strcmp(className, "AnimTrack") == 0) return kTrackOps;
    if (c == 'C') return kCameraOps;
    if (c == 'L') return kLightOps;
    if (c == 'T') return kTextBlockOps;
    if (std::strcmp(className, "ObjectX") == 0) return kObjectXOps;
    if (std::strcmp(className, "ObjectP") == 0) return kObjectPOps;
    if (startsWith(className, "ObjectC")) return kClusterOps;
    if (std::strcmp(className, "ObjectXStyle") == 0) return kStyleOps;
    if (std::strcmp(className, "ProfileL") == 0) return kProfileLOps;
    if (std::strcmp(className, "ProfileI") == 0) return kProfileIOps;
    if (std::strcmp(className, "ProfileM") == 0) return kProfileMOps;
    if (c == 'P') return kProfileTOps;
    if (c == 'M') return kMaterialOps;
    if (std::strcmp(className, "ImageMap") == 0) return kImageMapOps;
    if (c == 'I') return kImageFileOps;
    if (c == 'G' && std::strcmp(className, "Gradient") != 0) return kGroupOps;
    return kNoOps;
}

bool isAnimGlobalsClass(const char* className) {
    return std::strcmp(className, AnimGlobals::kClassName) == 0;
}

// The animation globals are never made anew: the same-named member when there is one, else the
// target's own, takes the source's settings.
SceneMember* assignAnimGlobals(SceneX& target, SceneMember& source, SceneMember* existing) {
    auto* from = dynamic_cast<AnimGlobals*>(&source);
    auto* to = dynamic_cast<AnimGlobals*>(existing);
    if (!to) to = getAnimGlobals(&target);
    if (!from || !to) return nullptr;
    if (to != from) to->assign(*from);
    return to;
}

// Members that every scene shares rather than copies.
bool isAlwaysShared(SceneMember& member) {
    return std::strcmp(member.getClassName(), "ProfileL") == 0 ||
           isSharedByEveryScene(member.getName());
}

SceneMember* liveMemberNamed(Scene& scene, const char* name) {
    NameHashEntry* entry = scene.getNameTable()->find(name);
    return entry ? static_cast<SceneMember*>(entry->value()) : nullptr;
}

// Whether the two members write the same lines (their names included).
bool writeTheSameLines(SceneMember& a, SceneMember& b) {
    GlobalMemBlock textA, textB;
    MemCmdIO ioA(nullptr), ioB(nullptr);
    ioA.setOutputBlock(&textA);
    ioB.setOutputBlock(&textB);
    if (writeBlock(&a, ioA) != 0 || writeBlock(&b, ioB) != 0) return false;
    return ioA.outputEnd() == ioB.outputEnd() &&
           std::memcmp(textA.data(), textB.data(), size_t(ioA.outputEnd())) == 0;
}

// A merge brings the styles before the objects that use them, while a lathe's or noodle's style is
// never shared by a copy: the merged object uses the style merged under its style's name instead,
// when that is the same style, so an object that kept its style keeps it through every merge.
void useMergedStyle(SceneX& target, ObjectX& from, ObjectX& to) {
    ObjectXStyle* own = to.getStyle();
    ObjectXStyle* style = from.getStyle();
    if (!own || !style || std::strcmp(own->getName(), style->getName()) == 0) return;
    auto* merged = ObjectXStyle::fromMember(liveMemberNamed(target, style->getName()));
    if (!merged || merged == own || !writeTheSameLines(*merged, *style)) return;
    to.setStyle(merged->getName());
    deleteSceneMember(own);
}

// A merge brings the profiles before the objects that show them, while an object copied into
// another scene gets a face of its own: the merged object shows the profile merged under its
// face's name instead, when that is the same profile, so a face whose name clashes with nothing
// keeps it through every merge. A style of the copy's own that names the face follows it.
void useMergedFace(SceneX& target, ObjectX& from, ObjectX& to) {
    Profile* own = to.getFace();
    Profile* face = from.getFace();
    if (!own || !face || std::strcmp(own->getName(), face->getName()) == 0) return;
    auto* merged = dynamic_cast<Profile*>(liveMemberNamed(target, face->getName()));
    if (!merged || merged == own || !writeTheSameLines(*merged, *face)) return;
    to.setFace(merged->getName());
    if (ObjectXStyle* style = to.getStyle()) {
        if (style->getHoleProfile() == own) style->setHoleProfile(merged->getName());
        if (style->getPerimProfile() == own) style->setPerimProfile(merged->getName());
    }
    deleteSceneMember(own);
}

void showMergedMembers(SceneX& target, SceneMember& source, SceneMember* copy) {
    auto* from = dynamic_cast<ObjectX*>(&source);
    auto* to = dynamic_cast<ObjectX*>(copy);
    if (!from || !to) return;
    useMergedStyle(target, *from, *to);
    useMergedFace(target, *from, *to);
}

}  // namespace

// ------------------------------------------------------------------------ copying

SceneMember* copyMember(SceneX& target, SceneMember& source, int copyMode, const char* wanted) {
    if (isAlwaysShared(source)) copyMode = kCopyShare;
    SceneMember* existing = liveMemberNamed(target, source.getName());
    if (copyMode == kCopyShare && existing) {
        if (wanted) renameMemberUnique(target, *existing, wanted);
        return existing;
    }
    if (copyMode < 0 || copyMode > kCopySnapshot) return nullptr;

    const char* className = source.getClassName();
    SceneMember* result = nullptr;
    const bool assigns = copyMode == kCopyUpdate || copyMode == kCopyReplace;
    if (isAnimGlobalsClass(className)) {
        result = assignAnimGlobals(target, source, assigns ? existing : nullptr);
    } else {
        const KindOps& kind = kindOf(className);
        if (assigns && existing && kind.assign(*existing, source, copyMode == kCopyReplace)) {
            result = existing;
        } else if (assigns && existing) {
            // The name is held by a member of another kind (or by the source itself): a copy
            // in these modes would not bind its name, so it is made as a plain copy under a
            // unique variant instead of being lost.
            result = existing == &source ? existing : kind.copy(target, source, kCopyCopy);
        } else {
            result = kind.copy(target, source, copyMode);
        }
    }
    if (wanted && result) renameMemberUnique(target, *result, wanted);
    return result;
}

SceneMember* copyMemberUnderName(SceneX& target, SceneMember& source, const char* name) {
    if (NameHashEntry* entry = target.getNameTable()->find(name))
        return static_cast<SceneMember*>(entry->value());
    const char* className = source.getClassName();
    if (isAnimGlobalsClass(className)) return assignAnimGlobals(target, source, nullptr);
    return kindOf(className).copyNamed(target, name, source);
}

SceneMember* copyMemberToScene(SceneX& target, SceneMember& source) {
    return copyMemberUnderName(target, source, source.getName());
}

bool isSharedByEveryScene(const char* name) {
    return std::strcmp(name, "defaultMtl") == 0 || std::strcmp(name, "defaultObjXStyle") == 0;
}

bool assignMemberSettings(SceneMember& existing, SceneMember& source) {
    if (std::strcmp(existing.getClassName(), source.getClassName()) != 0) return false;
    return kindOf(source.getClassName()).assign(existing, source, true);
}

void renameMemberUnique(Scene& scene, SceneMember& member, const char* wanted) {
    if (!scene.isNameHeld(wanted)) {
        member.setName(wanted);
        return;
    }
    const char* current = member.getName();
    if (std::strcmp(current, wanted) == 0) return;
    // A member that already bears a numbered variant of the wanted name keeps it.
    const char* dot = std::strrchr(current, '.');
    const size_t stem = dot ? size_t(dot - current) : 0;
    if (member.ownsName() && stem >= 1 && std::strncmp(current, wanted, stem) == 0) return;
    char name[Scene::kNameBufferSize];
    std::snprintf(name, sizeof name, "%s", wanted);
    scene.makeUniqueName(name);
    member.setName(name);
}

// ------------------------------------------------------------------------ merging

namespace {

// What merging one member gave: the choice to carry on, and the new copy made of it (null when
// none was made: a shared, replaced or kept member).
struct MergedMember {
    int choice;
    SceneMember* copy;
};

MergedMember mergeOneMember(SceneX& target, SceneX& source, const MergeConflictCallback& callback,
                            SceneMember& member, int previous, bool snapshot) {
    const int plainMode = snapshot ? kCopySnapshot : kCopyCopy;
    if (isAlwaysShared(member)) {
        copyMember(target, member, kCopyShare);
        return {previous, nullptr};
    }
    if (!target.isNameHeld(member.getName())) {
        SceneMember* copy = copyMember(target, member, plainMode);
        showMergedMembers(target, member, copy);
        return {previous, copy};
    }
    SceneMember* existing = target.findMemberByName(member.getName());
    int choice = (previous & kMergeForAll) ? previous : kMergeRenameNew;
    if (!(previous & kMergeForAll) && callback && existing &&
        std::strcmp(existing->getClassName(), member.getClassName()) == 0)
        choice = callback(existing, &member);

    SceneMember* copy = nullptr;
    switch (choice & ~kMergeForAll) {
        case kMergeReplaceOld:
            copyMember(target, member, kCopyReplace);
            break;
        case kMergeRenameNew: {
            // Free in both scenes, so the renamed member clashes with nothing in its own scene
            // and its copy keeps the name in the target.
            char name[Scene::kNameBufferSize];
            std::snprintf(name, sizeof name, "%s", member.getName());
            target.makeUniqueNameAcross(&source, name);
            member.setName(name);
            copy = copyMember(target, member, plainMode);
            showMergedMembers(target, member, copy);
            break;
        }
        default:
            break;  // the target's member is kept; a stop is passed on
    }
    const bool carried = (choice & kMergeForAll) || choice == kMergeStop;
    return {carried ? choice : previous, copy};
}

}  // namespace

int mergeMember(SceneX& target, SceneX& source, SceneX* /*overrideScene*/,
                const MergeConflictCallback& callback, SceneMember& member, int previous,
                bool snapshot) {
    return mergeOneMember(target, source, callback, member, previous, snapshot).choice;
}

namespace {

// The member merged for a source member: the override scene's live member of its name when it
// has one.
SceneMember& mergedVersion(SceneMember& member, SceneX* overrideScene) {
    if (overrideScene) {
        if (SceneMember* newer = overrideScene->findMemberByName(member.getName())) return *newer;
    }
    return member;
}

std::vector<SceneMember*> membersOf(const Scene& scene, int type) {
    std::vector<SceneMember*> out;
    if (const PtrArray<SceneMember*>* array = scene.getMemberArray(type))
        for (int i = 0; i < array->count(); ++i)
            out.push_back((*array)[i]);
    return out;
}

// Before a text block comes in, the target's text objects built from a block of its name go, so
// the incoming block's objects replace them.
void dropTextObjectsOfBlock(SceneX& target, const char* blockName) {
    const std::vector<SceneMember*> objects = membersOf(target, kMemberTypeObject);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        TextBlock* block = nullptr;
        if (target.containsMember(*it) && isTextObject(*it, &block) && block &&
            std::strcmp(block->getName(), blockName) == 0)
            delete *it;
    }
}

void deleteAllTracks(SceneX& scene) {
    const std::vector<SceneMember*> tracks = membersOf(scene, kMemberTypeTrack);
    for (auto it = tracks.rbegin(); it != tracks.rend(); ++it)
        if (scene.containsMember(*it)) delete *it;
}

// The kinds in the order a merge takes them (tracks come last, on their own).
constexpr int kMergeOrder[] = {kMemberTypeTextBlock, kMemberTypeCamera,       kMemberTypeLight,
                               kMemberTypeImageFile, kMemberTypeImageMap,     kMemberTypeMaterial,
                               kMemberTypeProfile,   kMemberTypeObjectXStyle, kMemberTypeObject};

}  // namespace

// A cluster's new copy lists the members its source lists (an assignment leaves the list of the
// cluster it writes over, as an undo's write-back wants it). The list is a set of names, taken once
// every object has come in: a member that clashed has its new name by then (a rename reaches the
// source's list too), and the copy names it as the target has it.
class ClusterLists {
  public:
    void note(SceneMember& source, SceneMember* copy) {
        auto* from = dynamic_cast<ObjectC*>(&source);
        auto* to = dynamic_cast<ObjectC*>(copy);
        if (from && to && from != to) pairs_.push_back({from, to});
    }
    ~ClusterLists() {
        for (const auto& pair : pairs_)
            pair.second->setMembersLike(*pair.first);
    }

  private:
    std::vector<std::pair<ObjectC*, ObjectC*>> pairs_;
};

int copyMembersToScene(SceneX& target, SceneX& source, const MergeConflictCallback& callback,
                       SceneX* overrideScene, bool snapshot) {
    // The animation globals overwrite the target's in place, and only when the source's hold
    // settings (set, read or recorded): a file without them leaves the target's as they are.
    if (auto* globals = dynamic_cast<AnimGlobals*>(source.getAnimGlobals());
        globals && globals->holdsSettings())
        mergeMember(target, source, overrideScene, callback, mergedVersion(*globals, overrideScene),
                    kMergeForAll | kMergeReplaceOld, snapshot);

    int choice = 0;
    {
        ClusterLists clusters;
        for (int type : kMergeOrder) {
            for (SceneMember* listed : membersOf(source, type)) {
                if (!source.containsMember(listed)) continue;
                SceneMember& member = mergedVersion(*listed, overrideScene);
                if (type == kMemberTypeTextBlock) {
                    target.clearSelection(true);
                    if (!callback || callback(nullptr, nullptr) != kMergeRenameNew)
                        dropTextObjectsOfBlock(target, member.getName());
                }
                const MergedMember merged =
                    mergeOneMember(target, source, callback, member, choice, snapshot);
                choice = merged.choice;
                clusters.note(member, merged.copy);
                if (choice == kMergeStop) return choice;
            }
        }
    }

    if (source.getMemberCount(kMemberTypeTrack) > 0) {
        deleteAllTracks(target);
        SceneX& tracksFrom = overrideScene ? *overrideScene : source;
        for (SceneMember* track : membersOf(tracksFrom, kMemberTypeTrack)) {
            choice =
                mergeMember(target, tracksFrom, overrideScene, callback, *track, choice, snapshot);
            if (choice == kMergeStop) return choice;
        }
    }
    return choice;
}

int alwaysReplace(SceneMember*, SceneMember*) {
    return kMergeReplaceOld;
}
