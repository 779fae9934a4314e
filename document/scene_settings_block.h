#pragma once
// The scene-settings block: the keyword lines the scene manager writes at the top level of a
// project file and of the preferences file, and reads back through its keyword table.
//
// The lines set the frame renderer's settings (its ViewRenderParams and presets), the preference
// values the block carries (the Preferences record, document/preferences_record.h), and the scene manager's
// own settings, switches and window placements. One writer serves both files: the document scene, while it is being written into
// the preferences file, selects the preferences mode, which leaves out the project's render
// quality, background and text-variable lines and adds the preference-only lines.
//
// The keywords are registered once for the class, in their reading order; the writer has an
// order of its own (writeSceneSettings). Each handler returns 0, or -1 for the lines that fail a
// read: a viewer mode or tool word outside its list, a recent project or version check without
// its values, an "end" line naming another class. A value that cannot be read leaves its setting
// as it was and the line still counts as read.

#include <cstdint>
#include <vector>

#include "core/a_string.h"
#include "core/vectors.h"
#include "document/preferences_record.h"

class CommandIO;
class CommandTable;
class OrvikSceneManager;

// The settings of the block that have no home of their own in a lower layer, kept by the scene
// manager (OrvikSceneManager::switches). The shadow lines set the frame renderer's parameters,
// the OpenGL shading switches live in those parameters too (ViewRenderParams::glShading), the
// bounce depths, shader texture size, real-time sliders and tool tips in the preferences, the
// save mode in the keyword layer; the block sets those where they live.
struct ProgramSwitches {
    int32_t reflectivityBlendMode = 6;  // 1 Normal ... 9 MagicGlue3
    bool timelineSync = true;
    int32_t gradientEditorPos = 0;

    bool operator==(const ProgramSwitches&) const = default;
};

// The reflectivity blend modes by name: 1 "Normal" to 9 "MagicGlue3"; 1 for any other name.
int reflectivityBlendModeFromName(const char* name);
// The name of a mode; "Normal" for a value outside 1 to 9.
const char* reflectivityBlendModeName(int mode);

// The undo levels a history is given at most, whatever a file asks for: each level is a slot
// made at once.
inline constexpr int kMaxUndoLevels = 1000;

// The program's own version banner, "<product> (<platform> <bitness>) v<major>.<minor>.<rev>".
AString makeVersionBanner();
// The version record of a banner. True for an old-form banner (the older product word), whose
// record is the older product with version 0.0.0 here.
struct VersionRecord {
    AString productName;
    AString platformWord;
    AString bitnessWord;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t revision = 0;
};
bool parseVersionBanner(const char* banner, VersionRecord& record);
// The program's own version: 6.1.0.
VersionRecord ownVersion();

// Enters the block's keywords and handlers in the table, in their reading order.
void registerSceneSettingsCommands(CommandTable* table);
// Writes the block and the nested blocks that follow it, in the mode the document scene selects.
// 0, or -1 when the stream's output failed.
int writeSceneSettings(CommandIO& io, OrvikSceneManager& manager);
