#pragma once
// Project files (".vqa"): keyword text holding the scene manager's settings block, the document
// scene and the managers' blocks. The scene manager opens, reads and saves them
// (OrvikSceneManager::openProject and its neighbours, document/project_file_*.cpp); this header
// holds what those operations share with their callers: the options, the result codes, the file
// names and the routing of the top-level "begin" lines.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/a_string.h"

class CommandIO;
class OrvikSceneManager;

// Results of the open and read operations besides 0 and a failing line's own result.
inline constexpr int kProjectNotOpened = -1;  // cannot be opened, or lacks "dflt_cam"
inline constexpr int kProjectEndOfStream = -3;
// A save that could not write the file; the file that was there is left whole.
inline constexpr int kProjectSaveFailed = -1;
// Save As whose dialog was cancelled.
inline constexpr int kProjectSaveCancelled = -1;
// The most a project kept in memory may take (OrvikSceneManager::writeProjectToMemory).
inline constexpr size_t kProjectMemoryLimit = 5'000'000;

// The extension projects are saved with, the startup file read once beside the program, and
// the camera a project must hold to be kept.
inline constexpr const char* kProjectExtension = ".vqa";
inline constexpr const char* kStartupFileName = "Tolbrent Orvikalunde Startup";
inline constexpr const char* kMainCameraName = "dflt_cam";

struct ProjectOpenOptions {
    bool refreshViews = true;
    bool skipStartupSwatchScan = false;
    bool loadSwatchLibraries = false;
    bool releaseTextures = false;
    bool quiet = false;
};

struct ProjectReadOptions {
    bool checkImages = true;
    bool targetIsManager = true;
    bool skipSwatchScan = false;
    // Read into a new document (the one open before is replaced only when the read succeeds).
    bool newDocument = true;
    bool releaseTextures = false;
};

// The classes a top-level "begin" line may name besides SceneX, and what receives each.
enum class ProjectBlock : uint8_t {
    textFavourite,
    cameraView,
    materialStyle,  // owned by the document scene
    objectStyle,    // owned by the document scene
    lightStyle,     // owned by the light-bin scene
    lightingStyle,  // owned by the document scene
    renderItem,
    forcesManager,
    frameManager,
};

// Reads the block whose "begin <className>" line was just read at the top level of a stream
// with the manager as target: a SceneX goes to the document scene (or to the light-bin scene
// once the document holds a camera, outside the preferences file); the other project classes go
// to the receiver the application gives (passed over with a note when it gives none). 0, -3 at
// the end of the input, or -1 for a class no project holds (the line fails).
int readProjectBlock(CommandIO& io, OrvikSceneManager& manager, const char* className);

// The name a project is saved under: ".vqa" appended when the name has no '.', or when its last
// '.' lies before the last four characters ("Show.final"); "Show.abc" stays as it is.
AString withProjectExtension(const char* name);

// The last component of a path (the whole text when it has no '/').
AString fileNameOfPath(const char* path);

// The project file the program has open, as Save As and Open leave it: its path and, as name,
// the path's last component; both empty for a document never saved.
struct ProjectFileChoice {
    std::string path;
    std::string name;

    static ProjectFileChoice at(const char* path) {
        return {path ? path : "", fileNameOfPath(path).c_str()};
    }
    bool operator==(const ProjectFileChoice&) const = default;
};
