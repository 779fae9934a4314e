#pragma once
// Reading a document scene out of any keyword stream: the project reader, the swatch records'
// preview scenes and the library files that carry a scene all hand the rest of a "begin SceneX"
// block to loadSceneFromStream.

class CommandIO;
class SceneX;

// Fills the scene (a new one when null) from the stream, which stands just after a "begin SceneX"
// line, up to the scene's "end" line, then marks the defaults "defaultMtl" and "defaultObjXStyle"
// permanent. Returns the scene; the end of the input before the "end" line, or inside a command,
// keeps what was read and counts as loaded.
//
// A command that fails shows the stream's first error and then "Error loading scene data in
// file:" with the stream's input path through the program's message box, and returns null: a
// scene made here is deleted, a scene handed in keeps what was read before the failure.
SceneX* loadSceneFromStream(CommandIO& stream, SceneX* scene);
