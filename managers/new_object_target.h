#pragma once
// What the object manager's creators, importers and copiers share about where new objects go:
// the timeline row the track manager offers with the node they are placed by, the track made when
// no row is offered, and the extrusion style new vector objects copy.

#include "core/ptr_array.h"

class DAGNode;
class SceneX;

struct NewObjectTarget {
    int row = -1;
    DAGNode* parent = nullptr;
};

// The row and node the track manager offers for new objects (climbToGroup: a group member's
// group); none without a track manager.
NewObjectTarget findNewObjectTarget(bool climbToGroup);

// Puts the new nodes on the target row's track, or on a new track "Object Track.1" (the scene's
// last) when none was offered or newTrack asks for one. Without a track manager, or for a scene
// other than the one the track manager animates, the nodes stay on no track. flag: the new
// track's node becomes the parent node; keepParent: the nodes keep theirs (a fragment).
void placeOnTimeline(SceneX& scene, const PtrArray<DAGNode*>& nodes, NewObjectTarget target,
                     bool newTrack, bool keepParent, bool flag);

inline constexpr const char* kNewObjectTrackName = "Object Track.1";
inline constexpr const char* kObjectTemplateStyleName = "defaultObjXStyle";
// What an import answers when the user cancelled it.
inline constexpr int kImportCancelled = 209;
