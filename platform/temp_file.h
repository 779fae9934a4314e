#pragma once
// Temporary files made safely: a fresh name is created and opened in one step (mkstemp, mode
// 0600), so no other process can slip a file or link in between. The file belongs to its owner
// and is removed when the owner goes, unless it was renamed into place or kept.

#include <string>

namespace platform {

class TempFile {
  public:
    // Creates "<folder>/<prefix>XXXXXX". An empty folder means tempFolder().
    explicit TempFile(const std::string& folder = std::string(),
                      const std::string& prefix = "tolbrent-");
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // False when the file could not be created (missing or read-only folder).
    bool isValid() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    // The open descriptor (read and write), or -1 once closed.
    int fd() const { return fd_; }

    // Closes the descriptor; the file itself stays until the owner goes. 0, or -1 when closing
    // reported an error (such as a failed delayed write).
    int closeFile();

    // Closes the file and renames it to the destination, replacing what was there in one step.
    // Afterwards the file is no longer removed by the owner. 0, or -1 (the file is then removed).
    int renameTo(const std::string& destination);

    // A temporary file in the destination's folder, to be written whole and then put in the
    // destination's place with replace(), so that the file there is never left half written.
    static TempFile beside(const std::string& destination, const std::string& prefix);

    // Puts the written file in the destination's place: on disk first, with the permissions of
    // the file it replaces (or those of a new file under the creation mask), then renamed over
    // it in one step. 0, or -1 with errno set (the destination is then untouched).
    int replace(const std::string& destination);

    // Keeps the file: the owner no longer removes it.
    void keep() { owned_ = false; }

    // $TMPDIR when it names a folder, else /tmp.
    static std::string tempFolder();

  private:
    std::string path_;
    int fd_ = -1;
    bool owned_ = false;
};

}  // namespace platform
