#pragma once
// The tables the resource compiler generates (resources_gen.cpp) and Resources reads. Each table
// is sorted by id. Internal to platform/ui.

#include <cstdint>
#include <span>

#include "platform/ui/resources.h"

namespace platform::detail {

struct BitmapEntry {
    int id;
    const uint8_t* dib;
    uint32_t size;
};

struct ResourceTables {
    std::span<const BitmapEntry> bitmaps;
    std::span<const MenuResource> menus;
    std::span<const AccelResource> accels;
    std::span<const DialogResource> dialogs;
    std::span<const StringEntry> strings;      // in file order
    std::span<const StringEntry> stringsById;  // sorted by id, first entry of an id kept
    std::span<const CursorResource> cursors;
    std::span<const ImageResource> icons;
};

// Defined in the generated resources_gen.cpp.
const ResourceTables& resourceTables();

}  // namespace platform::detail
