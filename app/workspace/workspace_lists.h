#pragma once
// WorkspaceLists: the named layouts the user keeps besides the live one, in three lists with one
// file each in the per-user data folder: the system workspaces (applied from the workspace bar,
// never overwritten from it; the factory layouts when the user has no file of them), the user's
// own workspaces, and eight slots bound to the workspace bar's buttons.
//
// A file is keyword text: one "begin vqFrameTree" block per workspace in list order. The button
// file always holds eight blocks, an empty slot as an empty tree of the button type, so that each
// assigned slot keeps its place.
//
// Files are written beside their place and renamed into it, so a file is never half written. A
// file that does not read whole is damaged: it is renamed aside (kept for the user), its list
// starts from its defaults and a message says where the file went.
//
// Names are compared exactly, byte by byte. UI thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

class vqFrameTree;

class WorkspaceLists {
  public:
    enum FileKind : int { kSystemFile = 0, kUserFile = 1, kButtonFile = 2 };
    static constexpr int kButtonCount = 8;

    WorkspaceLists();
    ~WorkspaceLists();
    WorkspaceLists(const WorkspaceLists&) = delete;
    WorkspaceLists& operator=(const WorkspaceLists&) = delete;

    // The file's name ("Tolbrent Dravolenter 6 User Workspaces") and its path in the per-user
    // data folder (the folder made when missing).
    static std::string fileName(int kind);
    static std::string filePath(int kind);

    // Writes one list's file. 0, or the failure's code after the "Unable to open" message; the
    // file that was there is then unchanged.
    int save(int kind) const;
    // Replaces one list by its file's workspaces. 0; -1 when there is no file (the list is left
    // at its defaults, no message) or when it was damaged (set aside, defaults, the message).
    int load(int kind);
    // The three files in their order (system, user, buttons).
    void loadAll();
    // Every list emptied; the eight button slots stay, empty.
    void clear();

    // ---- the lists
    int systemCount() const { return int(system_.size()); }
    int userCount() const { return int(user_.size()); }
    // Null outside the list (or for an empty button slot).
    vqFrameTree* systemWorkspace(int index) const;
    vqFrameTree* userWorkspace(int index) const;
    vqFrameTree* buttonWorkspace(int slot) const;
    // The index of the workspace of exactly that name; -1 when there is none.
    int findSystem(const char* name) const;
    int findUser(const char* name) const;

    // Takes a tree read from a file or a block into the list its type names: system and user
    // workspaces are appended, button workspaces fill the next slot (the file's order). A tree of
    // the current type is refused: null is returned for the caller to keep, else null after it
    // was taken. Trees beyond the eighth button are dropped.
    std::unique_ptr<vqFrameTree> adopt(std::unique_ptr<vqFrameTree> tree);
    // Stores the layout under the name: it replaces the user workspace of that name, else the
    // system workspace of that name, in its place; else it is appended to its list. The list's
    // file is written; its result is returned.
    int saveAs(std::unique_ptr<vqFrameTree> layout, const char* name, bool asSystem);
    // Removes user workspace index (later ones move down); false outside the list. The file is
    // not written.
    bool removeUser(int index);
    // Puts the layout in button slot (replacing what was there; null empties it); false outside
    // the eight slots. The file is not written.
    bool setButton(int slot, std::unique_ptr<vqFrameTree> layout);

  private:
    // The list's text as its file holds it.
    std::string fileText(int kind) const;
    void resetToDefaults(int kind);
    // Slots that hold a tree without a name or a root are emptied.
    void dropEmptyButtons();

    std::vector<std::unique_ptr<vqFrameTree>> system_;
    std::vector<std::unique_ptr<vqFrameTree>> user_;
    std::array<std::unique_ptr<vqFrameTree>, kButtonCount> buttons_;
    // How many button slots a load has filled.
    int buttonsRead_ = 0;
};
