#pragma once
// The swatch libraries on disk: four folders of swatch files under "Tolbrent Swatches" in the
// library folder (document/library_paths.h), one per kind, one swatch per file, each with an
// ".idx" index that gives the order of the bin. A swatch file holds the record's own keyword
// lines (OrvikStyle::writeCommands) without an enclosing "begin" and "end".
//
// The libraries are loaded into the managers' lists when a project is opened or made, saved back
// when swatches change, and merged with the swatches a project brings along. The lists belong to
// the managers above this layer: they are reached through SceneManagerServices (swatchLibraryList
// and the addSwatch, findSwatch and emptySwatchList services). Without a list nothing is loaded
// or saved, so a program without managers never rewrites a library.
//
// Files are written beside themselves and renamed into place, so a save that fails (a full disk,
// a folder that cannot be written) leaves the library as it was and tells the user once. A swatch
// whose name cannot name a file in its folder (a '/', "." or "..", a line break, too long) is
// kept under a stand-in file name and takes its name back from the file
// (document/swatch_file_names.h); the index lists file names. An index line that cannot name a
// file in the folder is never opened. UI thread only.

#include <vector>

#include "core/a_string.h"
#include "document/scene_manager.h"

class OrvikStyle;

// A kind's library list as the library files use it: the managers' SwatchList.
class SwatchLibraryList {
  public:
    virtual ~SwatchLibraryList() = default;
    virtual int count() const = 0;
    // The swatch at the index in list order, null outside.
    virtual OrvikStyle* at(int index) const = 0;
    // Puts the swatch first (another swatch of its name leaves the list), gives it bin position
    // (0, 0) and lays the other placed swatches out after it in list order.
    virtual void moveToFront(OrvikStyle* swatch) = 0;
    // Moves later swatches into free bin positions so that no gap remains.
    virtual void packBinPositions() = 0;
};

// Where a kind's library lies and how its swatches look in their bin.
struct SwatchLibraryKind {
    const char* subfolder;   // in "Tolbrent Swatches"
    const char* extension;   // of its swatch files, a full stop and three letters
    const char* indexName;   // its index file, in the subfolder
    const char* kindText;    // in messages: "Material", "Object Style"...
    const char* reportLine;  // its line of the merge report, a printf format of the count
    int thumbnailWidth;
    int thumbnailHeight;
};
const SwatchLibraryKind& swatchLibraryKind(SwatchKind kind);

inline constexpr const char* kSwatchLibraryFolder = "Tolbrent Swatches";

// The file names (less their extension) of a library in library order: the index's lines first,
// as they stand (duplicates kept, empty lines skipped, a line over 255 bytes continued as the
// next), then the names of the folder's files of the extension that the index lacks, in the
// order the folder lists them (names beginning with '.' and the index itself passed over; the
// extension compared exactly).
// The folder is the library folder's folder and subfolder (null: none). A missing index or folder
// gives no names. 0.
int readSwatchIndex(const char* folder, const char* subfolder, const char* indexName,
                    const char* extension, std::vector<AString>& names);

// Writes the index of the kind's library in full and, unless indexOnly, the swatch files of its
// placed swatches that have their member (only the given one when only is not null). 0; without
// a list nothing is written (0). -1 when a file could not be written: the user is told once,
// naming the file and the reason, and the file that was there is kept whole.
int saveSwatchLibrary(SwatchKind kind, OrvikStyle* only, bool indexOnly);

// Reads the kind's library into its list: each file of the index read into a scratch scene and
// matched against the list and the owner scene (document scene; lights: the light-bin scene), the
// list ending in index order followed by the swatches it held before and that were not loaded.
// clearFirst empties the list first (no file is touched). With matchExisting a swatch equal to
// one the list holds is reused and counted; newCount (when given) receives the placed swatches of
// the list before the load minus those counted. A file that cannot be opened is passed over; one
// that does not read, or holds no member of the kind, is reported and left out, its file kept
// as it is. 0; without a list or a document nothing is loaded (0).
int loadSwatchLibrary(OrvikSceneManager& manager, SwatchKind kind, int* newCount, bool clearFirst,
                      bool matchExisting);

// The four libraries loaded (object styles, materials, lights, lighting styles), unless Ctrl and
// Shift are held without Alt; then the document's image files checked, and all four saved when
// one could not be opened. 0.
int loadAllSwatchLibraries(OrvikSceneManager& manager, bool clearFirst);

// After a project was read: the swatches it brought merged with the library folders kind by kind,
// the new ones written into the folders and reported ("New swatches have been found and
// added:"). Nothing while Shift is held. 0.
int mergeProjectSwatches(OrvikSceneManager& manager);

// The swatch file of the name in the kind's folder (its stand-in's for a name no file name can
// hold): deleted (nothing when it does not exist), renamed (0 or -1; -1 too for a new name that
// would need a stand-in), or whether it opens for reading.
int deleteSwatchFile(SwatchKind kind, const OrvikStyle& swatch);
int renameSwatchFile(SwatchKind kind, const char* oldName, const char* newName);
bool swatchFileExists(SwatchKind kind, const char* name);
