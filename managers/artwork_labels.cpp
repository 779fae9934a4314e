// The labels of outlines read from artwork.

#include "managers/artwork_labels.h"

#include <cstdio>

#include "core/a_path.h"
#include "profiles/profile_i.h"

void formatIllustratorSourceLabel(const ProfileI* profile, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    buffer[0] = '\0';
    if (!profile) return;
    char fileName[APath::kBufferSize];
    profile->getFilename().getFileName(fileName, sizeof fileName);
    std::snprintf(buffer, size_t(size), "%s:%s", fileName, profile->getLayer());
}

void copyProfileLayerName(const ProfileI* profile, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    std::snprintf(buffer, size_t(size), "%s", profile ? profile->getLayer() : "");
}
