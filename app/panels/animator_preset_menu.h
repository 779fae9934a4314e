#pragma once
// The toolkit's pop-up menu as the animator preset walk fills it (animation/animation_presets.h):
// items and separators go into the menu, and each folder becomes a sub-menu of it, made for the
// owner window and owned by the menu.

#include <memory>
#include <string>
#include <vector>

#include "animation/animation_presets.h"

class vqMenu;
class vqWindow;

class VqAnimatorPresetMenu : public AnimatorPresetMenu {
  public:
    VqAnimatorPresetMenu(vqMenu& menu, vqWindow* owner) : menu_(menu), owner_(owner) {}
    void addItem(const std::string& text, int value) override;
    void addSeparator() override;
    AnimatorPresetMenu& addSubmenu(const std::string& name) override;

    // A new sub-menu for the owner, not yet part of any menu.
    static vqMenu* makeSubmenu(vqWindow* owner);

  private:
    vqMenu& menu_;
    vqWindow* owner_;
    std::vector<std::unique_ptr<VqAnimatorPresetMenu>> submenus_;
};

// The menu filled with the kind folder's presets (or categories) from the first value: see
// fillAnimatorPresetMenu.
void fillAnimatorPresetMenu(const char* kindFolder, std::vector<std::string>* texts, vqMenu& menu,
                            vqWindow* owner, int firstValue, std::vector<std::string>* paths,
                            bool categoriesOnly);
