#pragma once
// The built-in profile library, as the library profiles (ProfileL) see it: a list of profiles by
// index, reached through Service<ProfileLibrary> (core/services.h). The project document builds
// the library scene at start-up from the program's built-in profile text and installs it; until
// then (and in tests that install none) the library is empty, every lookup answers null and
// library profiles fail to load.

#include "core/services.h"

class Profile;
class Scene;

class ProfileLibrary {
  public:
    virtual ~ProfileLibrary() = default;
    // The number of profiles: none.
    virtual int getProfileCount() const { return 0; }
    // The profile at the index; null when the index is negative or not below the count. None.
    virtual Profile* getProfile(int /*index*/) const { return nullptr; }
};

// The installed library (Service<ProfileLibrary>; the built-in scene installs its own), or null.
inline ProfileLibrary* getProfileLibrary() {
    return Service<ProfileLibrary>::isInstalled() ? &Service<ProfileLibrary>::get() : nullptr;
}
// The library profile at the index, or null without a library or outside it.
Profile* getLibraryProfile(int index);

// A library over the profiles of a scene in the scene's order (the built-in scene holds the library
// profiles first, so their index is their position among the scene's profiles). The scene must
// outlive the library; profiles added to it later are served as well.
class SceneProfileLibrary : public ProfileLibrary {
  public:
    explicit SceneProfileLibrary(const Scene* scene) : scene_(scene) {}
    int getProfileCount() const override;
    Profile* getProfile(int index) const override;

  private:
    const Scene* scene_;
};
