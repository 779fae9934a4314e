#pragma once
// The built-in profile library, as the library profiles (ProfileL) see it: a list of profiles by
// index. The project document builds the library scene at start-up from the program's built-in
// profile text and installs it here; until then (and in tests that install none) every lookup
// answers null and library profiles fail to load.

class Profile;
class Scene;

class ProfileLibrary {
  public:
    virtual ~ProfileLibrary() = default;
    virtual int getProfileCount() const = 0;
    // The profile at the index; null when the index is negative or not below the count.
    virtual Profile* getProfile(int index) const = 0;
};

// Installs the library (not owned; null removes it). The previous one is returned.
ProfileLibrary* setProfileLibrary(ProfileLibrary* library);
ProfileLibrary* getProfileLibrary();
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
