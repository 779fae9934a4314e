#include "profiles/profile_library.h"

#include "profiles/profile.h"

namespace {

ProfileLibrary* installedLibrary = nullptr;

}  // namespace

ProfileLibrary* setProfileLibrary(ProfileLibrary* library) {
    ProfileLibrary* previous = installedLibrary;
    installedLibrary = library;
    return previous;
}

ProfileLibrary* getProfileLibrary() {
    return installedLibrary;
}

Profile* getLibraryProfile(int index) {
    if (!installedLibrary || index < 0 || index >= installedLibrary->getProfileCount())
        return nullptr;
    return installedLibrary->getProfile(index);
}

int SceneProfileLibrary::getProfileCount() const {
    return scene_ ? ::getProfileCount(*scene_) : 0;
}

Profile* SceneProfileLibrary::getProfile(int index) const {
    if (!scene_ || index < 0 || index >= getProfileCount()) return nullptr;
    return ::getProfile(*scene_, index);
}
