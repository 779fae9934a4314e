#pragma once
// The search for a picture file that is not where its path says: the locator the image-file
// checks of projects, object files and swatches are given. It looks where the user's pictures
// usually are (the folders of pictures located by hand earlier in the run, the project's folder
// and its "Tolbrent Files", the picture libraries), and, when allowed, asks the user to locate
// the file; a picture located by hand teaches it a folder to look in for the rest of the run.
// What it learns is its scene manager's: each OrvikSceneManager holds one search.

#include <memory>
#include <vector>

#include "core/a_path.h"
#include "materials/image_file_check.h"

class OrvikSceneManager;
namespace platform {
class Bitmap;
}

// The picture libraries of the library folder that the search looks in.
inline constexpr const char* kEnvironmentsFolderName = "Tolbrent Environments";
inline constexpr const char* kMapsFolderName = "Tolbrent Maps";
// The folder beside a collected project that holds its pictures.
inline constexpr const char* kCollectedFilesFolderName = "Tolbrent Files";

// The title of the dialog that asks for a missing picture (with its name).
inline constexpr const char* kLocatePictureTitle =
    "A picture is missing from one of your materials or object styles. Please locate image: %s";

// The search of one scene manager, and the folders it learnt from pictures located by hand.
class MissingPictureSearch {
  public:
    // The project searched is the owner's project being read, else the application's current
    // project (SceneManagerServices::currentProjectPath); without an owner, always the latter.
    explicit MissingPictureSearch(const OrvikSceneManager* owner = nullptr) : owner_(owner) {}
    MissingPictureSearch(const MissingPictureSearch&) = delete;
    MissingPictureSearch& operator=(const MissingPictureSearch&) = delete;

    // Looks for the picture file of the name (an ImageLocator, materials/image_file_check.h): 0
    // when a file was found or chosen (path set; picture a new 37 x 32 preview, or null when none
    // can be made), -1 when nothing was found or the user skipped, -3 when the user skipped with
    // "Skip All" checked. The user is asked only with mayAsk set and a name that is not empty.
    int find(const char* name, APath& path, std::unique_ptr<platform::Bitmap>& picture,
             bool mayAsk);
    // find, as a locator the image checks take; it refers to this search.
    ImageLocator locator();
    // Forgets the folders learnt from pictures located by hand (a new search starts with none).
    void forgetLocatedFolders() { located_.clear(); }
    // The pictures located by hand, oldest first.
    const std::vector<APath>& locatedPictures() const { return located_; }

  private:
    bool searchLocatedFolders(const char* name, APath& path,
                              std::unique_ptr<platform::Bitmap>& picture) const;
    bool searchProjectFolder(const char* name, APath& path,
                             std::unique_ptr<platform::Bitmap>& picture) const;
    int askForMissingPicture(const char* name, APath& path,
                             std::unique_ptr<platform::Bitmap>& picture);

    const OrvikSceneManager* owner_;
    std::vector<APath> located_;
};

// The search of the application's scene manager (SceneManagerServices::sceneManager), for code
// that holds no manager; without one, a search that has learnt nothing. An ImageLocator.
int findMissingImage(const char* name, APath& path, std::unique_ptr<platform::Bitmap>& picture,
                     bool mayAsk);

// True when the candidate is a file that opens for reading; then path becomes the candidate and
// picture a new 37 x 32 preview of it (null when none can be made). Otherwise false, with path
// and picture untouched. A folder is no candidate.
bool tryImageCandidate(const char* candidate, APath& path,
                       std::unique_ptr<platform::Bitmap>& picture);
