// The project kept in memory: the same keyword text a project file holds, written into a block
// (the shell keeps the scene there while it rebuilds the workspace) and read back by
// readProjectFromMemory.

#include <cstdint>

#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/project_file.h"
#include "document/scene_manager.h"

namespace {

// Leaves the scene's objects, tracks and text blocks out of what is written while it lives. They
// come back both savable and in use whatever they were, as a save's next refresh sets them anyway.
class MembersLeftOut {
  public:
    MembersLeftOut(SceneX* scene, bool leaveOut) : scene_(leaveOut ? scene : nullptr) { mark(false); }
    ~MembersLeftOut() { mark(true); }
    MembersLeftOut(const MembersLeftOut&) = delete;
    MembersLeftOut& operator=(const MembersLeftOut&) = delete;

  private:
    void mark(bool on) {
        if (!scene_) return;
        scene_->setObjectsSavable(on);
        scene_->setTracksSavable(on);
        scene_->setTextBlocksSavable(on);
    }
    SceneX* scene_;
};

// Pictures go into the block in binary form: the text form is for files people may read. The
// swatch libraries saved alongside are written in the same mode.
class BinaryPicturesWhile {
  public:
    explicit BinaryPicturesWhile(OrvikPrefs& preferences)
        : preferences_(preferences), was_(preferences.saveMode) {
        preferences_.saveMode = false;
    }
    ~BinaryPicturesWhile() { preferences_.saveMode = was_; }
    BinaryPicturesWhile(const BinaryPicturesWhile&) = delete;
    BinaryPicturesWhile& operator=(const BinaryPicturesWhile&) = delete;

  private:
    OrvikPrefs& preferences_;
    bool was_;
};

}  // namespace

int OrvikSceneManager::writeProjectToMemory(GlobalMemBlock& block, int64_t offset,
                                            int64_t& usedSize, bool saveSwatchLibraries,
                                            bool wholeProject, bool includeObjects) {
    SceneX* document = getDocumentScene();
    // Top-level lines go unindented, as in a file: the manager is not an entry of the stack.
    MemCmdIO io(nullptr);
    io.setOutputLimit(kProjectMemoryLimit);
    int result = io.setOutputBlock(&block, offset);
    if (result == 0) {
        if (document) document->updateMemberLinks(1, true);
        MembersLeftOut leftOut(document, !includeObjects);
        BinaryPicturesWhile binary(preferences());
        io.setThumbnailsAsText(false);
        if (wholeProject)
            result = writeCommands(io);
        else
            result = document ? writeBlock(document, io) : -1;
        if (result == 0 && io.hasWriteError()) result = -1;
        if (result == 0) result = io.finishOutput();
        if (saveSwatchLibraries) saveAllSwatchLibraries();
    }
    usedSize = int64_t(block.size());
    return result;
}

bool OrvikSceneManager::keepProjectInMemory(GlobalMemBlock& block) {
    int64_t used = 0;
    if (writeProjectToMemory(block, 0, used, false, true, true) == 0) return true;
    block.free();
    showMessage("\rFailure saving current scene. We may have run out of memory.");
    return false;
}
