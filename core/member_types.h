#pragma once
// The codes that name the kinds of scene members, and the quality levels at which members compute
// their geometry.
//
// A scene keeps its members in one array per member type code, in insertion order. Core knows
// the codes only; each kind is built by the subsystem that owns it and registers its classes with
// the scene's member factory (core/scene_x.h).

enum MemberType : int {
    kMemberTypeNode = 0,          // a plain scene-graph node
    kMemberTypeObject = 1,        // Object and its subclasses
    kMemberTypeObjectXStyle = 2,  // extrusion style
    kMemberTypeLight = 3,
    kMemberTypeCamera = 4,
    kMemberTypeGroup = 5,
    kMemberTypeImageMap = 6,
    kMemberTypeImageFile = 7,
    kMemberTypeMaterial = 8,
    kMemberTypeProfile = 9,
    kMemberTypeRoot = 10,
    kMemberTypeAnimGlobals = 11,
    kMemberTypeTrack = 12,
    kMemberTypeTextBlock = 15,
};

// Codes run from 0 to kMemberTypeCount - 1; a scene has one array for each.
constexpr int kMemberTypeCount = 16;

inline bool isValidMemberType(int type) {
    return type >= 0 && type < kMemberTypeCount;
}

// The three qualities at which geometry exists; port names begin with "Preview", "Render" or
// "Preview2D".
enum QualityLevel : int {
    kQualityPreview = 0,
    kQualityRender = 1,
    kQualityPreview2D = 2,
};

// "Preview", "Render" or "Preview2D"; "" for any other value.
inline const char* qualityPortPrefix(int quality) {
    switch (quality) {
        case kQualityPreview:
            return "Preview";
        case kQualityRender:
            return "Render";
        case kQualityPreview2D:
            return "Preview2D";
        default:
            return "";
    }
}
