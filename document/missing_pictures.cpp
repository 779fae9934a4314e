#include "document/missing_pictures.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/a_file.h"
#include "core/a_path.h"
#include "core/file_kind.h"
#include "document/document_dialogs.h"
#include "document/library_paths.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "document/scene_manager_services.h"
#include "document/swatch_library_services.h"
#include "materials/image_file.h"
#include "materials/material_services.h"
#include "platform/bitmap.h"

namespace {

// out = folder + '/' + name; false when the folder is empty or the result does not fit whole (a
// cut path would name another file).
bool joinWhole(const APath& folder, const char* name, APath& out) {
    if (folder.isEmpty()) return false;
    folder.copyAndAppend(&out, name);
    const int length = folder.length();
    const int slash = folder.c_str()[length - 1] != '/' ? 1 : 0;
    return out.length() == length + slash + int(std::strlen(name));
}

bool tryInFolder(const APath& folder, const char* name, APath& path,
                 std::unique_ptr<platform::Bitmap>& picture) {
    APath candidate;
    return joinWhole(folder, name, candidate) &&
           tryImageCandidate(candidate.c_str(), path, picture);
}

std::unique_ptr<platform::Bitmap> makePreview(const char* path) {
    auto picture = std::make_unique<platform::Bitmap>();
    if (!Service<MaterialServices>::get().loadPictureFromImageFile(
            path, ImageFile::kThumbnailWidth, ImageFile::kThumbnailHeight, *picture))
        return nullptr;
    return picture;
}

bool searchPictureLibraries(const char* name, APath& path,
                            std::unique_ptr<platform::Bitmap>& picture) {
    APath environments, maps;
    makeLibraryPath(kEnvironmentsFolderName, nullptr, nullptr, &environments);
    makeLibraryPath(kMapsFolderName, nullptr, nullptr, &maps);
    if (tryInFolder(environments, name, path, picture) || tryInFolder(maps, name, path, picture))
        return true;
    // Older projects name Targa pictures without their extension.
    if (std::strchr(name, '.')) return false;
    char targa[APath::kBufferSize];
    if (std::snprintf(targa, sizeof targa, "%s.tga", name) >= int(sizeof targa)) return false;
    return tryInFolder(environments, targa, path, picture) ||
           tryInFolder(maps, targa, path, picture);
}

}  // namespace

bool MissingPictureSearch::searchLocatedFolders(const char* name, APath& path,
                                                std::unique_ptr<platform::Bitmap>& picture) const {
    for (const APath& located : located_) {
        APath folder = located;
        folder.removeLastComponent(false);
        if (folder == located) continue;  // no folder to look in
        if (tryInFolder(folder, name, path, picture)) return true;
    }
    return false;
}

// The project's folder, then its collected pictures.
bool MissingPictureSearch::searchProjectFolder(const char* name, APath& path,
                                               std::unique_ptr<platform::Bitmap>& picture) const {
    const std::string project = owner_ && !owner_->projectBeingRead.isEmpty()
                                    ? std::string(owner_->projectBeingRead.c_str())
                                    : projectFileServices().currentProjectPath();
    if (project.empty()) return false;
    APath folder(project.c_str());
    folder.removeLastComponent(false);
    if (folder == project.c_str()) return false;
    if (tryInFolder(folder, name, path, picture)) return true;
    APath collected;
    return joinWhole(folder, kCollectedFilesFolderName, collected) &&
           tryInFolder(collected, name, path, picture);
}

// The open dialog over the missing picture. 0 with the file chosen, -1 skipped, -3 skipped with
// "Skip All" checked.
int MissingPictureSearch::askForMissingPicture(const char* name, APath& path,
                                               std::unique_ptr<platform::Bitmap>& picture) {
    char title[APath::kBufferSize + 128];
    std::snprintf(title, sizeof title, kLocatePictureTitle, name);
    DocumentDialogs::OpenChoice choice;
    choice.kinds = {kFileKindImages,   kFileKindPng, kFileKindTarga, kFileKindJpeg,
                    kFileKindJpeg2000, kFileKindBmp, kFileKindTiff};
    choice.title = title;
    choice.offerSkipAll = true;
    if (!documentDialogs().chooseFileOfKinds(choice)) return choice.skipAll ? -3 : -1;
    path.setPlain(choice.path.c_str());
    bool known = false;
    for (const APath& entry : located_)
        known = known || entry == path;
    if (!known) located_.push_back(path);
    picture = makePreview(path.c_str());
    return 0;
}

int MissingPictureSearch::find(const char* name, APath& path,
                               std::unique_ptr<platform::Bitmap>& picture, bool mayAsk) {
    if (!name) name = "";
    if (name[0] != '\0' &&
        (searchLocatedFolders(name, path, picture) || searchProjectFolder(name, path, picture) ||
         searchPictureLibraries(name, path, picture)))
        return 0;
    if (!mayAsk || name[0] == '\0') return -1;
    return askForMissingPicture(name, path, picture);
}

ImageLocator MissingPictureSearch::locator() {
    return [this](const char* name, APath& path, std::unique_ptr<platform::Bitmap>& picture,
                  bool mayAsk) { return find(name, path, picture, mayAsk); };
}

bool tryImageCandidate(const char* candidate, APath& path,
                       std::unique_ptr<platform::Bitmap>& picture) {
    if (!candidate || !candidate[0]) return false;
    // A folder opens for reading too, but is no picture.
    struct stat info {};
    if (stat(candidate, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    AFile file(candidate);
    if (file.openRead() != 0) return false;
    file.close();
    path = candidate;
    picture = makePreview(path.c_str());
    return true;
}

int findMissingImage(const char* name, APath& path, std::unique_ptr<platform::Bitmap>& picture,
                     bool mayAsk) {
    if (OrvikSceneManager* manager = sceneManagerServices().sceneManager())
        return manager->missingPictures().find(name, path, picture, mayAsk);
    MissingPictureSearch unowned;
    return unowned.find(name, path, picture, mayAsk);
}

int OrvikSceneManager::askRepairMissingMaps(const std::vector<ImageFile*>& missingFiles,
                                            const char* kindText) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "\rThis %s is missing one or more texture maps.\r\rDo you want to Repair the "
                  "problem, Delete the swatch, or deal with it later?",
                  kindText ? kindText : "");
    // Escape answers the alert's middle button: that must be Cancel, not Delete, so that a key
    // pressed to get away deletes nothing. Delete takes the third place.
    const int pressed =
        documentDialogs().askThreeButtonQuestion(text, "Repair", "Cancel", "Delete", "");
    const int answer = pressed == 2 ? 3 : pressed == 3 ? 2 : pressed;
    if (answer == 1) {
        // The files were marked missing when they were first looked for, and the check passes
        // over marked files; and the user asked for the repair, so the questions are not held
        // back by an earlier quiet check.
        for (ImageFile* file : missingFiles)
            if (file) file->setMissing(false);
        imageCheckQuiet = false;
        checkSceneImageFiles(documentScene_.get(), missingPictures_.locator(), nullptr, true, 0,
                             false);
    }
    swatchLibraryServices().saveSwatchLibrary(SwatchKind::material);
    swatchLibraryServices().saveSwatchLibrary(SwatchKind::objectStyle);
    return answer;
}
