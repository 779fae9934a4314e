#pragma once
// What opening, reading and saving a project asks of the application: where the startup and
// preferences files are, the managers' blocks written after the settings and the receivers of
// those read back, and the path of the open project. What the interface keeps of a new document
// (the managers' state, the views, the windows' titles) it brings up to date when it hears that
// the document opened ("document opened", OrvikSceneManager::changes), not from here. The
// defaults are those of a program without the managers: no files, no blocks.

#include <cstdint>
#include <string>
#include <vector>

#include "core/services.h"

class CommandEnabler;
class CommandIO;
class ProfileI;
class RenderItemUnit;
class SceneX;
enum class ProjectBlock : uint8_t;

class ProjectFileServices {
  public:
    virtual ~ProjectFileServices() = default;

    // ---------------------------------------------------------------- files
    // The startup file beside the program and the preferences file; "" when there is none (the
    // open then skips it).
    virtual std::string startupFilePath() { return {}; }
    virtual std::string preferencesFilePath() { return {}; }
    // The preferences written to their file. Nothing.
    virtual void savePreferences() {}
    // The path of the open project (the application's current document file); "" when the
    // document was never saved or there is none. setCurrentProjectPath makes the path the
    // current document file. Nothing.
    virtual std::string currentProjectPath() { return {}; }
    virtual void setCurrentProjectPath(const char* /*path*/) {}

    // ---------------------------------------------------------------- the managers' blocks
    // The blocks that follow the settings: the named camera views, the forces manager's and the
    // frame manager's blocks (the frame manager captures its layout first). 0 or -1; none are
    // written: 0.
    virtual int writeNamedCameraViews(CommandIO& /*io*/) { return 0; }
    virtual int writeForcesManager(CommandIO& /*io*/) { return 0; }
    virtual int writeFrameManager(CommandIO& /*io*/) { return 0; }
    // The receiver of a top-level block of a class other than SceneX (ProjectBlock): a new text
    // favourite, camera view record, swatch record owned by `owner`, render-queue item, or the
    // forces or frame manager. Owned by the application. Null: the block is passed over.
    virtual CommandEnabler* projectBlockReceiver(ProjectBlock /*kind*/, SceneX* /*owner*/) {
        return nullptr;
    }
    // A render-queue item whose block was read: the batch render queue adds a copy of it (the
    // item read stays with whoever made it for the reader). Nothing: no queue.
    virtual void addRenderQueueRow(const RenderItemUnit& /*item*/) {}
    // The artwork reader run on a file into the scene (layer mode, every layer): the profiles it
    // made there. None.
    virtual std::vector<ProfileI*> importArtworkProfiles(const char* /*path*/, SceneX& /*scene*/) {
        return {};
    }
};

inline ProjectFileServices& projectFileServices() {
    return Service<ProjectFileServices>::get();
}
