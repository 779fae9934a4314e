#pragma once
// The track manager's steps the managers take after their edits, on the document's track manager
// (the scene manager's services answer it; none in a program without one, and then the steps
// are skipped). In one place so that the managers depend on the track manager's interface here
// only.

#include "core/ptr_array.h"

class Object;

// The timeline's segment selection matched to the scene's selection.
void syncDocumentSegmentSelection();
// The tracks of the objects, whose fragments must be rebuilt, recomputed.
void updateDocumentTracksForObjects(const PtrArray<Object*>& objects);
// The selected timeline row's track duplicated with its poses (the object manager copies its
// objects): true when the track manager did it or refused it with its own alert; false without
// a timeline, when the caller copies the objects onto a new track itself.
bool duplicateDocumentSelectedTrack();
