#pragma once
// Warp presets: a warp layer's settings (one WarpUnit with its three warps) saved under a name,
// as keyword text in a ".vlw" file of a preset folder in the program's data folder, with an index
// file beside them that keeps the names in the order a list shows them.
//
// The folder is the program's data folder ($XDG_DATA_HOME/tolbrent), then the caller's folder
// argument when one is given, then "<prefix> Warp Presets"; the index is "<prefix> Warp
// Presets.idx" in it. Every call opens and closes its own files; nothing is kept between calls.

#include "core/a_path.h"
#include "core/arrays.h"

class GlobalMemBlock;
class WarpUnit;

// The preset folder (made when missing) followed by the file name.
void warpPresetPath(const char* folder, const char* prefix, const char* fileName, APath* out);
// Whether "<name>.vlw" opens for reading in the preset folder.
bool warpPresetExists(const char* folder, const char* prefix, const char* name);
// Reads the preset into the record: 0; -1 when its file does not open; otherwise the first
// failing keyword's result (the record may then be partly set).
int loadWarpPreset(const char* folder, const char* prefix, const char* name, WarpUnit& target);
// Writes the record as "<name>.vlw" (nothing for an empty name), then, with rewriteIndex and a
// list, the index from the list's names. 0, or the failure's result after its message.
int saveWarpPreset(const char* folder, const char* prefix, const char* name, WarpUnit& record,
                   bool rewriteIndex, const AStringArray* names);
// Appends the names of the presets that load: the index's first, in its order (duplicates as
// they come), then the folder's other ".vlw" files in the order the file system lists them.
void listWarpPresets(const char* folder, const char* prefix, AStringArray& names);
// Whether an element equals the text exactly.
bool nameListContains(const AStringArray& names, const char* text);

// The layer's keyword lines into a memory block (pictures, were there any, in binary form): 0, or
// the writer's failure.
int writeWarpUnitToBlock(GlobalMemBlock& block, WarpUnit& layer);
// Reads keyword lines from a block into the record, each command's warning or error shown: 0 at
// the end of the block, or the first failing command's result.
int readWarpUnitFromBlock(const GlobalMemBlock& block, WarpUnit& target);
