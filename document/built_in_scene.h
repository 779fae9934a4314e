#pragma once
// The built-in scene: the stock bevel profiles, the three small meshes the views draw ("sphere",
// "lightIcon", "directionIcon") and a sample extruded letter with its style and materials, read at
// start-up from keyword texts compiled into the program into one hidden SceneX, and three small
// grey pictures shown behind swatch thumbnails.
//
// While loaded the scene is read-only by convention: users copy members out of it (addProfile,
// the members' copy constructors). It also serves as the profile library of every scene: library
// profiles (ProfileL) fetch their outline from it by index, the index being a profile's place in
// the profile block.
//
// Not loaded -> loaded (initResources) -> released (releaseResources). Without it every accessor
// answers 0, null or -1.

#include <memory>
#include <string>

#include "profiles/profile_library.h"

class Profile;
class RasterImage;
class Scene;
class SceneMember;
class SceneX;

// The blocks of the scene, in reading order, by the stem of their text (document/builtin/).
inline constexpr const char* kBuiltInBlocks[] = {"profiles", "sphere", "light_icon",
                                                 "direction_icon", "style_set"};

// The pictures, by number.
enum BuiltInPicture : int {
    kMaterialSwatchBackdrop = 1,  // 50 x 50, behind material swatches and the backdrop material
    kLightSwatchBackdrop = 2,     // 50 x 50, behind light swatches
    kDiscPicture = 3,             // 45 x 45
};

// The scene and its pictures, one object per holder: the application holds the program's own
// (SceneManagerServices::builtInScene), a test its own. While loaded it is the profile library its
// holder installs (Service<ProfileLibrary>); it installs itself only for the time of its own
// read, in which the style set's library profiles load their outlines from the profiles read
// before them.
class BuiltInScene : public ProfileLibrary {
  public:
    BuiltInScene();
    ~BuiltInScene() override;
    BuiltInScene(const BuiltInScene&) = delete;
    BuiltInScene& operator=(const BuiltInScene&) = delete;

    // Loads the scene and, when that succeeds, builds each picture not built yet. 0, or -1 when
    // the scene could not be loaded (no picture is built then).
    int initResources();
    // Deletes the scene, then pictures 2, 1 and 3; nothing that is not there.
    void releaseResources();

    // Reads the blocks into a new scene. 0; -1 when the scene exists already (it stays as it is)
    // or a block fails (no scene is left then).
    int loadScenes();
    // The scene, or null.
    SceneX* getScene() const { return scene_.get(); }
    // The first warning or error the last load met, "" when none.
    const char* getLoadError() const { return loadError_.c_str(); }

    // The number of library profiles (those of the profile block); 0 when not loaded.
    int getProfileCount() const override;
    // The library profile itself, or null when not loaded or outside 0..count-1.
    Profile* getProfile(int index) const override;
    // The name of library profile index, same conditions.
    const char* getProfileName(int index) const;
    // The scene's object of that name, or null (also when not loaded).
    SceneMember* findObject(const char* name) const;
    // The index of the first library profile named exactly name (byte for byte); otherwise the
    // index of "Bevel, Medium"; -1 when that is missing too.
    int findProfileIndex(const char* name) const;
    // Library profile index brought into the scene as a library profile (ProfileL) of its name
    // with a copy of its outline; a profile of that name already in the scene is returned
    // unchanged. Null for a null scene or a profile the library does not have.
    Profile* addProfile(Scene* scene, int index) const;

    // A picture, or null before it is built or after it is released.
    const RasterImage* getPicture(int which) const;

  private:
    std::unique_ptr<SceneX> scene_;
    int profileCount_ = 0;
    std::string loadError_;
    std::unique_ptr<RasterImage> pictures_[4];  // by number; 0 unused
};

// The grey-level table a picture is built from (row-major, width x height bytes) and its size;
// null for another number.
const unsigned char* builtInPictureBytes(int which, int* width, int* height);
