#pragma once
// Preferences: the values the program keeps as the user's preferences, with their defaults, as
// one plain record. The scene manager owns the one in effect (OrvikSceneManager::preferences)
// and puts a whole record into effect in one call (OrvikSceneManager::applyPreferences), which
// sets the program-wide variables that follow it and announces the change once. The settings
// block reads a file's lines into a record and writes a record's values back.
//
// What belongs to the user beyond these values (the text favourites, the bevel and edge
// libraries, the preview scenes) is kept by OrvikPrefs (document/preferences.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/a_string.h"
#include "core/vectors.h"

struct Preferences {
    static constexpr int kMaxRecentProjects = 10;

    int32_t maxBounces = 2;
    int32_t maxShadowBounces = 2;
    int32_t defaultGroup = 1;
    int32_t shadowQuality = 512;
    Vector3 duplicationOffset{50.0, -50.0, 0.0};
    bool groundPlane = true;
    int32_t groundPlaneLevel = 0;
    int32_t shaderTextureWidth = 256;
    int32_t shaderTextureHeight = 256;
    int32_t numberUndos = 50;
    bool advancedGLLighting = false;
    bool highQualityGLTextures = true;
    bool hideGLRenderWindows = true;
    bool showTexturesECW = false;
    bool showTexturesComp = false;
    bool showTexturesSetup = false;
    bool saveMode = false;
    double hardShadingAngle = 40.0;
    bool retainTexturesBetweenRenders = true;
    bool realtimeSliders = true;
    bool alertUsersOfOffscreenWindows = true;
    bool doIAlertAboutTweaks = true;
    bool doIMentionWebUpdates = true;
    bool showToolTips = true;
    bool showNativeFonts = true;
    bool saveRenderLogs = false;
    std::vector<AString> recentProjects;  // at most kMaxRecentProjects, in menu order

    bool operator==(const Preferences&) const = default;
};

// A recent project as the preferences file lists it: appended while the list holds fewer than
// kMaxRecentProjects, so a file cannot make the menu longer.
inline void appendRecentProject(Preferences& preferences, const char* path) {
    if (preferences.recentProjects.size() < size_t(Preferences::kMaxRecentProjects))
        preferences.recentProjects.emplace_back(path);
}
