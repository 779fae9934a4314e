#pragma once
// The tables behind Resources: what a program hands the layer at start-up (Resources::install).
// The product's own tables are generated from resources/ by tools/rescomp into the `resources`
// library; tests may build small tables of their own. Each table is sorted by id.

#include <cstdint>
#include <span>

#include "platform/ui/resources.h"

namespace platform {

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

}  // namespace platform
