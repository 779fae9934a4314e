#pragma once
// OrvikStartupDialog: the small modal window the program starts with when no project was named
// on its command line. It offers the ways to begin (a scene with 3D text, from an Illustrator
// file, with a primitive, from imported 3D objects, empty), opening a saved project, and the
// recent projects, and records the choice; the application carries it out afterwards. Its one
// action of its own: "Clear Recent Scenes" empties the recent-projects list at once (the
// preferences are saved) and leaves the dialog open.

#include <memory>

#include "toolkit/controls/vq_tabbed_window.h"

class OrvikSceneManager;
class vqButton;
class vqDivider;
class vqMenu;

class OrvikStartupDialog : public vqTabbedWindow {
  public:
    // The choices, and the ids of the controls that make them.
    enum Choice : int {
        kEmptyScene = 1,
        kOpenScene = 2,
        kIllustratorFile = 3,
        k3DObjects = 5,
        k3DText = 6,
        kPrimitive = 8,
        kLatheObject = 9,
        kIllustratorThirdOption = 11,
        kRecentScene = 12,
        kNoChoice = 13,
    };
    // The window's size, with and without the open button and the recent menu.
    static constexpr int kWidth = 294;
    static constexpr int kHeightStandalone = 286;
    static constexpr int kHeight = 225;
    static constexpr const char* kClearRecentText = "Clear Recent Scenes";

    // A top-level window on rect, hidden until the opener shows it. With a scene manager (the
    // program running on its own) the dialog offers opening a project and the manager's recent
    // projects, and "Clear Recent Scenes" saves the manager's preferences.
    OrvikStartupDialog(const vqRect& rect, const char* title, OrvikSceneManager* scenes);
    ~OrvikStartupDialog() override;

    void getTypeName(char* out) const override;
    bool onCommand(vqEvent& event) override;
    bool onKeyDown(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;

    int getChoice() const { return choice_; }
    // The primitive kind of kPrimitive (1 Sphere .. 10 Pyramid (4)); 0 otherwise.
    int getValue() const { return value_; }
    // The 0-based recent project of kRecentScene; -1 otherwise.
    int getRecentIndex() const { return recentIndex_; }

    // The parts, for the tests: null where the dialog has none.
    vqButton* button(int id) const;
    vqMenu* primitiveMenu() const { return primitiveMenu_.get(); }
    vqMenu* recentMenu() const { return recentMenu_.get(); }

  private:
    void makeButtons();
    void makeRecentMenu();
    void choose(int id, int value);
    void chooseRecent(int value);
    int recentCount() const;

    OrvikSceneManager* scenes_ = nullptr;
    int choice_ = kNoChoice;
    int value_ = 0;
    int recentIndex_ = -1;

    std::unique_ptr<vqButton> emptySceneButton_, openButton_, illustratorButton_, importButton_,
        textButton_;
    std::unique_ptr<vqMenu> primitiveMenu_, recentMenu_;
    std::unique_ptr<vqDivider> divider_;
};
