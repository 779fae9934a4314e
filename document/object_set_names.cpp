#include "document/object_set_names.h"

#include <cstdio>

void getObjectSetName(int32_t index, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    if (index == 0)
        std::snprintf(buffer, size, "Default Set");
    else
        std::snprintf(buffer, size, "Set %d", int(index));
}

std::string getObjectSetName(int32_t index) {
    char name[32];
    getObjectSetName(index, name, sizeof name);
    return name;
}
