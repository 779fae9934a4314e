#pragma once
// Reading a document scene out of any keyword stream: the project reader, the swatch records'
// preview scenes and the library files that carry a scene all hand the rest of a "begin SceneX"
// block to loadSceneFromStream.

class CommandEnabler;
class CommandIO;
class SceneX;

// What a command of the scene's block that fails costs.
enum class SceneDamage {
    // The whole read (below).
    endsTheRead,
    // Only what follows it in its own block: the rest of a member's block is passed over (what
    // follows a failing line there may read wrongly), a failing line of the scene itself alone, so
    // one damaged line never costs the members after it. Each is told (showPassedOverLine) and
    // the scene counts as loaded. For the project reader, whose scene holds the whole document.
    costsItsBlock,
};

// Fills the scene (a new one when null) from the stream, which stands just after a "begin SceneX"
// line, up to the scene's "end" line, then marks the defaults "defaultMtl" and "defaultObjXStyle"
// permanent. Returns the scene; the end of the input before the "end" line, or inside a command,
// keeps what was read and counts as loaded.
//
// A command that fails shows the stream's first error and then "Error loading scene data in
// file:" with the stream's input path through the program's message box, and returns null: a
// scene made here is deleted, a scene handed in keeps what was read before the failure.
SceneX* loadSceneFromStream(CommandIO& stream, SceneX* scene,
                            SceneDamage damage = SceneDamage::endsTheRead);

// Shows, through the program's message box, that a line of the target's block near the stream's
// last token could not be read, and whether the rest of the block was passed over with it.
void showPassedOverLine(const CommandIO& stream, CommandEnabler* target, bool restOfBlock);
