#pragma once
// What the project operations share inside the document library: the line loop of a project
// read and the document kept aside while another is read.

#include <cstdint>
#include <memory>

#include "core/a_string.h"
#include "core/global_mem_block.h"
#include "document/scene_settings_block.h"
#include "document/scene_stream_loading.h"

class CommandIO;
class OrvikPrefs;
class OrvikSceneManager;
class SceneX;

// Runs project lines while the stream's target stack is deeper than stopDepth and input remains,
// showing every message the stream leaves for a line. A first line that fails shows the
// not-a-project message instead of the stream's and stops reading with the line's result. With
// costsItsBlock a later line that fails costs only what follows it in its own block (a block a
// "begin" line opened is passed over to its end line; a line of the target the read started with
// alone), is told with what was passed over, and reading goes on; runaway nesting alone stops it
// with the line's result. With endsTheRead any failing line stops it so. The end-of-stream marker
// ends the loop normally. Input without a single line is no project: the not-a-project message and
// kProjectNotOpened.
int runProjectLines(CommandIO& io, int stopDepth, bool showBusyCursor, SceneDamage damage);
// What a failing line costs in the manager's read: the preferences file, which the program alone
// writes, is taken whole or not at all (a damaged one is put aside); a project loses only the
// rest of the damaged block.
SceneDamage damageRule(const OrvikSceneManager& manager);
void showNotAProjectMessage();

// The path moved to the front of the preferences' recent projects (added when missing), the
// list held to its length.
void moveToFrontOfRecentProjects(OrvikPrefs& preferences, const char* path);

// The open document (its scenes), the settings block's values and the version record, taken
// aside when made; the manager then holds no document. A read that fails gives them back
// (giveBack: whatever the read made is deleted); one that succeeds closes the kept document in
// its place (closeKept: managers and panels let go of it as closeDocument tells them). Exactly
// one of the two is called.
class KeptDocument {
  public:
    explicit KeptDocument(OrvikSceneManager& manager);
    ~KeptDocument();
    KeptDocument(const KeptDocument&) = delete;
    KeptDocument& operator=(const KeptDocument&) = delete;

    bool holdsDocument() const { return document_ != nullptr; }
    void giveBack();
    void closeKept(bool releaseTextures);

  private:
    void restoreVersion();

    OrvikSceneManager& manager_;
    std::unique_ptr<SceneX> document_;
    std::unique_ptr<SceneX> lightBin_;
    GlobalMemBlock settings_;
    int64_t settingsLength_ = 0;
    VersionRecord version_;
    bool legacyBanner_ = false;
    AString legacyBannerText_;
    bool olderFile_ = false;
    uint8_t useBackgroundImage_ = 0;
};
