// The views' camera menus filled from the camera manager's lines: the labels of string ids come
// from the program's string resources, the saved views keep their names, separators stay in
// place and every item reports its value.

#include "app/views/camera_view_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/a_string.h"
#include "managers/orvik_camera_manager.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"
#include "toolkit/controls/vq_menu.h"

namespace camera_view_menu_test {

struct MenuLine {
    std::string text;
    int value;
    bool operator==(const MenuLine&) const = default;
};

std::vector<MenuLine> menuLines(vqMenu& menu) {
    std::vector<MenuLine> lines;
    for (int i = 0; i < menu.itemCount(); ++i) {
        AString text;
        menu.getItemTextString(i, text);
        lines.push_back({text.c_str(), menu.valueAt(i)});
    }
    return lines;
}

TEST(CameraViewMenu, TheMenuShowsTheLinesTheManagerGives) {
    // The program's string resources, as the start-up installs them.
    const platform::ResourceTables* before = platform::Resources::install(&productResources());
    // Entries as the camera manager makes them: a string resource, a name, or a separator.
    const auto fromString = [](int stringId, int value) {
        ViewMenuEntry entry;
        entry.stringId = stringId;
        entry.value = value;
        return entry;
    };
    ViewMenuEntry named;
    named.name = "Wide \"angle\"";
    named.value = 10526;
    ViewMenuEntry line;
    line.separator = true;
    const std::vector<ViewMenuEntry> entries = {
        fromString(79, 10512), fromString(88, 10521), line, named, line, fromString(89, 10522),
        // An id the string resources lack gives an empty label; the value stays.
        fromString(987654, 10523),
    };
    const MenuLine separator{kMenuSeparatorText, kMenuSeparatorValue};
    vqMenu menu({0, 0, 0, 0}, nullptr, -1, {.isSubmenu = true});
    menu.addItem("stale", 1);

    fillCameraViewMenu(menu, entries);

    EXPECT_EQ(menuLines(menu), (std::vector<MenuLine>{{"Front", 10512},
                                                      {"Bottom", 10521},
                                                      separator,
                                                      {"Wide \"angle\"", 10526},
                                                      separator,
                                                      {"Fit All", 10522},
                                                      {"", 10523}}));
    platform::Resources::install(before);
}

}  // namespace camera_view_menu_test
