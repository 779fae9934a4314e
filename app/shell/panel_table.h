#pragma once
// The application's panels by id: the title each panel's tab shows, the content size set on the
// panel before it is hosted, and the directions in which its holder may show scroll bars. The
// ids are fixed: the rest of the program reaches a panel through the frame manager by its id.

#include <cstdint>

struct PanelTableEntry {
    int id;
    const char* title;
    int32_t contentWidth;   // 0 with contentHeight 0: the panel keeps its own size
    int32_t contentHeight;
    bool horizontalBar;
    bool verticalBar;
};

inline constexpr PanelTableEntry kPanelTable[] = {
    {0, "Output", 0, 0, false, false},
    {1, "3D Preview", 0, 0, false, false},
    {2, "Animation Timeline", 975, 400, false, false},
    {3, "Animation Controls", 975, 411, true, true},
    {4, "Object Controls", 336, 520, true, true},
    {5, "Object Style Swatches", 316, 415, false, false},
    {6, "Material Editor", 358, 270, true, true},
    {7, "Material Docks", 302, 160, true, true},
    {8, "Material Swatches", 316, 415, false, false},
    {9, "Light Editor", 360, 410, true, true},
    {10, "Light Swatches", 316, 415, false, false},
    {11, "Lighting Style Swatches", 316, 415, false, false},
    {12, "Material Splits", 0, 0, false, false},
    {13, "Forces", 180, 360, false, true},
    {14, "Object Drawing", 350, 300, false, false},
    {15, "Object List", 300, 300, false, false},
    {16, "Batch Project Rendering", 300, 300, false, false},
};

// The entry of a panel id; null outside the table.
inline const PanelTableEntry* panelTableEntry(int id) {
    constexpr int count = int(sizeof kPanelTable / sizeof kPanelTable[0]);
    return id >= 0 && id < count ? &kPanelTable[id] : nullptr;
}
