#pragma once
// What the managers announce after their edits (core/change_notices.h): they say what changed
// and the panels, views and the shell decide what to redraw. A change of the document's members
// goes through the document scene (the scene manager's announcer while it is the document); a
// change of the swatch libraries, or of a swatch an editor holds (members of the bins' private
// scenes), through the scene manager's announcer without a scene. Without a scene manager or a
// document nothing is announced: nobody could be listening.

#include "core/change_notices.h"

class SceneMember;

void announceDocumentChange(ChangeKind kind, const SceneMember* member = nullptr);
void announceLibraryChange(ChangeKind kind, const SceneMember* member = nullptr);
