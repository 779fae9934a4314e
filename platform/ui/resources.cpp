#include "platform/ui/resources.h"

#include <algorithm>
#include <utility>

#include "platform/ui/resource_tables.h"

namespace platform {

namespace {

const ResourceTables* installedTables = nullptr;

// Answers the installed tables, or empty ones.
const ResourceTables& tables() {
    static const ResourceTables none{};
    return installedTables ? *installedTables : none;
}

template <typename T, typename IdOf>
const T* findById(std::span<const T> table, int id, IdOf idOf) {
    auto it = std::lower_bound(table.begin(), table.end(), id,
                               [&](const T& e, int want) { return idOf(e) < want; });
    return it != table.end() && idOf(*it) == id ? &*it : nullptr;
}

}  // namespace

const ResourceTables* Resources::install(const ResourceTables* tables) {
    return std::exchange(installedTables, tables);
}

const ResourceTables* Resources::installed() {
    return installedTables;
}

std::span<const uint8_t> Resources::bitmap(int id) {
    const auto* e = findById(tables().bitmaps, id,
                             [](const BitmapEntry& b) { return b.id; });
    return e ? std::span<const uint8_t>(e->dib, e->size) : std::span<const uint8_t>();
}

const MenuResource* Resources::menu(int id) {
    return findById(tables().menus, id, [](const MenuResource& m) { return m.id; });
}

const AccelResource* Resources::accel(int id) {
    return findById(tables().accels, id,
                    [](const AccelResource& a) { return a.id; });
}

const DialogResource* Resources::dialog(int id) {
    return findById(tables().dialogs, id,
                    [](const DialogResource& d) { return d.id; });
}

const char* Resources::string(int id) {
    const auto* e = findById(tables().stringsById, id,
                             [](const StringEntry& s) { return s.id; });
    return e ? e->text : nullptr;
}

std::span<const StringEntry> Resources::strings() {
    return tables().strings;
}

const CursorResource* Resources::cursor(int id) {
    return findById(tables().cursors, id,
                    [](const CursorResource& c) { return c.image.id; });
}

const ImageResource* Resources::icon(int id) {
    return findById(tables().icons, id,
                    [](const ImageResource& i) { return i.id; });
}

}  // namespace platform
