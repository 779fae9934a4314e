// PENDING: replaced by orvik_track_manager_creation.cpp (this file is deleted by its owner).
#include "animation/orvik_track_manager.h"

int OrvikTrackManager::createTrack(const char*, const PtrArray<DAGNode*>&, int, bool, bool, bool,
                                   bool, int, bool) {
    return 0;
}
int OrvikTrackManager::moveNodesToTrack(int, const PtrArray<DAGNode*>&, DAGNode*, bool, bool) {
    return 0;
}
int OrvikTrackManager::addTrackForNewObjects(int, bool) { return 0; }
