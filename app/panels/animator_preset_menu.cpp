#include "app/panels/animator_preset_menu.h"

#include "toolkit/controls/vq_menu.h"

void VqAnimatorPresetMenu::addItem(const std::string& text, int value) {
    menu_.addItem(text.c_str(), value);
}

void VqAnimatorPresetMenu::addSeparator() {
    menu_.addSeparator();
}

AnimatorPresetMenu& VqAnimatorPresetMenu::addSubmenu(const std::string& name) {
    vqMenu* submenu = makeSubmenu(owner_);
    menu_.addSubmenuItem(name.c_str(), submenu);
    submenus_.push_back(std::make_unique<VqAnimatorPresetMenu>(*submenu, owner_));
    return *submenus_.back();
}

vqMenu* VqAnimatorPresetMenu::makeSubmenu(vqWindow* owner) {
    vqMenuOptions options;
    options.isSubmenu = true;
    return new vqMenu(vqRect(0, 0, 0, 0), owner, -1, options);
}

void fillAnimatorPresetMenu(const char* kindFolder, std::vector<std::string>* texts, vqMenu& menu,
                            vqWindow* owner, int firstValue, std::vector<std::string>* paths,
                            bool categoriesOnly) {
    VqAnimatorPresetMenu filled(menu, owner);
    fillAnimatorPresetMenu(kindFolder, texts, &filled, firstValue, paths, categoriesOnly);
}
