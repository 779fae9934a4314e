// The menu model, item texts and shortcut names.

#include "platform/ui/menu.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/menu_state.h"
#include "platform/ui/msg.h"
#include "platform/ui/resources.h"

namespace platform {

namespace {

uint32_t itemFlagsOf(uint32_t resourceFlags) {
    uint32_t out = 0;
    if (resourceFlags & MenuFlag::Grayed) out |= MenuItemFlag::Grayed;
    if (resourceFlags & MenuFlag::Disabled) out |= MenuItemFlag::Disabled;
    if (resourceFlags & MenuFlag::Checked) out |= MenuItemFlag::Checked;
    if (resourceFlags & MenuFlag::Default) out |= MenuItemFlag::Bold;
    return out;
}

void fill(Menu& menu, const MenuResource& resource, std::span<const MenuEntry> entries) {
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
            case MenuEntryKind::Item:
                menu.appendItem(e.id, e.text ? e.text : "", itemFlagsOf(e.flags));
                break;
            case MenuEntryKind::Separator:
                menu.appendSeparator();
                break;
            case MenuEntryKind::Popup: {
                Menu* sub = menu.appendSubmenu(e.text ? e.text : "", nullptr, itemFlagsOf(e.flags));
                fill(*sub, resource, resource.children(e));
                break;
            }
        }
    }
}

}  // namespace

// ---- Model ----

Menu::Item& Menu::Place::item() const {
    return menu->items_[size_t(index)];
}

Menu::~Menu() = default;

std::unique_ptr<Menu> Menu::load(int resourceId) {
    const MenuResource* resource = Resources::menu(resourceId);
    return resource ? fromResource(*resource) : nullptr;
}

std::unique_ptr<Menu> Menu::fromResource(const MenuResource& resource) {
    auto menu = std::make_unique<Menu>();
    fill(*menu, resource, resource.roots());
    return menu;
}

Menu* Menu::submenuAt(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return items_[size_t(index)].submenu.get();
}

Menu* Menu::root() {
    Menu* m = this;
    while (m->parent_)
        m = m->parent_;
    return m;
}

void Menu::changed() {
    for (Menu* m = this; m; m = m->parent_)
        ++m->revision_;
}

Menu::Item* Menu::itemAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    return &items_[size_t(index)];
}

int Menu::placeAt(int index) const {
    return index < 0 || index > count() ? count() : index;
}

int Menu::insertItem(int index, int id, std::string_view text, uint32_t flags) {
    int at = placeAt(index);
    Item item;
    item.id = id;
    item.text = std::string(text);
    item.flags = flags;
    items_.insert(items_.begin() + at, std::move(item));
    changed();
    return at;
}

int Menu::insertSeparator(int index) {
    int at = placeAt(index);
    Item item;
    item.kind = Kind::Separator;
    items_.insert(items_.begin() + at, std::move(item));
    changed();
    return at;
}

Menu* Menu::insertSubmenu(int index, std::string_view text, std::unique_ptr<Menu> submenu,
                          uint32_t flags) {
    if (!submenu) submenu = std::make_unique<Menu>();
    if (submenu->parent_ || submenu.get() == root()) return nullptr;
    int at = placeAt(index);
    Item item;
    item.kind = Kind::Submenu;
    item.text = std::string(text);
    item.flags = flags & ~MenuItemFlag::Checked;
    item.submenu = std::move(submenu);
    item.submenu->parent_ = this;
    Menu* sub = item.submenu.get();
    items_.insert(items_.begin() + at, std::move(item));
    changed();
    return sub;
}

bool Menu::removeAt(int index) {
    if (!itemAt(index)) return false;
    items_.erase(items_.begin() + index);
    changed();
    return true;
}

bool Menu::removeItem(int id) {
    Place p = find(id);
    return p && p.menu->removeAt(p.index);
}

void Menu::clear() {
    if (items_.empty()) return;
    items_.clear();
    changed();
}

Menu::Place Menu::find(int id) {
    for (int i = 0; i < count(); ++i) {
        Item& item = items_[size_t(i)];
        if (item.kind == Kind::Item && item.id == id) return {this, i};
        if (item.submenu) {
            if (Place p = item.submenu->find(id)) return p;
        }
    }
    return {};
}

bool Menu::setFlags(int id, uint32_t mask, bool on) {
    Place p = find(id);
    return p && p.menu->setFlagsAt(p.index, mask, on);
}

bool Menu::setFlagsAt(int index, uint32_t mask, bool on) {
    Item* item = itemAt(index);
    if (!item) return false;
    uint32_t next = on ? (item->flags | mask) : (item->flags & ~mask);
    if (item->kind != Kind::Item) next &= ~MenuItemFlag::Checked;
    if (next != item->flags) {
        item->flags = next;
        changed();
    }
    return true;
}

bool Menu::setText(int id, std::string_view text) {
    Place p = find(id);
    return p && p.menu->setTextAt(p.index, text);
}

bool Menu::setTextAt(int index, std::string_view text) {
    Item* item = itemAt(index);
    if (!item || item->kind == Kind::Separator) return false;
    if (item->text != text) {
        item->text = std::string(text);
        changed();
    }
    return true;
}

uint32_t Menu::flags(int id) {
    Place p = find(id);
    return p ? p.item().flags : 0;
}

std::string Menu::text(int id) {
    Place p = find(id);
    return p ? p.item().text : std::string();
}

// ---- Item texts ----

MenuText splitMenuText(std::string_view text) {
    MenuText out;
    size_t tab = text.find('\t');
    out.label = std::string(text.substr(0, tab));
    if (tab != std::string_view::npos) out.shortcut = std::string(text.substr(tab + 1));
    for (size_t i = 0; i + 1 < out.label.size(); ++i) {
        if (out.label[i] != '&') continue;
        char next = out.label[i + 1];
        if (next == '&') {
            ++i;
            continue;
        }
        if (static_cast<unsigned char>(next) < 0x80) {
            out.accessKey = char32_t(std::tolower(static_cast<unsigned char>(next)));
        }
        break;
    }
    return out;
}

std::string plainMenuLabel(std::string_view label) {
    std::string out;
    out.reserve(label.size());
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size()) ++i;
        else if (label[i] == '&') continue;
        out.push_back(label[i]);
    }
    return out;
}

}  // namespace platform
