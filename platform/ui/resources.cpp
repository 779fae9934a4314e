#include "platform/ui/resources.h"

#include <algorithm>

#include "platform/ui/resource_tables.h"

namespace platform {

namespace {

template <typename T, typename IdOf>
const T* findById(std::span<const T> table, int id, IdOf idOf) {
    auto it = std::lower_bound(table.begin(), table.end(), id,
                               [&](const T& e, int want) { return idOf(e) < want; });
    return it != table.end() && idOf(*it) == id ? &*it : nullptr;
}

}  // namespace

std::span<const uint8_t> Resources::bitmap(int id) {
    const auto* e = findById(detail::resourceTables().bitmaps, id,
                             [](const detail::BitmapEntry& b) { return b.id; });
    return e ? std::span<const uint8_t>(e->dib, e->size) : std::span<const uint8_t>();
}

const MenuResource* Resources::menu(int id) {
    return findById(detail::resourceTables().menus, id, [](const MenuResource& m) { return m.id; });
}

const AccelResource* Resources::accel(int id) {
    return findById(detail::resourceTables().accels, id,
                    [](const AccelResource& a) { return a.id; });
}

const DialogResource* Resources::dialog(int id) {
    return findById(detail::resourceTables().dialogs, id,
                    [](const DialogResource& d) { return d.id; });
}

const char* Resources::string(int id) {
    const auto* e = findById(detail::resourceTables().stringsById, id,
                             [](const StringEntry& s) { return s.id; });
    return e ? e->text : nullptr;
}

std::span<const StringEntry> Resources::strings() {
    return detail::resourceTables().strings;
}

const CursorResource* Resources::cursor(int id) {
    return findById(detail::resourceTables().cursors, id,
                    [](const CursorResource& c) { return c.image.id; });
}

const ImageResource* Resources::icon(int id) {
    return findById(detail::resourceTables().icons, id,
                    [](const ImageResource& i) { return i.id; });
}

}  // namespace platform
