#pragma once
// The chunk identifiers of the C4D model files the program writes and reads.

#include <cstdint>

inline constexpr uint32_t kC4DCamera = 0x07D0;
inline constexpr uint32_t kC4DSettings = 0x0FA0;
inline constexpr uint32_t kC4DObject = 0x139C;
inline constexpr uint32_t kC4DPlacement = 0x139D;
inline constexpr uint32_t kC4DObjectHeader = 0x13EC;
inline constexpr uint32_t kC4DPoints = 0x15E0;
inline constexpr uint32_t kC4DTriangles16 = 0x15E1;
inline constexpr uint32_t kC4DQuads16 = 0x15E2;
inline constexpr uint32_t kC4DPhong = 0x15EC;
inline constexpr uint32_t kC4DTexture = 0x15F0;
inline constexpr uint32_t kC4DTexCoords = 0x15F2;
inline constexpr uint32_t kC4DPartMark = 0x15FD;
inline constexpr uint32_t kC4DTriangles32 = 0x1615;
inline constexpr uint32_t kC4DQuads32 = 0x1616;
inline constexpr uint32_t kC4DMaterial = 0x1647;
inline constexpr uint32_t kC4DMaterialName = 0x1648;
inline constexpr uint32_t kC4DMaterialColour = 0x170C;
inline constexpr uint32_t kC4DMaterialTransparency = 0x170E;
inline constexpr uint32_t kC4DMaterialOther = 0x170F;
inline constexpr uint32_t kC4DMaterialSpecular = 0x1714;
// The identifier lives in the low 24 bits of a chunk's first word; the top 8 hold its level.
inline constexpr uint32_t kC4DIdentifierMask = 0xFFFFFF;
