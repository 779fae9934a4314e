#pragma once
// The fixed preview picture of the C4D writer's material chunks.

#include <span>

// The JPEG bytes (64 x 64, baseline, three components).
std::span<const unsigned char> c4dPreviewPicture();
