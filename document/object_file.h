#pragma once
// Object files (".vqo"): a set of scene objects with everything they need (image files and maps,
// materials, text blocks, extrusion styles, profiles), so that they can be brought into another
// project. The object manager's export command writes one for the chosen objects, its import
// command merges one into the open document.
//
// The file is keyword text holding nothing but member blocks at the top level, kind by kind in
// the order SceneX::writeMembers writes them: no version line, no settings, no "begin SceneX".
// Cameras, lights, groups, tracks and the animation globals are never written. A text is always
// written whole, however few of its characters were chosen.
//
// Writing goes to a file beside the destination that is renamed into place once it is complete,
// so a failed export never leaves a half-written file, nor harms the file that was there.
// Reading fills a private scene first and merges it into the document only when the whole file
// was read: a damaged or cut file leaves the document as it was.

#include "core/name_ref.h"
#include "core/ptr_array.h"

class Object;
class SceneMember;
class SceneX;

using ObjectPointerList = PtrArray<Object*>;

inline constexpr const char* kObjectFileExtension = ".vqo";
// The message shown when an object file ends inside a command or a member block (a cut file,
// or bytes that are no keyword text).
inline constexpr const char* kObjectFileCutMessage =
    "\rThe object file could not be read to its end:\r%s\r\rNothing was imported.";

// Writes the objects (texts completed) and what they use to the path. 0 on success, also for an
// empty list (an empty file is written); -1 when the file cannot be created or written (the
// destination is then untouched); otherwise the failing member block's result.
int exportObjectFile(const char* path, ObjectPointerList objects);

// Reads the file and merges it into the document of the application's scene manager: members
// whose names clash take names free in both scenes, the document's "defaultMtl",
// "defaultObjXStyle" and library profiles are used instead of the incoming ones, and every new
// object becomes a direct child of the parent. The new objects are appended to newObjects in the
// document's order; a mesh object that carries its own normals keeps them (hard-shading angle
// -1), every other new object gets the program's default angle. 0 on success; -1 when the file
// cannot be opened or there is no document; -3 when the file ends inside a command or a member
// block (told to the user); otherwise the failing command's result. On any failure nothing is
// merged.
int importObjectFile(const char* path, const NameRef& parent, ObjectPointerList& newObjects);
// The same into another scene (a private one that receives a model for a while).
int importObjectFileInto(SceneX& receiving, const char* path, const NameRef& parent,
                         ObjectPointerList& newObjects);

// The merge callback of the import: always kMergeRenameNew (4), whatever the members.
int mergeChoiceRename(SceneMember* existing, SceneMember* incoming);
