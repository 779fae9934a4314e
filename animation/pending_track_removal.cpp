// PENDING: replaced by orvik_track_manager_removal.cpp and orvik_track_manager_refresh.cpp (this
// file is deleted by its owner).
#include "animation/orvik_track_manager.h"
#include "core/name_ref.h"

int OrvikTrackManager::removeNodesFromTracks(const NameRefArray&) { return 0; }
bool OrvikTrackManager::confirmTrackRemovals(int, const NameRefArray&, bool) { return true; }
bool OrvikTrackManager::removeEmptyTracks(bool) { return false; }
int OrvikTrackManager::deleteTracks(OrvikTrackControl*, bool, bool) { return 0; }
int OrvikTrackManager::recomputeTracks(OrvikTrackControl*) { return 0; }
void OrvikTrackManager::updateNodeInSegments(DAGNode*, const Transform&) {}
void OrvikTrackManager::recenterTextBlockObjects(TextBlock*) {}
void OrvikTrackManager::updateTracksForObjects(const PtrArray<Object*>&) {}
bool OrvikTrackManager::confirmTrackConversion(int) { return true; }
