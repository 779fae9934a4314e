#include "app/views/camera_view_menu.h"

#include "managers/orvik_camera_manager.h"
#include "platform/ui/resources.h"
#include "toolkit/controls/vq_menu.h"

void fillCameraViewMenu(vqMenu& menu, std::span<const ViewMenuEntry> entries) {
    menu.clear();
    for (const ViewMenuEntry& entry : entries) {
        if (entry.separator) {
            menu.addSeparator();
            continue;
        }
        const char* label = entry.name.c_str();
        if (entry.stringId != 0) {
            label = platform::Resources::string(entry.stringId);
            if (!label) label = "";
        }
        menu.addItem(label, entry.value);
    }
}
