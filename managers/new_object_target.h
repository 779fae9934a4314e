#pragma once
// What the object manager's creators, importers and copiers share about where new objects go:
// the timeline row the track manager offers with the node they are placed by, the track made when
// no row is offered, and the extrusion style new vector objects copy.

class DAGNode;

struct NewObjectTarget {
    int row = -1;
    DAGNode* parent = nullptr;
};

// The row and node the track manager offers for new objects (climbToGroup: a group member's
// group); none without a track manager.
NewObjectTarget findNewObjectTarget(bool climbToGroup);

inline constexpr const char* kNewObjectTrackName = "Object Track.1";
inline constexpr const char* kObjectTemplateStyleName = "defaultObjXStyle";
// What an import answers when the user cancelled it.
inline constexpr int kImportCancelled = 209;
