#include "objects/extrusion/member_copy.h"

#include <cstdio>
#include <cstring>

#include "core/scene.h"
#include "profiles/profile.h"
#include "profiles/profile_i.h"
#include "profiles/profile_l.h"
#include "profiles/profile_m.h"
#include "text/profile_t.h"

namespace {

template <typename Class>
Profile* duplicateAs(Scene& target, Profile& source, int copyMode) {
    auto* of = dynamic_cast<Class*>(&source);
    return of ? new Class(&target, *of, copyMode) : nullptr;
}

template <typename Class>
bool assignAs(Profile& target, const Profile& source) {
    auto* to = dynamic_cast<Class*>(&target);
    const auto* from = dynamic_cast<const Class*>(&source);
    if (!to || !from) return false;
    *to = *from;
    return true;
}

}  // namespace

void uniqueNameIn(Scene& scene, const char* name, char (&out)[256]) {
    std::snprintf(out, sizeof out, "%s", name ? name : "");
    if (scene.isNameHeld(out)) scene.makeUniqueName(out);
}

void adoptUnboundCopy(SceneMember& copy) {
    Scene* scene = copy.getScene();
    if (!scene || copy.ownsName()) return;
    char name[256];
    std::snprintf(name, sizeof name, "%s", copy.getName());
    // A name that nobody holds any more is taken as it is.
    if (name[0] == '\0' || scene->isNameHeld(name)) scene->makeUniqueName(name);
    copy.setName(name);
    scene->addMember(&copy);
}

Profile* duplicateProfileInScene(Scene& target, Profile& source, int copyMode) {
    Profile* copy = nullptr;
    switch (source.getProfileKind()) {
        case Profile::kKindFile: copy = duplicateAs<ProfileI>(target, source, copyMode); break;
        case Profile::kKindLibrary: copy = duplicateAs<ProfileL>(target, source, copyMode); break;
        case Profile::kKindCycle: copy = duplicateAs<ProfileM>(target, source, copyMode); break;
        default: copy = duplicateAs<ProfileT>(target, source, copyMode); break;
    }
    if (copy) adoptUnboundCopy(*copy);
    return copy;
}

bool assignProfileOfSameClass(Profile& target, const Profile& source) {
    if (&target == &source) return false;
    if (std::strcmp(target.getClassName(), const_cast<Profile&>(source).getClassName()) != 0)
        return false;
    const bool assigned = assignAs<ProfileI>(target, source) || assignAs<ProfileL>(target, source) ||
                          assignAs<ProfileM>(target, source) || assignAs<ProfileT>(target, source);
    if (assigned) target.refresh();
    return assigned;
}
