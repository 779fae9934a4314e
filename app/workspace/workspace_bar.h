#pragma once
// WorkspaceBar: the band along the bottom of the workspace window from which the user keeps and
// shows named layouts: the caption "Workspace:", the workspace menu and eight workspace buttons.
//
// The menu offers "Select" (what it shows between choices), "Save User Workspace...", a sub-menu
// assigning the live layout to a button, a sub-menu deleting a user workspace, then the system
// and the user workspaces to show. A button shows the workspace assigned to it; Shift-clicking an
// assigned button (or clicking an unassigned one) assigns the live layout to it under a name
// asked for; Alt-clicking one clears it after asking.
//
// The workspaces themselves are kept by the bar's keeper (the frame manager), which shows them
// and copies the live layout; the bar asks, names and writes the lists' files after each change.

#include <array>
#include <memory>

#include "toolkit/controls/vq_tabbed_window.h"

class vqButton;
class vqCaption;
class vqFrameTree;
class vqMenu;
class WorkspaceLists;

// What the bar asks of whoever keeps the workspaces.
class WorkspaceKeeper {
  public:
    virtual ~WorkspaceKeeper() = default;
    virtual WorkspaceLists& workspaces() = 0;
    // A copy of the live layout with the 3D preview's arrangement; null when there is none.
    virtual std::unique_ptr<vqFrameTree> copyLiveLayout() const = 0;
    // Shows a stored layout; false when it could not be shown.
    virtual bool applyLayout(vqFrameTree& layout) = 0;
    // The live layout stored under the name, its list's file written; the file's result.
    virtual int saveWorkspaceAs(const char* name, bool asSystem) = 0;
};

class WorkspaceBar : public vqTabbedWindow {
  public:
    static constexpr int kMenuId = 12345;
    static constexpr int kFirstButtonId = 500;
    static constexpr int kButtonCount = 8;
    // Item values of the menu.
    static constexpr int kSelectItem = 1, kSaveSystemItem = 2, kSaveUserItem = 3;
    static constexpr int kFirstDeleteItem = 100, kFirstAssignItem = 201, kFirstSystemItem = 300,
                         kFirstUserItem = 400;
    static constexpr const char* kUnassignedLabel = "- unassigned -";

    // The bar over rect of the parent (the workspace window), its controls made.
    WorkspaceBar(const vqRect& rect, vqWindow* parent);
    ~WorkspaceBar() override;

    // Null: the bar offers nothing but "Select" and its buttons do nothing.
    void setKeeper(WorkspaceKeeper* keeper) { keeper_ = keeper; }
    // Lays the controls out over the bar's new width.
    void setRect(const vqRect& rect) override;

    // Refills the menu and the buttons' labels from the keeper's lists.
    void rebuildWorkspaceMenu();
    // A button (0 to 7) pressed, with the modifiers held: shows, assigns or clears its
    // workspace. assign: re-assign even when it holds one (the menu's "Assign" items).
    void pressButton(int index, bool shift, bool alt, bool assign);
    // A menu item chosen, with the modifiers held.
    void chooseItem(int value, bool control, bool shift, bool alt);

    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool onCommand(vqEvent& event) override;
    bool draw(vqEvent& event) override;

    vqMenu* menu() const { return menu_.get(); }
    vqButton* button(int index) const;

  private:
    // Asks for a workspace name over the workspace window; false on Cancel or an empty entry.
    bool askWorkspaceName(char* name);
    void assignLiveLayout(int index);
    void saveLiveLayout(bool asSystem);
    void deleteUserWorkspace(int index);
    void layoutControls();

    WorkspaceKeeper* keeper_ = nullptr;
    std::unique_ptr<vqCaption> caption_;
    std::unique_ptr<vqMenu> menu_;
    std::array<std::unique_ptr<vqButton>, kButtonCount> buttons_;
};
