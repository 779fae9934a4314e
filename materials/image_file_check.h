#pragma once
// The image-file check of a scene: every image file the scene holds is opened to see that its
// picture is still where its path says. A file that cannot be opened is offered to a locator (the
// document's missing-picture search), which may find it elsewhere or ask the user; a file found
// gets its new path and thumbnail, one not found the placeholder picture and the missing mark, so
// that it is not looked for again on every check.

#include <functional>
#include <memory>

class APath;
class Scene;
namespace platform {
class Bitmap;
}

// Looks for a picture file of the name that is not where its path says. 0 when it was found:
// path holds the file found and picture a new thumbnail of it (or null, the checker then makes
// one); -1 when it was not found or the user skipped it; -3 when the user skipped every other one
// too. mayAsk: whether the user may be asked to locate it. A callable, so that a search can carry
// what it has learnt (the document's missing-picture search is its scene manager's).
using ImageLocator = std::function<int(const char* name, APath& path,
                                       std::unique_ptr<platform::Bitmap>& picture, bool mayAsk)>;

// Checks the scene's image files in index order (see ImageFile::refreshThumbnail); image files
// whose name or path begins with '|' (the program's own pictures) and files already marked
// missing are passed over. *missing (when given) is cleared first and set when a file could not
// be opened, whether or not the locator then found it. The user may be asked only with ask set.
// The locator's -3 ends the check at once. 0, or -3. Textures made from the pictures are the
// callers' to refresh.
int checkImageFiles(Scene& scene, const ImageLocator& locate, bool* missing, bool ask);
