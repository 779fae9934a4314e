#include "profiles/profile_library.h"

#include "profiles/profile.h"

Profile* getLibraryProfile(int index) {
    const ProfileLibrary& library = Service<ProfileLibrary>::get();
    if (index < 0 || index >= library.getProfileCount()) return nullptr;
    return library.getProfile(index);
}

int SceneProfileLibrary::getProfileCount() const {
    return scene_ ? ::getProfileCount(*scene_) : 0;
}

Profile* SceneProfileLibrary::getProfile(int index) const {
    if (!scene_ || index < 0 || index >= getProfileCount()) return nullptr;
    return ::getProfile(*scene_, index);
}
