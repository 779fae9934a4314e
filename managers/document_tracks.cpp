#include "managers/document_tracks.h"

#include "animation/orvik_track_manager.h"
#include "managers/manager_services.h"

bool syncDocumentTimelineRows() {
    OrvikTrackManager* tracks = appTrackManager();
    return tracks && tracks->syncTimelineRows();
}

void syncDocumentSegmentSelection() {
    if (OrvikTrackManager* tracks = appTrackManager()) tracks->syncSegmentSelection();
}

void updateDocumentTracksForObjects(const PtrArray<Object*>& objects) {
    if (OrvikTrackManager* tracks = appTrackManager()) tracks->updateTracksForObjects(objects);
}

bool duplicateDocumentSelectedTrack() {
    OrvikTrackManager* tracks = appTrackManager();
    if (!tracks || !tracks->getTimeline()) return false;
    tracks->duplicateSelectedTrack();
    return true;
}
