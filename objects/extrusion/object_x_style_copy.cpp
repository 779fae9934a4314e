// Extrusion styles carried into another scene: the values, the two profile references and the
// material stacks, each reference decided by the copy mode.

#include "core/scene.h"
#include "core/scene_member.h"
#include "objects/extrusion/member_copy.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion/object_x_style_ports.h"
#include "profiles/profile.h"

namespace {

// A profile made in the target from the source for a reference: a library profile the target
// already has is used instead of a duplicate.
NameRef referenceToCopy(Scene& target, Profile& source, int copyMode) {
    if (source.getProfileKind() == Profile::kKindLibrary) {
        if (Profile* existing = findProfile(target, source.getName()))
            return existing->getNameRef();
    }
    Profile* copy = duplicateProfileInScene(target, source, copyMode);
    return copy ? copy->getNameRef() : NameRef();
}

// The reference in the target scene for a profile reference of a style of the source scene.
NameRef carryProfileToScene(Scene& target, Scene* sourceScene, const NameRef& ref, int copyMode,
                            const ObjectXStyle::CarriedProfile& carried) {
    if (copyMode == kCopySnapshot) return ref;
    auto* profile = dynamic_cast<Profile*>(static_cast<SceneMember*>(ref.getValue()));
    if (!profile) return NameRef();
    if (profile == carried.source && !carried.copy.isEmpty()) return carried.copy;
    SceneMember* holder = target.findMemberByName(profile->getName());
    if (copyMode == kCopyDuplicate || !holder) return referenceToCopy(target, *profile, copyMode);
    if (copyMode != kCopyUpdate) return NameRef(target.getNameTable(), profile->getName());
    if (&target == sourceScene) return ref;
    auto* same = dynamic_cast<Profile*>(holder);
    if (same && assignProfileOfSameClass(*same, *profile)) return same->getNameRef();
    // A member of another class holds the name: the update gets a profile of its own.
    return referenceToCopy(target, *profile, kCopyUpdate);
}

}  // namespace

void ObjectXStyle::assignFromUpdating(const ObjectXStyle& source) {
    if (&source == this) return;
    copyIntoScene(source, kCopyUpdate, CarriedProfile{});
    updatePortSettings();
}

void ObjectXStyle::assignFromLinking(const ObjectXStyle& source) {
    if (&source == this) return;
    copyIntoScene(source, kCopyShare, CarriedProfile{});
    updatePortSettings();
}

void ObjectXStyle::copyIntoScene(const ObjectXStyle& source, int copyMode,
                                 const CarriedProfile& carried) {
    Scene* target = getScene();
    copyFields(source);
    perimProfile_.clear();
    holeProfile_.clear();
    if (target) {
        perimProfile_ = carryProfileToScene(*target, source.getScene(), source.perimProfile_,
                                            copyMode, carried);
        // One profile named by both references is carried once (a duplicating mode would
        // otherwise make two copies of it).
        holeProfile_ = source.holeProfile_ == source.perimProfile_
                           ? perimProfile_
                           : carryProfileToScene(*target, source.getScene(),
                                                 source.holeProfile_, copyMode, carried);
    }
    // The working stacks are what drawing uses of the saved ones: copying them separately would
    // duplicate each of their materials a second time in a duplicating mode.
    copyStacksToScene(savedFront_, source.savedFront_, target, copyMode);
    copyStacksToScene(savedBack_, source.savedBack_, target, copyMode);
    workingFront_ = savedFront_;
    workingBack_ = savedBack_;
    connectPorts();
}
